/*
 * Checks the XML parser through the stream of elements it delivers. ParseBytes writes a document
 * to a temporary file, pulls elements with NextElement until it returns false, and Describe turns
 * each into a short string with its line, so a whole parse can be compared as a list of strings.
 * Other tests hold the parser themselves, to skip ahead, to read texts late or to open a file from
 * an archive. The expected lists record how lenient the parser is, so a stricter one would fail
 * here even on sensible input.
 */
#include "app/core/PakInterface.h"
#include "app/core/XMLParser.h"
#include "support/PakWriter.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kit::UTFReader;
using Kit::XMLElement;
using Kit::XMLParser;

std::string Narrow(const std::wstring& w) {
  std::string out;
  for (const wchar_t c : w) {
    if (c != 0 && c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
  }
  return out;
}

// One element as "S name a=1 b=2 @line", "E name @line" or "T text @line".
std::string Describe(const XMLElement& e, int line) {
  std::string out;
  if (e.mType == XMLElement::TYPE_START) {
    out = std::string("S ") + e.GetName();
    // Attributes are listed in the order the element walks them, by name without regard to case
    // and not as written, which the expected strings rely on.
    for (const auto& [name, value] : e.GetAttributes())
      out += std::string(" ") + name + "=" + value;
  } else if (e.mType == XMLElement::TYPE_END) {
    out = std::string("E ") + e.GetName();
  } else {
    out = "T " + Narrow(e.GetValueW());
  }
  return out + " @" + std::to_string(line);
}

// The result of one parse; elements delivered before a failure are kept, so both members can be
// checked together.
struct Parsed {
  std::vector<std::string> elements;
  bool failed;
};

Parsed ParseBytes(const KitTest::TempFolder& folder, const std::string& bytes,
                  bool ignoreAttributes = false, int encoding = UTFReader::Ansi,
                  bool force = true) {
  const std::string path = folder.File("doc.xml");
  // The same file name is written again for each snippet; the parser of the call before is gone by
  // then, as it is local to this function.
  EXPECT_TRUE(KitTest::WriteFileBytes(path, bytes));
  XMLParser parser;
  EXPECT_TRUE(parser.OpenFile(path, encoding, force));
  parser.SetIgnoreAttributes(ignoreAttributes);
  Parsed result;
  XMLElement element;
  // The line is asked for right after its element, since it follows the parser's position and
  // would be too high later.
  while (parser.NextElement(element))
    result.elements.push_back(Describe(element, parser.GetCurrentLineNum()));
  // NextElement returns false at a proper end and on an error alike; only HasFailed tells them
  // apart.
  result.failed = parser.HasFailed();
  return result;
}

using Stream = std::vector<std::string>;

TEST(XMLParserTest, SnippetsGiveTheirElementStreams) {
  KitTest::TempFolder folder;
  // An empty tag gives a start and an end element. Among the entities, "&#0x42;" is read as hex
  // and gives B, "&#x43;" gives a zero, and the unknown name and the number too large for an int
  // give nothing. The row with a zero byte passes its length of 18, because the plain literal
  // would end at that byte.
  const struct {
    const char* what;
    std::string xml;
    bool ignoreAttributes;
    Stream expected;
    bool failed;
  } cases[] = {
      {"empty tag with attributes",
       "<a x=\"1\" y='2'/>",
       false,
       {"S a x=1 y=2 @1", "E a @1"},
       false},
      {"attributes ignored", "<a x=\"1\" y='2'/>", true, {"S a @1", "E a @1"}, false},
      {"ignored attributes with a slash inside",
       "<a href=\"x/y\">t</a>",
       true,
       {"S a @1", "T t @1", "E a @1"},
       false},
      {"entities and kept trailing blank",
       "<a>  hello &amp; &lt;b&gt; </a>",
       false,
       {"S a @1", "T hello & <b>  @1", "E a @1"},
       false},
      {"text after a child is dropped",
       "<a><b/>tail</a>",
       false,
       {"S a @1", "S b @1", "E b @1", "E a @1"},
       false},
      {"comment and declaration skipped",
       "<?xml version=\"1.0\"?>\n<!-- note --><a/>",
       false,
       {"S a @2", "E a @2"},
       false},
      {"first duplicate attribute wins, names without case",
       "<a k=\"1\" K=\"2\"/>",
       false,
       {"S a k=1 @1", "E a @1"},
       false},
      {"long names alike but for case, and names that share their ends",
       "<a Over_Color='1' over='2' over_color='3' OVER='4' oR='5'/>",
       false,
       {"S a oR=5 over=2 Over_Color=1 @1", "E a @1"},
       false},
      // A zero byte inside the data ends a name as the cut does.
      {"a name ended by a zero byte",
       std::string("<a k\0x=\"1\" k=\"2\"/>", 18),
       false,
       {"S a k=1 @1", "E a @1"},
       false},
      // The line feed that ended the name "x" is cut to a zero byte, and
      // still counts.
      {"blanks around '=' and a tab inside a name",
       "<a x\n =\r\n 'v' \tt\tu=\"w\"></a>",
       false,
       {"S a t\tu=w x=v @3", "E a @3"},
       false},
      {"numeric and unknown entities",
       "<a>&#65;&#0x42;&#x43;&bogus;&quot;&apos;&nbsp;&cr;&#99999999999;</a>",
       false,
       {"S a @1", "T AB\\u0\"' \n @1", "E a @1"},
       false},
      {"end tag keeps a trailing blank",
       "<a>x</a >",
       false,
       {"S a @1", "T x @1", "E a  @1"},
       false},
      {"whitespace-only text gives nothing",
       "<a>\n \t\r\n</a>",
       false,
       {"S a @1", "E a @3"},
       false},
      {"file ends inside text", "<a>tail", false, {"S a @1", "T tail @1"}, false},
      {"unterminated comment", "<a/><!-- open", false, {"S a @1", "E a @1"}, true},
      {"end tag without '>'", "<a></a", false, {"S a @1"}, true},
      {"attribute without '='", "<a x \"1\"/>", false, {}, true},
      {"attribute without a quote", "<a x=1/>", false, {}, true},
      // A broken partial match of "-->" starts over after the byte that
      // broke it: of dashes before a '>', runs of 2, 5, 8... end a comment.
      {"comments end only after the right run of dashes",
       "<!-- x --->y--><a/><!-- ----><b/>--><c/><!-- -----><d/><!--->--><e/>",
       false,
       {"S a @1", "E a @1", "S c @1", "E c @1", "S d @1", "E d @1", "S e @1", "E e @1"},
       false},
      {"doctype taken for a comment up to -->",
       "<!DOCTYPE x><a/>--><b/>",
       false,
       {"S b @1", "E b @1"},
       false},
  };
  // To follow the dash rows, match "-->" byte by byte. With four dashes the third breaks the first
  // match, the fourth starts a new one and the '>' breaks it, so the comment goes on past <b/>.
  // With five, the fourth and fifth make a fresh pair and the '>' ends it.
  for (const auto& c : cases) {
    const Parsed parsed = ParseBytes(folder, c.xml, c.ignoreAttributes);
    EXPECT_EQ(parsed.elements, c.expected) << c.what;
    EXPECT_EQ(parsed.failed, c.failed) << c.what;
  }
}

TEST(XMLParserTest, UnclosedAttributeValueRunsToTheEnd) {
  KitTest::TempFolder folder;
  // A tag is delivered only once it is complete, so not even the start of "a" comes out. Text cut
  // off by the end of the file is no failure, but an open value is.
  const Parsed parsed = ParseBytes(folder, "<a x=\"abc");
  EXPECT_TRUE(parsed.elements.empty());
  EXPECT_TRUE(parsed.failed);
}

TEST(XMLParserTest, AnsiHighBytesAndUtf8Text) {
  KitTest::TempFolder folder;
  // The attribute keeps its raw byte, while the text is widened from a signed byte: E9 becomes
  // 0xFFE9, which is 65513.
  EXPECT_EQ(ParseBytes(folder, "<a n=\"\xE9\">\xE9</a>").elements,
            (Stream{"S a n=\xE9 @1", "T \\u65513 @1", "E a @1"}));
  // The mark gives no text, C3 A9 decodes to 233, and the broken pair C0 80 drops out without
  // stopping the parse.
  EXPECT_EQ(
      ParseBytes(folder, "\xEF\xBB\xBF<a>\xC3\xA9\xC0\x80!</a>", false, UTFReader::Utf8, false)
          .elements,
      (Stream{"S a @1", "T \\u233! @1", "E a @1"}));
}

// Long texts and values are scanned many bytes at a time: whatever ends
// them must be found at every offset, near the file's end too.
TEST(XMLParserTest, LongTextsAndValuesEndWhereTheirStopIs) {
  KitTest::TempFolder folder;
  // Lengths 0 to 39 put the stopping byte at many different offsets, so a scan that takes several
  // bytes at once meets it in each place of its block.
  for (int n = 0; n < 40; ++n) {
    const std::string run(static_cast<std::size_t>(n), 'x'), tail = "yz";
    // The tail proves that characters behind the special one still arrive. In the last row it ends
    // the file, where a block scan must not run over. With n = 0 the first row has no text at all,
    // so its second element is the end tag.
    const struct {
      std::string xml;
      int encoding;
      Stream expected;
    } cases[] = {
        {"<a v=\"" + run + "\">" + run + "</a>",
         UTFReader::Ansi,
         {"S a v=" + run + " @1", n > 0 ? "T " + run + " @1" : "E a @1"}},
        // An entity runs to its ';', past a '<' too.
        {"<a>" + run + "&amp;&q<t;" + tail + "</a>",
         UTFReader::Ansi,
         {"S a @1", "T " + run + "&yz @1"}},
        {"<a>" + run + "\xC3\xA9" + tail + "</a>",
         UTFReader::Utf8,
         {"S a @1", "T " + run + "\\u233yz @1"}},
        {"<a>" + run + std::string(1, '\0') + tail + "</a>",
         UTFReader::Ansi,
         {"S a @1", "T " + run + "\\u0yz @1"}},
        // The file ends inside the text.
        {"<a>" + run + tail, UTFReader::Ansi, {"S a @1", "T " + run + "yz @1"}},
    };
    for (const auto& c : cases) {
      const Parsed parsed = ParseBytes(folder, c.xml, false, c.encoding);
      // Needed before the next line, which takes the first two elements through iterators and
      // would run past a shorter list.
      ASSERT_GE(parsed.elements.size(), c.expected.size()) << c.xml;
      // Only the first two are compared, because some rows go on with an end tag and others stop
      // after the text.
      EXPECT_EQ(Stream(parsed.elements.begin(), parsed.elements.begin() + 2), c.expected) << c.xml;
      EXPECT_FALSE(parsed.failed) << c.xml;
    }
  }
}

// A text is decoded when it is asked for, so every text is read here only
// once the whole file has been parsed and cut, in both encodings.
TEST(XMLParserTest, TextsReadAfterTheWholeFileKeepTheirCharacters) {
  KitTest::TempFolder folder;
  // "&nope;" vanishes with its own ';' and the second ';' stays, giving "A;z". The "&amp" in the
  // last text has no ';' of its own, so it swallows "</d><q/>" up to the final one, and only "x "
  // is left. In UTF-8, E9 opens a longer sequence and takes the '&' with it, so "gt;" remains as
  // plain letters.
  const std::string xml =
      "<r>one &amp; two<a x='1'>&lt;b\xE9&gt; \t</a><c\ny=\"2\">&#65;&nope;;z</c>"
      "<d>x &amp</d><q/>;";
  // In UTF-8 the broken character takes the '&' after it along; the last
  // entity runs to the ';' at the very end.
  const struct {
    int encoding;
    std::vector<std::string> texts;
  } cases[] = {
      {UTFReader::Ansi, {"one & two", "<b\\u65513> \t", "A;z", "x "}},
      {UTFReader::Utf8, {"one & two", "<bgt; \t", "A;z", "x "}},
  };
  for (const auto& c : cases) {
    const std::string path = folder.File("late.xml");
    ASSERT_TRUE(KitTest::WriteFileBytes(path, xml));
    // Declared before the list of elements and therefore destroyed after it, so the parser is
    // still there while the texts are decoded.
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path, c.encoding, true));
    // Holds copies, because NextElement refills the same element on each call.
    std::vector<XMLElement> elements;
    XMLElement element;
    while (parser.NextElement(element)) elements.push_back(element);
    // The file ends inside a text, with tags still open, and this does not count as a failure.
    EXPECT_FALSE(parser.HasFailed());
    std::vector<std::string> texts;
    for (const XMLElement& e : elements)
      if (e.mType == XMLElement::TYPE_TEXT) texts.push_back(Narrow(e.GetValueW()));
    EXPECT_EQ(texts, c.texts) << "encoding " << c.encoding;
  }
}

TEST(XMLParserTest, SkipToEndStopsAtTheFirstEndTagOfThatName) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("skip.xml");
  ASSERT_TRUE(KitTest::WriteFileBytes(path, "<r><p><p>x</p><q/></p><after/></r>"));
  XMLParser parser;
  ASSERT_TRUE(parser.OpenFile(path, UTFReader::Ansi, true));
  XMLElement element;
  // These two reads deliver <r> and the outer <p>, so the skip begins inside the outer <p>.
  ASSERT_TRUE(parser.NextElement(element));
  ASSERT_TRUE(parser.NextElement(element));
  ASSERT_TRUE(element.IsNamed("p"));
  // Nesting is not counted: the inner </p> ends the skip, and the next element is the <q/> that
  // still lies inside the outer <p>.
  EXPECT_TRUE(parser.SkipToEnd("p"));
  ASSERT_TRUE(parser.NextElement(element));
  EXPECT_TRUE(element.IsNamed("q"));
  // The search for a name that never comes uses up the rest of the file; reaching the end this way
  // is no error.
  EXPECT_FALSE(parser.SkipToEnd("missing"));
  EXPECT_FALSE(parser.HasFailed());
}

TEST(XMLParserTest, MissingFileFails) {
  XMLParser parser;
  EXPECT_FALSE(parser.OpenFile("no/such/file.xml", UTFReader::Ansi, true));
  EXPECT_TRUE(parser.HasFailed());
  // After a failed open the parser can still be asked: no name is kept, the line is 1 and there
  // are no elements.
  EXPECT_EQ(parser.GetFileName(), "");
  EXPECT_EQ(parser.GetCurrentLineNum(), 1);
  XMLElement element;
  EXPECT_FALSE(parser.NextElement(element));
}

TEST(XMLParserTest, LineNumberCountsLineFeedsBeforeThePosition) {
  KitTest::TempFolder folder;
  const Parsed parsed = ParseBytes(folder, "<a>\n<b>\n<c/>");
  // Two line feeds lie before <c/>, so both of its elements report 3. The end element of an empty
  // tag has no text of its own and shares the line of its start.
  EXPECT_EQ(parsed.elements, (Stream{"S a @1", "S b @2", "S c @3", "E c @3"}));
}

TEST(XMLParserTest, ElementAttributeAccess) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("attr.xml");
  ASSERT_TRUE(KitTest::WriteFileBytes(path, "<img Id=\"logo\" w=\"12\"/>"));
  XMLParser parser;
  ASSERT_TRUE(parser.OpenFile(path, UTFReader::Ansi, true));
  // A default element finds its attributes in any letter case, so "ID" matches "Id".
  XMLElement insensitive;
  ASSERT_TRUE(parser.NextElement(insensitive));
  std::string value = "unchanged";
  EXPECT_TRUE(insensitive.GetAttribute("ID", value));
  EXPECT_EQ(value, "logo");
  const char* text = nullptr;
  // A miss leaves the pointer as it was, here null.
  EXPECT_FALSE(insensitive.HasAttribute("h", text));
  EXPECT_EQ(text, nullptr);
  // Replaces the value under "w" and adds no second entry, as names are compared without case here
  // too.
  insensitive.SetAttribute("W", "30");
  ASSERT_TRUE(insensitive.HasAttribute("w", text));
  EXPECT_STREQ(text, "30");

  // The first parser has already passed the tag, so the same file is opened again.
  XMLParser again;
  ASSERT_TRUE(again.OpenFile(path, UTFReader::Ansi, true));
  // Passing false makes look-ups exact: "ID" is now missing, "Id" is found.
  XMLElement sensitive(false);
  ASSERT_TRUE(again.NextElement(sensitive));
  EXPECT_FALSE(sensitive.GetAttribute("ID", value));
  EXPECT_TRUE(sensitive.GetAttribute("Id", value));
}

// Past the first sixteen attributes of a tag, names written twice (in any
// letter case) are dropped once the tag is read: the first text stays, the
// walk is in name order and look-ups find each name.
TEST(XMLParserTest, ATagWithManyAttributesKeepsTheFirstOfEachName) {
  KitTest::TempFolder folder;
  std::string xml = "<a";
  for (int i = 0; i < 40; ++i) {
    const std::string name = "n" + std::to_string(i % 25);
    // Names repeat after 25: i = 25 writes N0="25", which must lose to the earlier n0="0". So 15
    // of the 40 attributes, those with i from 25 to 39, are duplicates in the other letter case.
    xml += " " + (i >= 25 ? std::string("N") + name.substr(1) : name) + "=\"" + std::to_string(i) +
           "\"";
  }
  xml += "/>";
  const std::string path = folder.File("many.xml");
  ASSERT_TRUE(KitTest::WriteFileBytes(path, xml));
  XMLParser parser;
  ASSERT_TRUE(parser.OpenFile(path, UTFReader::Ansi, true));
  XMLElement element;
  ASSERT_TRUE(parser.NextElement(element));
  EXPECT_EQ(element.GetAttributes().size(), 25u);
  std::vector<std::string> walked;
  for (const auto& [name, value] : element.GetAttributes())
    walked.push_back(std::string(name) + "=" + value);
  std::vector<std::string> names;
  // Name order is text order, not number order: n10 comes before n2, hence the sort.
  for (int i = 0; i < 25; ++i) names.push_back("n" + std::to_string(i));
  std::sort(names.begin(), names.end());
  std::vector<std::string> sorted;
  // The kept value equals the number in the name, because n7, for example, was first written with
  // i = 7.
  for (const std::string& name : names) sorted.push_back(name + "=" + name.substr(1));
  EXPECT_EQ(walked, sorted);
  for (int i = 0; i < 25; ++i) {
    std::string value;
    EXPECT_TRUE(element.GetAttribute(("N" + std::to_string(i)).c_str(), value)) << i;
    EXPECT_EQ(value, std::to_string(i)) << i;
  }
  // A known name, in whatever case, has its value replaced; an unknown one is added. That is why
  // the size goes from 25 to 26 and not to 27.
  element.SetAttribute("N3", "new");
  element.SetAttribute("extra", "added");
  const char* text = nullptr;
  ASSERT_TRUE(element.HasAttribute("n3", text));
  EXPECT_STREQ(text, "new");
  ASSERT_TRUE(element.HasAttribute("EXTRA", text));
  EXPECT_STREQ(text, "added");
  EXPECT_EQ(element.GetAttributes().size(), 26u);
  // The end element of the empty tag must still follow after the duplicates were dropped and the
  // start element was changed.
  ASSERT_TRUE(parser.NextElement(element));
  EXPECT_EQ(element.mType, XMLElement::TYPE_END);
  EXPECT_FALSE(parser.HasFailed());
}

TEST(XMLParserTest, Utf16FileFromAnArchiveByMixedCaseSlashName) {
  KitTest::TempFolder folder;
  const std::wstring xml =
      L"<Dataroot>\r\n<Row><Id>TITLE</Id><String>Caf\u00e9 &amp; "
      L"\u20ac</String></Row>\r\n</Dataroot>";
  const std::string archive = folder.File("text.pak");
  // The entry is stored with backslashes and other letter case than the name opened below, so the
  // look-up has to match both loosely.
  ASSERT_TRUE(KitTest::PakWriter()
                  .Add("properties\\localized\\Text.xml", KitTest::Utf16LEBytes(xml, true))
                  .WriteTo(archive));
  ASSERT_TRUE(Kit::GetPakInterface().AddPakFile(archive, ""));

  XMLParser parser;
  // UTF-8 is asked for without force, yet the data is UTF-16 with a mark; the texts come out right
  // only if the mark decides.
  ASSERT_TRUE(parser.OpenFile("Properties/Localized/TEXT.xml", UTFReader::Utf8, false));
  parser.SetIgnoreAttributes(true);
  Stream elements;
  XMLElement element;
  while (parser.NextElement(element))
    elements.push_back(Describe(element, parser.GetCurrentLineNum()));
  EXPECT_FALSE(parser.HasFailed());
  EXPECT_EQ(elements,
            (Stream{"S Dataroot @1", "S Row @2", "S Id @2", "T TITLE @2", "E Id @2", "S String @2",
                    "T Caf\\u233 & \\u8364 @2", "E String @2", "E Row @2", "E Dataroot @3"}));
}

}  // namespace
