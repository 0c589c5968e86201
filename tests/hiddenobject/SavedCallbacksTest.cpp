// Every registered entry of the library and the framework, bound to a real
// object of a location loaded from a file, saved, read back into a fresh
// game and called: the loaded callback does what the original did.

#include "HoTestGame.h"

#include "animation/MotionControlers.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "animation/elements/AnimationSceneElements.h"
#include "clip/SceneElements.h"
#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/MinigamePointer.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "hiddenobject/RegisterNamedFunctions.h"
#include "hiddenobject/SavedObjects.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using nsFunctionInfo::sBoundCall;
using nsFunctionInfo::sOpenCall;

namespace {

// KIT_TEST_DATA picks the data folder; without it the path is relative, so the tests then depend
// on the working directory. The Bound.xml path built here also ends up inside saved records, which
// is why the golden test below calls this function again to fill in its placeholder.
std::string DataFile(const std::string& name) {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/hiddenobject/" + name;
}

// A game whose location is the fixture scene, read from its file.
struct Bench {
  // EXPECT is used because the ASSERT macros return from the function, which a constructor cannot
  // do. A failed load is therefore reported while construction goes on.
  Bench() {
    world.AddImage("IMG_CUP", 16.0f, 16.0f);
    EXPECT_TRUE(world.game->LoadLocation(world.location, DataFile("Bound.xml")));
  }
  Kit::Scene& Scene() const { return *world.location->mScene; }
  // The path must name an existing clip, since the result of GetClip is dereferenced directly.
  // Content of another type comes back as null, so T has to match what the fixture scene holds at
  // that path.
  template <class T>
  std::shared_ptr<T> Content(const std::string& path) const {
    return std::dynamic_pointer_cast<T>(Scene().GetClip(path)->GetContent());
  }
  Kit::ClipBase::Ptr Clip(const std::string& path) const { return Scene().GetClip(path); }

  HoTest::World world;
};

// What the player would see change: the clips and contents every entry
// works on.
std::string Look(const Kit::Scene& scene) {
  const Kit::ClipBase::Ptr walker = scene.GetClip("_root.Room.Walker");
  const auto lamp = std::dynamic_pointer_cast<Kit::TImageExRenderable>(
      scene.GetClip("_root.Room.Lamp")->GetContent());
  const auto glow =
      std::dynamic_pointer_cast<Kit::TFaderInf>(scene.GetClip("_root.Room.Glow")->GetContent());
  // The line is compared as text, so numbers count as equal when they agree to three decimals. A
  // new entry that changes some other property of these clips needs that property added here, or
  // its round trip would pass without the change being compared. The buffer cuts longer text at
  // 399 characters.
  char line[400];
  std::snprintf(line, sizeof line,
                "walker %.3f,%.3f rot %.3f scale %.3f,%.3f | lamp %d %d | glow %.3f %d %d %d | "
                "arrow %d %d",
                walker->GetWorldPosition().x, walker->GetWorldPosition().y, walker->GetRotation(),
                walker->GetScale().x, walker->GetScale().y, lamp->IsVisible(),
                scene.GetClip("_root.Room.Lamp")->IsVisible(), glow->GetAlpha(), glow->IsFadingIn(),
                glow->IsRunning(), glow->IsStopped(),
                scene.GetClip("_root.Room.Arrow.OVER")->IsVisible(),
                scene.GetClip("_root.Room.Arrow.OUT")->IsVisible());
  return line;
}

// The inner block ends the archive and then the session before the bytes are taken from the
// stream, so whatever the archive still holds back has been written. With no_header the record
// begins at byte 0, which the tests that look at fixed offsets rely on; Read must pass the same
// flag.
template <class Signature>
std::string Write(const std::function<Signature>& callback) {
  std::ostringstream out;
  {
    Kit::cArchiveSession session;
    boost::archive::binary_oarchive archive(out, boost::archive::no_header);
    Kit::nsSavedObjects::SaveCallback(archive, callback);
  }
  return out.str();
}

// Read as a save is: the scenes the record names are kept for it.
template <class Signature>
std::function<Signature> Read(const std::string& bytes,
                              std::vector<std::shared_ptr<Kit::Scene>>& scenes) {
  // The session is declared before the archive in order to outlive it, and it receives the stream
  // and the total size before the archive starts reading.
  Kit::cArchiveSession session;
  std::istringstream in(bytes);
  session.SetInput(in, bytes.size());
  boost::archive::binary_iarchive archive(in, boost::archive::no_header);
  std::function<Signature> callback;
  Kit::nsSavedObjects::LoadCallback(archive, callback);
  // Finish hands over the scenes that were read, replacing what the vector held. The caller must
  // keep them as long as it uses the callback, because a binding may hold a raw pointer to a clip
  // inside one of them.
  scenes = session.Finish();
  return callback;
}

// Calls the callback and tells what it answered.
std::string Call(const std::function<void()>& f) {
  // A void callback has no answer, so its comparison rests on Look and on the case's object
  // function. The overload is picked by the exact signature of the std::function passed in.
  f();
  return "";
}
std::string Call(const std::function<bool()>& f) { return f() ? "true" : "false"; }
// Only the presence of a fader is told. The two games own different objects, so comparing
// addresses would fail even for a correct callback.
std::string Call(const std::function<std::shared_ptr<Kit::TFaderInf>()>& f) {
  return f() ? "fader" : "none";
}
std::string Call(const std::function<void(float)>& f) {
  // Open calls get their step here, at the call; bound ones carry it in the record. The same 0.5
  // is used before and after the round trip, so the results can be compared.
  f(0.5f);
  return "";
}

// One entry: how a game binds it, and what of the bound object (beside
// the scene) its call changes.
template <class Signature>
struct Case {
  const char* name;
  // Runs once, on the first game only. The objects it binds must come from the given Bench or be
  // created here, so that the loaded callback can get its state from nowhere but the record.
  std::function<std::function<Signature>(Bench&)> bind;
  // The default answers an empty string, which suits entries whose effect shows in the scene.
  // Entries that change a field of their own object supply a function that reads the object back
  // out of the callback.
  std::function<std::string(const std::function<Signature>&)> object = [](const auto&) {
    return std::string();
  };
};

struct SavedCallbacksTest : ::testing::Test {
  void SetUp() override {
    // SetUp runs before each test, so these registrations are repeated within one process. They
    // have to come before a Bench loads its scene and before any callback is written or read by
    // name.
    Kit::RegisterClipSceneElements();
    Kit::RegisterAnimationSceneElements();
    Kit::RegisterHiddenObjects();
    Kit::RegisterNamedFunctions();
  }

  // Saved, then called in the first game; read back into a second game
  // (the first one gone) and called there: the same answer, the same
  // scene, the same object state.
  template <class Signature>
  void RoundTrip(const Case<Signature>& c) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    std::string before;
    {
      Bench first;
      const std::function<Signature> callback = c.bind(first);
      ASSERT_TRUE(callback);
      // rfind with position 0 is a prefix test: it yields 0 only if the registered name starts
      // with c.name. A name with a suffix, such as "cScaleControler::mUpdate2", passes as well.
      EXPECT_EQ(nsFunctionInfo::FindFunctionName(callback).rfind(c.name, 0), 0u);
      // The record is taken before the call, so it holds the untouched state. Written afterwards,
      // it would carry the effect already, and the loaded callback would apply it a second time.
      bytes = Write(callback);
      before = Call(callback) + " | " + Look(first.Scene()) + " | " + c.object(callback);
    }
    // The second game is built only after the block above has destroyed the first, and before the
    // read, so a game bound in the record can be resolved only to this one.
    Bench second;
    std::vector<std::shared_ptr<Kit::Scene>> scenes;
    const std::function<Signature> loaded = Read<Signature>(bytes, scenes);
    ASSERT_TRUE(loaded);
    // The game works on the scene the save named, as a resumed location's.
    if (!scenes.empty()) {
      // Look reads the location's scene, which at this point is the second game's own copy from
      // the file. A callback bound to clips of the restored scene would leave that copy unchanged,
      // so the restored one takes its place and the location is set as current again. Records that
      // yield no scene keep the copy.
      second.world.location->mScene = scenes.front();
      second.world.game->SetCurrentSubGame(second.world.location);
    }
    EXPECT_EQ(Call(loaded) + " | " + Look(second.Scene()) + " | " + c.object(loaded), before);
  }
};

// An archive's string: its length as eight bytes, then its bytes.
std::string ArchiveString(const std::string& text) {
  // The lowest byte comes first. The placeholder below has 29 characters, so its length is written
  // as 1d followed by seven zero bytes; a text of 300 characters would start with 2c 01.
  std::string length(8, '\0');
  for (std::size_t i = 0; i < 8; ++i) length[i] = static_cast<char>(text.size() >> (8 * i));
  return length + text;
}

// The search includes the length prefix, so length and text are replaced together and stay
// consistent. Only the first occurrence is replaced; without one the bytes come back unchanged,
// and a comparison with a real record then shows the difference.
std::string WithScenePath(std::string bytes, const std::string& path) {
  const std::string placeholder = ArchiveString("@DATA@/hiddenobject/Bound.xml");
  const std::size_t at = bytes.find(placeholder);
  if (at != std::string::npos) bytes.replace(at, placeholder.size(), ArchiveString(path));
  return bytes;
}

// target answers null unless both template arguments match the stored type exactly: a binding made
// with shared_ptr<BaseObject> is not found as shared_ptr<ActiveObject>. The pointer leads into f
// itself and is valid only as long as f is unchanged and alive.
template <class MF, class Object>
auto BoundOf(const std::function<void()>& f) {
  return f.template target<sBoundCall<MF, Object>>();
}

}  // namespace

TEST_F(SavedCallbacksTest, EveryFrameworkEntryDoesTheSameAfterItsRoundTrip) {
  RoundTrip<void()>({"TTransform::mTTransformSetTranslationAbsolute", [](Bench& b) {
                       // The clip is bound by raw pointer, so the binding does not keep it alive.
                       // In the first game the Bench's scene owns it; after the read the scenes
                       // vector in RoundTrip does.
                       return sBoundCall<void (Kit::TTransform::*)(float, float), Kit::TTransform*>{
                           &Kit::TTransform::mTTransformSetTranslationAbsolute,
                           b.Clip("_root.Room.Walker").get(),
                           {30.0f, 40.0f}};
                     }});
  RoundTrip<void()>({"TImageExRenderable::mSetVisible", [](Bench& b) {
                       using MF = void (Kit::TImageExRenderable::*)(bool);
                       return sBoundCall<MF, std::shared_ptr<Kit::TImageExRenderable>>{
                           &Kit::TImageExRenderable::mSetVisible,
                           b.Content<Kit::TImageExRenderable>("_root.Room.Lamp"),
                           {false}};
                     }});
  // sOpenCall binds the member and the object but leaves the float to the caller, hence the
  // void(float) signature. sBoundCall, used in the neighbouring cases, also stores the arguments
  // and is called with none.
  RoundTrip<void(float)>({"cFaderControler2::mUpdate", [](Bench& b) {
                            auto controler = std::make_shared<Kit::cFaderControler2>();
                            controler->mSpeed = 0.5f;
                            controler->mFader = b.Content<Kit::TFader>("_root.Room.Glow");
                            return sOpenCall<void (Kit::cFaderControler2::*)(float),
                                             std::shared_ptr<Kit::cFaderControler2>>{
                                &Kit::cFaderControler2::mUpdate, controler};
                          }});
  RoundTrip<void(float)>({"cFaderControler::mUpdate", [](Bench& b) {
                            auto controler = std::make_shared<Kit::cFaderControler>();
                            controler->mSpeed = 0.25f;
                            controler->mTarget = b.Content<Kit::TFader>("_root.Room.Glow");
                            return sOpenCall<void (Kit::cFaderControler::*)(float),
                                             std::shared_ptr<Kit::cFaderControler>>{
                                &Kit::cFaderControler::mUpdate, controler};
                          }});
  RoundTrip<void()>({"cMoveControler::mUpdate", [](Bench& b) {
                       auto controler = std::make_shared<Kit::cMoveControler>();
                       // The two speeds differ in size and sign, so a record that swapped the axes
                       // or dropped one of them would not go unnoticed.
                       controler->mSpeedX = 10.0f;
                       controler->mSpeedY = -4.0f;
                       controler->mTarget = b.Clip("_root.Room.Walker");
                       return sBoundCall<void (Kit::cMoveControler::*)(float),
                                         std::shared_ptr<Kit::cMoveControler>>{
                           &Kit::cMoveControler::mUpdate, controler, {0.5f}};
                     }});
  RoundTrip<void()>({"cRotationControler::mUpdate", [](Bench& b) {
                       auto controler = std::make_shared<Kit::cRotationControler>();
                       controler->mSpeed = 90.0f;
                       controler->mTarget = b.Clip("_root.Room.Walker");
                       return sBoundCall<void (Kit::cRotationControler::*)(float),
                                         std::shared_ptr<Kit::cRotationControler>>{
                           &Kit::cRotationControler::mUpdate, controler, {0.5f}};
                     }});
  RoundTrip<void(float)>({"cScaleControler::mUpdate", [](Bench& b) {
                            auto controler = std::make_shared<Kit::cScaleControler>();
                            controler->mSpeedX = 2.0f;
                            controler->mSpeedY = 1.0f;
                            controler->mTarget = b.Clip("_root.Room.Walker");
                            return sOpenCall<void (Kit::cScaleControler::*)(float),
                                             std::shared_ptr<Kit::cScaleControler>>{
                                &Kit::cScaleControler::mUpdate, controler};
                          }});
  RoundTrip<void()>(
      {"PathWalker::mUpdate",
       [](Bench& b) {
         auto walker = std::make_shared<Kit::PathWalker>(b.Clip("_root.Room.Walker"));
         // Two different paths are queued so that the record has to carry a sequence. Losing the
         // second one need not show in the walker's position after a single step, so the object
         // function adds the path count to the comparison.
         walker->AddCirclePath(Kit::CirclePath(10.0f, 0.0f, 180.0f, 40.0f));
         walker->AddCirclePath(Kit::CirclePath(20.0f, 180.0f, 180.0f, 80.0f));
         return sBoundCall<void (Kit::PathWalker::*)(float), std::shared_ptr<Kit::PathWalker>>{
             &Kit::PathWalker::mUpdate, walker, {0.5f}};
       },
       [](const std::function<void()>& f) {
         using MF = void (Kit::PathWalker::*)(float);
         return std::to_string(
             BoundOf<MF, std::shared_ptr<Kit::PathWalker>>(f)->mObject->GetPathCount());
       }});
}

TEST_F(SavedCallbacksTest, EveryGameEntryDoesTheSameAfterItsRoundTrip) {
  using G = Kit::GamesBase;
  using Weak = std::weak_ptr<Kit::Scene>;
  RoundTrip<bool()>({"GamesBase::mEnableImageA", [](Bench& b) {
                       // The game's functions take the clip name without the "_root." that GetClip
                       // paths start with: "Room.Lamp" here is "_root.Room.Lamp" in Look. This
                       // form passes no scene, unlike the B form below, whose weak pointer to a
                       // scene has to survive the save too.
                       return sBoundCall<bool (G::*)(std::string, bool), G*>{
                           &G::mEnableImageA, b.world.game.get(), {"Room.Lamp", false}};
                     }});
  RoundTrip<bool()>({"GamesBase::mEnableImageB", [](Bench& b) {
                       return sBoundCall<bool (G::*)(std::string, Weak, bool), G*>{
                           &G::mEnableImageB,
                           b.world.game.get(),
                           {"Room.Arrow.OUT", b.world.location->mScene, false}};
                     }});
  RoundTrip<std::shared_ptr<Kit::TFaderInf>()>(
      {"GamesBase::mStartFaderA", [](Bench& b) {
         using MF = std::shared_ptr<Kit::TFaderInf> (G::*)(std::string, float, bool);
         // This signature returns the fader, so Call adds "fader" or "none" to the comparison. The
         // NR entries below return void and are judged by the glow's state alone.
         return sBoundCall<MF, G*>{&G::mStartFaderA, b.world.game.get(), {"Room.Glow", 0.5f, true}};
       }});
  RoundTrip<std::shared_ptr<Kit::TFaderInf>()>(
      {"GamesBase::mStartFaderB", [](Bench& b) {
         using MF = std::shared_ptr<Kit::TFaderInf> (G::*)(std::string, Weak, float, bool);
         return sBoundCall<MF, G*>{&G::mStartFaderB,
                                   b.world.game.get(),
                                   {"Room.Glow", b.world.location->mScene, 0.25f, false}};
       }});
  RoundTrip<void()>({"GamesBase::mStartFaderNRA", [](Bench& b) {
                       return sBoundCall<void (G::*)(std::string, float, bool), G*>{
                           &G::mStartFaderNRA, b.world.game.get(), {"Room.Glow", 0.75f, true}};
                     }});
  RoundTrip<void()>({"GamesBase::mStartFaderNRB", [](Bench& b) {
                       return sBoundCall<void (G::*)(std::string, Weak, float, bool), G*>{
                           &G::mStartFaderNRB,
                           b.world.game.get(),
                           {"Room.Glow", b.world.location->mScene, 0.5f, true}};
                     }});
  RoundTrip<bool()>({"GamesBase::mPauseParticleA", [](Bench& b) {
                       // Look shows that the lamp's content is an image, so this compares the
                       // answer the game gives for a clip without a particle. The same holds for
                       // mFireParticle below, which names the glow, a fader.
                       return sBoundCall<bool (G::*)(std::string, bool), G*>{
                           &G::mPauseParticleA, b.world.game.get(), {"Room.Lamp", true}};
                     }});
  RoundTrip<bool()>({"GamesBase::mPauseParticleB", [](Bench& b) {
                       return sBoundCall<bool (G::*)(std::string, Weak, bool), G*>{
                           &G::mPauseParticleB,
                           b.world.game.get(),
                           {"Room.Lamp", b.world.location->mScene, true}};
                     }});
  RoundTrip<bool()>({"GamesBase::mFireParticle", [](Bench& b) {
                       return sBoundCall<bool (G::*)(std::string), G*>{
                           &G::mFireParticle, b.world.game.get(), {"Room.Glow"}};
                     }});
  RoundTrip<void()>({"GamesBase::mFinishFader", [](Bench& b) {
                       return sBoundCall<void (G::*)(std::string, bool, bool), G*>{
                           &G::mFinishFader, b.world.game.get(), {"Room.Glow", false, true}};
                     }});
  // A shared game is the game too.
  RoundTrip<void()>({"GamesBase::mStartFaderNRA", [](Bench& b) {
                       // The object's type is part of the binding's type, so the shared pointer
                       // makes a different std::function target from the raw G* above, although
                       // both go by the same registered name.
                       return sBoundCall<void (G::*)(std::string, float, bool), std::shared_ptr<G>>{
                           &G::mStartFaderNRA, b.world.game, {"Room.Glow", 0.5f, false}};
                     }});
}

TEST_F(SavedCallbacksTest, EveryLibraryObjectEntryDoesTheSameAfterItsRoundTrip) {
  RoundTrip<void()>({"TakeUseGamesBase::mEnableArrow", [](Bench& b) {
                       auto door = b.world.MakeObject<Kit::ActiveObject>("Door");
                       // Here the game makes the binding itself and the test copies it out of the
                       // door's enter hook. This checks that a hook set in play can be saved, and
                       // not just one spelled out by hand.
                       b.world.game->BindArrowToObject(door, "Room.Arrow", &b.Scene());
                       return door->mEnterHook;
                     }});
  RoundTrip<void()>(
      {"BaseObject::mSetActive",
       [](Bench& b) {
         auto door = b.world.MakeObject<Kit::ActiveObject>("Door");
         b.world.location->mObjects.push_back(door);
         // The door is bound as a pointer to its base, and the save has to bring the object back
         // through that pointer. A door named "Door" whose mActive is false is told as "Door
         // inactive", so a lost name shows as well as a lost flag.
         return sBoundCall<void (Kit::BaseObject::*)(bool), std::shared_ptr<Kit::BaseObject>>{
             &Kit::BaseObject::mSetActive, door, {false}};
       },
       [](const std::function<void()>& f) {
         using MF = void (Kit::BaseObject::*)(bool);
         const auto& door = BoundOf<MF, std::shared_ptr<Kit::BaseObject>>(f)->mObject;
         return door->mName + (door->mActive ? " active" : " inactive");
       }});
  RoundTrip<void()>({"HiddenObjectsList::mSetActive",
                     [](Bench& b) {
                       auto list = Kit::HiddenObjectsList::Create(b.world.game, "Shelf");
                       return sBoundCall<void (Kit::HiddenObjectsList::*)(bool),
                                         std::shared_ptr<Kit::HiddenObjectsList>>{
                           &Kit::HiddenObjectsList::mSetActive, list, {false}};
                     },
                     [](const std::function<void()>& f) {
                       using MF = void (Kit::HiddenObjectsList::*)(bool);
                       const auto& list =
                           BoundOf<MF, std::shared_ptr<Kit::HiddenObjectsList>>(f)->mObject;
                       return list->mName + (list->mVisible ? " shown" : " hidden");
                     }});
  RoundTrip<void()>(
      {"Inventory::mSetActive",
       [](Bench&) {
         auto inventory = std::make_shared<Kit::Inventory>();
         // make_shared does not fill in mSelf, so it is assigned by hand before the object is
         // used; the slot below needs the same. Neither case takes anything from the Bench, so
         // their results show only through the object function.
         inventory->mSelf = inventory;
         return sBoundCall<void (Kit::Inventory::*)(bool), std::shared_ptr<Kit::Inventory>>{
             &Kit::Inventory::mSetActive, inventory, {false}};
       },
       [](const std::function<void()>& f) {
         using MF = void (Kit::Inventory::*)(bool);
         return std::to_string(BoundOf<MF, std::shared_ptr<Kit::Inventory>>(f)->mObject->mActive);
       }});
  RoundTrip<void()>(
      {"ItemSlot::mLockSlot",
       [](Bench&) {
         auto slot = std::make_shared<Kit::ItemSlot>();
         slot->mSelf = slot;
         return sBoundCall<void (Kit::ItemSlot::*)(bool), std::shared_ptr<Kit::ItemSlot>>{
             &Kit::ItemSlot::mLockSlot, slot, {true}};
       },
       [](const std::function<void()>& f) {
         using MF = void (Kit::ItemSlot::*)(bool);
         return std::to_string(BoundOf<MF, std::shared_ptr<Kit::ItemSlot>>(f)->mObject->mLocked);
       }});
  RoundTrip<void()>({"MinigamePointer::mMinigamePointerEnable",
                     [](Bench& b) {
                       auto pointer = std::make_shared<Kit::MinigamePointer>();
                       // The pointer refers to a game, a scene, a target object and a clip, and
                       // the record must restore these links together. The clip is taken from the
                       // same scene that mScene names. The object function then tells the target's
                       // name, its context and whether an enter hook is set.
                       pointer->mGame = b.world.game;
                       pointer->mArrowName = "Room.Arrow.OUT";
                       pointer->mScene = b.world.location->mScene;
                       pointer->mTarget = b.world.MakeObject<Kit::ActiveObject>("Drawer");
                       pointer->mTarget->mContext = "CTX_DRAWER";
                       pointer->mPointerClip = b.Clip("_root.Room.Walker");
                       return sBoundCall<void (Kit::MinigamePointer::*)(bool),
                                         std::shared_ptr<Kit::MinigamePointer>>{
                           &Kit::MinigamePointer::mMinigamePointerEnable, pointer, {false}};
                     },
                     [](const std::function<void()>& f) {
                       using MF = void (Kit::MinigamePointer::*)(bool);
                       const auto& pointer =
                           BoundOf<MF, std::shared_ptr<Kit::MinigamePointer>>(f)->mObject;
                       return pointer->mTarget->mName + " " + pointer->mTarget->mContext +
                              (pointer->mTarget->mEnterHook ? " hooked" : " unhooked");
                     }});
}

TEST_F(SavedCallbacksTest, TheSecondNameOfTheScaleUpdateRebuildsTheSameBinding) {
  Bench bench;
  auto controler = std::make_shared<Kit::cScaleControler>();
  controler->mSpeedX = 1.0f;
  controler->mTarget = bench.Clip("_root.Room.Walker");
  using MF = void (Kit::cScaleControler::*)(float);
  const std::function<void(float)> update = sOpenCall<MF, std::shared_ptr<Kit::cScaleControler>>{
      &Kit::cScaleControler::mUpdate, controler};
  std::string bytes = Write(update);
  const std::string first = "cScaleControler::mUpdate";
  // The name starts at offset 5, after one leading byte and a four-byte length. It has 24
  // characters (0x18), so the second name, with "2" added, needs the length 0x19. The splice keeps
  // the leading byte and everything from offset 29 on.
  ASSERT_EQ(bytes.substr(5, first.size()), first);
  // The same record under the second name: one byte longer.
  bytes = bytes.substr(0, 1) + std::string("\x19\0\0\0", 4) + first + "2" +
          bytes.substr(5 + first.size());
  std::vector<std::shared_ptr<Kit::Scene>> scenes;
  const std::function<void(float)> loaded = Read<void(float)>(bytes, scenes);
  // A non-null target shows that the second name leads to the same member and object types as the
  // first one.
  const auto* const binding = loaded.target<sOpenCall<MF, std::shared_ptr<Kit::cScaleControler>>>();
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->mObject->mSpeedX, 1.0f);
  ASSERT_EQ(scenes.size(), 1u);
  // Comparing pointers proves that the controller refers to the very clip of the restored scene
  // and not to a separate copy of it.
  EXPECT_EQ(binding->mObject->mTarget, scenes[0]->GetClip("_root.Room.Walker"));
}

// The example of the saved-callback format: the walker's update through a
// raw pointer with 0.5 bound.
TEST_F(SavedCallbacksTest, ThePathWalkerExampleHasItsGoldenBytes) {
  Bench bench;
  Kit::PathWalker walker(bench.Clip("_root.Room.Walker"));
  walker.AddCirclePath(Kit::CirclePath(10.0f, 0.0f, 180.0f, 40.0f));
  using MF = void (Kit::PathWalker::*)(float);
  const std::function<void()> update =
      sBoundCall<MF, Kit::PathWalker*>{&Kit::PathWalker::mUpdate, &walker, {0.5f}};
  const std::string bytes = Write(update);
  // The lengths are given explicitly because the literals contain zero bytes, at which a plain C
  // string would end. 0x13 is 19, the number of characters in "PathWalker::mUpdate".
  const std::string head = std::string("\0\x13\0\0\0", 5) + "PathWalker::mUpdate" +
                           std::string("\x04\0\0\0\x08\0\0\0", 8);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  // The bound argument closes the record: 0.5f is 0x3f000000, stored with its lowest byte first.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\0\0\0\x3f", 4));
  // The golden record names the scene's file under "@DATA@"; this run's
  // data folder stands in its place, its length before it.
  std::ifstream in(DataFile("pathwalker_callback.bin"), std::ios::binary);
  // A missing file leaves golden empty, and the comparison below then fails instead of passing
  // unnoticed.
  std::string golden{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, WithScenePath(golden, DataFile("Bound.xml")));

  std::vector<std::shared_ptr<Kit::Scene>> scenes;
  const std::function<void()> loaded = Read<void()>(bytes, scenes);
  const auto* const binding = loaded.target<sBoundCall<MF, Kit::PathWalker*>>();
  ASSERT_NE(binding, nullptr);
  // A raw object read back belongs to whoever holds the callback.
  const std::unique_ptr<Kit::PathWalker> owned(binding->mObject);
  EXPECT_EQ(owned->GetPathCount(), 1u);
  loaded();
  // The original walker takes the same 0.5 step directly that the loaded callback carries as its
  // bound argument. Both start from the same state, so the positions are compared exactly.
  walker.mUpdate(0.5f);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]->GetClip("_root.Room.Walker")->GetWorldPosition().x,
            bench.Clip("_root.Room.Walker")->GetWorldPosition().x);
  EXPECT_EQ(scenes[0]->GetClip("_root.Room.Walker")->GetWorldPosition().y,
            bench.Clip("_root.Room.Walker")->GetWorldPosition().y);
}

TEST_F(SavedCallbacksTest, WhatASaveCannotNameRefusesTheWrite) {
  Bench bench;
  // A transform in no scene of the save, and a game that is not running.
  Kit::TTransform loose;
  using Move = void (Kit::TTransform::*)(float, float);
  EXPECT_THROW(Write(std::function<void()>(sBoundCall<Move, Kit::TTransform*>{
                   &Kit::TTransform::mTTransformSetTranslationAbsolute, &loose, {1.0f, 2.0f}})),
               Kit::cSaveRefused);
  // The bench's own game is alive meanwhile, so the refusal depends on which game is bound and not
  // on whether one exists.
  HoTest::Game other;
  using Fade = void (Kit::GamesBase::*)(std::string, float, bool);
  EXPECT_THROW(Write(std::function<void()>(sBoundCall<Fade, Kit::GamesBase*>{
                   &Kit::GamesBase::mStartFaderNRA, &other, {"Room.Glow", 0.5f, true}})),
               Kit::cSaveRefused);
}
