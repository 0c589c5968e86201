/*
 * Saves the back buffer as a bitmap in the user's data folder, giving up silently when the buffer,
 * the folder, its size or its pixels can't be had.
 */
#include "app/application/KitAppBase.h"

#include <cstdint>
#include <vector>

#include "Renderer/BitmapFile.h"
#include "Renderer/Image.h"
#include "app/core/AppDataFolder.h"
#include "platform/files/FileOpen.h"

namespace Kit {

void KitAppBase::SaveScreenshot() {
  if (!mBackBuffer) return;
  // The user's own data folder; never a folder of the file-system root.
  const std::string folder = WidePathToNarrow(GetAppDataFolder());
  if (folder.find_first_not_of("/\\") == std::string::npos) return;
  int w = 0;
  int h = 0;
  mBackBuffer->GetTextureSize(w, h);
  if (w <= 0 || h <= 0) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const int byteCount = w * h * 4;
  if (!mBackBuffer->GetBits(pixels.data(), byteCount)) return;
  // The name is appended as it stands, so the folder must already end in a separator.
  SaveBitmapFile(pixels.data(), w, h, w * 4, folder + "Screenshot.bmp", true);
}

}  // namespace Kit
