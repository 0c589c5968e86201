/*
 * Mounts scrambled archives into one table of entries and serves reads from them, falling back to
 * the disk and the search folders for names the table lacks. AddPakFile fills mEntries, Open turns
 * a name into a handle on an entry or a disk stream, and the other calls branch on whether the
 * handle has an entry. Handles on one archive share its stream, so mLock guards each seek and read
 * pair on it. The lock does not cover the tables, so mounting must not overlap with opens on other
 * threads.
 */
#include "app/core/PakInterface.h"

#include "app/core/PakPath.h"
#include "app/core/InputLimits.h"
#include "platform/files/FileOpen.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace Kit {

PakInterfaceBase* gPakFileSystem = nullptr;

namespace {

// Its constructor registers it during static initialisation; gPakFileSystem is already null by
// then, being initialised with a constant.
PakInterface gPakInterface;

#if defined(__x86_64__) && defined(__GNUC__)
// The wide forms, run only where the processor has them; each returns how
// many bytes it has done.
__attribute__((target("avx512f"))) std::size_t UnscrambleAvx512(unsigned char* bytes,
                                                                std::size_t size) {
  const __m512i key = _mm512_set1_epi32(static_cast<int>(0x01010101u * kPakKey));
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64)
    _mm512_storeu_si512(bytes + i, _mm512_xor_si512(_mm512_loadu_si512(bytes + i), key));
  return i;
}

__attribute__((target("avx2"))) std::size_t UnscrambleAvx2(unsigned char* bytes, std::size_t size) {
  const __m256i key = _mm256_set1_epi8(static_cast<char>(kPakKey));
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    auto* p = reinterpret_cast<__m256i*>(bytes + i);
    _mm256_storeu_si256(p, _mm256_xor_si256(_mm256_loadu_si256(p), key));
  }
  return i;
}

// Picks the widest form once. The processor query must be initialised first, as this runs during
// static initialisation; until it has run the value reads as zero and Unscramble uses the narrower
// steps.
const int kWidest = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") ? 2 : (__builtin_cpu_supports("avx2") ? 1 : 0);
}();
#endif

// XORs each byte with the key, in ever smaller steps that carry on from the same i. With the
// 32-byte form, 100 bytes go as three blocks up to 96, then four single bytes.
void Unscramble(void* data, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(data);
  std::size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (kWidest == 2)
    i = UnscrambleAvx512(bytes, size);
  else if (kWidest == 1)
    i = UnscrambleAvx2(bytes, size);
#endif
#if defined(__SSE2__)
  const __m128i key16 = _mm_set1_epi8(static_cast<char>(kPakKey));
  for (; i + 16 <= size; i += 16) {
    auto* p = reinterpret_cast<__m128i*>(bytes + i);
    _mm_storeu_si128(p, _mm_xor_si128(_mm_loadu_si128(p), key16));
  }
#endif
  // The multiplication repeats the key byte in all eight bytes of the word, so byte order does not
  // matter.
  constexpr std::uint64_t wideKey = 0x0101010101010101ull * kPakKey;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    // Copied with memcpy because the address may be unaligned for a 64-bit word.
    std::memcpy(&word, bytes + i, 8);
    word ^= wideKey;
    std::memcpy(bytes + i, &word, 8);
  }
  for (; i < size; ++i) bytes[i] ^= kPakKey;
}

// Only plain reading may be served from an archive; "r+", "w" and "a" answer false and go to the
// disk.
bool IsReadMode(const std::string& mode) {
  std::string lower;
  for (const char c : mode) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "r" || lower == "rb" || lower == "rt";
}

std::string UpperCopy(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::uint32_t LittleEndian32(const unsigned char* b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}

}  // namespace

PakInterface& GetPakInterface() { return gPakInterface; }

PakFileHandle* PakInterfaceBase::OpenWide(const std::wstring&, const std::wstring&) {
  return nullptr;
}

wchar_t* PakInterfaceBase::GetLineWide(wchar_t* buffer, int, PakFileHandle*) { return buffer; }

// The first instance made becomes the file system; later ones leave it in place.
PakInterface::PakInterface() {
  mLock.Init();
  if (gPakFileSystem == nullptr) gPakFileSystem = this;
}

PakInterface::~PakInterface() {
  // Unregistered before the tables go, so a later p_fopen takes the plain disk route.
  if (gPakFileSystem == this) gPakFileSystem = nullptr;
  mSearchFolders.clear();
  mEntries.clear();
  // The archives' own streams stay open: handles still in use at exit keep
  // pointing at them, and the runtime closes them as the process ends.
  mArchives.clear();
  mLock.Delete();
}

// Always answers false, so a caller can record the reason and return in one statement.
bool PakInterface::Fail(const std::string& path, const std::string& why) {
  mLastError = "Pak archive '" + path + "': " + why;
  return false;
}

// Mounts in three steps: register the archive under its own name, read its directory into a local
// list, then publish the list. Nothing but the archive's own entry enters mEntries before all
// checks pass, which keeps undo short.
bool PakInterface::AddPakFile(const std::string& path, const std::string& prefix) {
  std::FILE* file = NarrowFOpen(path, "rb");
  if (file == nullptr) return Fail(path, "can't be opened");
  long fileSize = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  // Entry offsets, lengths and handle positions are ints, so a larger archive could not be
  // addressed.
  if (fileSize < 0 || fileSize > std::numeric_limits<int>::max()) {
    std::fclose(file);
    return Fail(path, "size can't be used");
  }

  mArchives.push_back(PakArchive{file});
  // Entries keep this pointer, so mArchives must not move its elements when it grows.
  PakArchive* archive = &mArchives.back();
  const std::string ownKey = NormalizePakPath(path);
  std::optional<PakEntry> replaced;
  if (const auto it = mEntries.find(ownKey); it != mEntries.end()) replaced = it->second;
  // This entry spans the whole file from offset 0, so Open below finds the archive itself and Read
  // unscrambles its header and directory like any other data.
  mEntries[ownKey] = PakEntry{archive, path, 0, static_cast<int>(fileSize)};

  // A failed mount leaves the layer exactly as it was.
  auto undo = [&](const std::string& why) {
    if (replaced) {
      mEntries[ownKey] = *replaced;
    } else {
      mEntries.erase(ownKey);
    }
    // Removes the archive added above, as nothing else is pushed during a mount.
    mArchives.pop_back();
    std::fclose(file);
    return Fail(path, why);
  };

  PakFileHandle* handle = Open(path, "rb");
  if (handle == nullptr) return undo("can't be read");

  unsigned char word[4];
  if (Read(word, 1, 4, handle) != 4 || LittleEndian32(word) != kPakSignature) {
    Close(handle);
    return undo("wrong signature");
  }
  // Size and count are swapped against the read above: one item of four bytes, so a full read
  // answers 1.
  if (Read(word, 4, 1, handle) != 1 || LittleEndian32(word) != kPakVersion) {
    Close(handle);
    return undo("unknown version");
  }

  std::vector<std::pair<std::string, PakEntry>> found;
  // Kept in 64 bits so that a sum of sizes past the int range still fails the check against the
  // file size. Offsets narrowed on the way are then dropped with the list.
  std::int64_t running = 0;
  const std::string upperPrefix = UpperCopy(prefix);
  unsigned char flags = 0;
  // A directory that ends right before a flags byte ends as if the end
  // marker had been read; one that ends inside a record is damaged.
  while (Read(&flags, 1, 1, handle) == 1 && (flags & 0x80) == 0) {
    unsigned char nameLength = 0;
    // The length is one byte, at most 255, which leaves room for the closing zero.
    char name[256];
    unsigned char sizeAndTime[12];
    if (Read(&nameLength, 1, 1, handle) != 1 || Read(name, 1, nameLength, handle) != nameLength ||
        Read(sizeAndTime, 1, 12, handle) != 12) {
      Close(handle);
      return undo("directory is truncated");
    }
    name[nameLength] = '\0';
    // The first four bytes are the size; the other eight are read only to reach the next record.
    const auto size = static_cast<std::int32_t>(LittleEndian32(sizeAndTime));
    if (size < 0) {
      Close(handle);
      return undo(std::string("entry '") + name + "' has a negative size");
    }
    // Prefix and name are joined as they are, so a folder prefix must bring its own separator. The
    // offset is still relative to the start of the data, which is known only after the last
    // record.
    found.emplace_back(upperPrefix + UpperCopy(name),
                       PakEntry{archive, name, static_cast<int>(running), size});
    running += size;
  }
  // The data begins right after the directory, where reading stopped.
  const long dataStart = Tell(handle);
  Close(handle);
  if (dataStart + running > fileSize) return undo("entries run past the end of the file");

  for (auto& [key, entry] : found) {
    // With data starting at 60, entries of 100 and 50 bytes get offsets 0 and 100 above and 60 and
    // 160 here.
    entry.mOffset += static_cast<int>(dataStart);
    // A key already present is replaced, so the archive mounted last wins.
    mEntries[key] = std::move(entry);
  }
  mEntries[ownKey].mOffset = static_cast<int>(dataStart);
  mLastError.clear();
  return true;
}

// The folder is put straight before the name, so it needs its trailing separator: "mods" and
// "a.txt" would give "modsa.txt".
bool PakInterface::AddSearchPath(const std::string& folder) {
  if (folder.empty()) return false;
  mSearchFolders.push_back(folder);
  return true;
}

// The name as given comes first, then the folders in the order they were added.
std::FILE* PakInterface::OpenOnDisk(const std::string& name, const std::string& mode) const {
  if (std::FILE* file = NarrowFOpen(name, mode)) return file;
  for (const std::string& folder : mSearchFolders) {
    if (std::FILE* file = NarrowFOpen(folder + name, mode)) return file;
  }
  return nullptr;
}

PakFileHandle* PakInterface::Open(const std::string& name, const std::string& mode) {
  // With no archive mounted there is nothing to look up (nor a working
  // folder to ask the system for, as an absolute name's look-up does).
  if (IsReadMode(mode) && !mEntries.empty()) {
    const auto it = mEntries.find(NormalizePakPath(name));
    if (it != mEntries.end()) {
      // An entry without an archive counts as a missing file; the disk is not tried.
      if (it->second.mArchive == nullptr) return nullptr;
      // The handle points into mEntries and holds no copy, so the entry has to stay in place while
      // the handle is in use.
      return new PakFileHandle{&it->second, 0, nullptr};
    }
  }
  std::FILE* file = OpenOnDisk(name, mode);
  if (file == nullptr) return nullptr;
  return new PakFileHandle{nullptr, 0, file};
}

int PakInterface::Close(PakFileHandle* handle) {
  if (handle == nullptr) return 0;
  if (handle->mDiskFile != nullptr) {
    const CriticalSectionGuard guard(mLock);
    std::fclose(handle->mDiskFile);
  }
  // For an archive entry only the handle goes; the archive's stream is shared and stays open.
  delete handle;
  return 0;
}

int PakInterface::Seek(PakFileHandle* handle, long offset, int origin) {
  if (handle->mEntry == nullptr) {
    if (origin == SEEK_END) return std::fseek(handle->mDiskFile, -offset, SEEK_END);
    return std::fseek(handle->mDiskFile, offset, origin);
  }
  const std::int64_t length = handle->mEntry->mLength;
  std::int64_t position = handle->mPosition;
  if (origin == SEEK_SET) {
    position = offset;
  } else if (origin == SEEK_CUR) {
    position += offset;
  } else if (origin == SEEK_END) {
    // Counted back from the end: length 100 and offset 30 give position 70.
    position = length - offset;
  }
  // Read subtracts the position from the length as an unsigned size, so the position must stay
  // within 0 and length.
  if (position < 0) position = 0;
  if (position > length) position = length;
  handle->mPosition = static_cast<int>(position);
  return 0;
}

long PakInterface::Tell(PakFileHandle* handle) {
  if (handle->mEntry == nullptr) return std::ftell(handle->mDiskFile);
  return handle->mPosition;
}

std::size_t PakInterface::Read(void* buffer, std::size_t size, std::size_t count,
                               PakFileHandle* handle) {
  if (handle->mEntry == nullptr) return std::fread(buffer, size, count, handle->mDiskFile);
  if (size == 0 || count == 0) return 0;
  const PakEntry& entry = *handle->mEntry;
  const auto remaining = static_cast<std::size_t>(entry.mLength - handle->mPosition);
  // Dividing avoids an overflow of size * count. With 10 bytes left, size 4 and count 3, 3 exceeds
  // 10 / 4 = 2, so all 10 bytes are read and the answer is 2 whole items.
  const std::size_t wanted = count > remaining / size ? remaining : size * count;
  // Large reads go in slices, each unscrambled while it is still in the
  // processor's cache.
  constexpr std::size_t kSlice = 1024 * 1024;
  auto* out = static_cast<char*>(buffer);
  std::size_t got = 0;
  // An archive on disk is read at the slice's offset with no seek, no
  // stream buffer between and no lock, as positioned reads share nothing;
  // one held in memory goes through its stream.
  while (got < wanted) {
    const std::size_t part = std::min(kSlice, wanted - got);
    // Worked out anew for each slice, as mPosition advances with every read.
    const long at = static_cast<long>(entry.mOffset) + handle->mPosition;
    bool positioned = false;
    std::size_t read = ReadFileAt(entry.mArchive->mFile, out + got, part, at, positioned);
    if (!positioned) {
      // Seek and read must stay under one lock, or another handle on this archive could move the
      // stream between them.
      const CriticalSectionGuard guard(mLock);
      if (std::fseek(entry.mArchive->mFile, at, SEEK_SET) == 0)
        read = std::fread(out + got, 1, part, entry.mArchive->mFile);
    }
    Unscramble(out + got, read);
    handle->mPosition += static_cast<int>(read);
    got += read;
    // A short slice means no more data came, so the loop must end here or it could spin.
    if (read < part) break;
  }
  return got / size;
}

// Answers the unscrambled byte as 0 to 255, or -1 at the end. It seeks each time, because other
// handles move the shared stream.
int PakInterface::ReadEntryByte(PakFileHandle* handle) {
  const PakEntry& entry = *handle->mEntry;
  if (handle->mPosition >= entry.mLength) return -1;
  int c = EOF;
  {
    const CriticalSectionGuard guard(mLock);
    if (std::fseek(entry.mArchive->mFile, static_cast<long>(entry.mOffset) + handle->mPosition,
                   SEEK_SET) == 0) {
      c = std::fgetc(entry.mArchive->mFile);
    }
  }
  if (c == EOF) {
    // The archive file is shorter than its directory claimed.
    handle->mPosition = entry.mLength;
    return -1;
  }
  ++handle->mPosition;
  return (c ^ kPakKey) & 0xFF;
}

// Drops every carriage return from an entry, so CR LF reads as a single LF; the -1 at the end
// passes through.
int PakInterface::GetChar(PakFileHandle* handle) {
  if (handle->mEntry == nullptr) return std::fgetc(handle->mDiskFile);
  for (;;) {
    const int c = ReadEntryByte(handle);
    if (c != '\r') return c;
  }
}

int PakInterface::UngetChar(int c, PakFileHandle* handle) {
  if (handle->mEntry == nullptr) return std::ungetc(c, handle->mDiskFile);
  // Only steps back one byte and does not store c, so c must be the character just read.
  if (handle->mPosition > 0) --handle->mPosition;
  return c;
}

// Works like fgets but leaves out carriage returns, which take no room in the buffer. An entry
// holding "ab", CR, LF, "cd" gives "ab" with its LF, then "cd", then null.
char* PakInterface::GetLine(char* buffer, int size, PakFileHandle* handle) {
  if (handle->mEntry == nullptr) return std::fgets(buffer, size, handle->mDiskFile);
  if (size <= 0) return nullptr;
  int i = 0;
  // One place is kept for the closing zero: size 10 takes at most 9 characters.
  while (i < size - 1) {
    const int c = ReadEntryByte(handle);
    if (c < 0) {
      if (i == 0) return nullptr;
      break;
    }
    if (c == '\r') continue;
    buffer[i++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[i] = '\0';
  return buffer;
}

int PakInterface::IsEof(PakFileHandle* handle) {
  if (handle->mEntry == nullptr) return std::feof(handle->mDiskFile);
  // True as soon as the last byte has been read, whereas feof on a disk file turns true only after
  // a read has run into the end.
  return handle->mPosition >= handle->mEntry->mLength ? 1 : 0;
}

bool PakInterface::ReadWhole(const std::string& name, std::vector<char>& bytes) {
  bytes.clear();
  // An archive's entry comes through the archive's own reads.
  if (!mEntries.empty() && mEntries.count(NormalizePakPath(name)) != 0)
    return PakInterfaceBase::ReadWhole(name, bytes);
  // The disk as OpenOnDisk searches it.
  if (ReadDiskFile(name, bytes, InputLimits::kMaxBlockBytes)) return true;
  for (const std::string& folder : mSearchFolders)
    if (ReadDiskFile(folder + name, bytes, InputLimits::kMaxBlockBytes)) return true;
  return false;
}

// An entry answers at once; otherwise the file is really opened, over the same folders Open would
// search, and closed again.
bool PakInterface::Exists(const std::string& name) {
  if (mEntries.count(NormalizePakPath(name)) != 0) return true;
  std::FILE* file = OpenOnDisk(name, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace Kit
