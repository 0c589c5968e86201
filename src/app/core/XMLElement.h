#pragma once

#include <map>
#include <string>
#include <vector>

namespace Kit {

// One record of the XML parser: a start tag, an end tag or a run of text.
// Names and attribute texts point into the parser's memory copy of the file
// and are valid while that parser lives and is not reopened.
class XMLElement {
 public:
  enum Type : int { TYPE_NONE = 0, TYPE_START = 1, TYPE_END = 2, TYPE_TEXT = 3 };

  struct NameLess {
    bool mCaseInsensitive = true;
    bool operator()(const char* a, const char* b) const;
  };
  using AttributeMap = std::map<const char*, const char*, NameLess>;

  // Attribute names compare without regard to letter case.
  XMLElement();
  explicit XMLElement(bool caseInsensitive);
  XMLElement(const XMLElement& other);
  XMLElement& operator=(const XMLElement& other);
  ~XMLElement();

  const char* GetName() const { return mName; }
  bool IsNamed(const char* text) const;
  std::wstring GetValueW() const { return mValue; }
  const AttributeMap& GetAttributes() const { return mAttributes; }
  bool GetAttribute(const char* name, std::string& out) const;
  bool HasAttribute(const char* name, const char*& out) const;
  // The texts must outlive the element, as the parser's own do.
  void SetAttribute(const char* name, const char* value);

  // Back to type none, with no name, value or attributes.
  void Clear();
  // Adds an attribute unless one of that name is already there.
  void AddAttributeIfNew(const char* name, const char* value);

  const char* mName = nullptr;
  std::wstring mValue;
  AttributeMap mAttributes;
  int mType = TYPE_NONE;

 private:
  // Map nodes kept from cleared attributes, so that reading a file does not
  // allocate for every attribute of every tag.
  std::vector<AttributeMap::node_type> mSpareNodes;
};

}  // namespace Kit
