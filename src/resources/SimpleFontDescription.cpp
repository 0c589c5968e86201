/*
 * Reads a font's text description, builds the character map from it and gets the glyph image it
 * names. Whole lines are taken as statements, and each is handed to a reader for its block. They
 * all draw on one reader that moves forward, so a block must stop where the next statement can
 * begin. The character list fills a temporary list which the width, rectangle and offset blocks
 * complete by position, so it has to come before them. The values reach the map only after a range
 * check.
 */
#include "resources/SimpleFont.h"

#include <algorithm>
#include <cwctype>

#include "Renderer/Image.h"
#include "app/core/InputLimits.h"
#include "app/core/PakInterfaceBase.h"
#include "app/core/PathHelpers.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "app/core/UTFReader.h"
#include "resources/ResourceManager.h"

namespace Kit {

namespace {

// The statement lines of a description; each must be the whole line.
constexpr std::wstring_view kCharList = L"Define CharList";
constexpr std::wstring_view kWidthList = L"Define WidthList";
constexpr std::wstring_view kRectList = L"Define RectList";
constexpr std::wstring_view kOffsetList = L"Define OffsetList";
constexpr std::wstring_view kKerningPairs = L"Define KerningPairs";
constexpr std::wstring_view kKerningValues = L"Define KerningValues";
// The comparison is exact, so the run of spaces matters too.
constexpr std::wstring_view kCreateLayer = L"CreateLayer               Main;";

bool IsQuote(wchar_t c) { return c == L'\'' || c == L'"'; }

// Empty text counts as blank, which is how ReadWidthList accepts "()".
bool IsBlank(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(),
                     [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
}

// False when the number is out of range.
bool ToInt(const std::wstring& text, int& value) {
  return StringToInt(WStringToString(text), value, 0);
}

void AssignRect(CharData& data, const int* v) {
  data.mRectX = v[0];
  data.mRectY = v[1];
  data.mRectW = v[2];
  data.mRectH = v[3];
}

void AssignOffset(CharData& data, const int* v) {
  data.mOffsetX = v[0];
  data.mOffsetY = v[1];
}

// A glyph's rectangle, offset and advance lie within the largest glyph
// image; beyond it the sums a font makes of them would overflow.
bool FitsTheGlyphImage(const CharData& data) {
  const std::int64_t limit = InputLimits::kMaxImageSide;
  // Negative values pass down to -limit, as an offset may point left or up.
  for (const std::int64_t value : {data.mRectX, data.mRectY, data.mRectW, data.mRectH,
                                   data.mOffsetX, data.mOffsetY, data.mWidth}) {
    if (value < -limit || value > limit) return false;
  }
  return true;
}

}  // namespace

bool SimpleFont::Load(const std::string&, const std::string& path) {
  mAscent = 0;
  mAscentPadding = 0;
  mLineSpacingOffset = 0;
  mPointSize = 0;
  mFontHeight = 0;

  PakFileHandle* const file = p_fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  mDescriptionPath = path;
  mReader = std::make_shared<UTFReader>(file, UTFReader::Unknown);
  mReader->LoadWholeFile();
  p_fclose(file);

  mCharMap.clear();
  mCharList.clear();
  bool parsed = ParseStatements();
  mReader.reset();
  for (const std::shared_ptr<CharData>& data : mCharList)
    parsed = parsed && FitsTheGlyphImage(*data);
  // The range check has to come before the sums below. The map was cleared before parsing, so a
  // font that fails here draws nothing.
  if (!parsed) {
    mCharList.clear();
    return false;
  }

  for (const std::shared_ptr<CharData>& data : mCharList) {
    // Widens an advance that would end inside the glyph: rectangle width 12, offset 1 and advance
    // 10 give 14. Glyphs with an offset above 10 keep their advance.
    if (mCorrectCharWidths && data->mWidth < data->mRectW + data->mOffsetX + 1 &&
        data->mOffsetX <= 10) {
      data->mWidth = data->mRectW + data->mOffsetX + 1;
    }
    // emplace keeps the first of two characters with the same code, though the later one still
    // counts toward the font height.
    mCharMap.emplace(data->mChar, data);
    mFontHeight = std::max(mFontHeight, data->mOffsetY + data->mRectH);
  }
  mCharList.clear();

  // The glyph image lies beside the description and carries its own alpha.
  const std::string imagePath = JoinPath("_" + mImageName, GetDirectoryPart(path, false));
  const std::shared_ptr<ResourceManager> manager = System::GetResourceManager();
  mGlyphImage = manager ? manager->GetImage(imagePath, true) : nullptr;
  if (!mGlyphImage || !mGlyphImage->IsLoaded()) return false;
  // A glyph image whose file failed is only the placeholder: no font.
  const auto* const record = static_cast<ResourceManager::ImageRes*>(mGlyphImage->GetResource());
  // An image without a record is accepted, since there is no failure mark to read.
  return !record || !record->mFileFailed;
}

bool SimpleFont::NextChar(wchar_t& c) {
  bool error = false;
  return mReader->ReadCodeUnit(c, error);
}

bool SimpleFont::SkipUntil(wchar_t wanted) {
  wchar_t c;
  while (NextChar(c)) {
    if (c == wanted) return true;
  }
  return false;
}

bool SimpleFont::ReadUntil(std::wstring& text, wchar_t& stop, std::wstring_view stops) {
  text.clear();
  wchar_t c;
  while (NextChar(c)) {
    if (stops.find(c) != std::wstring_view::npos) {
      stop = c;
      return true;
    }
    text.push_back(c);
  }
  return false;
}

// Takes the ";" and line end that follow a list's ")". Left in place, the ";" would reach
// ParseStatement as an unknown line and fail the load.
void SimpleFont::SkipRestOfLine() {
  wchar_t c;
  while (NextChar(c)) {
    if (c == L'\n' || c == L'\r') return;
  }
}

bool SimpleFont::ParseStatements() {
  for (;;) {
    std::wstring line;
    wchar_t stop = 0;
    // A last line without a line end is not used.
    if (!ReadUntil(line, stop, L"\n\r")) return true;
    // A "\r\n" line end yields an empty line between its two characters, which is dropped here.
    if (line.empty()) continue;
    bool done = false;
    if (!ParseStatement(line, done)) return false;
    if (done) return true;
  }
}

// Nothing unknown is skipped: a line that matches no statement fails the whole load.
bool SimpleFont::ParseStatement(const std::wstring& line, bool& done) {
  if (line == kCharList) return ReadCharList();
  if (line == kWidthList) return ReadWidthList();
  if (line == kRectList) return ReadTupleList(4, AssignRect);
  if (line == kOffsetList) return ReadTupleList(2, AssignOffset);
  if (line == kKerningPairs) return SkipKerningPairs();
  if (line == kKerningValues) return SkipKerningValues();
  if (line == kCreateLayer) {
    done = true;
    return ReadLayer();
  }
  return false;
}

// For ('A',')') the quote before ")" makes the next character be taken as it is, so that
// parenthesis becomes an entry and only the last one ends the list. The file may end between
// entries but not inside one.
bool SimpleFont::ReadCharList() {
  if (!SkipUntil(L'(')) return false;
  for (;;) {
    wchar_t c;
    if (!NextChar(c)) return true;
    if (c == L')') break;
    if (!IsQuote(c)) continue;
    // The character itself may be a quote mark or a parenthesis.
    wchar_t code;
    if (!NextChar(code)) return false;
    // Extra characters before the closing quote are dropped, so 'ab' gives a.
    for (;;) {
      wchar_t closing;
      if (!NextChar(closing) || closing == L')') return false;
      if (IsQuote(closing)) break;
    }
    auto data = std::make_shared<CharData>();
    // Cut to 16 bits just as KeyOf does, or lookups would miss the entry.
    data->mChar = static_cast<std::uint16_t>(code & 0xFFFF);
    mCharList.push_back(std::move(data));
  }
  SkipRestOfLine();
  return true;
}

// The position decides the owner: (7,9) gives 7 to the first character of the list and 9 to the
// second.
bool SimpleFont::ReadWidthList() {
  if (!SkipUntil(L'(')) return false;
  std::size_t index = 0;
  for (;;) {
    std::wstring text;
    wchar_t stop = 0;
    if (!ReadUntil(text, stop, L",)")) return false;
    // "()" and a comma before ")" give no value.
    if (stop == L')' && IsBlank(text)) break;
    int value = 0;
    if (!ToInt(text, value)) return false;
    // Values beyond the characters defined have no character to go to.
    if (index < mCharList.size()) mCharList[index]->mWidth = value;
    ++index;
    if (stop == L')') break;
  }
  SkipRestOfLine();
  return true;
}

// In ((0,0,12,16),(12,0,9,16)) the inner loop takes each tuple's own ")", so one met in the outer
// loop ends the list. count can't exceed the four places in values, and a tuple must not hold more
// than count numbers.
bool SimpleFont::ReadTupleList(int count, void (*assign)(CharData&, const int*)) {
  if (!SkipUntil(L'(')) return false;
  std::size_t index = 0;
  for (;;) {
    wchar_t c;
    if (!NextChar(c)) return true;
    if (c == L')') break;
    if (c != L'(') continue;
    int values[4] = {0, 0, 0, 0};
    for (int n = 0; n < count; ++n) {
      std::wstring text;
      wchar_t stop = 0;
      if (!ReadUntil(text, stop, L",)")) return false;
      if (!ToInt(text, values[n])) return false;
      // A short tuple leaves the rest at zero: with count 4, (3,5) gives 3, 5, 0, 0.
      if (stop == L')') break;
    }
    if (index < mCharList.size()) assign(*mCharList[index], values);
    ++index;
  }
  SkipRestOfLine();
  return true;
}

bool SimpleFont::SkipKerningPairs() {
  // The block ends at a ";" directly followed by a line feed.
  bool afterSemicolon = false;
  wchar_t c;
  while (NextChar(c)) {
    if (afterSemicolon && c == L'\n') return true;
    // Any other character clears the mark, so a ";" among the pairs themselves doesn't end the
    // block.
    afterSemicolon = c == L';';
  }
  return false;
}

bool SimpleFont::SkipKerningValues() { return SkipUntil(L';'); }

bool SimpleFont::ReadLayer() {
  if (!SkipUntil(L'\'')) return false;
  std::wstring name;
  wchar_t stop = 0;
  if (!ReadUntil(name, stop, L"'")) return false;
  // The name is used without its directory or the "_" prefix, which Load adds.
  mImageName = WStringToString(name);
  // The reader doesn't go back, so the four settings must stand in the file in this order. The
  // first keyword is also the start of the second, so the padding must not come before the ascent.
  return ReadLayerValue(L"LayerSetAscent", mAscent) &&
         ReadLayerValue(L"LayerSetAscentPadding", mAscentPadding) &&
         ReadLayerValue(L"LineSpacingOffset", mLineSpacingOffset) &&
         ReadLayerValue(L"LayerSetPointSize", mPointSize);
}

bool SimpleFont::ReadLayerValue(std::wstring_view keyword, std::int32_t& value) {
  // For "LayerSetAscent Main 20;" the text left up to the ";" holds the 20. value is written only
  // once the number has been read.
  if (!mReader->SkipPast(keyword) || !mReader->SkipPast(L"Main")) return false;
  std::wstring text;
  wchar_t stop = 0;
  if (!ReadUntil(text, stop, L";")) return false;
  int number = 0;
  if (!ToInt(text, number)) return false;
  value = number;
  return true;
}

}  // namespace Kit
