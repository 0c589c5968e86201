#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KitTest {

// Builds pak archives byte for byte as the file layer reads them: header,
// directory of (flags, name, size, file time) records ended by a byte with
// bit 7 set, then the data, every byte scrambled with the layer's key.
// The setters make damaged archives for the failure paths.
class PakWriter {
 public:
  // The stored name is written as given (mixed case, backslashes...).
  PakWriter& Add(const std::string& storedName, const std::string& bytes);
  // Claims a size other than the data's length for the last entry added.
  PakWriter& SetClaimedSize(std::int32_t size);
  PakWriter& SetSignature(std::uint32_t signature);
  PakWriter& SetVersion(std::uint32_t version);
  // Leaves out the end marker of the directory.
  PakWriter& OmitEndMarker();

  // The archive's bytes, scrambled; cut to cutAt bytes when given.
  std::string Build(std::size_t cutAt = std::string::npos) const;
  bool WriteTo(const std::string& path, std::size_t cutAt = std::string::npos) const;

 private:
  struct Entry {
    std::string mName;
    std::string mData;
    std::int32_t mClaimedSize;
  };
  std::vector<Entry> mEntries;
  std::uint32_t mSignature = 0xBAC04AC0;
  std::uint32_t mVersion = 0;
  bool mEndMarker = true;
};

}  // namespace KitTest
