#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kit {

// Writes a user's file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder (owner-only
// rights), which Commit flushes to the disk and renames over the target.
// Until then the old file is untouched; a writer dropped without Commit
// removes its temporary file.
//
// Writers that need their own stream (a serialisation archive, say) write
// to GetTempPath(), close their stream, then call Commit.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool IsOpen() const { return mFd >= 0; }
  const std::string& GetTempPath() const { return mTempPath; }
  const std::string& GetTargetPath() const { return mTargetPath; }

  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

  // True only when every byte reached the disk and the rename succeeded.
  bool Commit();

 private:
  void Discard();

  std::string mTargetPath;
  std::string mTempPath;
  int mFd = -1;
  bool mFailed = false;
  bool mCommitted = false;
};

// Replaces the file's content with the bytes, atomically as above.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Removes the temporary files a writer left in the folder when the program
// was killed between creating and renaming one (names ending in ".tmp" and
// six letters or digits); other files and sub-folders stay. Only a program
// sure that no other copy of itself is writing there may call this. Answers
// how many were removed.
int RemoveStaleTempFiles(const std::string& folder);

}  // namespace Kit
