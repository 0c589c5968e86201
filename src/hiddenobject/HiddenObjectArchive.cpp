/*
 * Writes and reads the parts of a save that cannot be stored as plain data: scenes, clips,
 * pictures, particle systems and the running game are saved as references and found or built again
 * on loading. The innermost cArchiveSession of the thread numbers the scenes, so that several
 * references to one scene load as one scene, and tracks objects made while reading. Each load
 * function reads exactly the fields its save function wrote, in the same order. A reference that
 * could not be restored is refused when saving, and input that does not fit is reported as
 * kDamagedArchive.
 */
#include "hiddenobject/HiddenObjectArchive.h"

#include "hiddenobject/GamesBase.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/transform/TClipContent.h"
#include "particles/hgeParticleSystem.h"
#include "resources/IParticleSystem.h"
#include "resources/ResourceManager.h"
#include "app/core/System.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>

#include <vector>

namespace Kit {

namespace {

// The innermost session of this thread. The sessions form a stack through mOuter, so they have to
// be destroyed in the reverse order of their making and on the same thread.
thread_local cArchiveSession* gSession = nullptr;

// For loading; SessionOrRefuse is the counterpart for saving and differs in the exception, so that
// the caller learns which side failed.
cArchiveSession& SessionOrDamage() {
  if (gSession == nullptr) throw kDamagedArchive;
  return *gSession;
}

cArchiveSession& SessionOrRefuse() {
  if (gSession == nullptr) throw cSaveRefused("a scene written outside a save");
  return *gSession;
}

}  // namespace

void WriteMarker(nsFunctionInfo::OutArchive& archive) {
  std::int32_t marker = kArchiveMarker;
  archive << marker;
}

// A mismatch shows that reader and writer have got out of step, and stops the load before later
// fields are misread.
void CheckMarker(nsFunctionInfo::InArchive& archive) {
  std::int32_t marker = 0;
  archive >> marker;
  if (marker != kArchiveMarker) throw kDamagedArchive;
}

cArchiveSession::cArchiveSession() : mOuter(gSession) { gSession = this; }

cArchiveSession::~cArchiveSession() { gSession = mOuter; }

void cArchiveSession::Abandon() {
  // Innermost first: the objects being read nest, and an inner one is not
  // yet held by the one around it.
  for (auto made = mMade.rbegin(); made != mMade.rend(); ++made) {
    // Skips objects that were read completely and those for which mSelfOwned answers true;
    // destroying these here would free them under another owner.
    if (!made->mRead && !made->mSelfOwned(made->mObject)) made->mDestroy(made->mObject);
  }
  mMade.clear();
}

cArchiveSession* cArchiveSession::Current() { return gSession; }

void cArchiveSession::Read(const void* object, const std::type_info& type) {
  cArchiveSession* const session = Current();
  if (session == nullptr) return;
  // Only the class boost made the object as has read all of its fields.
  for (sMade& made : session->mMade) {
    // The address alone is not enough, since a base part or first member can share it with the
    // whole object. The types are compared by value, not by the address of their type_info.
    if (made.mObject == object && *made.mType == type) made.mRead = true;
  }
}

// Checks a stored count before memory is reserved for it, on the basis that each element takes at
// least one byte. With 100 bytes of input and 40 read, a count of 60 passes and 61 is damage.
// Without a session or a known input nothing is checked.
void cArchiveSession::CheckCount(const std::uint64_t count) {
  cArchiveSession* const session = Current();
  if (session == nullptr || session->mInput == nullptr) return;
  const std::streamoff at = session->mInput->tellg();
  // Ensures that the subtraction below cannot wrap around; adding the count to the position
  // instead could overflow for a huge count.
  if (at < 0 || static_cast<std::uint64_t>(at) > session->mInputSize) throw kDamagedArchive;
  if (count > session->mInputSize - static_cast<std::uint64_t>(at)) throw kDamagedArchive;
}

// Reads the form that boost writes for a std::string, a length and then the bytes, but checks the
// length before the resize.
void LoadText(nsFunctionInfo::InArchive& archive, std::string& text) {
  std::size_t length = 0;
  archive >> length;
  cArchiveSession::CheckCount(length);
  text.resize(length);
  if (length > 0) archive.load_binary(text.data(), length);
}

// Stores UTF-16 units with the low byte first, so the units do not depend on whether wchar_t has
// 16 or 32 bits. The count written ahead is that of units, not of characters.
void SaveWideText(nsFunctionInfo::OutArchive& archive, const std::wstring& text) {
  std::vector<std::uint16_t> units;
  for (const wchar_t character : text) {
    const auto code = static_cast<std::uint32_t>(character);
    if (code > 0xFFFF && code <= 0x10FFFF) {
      // Splits a character above 0xFFFF into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
      // whose upper ten bits 0x3D give 0xD83D and whose lower ten 0x200 give 0xDE00.
      units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(code & 0xFFFF));
    }
  }
  const std::size_t count = units.size();
  archive << count;
  for (const std::uint16_t unit : units) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(unit),
                                    static_cast<unsigned char>(unit >> 8)};
    archive.save_binary(bytes, 2);
  }
}

void LoadWideText(nsFunctionInfo::InArchive& archive, std::wstring& text) {
  std::size_t count = 0;
  archive >> count;
  // Each unit takes two bytes, so this bound is a loose one; input that ends earlier still fails
  // in load_binary.
  cArchiveSession::CheckCount(count);
  text.clear();
  std::uint32_t high = 0;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char bytes[2];
    archive.load_binary(bytes, 2);
    const std::uint32_t unit = bytes[0] | std::uint32_t{bytes[1]} << 8;
    if (unit >= 0xD800 && unit < 0xDC00) {
      high = unit;
      continue;
    }
    if (unit >= 0xDC00 && unit < 0xE000 && high != 0) {
      text.push_back(static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00)));
    } else {
      text.push_back(static_cast<wchar_t>(unit));
    }
    // Forgets the high unit after each character, so only two neighbouring units can form a pair.
    high = 0;
  }
}

void cArchiveSession::SaveScene(nsFunctionInfo::OutArchive& archive,
                                const std::shared_ptr<Scene>& scene) {
  std::int32_t number = -1;
  // A scene built by code could not be read back.
  if (scene && scene->mFilePath.empty()) throw cSaveRefused("a scene not loaded from a file");
  if (scene) {
    // A scene's path is written only the first time; later references are the number alone. Saving
    // scenes A, B and A gives 0 with A's path, 1 with B's path, then just 0.
    const auto known = mSceneNumbers.find(scene.get());
    if (known != mSceneNumbers.end()) {
      number = known->second;
      archive << number;
      return;
    }
    number = static_cast<std::int32_t>(mScenes.size());
    mSceneNumbers[scene.get()] = number;
    // Holding the scene keeps its address from being reused during the session, which the map
    // keyed by address relies on.
    mScenes.push_back(scene);
  }
  archive << number;
  if (scene) archive << scene->mFilePath;
}

std::shared_ptr<Scene> cArchiveSession::LoadScene(nsFunctionInfo::InArchive& archive) {
  std::int32_t number = -1;
  archive >> number;
  // -1 stands for no scene, and no path follows it.
  if (number == -1) return nullptr;
  if (number >= 0 && number < static_cast<std::int32_t>(mScenes.size())) {
    return mScenes[static_cast<std::size_t>(number)];
  }
  // New scenes are numbered in order, so the only valid unknown number is the next one; with two
  // scenes loaded that is 2, and 3 or -2 is damage.
  if (number != static_cast<std::int32_t>(mScenes.size())) throw kDamagedArchive;
  std::string path;
  LoadText(archive, path);
  std::shared_ptr<Scene> scene = Scene::Create();
  if (!scene->LoadSceneFile(path)) throw kDamagedArchive;
  // Entered only after the file has loaded, at the index that equals its number, so later
  // references find this same scene.
  mScenes.push_back(scene);
  return scene;
}

void SaveSceneRef(nsFunctionInfo::OutArchive& archive, const std::shared_ptr<Scene>& scene) {
  SessionOrRefuse().SaveScene(archive, scene);
}

std::shared_ptr<Scene> LoadSceneRef(nsFunctionInfo::InArchive& archive) {
  return SessionOrDamage().LoadScene(archive);
}

// Only the presence is written, not the game: loading connects to the game that is current then.
void SaveGameRef(nsFunctionInfo::OutArchive& archive, bool present) { archive << present; }

namespace {

std::shared_ptr<TakeUseGamesBase> CurrentTakeUseGame() {
  auto* const game = dynamic_cast<TakeUseGamesBase*>(GetCurrentGame());
  return game ? game->GetSelf() : nullptr;
}

}  // namespace

std::shared_ptr<TakeUseGamesBase> LoadGameRef(nsFunctionInfo::InArchive& archive) {
  bool present = false;
  archive >> present;
  // Without a suitable current game the result is null, while LoadRunningGame treats the same case
  // as damage.
  return present ? CurrentTakeUseGame() : nullptr;
}

void SaveRunningGame(nsFunctionInfo::OutArchive& archive, const GamesBase* game) {
  // The flag cannot tell which game was meant, so a callback bound to another game would come back
  // bound to the current one.
  if (game != nullptr && game != GetCurrentGame()) {
    throw cSaveRefused("a callback bound to a game that is not the current one");
  }
  SaveGameRef(archive, game != nullptr);
}

std::shared_ptr<TakeUseGamesBase> LoadRunningGame(nsFunctionInfo::InArchive& archive) {
  bool present = false;
  archive >> present;
  if (!present) return nullptr;
  std::shared_ptr<TakeUseGamesBase> game = CurrentTakeUseGame();
  if (!game) throw kDamagedArchive;
  return game;
}

namespace {

// The cast to void gives the address of the complete object, so pointers to different bases of one
// object compare equal. The address searched for has to be of that kind too.
const void* Identity(const TClipContent* content) { return dynamic_cast<const void*>(content); }

// The clip below top that is the object (or holds it as its content),
// with its dotted path.
bool FindClipPart(const ClipBase::Ptr& top, const void* object, const std::string& path,
                  std::string& found, bool& content, ClipBase::Ptr& clip) {
  if (!top) return false;
  const std::string here = path.empty() ? top->GetName() : path + "." + top->GetName();
  const std::shared_ptr<TClipContent> held = top->GetContent();
  // Depth first, with a clip tested before its children. If the object is the clip itself, content
  // becomes false; if it is what the clip holds, true.
  if (Identity(top.get()) == object || (held && Identity(held.get()) == object)) {
    found = here;
    content = Identity(top.get()) != object;
    clip = top;
    return true;
  }
  for (const ClipBase::Ptr& child : top->GetChildren()) {
    if (FindClipPart(child, object, here, found, content, clip)) return true;
  }
  return false;
}

}  // namespace

void SaveClipPart(nsFunctionInfo::OutArchive& archive, const void* object) {
  cArchiveSession& session = SessionOrRefuse();
  if (object == nullptr) {
    // A null object is written as a missing scene with nothing after it, which LoadClipPart turns
    // into an empty part.
    session.SaveScene(archive, nullptr);
    return;
  }
  // A copy, so adding the current scene as a further place to search does not disturb the
  // session's numbering. SaveScene numbers it only if the object is found there.
  std::vector<std::shared_ptr<Scene>> scenes = session.GetScenes();
  if (auto* const game = dynamic_cast<TakeUseGamesBase*>(GetCurrentGame())) {
    if (std::shared_ptr<Scene> current = game->GetCurrentScene()) scenes.push_back(current);
  }
  for (const std::shared_ptr<Scene>& scene : scenes) {
    std::string path;
    bool content = false;
    ClipBase::Ptr clip;
    if (!scene) continue;
    if (!FindClipPart(scene->mRoot, object, "", path, content, clip) &&
        !FindClipPart(scene->mLibrary, object, "", path, content, clip)) {
      continue;
    }
    // A sibling of the same name before it would be found instead.
    if (scene->GetClip(path) != clip) {
      throw cSaveRefused("the clip " + path + " shares its path with another");
    }
    // LoadClipPart reads scene, path and content flag in this order.
    session.SaveScene(archive, scene);
    archive << path;
    archive << content;
    return;
  }
  throw cSaveRefused("a callback bound to something in no scene of the save");
}

sClipPart LoadClipPart(nsFunctionInfo::InArchive& archive) {
  const std::shared_ptr<Scene> scene = SessionOrDamage().LoadScene(archive);
  if (!scene) return {};
  std::string path;
  LoadText(archive, path);
  sClipPart part;
  archive >> part.mContent;
  part.mClip = scene->GetClip(path);
  // The scene was loaded from its file, so a path to a clip that the file does not produce ends
  // here.
  if (!part.mClip) throw kDamagedArchive;
  return part;
}

void SavePictureRef(nsFunctionInfo::OutArchive& archive,
                    const std::shared_ptr<TImageExRenderable>& picture) {
  const bool present = picture != nullptr;
  archive << present;
  // Only the image name is kept. Loading makes a new picture each time, so two references to one
  // picture come back as two pictures.
  if (present) archive << picture->GetImageName();
}

std::shared_ptr<TImageExRenderable> LoadPictureRef(nsFunctionInfo::InArchive& archive) {
  bool present = false;
  archive >> present;
  if (!present) return nullptr;
  std::string imageId;
  LoadText(archive, imageId);
  auto picture = std::make_shared<TImageExRenderable>(imageId);
  picture->SetBlending(true);
  return picture;
}

void SaveParticleRef(nsFunctionInfo::OutArchive& archive,
                     const std::shared_ptr<HGE::hgeParticleSystem>& system) {
  const bool present = system != nullptr;
  archive << present;
  // Only the resource id is kept, so the loaded system is newly created and does not have the old
  // one's position or progress.
  if (present) archive << system->GetResourceId();
}

std::shared_ptr<HGE::hgeParticleSystem> LoadParticleRef(nsFunctionInfo::InArchive& archive) {
  bool present = false;
  archive >> present;
  if (!present) return nullptr;
  std::string id;
  LoadText(archive, id);
  const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
  // Tested only after the id has been read, so the archive stands at the next field even when no
  // system can be made.
  if (!resources) return nullptr;
  return std::dynamic_pointer_cast<HGE::hgeParticleSystem>(resources->CreateParticleSystem(id));
}

}  // namespace Kit
