#pragma once

#include "app/core/CriticalSectionLock.h"
#include "app/core/PakInterfaceBase.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Kit {

// Every byte of an archive, header, directory and data alike, is stored
// exclusive-or-ed with this key.
constexpr std::uint8_t kPakKey = 0xF7;
constexpr std::uint32_t kPakSignature = 0xBAC04AC0;
constexpr std::uint32_t kPakVersion = 0;

struct PakArchive {
  std::FILE* mFile = nullptr;
};

struct PakEntry {
  PakArchive* mArchive = nullptr;
  std::string mStoredName;
  int mOffset = 0;
  int mLength = 0;
};

// Serves files from the mounted pak archives first and from the disk second.
// Archives are mounted at start-up and never unmounted, so the entry map and
// the folder list are only read once other threads run; the lock guards the
// archives' shared file handles, one seek-and-read pair at a time.
class PakInterface final : public PakInterfaceBase {
 public:
  PakInterface();
  ~PakInterface();
  PakInterface(const PakInterface&) = delete;
  PakInterface& operator=(const PakInterface&) = delete;

  PakFileHandle* Open(const std::string& name, const std::string& mode) override;
  int Close(PakFileHandle* handle) override;
  int Seek(PakFileHandle* handle, long offset, int origin) override;
  long Tell(PakFileHandle* handle) override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count,
                   PakFileHandle* handle) override;
  int GetChar(PakFileHandle* handle) override;
  int UngetChar(int c, PakFileHandle* handle) override;
  char* GetLine(char* buffer, int size, PakFileHandle* handle) override;
  int IsEof(PakFileHandle* handle) override;
  bool Exists(const std::string& name) override;
  // A file on disk is read straight into bytes, with no stream between.
  bool ReadWhole(const std::string& name, std::vector<char>& bytes) override;

  // Mounts an archive; an entry it holds replaces one of the same name
  // mounted before. False, with nothing of the archive added, when the file
  // is missing, is not an archive, or its directory is damaged.
  bool AddPakFile(const std::string& path, const std::string& prefix);
  bool AddSearchPath(const std::string& folder);

  // Why the last AddPakFile failed, naming the archive.
  const std::string& GetLastError() const { return mLastError; }

 private:
  std::FILE* OpenOnDisk(const std::string& name, const std::string& mode) const;
  // Reads one byte of an archive entry under the lock and unscrambles it;
  // -1 at the end.
  int ReadEntryByte(PakFileHandle* handle);
  bool Fail(const std::string& path, const std::string& why);

  CriticalSectionLock mLock;
  std::list<PakArchive> mArchives;
  std::map<std::string, PakEntry> mEntries;
  std::vector<std::string> mSearchFolders;
  std::string mLastError;
};

// The process's one file layer, made before the entry point runs.
PakInterface& GetPakInterface();

}  // namespace Kit
