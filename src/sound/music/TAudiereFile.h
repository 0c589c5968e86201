#pragma once

#include "platform/audio/StreamFile.h"

#include <string>

namespace Kit {

struct PakFileHandle;

// A music file read through the game's file layer, so from a pak archive or
// the disk: the path as given, else with ".ogg", else with ".mp3" added.
// Made with no reference; the last release destroys it and closes the file.
class TAudiereFile final : public StreamFile {
 public:
  explicit TAudiereFile(const std::string& path);
  TAudiereFile(const TAudiereFile&) = delete;
  TAudiereFile& operator=(const TAudiereFile&) = delete;

  void AddRef() override;
  void Release() override;
  int Read(void* buffer, int size) override;
  // From the end the file layer takes the distance back from the end, so
  // the magnitude of the position is passed.
  bool Seek(int position, SeekMode mode) override;
  int Tell() override;

  bool HasFile() const { return mFile != nullptr; }

 private:
  ~TAudiereFile() override;

  int mRefCount = 0;
  PakFileHandle* mFile = nullptr;
};

}  // namespace Kit
