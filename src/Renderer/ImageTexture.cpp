#include "Renderer/ImageTexture.h"

namespace Kit {

bool ImageTexture::Restore(const std::string& path, int w, int h) {
  mVersion = mRequiredVersion;
  if (LoadDDS(path, w, h)) return true;
  if (LoadFromImageFile(path, w, h)) return true;
  // Version 0 tells the owner to restore it again.
  mVersion = 0;
  return false;
}

}  // namespace Kit
