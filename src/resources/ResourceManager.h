#pragma once

#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Renderer/ImageResourceInfo.h"
#include "app/core/IResourceGroupOwner.h"
#include "app/core/cResManager.h"

namespace Kit {

class Font;
class IParticleSystem;
class Image;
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
  enum ResourceKind : std::int32_t { KindImage = 0, KindSound = 1, KindFont = 2, KindMusic = 3, KindParticle = 4 };

  struct AtlasInfo;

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

  using ResMap = std::map<std::string, BaseRes*>;
  using ResList = std::list<BaseRes*>;

  ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Reading the manifests.
  virtual bool ReadCommonAttributes(const XMLElement& element, BaseRes* record, ResMap& map);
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
  // file. Any recorded error is a failure.
  void Fail(const std::string& message);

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

  std::string GetErrorText() const { return mErrorText; }
  bool HadError() const { return mFailed; }

  const ResMap& GetImageMap() const { return mImageMap; }
  const ResMap& GetSoundMap() const { return mSoundMap; }
  const ResMap& GetFontMap() const { return mFontMap; }
  const ResMap& GetMusicMap() const { return mMusicMap; }
  const ResMap& GetParticleMap() const { return mParticleMap; }
  const std::map<std::string, ResList>& GetGroupLists() const { return mGroupLists; }
  cResManager& GetGroupRegistry() { return mGroupRegistry; }

 protected:
  std::set<std::string> mLoadedGroups;
  ResMap mImageMap;
  ResMap mSoundMap;
  ResMap mFontMap;
  ResMap mMusicMap;
  ResMap mParticleMap;
  XMLParser* mParser = nullptr;
  std::string mErrorText;
  bool mFailed = false;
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
};

}  // namespace Kit
