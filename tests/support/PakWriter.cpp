/*
 * Setters gather entries and header values, and Build lays them out plain, cuts the result if
 * asked, then XORs each byte with the key. WriteTo saves what Build returns. Values are not
 * checked on the way, so a malformed archive comes out as readily as a sound one.
 */
#include "support/PakWriter.h"

#include "app/core/PakInterface.h"

#include <fstream>

namespace KitTest {

namespace {

void Put32(std::string& out, std::uint32_t v) {
  // Low byte first whatever the host's byte order: 0x01D5C03F goes out as 3F C0 D5 01.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

PakWriter& PakWriter::Add(const std::string& storedName, const std::string& bytes) {
  mEntries.push_back({storedName, bytes, static_cast<std::int32_t>(bytes.size())});
  return *this;
}

PakWriter& PakWriter::SetClaimedSize(std::int32_t size) {
  if (!mEntries.empty()) mEntries.back().mClaimedSize = size;
  return *this;
}

PakWriter& PakWriter::SetSignature(std::uint32_t signature) {
  mSignature = signature;
  return *this;
}

PakWriter& PakWriter::SetVersion(std::uint32_t version) {
  mVersion = version;
  return *this;
}

PakWriter& PakWriter::OmitEndMarker() {
  mEndMarker = false;
  return *this;
}

std::string PakWriter::Build(std::size_t cutAt) const {
  std::string out;
  Put32(out, mSignature);
  Put32(out, mVersion);
  for (const Entry& entry : mEntries) {
    out += '\0';
    // The length field is one byte, so names must stay within 255 characters.
    out += static_cast<char>(entry.mName.size());
    out += entry.mName;
    Put32(out, static_cast<std::uint32_t>(entry.mClaimedSize));
    // A FILETIME for 1 January 2020; read and not kept.
    Put32(out, 0xD5E6C000u);
    Put32(out, 0x01D5C03Fu);
  }
  if (mEndMarker) out += static_cast<char>(0x80);
  // The real bytes go out whatever size was claimed, so the two can disagree.
  for (const Entry& entry : mEntries) out += entry.mData;
  if (cutAt < out.size()) out.resize(cutAt);
  for (char& c : out) c = static_cast<char>(c ^ Kit::kPakKey);
  return out;
}

bool PakWriter::WriteTo(const std::string& path, std::size_t cutAt) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = Build(cutAt);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends here as false, since writing to a failed stream does nothing.
  return static_cast<bool>(file);
}

}  // namespace KitTest
