/*
 * Reads an archive by pulling one XML element at a time and insisting on the expected one. Next
 * overwrites mElement, the single current element, so its attributes and text must be taken before
 * moving on. Read checks the two outer elements, then hands itself to ReadParticleInfo, which
 * calls back one operation per member in file order. Each operation consumes its element through
 * the end tag, leaving the parser ready for the next member. Any mismatch throws and can leave the
 * description partly filled.
 */
#include "particles/ParticleInfoXmlReader.h"

#include "particles/ParticleInfoLayout.h"
#include "app/core/StringHelpers.h"
#include "app/core/UTFReader.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace HGE {

namespace {

// The XML parser takes every "<!" for a comment that runs to "-->", so the
// archive's document type declaration is blanked out first (line feeds are
// kept, so messages still name the right line).
std::vector<char> WithoutDeclarations(std::vector<char> bytes) {
  // Adding to i rather than subtracting from the size keeps an empty buffer from wrapping.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '<' || bytes[i + 1] != '!') continue;
    // Real comments stay, since the parser skips them itself.
    if (i + 3 < bytes.size() && bytes[i + 2] == '-' && bytes[i + 3] == '-') continue;
    // A declaration runs to the first ">": "<!DOCTYPE boost_serialization>" becomes 30 spaces. One
    // that is never closed is blanked to the end of the buffer.
    for (; i < bytes.size() && bytes[i] != '>'; ++i) {
      if (bytes[i] != '\n') bytes[i] = ' ';
    }
    if (i < bytes.size()) bytes[i] = ' ';
  }
  return bytes;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // The last search can't fail, because a non-blank character was found above. " 12\n" has its
  // first at 1 and last at 2, so two characters are kept.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const std::string number = Trimmed(text);
  const char* const end = number.data() + number.size();
  const auto result = std::from_chars(number.data(), end, out);
  // from_chars skips no leading blanks, hence the trimming, and stops quietly at the first
  // character it can't use. Requiring it to reach the end refuses "12px", and "0.5" for an
  // integer.
  return !number.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

ParticleInfoXmlReader::ParticleInfoXmlReader(const std::string& name, std::vector<char> bytes) {
  mParser.OpenBuffer(name, WithoutDeclarations(std::move(bytes)), Kit::UTFReader::Ansi);
}

void ParticleInfoXmlReader::Read(THgeParticleSystemInfo& info) {
  ExpectStart("boost_serialization");
  std::string signature;
  if (!mElement.GetAttribute("signature", signature) || signature != "serialization::archive")
    Fail("not a serialization archive");
  // Must come before the next ExpectStart replaces the root element. Without the attribute the
  // version is 0, so lists are read as having no item version.
  mLibraryVersion = VersionAttribute("version");
  ExpectStart("thePSinfo");
  // A missing attribute gives 0, which selects the oldest layout: a whole-number emission, two
  // colours and no emitter shape.
  const int version = VersionAttribute("version");
  if (version > kParticleInfoVersion)
    Fail("class version " + std::to_string(version) + " is newer than " +
         std::to_string(kParticleInfoVersion));
  ReadParticleInfo(*this, info, version);
  ExpectEnd("thePSinfo");
}

void ParticleInfoXmlReader::String(const char* name, std::string& out) { out = Text(name); }

void ParticleInfoXmlReader::Int(const char* name, std::int32_t& out) {
  if (!ParseNumber(Text(name), out)) Fail(std::string("<") + name + "> is not an integer");
}

void ParticleInfoXmlReader::Float(const char* name, float& out) {
  if (!ParseNumber(Text(name), out)) Fail(std::string("<") + name + "> is not a number");
}

void ParticleInfoXmlReader::Bool(const char* name, bool& out) {
  const std::string text = Trimmed(Text(name));
  // Words such as "true" are refused.
  if (text != "0" && text != "1") Fail(std::string("<") + name + "> is not 0 or 1");
  out = text == "1";
}

void ParticleInfoXmlReader::Color(const char* name, hgeColor& out) {
  ExpectStart(name);
  Float("r", out.r);
  Float("g", out.g);
  Float("b", out.b);
  Float("a", out.a);
  ExpectEnd(name);
}

void ParticleInfoXmlReader::Vector(const char* name, hgeVector& out) {
  ExpectStart(name);
  Int("mX", out.mX);
  Int("mY", out.mY);
  ExpectEnd(name);
}

void ParticleInfoXmlReader::VectorList(const char* name, std::vector<hgeVector>& out) {
  ExpectStart(name);
  // A list has no capacity; its count is only checked against what the
  // file can hold, one element per item at least.
  const std::uint32_t count = Count(-1);
  // The element has to be consumed though its value is not needed, or the first item would fail
  // its name check.
  if (mLibraryVersion >= kItemVersionSince) {
    std::int32_t itemVersion = 0;
    Int("item_version", itemVersion);
  }
  std::vector<hgeVector> items(count);
  for (hgeVector& item : items) Vector("item", item);
  ExpectEnd(name);
  // Handed over only after the end tag matched, so a list that fails midway leaves out unchanged.
  out = std::move(items);
}

void ParticleInfoXmlReader::ColorArray(const char* name, hgeColor* out, int capacity) {
  ExpectStart(name);
  const std::uint32_t count = Count(capacity);
  // Fewer items than capacity leave the rest of the array untouched. If the file holds more than
  // its count, ExpectEnd meets another "item" and throws.
  for (std::uint32_t i = 0; i < count; ++i) Color("item", out[i]);
  ExpectEnd(name);
}

void ParticleInfoXmlReader::FloatArray(const char* name, float* out, int capacity) {
  ExpectStart(name);
  const std::uint32_t count = Count(capacity);
  for (std::uint32_t i = 0; i < count; ++i) Float("item", out[i]);
  ExpectEnd(name);
}

void ParticleInfoXmlReader::Next() {
  if (mParser.NextElement(mElement)) return;
  // NextElement answers false both for broken XML and at the end of the file; HasFailed tells them
  // apart.
  Fail(mParser.HasFailed() ? "the XML is broken" : "the file ends early");
}

void ParticleInfoXmlReader::ExpectStart(const char* name) {
  Next();
  if (mElement.mType == Kit::XMLElement::TYPE_START && mElement.IsNamed(name)) return;
  const std::string found =
      mElement.mType == Kit::XMLElement::TYPE_TEXT
          ? "text"
          : std::string(mElement.mType == Kit::XMLElement::TYPE_END ? "</" : "<") +
                mElement.GetName() + ">";
  Fail(std::string("expected <") + name + ">, found " + found);
}

void ParticleInfoXmlReader::ExpectEnd(const char* name) {
  Next();
  if (mElement.mType == Kit::XMLElement::TYPE_END && mElement.IsNamed(name)) return;
  Fail(std::string("expected </") + name + ">");
}

std::string ParticleInfoXmlReader::Text(const char* name) {
  ExpectStart(name);
  Next();
  // An element without text goes straight to its end tag, which is consumed here, so ExpectEnd
  // must not run again.
  if (mElement.mType == Kit::XMLElement::TYPE_END && mElement.IsNamed(name)) return {};
  if (mElement.mType != Kit::XMLElement::TYPE_TEXT)
    Fail(std::string("<") + name + "> holds elements");
  // Copied out first, because ExpectEnd moves mElement on to the end tag.
  const std::string text = Kit::WStringToString(mElement.GetValueW());
  ExpectEnd(name);
  return text;
}

std::uint32_t ParticleInfoXmlReader::Count(int capacity) {
  std::int32_t count = 0;
  Int("count", count);
  const bool tooMany =
      capacity >= 0 ? count > capacity : count > mParser.GetCurrentLineNum() + 1000000;
  if (count < 0 || tooMany) Fail("count " + std::to_string(count) + " does not fit");
  return static_cast<std::uint32_t>(count);
}

int ParticleInfoXmlReader::VersionAttribute(const char* attribute) const {
  std::string text;
  // Looks at the current element, so call it right after the ExpectStart that reached it. Absent
  // means 0, while "-1" or "3a" throws.
  if (!mElement.GetAttribute(attribute, text)) return 0;
  int version = 0;
  if (!ParseNumber(text, version) || version < 0) Fail(std::string("bad ") + attribute);
  return version;
}

void ParticleInfoXmlReader::Fail(const std::string& what) const {
  // The line is where the parser stands now, which can be past the start of the element at fault.
  throw ParticleArchiveError(what + " on line " + std::to_string(mParser.GetCurrentLineNum()));
}

}  // namespace HGE
