/*
 * Finds, loads and frees resource records by id, leaving the work particular to each kind to its
 * handler in mKinds. Single requests look up a record, and images and sounds get a new record when
 * none is declared. A group load runs from StartLoadGroup, which sets mCurrentList and
 * mLoadPosition, through repeated LoadNextResource calls until one returns false. mMapLock guards
 * the record maps and error state, and mSoundLock the sound ids. Image work takes the renderer
 * lock first and then gImageLoadLock.
 */
#include "resources/ResourceManager.h"

#include "resources/FontResourceKind.h"
#include "resources/IParticleSystem.h"
#include "resources/ImageResourceKind.h"
#include "resources/ResourceKindHandler.h"
#include "resources/SoundResourceKind.h"
#include "resources/ImageLib.h"
#include "resources/ImageLoadLock.h"
#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "Renderer/Renderer.h"
#include "Renderer/RendererLock.h"
#include "app/core/PathHelpers.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"
#include "app/core/cResManager.h"
#include "platform/files/DiskPath.h"

#include <vector>

namespace Kit {

namespace {

using MapGuard = std::lock_guard<std::recursive_mutex>;

// The cast is unchecked, so the record must come from the map of the matching kind.
template <typename Record>
Record* As(ResourceManager::BaseRes* record) {
  return static_cast<Record*>(record);
}

// "_" before the extension, or appended when the file name has none.
std::string AlphaPathFor(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t separator = path.find_last_of("/\\");
  // A dot inside a folder name does not count: "img/a.png" gives "img/a_.png", while "v1.2/a" has
  // its dot at 2 and its separator at 4 and gives "v1.2/a_".
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
    return path.substr(0, dot) + "_" + path.substr(dot);
  }
  return path + "_";
}

}  // namespace

ResourceManager::ResourceManager() : mKinds(MakeResourceKindHandlers()), mGroupRegistry(this) {
  ImageLib::InstallImageDecoders();
}

// The group lists only point at records the handlers own, so they are emptied before the records
// go. Each record is freed before its map is cleared, kind by kind in table order.
ResourceManager::~ResourceManager() {
  const MapGuard lock(mMapLock);
  mGroupLists.clear();
  mCurrentList = nullptr;
  for (const std::unique_ptr<ResourceKindHandler>& kind : mKinds) {
    for (auto& [id, record] : kind->Records()) record->Free();
    kind->Records().clear();
  }
}

// Throws for an unregistered kind, so callers can use the reference without a check.
ResourceKindHandler& ResourceManager::HandlerOf(ResourceKind kind) const {
  for (const std::unique_ptr<ResourceKindHandler>& handler : mKinds) {
    if (handler->Kind() == kind) return *handler;
  }
  throw ResourceManagerException("Resource kind not registered: " + std::to_string(kind));
}

// Null means that no registered kind uses this element name.
ResourceKindHandler* ResourceManager::HandlerForElement(const XMLElement& element) const {
  for (const std::unique_ptr<ResourceKindHandler>& handler : mKinds) {
    if (element.IsNamed(handler->ElementName())) return handler.get();
  }
  return nullptr;
}

ResourceManager::ResMap& ResourceManager::RecordsOf(ResourceKind kind) {
  return HandlerOf(kind).Records();
}

const ResourceManager::ResMap& ResourceManager::RecordsOf(ResourceKind kind) const {
  return HandlerOf(kind).Records();
}

// Returns a copy taken under the lock, so the exception carries this message even if another
// thread records an error right after.
std::string ResourceManager::FailShared(const std::string& message) {
  const MapGuard lock(mMapLock);
  Fail(message);
  return mErrorText;
}

// mErrorText takes every message, but mLoadFailures gains only those for which Report returns
// true. mFailed is left as it is.
void ResourceManager::RecordLoadFailure(const std::string& message) {
  const MapGuard lock(mMapLock);
  mErrorText = message;
  if (mFailureReports.Report(LogLevel::Error, message)) mLoadFailures.push_back(message);
}

std::vector<std::string> ResourceManager::GetLoadFailures() const {
  const MapGuard lock(mMapLock);
  return mLoadFailures;
}

// The pointer is used after the lock is released, so a record must stay in its map while anyone
// may hold it. Unloading a group therefore frees records in place and does not erase them.
ResourceManager::BaseRes* ResourceManager::FindRecord(const ResMap& map,
                                                      const std::string& id) const {
  const MapGuard lock(mMapLock);
  const auto found = map.find(id);
  return found == map.end() ? nullptr : found->second.get();
}

// Compares paths without their extension and without regard to case. When several records share a
// path, the first one holding an image wins; if none does, the first match is returned for the
// caller to load.
ResourceManager::ImageRes* ResourceManager::FindImageByPath(const std::string& path) {
  const std::string wanted = RemoveExtension(path);
  const MapGuard lock(mMapLock);
  ImageRes* candidate = nullptr;
  for (const auto& [id, record] : RecordsOf(KindImage)) {
    auto* const image = As<ImageRes>(record.get());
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

// A declared id goes before a path that happens to match.
ResourceManager::ImageRes* ResourceManager::FindImageRes(const std::string& id) {
  if (id.empty()) return nullptr;
  if (BaseRes* const record = FindRecord(RecordsOf(KindImage), id)) return As<ImageRes>(record);
  return FindImageByPath(id);
}

// The extension is dropped from the id too, so "img/a.png" and "img/a.jpg" lead to the same record
// "img/a".
ResourceManager::ImageRes* ResourceManager::MakeUndeclaredImage(const std::string& path) {
  auto owned = std::make_unique<ImageRes>();
  ImageRes* const record = owned.get();
  record->mPath = RemoveExtension(path);
  record->mId = record->mPath;
  const MapGuard lock(mMapLock);
  // When the id is taken, emplace may already have destroyed the new record, so its raw pointer
  // must not be handed out.
  if (!RecordsOf(KindImage).emplace(record->mId, std::move(owned)).second) return nullptr;
  return record;
}

// Unlike an image, a sound keeps its extension in both path and id.
ResourceManager::SoundRes* ResourceManager::MakeUndeclaredSound(const std::string& path) {
  auto owned = std::make_unique<SoundRes>();
  SoundRes* const record = owned.get();
  record->mPath = path;
  record->mId = path;
  const MapGuard lock(mMapLock);
  if (!RecordsOf(KindSound).emplace(record->mId, std::move(owned)).second) return nullptr;
  return record;
}

std::shared_ptr<Image> ResourceManager::LoadImage(ImageRes* record, bool sameFileAlpha) {
  // The renderer lock comes before the image lock on every thread: a load
  // creates textures under the renderer lock, and the main thread holds it
  // for a whole frame.
  const RendererLock rendererLock;
  const CriticalSectionGuard imageLock(gImageLoadLock);
  // Checked only once both locks are held, since another thread may have loaded the image while
  // this one waited.
  if (record->mImage && record->mImage->IsLoaded()) {
    record->mAtlasInfo.reset();
    return record->mImage;
  }
  if (!LoadImageResource(record, sameFileAlpha)) return {};
  return record->mImage;
}

// An id that matches no record is taken as a file path and gets a record of its own, which later
// requests find again.
std::shared_ptr<Image> ResourceManager::GetImage(const std::string& id, bool sameFileAlpha) {
  if (id.empty()) return {};
  ImageRes* record = FindImageRes(id);
  if (!record) record = MakeUndeclaredImage(id);
  if (!record) return {};
  return LoadImage(record, sameFileAlpha);
}

// The shared pointer ends with this call, so the raw pointer is good only while the record or
// another holder keeps the image.
Image* ResourceManager::GetImagePtr(const std::string& id) {
  if (id.empty()) return nullptr;
  return GetImage(id, false).get();
}

// A declared id is loaded if need be and stays with its record. A path match hands over whatever
// image its record holds, possibly none, without loading. Any other name is loaded as a path. In
// the last two cases the record is freed and the caller is left holding the image.
std::shared_ptr<Image> ResourceManager::GetImageIfLoaded(const std::string& id) {
  if (id.empty()) return {};
  if (BaseRes* const declared = FindRecord(RecordsOf(KindImage), id))
    return LoadImage(As<ImageRes>(declared), false);

  std::shared_ptr<Image> image;
  if (ImageRes* const byPath = FindImageByPath(id)) {
    const RendererLock rendererLock;
    const CriticalSectionGuard imageLock(gImageLoadLock);
    // Copied before Free, so the caller's reference keeps the image alive.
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
  return FindRecord(RecordsOf(KindImage), id) != nullptr;
}

// Null means either that the id is unknown or that its record holds no font. FindRecord takes the
// map lock again, which the recursive mutex allows.
Font* ResourceManager::FindFont(const std::string& id) {
  const MapGuard lock(mMapLock);
  BaseRes* const record = FindRecord(RecordsOf(KindFont), id);
  return record ? As<FontRes>(record)->mFont.get() : nullptr;
}

Font* ResourceManager::GetDefaultFont() {
  if (Font* const font = FindFont("FONT_DEFAULT")) return font;
  const MapGuard lock(mMapLock);
  // Without a usable FONT_DEFAULT the first record in map order serves, and its font may be null
  // as well.
  const ResMap& fonts = RecordsOf(KindFont);
  if (fonts.empty()) return nullptr;
  return As<FontRes>(fonts.begin()->second.get())->mFont.get();
}

// A declared sound is not loaded here; its current id is returned as it stands. An unknown name is
// taken as a path and loaded on its first request only, because the next one finds the record.
int ResourceManager::GetSoundId(const std::string& id) {
  if (BaseRes* const record = FindRecord(RecordsOf(KindSound), id)) {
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
  return SoundResourceKind::Load(*this, *record);
}

bool ResourceManager::LoadImageResource(ImageRes* record, bool sameFileAlpha) {
  return ImageResourceKind::Load(*this, *record, sameFileAlpha);
}

bool ResourceManager::LoadFontResource(FontRes* record) {
  return FontResourceKind::Load(*this, *record);
}

bool ResourceManager::RestoreTexture(const std::shared_ptr<ImageTexture>& texture,
                                     const std::string& path, int width, int height) {
  return texture->Restore(path, width, height);
}

bool ResourceManager::LoadImageFromFiles(std::shared_ptr<Image>& image, const std::string& path,
                                         bool sameFileAlpha) {
  if (!image) {
    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    if (renderer) image = renderer->CreateImage();
    // With no image to fill, the call counts as a success and image stays null, so true alone does
    // not promise a picture.
    if (!image) return true;
  }
  const std::string alphaPath = sameFileAlpha ? path : AlphaPathFor(path);
  return image->LoadFromFiles(path, alphaPath);
}

// Gives null for an unknown id and for a record whose template was dropped when its description
// could not be read. A missing texture only brings a warning, and the system is still returned.
std::shared_ptr<IParticleSystem> ResourceManager::CreateParticleSystem(const std::string& id) {
  BaseRes* const record = FindRecord(RecordsOf(KindParticle), id);
  if (!record) return {};
  const std::shared_ptr<IParticleSystem> prototype = As<ParticleRes>(record)->mTemplate;
  if (!prototype) return {};
  std::shared_ptr<IParticleSystem> system = prototype->CopyFromPrototype();
  if (system && !system->HasImage() && !system->ResolveTexture()) {
    mFailureReports.Report(LogLevel::Warning, "Particle " + id + ": texture " +
                                                  system->GetTexturePath() +
                                                  " not found; the effect is not drawn");
  }
  return system;
}

// Throws for an undeclared id, where GetSoundId would make a record from it.
int ResourceManager::GetSoundThrow(const std::string& id) {
  BaseRes* const record = FindRecord(RecordsOf(KindSound), id);
  if (!record) throw ResourceManagerException(FailShared("Sound resource not found: " + id));
  const std::lock_guard<std::mutex> lock(mSoundLock);
  return As<SoundRes>(record)->mSoundId;
}

std::string ResourceManager::GetMusicThrow(const std::string& id) {
  BaseRes* const record = FindRecord(RecordsOf(KindMusic), id);
  if (!record) throw ResourceManagerException(FailShared("Music resource not found: " + id));
  return record->mPath;
}

// Throws only when the record is missing; a declared font that is not loaded gives null.
Font* ResourceManager::GetFontThrow(const std::string& id) {
  const MapGuard lock(mMapLock);
  BaseRes* const record = FindRecord(RecordsOf(KindFont), id);
  if (!record) throw ResourceManagerException(FailShared("Font resource not found: " + id));
  return As<FontRes>(record)->mFont.get();
}

// An unknown id and a record without a template end in the same exception.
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
  const auto found = mGroupLists.find(group);
  // A group no manifest declares loads nothing, and that is said once by
  // its name: a screen asking for it would otherwise come up without its
  // pictures and nobody would know why. It stays undeclared.
  if (found == mGroupLists.end()) {
    mCurrentList = nullptr;
    RecordLoadFailure("Resource group not found: " + group);
    return;
  }
  mCurrentList = &found->second;
  // The position points into the group's own list, so that list must stay in place until the load
  // is over.
  mLoadPosition = mCurrentList->begin();
}

bool ResourceManager::LoadNextResource() {
  // A failed resource does not stop the group: the rest still loads, and
  // the failure stays recorded for LoadGroup and HadError.
  if (!mCurrentList) return false;
  while (mLoadPosition != mCurrentList->end()) {
    // The position moves on before the load, so a failing record is not tried again by the next
    // call.
    BaseRes* const record = *mLoadPosition++;
    // Records that are passed over do not use up a call. With a music record followed by an image
    // to load, one call skips the first and loads the second, so false means the list is finished.
    if (HandlerOf(record->mKind).LoadForGroup(*this, *record)) return true;
  }
  return false;
}

bool ResourceManager::LoadGroup(const std::string& group) {
  {
    const MapGuard lock(mMapLock);
    mErrorText.clear();
    mFailed = false;
    // Checked before starting, because StartLoadGroup returns nothing: with no list the loop would
    // end at once, mFailed would be false and the unknown group would be marked as loaded.
    if (mGroupLists.find(group) == mGroupLists.end()) {
      RecordLoadFailure("Resource group not found: " + group);
      return false;
    }
  }
  // Every resource tries names that may not exist: the folders are listed
  // once for the whole group.
  const DiskListingScope listings;
  StartLoadGroup(group);
  while (LoadNextResource()) {
  }
  const MapGuard lock(mMapLock);
  if (mFailed) return false;
  // Only a group without failures is marked as loaded, though the resources that did load stay
  // loaded either way.
  mLoadedGroups.insert(group);
  return true;
}

void ResourceManager::UnloadGroup(const std::string& group) {
  for (const std::unique_ptr<ResourceKindHandler>& kind : mKinds)
    FreeGroupResources(kind->Records(), group);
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
      // An empty group name matches the records of every group.
      if (group.empty() || record->mGroup == group) records.push_back(record.get());
    }
  }
  // The same order of locks as in LoadImage; the reverse order could deadlock with a load on
  // another thread.
  const RendererLock rendererLock;
  const CriticalSectionGuard imageLock(gImageLoadLock);
  for (BaseRes* const record : records) record->Free();
}

// Kinds that do not count toward a load, such as music, are left out of the total. An empty name
// counts all groups.
int ResourceManager::CountGroupResources(const std::string& group) {
  const MapGuard lock(mMapLock);
  int count = 0;
  for (const std::unique_ptr<ResourceKindHandler>& kind : mKinds) {
    if (!kind->CountsTowardLoad()) continue;
    for (const auto& [id, record] : kind->Records()) {
      if (group.empty() || record->mGroup == group) ++count;
    }
  }
  return count;
}

std::shared_ptr<cResInstance> ResourceManager::GetResGroup(const std::string& group) {
  const MapGuard lock(mMapLock);
  const auto cached = mGroupCache.find(group);
  if (cached != mGroupCache.end()) {
    // The cache holds weak references, so it does not keep an instance alive. Once the last user
    // lets go, lock gives null, and a new instance is requested and replaces the stale entry.
    if (std::shared_ptr<cResInstance> instance = cached->second.lock()) return instance;
  }
  std::shared_ptr<cResInstance> instance = mGroupRegistry.GetInstance(group);
  if (instance) mGroupCache[group] = instance;
  return instance;
}

// An empty folder stays empty, since a lone "/" in front of a file name would point at the root.
// Otherwise a slash is added whatever the name ends with: "art" becomes "art/".
void ResourceManager::SetResourceFolder(const std::string& folder) {
  mAtlasTextureFolder = folder.empty() ? folder : folder + "/";
}

void ResourceManager::SetAtlasFolder(const std::string& folder) {
  mAtlasFolder = folder.empty() ? folder : folder + "/";
}

}  // namespace Kit
