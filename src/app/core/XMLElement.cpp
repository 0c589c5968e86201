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

void XMLElement::AddAttributeIfNew(const char* name, const char* value) {
  mAttributes.insert(name, value);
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

}  // namespace Kit
