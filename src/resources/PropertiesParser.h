#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Kit {

class IStringTable;
class XMLElement;
class XMLParser;

// Reads one text table, an XML file pairing text ids with display texts,
// into the application's string table. Two layouts are read: a "Dataroot"
// of "Row" records with "Id" and "String" fields, and the spreadsheet XML
// that office programs write ("Workbook", "Worksheet", "Table", "Row",
// "Cell", "Data"), where a row's first cell is the id and its second the
// text.
class PropertiesParser {
 public:
  // The table is not owned.
  explicit PropertiesParser(IStringTable* application);
  virtual ~PropertiesParser();
  PropertiesParser(const PropertiesParser&) = delete;
  PropertiesParser& operator=(const PropertiesParser&) = delete;

  // True when the file was read without error. Pairs read before an error
  // are stored all the same; a file that ends early is not an error.
  bool ParsePropertiesFile(const std::string& path);
  // The first error of the last parse, with its line and file; empty when
  // there was none.
  std::string GetErrorText() const { return mErrorText; }

 private:
  // Only the first error is kept.
  void Fail(const std::string& message);
  void Store(const std::wstring& id, const std::wstring& text);
  // The content of an "Id", "String" or "Data" element up to its end tag;
  // the last text counts.
  bool ReadText(std::wstring& text);
  bool ReadDataroot();
  bool ReadRow(std::wstring& id, std::wstring& text);
  // Walks the children of the element just read up to its end; text there
  // is an error, and each child element goes to readChild.
  bool ReadChildren(const std::function<bool(XMLElement&)>& readChild);
  bool ReadWorkbook();
  bool ReadWorksheet();
  bool ReadTable();
  bool ReadSheetRow(std::wstring& id, std::wstring& text);
  bool ReadCell(std::wstring& text);
  bool SkipElement(const XMLElement& element);

  IStringTable* mApplication;
  std::unique_ptr<XMLParser> mParser;
  std::string mErrorText;
  bool mHasError = false;
};

}  // namespace Kit
