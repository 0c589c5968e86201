#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kit {

// One record of the XML parser: a start tag, an end tag or a run of text.
// Names and attribute texts point into the parser's memory copy of the file
// and are valid while that parser lives and is not reopened; so is a text,
// which is decoded from that copy only when GetValueW asks for it.
class XMLElement {
 public:
  enum Type : int { TYPE_NONE = 0, TYPE_START = 1, TYPE_END = 2, TYPE_TEXT = 3 };

  // The runtime's stricmp or strcmp order; letter case is that of the C
  // locale.
  struct NameLess {
    bool mCaseInsensitive = true;
    bool operator()(const char* a, const char* b) const {
      if (!mCaseInsensitive) return std::strcmp(a, b) < 0;
      for (;; ++a, ++b) {
        const int ca = Lower(static_cast<unsigned char>(*a));
        const int cb = Lower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) return ca < cb;
      }
    }
    static int Lower(unsigned char c) {
      return c + ((static_cast<unsigned>(c) - 'A' < 26u) ? 'a' - 'A' : 0);
    }
  };

  // A map from attribute name to text, walked in name order. Tags have
  // few attributes, so the pairs sit in one vector, reused from tag to tag
  // without allocating, in the order they were added: a look-up compares
  // against each, and the vector is put in name order only when it is
  // walked. The parser appends a tag's pairs as it reads them: the first
  // few are checked for a name already there at once, any beyond those
  // only by Sort, once, so a tag with a huge number of attributes is read
  // in n log n, not n squared. A name is compared with those already there
  // only when one of them shares its signature bit (its first and last
  // letters and its length), which names in one tag rarely do.
  class AttributeMap {
   public:
    using value_type = std::pair<const char*, const char*>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = std::vector<value_type>::iterator;

    explicit AttributeMap(NameLess less) : mLess(less) {}

    const_iterator begin() const { return Sorted().begin(); }
    const_iterator end() const { return mPairs.end(); }
    iterator begin() { return Sorted().begin(); }
    iterator end() { return mPairs.end(); }
    std::size_t size() const { return Checked().size(); }
    bool empty() const { return mPairs.empty(); }
    // end() when absent; the iterator holds until the map changes or is
    // walked.
    const_iterator find(const char* name) const;
    iterator find(const char* name);
    std::size_t count(const char* name) const { return find(name) == end() ? 0 : 1; }
    // Adds the pair unless the name is present; true when added.
    bool insert(const char* name, const char* value) {
      Checked();
      const std::uint64_t bit = SignatureBit(name, std::strlen(name));
      if (Holds(name, bit)) return false;
      Add(name, value, bit);
      return true;
    }
    // Adds the pair as the parser reads it, the name being length bytes
    // long; of pairs of one name the first stays, once Sort has run at the
    // latest.
    [[gnu::always_inline]] void Append(const char* name, std::size_t length, const char* value) {
      constexpr std::size_t kCheckedAtOnce = 16;
      const std::uint64_t bit = SignatureBit(name, length);
      if (mUnchecked || mPairs.size() >= kCheckedAtOnce) {
        mUnchecked = true;
      } else if (Holds(name, bit)) {
        return;
      }
      Add(name, value, bit);
    }
    // Drops the pairs appended after one of the same name, and orders the
    // map when that needed a sort anyway.
    void Sort() const;
    void clear() {
      mPairs.clear();
      mSorted = true;
      mUnchecked = false;
      mSignatures = 0;
    }

   private:
    // Whether a pair of the name is there, bit being its signature bit:
    // only a name whose bit is already set can be.
    bool Holds(const char* name, std::uint64_t bit) const {
      return (mSignatures & bit) != 0 && HoldsSlow(name);
    }
    bool HoldsSlow(const char* name) const;
    bool Same(const char* a, const char* b) const {
      // Most names differ in their first byte.
      if (NameLess::Lower(static_cast<unsigned char>(*a)) !=
          NameLess::Lower(static_cast<unsigned char>(*b)))
        return false;
      return mLess.mCaseInsensitive ? SameWithoutCase(a, b) : std::strcmp(a, b) == 0;
    }
    static bool SameWithoutCase(const char* a, const char* b);
    // One of 64 bits for a name of length bytes, from its first and last
    // bytes and its length: the same for names alike but for letter case.
    static std::uint64_t SignatureBit(const char* name, std::size_t length) {
      // Setting bit 5 lowers a capital letter, and keeps bytes that differ
      // apart: enough for a signature.
      const auto lower = [](char c) { return static_cast<unsigned char>(c) | 0x20u; };
      const std::uint64_t key =
          (static_cast<std::uint64_t>(lower(name[0])) << 8 |
           static_cast<std::uint64_t>(length > 0 ? lower(name[length - 1]) : 0))
              << 32 |
          length;
      return std::uint64_t{1} << ((key * 0x9E3779B97F4A7C15u) >> 58);
    }
    void Add(const char* name, const char* value, std::uint64_t bit) {
      // Room for a usual tag's pairs at once, rather than a growth at the
      // first, second, fourth... pair.
      constexpr std::size_t kUsualPairs = 8;
      if (mPairs.capacity() == 0) mPairs.reserve(kUsualPairs);
      mSignatures |= bit;
      mPairs.emplace_back(name, value);
      mSorted = mPairs.size() < 2;
    }
    std::vector<value_type>& Checked() const {
      if (mUnchecked) Sort();
      return mPairs;
    }
    std::vector<value_type>& Sorted() const;

    NameLess mLess;
    mutable std::vector<value_type> mPairs;
    mutable bool mSorted = true;
    // Pairs were appended without looking for their names.
    mutable bool mUnchecked = false;
    std::uint64_t mSignatures = 0;
  };

  // Attribute names compare without regard to letter case.
  XMLElement();
  explicit XMLElement(bool caseInsensitive);
  ~XMLElement();

  const char* GetName() const { return mName; }
  bool IsNamed(const char* text) const;
  // The text, decoded when asked for: most texts are never read.
  std::wstring GetValueW() const;
  // The same into out, whose memory is reused.
  void GetValueW(std::wstring& out) const;
  const AttributeMap& GetAttributes() const { return mAttributes; }
  bool GetAttribute(const char* name, std::string& out) const;
  bool HasAttribute(const char* name, const char*& out) const;
  // The texts must outlive the element, as the parser's own do.
  void SetAttribute(const char* name, const char* value);

  // Back to type none, with no name, value or attributes.
  void Clear() {
    mType = TYPE_NONE;
    mName = nullptr;
    mValue.clear();
    mTextBytes = nullptr;
    mTextLength = 0;
    mAttributes.clear();
  }
  // Adds an attribute unless one of that name is already there, at the
  // latest once SortAttributes has run.
  [[gnu::always_inline]] void AddAttributeIfNew(const char* name, std::size_t length,
                                                const char* value) {
    mAttributes.Append(name, length, value);
  }
  void SortAttributes() { mAttributes.Sort(); }

  const char* mName = nullptr;
  AttributeMap mAttributes;
  int mType = TYPE_NONE;

 private:
  friend class XMLParser;

  // Appends the character an entity's name (the bytes between '&' and ';',
  // up to a zero byte among them) stands for; nothing for an unknown name.
  static void AppendEntity(std::wstring& text, std::string_view name);
  // The text is the bytes of the parser's memory copy, one character each,
  // with their entities still in them.
  void SetTextBytes(const char* bytes, std::size_t length) {
    mTextBytes = bytes;
    mTextLength = length;
  }

  // The text as decoded characters, or, while mTextBytes is set, still as
  // bytes of the parser's memory copy.
  std::wstring mValue;
  const char* mTextBytes = nullptr;
  std::size_t mTextLength = 0;
};

}  // namespace Kit
