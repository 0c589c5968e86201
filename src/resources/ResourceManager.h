#pragma once

#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "Renderer/ImageResourceInfo.h"
#include "app/core/IResourceGroupOwner.h"
#include "app/core/cResManager.h"
#include "platform/log/Log.h"

namespace Kit {

class Font;
class IParticleSystem;
class ResourceKindHandler;
class Image;
class ImageTexture;
class XMLElement;
class XMLParser;

// A lookup that had to succeed found nothing; mMessage holds the error text.
struct ResourceManagerException : std::exception {
  explicit ResourceManagerException(std::string message) : mMessage(std::move(message)) {}
  std::string mMessage;
};

// The registry of the game's media by string id: records read from the
// resource manifests, sorted into named groups, loaded on first use or a
// group at a time.
class ResourceManager : public IResourceGroupOwner {
 public:
  enum ResourceKind : std::int32_t {
    KindImage = 0,
    KindSound = 1,
    KindFont = 2,
    KindMusic = 3,
    KindParticle = 4
  };

  // One atlas texture, shared by the placements that use it.
  struct AtlasDesc {
    std::weak_ptr<ImageTexture> mTexture;
    std::int32_t mWidth = 1;
    std::int32_t mHeight = 1;
    // Placements recorded in the texture's content.
    std::int32_t mVersion = 0;
    // The texture file, without extension.
    std::string mPath;
    bool mLoaded = false;
  };

  // Where one image lies in an atlas texture.
  struct AtlasInfo {
    std::int32_t mX = 0;
    std::int32_t mY = 0;
    std::int32_t mW = 0;
    std::int32_t mH = 0;
    bool mRotated = false;
    std::shared_ptr<AtlasDesc> mAtlas;
  };

  // One declared resource. free releases what was loaded and keeps the
  // record.
  struct BaseRes {
    virtual ~BaseRes() = default;
    virtual void Free() {}

    ResourceKind mKind = KindMusic;
    std::string mId;
    std::string mGroup;
    std::string mPath;
  };

  // The image reads the stated size, scale, cel size, animation and hot
  // spot from the ImageResourceInfo half.
  struct ImageRes : BaseRes, ImageResourceInfo {
    ImageRes() { mKind = KindImage; }
    void Free() override;

    std::shared_ptr<Image> mImage;
    std::int32_t mRows = 1;
    std::int32_t mCols = 1;
    std::shared_ptr<AtlasInfo> mAtlasInfo;
    bool mPCOnly = false;
    // The file was missing or did not decode: mImage shows the placeholder.
    bool mFileFailed = false;
  };

  struct SoundRes : BaseRes {
    SoundRes() { mKind = KindSound; }
    void Free() override;

    std::int32_t mSoundId = -1;
  };

  struct FontRes : BaseRes {
    FontRes() { mKind = KindFont; }
    void Free() override;

    std::shared_ptr<Font> mFont;
    float mCorScaleX = 1.0f;
    float mCorScaleY = 1.0f;
    bool mUpper = false;
    bool mFiltering = false;
    bool mCorrectCharWidths = false;
  };

  struct ParticleRes : BaseRes {
    ParticleRes() { mKind = KindParticle; }

    std::shared_ptr<IParticleSystem> mTemplate;
  };

  // The records of one kind by id; the map owns them. The group lists
  // point into the maps.
  using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
  using ResList = std::list<BaseRes*>;

  ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Reading the manifests.
  // Takes the new record: into the map when its attributes are read and its
  // id is new, else it is destroyed.
  virtual bool ReadCommonAttributes(const XMLElement& element, std::unique_ptr<BaseRes> record,
                                    ResMap& map);
  virtual bool ParseSoundElement(const XMLElement& element);
  virtual bool ParseMusicElement(const XMLElement& element);
  virtual bool ParseImageElement(const XMLElement& element);
  virtual bool ParseFontElement(const XMLElement& element);
  virtual bool ParseParticleElement(const XMLElement& element);
  virtual bool ParseSetDefaults(const XMLElement& element);
  virtual bool ParseSection();

  void UnloadGroup(const std::string& group) override;
  virtual void FreeGroupResources(ResMap& map, const std::string& group);
  virtual bool LoadImageResource(ImageRes* record, bool sameFileAlpha);
  virtual bool LoadFontResource(FontRes* record);
  virtual bool LoadSoundResource(SoundRes* record);
  virtual bool RestoreTexture(const std::shared_ptr<ImageTexture>& texture, const std::string& path,
                              int width, int height);
  virtual ~ResourceManager();
  virtual bool LoadNextResource();
  virtual void StartLoadGroup(const std::string& group);
  virtual bool LoadGroup(const std::string& group);
  virtual int GetSoundThrow(const std::string& id);
  virtual std::string GetMusicThrow(const std::string& id);
  virtual Font* GetFontThrow(const std::string& id);
  virtual std::shared_ptr<IParticleSystem> GetParticleThrow(const std::string& id);

  // One manifest file into the records; false when it could not be read
  // whole (GetErrorText tells why, with file and line).
  bool LoadResourceManifest(const std::string& path);
  bool ParseResources();
  // Records an error; while a manifest is read the text names its line and
  // file, and the manifest counts as failed.
  void Fail(const std::string& message);
  // Records an error from either thread; answers the text recorded.
  std::string FailShared(const std::string& message);
  // A resource whose file is missing or does not decode: the text becomes
  // the last error and, the first time, joins the load failures and goes to
  // standard error. Neither the group being loaded nor any later one stops.
  void RecordLoadFailure(const std::string& message);
  // The resources that failed to load, each named once however often it
  // was asked for, in the order they failed.
  std::vector<std::string> GetLoadFailures() const;
  // A problem of a manifest's entry that leaves the rest of the manifest
  // and the game running: recorded as a load failure, with the manifest's
  // line and file in the error text and detail beside it in the failures.
  void ReportManifestProblem(const std::string& message, const std::string& detail);

  std::shared_ptr<Image> GetImage(const std::string& id, bool sameFileAlpha = false);
  Image* GetImagePtr(const std::string& id);
  std::shared_ptr<Image> GetImageIfLoaded(const std::string& id);
  bool HasImage(const std::string& id) const;
  ImageRes* FindImageRes(const std::string& id);
  std::shared_ptr<Image> LoadImage(ImageRes* record, bool sameFileAlpha);
  Font* FindFont(const std::string& id);
  Font* GetDefaultFont();
  int GetSoundId(const std::string& id);
  std::shared_ptr<IParticleSystem> CreateParticleSystem(const std::string& id);
  std::shared_ptr<cResInstance> GetResGroup(const std::string& group);
  int CountGroupResources(const std::string& group) override;
  void SetResourceFolder(const std::string& folder);
  void SetAtlasFolder(const std::string& folder);

  // Atlas descriptions: reading one records where its images lie; the atlas
  // texture loads with the first of them. Main thread only.
  bool LoadMetaAtlas(const std::string& name);
  bool ParseMetaAtlas(XMLParser& parser, const std::string& baseName);
  bool ParseAtlasSet(XMLParser& parser, const std::string& baseName, int set);
  bool ParseAtlas(XMLParser& parser, const XMLElement& element, const std::string& baseName,
                  int atlas, int set);
  bool ParseAtlasImage(XMLParser& parser, const XMLElement& element,
                       const std::shared_ptr<AtlasDesc>& atlas);
  ImageRes* FindImageInAtlas(const std::string& path, const std::string& id);
  bool LoadImageFromFiles(std::shared_ptr<Image>& image, const std::string& path,
                          bool sameFileAlpha);

  // An image reference in a binary archive: whether the image exists with a
  // resource record and, when it does, the record's path, which reading
  // resolves through GetImagePtr.
  template <class Archive>
  void SaveImageResourceRef(Archive& archive, Image* image) {
    ImageResourceInfo* const resource = image ? image->GetResource() : nullptr;
    const bool present = resource != nullptr;
    archive << present;
    if (present) {
      const std::string path = static_cast<ImageRes*>(resource)->mPath;
      archive << path;
    }
  }
  template <class Archive>
  void LoadImageResourceRef(Archive& archive, Image*& image) {
    bool present = false;
    archive >> present;
    image = nullptr;
    if (!present) return;
    std::string path;
    archive >> path;
    image = GetImagePtr(path);
  }

  std::string GetErrorText() const {
    const std::lock_guard<std::recursive_mutex> lock(mMapLock);
    return mErrorText;
  }
  bool HadError() const { return mFailed; }

  const ResMap& GetImageMap() const { return RecordsOf(KindImage); }
  const ResMap& GetSoundMap() const { return RecordsOf(KindSound); }
  const ResMap& GetFontMap() const { return RecordsOf(KindFont); }
  const ResMap& GetMusicMap() const { return RecordsOf(KindMusic); }
  const ResMap& GetParticleMap() const { return RecordsOf(KindParticle); }
  // The records of a registered kind.
  ResMap& RecordsOf(ResourceKind kind);
  const ResMap& RecordsOf(ResourceKind kind) const;
  // Held while the maps, the group lists, the error text or a loaded font
  // pointer are read or changed.
  std::recursive_mutex& MapLock() const { return mMapLock; }
  // Held only to read or publish a record's sound id, never across a
  // decode, so a lookup never waits for a long file.
  std::mutex& SoundLock() const { return mSoundLock; }
  // Held while a free sound id is found and decoded into, so two threads
  // never get the same id.
  std::mutex& SoundDecodeLock() { return mSoundDecodeLock; }
  const std::map<std::string, ResList>& GetGroupLists() const { return mGroupLists; }
  cResManager& GetGroupRegistry() { return mGroupRegistry; }

 protected:
  // The maps, group lists and error text are used by the main thread and
  // the loader thread; the lock is never held across a load. Declared
  // first so that it outlives the groups, which may unload at destruction.
  mutable std::recursive_mutex mMapLock;
  mutable std::mutex mSoundLock;
  std::mutex mSoundDecodeLock;
  std::set<std::string> mLoadedGroups;
  // One handler per kind, owning that kind's records (the image, sound,
  // font, music and particle maps), in the order they are freed.
  std::vector<std::unique_ptr<ResourceKindHandler>> mKinds;
  // The parser of the manifest being read; null otherwise.
  std::unique_ptr<XMLParser> mParser;
  std::string mErrorText;
  bool mFailed = false;
  std::vector<std::string> mLoadFailures;
  // Each failure is said and listed once; so is each particle texture
  // that no copy of its effect could find.
  ReportOnce mFailureReports;
  std::string mCurrentGroup;
  std::string mPathPrefix;
  std::string mIdPrefix;
  bool mHadDuplicate = false;
  std::map<std::string, ResList> mGroupLists;
  ResList* mCurrentList = nullptr;
  ResList::iterator mLoadPosition;
  cResManager mGroupRegistry;
  std::map<std::string, std::weak_ptr<cResInstance>> mGroupCache;
  std::string mAtlasTextureFolder;
  std::string mAtlasFolder;

 private:
  // A record for an id no manifest declares: id and path both the given
  // text, no group, no prefix. It leaves the parse state of a manifest or
  // group load alone. Null when the id is taken.
  ImageRes* MakeUndeclaredImage(const std::string& path);
  SoundRes* MakeUndeclaredSound(const std::string& path);
  BaseRes* FindRecord(const ResMap& map, const std::string& id) const;
  ResourceKindHandler& HandlerOf(ResourceKind kind) const;
  ResourceKindHandler* HandlerForElement(const XMLElement& element) const;
  // The image record whose path equals path (extension dropped), ignoring
  // case and separators; a later loaded match wins over an unloaded one.
  ImageRes* FindImageByPath(const std::string& path);
  // The message with the manifest's line and file while one is read.
  std::string WithPosition(const std::string& message) const;
};

}  // namespace Kit
