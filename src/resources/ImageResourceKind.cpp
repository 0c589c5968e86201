#include "resources/ImageResourceKind.h"

#include <algorithm>
#include <memory>
#include <string>

#include "resources/ImageLib.h"
#include "resources/ImageLoadLock.h"
#include "resources/ManifestAttributes.h"
#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "Renderer/Renderer.h"
#include "app/core/InputLimits.h"
#include "app/core/System.h"
#include "app/core/XMLElement.h"

namespace Kit {
namespace {

bool ReadAnimType(const std::string& text, ImageAnimType& out) {
  if (text == "none") {
    out = AnimNone;
  } else if (text == "once") {
    out = AnimOnce;
  } else if (text == "loop") {
    out = AnimLoop;
  } else if (text == "pingpong") {
    out = AnimPingPong;
  } else {
    return false;
  }
  return true;
}

// The delays and the frame map are read only for an animated image. Rows x
// cols is worked out in 64 bits: a cel table beyond what a file may ask for
// is refused before it is built.
bool ReadAnimation(ResourceManager& manager, const XMLElement& element,
                   ResourceManager::ImageRes& record) {
  const std::int64_t cels = std::int64_t{record.mRows} * record.mCols;
  if (cels > static_cast<std::int64_t>(InputLimits::kMaxTableEntries)) {
    manager.Fail("Too many animation cels.");
    return false;
  }
  AnimInfo& anim = record.mAnimInfo;
  ReadIntAttribute(element, "framedelay", anim.mFrameDelay);
  std::int32_t beginDelay = 0;
  std::int32_t endDelay = 0;
  std::int32_t pongDelay = 0;
  ReadIntAttribute(element, "begindelay", beginDelay);
  ReadIntAttribute(element, "enddelay", endDelay);
  ReadIntAttribute(element, "pongdelay", pongDelay);
  const char* list = nullptr;
  if (element.HasAttribute("perframedelay", list)) anim.mPerFrameDelay = ReadManifestIntList(list);
  if (element.HasAttribute("framemap", list)) anim.mFrameMap = ReadManifestIntList(list);
  anim.Compute(static_cast<int>(cels), beginDelay, endDelay, pongDelay);
  return true;
}

// The texture of an atlas placement, made and restored from the atlas file
// when no other image of the atlas holds it; true when the atlas file gave
// the pixels.
bool AttachAtlasTexture(ResourceManager& manager, ResourceManager::ImageRes& record,
                        ResourceManager::AtlasInfo& placement) {
  const std::shared_ptr<ResourceManager::AtlasDesc> atlas = placement.mAtlas;
  if (!atlas) return false;
  bool ok = false;
  std::shared_ptr<ImageTexture> texture = atlas->mTexture.lock();
  if (texture) {
    record.mImage->SetTexture(texture);
    ok = atlas->mLoaded;
  } else if (const std::shared_ptr<Renderer> renderer = System::GetRenderer();
             renderer && (texture = renderer->CreateTexture())) {
    texture->SetRequiredVersion(atlas->mVersion);
    ok = manager.RestoreTexture(texture, atlas->mPath, atlas->mWidth, atlas->mHeight);
    if (ok) {
      texture->SetVersion(atlas->mVersion);
    } else {
      texture->CreateEmpty(atlas->mWidth, atlas->mHeight);
    }
    record.mImage->SetTexture(texture);
    atlas->mTexture = texture;
    atlas->mLoaded = ok;
  }
  placement.mAtlas.reset();
  return ok;
}

// An image placed in an atlas takes its region of the atlas texture. An
// atlas without its texture file is filled image by image from the images'
// own files.
bool LoadAtlasRegion(ResourceManager& manager, ResourceManager::ImageRes& record,
                     bool sameFileAlpha) {
  ResourceManager::AtlasInfo& placement = *record.mAtlasInfo;
  const bool ok = AttachAtlasTexture(manager, record, placement);
  record.mImage->SetAtlasRegion(placement.mX, placement.mY, placement.mRotated, placement.mW,
                                placement.mH);
  if (!ok) return manager.LoadImageFromFiles(record.mImage, record.mPath, sameFileAlpha);
  record.mImage->SetSource(record.mPath, "");
  return true;
}

}  // namespace

void ResourceManager::ImageRes::Free() {
  mImage.reset();
  mAtlasInfo.reset();
  mFileFailed = false;
}

bool ImageResourceKind::Parse(ResourceManager& manager, const XMLElement& element) {
  auto owned = std::make_unique<ImageRes>();
  ImageRes* const record = owned.get();
  if (!manager.ReadCommonAttributes(element, std::move(owned), Records())) return false;

  ReadIntAttribute(element, "rows", record->mRows);
  ReadIntAttribute(element, "cols", record->mCols);
  ReadBoolAttribute(element, "iPhoneSpecific", record->mIPhoneSpecific);
  ReadBoolAttribute(element, "pcOnly", record->mPCOnly);
  ReadFloatAttribute(element, "iPhoneScale", record->mIPhoneScale);
  ReadFloatAttribute(element, "W", record->mWidth);
  ReadFloatAttribute(element, "H", record->mHeight);
  ReadIntAttribute(element, "HotSpotX", record->mHotSpotX);
  ReadIntAttribute(element, "HotSpotY", record->mHotSpotY);

  std::string animText;
  if (element.GetAttribute("anim", animText) &&
      !ReadAnimType(animText, record->mAnimInfo.mAnimType)) {
    manager.Fail("Invalid animation type.");
    return false;
  }
  return record->mAnimInfo.mAnimType == AnimNone || ReadAnimation(manager, element, *record);
}

bool ImageResourceKind::LoadForGroup(ResourceManager& manager, BaseRes& record) {
  manager.LoadImage(static_cast<ImageRes*>(&record), false);
  return true;
}

bool ImageResourceKind::Load(ResourceManager& manager, ImageRes& record, bool sameFileAlpha) {
  const CriticalSectionGuard lock(gImageLoadLock);
  ImageLib::SetAlphaComposeColor(0xFFFFFFu);

  bool decoded = true;
  if (!record.mImage || !record.mImage->IsLoaded()) {
    decoded = record.mImage && record.mAtlasInfo
                  ? LoadAtlasRegion(manager, record, sameFileAlpha)
                  : manager.LoadImageFromFiles(record.mImage, record.mPath, sameFileAlpha);
  }

  if (!record.mImage) return false;
  // A file that is missing or does not decode leaves the backend's
  // placeholder in the image: it is kept, so the file is tried once and the
  // failure named once, and the caller still has something to draw.
  record.mFileFailed = !decoded;
  if (!decoded) manager.RecordLoadFailure("Failed to load image: " + record.mPath);
  record.mAtlasInfo.reset();
  record.mImage->SetResource(&record);
  record.mCelWidth = record.mImage->GetWidth() / static_cast<float>(std::max(1, record.mCols));
  record.mCelHeight = record.mImage->GetHeight() / static_cast<float>(std::max(1, record.mRows));
  return true;
}

}  // namespace Kit
