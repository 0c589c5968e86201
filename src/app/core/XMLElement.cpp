#include "app/core/XMLElement.h"

#include <algorithm>
#include <cstring>

namespace Kit {

XMLElement::XMLElement() : XMLElement(true) {}

XMLElement::XMLElement(bool caseInsensitive) : mAttributes(NameLess{caseInsensitive}) {}

XMLElement::~XMLElement() = default;

bool XMLElement::IsNamed(const char* text) const {
  return mName != nullptr && text != nullptr && std::strcmp(mName, text) == 0;
}

bool XMLElement::GetAttribute(const char* name, std::string& out) const {
  const auto it = mAttributes.find(name);
  if (it == mAttributes.end()) return false;
  out = it->second;
  return true;
}

bool XMLElement::HasAttribute(const char* name, const char*& out) const {
  const auto it = mAttributes.find(name);
  if (it == mAttributes.end()) return false;
  out = it->second;
  return true;
}

void XMLElement::SetAttribute(const char* name, const char* value) {
  const auto it = mAttributes.find(name);
  if (it != mAttributes.end()) {
    it->second = value;
    return;
  }
  mAttributes.insert(name, value);
}

void XMLElement::Clear() {
  mType = TYPE_NONE;
  mName = nullptr;
  mValue.clear();
  mAttributes.clear();
}

bool XMLElement::AttributeMap::SameWithoutCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = NameLess::Lower(static_cast<unsigned char>(*a));
    if (ca != NameLess::Lower(static_cast<unsigned char>(*b))) return false;
    if (ca == 0) return true;
  }
}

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
    return (it != mPairs.end() && !mLess(name, it->first)) ? it : mPairs.end();
  }
  for (auto it = mPairs.begin(); it != mPairs.end(); ++it)
    if (Same(it->first, name)) return it;
  return mPairs.end();
}

XMLElement::AttributeMap::const_iterator XMLElement::AttributeMap::find(const char* name) const {
  return const_cast<AttributeMap*>(this)->find(name);
}

}  // namespace Kit
