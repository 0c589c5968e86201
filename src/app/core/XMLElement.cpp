#include "app/core/XMLElement.h"

#include <cctype>
#include <cstring>

namespace Kit {

namespace {

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = std::tolower(static_cast<unsigned char>(*a));
    const int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

}  // namespace

bool XMLElement::NameLess::operator()(const char* a, const char* b) const {
  return (mCaseInsensitive ? CompareNoCase(a, b) : std::strcmp(a, b)) < 0;
}

XMLElement::XMLElement() : XMLElement(true) {}

XMLElement::XMLElement(bool caseInsensitive) : mAttributes(NameLess{caseInsensitive}) {}

XMLElement::XMLElement(const XMLElement& other)
    : mName(other.mName), mValue(other.mValue), mAttributes(other.mAttributes), mType(other.mType) {}

XMLElement& XMLElement::operator=(const XMLElement& other) {
  if (this != &other) {
    mName = other.mName;
    mValue = other.mValue;
    mAttributes = other.mAttributes;
    mType = other.mType;
  }
  return *this;
}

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
  AddAttributeIfNew(name, value);
}

void XMLElement::Clear() {
  mType = TYPE_NONE;
  mName = nullptr;
  mValue.clear();
  while (!mAttributes.empty()) mSpareNodes.push_back(mAttributes.extract(mAttributes.begin()));
}

void XMLElement::AddAttributeIfNew(const char* name, const char* value) {
  if (mSpareNodes.empty()) {
    mAttributes.emplace(name, value);
    return;
  }
  AttributeMap::node_type node = std::move(mSpareNodes.back());
  mSpareNodes.pop_back();
  node.key() = name;
  node.mapped() = value;
  auto result = mAttributes.insert(std::move(node));
  if (!result.inserted) mSpareNodes.push_back(std::move(result.node));
}

}  // namespace Kit
