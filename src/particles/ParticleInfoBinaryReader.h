#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "particles/THgeParticleSystemInfo.h"

namespace HGE {

// Reads a description from the binary archive form, as the archive library
// wrote it on a 32-bit little-endian machine: every size and count is four
// bytes whatever this machine's long or size_t. After the header (the
// signature string, the library version byte and the native-size check) the
// members follow without names; each class carries a tracking byte and a
// version byte the first time one of its objects appears (the vector lists
// count as a class of their own; strings and fixed arrays do not).
class ParticleInfoBinaryReader {
 public:
  explicit ParticleInfoBinaryReader(std::vector<char> bytes);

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
  enum ClassSlot { kInfoClass, kColorClass, kVectorClass, kVectorListClass, kClassCount };

  const char* Take(std::size_t size);
  std::uint8_t Byte();
  std::uint32_t Word();
  // The class preamble, read once per class; answers the class version.
  int ClassPreamble(ClassSlot slot);
  std::uint32_t Count(std::size_t itemSize, int capacity);
  [[noreturn]] void Fail(const std::string& what) const;

  std::vector<char> mBytes;
  std::size_t mPosition = 0;
  int mLibraryVersion = 0;
  bool mClassSeen[kClassCount] = {false, false, false, false};
};

}  // namespace HGE
