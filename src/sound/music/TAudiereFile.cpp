/*
 * Feeds an audio stream from a file opened through the p_ file functions, and lives by a reference
 * count that starts at zero. When no candidate name opens, the object still exists: reads and Tell
 * then give 0 and seeks give false.
 */
#include "sound/music/TAudiereFile.h"

#include "app/core/PakInterfaceBase.h"

#include <cstdio>
#include <cstdlib>

namespace Kit {

TAudiereFile::TAudiereFile(const std::string& path) {
  for (const char* suffix : {"", ".ogg", ".mp3"}) {
    mFile = p_fopen((path + suffix).c_str(), "rb");
    if (mFile) return;
  }
}

TAudiereFile::~TAudiereFile() {
  if (mFile) p_fclose(mFile);
}

void TAudiereFile::AddRef() { ++mRefCount; }

// Needs an earlier AddRef: from 0 the count goes to -1, which destroys nothing.
void TAudiereFile::Release() {
  if (--mRefCount == 0) delete this;
}

int TAudiereFile::Read(void* buffer, int size) {
  if (!mFile || size <= 0) return 0;
  return static_cast<int>(p_fread(buffer, 1, static_cast<std::size_t>(size), mFile));
}

bool TAudiereFile::Seek(int position, SeekMode mode) {
  if (!mFile) return false;
  switch (mode) {
    case kSeekBegin:
      p_fseek(mFile, position, SEEK_SET);
      return true;
    case kSeekCurrent:
      p_fseek(mFile, position, SEEK_CUR);
      return true;
    case kSeekEnd:
      p_fseek(mFile, std::labs(position), SEEK_END);
      return true;
  }
  return false;
}

int TAudiereFile::Tell() { return mFile ? static_cast<int>(p_ftell(mFile)) : 0; }

}  // namespace Kit
