// The hidden-object library's save games. The input says what a game in
// progress holds (the location's objects and slots, items in the slots,
// the bar and the location, hints with their conditions, and the hooks
// the objects carry, bound through the registered entries or not at all);
// that game is saved, resumed by a fresh game and saved again, and the two
// saves must be the same bytes. An input whose first byte is odd is a save
// file itself instead: it is refused or resumed, and never followed into a
// crash, a hang or a run on memory.

#include "FuzzInput.h"

#include "animation/MotionControlers.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "animation/elements/AnimationSceneElements.h"
#include "clip/Scene.h"
#include "clip/SceneElements.h"
#include "hiddenobject/ActiveObject.h"
#include "hiddenobject/Hints.h"
#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/Item.h"
#include "hiddenobject/ItemConditions.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/MinigamePointer.h"
#include "hiddenobject/ObjectsContainer.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "hiddenobject/RegisterNamedFunctions.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "platform/log/Log.h"
#include "profile/FunctionInfo.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using nsFunctionInfo::sBoundCall;
using nsFunctionInfo::sOpenCall;

// Each input drives a Play, which bundles a game, its location and its inventory.
// LLVMFuzzerInitialize must run first, since it registers the element kinds and writes the
// location file that the Play constructor loads. LLVMFuzzerTestOneInput then either hands the
// bytes to LoadProgress as a file, or lets Build draw them through a Reader to fill a Play. Build
// makes the objects before the hooks and items, because those pick among the objects and slots
// already there. Fail aborts the process, so that the fuzzer reports the input. The sound and
// click handlers here are empty, which leaves the game's state as the thing exercised.
class FuzzGame : public Kit::TakeUseGamesBase {
 public:
  void PlaySound(const std::string&, int, float, int, float, int) override {}
  void OnObjectClicked(Kit::ActiveObject&) override {}
  void ButtonClick(int, int) override {}
};

// The location every game plays: an image, a fader, an arrow and a clip
// to move.
constexpr const char* kLocation = R"(<scene><root>
  <clip name="Room" transx="10" transy="20">
    <Image name="Lamp" Path="IMG_LAMP"/>
    <InfFader name="Glow" Path="IMG_LAMP" fFadeInTime="1" fFadeOutTime="1"/>
    <clip name="Arrow"><clip name="OVER" visible="false"/><clip name="OUT"/></clip>
    <clip name="Walker" transx="50" transy="60"/>
  </clip>
</root></scene>)";

// Set once by LLVMFuzzerInitialize and read by every Play constructor, so no Play can be made
// before that call.
std::string gLocationPath;

// The input, read a byte at a time; zeros once it runs out.
class Reader {
 public:
  // The bytes are not copied, so the caller's buffer must outlive the reader. A size of zero is
  // fine: Byte compares the position first and never touches the pointer.
  Reader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
  // The zeros after the end act as a terminator: a count becomes 0, a flag false, a name empty, a
  // hook or condition none. A short input therefore still describes a complete game, and every
  // loop that draws from it ends.
  std::uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
  bool Flag() { return (Byte() & 1) != 0; }
  // Reads the byte as signed and halves it, giving -64 to 63.5 in steps of 0.5: byte 3 is 1.5 and
  // byte 255 is -0.5. No NaN or infinity can come out.
  float Number() { return static_cast<float>(static_cast<std::int8_t>(Byte())) * 0.5f; }
  // Gives 0 to 7 lower-case letters, one byte each after the length byte: 10, 0, 27 gives length 2
  // and "ab". Names are short and may be empty, so equal names turn up easily, even behind the
  // "object" and "item" prefixes.
  std::string Name() {
    std::string name;
    const int length = Byte() % 8;
    for (int i = 0; i < length; ++i) name.push_back(static_cast<char>('a' + Byte() % 26));
    return name;
  }

 private:
  const std::uint8_t* mData;
  std::size_t mSize;
  std::size_t mAt = 0;
};

// Binary mode keeps line ends as they are, which the byte comparison of the two saves relies on. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A game with its location loaded, current while it lives.
struct Play {
  // The members below are initialised before this body runs, so the game exists when it is made
  // current. The location gets its scene and container before LoadLocation is given it. The
  // location text is fixed, so a failure to load it is no fault of the input and stops the run at
  // once.
  Play() {
    Kit::SetCurrentGame(game.get());
    location->mScene = Kit::Scene::Create();
    location->mContainer = std::make_shared<Kit::ObjectsContainer>();
    if (!game->LoadLocation(location, gLocationPath)) std::abort();
    inventory->mSelf = inventory;
    game->mInventory = inventory;
  }
  // This body runs before the members are destroyed, so the game stops being current while it is
  // still alive. A copy would clear the current game a second time, hence the deleted copy
  // operations.
  ~Play() { Kit::SetCurrentGame(nullptr); }
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;

  Kit::Scene& Scene() const { return *location->mScene; }
  Kit::ClipBase::Ptr Clip(const char* path) const { return Scene().GetClip(path); }
  // Empty when the scene's loader made no such content (an image it has
  // no picture for, say).
  template <class T>
  std::shared_ptr<T> Content(const char* path) const {
    // Null comes back both for a missing clip and for content of another type, so callers must
    // allow for it: Hook's case 6 gives up the hook, while case 13 binds its controler with an
    // empty target.
    const Kit::ClipBase::Ptr clip = Clip(path);
    return clip ? std::dynamic_pointer_cast<T>(clip->GetContent()) : nullptr;
  }

  std::shared_ptr<FuzzGame> game = std::make_shared<FuzzGame>();
  std::shared_ptr<Kit::TakeUseGamesBase::sSubGame> location =
      std::make_shared<Kit::TakeUseGamesBase::sSubGame>();
  std::shared_ptr<Kit::Inventory> inventory = std::make_shared<Kit::Inventory>();
  // In the order Build made them. The index is the place that Hook uses to tell earlier objects
  // from later ones.
  std::vector<std::shared_ptr<Kit::ActiveObject>> objects;
  // Holds a further reference to each list that Hook makes, so a list lives on even if the hook
  // bound to it is replaced.
  std::vector<std::shared_ptr<Kit::HiddenObjectsList>> lists;
};

// One hook of the object at that place, bound as the input says. A hook
// holds only objects made before its own, and the game by a plain
// pointer, so that no object keeps itself alive.
std::function<void()> Hook(Reader& in, Play& play, const std::size_t place) {
  using G = Kit::GamesBase;
  const std::shared_ptr<Kit::ActiveObject>& self = play.objects[place];
  // Picks an earlier object: at place 3, byte 7 gives 7 % 3 = 1. The first object has none before
  // it, so it gets null without using up a byte, which also avoids a modulo by zero.
  const auto other = [&]() -> std::shared_ptr<Kit::ActiveObject> {
    if (place == 0) return nullptr;
    return play.objects[in.Byte() % place];
  };
  // Values 1 to 15 choose a kind of binding; 0, and so an input that has run out, leaves the hook
  // empty. A case that returns nullptr does the same when what it needs is not there.
  switch (in.Byte() % 16) {
    case 1:
      return [] {};  // a binding no entry knows: lost, not refused
    case 2: {
      const std::shared_ptr<Kit::ActiveObject> target = other();
      if (!target) return nullptr;
      return sBoundCall<void (Kit::BaseObject::*)(bool), std::shared_ptr<Kit::BaseObject>>{
          &Kit::BaseObject::mSetActive, target, {in.Flag()}};
    }
    case 3:
      // The game does this binding itself and the result is read back from the object's enter
      // hook, even when Build is asking for a leave hook.
      play.game->BindArrowToObject(self, "Room.Arrow", &play.Scene());
      return self->mEnterHook;
    case 4:
      return sBoundCall<void (G::*)(std::string, float, bool), G*>{
          &G::mStartFaderNRA, play.game.get(), {"Room.Glow", in.Number(), in.Flag()}};
    case 5:
      // The arguments sit in braces, which C++ evaluates from left to right, so the bytes are
      // drawn in the written order.
      return sBoundCall<void (Kit::TTransform::*)(float, float), Kit::TTransform*>{
          &Kit::TTransform::mTTransformSetTranslationAbsolute,
          play.Clip("_root.Room.Walker").get(),
          {in.Number(), in.Number()}};
    case 6: {
      auto lamp = play.Content<Kit::TImageExRenderable>("_root.Room.Lamp");
      if (!lamp) return nullptr;
      return sBoundCall<void (Kit::TImageExRenderable::*)(bool),
                        std::shared_ptr<Kit::TImageExRenderable>>{
          &Kit::TImageExRenderable::mSetVisible, lamp, {in.Flag()}};
    }
    case 7: {
      auto controler = std::make_shared<Kit::cMoveControler>();
      controler->mSpeedX = in.Number();
      controler->mSpeedY = in.Number();
      if (in.Flag()) controler->mTarget = play.Clip("_root.Room.Walker");
      return sBoundCall<void (Kit::cMoveControler::*)(float), std::shared_ptr<Kit::cMoveControler>>{
          &Kit::cMoveControler::mUpdate, controler, {in.Number()}};
    }
    case 8: {
      auto walker = std::make_shared<Kit::PathWalker>(in.Flag() ? play.Clip("_root.Room.Walker")
                                                                : Kit::ClipBase::Ptr());
      for (int i = in.Byte() % 3; i > 0; --i) {
        walker->AddCirclePath(Kit::CirclePath(in.Number(), in.Number(), in.Number(), in.Number()));
      }
      return sBoundCall<void (Kit::PathWalker::*)(float), std::shared_ptr<Kit::PathWalker>>{
          &Kit::PathWalker::mUpdate, walker, {in.Number()}};
    }
    case 9: {
      // Null if there is no earlier object or the one picked is a plain ActiveObject. The plain
      // pointer stays valid after the temporary is gone, because play.objects owns the object too.
      auto* const slot = dynamic_cast<Kit::ItemSlot*>(other().get());
      if (slot == nullptr) return nullptr;
      return sBoundCall<void (Kit::ItemSlot::*)(bool), std::shared_ptr<Kit::ItemSlot>>{
          &Kit::ItemSlot::mLockSlot,
          std::static_pointer_cast<Kit::ItemSlot>(slot->mSelf.lock()),
          {in.Flag()}};
    }
    case 10:
      return sBoundCall<void (Kit::Inventory::*)(bool), std::shared_ptr<Kit::Inventory>>{
          &Kit::Inventory::mSetActive, play.inventory, {in.Flag()}};
    case 11: {
      const std::string name = in.Name();
      auto list = Kit::HiddenObjectsList::Create(play.game, name.c_str());
      list->mTotal = in.Byte();
      play.lists.push_back(list);
      return sBoundCall<void (Kit::HiddenObjectsList::*)(bool),
                        std::shared_ptr<Kit::HiddenObjectsList>>{
          &Kit::HiddenObjectsList::mSetActive, list, {in.Flag()}};
    }
    case 12: {
      auto pointer = std::make_shared<Kit::MinigamePointer>();
      pointer->mGame = play.game;
      pointer->mArrowName = in.Name();
      pointer->mTarget = other();
      if (!pointer->mTarget) return nullptr;
      if (in.Flag()) pointer->mPointerClip = play.Clip("_root.Room.Walker");
      pointer->mScene = play.location->mScene;
      return sBoundCall<void (Kit::MinigamePointer::*)(bool),
                        std::shared_ptr<Kit::MinigamePointer>>{
          &Kit::MinigamePointer::mMinigamePointerEnable, pointer, {in.Flag()}};
    }
    case 13: {
      auto controler = std::make_shared<Kit::cFaderControler>();
      controler->mSpeed = in.Number();
      controler->mTarget = play.Content<Kit::TFader>("_root.Room.Glow");
      return sBoundCall<void (Kit::cFaderControler::*)(float),
                        std::shared_ptr<Kit::cFaderControler>>{
          &Kit::cFaderControler::mUpdate, controler, {in.Number()}};
    }
    case 14:
      return sBoundCall<void (G::*)(std::string, bool, bool), G*>{
          &G::mFinishFader, play.game.get(), {in.Name(), in.Flag(), in.Flag()}};
    case 15:
      return sBoundCall<void (G::*)(std::string, std::weak_ptr<Kit::Scene>, float, bool), G*>{
          &G::mStartFaderNRB,
          play.game.get(),
          {"Room.Glow", play.location->mScene, in.Number(), in.Flag()}};
    default:
      return nullptr;
  }
}

std::shared_ptr<Kit::Item> MakeItem(Reader& in, Play& play) {
  const std::string name = "item" + in.Name();
  auto item =
      std::make_shared<Kit::Item>(name.c_str(), "_root", play.location->mScene, "", "", "", "", "");
  item->mSelf = item;
  item->mType = in.Name();
  return item;
}

std::shared_ptr<Kit::TakeUseGamesBase::HintCondition> Condition(Reader& in, int depth) {
  // Past depth 3 no byte is read and the branch ends in null, so a tree has at most 1 + 2 + 4 + 8
  // = 15 nodes. Bytes 7, 6, 9 give a HintNeg (7 % 5 = 2) around a RequiredHint (6 % 5 = 1) made
  // with 9. Null may also stand as an operand of the other kinds.
  switch (depth > 3 ? 0 : in.Byte() % 5) {
    case 1:
      return std::make_shared<RequiredHint>(in.Byte());
    case 2:
      return std::make_shared<HintNeg>(Condition(in, depth + 1));
    case 3:
      return std::make_shared<And>(Condition(in, depth + 1), Condition(in, depth + 1));
    case 4:
      return std::make_shared<Or>(Condition(in, depth + 1), Condition(in, depth + 1));
    default:
      return nullptr;
  }
}

// The game in progress the input describes.
void Build(Reader& in, Play& play) {
  // This draws the same first byte that LLVMFuzzerTestOneInput tested for being odd. It is even
  // here, so the count is 0, 2 or 4: byte 10 gives 4.
  for (int i = in.Byte() % 6; i > 0; --i) {
    const std::string name = "object" + in.Name();
    std::shared_ptr<Kit::ActiveObject> object;
    if (in.Flag()) {
      auto slot = std::make_shared<Kit::ItemSlot>();
      slot->mSelf = slot;
      slot->mName = name;
      slot->mScene = play.location->mScene;
      slot->mSwap = in.Flag();
      if (in.Flag()) slot->mTargetCondition = std::make_shared<Kit::ItemTypeCondition>(in.Name());
      play.location->mSlots.push_back(slot);
      object = slot;
    } else {
      object = std::make_shared<Kit::ActiveObject>(name.c_str(), "_root", play.location->mScene);
      object->mSelf = object;
      play.location->mObjects.push_back(object);
    }
    object->mGame = play.game.get();
    object->SetPosition(in.Number(), in.Number());
    object->mHint = in.Name();
    if (in.Flag()) object->mSetActive(false);
    play.objects.push_back(object);
  }
  for (std::size_t place = 0; place < play.objects.size(); ++place) {
    // Both hooks are drawn before either is stored, because case 3 of Hook works through the
    // object's own mEnterHook. Storing the first at once would let the second draw overwrite it.
    std::function<void()> enter = Hook(in, play, place);
    std::function<void()> leave = Hook(in, play, place);
    play.objects[place]->mEnterHook = std::move(enter);
    play.objects[place]->mLeaveHook = std::move(leave);
  }
  for (int i = in.Byte() % 6; i > 0; --i) {
    std::shared_ptr<Kit::Item> item = MakeItem(in, play);
    switch (in.Byte() % 4) {
      case 0:
        play.location->mContainer->Add(item);
        break;
      case 1:
        play.inventory->PutItem(item);
        break;
      case 2:
        play.inventory->AddItem(item);
        break;
      default:
        // Without a slot there is nothing to pick from, and the modulo would divide by zero. The
        // item then falls through to the container below.
        if (!play.location->mSlots.empty()) {
          play.location->mSlots[in.Byte() % play.location->mSlots.size()]->AddItem(item);
        }
        break;
    }
    // A dropped item stays in the location.
    if (item) play.location->mContainer->Add(item);
  }
  for (int i = in.Byte() % 4; i > 0; --i) {
    std::shared_ptr<Kit::TakeUseGamesBase::cHintBase> hint;
    if (in.Flag()) {
      auto pick = std::make_shared<Kit::TakeUseGamesBase::cPickHint>();
      pick->mName = in.Name();
      hint = pick;
    } else {
      auto use = std::make_shared<Kit::TakeUseGamesBase::cUseHint>();
      use->mItemName = in.Name();
      use->mTargetName = in.Name();
      hint = use;
    }
    hint->mIndex = in.Byte();
    hint->mDone = in.Flag();
    hint->mLocation = play.location->mScene;
    hint->mGame = play.game;
    hint->mCondition.mCondition = Condition(in, 0);
    play.game->mHints.push_back(hint);
  }
  // Set after the items are handed out, so the lock has no part in how the bar was filled.
  if (in.Flag()) play.inventory->mLocked = true;
}

void Fail(const char* what) {
  std::fprintf(stderr, "hosave: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Kit::RegisterClipSceneElements();
  Kit::RegisterAnimationSceneElements();
  Kit::RegisterHiddenObjects();
  Kit::RegisterNamedFunctions();
  Kit::Scene::SetLoadErrorRecorder(nullptr);
  Kit::SetLogSink([](Kit::LogLevel, std::string_view) {});
  // The stream is a temporary that closes at the end of the next statement, so the file is
  // complete before the first Play loads it.
  gLocationPath = KitFuzz::InputFolder() + "/location.xml";
  std::ofstream(gLocationPath, std::ios::binary) << kLocation;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string first = KitFuzz::InputFolder() + "/first.save";
  const std::string second = KitFuzz::InputFolder() + "/second.save";
  // The odd byte is only a marker and is not part of the file. A refused load is a valid outcome;
  // only a save that loads and then cannot be written again counts as a failure. An empty input
  // goes the other way and describes an empty game.
  if (size > 0 && (data[0] & 1) != 0) {
    const std::string path = KitFuzz::WriteInput(data + 1, size - 1, "input.save");
    Play play;
    if (play.game->LoadProgress(path) && !play.game->SaveProgress(second)) {
      Fail("a resumed save cannot be saved again");
    }
    return 0;
  }
  Reader in(data, size);
  // Removes the save of the previous input, so that the load below cannot pick up an old file if
  // nothing new was written.
  std::remove(first.c_str());
  {
    // The block ends the first game before the resumed one is made. Its destructor clears the
    // current game, and running later it would clear the resumed one.
    Play play;
    Build(in, play);
    if (!play.game->SaveProgress(first)) Fail(play.game->GetProgressError().c_str());
  }
  // This game starts from the bare location and Build never touches it, so what it saves beyond
  // that can only have come through the first file.
  Play resumed;
  if (!resumed.game->LoadProgress(first)) Fail(resumed.game->GetProgressError().c_str());
  if (!resumed.game->SaveProgress(second)) Fail(resumed.game->GetProgressError().c_str());
  if (ReadFile(first) != ReadFile(second)) Fail("the resumed game saves other bytes");
  return 0;
}
