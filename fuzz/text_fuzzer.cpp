// Text reading as the font, text-table and XML readers use it: every
// encoding, read a code unit at a time and by the byte and pattern skips,
// and the string conversions applied to what was read.
#include "FuzzInput.h"

#include "app/core/PakFile.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/UTFReader.h"

#include <string>
#include <vector>

namespace {

void ReadAll(const std::string& path, int encoding, bool toUtf8) {
  Kit::PakFile file(path.c_str(), "rb");
  if (!file) return;
  Kit::UTFReader reader(file.Get(), encoding);
  reader.LoadWholeFile();
  file.Close();
  if (toUtf8) reader.ConvertToUtf8();
  std::wstring text;
  wchar_t stop = 0;
  reader.ReadUntilAnyOf(text, stop, L"\n;");
  reader.SkipPast(L"Main");
  bool error = false;
  wchar_t c = 0;
  while (reader.ReadCodeUnit(c, error)) text.push_back(c);
  std::wstring unescaped = text;
  Kit::UnescapeWString(unescaped);
  const std::string narrow = Kit::WStringToString(unescaped);
  int number = 0;
  float real = 0;
  bool flag = false;
  Kit::StringToInt(narrow, number, 0);
  Kit::StringToFloat(narrow, real, 0);
  Kit::StringToBool(narrow, flag, false);
  Kit::ParseHex(narrow.c_str(), number);
  std::vector<std::string> parts;
  Kit::SplitString(narrow, parts, ",");
  std::string path2 = narrow;
  Kit::NormalizePath(path2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "input.txt");
  for (const int encoding : {Kit::UTFReader::Unknown, Kit::UTFReader::Ansi, Kit::UTFReader::Utf8,
                             Kit::UTFReader::Utf16LE, Kit::UTFReader::Utf16BE}) {
    ReadAll(path, encoding, false);
  }
  ReadAll(path, Kit::UTFReader::Utf16LE, true);
  return 0;
}
