/*
 * Decodes an archive held in memory by walking a position from its front to its end. Read checks
 * the header, then hands itself to ReadParticleInfo, which calls back one operation per member in
 * file order. Those operations get their bytes through Take, which checks the bounds and moves the
 * position. The position and the record of classes seen are not reset, so a reader serves for one
 * Read. A failure throws and can leave the description partly filled.
 */
#include "particles/ParticleInfoBinaryReader.h"

#include "particles/ParticleInfoLayout.h"

#include <cstring>
#include <utility>

namespace HGE {

namespace {

constexpr char kSignature[] = "serialization::archive";
// Library versions whose class versions are one byte and whose counts are
// four; later libraries widened both.
constexpr int kOldestLibrary = 3;
constexpr int kNewestLibrary = 5;
constexpr int kItemVersionSince = 4;

}  // namespace

ParticleInfoBinaryReader::ParticleInfoBinaryReader(std::vector<char> bytes)
    : mBytes(std::move(bytes)) {}

void ParticleInfoBinaryReader::Read(THgeParticleSystemInfo& info) {
  std::string signature;
  // The length comes before the text, so a file of another kind often fails here: one starting
  // "<?xm" gives a length of 1836597052 and ends early.
  String("signature", signature);
  if (signature != kSignature) Fail("not a serialization archive");
  mLibraryVersion = Byte();
  if (mLibraryVersion < kOldestLibrary || mLibraryVersion > kNewestLibrary)
    Fail("archive library version " + std::to_string(mLibraryVersion) + " is not read");
  // The writer's sizes of int, long, float and double, then 1 as an int.
  static constexpr std::uint8_t kSizes[] = {4, 4, 4, 8};
  for (const std::uint8_t size : kSizes) {
    if (Byte() != size) Fail("written with other native sizes");
  }
  // Word puts the low byte first, so a 1 written high byte first would arrive as 16777216.
  if (Word() != 1) Fail("written on a big-endian machine");
  const int version = ClassPreamble(kInfoClass);
  if (version > kParticleInfoVersion)
    Fail("class version " + std::to_string(version) + " is newer than " +
         std::to_string(kParticleInfoVersion));
  ReadParticleInfo(*this, info, version);
}

void ParticleInfoBinaryReader::String(const char*, std::string& out) {
  const std::uint32_t length = Word();
  const char* const text = Take(length);
  out.assign(text, length);
}

void ParticleInfoBinaryReader::Int(const char*, std::int32_t& out) {
  out = static_cast<std::int32_t>(Word());
}

void ParticleInfoBinaryReader::Float(const char*, float& out) {
  const std::uint32_t bits = Word();
  // Copies the bit pattern, as a cast would convert the number: 0x3F800000 has to become 1.0.
  std::memcpy(&out, &bits, sizeof out);
}

void ParticleInfoBinaryReader::Bool(const char*, bool& out) {
  const std::uint8_t value = Byte();
  if (value > 1) Fail("a bool holds " + std::to_string(value));
  out = value == 1;
}

void ParticleInfoBinaryReader::Color(const char*, hgeColor& out) {
  // Only the first colour in the file has these two bytes, so it takes 18 bytes and later ones 16.
  ClassPreamble(kColorClass);
  Float("r", out.r);
  Float("g", out.g);
  Float("b", out.b);
  Float("a", out.a);
}

void ParticleInfoBinaryReader::Vector(const char*, hgeVector& out) {
  ClassPreamble(kVectorClass);
  Int("mX", out.mX);
  Int("mY", out.mY);
}

void ParticleInfoBinaryReader::VectorList(const char*, std::vector<hgeVector>& out) {
  ClassPreamble(kVectorListClass);
  // An item is at least two four-byte numbers, which bounds the count before the list is
  // allocated.
  const std::uint32_t count = Count(2 * sizeof(std::uint32_t), -1);
  if (mLibraryVersion >= kItemVersionSince) Word();
  std::vector<hgeVector> items(count);
  for (hgeVector& item : items) Vector("item", item);
  out = std::move(items);
}

void ParticleInfoBinaryReader::ColorArray(const char*, hgeColor* out, int capacity) {
  // A count below capacity is accepted and leaves the remaining elements as they were.
  const std::uint32_t count = Count(4 * sizeof(float), capacity);
  for (std::uint32_t i = 0; i < count; ++i) Color("item", out[i]);
}

void ParticleInfoBinaryReader::FloatArray(const char*, float* out, int capacity) {
  const std::uint32_t count = Count(sizeof(float), capacity);
  for (std::uint32_t i = 0; i < count; ++i) Float("item", out[i]);
}

const char* ParticleInfoBinaryReader::Take(std::size_t size) {
  // Compares with what is left, since adding size to the position could overflow. The position
  // never passes the end, so the subtraction can't wrap.
  if (size > mBytes.size() - mPosition) Fail("the file ends early");
  const char* const at = mBytes.data() + mPosition;
  mPosition += size;
  return at;
}

std::uint8_t ParticleInfoBinaryReader::Byte() { return static_cast<std::uint8_t>(*Take(1)); }

std::uint32_t ParticleInfoBinaryReader::Word() {
  const auto* const b = reinterpret_cast<const unsigned char*>(Take(4));
  // Unsigned bytes keep values above 127 from spreading their sign, and the cast keeps the top
  // byte from shifting into an int's sign bit. Bytes 78 56 34 12 give 0x12345678 on any machine.
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

int ParticleInfoBinaryReader::ClassPreamble(ClassSlot slot) {
  // Later objects of the class have no preamble, so nothing is consumed; the 0 is not their
  // version.
  if (mClassSeen[slot]) return 0;
  mClassSeen[slot] = true;
  // The tracking flag means nothing for objects stored by value.
  Byte();
  return Byte();
}

std::uint32_t ParticleInfoBinaryReader::Count(std::size_t itemSize, int capacity) {
  const std::uint32_t count = Word();
  // A negative capacity means no fixed limit, and the bytes left decide: 80 bytes with items of 8
  // allow 10. Dividing avoids the overflow that count times itemSize could have.
  const bool tooMany = capacity >= 0 ? count > static_cast<std::uint32_t>(capacity)
                                     : count > (mBytes.size() - mPosition) / itemSize;
  if (tooMany) Fail("count " + std::to_string(count) + " does not fit");
  return count;
}

void ParticleInfoBinaryReader::Fail(const std::string& what) const {
  throw ParticleArchiveError(what + " at byte " + std::to_string(mPosition));
}

}  // namespace HGE
