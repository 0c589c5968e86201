/*
 * Makes an image record drawable, either from its own files or from its region of an atlas
 * texture. LoadImageResource chooses the route, falls back to the image's own files when the atlas
 * file gave no pixels, then records the outcome and derives the cel size. Images of one atlas
 * share its texture through the atlas description, which holds it only weakly, so the images keep
 * it alive.
 */
#include "resources/ResourceManager.h"

#include "resources/ImageLib.h"
#include "resources/ImageLoadLock.h"
#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "Renderer/Renderer.h"
#include "app/core/System.h"

#include <algorithm>

namespace Kit {

namespace {

// "_" before the extension, or appended when the file name has none.
std::string AlphaPathFor(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t separator = path.find_last_of("/\\");
  // "ui/hero.png" gives "ui/hero_.png"; a dot in a directory name is not taken for an extension.
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
    return path.substr(0, dot) + "_" + path.substr(dot);
  }
  return path + "_";
}

}  // namespace

bool ResourceManager::RestoreTexture(const std::shared_ptr<ImageTexture>& texture,
                                     const std::string& path, int width, int height) {
  return texture->Restore(path, width, height);
}

bool ResourceManager::LoadImageFromFiles(std::shared_ptr<Image>& image, const std::string& path,
                                         bool sameFileAlpha) {
  if (!image) {
    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    if (renderer) image = renderer->CreateImage();
    // With no image to fill, this is not counted as a decode failure; LoadImageResource sees the
    // null image and returns false.
    if (!image) return true;
  }
  const std::string alphaPath = sameFileAlpha ? path : AlphaPathFor(path);
  return image->LoadFromFiles(path, alphaPath);
}

bool ResourceManager::LoadImageResource(ImageRes* record, bool sameFileAlpha) {
  gImageLoadLock.Enter();
  const CriticalSectionGuard lock(&gImageLoadLock);
  ImageLib::SetAlphaComposeColor(0xFFFFFFu);

  // Stays true when the image is already loaded, so a repeated call records no failure.
  bool decoded = true;
  if (!record->mImage) {
    decoded = LoadImageFromFiles(record->mImage, record->mPath, sameFileAlpha);
  } else if (!record->mImage->IsLoaded()) {
    AtlasInfo* const placement = record->mAtlasInfo.get();
    if (!placement) {
      decoded = LoadImageFromFiles(record->mImage, record->mPath, sameFileAlpha);
    } else {
      bool ok = false;
      if (const std::shared_ptr<AtlasDesc> atlas = placement->mAtlas) {
        // Empty once no image holds the texture any more; it is then made and restored again
        // below.
        std::shared_ptr<ImageTexture> texture = atlas->mTexture.lock();
        if (texture) {
          record->mImage->SetTexture(texture);
          // A shared texture may be the empty one made after a failed restore, so the first
          // attempt's result decides whether this image needs its own files.
          ok = atlas->mLoaded;
        } else if (const std::shared_ptr<Renderer> renderer = System::GetRenderer();
                   renderer && (texture = renderer->CreateTexture())) {
          texture->SetRequiredVersion(atlas->mVersion);
          ok = RestoreTexture(texture, atlas->mPath, atlas->mWidth, atlas->mHeight);
          if (ok) {
            texture->SetVersion(atlas->mVersion);
          } else {
            // The blank texture has the atlas size, so regions keep their coordinates while each
            // image fills its own part.
            texture->CreateEmpty(atlas->mWidth, atlas->mHeight);
          }
          record->mImage->SetTexture(texture);
          // Stored for the atlas's other images, which then reuse this texture and its result
          // instead of restoring the file again.
          atlas->mTexture = texture;
          atlas->mLoaded = ok;
        }
        placement->mAtlas.reset();
      }
      // Set before the fallback load, so the image already has its texture and region when its own
      // files are read.
      record->mImage->SetAtlasRegion(placement->mX, placement->mY, placement->mRotated,
                                     placement->mW, placement->mH);
      if (ok) {
        record->mImage->SetSource(record->mPath, "");
      } else {
        // An atlas without its texture file is filled image by image from
        // the images' own files.
        decoded = LoadImageFromFiles(record->mImage, record->mPath, sameFileAlpha);
      }
    }
  }

  if (!record->mImage) return false;
  // A file that is missing or does not decode leaves the backend's
  // placeholder in the image: it is kept, so the file is tried once and the
  // failure named once, and the caller still has something to draw.
  record->mFileFailed = !decoded;
  if (!decoded) RecordLoadFailure("Failed to load image: " + record->mPath);
  // Frees what placement points to, so it comes after the last use of the region.
  record->mAtlasInfo.reset();
  record->mImage->SetResource(record);
  // A column count of zero or less is treated as one: 256 wide gives cels of 64 with 4 columns and
  // 256 with 0.
  record->mCelWidth = record->mImage->GetWidth() / static_cast<float>(std::max(1, record->mCols));
  record->mCelHeight = record->mImage->GetHeight() / static_cast<float>(std::max(1, record->mRows));
  return true;
}

}  // namespace Kit
