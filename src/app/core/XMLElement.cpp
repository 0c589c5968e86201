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

XMLElement::AttributeMap::iterator XMLElement::AttributeMap::LowerBound(const char* name) {
  return std::lower_bound(
      mPairs.begin(), mPairs.end(), name,
      [this](const value_type& pair, const char* key) { return mLess(pair.first, key); });
}

XMLElement::AttributeMap::iterator XMLElement::AttributeMap::find(const char* name) {
  const iterator it = LowerBound(name);
  return (it != mPairs.end() && !mLess(name, it->first)) ? it : mPairs.end();
}

XMLElement::AttributeMap::const_iterator XMLElement::AttributeMap::find(const char* name) const {
  return const_cast<AttributeMap*>(this)->find(name);
}

bool XMLElement::AttributeMap::insert(const char* name, const char* value) {
  const iterator it = LowerBound(name);
  if (it != mPairs.end() && !mLess(name, it->first)) return false;
  mPairs.insert(it, value_type(name, value));
  return true;
}

void XMLElement::AttributeMap::Append(const char* name, const char* value) {
  // Sixteen pairs are moved about in no time; past them, a pair that does
  // not come after the last one waits for Sort.
  constexpr std::size_t kPlacedAtOnce = 16;
  if (mUnsorted || (mPairs.size() >= kPlacedAtOnce && !mLess(mPairs.back().first, name))) {
    mPairs.emplace_back(name, value);
    mUnsorted = true;
    return;
  }
  insert(name, value);
}

void XMLElement::AttributeMap::Sort() {
  if (!mUnsorted) return;
  mUnsorted = false;
  const auto less = [this](const value_type& a, const value_type& b) {
    return mLess(a.first, b.first);
  };
  std::stable_sort(mPairs.begin(), mPairs.end(), less);
  const auto same = [this](const value_type& a, const value_type& b) {
    return !mLess(a.first, b.first) && !mLess(b.first, a.first);
  };
  mPairs.erase(std::unique(mPairs.begin(), mPairs.end(), same), mPairs.end());
}

}  // namespace Kit
