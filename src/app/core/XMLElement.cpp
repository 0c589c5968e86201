/*
 * Answers queries about one record of the XML parser: its name, attributes and text. Attributes
 * are pairs of borrowed pointers in one vector, which is sorted lazily, so look-ups have both a
 * linear and a halving path. Text held as raw bytes is decoded anew at each GetValueW call, with
 * AppendEntity turning each entity into at most one character.
 */
#include "app/core/XMLElement.h"

#include "app/core/StringConversion.h"

#include <algorithm>
#include <cstring>

namespace Kit {

XMLElement::XMLElement() : XMLElement(true) {}

XMLElement::XMLElement(bool caseInsensitive) : mAttributes(NameLess{caseInsensitive}) {}

XMLElement::~XMLElement() = default;

// Letter case counts here even when the attribute names ignore it.
bool XMLElement::IsNamed(const char* text) const {
  return mName != nullptr && text != nullptr && std::strcmp(mName, text) == 0;
}

bool XMLElement::GetAttribute(const char* name, std::string& out) const {
  const auto it = mAttributes.find(name);
  if (it == mAttributes.end()) return false;
  out = it->second;
  return true;
}

// Hands out the stored pointer where GetAttribute copies the text; out is left alone when the name
// is absent.
bool XMLElement::HasAttribute(const char* name, const char*& out) const {
  const auto it = mAttributes.find(name);
  if (it == mAttributes.end()) return false;
  out = it->second;
  return true;
}

void XMLElement::SetAttribute(const char* name, const char* value) {
  const auto it = mAttributes.find(name);
  if (it != mAttributes.end()) {
    // With duplicates still unchecked, find gives the first of the name, the one Sort keeps, so
    // the new value survives. The pair keeps its old name pointer.
    it->second = value;
    return;
  }
  mAttributes.insert(name, value);
}

std::wstring XMLElement::GetValueW() const {
  std::wstring text;
  GetValueW(text);
  return text;
}

void XMLElement::GetValueW(std::wstring& text) const {
  // Null means the text, if any, was already decoded into mValue.
  if (mTextBytes == nullptr) {
    text = mValue;
    return;
  }
  text.clear();
  // Enough for the whole result, as no byte or entity yields more than one character.
  text.reserve(mTextLength);
  const char* p = mTextBytes;
  const char* const end = p + mTextLength;
  while (p < end) {
    const auto* amp =
        static_cast<const char*>(std::memchr(p, '&', static_cast<std::size_t>(end - p)));
    const char* const run = amp == nullptr ? end : amp;
    // A byte is a character: the text is 8-bit, or UTF-8 below 0x80.
    // Widened in place, in one pass.
    const std::size_t had = text.size();
    text.resize(had + static_cast<std::size_t>(run - p));
    // The sign is extended before the mask, so byte 0x41 stays 0x41 but 0xE9 becomes 0xFFE9.
    std::transform(p, run, text.begin() + static_cast<std::ptrdiff_t>(had), [](const char c) {
      return static_cast<wchar_t>(static_cast<int>(static_cast<signed char>(c)) & 0xFFFF);
    });
    p = run;
    if (amp == nullptr) break;
    // The parser kept every entity whole, up to its ';'.
    const auto* semicolon = static_cast<const char*>(
        std::memchr(amp + 1, ';', static_cast<std::size_t>(end - amp - 1)));
    if (semicolon == nullptr) break;
    AppendEntity(text, std::string_view(amp + 1, static_cast<std::size_t>(semicolon - amp - 1)));
    p = semicolon + 1;
  }
}

void XMLElement::AppendEntity(std::wstring& text, std::string_view name) {
  // The name is a C string: a zero byte ends it.
  name = name.substr(0, name.find('\0'));
  static constexpr struct {
    std::string_view mName;
    wchar_t mCharacter;
  } kNamed[] = {{"quot", L'"'}, {"apos", L'\''}, {"amp", L'&'}, {"lt", L'<'},
                {"gt", L'>'},   {"nbsp", L' '},  {"cr", L'\n'}};
  for (const auto& entity : kNamed) {
    if (name == entity.mName) {
      text += entity.mCharacter;
      return;
    }
  }
  // A number keeps its low 16 bits: "#65" gives 'A', and so does "#65601" (0x10041). One that
  // fails to convert adds nothing.
  int code = 0;
  if (!name.empty() && name[0] == '#' && StringToInt(std::string(name.substr(1)), code, 0))
    text += static_cast<wchar_t>(code & 0xFFFF);
}

bool XMLElement::AttributeMap::HoldsSlow(const char* name) const {
  // Different names can share a signature bit, so a set bit still needs this comparison.
  for (const value_type& pair : mPairs)
    if (Same(pair.first, name)) return true;
  return false;
}

bool XMLElement::AttributeMap::SameWithoutCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = NameLess::Lower(static_cast<unsigned char>(*a));
    if (ca != NameLess::Lower(static_cast<unsigned char>(*b))) return false;
    // Both names end here; a shorter one has already failed above, its zero differing from the
    // other's letter.
    if (ca == 0) return true;
  }
}

// This can drop duplicates as well as reorder, so a walk must call begin() before it takes end().
std::vector<XMLElement::AttributeMap::value_type>& XMLElement::AttributeMap::Sorted() const {
  Checked();
  if (!mSorted) {
    // Names are unique under the ordering by now, so no two pairs tie.
    std::sort(mPairs.begin(), mPairs.end(),
              [this](const value_type& a, const value_type& b) { return mLess(a.first, b.first); });
    mSorted = true;
  }
  return mPairs;
}

void XMLElement::AttributeMap::Sort() const {
  if (!mUnchecked) return;
  mUnchecked = false;
  const auto less = [this](const value_type& a, const value_type& b) {
    return mLess(a.first, b.first);
  };
  // Stable, so that of pairs of one name the one written first comes first.
  std::stable_sort(mPairs.begin(), mPairs.end(), less);
  const auto same = [this](const value_type& a, const value_type& b) {
    return !mLess(a.first, b.first) && !mLess(b.first, a.first);
  };
  // Ignoring case, a=1, B=2, A=3 sorts to a=1, A=3, B=2, and A=3 is dropped. The signature bits
  // stay right, since the kept pair has the same name.
  mPairs.erase(std::unique(mPairs.begin(), mPairs.end(), same), mPairs.end());
  mSorted = true;
}

XMLElement::AttributeMap::iterator XMLElement::AttributeMap::find(const char* name) {
  // A long map in order is searched in halves; pairs appended unchecked
  // are still in the order written, so the first of a name is found.
  constexpr std::size_t kSearchedInHalves = 16;
  if (mSorted && !mUnchecked && mPairs.size() > kSearchedInHalves) {
    const auto it = std::lower_bound(
        mPairs.begin(), mPairs.end(), name,
        [this](const value_type& pair, const char* key) { return mLess(pair.first, key); });
    // The search stops at the first name not below the key: looking for "b" among "a" and "c"
    // lands on "c", which this test rejects.
    return (it != mPairs.end() && !mLess(name, it->first)) ? it : mPairs.end();
  }
  for (auto it = mPairs.begin(); it != mPairs.end(); ++it)
    if (Same(it->first, name)) return it;
  return mPairs.end();
}

XMLElement::AttributeMap::const_iterator XMLElement::AttributeMap::find(const char* name) const {
  // Casting const away is harmless because the other find neither sorts nor writes.
  return const_cast<AttributeMap*>(this)->find(name);
}

}  // namespace Kit
