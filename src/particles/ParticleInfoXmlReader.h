#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"
#include "particles/THgeParticleSystemInfo.h"

namespace HGE {

// Reads a description from the XML archive form: a "boost_serialization"
// root with the archive signature, holding the item "thePSinfo" whose
// members are elements named as the description's fields. Element names
// are checked, so a member missing or out of place is an error that names
// the line.
class ParticleInfoXmlReader {
 public:
  // name stands for the file in messages.
  ParticleInfoXmlReader(const std::string& name, std::vector<char> bytes);

  // Reads the whole item into info; throws ParticleArchiveError.
  void Read(THgeParticleSystemInfo& info);

  void String(const char* name, std::string& out);
  void Int(const char* name, std::int32_t& out);
  void Float(const char* name, float& out);
  void Bool(const char* name, bool& out);
  void Color(const char* name, hgeColor& out);
  void Vector(const char* name, hgeVector& out);
  void VectorList(const char* name, std::vector<hgeVector>& out);
  void ColorArray(const char* name, hgeColor* out, int capacity);
  void FloatArray(const char* name, float* out, int capacity);

 private:
  // Archive readers of this library version and later give collections an
  // item version.
  static constexpr int kItemVersionSince = 4;

  void Next();
  void ExpectStart(const char* name);
  void ExpectEnd(const char* name);
  // The text of a member element without children; empty for <a></a>.
  std::string Text(const char* name);
  // The count element of an array or list, checked against capacity.
  std::uint32_t Count(int capacity);
  int VersionAttribute(const char* attribute) const;
  [[noreturn]] void Fail(const std::string& what) const;

  Kit::XMLParser mParser;
  Kit::XMLElement mElement;
  int mLibraryVersion = 0;
};

}  // namespace HGE
