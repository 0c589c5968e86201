/*
 * Reads text tables by recursive descent over one shared XML pull parser, mParser.
 * ParsePropertiesFile picks the layout from the top-level element. Each Read method then consumes
 * its own element up to and including the end tag, so the next end tag its caller sees is the
 * caller's own. Finished pairs go to the string table at once. A false result stops the descent,
 * but only a call to Fail makes the parse an error.
 */
#include "resources/PropertiesParser.h"

#include "app/core/IStringTable.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/UTFReader.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"

namespace Kit {

namespace {

// Text elements carry no name; their messages quote an empty one.
std::string NameOf(const XMLElement& element) { return element.GetName() ? element.GetName() : ""; }

bool IsStart(const XMLElement& element) { return element.mType == XMLElement::TYPE_START; }
bool IsEnd(const XMLElement& element) { return element.mType == XMLElement::TYPE_END; }
bool IsText(const XMLElement& element) { return element.mType == XMLElement::TYPE_TEXT; }

}  // namespace

PropertiesParser::PropertiesParser(IStringTable* application) : mApplication(application) {}

PropertiesParser::~PropertiesParser() = default;

void PropertiesParser::Fail(const std::string& message) {
  if (mHasError) return;
  mHasError = true;
  mErrorText = "PropertiesParser::" + message;
  const int line = mParser ? mParser->GetCurrentLineNum() : 0;
  if (line > 0) mErrorText += FormatString(" on Line %d", line);
  const std::string file = mParser ? mParser->GetFileName() : std::string();
  if (!file.empty()) mErrorText += " in File '" + file + "'";
}

// Without a table the file is still parsed and checked, and the pairs are dropped.
void PropertiesParser::Store(const std::wstring& id, const std::wstring& text) {
  if (mApplication) mApplication->SetStringW(WStringToString(id), text);
}

bool PropertiesParser::ParsePropertiesFile(const std::string& path) {
  mErrorText.clear();
  mHasError = false;
  mParser = std::make_unique<XMLParser>();
  // UTF-8 unless a mark says otherwise.
  if (mParser->OpenFile(path, UTFReader::Utf8, false)) {
    mParser->SetIgnoreAttributes(true);
    XMLElement element(false);
    // The loop goes on after a section ends, so a file may hold several sections one after
    // another.
    while (!mHasError && mParser->NextElement(element)) {
      bool more = true;
      if (IsStart(element)) {
        if (element.IsNamed("Dataroot")) {
          more = ReadDataroot();
        } else if (element.IsNamed("Workbook")) {
          more = ReadWorkbook();
        } else {
          Fail("Invalid Section '" + NameOf(element) + "'");
        }
      } else if (IsText(element)) {
        Fail("Element Not Expected '" + NameOf(element) + "'");
      }
      if (!more) break;
    }
  }
  // A syntax error or a file that did not open says no more than where.
  if (mParser->HasFailed()) Fail("");
  // Released only after the last Fail, which takes the line and file name from the parser.
  mParser.reset();
  return !mHasError;
}

// An element without text gives an empty string, because text is cleared first. Input that ends
// before the end tag gives false without an error of its own.
bool PropertiesParser::ReadText(std::wstring& text) {
  text.clear();
  XMLElement element(false);
  while (mParser->NextElement(element)) {
    if (IsText(element)) {
      element.GetValueW(text);
    } else if (IsEnd(element)) {
      return true;
    } else if (IsStart(element)) {
      Fail("Unexpected Section: '" + NameOf(element) + "'");
      return false;
    }
  }
  return false;
}

bool PropertiesParser::ReadDataroot() {
  XMLElement element(false);
  // Reused from row to row; the table keeps copies.
  std::wstring id;
  std::wstring text;
  while (mParser->NextElement(element)) {
    if (IsEnd(element)) return true;
    if (IsText(element)) {
      Fail("Element Not Expected '" + NameOf(element) + "'");
      return false;
    }
    if (!IsStart(element)) continue;
    if (!element.IsNamed("Row")) {
      Fail("Invalid Section '" + NameOf(element) + "'");
      return false;
    }
    // Cleared for each row, or a row lacking a field would take over the previous row's value.
    id.clear();
    text.clear();
    if (!ReadRow(id, text)) return false;
    Store(id, text);
  }
  return false;
}

// The fields may come in either order, and a repeated field replaces the earlier one.
bool PropertiesParser::ReadRow(std::wstring& id, std::wstring& text) {
  XMLElement element(false);
  while (mParser->NextElement(element)) {
    if (IsEnd(element)) return true;
    if (IsText(element)) {
      Fail("Unexpected Element: '" + NameOf(element) + "'");
      return false;
    }
    if (!IsStart(element)) continue;
    if (element.IsNamed("Id")) {
      if (!ReadText(id)) return false;
    } else if (element.IsNamed("String")) {
      if (!ReadText(text)) return false;
    } else {
      Fail("Invalid Section '" + NameOf(element) + "'");
      return false;
    }
  }
  return false;
}

// ReadChildren relies on the skipped element's end tag being consumed here; otherwise it would
// take that tag for the parent's and stop too early.
bool PropertiesParser::SkipElement(const XMLElement& element) {
  const std::string name = NameOf(element);
  return mParser->SkipToEnd(name.c_str());
}

// readChild must consume the child through its end tag, by reading or by skipping it. Its false
// result ends the walk at every level above.
bool PropertiesParser::ReadChildren(const std::function<bool(XMLElement&)>& readChild) {
  XMLElement element(false);
  while (mParser->NextElement(element)) {
    if (IsEnd(element)) return true;
    if (IsText(element)) {
      Fail("Element Not Expected '" + NameOf(element) + "'");
      return false;
    }
    if (IsStart(element) && !readChild(element)) return false;
  }
  return false;
}

bool PropertiesParser::ReadWorkbook() {
  return ReadChildren([this](XMLElement& element) {
    return element.IsNamed("Worksheet") ? ReadWorksheet() : SkipElement(element);
  });
}

bool PropertiesParser::ReadWorksheet() {
  return ReadChildren([this](XMLElement& element) {
    return element.IsNamed("Table") ? ReadTable() : SkipElement(element);
  });
}

bool PropertiesParser::ReadTable() {
  return ReadChildren([this](XMLElement& element) {
    if (!element.IsNamed("Row")) return SkipElement(element);
    std::wstring id;
    std::wstring text;
    if (!ReadSheetRow(id, text)) return false;
    // Header and blank rows have no id.
    if (!id.empty()) Store(id, text);
    return true;
  });
}

// Cells are counted by position. For the cells MENU_OK, OK, note, the first fills id, the second
// fills text and the third is skipped. A cell without a "Data" child still counts, so an empty
// first cell leaves id empty and does not shift the text into it.
bool PropertiesParser::ReadSheetRow(std::wstring& id, std::wstring& text) {
  id.clear();
  text.clear();
  int cells = 0;
  return ReadChildren([&](XMLElement& element) {
    if (!element.IsNamed("Cell") || cells >= 2) return SkipElement(element);
    const bool read = ReadCell(cells == 0 ? id : text);
    ++cells;
    return read;
  });
}

bool PropertiesParser::ReadCell(std::wstring& text) {
  return ReadChildren([&](XMLElement& element) {
    return element.IsNamed("Data") ? ReadText(text) : SkipElement(element);
  });
}

}  // namespace Kit
