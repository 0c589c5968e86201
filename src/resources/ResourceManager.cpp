#include "resources/ResourceManager.h"

#include "resources/IParticleSystem.h"
#include "resources/ImageLib.h"
#include "resources/ImageLoadLock.h"
#include "sound/SoundManager.h"
#include "Renderer/Image.h"
#include "Renderer/RendererLock.h"
#include "app/core/PathHelpers.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "app/core/cResManager.h"

#include <iostream>
#include <vector>

namespace Kit {

namespace {

using MapGuard = std::lock_guard<std::recursive_mutex>;

template <typename Record>
Record* As(ResourceManager::BaseRes* record) {
  return static_cast<Record*>(record);
}

}  // namespace

void ResourceManager::ImageRes::Free() {
  mImage.reset();
  mAtlasInfo.reset();
}

void ResourceManager::SoundRes::Free() {
  if (mSoundId >= 0) {
    if (const std::shared_ptr<SoundManager> sounds = System::GetSoundManager()) {
      sounds->ReleaseSound(static_cast<unsigned int>(mSoundId));
    }
  }
  mSoundId = -1;
}

void ResourceManager::FontRes::Free() { mFont.reset(); }

ResourceManager::ResourceManager() : mGroupRegistry(this) { ImageLib::InstallImageDecoders(); }

ResourceManager::~ResourceManager() {
  const MapGuard lock(mMapLock);
  for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap, &mMusicMap, &mParticleMap}) {
    for (auto& [id, record] : *map) {
      record->Free();
      delete record;
    }
    map->clear();
  }
  mGroupLists.clear();
  mCurrentList = nullptr;
}

std::string ResourceManager::FailShared(const std::string& message) {
  const MapGuard lock(mMapLock);
  Fail(message);
  return mErrorText;
}

ResourceManager::BaseRes* ResourceManager::FindRecord(const ResMap& map,
                                                      const std::string& id) const {
  const MapGuard lock(mMapLock);
  const auto found = map.find(id);
  return found == map.end() ? nullptr : found->second;
}

ResourceManager::ImageRes* ResourceManager::FindImageByPath(const std::string& path) {
  const std::string wanted = RemoveExtension(path);
  const MapGuard lock(mMapLock);
  ImageRes* candidate = nullptr;
  for (const auto& [id, record] : mImageMap) {
    auto* const image = As<ImageRes>(record);
    if (!PathsEqualNoCase(image->mPath, wanted)) continue;
    if (!candidate) {
      candidate = image;
      if (candidate->mImage) break;
    } else if (image->mImage) {
      return image;
    }
  }
  return candidate;
}

ResourceManager::ImageRes* ResourceManager::FindImageRes(const std::string& id) {
  if (id.empty()) return nullptr;
  if (BaseRes* const record = FindRecord(mImageMap, id)) return As<ImageRes>(record);
  return FindImageByPath(id);
}

ResourceManager::ImageRes* ResourceManager::MakeUndeclaredImage(const std::string& path) {
  auto record = std::make_unique<ImageRes>();
  record->mPath = RemoveExtension(path);
  record->mId = record->mPath;
  const MapGuard lock(mMapLock);
  if (!mImageMap.emplace(record->mId, record.get()).second) return nullptr;
  return record.release();
}

ResourceManager::SoundRes* ResourceManager::MakeUndeclaredSound(const std::string& path) {
  auto record = std::make_unique<SoundRes>();
  record->mPath = path;
  record->mId = path;
  const MapGuard lock(mMapLock);
  if (!mSoundMap.emplace(record->mId, record.get()).second) return nullptr;
  return record.release();
}

std::shared_ptr<Image> ResourceManager::LoadImage(ImageRes* record, bool sameFileAlpha) {
  // The renderer lock comes before the image lock on every thread: a load
  // creates textures under the renderer lock, and the main thread holds it
  // for a whole frame.
  const RendererLock rendererLock;
  gImageLoadLock.Enter();
  const CriticalSectionGuard imageLock(&gImageLoadLock);
  if (record->mImage && record->mImage->IsLoaded()) {
    record->mAtlasInfo.reset();
    return record->mImage;
  }
  if (!LoadImageResource(record, sameFileAlpha)) return {};
  return record->mImage;
}

std::shared_ptr<Image> ResourceManager::GetImage(const std::string& id, bool sameFileAlpha) {
  if (id.empty()) return {};
  ImageRes* record = FindImageRes(id);
  if (!record) record = MakeUndeclaredImage(id);
  if (!record) return {};
  return LoadImage(record, sameFileAlpha);
}

Image* ResourceManager::GetImagePtr(const std::string& id) {
  if (id.empty()) return nullptr;
  return GetImage(id, false).get();
}

std::shared_ptr<Image> ResourceManager::GetImageIfLoaded(const std::string& id) {
  if (id.empty()) return {};
  if (BaseRes* const declared = FindRecord(mImageMap, id))
    return LoadImage(As<ImageRes>(declared), false);

  std::shared_ptr<Image> image;
  if (ImageRes* const byPath = FindImageByPath(id)) {
    const RendererLock rendererLock;
    gImageLoadLock.Enter();
    const CriticalSectionGuard imageLock(&gImageLoadLock);
    image = byPath->mImage;
    byPath->Free();
    return image;
  }
  ImageRes* const made = MakeUndeclaredImage(id);
  if (!made) return {};
  image = LoadImage(made, false);
  made->Free();
  return image;
}

bool ResourceManager::HasImage(const std::string& id) const {
  return FindRecord(mImageMap, id) != nullptr;
}

Font* ResourceManager::FindFont(const std::string& id) {
  const MapGuard lock(mMapLock);
  const auto found = mFontMap.find(id);
  return found == mFontMap.end() ? nullptr : As<FontRes>(found->second)->mFont.get();
}

Font* ResourceManager::GetDefaultFont() {
  if (Font* const font = FindFont("FONT_DEFAULT")) return font;
  const MapGuard lock(mMapLock);
  if (mFontMap.empty()) return nullptr;
  return As<FontRes>(mFontMap.begin()->second)->mFont.get();
}

int ResourceManager::GetSoundId(const std::string& id) {
  if (BaseRes* const record = FindRecord(mSoundMap, id)) {
    const std::lock_guard<std::mutex> lock(mSoundLock);
    return As<SoundRes>(record)->mSoundId;
  }
  if (id.empty()) return -1;
  SoundRes* const record = MakeUndeclaredSound(id);
  if (!record) return -1;
  LoadSoundResource(record);
  const std::lock_guard<std::mutex> lock(mSoundLock);
  return record->mSoundId;
}

bool ResourceManager::LoadSoundResource(SoundRes* record) {
  std::unique_lock<std::mutex> lock(mSoundLock);
  if (record->mSoundId >= 0) return true;
  const std::shared_ptr<SoundManager> sounds = System::GetSoundManager();
  if (!sounds) return false;
  const int id = sounds->GetFreeSoundId();
  if (id < 0) return false;
  if (sounds->LoadSound(static_cast<unsigned int>(id), record->mPath)) {
    record->mSoundId = id;
    return true;
  }
  record->mSoundId = -1;
  lock.unlock();
  FailShared("Failed to load sound: " + record->mPath);
  return false;
}

std::shared_ptr<IParticleSystem> ResourceManager::CreateParticleSystem(const std::string& id) {
  BaseRes* const record = FindRecord(mParticleMap, id);
  if (!record) return {};
  const std::shared_ptr<IParticleSystem> prototype = As<ParticleRes>(record)->mTemplate;
  if (!prototype) return {};
  std::shared_ptr<IParticleSystem> system = prototype->CopyFromPrototype();
  if (system && !system->HasImage() && !system->ResolveTexture()) {
    ParticleRes* const particle = As<ParticleRes>(record);
    if (!particle->mTextureReported) {
      particle->mTextureReported = true;
      std::cerr << "Particle " << id << ": texture " << system->GetTexturePath()
                << " not found; the effect is not drawn\n";
    }
  }
  return system;
}

int ResourceManager::GetSoundThrow(const std::string& id) {
  BaseRes* const record = FindRecord(mSoundMap, id);
  if (!record) throw ResourceManagerException(FailShared("Sound resource not found: " + id));
  const std::lock_guard<std::mutex> lock(mSoundLock);
  return As<SoundRes>(record)->mSoundId;
}

std::string ResourceManager::GetMusicThrow(const std::string& id) {
  BaseRes* const record = FindRecord(mMusicMap, id);
  if (!record) throw ResourceManagerException(FailShared("Music resource not found: " + id));
  return record->mPath;
}

Font* ResourceManager::GetFontThrow(const std::string& id) {
  const MapGuard lock(mMapLock);
  const auto found = mFontMap.find(id);
  if (found == mFontMap.end())
    throw ResourceManagerException(FailShared("Font resource not found: " + id));
  return As<FontRes>(found->second)->mFont.get();
}

std::shared_ptr<IParticleSystem> ResourceManager::GetParticleThrow(const std::string& id) {
  std::shared_ptr<IParticleSystem> system = CreateParticleSystem(id);
  if (!system) throw ResourceManagerException(FailShared("Particle resource not found: " + id));
  return system;
}

void ResourceManager::StartLoadGroup(const std::string& group) {
  const MapGuard lock(mMapLock);
  mErrorText.clear();
  mFailed = false;
  mCurrentGroup = group;
  mCurrentList = &mGroupLists[group];
  mLoadPosition = mCurrentList->begin();
}

bool ResourceManager::LoadNextResource() {
  // A failed resource does not stop the group: the rest still loads, and
  // the failure stays recorded for LoadGroup and HadError.
  if (!mCurrentList) return false;
  while (mLoadPosition != mCurrentList->end()) {
    BaseRes* const record = *mLoadPosition++;
    switch (record->mKind) {
      case KindImage:
        LoadImage(As<ImageRes>(record), false);
        return true;
      case KindSound: {
        auto* const sound = As<SoundRes>(record);
        {
          const std::lock_guard<std::mutex> lock(mSoundLock);
          if (sound->mSoundId != -1) continue;
        }
        LoadSoundResource(sound);
        return true;
      }
      case KindFont: {
        auto* const font = As<FontRes>(record);
        {
          const MapGuard lock(mMapLock);
          if (font->mFont) continue;
        }
        LoadFontResource(font);
        return true;
      }
      default:
        continue;
    }
  }
  return false;
}

bool ResourceManager::LoadGroup(const std::string& group) {
  {
    const MapGuard lock(mMapLock);
    mErrorText.clear();
    mFailed = false;
    if (mGroupLists.find(group) == mGroupLists.end()) return false;
  }
  StartLoadGroup(group);
  while (LoadNextResource()) {
  }
  const MapGuard lock(mMapLock);
  if (mFailed) return false;
  mLoadedGroups.insert(group);
  return true;
}

void ResourceManager::UnloadGroup(const std::string& group) {
  for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap, &mMusicMap, &mParticleMap})
    FreeGroupResources(*map, group);
  const MapGuard lock(mMapLock);
  mLoadedGroups.erase(group);
}

void ResourceManager::FreeGroupResources(ResMap& map, const std::string& group) {
  // Freed outside the map lock: releasing an image may release a texture,
  // which takes the renderer lock.
  std::vector<BaseRes*> records;
  {
    const MapGuard lock(mMapLock);
    for (const auto& [id, record] : map) {
      if (group.empty() || record->mGroup == group) records.push_back(record);
    }
  }
  const RendererLock rendererLock;
  gImageLoadLock.Enter();
  const CriticalSectionGuard imageLock(&gImageLoadLock);
  for (BaseRes* const record : records) record->Free();
}

int ResourceManager::CountGroupResources(const std::string& group) {
  const MapGuard lock(mMapLock);
  int count = 0;
  for (const ResMap* map : {&mImageMap, &mSoundMap, &mFontMap}) {
    for (const auto& [id, record] : *map) {
      if (group.empty() || record->mGroup == group) ++count;
    }
  }
  return count;
}

std::shared_ptr<cResInstance> ResourceManager::GetResGroup(const std::string& group) {
  const MapGuard lock(mMapLock);
  const auto cached = mGroupCache.find(group);
  if (cached != mGroupCache.end()) {
    if (std::shared_ptr<cResInstance> instance = cached->second.lock()) return instance;
  }
  std::shared_ptr<cResInstance> instance = mGroupRegistry.GetInstance(group);
  if (instance) mGroupCache[group] = instance;
  return instance;
}

void ResourceManager::SetResourceFolder(const std::string& folder) {
  mAtlasTextureFolder = folder.empty() ? folder : folder + "/";
}

void ResourceManager::SetAtlasFolder(const std::string& folder) {
  mAtlasFolder = folder.empty() ? folder : folder + "/";
}

}  // namespace Kit
