/*
 * Checks how PropertiesParser turns an XML text table into SetStringW calls on a string table. A
 * test writes its XML to one file in a temporary folder, parses it, and compares the whole map
 * collected by MapTable, so extra rows fail as well as lost ones. Two layouts are covered: plain
 * rows under Dataroot and a spreadsheet Workbook. A structural error stops the parse with the
 * first message in GetErrorText, and rows stored before it stay; a file that simply ends early
 * counts as success.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/core/IStringTable.h"
#include "resources/PropertiesParser.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

using Kit::PropertiesParser;

namespace {

// The application's string table as the parser sees it.
class MapTable : public Kit::IStringTable {
 public:
  // Assignment replaces an earlier text, so for a repeated id the last row wins.
  void SetStringW(const std::string& id, const std::wstring& text) override { mStrings[id] = text; }

  std::map<std::string, std::wstring> mStrings;
};

class PropertiesParserTest : public ::testing::Test {
 protected:
  // The path is returned because the expected error texts contain it; tests that don't check the
  // path go through Parse.
  std::string Write(const std::string& bytes) {
    const std::string path = folder.File("Text.xml");
    EXPECT_TRUE(KitTest::WriteFileBytes(path, bytes));
    return path;
  }

  bool Parse(const std::string& bytes) { return parser.ParsePropertiesFile(Write(bytes)); }

  KitTest::TempFolder folder;
  MapTable table;
  // Must stay below table: members are built in the order they are declared and destroyed in
  // reverse, so the table outlives the parser that holds its address.
  PropertiesParser parser{&table};
};

using Strings = std::map<std::string, std::wstring>;

// Covers a row whose String comes before its Id, so a row can only be stored once both fields had
// their chance to be read.
TEST_F(PropertiesParserTest, SimpleLayoutStoresEveryRow) {
  ASSERT_TRUE(
      Parse("<?xml version=\"1.0\"?>\n"
            "<Dataroot>\n"
            "  <Row><Id>COMMON_TITLE</Id><String>Gloamhall</String></Row>\n"
            "  <Row><String>Tom &amp; Jerry\\n</String><Id>SWAPPED</Id></Row>\n"
            "  <Row><Id>TWICE</Id><String>first</String></Row>\n"
            "  <Row><Id>TWICE</Id><String>second</String></Row>\n"
            "  <Row><Id>EMPTY</Id><String></String></Row>\n"
            "  <Row><String>no id</String></Row>\n"
            "</Dataroot>\n"))
      << parser.GetErrorText();
  // Entities are decoded, backslashes kept for the display code, and a row
  // without an id is stored under the empty one.
  EXPECT_EQ(table.mStrings, (Strings{{"COMMON_TITLE", L"Gloamhall"},
                                     {"SWAPPED", L"Tom & Jerry\\n"},
                                     {"TWICE", L"second"},
                                     {"EMPTY", L""},
                                     {"", L"no id"}}));
  EXPECT_EQ(parser.GetErrorText(), "");
}

TEST_F(PropertiesParserTest, WrongFieldStopsWithFirstErrorAndKeepsEarlierRows) {
  // Line numbers in messages count from 1, so the newlines here matter: Text is on the fourth
  // line. LOST already has its id by then but is not stored.
  const std::string path = Write(
      "<Dataroot>\n"
      "<Row><Id>KEPT</Id><String>yes</String></Row>\n"
      "<Row><Id>LOST</Id>\n"
      "<Text>no</Text></Row>\n"
      "<Row><Id>AFTER</Id><String>never</String></Row>\n"
      "</Dataroot>\n");
  EXPECT_FALSE(parser.ParsePropertiesFile(path));
  EXPECT_EQ(parser.GetErrorText(),
            "PropertiesParser::Invalid Section 'Text' on Line 4 in File '" + path + "'");
  EXPECT_EQ(table.mStrings, (Strings{{"KEPT", L"yes"}}));
}

TEST_F(PropertiesParserTest, SpreadsheetTakesFirstTwoCellsOfRowsWithAnId) {
  // The first row has an empty first cell and is dropped, unlike the plain layout, where an empty
  // id is stored. The COMMON_NO row has a Data inside a Comment, which must not be taken for the
  // cell's own text.
  ASSERT_TRUE(Parse(
      "<?xml version=\"1.0\"?>\n"
      "<?mso-application progid=\"Excel.Sheet\"?>\n"
      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      " <DocumentProperties><Author>someone</Author></DocumentProperties>\n"
      " <Styles><Style ss:ID=\"Default\"><Font ss:Bold=\"1\"/></Style></Styles>\n"
      " <Worksheet ss:Name=\"Texts\">\n"
      "  <Table ss:ExpandedColumnCount=\"3\">\n"
      "   <Column ss:Width=\"200\"/>\n"
      "   <Row><Cell><Data ss:Type=\"String\"></Data></Cell><Cell><Data>Text</Data></Cell></Row>\n"
      "   <Row><Cell><Data>COMMON_OK</Data></Cell><Cell><Data>OK</Data></Cell>"
      "<Cell><Data>note to translators</Data></Cell></Row>\n"
      "   <Row><Cell "
      "ss:StyleID=\"s1\"><Comment><Data>why</Data></Comment><Data>COMMON_NO</Data></Cell>"
      "<Cell ss:Index=\"3\"><Data>Nie</Data></Cell></Row>\n"
      "   <Row/>\n"
      "   <Row><Cell><Data>ONLY_ID</Data></Cell></Row>\n"
      "  </Table>\n"
      "  <WorksheetOptions><Selected/></WorksheetOptions>\n"
      " </Worksheet>\n"
      "</Workbook>\n"))
      << parser.GetErrorText();
  // The header row and the blank row are not stored; cell indexes do not
  // count, only the order of the cells.
  EXPECT_EQ(table.mStrings,
            (Strings{{"COMMON_OK", L"OK"}, {"COMMON_NO", L"Nie"}, {"ONLY_ID", L""}}));
}

TEST_F(PropertiesParserTest, NestedTextInACellIsAnError) {
  // The row RICH has a valid id, but the markup inside its second cell ends the parse before the
  // row is stored.
  const std::string path = Write(
      "<Workbook><Worksheet><Table>\n"
      "<Row><Cell><Data>FIRST</Data></Cell><Cell><Data>kept</Data></Cell></Row>\n"
      "<Row><Cell><Data>RICH</Data></Cell><Cell><Data><B>bold</B> text</Data></Cell></Row>\n"
      "</Table></Worksheet></Workbook>\n");
  EXPECT_FALSE(parser.ParsePropertiesFile(path));
  EXPECT_EQ(parser.GetErrorText(),
            "PropertiesParser::Unexpected Section: 'B' on Line 3 in File '" + path + "'");
  EXPECT_EQ(table.mStrings, (Strings{{"FIRST", L"kept"}}));
}

TEST_F(PropertiesParserTest, EncodingsAreDetected) {
  // A hex escape swallows every hex digit that follows it, so a letter from a to f or a digit must
  // not come directly after one in these literals.
  const std::wstring text =
      L"<Dataroot><Row><Id>GREETING</Id><String>Za\x017C\x00F3\x0142\x0107 g\x0119\x015Bl\x0105 "
      L"ja\x017A\x0144</String>"
      L"</Row></Dataroot>";
  const std::string files[] = {KitTest::Utf16LEBytes(text, true), KitTest::Utf8Bytes(text, true),
                               KitTest::Utf8Bytes(text, false)};
  for (const std::string& bytes : files) {
    // Without this, the GREETING of the pass before would let the check succeed even if nothing
    // was stored.
    table.mStrings.clear();
    ASSERT_TRUE(Parse(bytes)) << parser.GetErrorText();
    // The index operator adds an empty text for an absent id, so a lost row shows up as a
    // mismatch.
    EXPECT_EQ(table.mStrings["GREETING"],
              L"Za\x017C\x00F3\x0142\x0107 g\x0119\x015Bl\x0105 ja\x017A\x0144");
  }
}

TEST_F(PropertiesParserTest, TruncatedFileKeepsWhatWasReadAndSucceeds) {
  // The end of the input inside a row is not an error here, but the unfinished row is dropped:
  // HALF has an id and no closing tag.
  EXPECT_TRUE(
      Parse("<Dataroot>\n"
            "<Row><Id>WHOLE</Id><String>read</String></Row>\n"
            "<Row><Id>HALF</Id>"));
  EXPECT_EQ(table.mStrings, (Strings{{"WHOLE", L"read"}}));
  EXPECT_EQ(parser.GetErrorText(), "");

  // The table keeps rows between parses, so it is emptied to leave only those of the spreadsheet.
  table.mStrings.clear();
  EXPECT_TRUE(
      Parse("<Workbook><Worksheet><Table><Row><Cell><Data>A</Data></Cell><Cell><Data>B</Data></"
            "Cell></Row>"
            "<Row><Cell><Data>C</Data>"));
  EXPECT_EQ(table.mStrings, (Strings{{"A", L"B"}}));
}

struct BadTable {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* bytes;
  const char* message;  // the error text before its line and file parts
  int line;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the one from the fixture.
class BadTableTest : public PropertiesParserTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, ReportsFirstErrorWithLineAndFile) {
  const std::string path = Write(GetParam().bytes);
  EXPECT_FALSE(parser.ParsePropertiesFile(path));
  EXPECT_EQ(parser.GetErrorText(), std::string("PropertiesParser::") + GetParam().message +
                                       " on Line " + std::to_string(GetParam().line) +
                                       " in File '" + path + "'");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTableTest,
    ::testing::Values(
        BadTable{"UnknownRoot", "<Properties>\n</Properties>", "Invalid Section 'Properties'", 1},
        BadTable{"UnknownRecord", "<Dataroot>\n<Record/></Dataroot>", "Invalid Section 'Record'",
                 2},
        BadTable{"TextInDataroot", "<Dataroot>\nloose</Dataroot>", "Element Not Expected ''", 2},
        BadTable{"TextInRow", "<Dataroot><Row>\n\nloose</Row></Dataroot>", "Unexpected Element: ''",
                 3},
        BadTable{"TextInTable", "<Workbook><Worksheet><Table>loose</Table></Worksheet></Workbook>",
                 "Element Not Expected ''", 1},
        // A syntax error names only where it happened.
        BadTable{"UnterminatedComment", "<Dataroot>\n<!-- never closed\n", "", 3}),
    [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

TEST_F(PropertiesParserTest, MissingFileNamesOnlyTheFirstLine) {
  EXPECT_FALSE(parser.ParsePropertiesFile(folder.File("none.xml")));
  // A file that cannot be opened has no file part in its message, unlike the errors found while
  // parsing.
  EXPECT_EQ(parser.GetErrorText(), "PropertiesParser:: on Line 1");
  EXPECT_TRUE(table.mStrings.empty());

  // A later good parse starts with no error.
  EXPECT_TRUE(Parse("<Dataroot/>"));
  EXPECT_EQ(parser.GetErrorText(), "");
}

}  // namespace
