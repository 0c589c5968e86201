/*
 * Moves and closes the owned handle, emptying its holder as it goes so none is closed twice.
 */
#include "app/core/PakFile.h"

#include <utility>

namespace Kit {

PakFile& PakFile::operator=(PakFile&& other) noexcept {
  if (this != &other) {
    Close();
    mHandle = std::exchange(other.mHandle, nullptr);
  }
  return *this;
}

int PakFile::Close() {
  if (!mHandle) return 0;
  return p_fclose(std::exchange(mHandle, nullptr));
}

}  // namespace Kit
