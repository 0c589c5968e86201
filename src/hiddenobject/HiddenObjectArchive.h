#pragma once

// What the library's save-game archives need beside boost's own records:
// the marker that brackets the fields of the scene objects, and the
// references by which an archive names things it does not hold itself (the
// location scenes, the game, the items' pictures and particle systems).
//
// Every library archive is written and read inside one cArchiveSession.
// The session numbers the scenes it meets, so that a scene shared by a
// location, its objects and its hints is named once, and, while reading,
// it remembers every object the archive makes: a damaged archive stops in
// the middle of an object, which boost then neither finishes nor frees,
// and the session releases it (it may hold a table entry and a button).

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "profile/SavedFields.h"

namespace HGE {
class hgeParticleSystem;
}

namespace Kit {

class ClipBase;
class GamesBase;
class Scene;
class TImageExRenderable;
class TakeUseGamesBase;

// What the reader of a damaged archive throws.
inline constexpr int kDamagedArchive = 0;

// What the writer throws for something it cannot write so that it reads
// back (the save then fails as a whole); it says what refused.
class cSaveRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
inline constexpr std::int32_t kArchiveMarker = 0x12345678;

void WriteMarker(nsFunctionInfo::OutArchive& archive);
// Throws kDamagedArchive when the int read differs from the marker.
void CheckMarker(nsFunctionInfo::InArchive& archive);

class cArchiveSession {
 public:
  cArchiveSession();
  cArchiveSession(const cArchiveSession&) = delete;
  cArchiveSession& operator=(const cArchiveSession&) = delete;
  ~cArchiveSession();

  // The innermost open session; null outside one.
  static cArchiveSession* Current();

  // Every object the archive makes, as boost makes it (before its fields
  // are read), and again once its own class has read the last field.
  template <class T>
  static void Made(T* object) {
    if (cArchiveSession* const session = Current()) {
      session->mMade.push_back({object, &typeid(T), &Destroy<T>, &SelfOwned<T>, false});
    }
  }
  static void Read(const void* object, const std::type_info& type);
  // The stream being read and its size: no string or list it holds can
  // have more bytes or elements than are left in it.
  void SetInput(std::istream& input, std::uint64_t size) {
    mInput = &input;
    mInputSize = size;
  }
  // Throws kDamagedArchive for a count above the bytes left in the current
  // session's input (every element takes at least one byte), before
  // anything is made for it.
  static void CheckCount(std::uint64_t count);
  // The archive was read to its end: the objects belong to their owners.
  // Answers the scenes it named, which the reader keeps for the callbacks
  // and references that point into them.
  std::vector<std::shared_ptr<Scene>> Finish() {
    mMade.clear();
    return mScenes;
  }
  // Reading stopped: frees every object left half-made, except one that
  // has read a pointer to itself, which boost's own record of shared
  // objects then holds and frees with the archive. Call it while the
  // archive still exists.
  void Abandon();

  // A scene: -1 for none; else its number in this archive, followed the
  // first time by the file its clips were loaded from. Reading loads that
  // file once per archive; a scene that cannot be loaded damages the archive.
  // Writing a scene that was not loaded from a file throws cSaveRefused.
  void SaveScene(nsFunctionInfo::OutArchive& archive, const std::shared_ptr<Scene>& scene);
  std::shared_ptr<Scene> LoadScene(nsFunctionInfo::InArchive& archive);
  // The scenes named so far, in their numbers' order.
  const std::vector<std::shared_ptr<Scene>>& GetScenes() const { return mScenes; }

 private:
  struct sMade {
    void* mObject;
    const std::type_info* mType;
    void (*mDestroy)(void*);
    bool (*mSelfOwned)(const void*);
    bool mRead;
  };
  template <class T>
  static void Destroy(void* object) {
    delete static_cast<T*>(object);
  }
  template <class T>
  static bool SelfOwned(const void* object) {
    if constexpr (requires(const T& t) { t.mSelf.lock(); }) {
      const auto self = static_cast<const T*>(object)->mSelf.lock();
      return self && dynamic_cast<const void*>(self.get()) == object;
    } else {
      return false;
    }
  }

  cArchiveSession* mOuter;
  std::istream* mInput = nullptr;
  std::uint64_t mInputSize = 0;
  std::vector<sMade> mMade;
  std::map<const Scene*, std::int32_t> mSceneNumbers;
  std::vector<std::shared_ptr<Scene>> mScenes;
};

// A string in the archive's own form (its length as eight bytes, then its
// bytes), read with its length checked against the session's limit.
void LoadText(nsFunctionInfo::InArchive& archive, std::string& text);
// A wide string as the archive's wide-string form holds it where wide
// characters are 16 bits: the count of UTF-16 units as eight bytes, then
// the units, two bytes each; characters beyond 16 bits take two units.
void SaveWideText(nsFunctionInfo::OutArchive& archive, const std::wstring& text);
void LoadWideText(nsFunctionInfo::InArchive& archive, std::wstring& text);

// The session's scene records; outside a session they throw
// (kDamagedArchive reading, cSaveRefused writing), since nothing could
// number the scenes.
void SaveSceneRef(nsFunctionInfo::OutArchive& archive, const std::shared_ptr<Scene>& scene);
std::shared_ptr<Scene> LoadSceneRef(nsFunctionInfo::InArchive& archive);

// The game: a flag; reading gives the current game when it is a
// take-and-use game.
void SaveGameRef(nsFunctionInfo::OutArchive& archive, bool present);
std::shared_ptr<TakeUseGamesBase> LoadGameRef(nsFunctionInfo::InArchive& archive);
// The game a callback is bound to, in the same record: writing a game that
// is not the current one refuses; reading it back without a current
// take-and-use game damages the archive (the callback would call nothing).
void SaveRunningGame(nsFunctionInfo::OutArchive& archive, const GamesBase* game);
std::shared_ptr<TakeUseGamesBase> LoadRunningGame(nsFunctionInfo::InArchive& archive);

// A clip, or the content of a clip, of a scene of the archive: the scene's
// record (-1 for none), then the clip's dotted path and whether the content
// is meant. Writing refuses an object that is in no scene of the archive or
// of the current game, or whose path names another clip first.
void SaveClipPart(nsFunctionInfo::OutArchive& archive, const void* object);
struct sClipPart {
  std::shared_ptr<ClipBase> mClip;
  bool mContent = false;
};
// A path the scene does not have damages the archive.
sClipPart LoadClipPart(nsFunctionInfo::InArchive& archive);

// A picture: a flag and its image id; reading makes a blended picture of
// that image, as an item makes its pictures.
void SavePictureRef(nsFunctionInfo::OutArchive& archive,
                    const std::shared_ptr<TImageExRenderable>& picture);
std::shared_ptr<TImageExRenderable> LoadPictureRef(nsFunctionInfo::InArchive& archive);

// A particle system: a flag and its resource id; reading makes a new
// system of that resource, or none when the resource is unknown.
void SaveParticleRef(nsFunctionInfo::OutArchive& archive,
                     const std::shared_ptr<HGE::hgeParticleSystem>& system);
std::shared_ptr<HGE::hgeParticleSystem> LoadParticleRef(nsFunctionInfo::InArchive& archive);

}  // namespace Kit
