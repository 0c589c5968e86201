/*
 * Builds one shift of the hotel game, drives it frame by frame and takes it down again. Create
 * makes the object, gives it its owner and a reference to itself, and only then runs Init, which
 * reads the level and creates its parts in order of dependence. Init ends by entering the
 * briefing; from then on mState decides which update each frame runs. Teardown, run by the
 * destructor, puts the last committed points back into the profile, removes the buttons from the
 * screen and clears the rest through Reset.
 */
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "clip/TGraph.h"
#include "hotel/building/THotelElevator.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/core/PathNodes.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TShiftSetUp.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TLevelConfig.h"
#include "menu/EMenuId.h"
#include "menu/IGameHost.h"
#include "menu/IMenuHost.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"
#include "menu/TGameSession.h"
#include "menu/TMenuManager.h"
#include "platform/log/Log.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

// Returns null when set-up fails, so callers have to check. The reference to itself can only be
// set once the shared pointer exists, which is why the set-up is in Init and not in the
// constructor.
std::shared_ptr<THotel> THotel::Create(const std::shared_ptr<TGameBase>& owner) {
  std::shared_ptr<THotelImpl> hotel;
  try {
    hotel = std::make_shared<THotelImpl>();
    hotel->SetOwner(owner);
    hotel->SetSelf(hotel);
    hotel->Init();
  } catch (const SetUpFailure&) {
    // Already reported; releasing the partly built shift runs its teardown.
    return nullptr;
  } catch (const std::exception& error) {
    Kit::Log(Kit::LogLevel::Error,
             std::string("The hotel shift could not be set up: ") + error.what());
    return nullptr;
  }
  return hotel;
}

THotelImpl::THotelImpl() { Reset(); }

// By now the last shared pointer is gone, so mSelf no longer locks, and callbacks that hold the
// shift weakly find nothing.
THotelImpl::~THotelImpl() { Teardown(); }

// Shared by the constructor, Init and Teardown. It leaves the owner and the reference to itself
// alone, since Init calls it after Create has set them. It forgets the buttons without taking them
// off the screen, so Teardown calls RemoveDefinitionButtons first.
void THotelImpl::Reset() {
  mState = EHotelState::None;
  mConfig.reset();
  mTimeLeft = 0.0f;
  mElapsed = 0.0f;
  mCommandManager.reset();
  mElevators.clear();
  mPlayer.reset();
  mActionsCleared = false;
  mCustomerSchedule.clear();
  mCustomers.clear();
  mIntruders.clear();
  mTraps.clear();
  mIgor.reset();
  mLuggageStore.reset();
  mRooms.clear();
  mReceptions.clear();
  mButtons.clear();
  mDrag.Reset();
  mPress.Reset();
  mActionQueue.reset();
  mIgorActionQueue.reset();
  mTutorial.reset();
}

std::shared_ptr<TConfig> THotelImpl::GetConfig() { return mConfig; }

// The index is unsigned, so a negative number passed in turns into a huge one and also gives null.
std::shared_ptr<TElevator> THotelImpl::GetElevator(const std::uint32_t index) {
  return index < mElevators.size() ? mElevators[index] : nullptr;
}

void THotelImpl::Teardown() {
  if (const std::shared_ptr<TGameProfile> profile = mProfile.lock()) {
    // Points not yet committed are dropped: a shift begun with 120 points and left at 150 puts 120
    // back. After CommitShift or KeepUpgradePurchase the committed count is the newer one, so
    // those points stay.
    if (mPointsTaken) profile->SetLevelPointCount(mCommittedPoints, mLevel);
  }
  Leave();
  mState = EHotelState::None;
  RemoveDefinitionButtons();
  Reset();
}

// The clickable areas the set-up added go with the shift: the screen that
// outlives it keeps no area bound to a shift that is gone.
void THotelImpl::RemoveDefinitionButtons() {
  // If the screen is already gone there is nothing to remove the buttons from, and only the map is
  // cleared.
  if (const std::shared_ptr<TGameBase> owner = mOwner.lock())
    for (const auto& [name, button] : mButtons) owner->RemoveButton(button);
  mButtons.clear();
}

// The level file's set-up, step by step in the order the objects depend on
// each other; a level that lacks a part the shift cannot run without is
// reported and the shift is not made.
void THotelImpl::Init() {
  Reset();
  TShiftSetUp setUp(*this);
  IGameHost* host = mScreen.GameHost();
  const std::shared_ptr<IMenuHost> menuHost = mScreen.Host();
  if (!host || !menuHost) throw std::runtime_error("the hotel screen has no application");
  TGameSession& session = menuHost->GetSession();
  const std::shared_ptr<IGame> self = std::static_pointer_cast<IGame>(mSelf.lock());
  host->SetCurrentGame(self);

  const std::shared_ptr<TProfileManager> profiles = menuHost->GetProfileManager();
  const std::shared_ptr<TGameProfile> profile =
      profiles ? GetGameProfile(profiles->GetCurrentProfile()) : nullptr;
  mProfile = profile;
  // The endless stage starts from nothing every time.
  if (profile && session.IsEndless()) {
    // Done before the profile's points are read further down, so the points to restore are taken
    // after the clearing.
    profile->SetPointCount(0);
    profile->SetSpecialPointCount(0);
  }

  mCommandManager = std::make_shared<Kit::TCommandManager>();
  mConfig = THotelConfig::Create(self);
  if (!mConfig) throw std::runtime_error("the level's configuration could not be read");

  // GetShiftTime reads mConfig without a check, so it has to follow the test above.
  mTimeLeft = GetShiftTime();
  mElapsed = 0.0f;
  mLevel = session.GetLevel();
  mStage = session.GetStage();
  mPointsBanked = 0;
  mStarsCollected = mLostPoints = mBestComboRun = 0;
  // No kind yet: -1 goes with a run of length 0.
  mComboKind = -1;
  mComboRun = 0;
  mRequestQueues.clear();

  const Kit::ClipBase::Ptr characters =
      setUp.Require(mScreen.RootChild("Characters"), "no clip \"Characters\"");
  setUp.BuildCustomerSchedule();
  const Kit::ClipBase::Ptr player =
      setUp.Require(characters->FindChild("Player"), "no clip \"Characters.Player\"");
  setUp.CreatePlayer(player,
                     setUp.Require(FindPathNode(self, "StartDef"), "no path node \"StartDef\""));
  // The servant is optional: a level without this clip leaves mIgor empty, and the errands check
  // for that.
  if (const Kit::ClipBase::Ptr igor = characters->FindChild("Igor"))
    setUp.CreateServant(igor, FindPathNode(self, "IgorDef"));
  mLuggageStore =
      setUp.Require(TLuggageStore::Create(self),
                    "no luggage store (clip \"LuggageStore\" with a slot \"SlotNN\" of a "
                    "path node \"LuggageSlotNN\")");
  setUp.CreateElevators();
  setUp.CreateIntruders(characters);
  setUp.CreateRooms();
  setUp.CreateReceptions();
  setUp.CreateDefinitionButtons();

  mEndOfShiftClip = mScreen.Scene() ? mScreen.Scene()->GetClip("_root.EndOfShift") : nullptr;
  if (mEndOfShiftClip) mEndOfShiftClip->SetVisible(false);
  setUp.CreateTutorial();
  setUp.CreateHealthMeter(mScreen.RootChild("HUD.Health"));
  mDrag.SetClips(mScreen.RootChild("Key"), mScreen.RootChild("DraggedCustomer"));

  mState = EHotelState::None;
  mGuestsServed = mGuestsLost = 0;
  mShiftEnding = false;
  mGoShown = mGoalReached = mExpertReached = false;
  mResultsLeft = false;
  setUp.CreateActionQueues();

  // Only a finished shift writes the bought levels back.
  mConfig->mbLoaded = false;
  if (profile) {
    mProfilePoints = mCommittedPoints = profile->GetPointCount();
    // Tells Teardown that mCommittedPoints really came from the profile and may be written back.
    mPointsTaken = true;
  }
  setUp.ApplyUpgrades();
  setUp.BindShopButton();

  // OnRetry sets this flag; clearing it here makes it count for one set-up only.
  if (session.IsCutsceneSkipped()) session.SetCutsceneSkipped(false);
  // Last, because Update acts on the state and the briefing should find every part in place.
  SetState(EHotelState::Briefing);
}

// Reads the room number from characters 4 and 5 of a nine-character id: Room07Def gives 7. Only
// the length and the two digits are checked, not the letters around them; an id of another form,
// or a number without a room, gives null.
std::shared_ptr<THotelRoom> THotelImpl::FindRoomByDefName(
    const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!node || node->mId.size() != 9) return nullptr;
  const std::string digits = node->mId.substr(4, 2);
  // Without this test atoi would read 1x as room 1 and two letters as room 0.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
  const auto room = mRooms.find(std::atoi(digits.c_str()));
  return room == mRooms.end() ? nullptr : room->second;
}

// OnPress sees the press first, and only one it does not take becomes a queued action.
void THotelImpl::OnDefinitionPress(const std::string& name, const std::weak_ptr<TButton>& button,
                                   const Kit::KitVector2* position) {
  const Kit::KitVector2 pointer = TShiftScreen::Pointer().value_or(Kit::KitVector2());
  if (OnPress(static_cast<int>(pointer.x), static_cast<int>(pointer.y))) return;
  QueueAction(name, button, position);
}

void THotelImpl::AddPointEffect(const std::shared_ptr<THotelPointEffect>& effect) {
  if (effect) mPointEffects.push_back(effect);
}

// A stage without a usable configuration has no clock and no guests: the
// shift cannot be played, and the tree has said which variable is wrong.
float THotelImpl::GetShiftTime() const {
  const std::shared_ptr<TLevelConfig> level = mConfig->RequireCurrentLevelConfig();
  // Create catches this type without logging it, as the fault has been reported by then.
  if (!level) throw SetUpFailure("the stage has no configuration");
  return level->mfTime;
}

void THotelImpl::RequestPause() {
  const std::shared_ptr<TMenuManager> menus = mScreen.Menus();
  if (!menus) return;
  // Stays ID_NONE when no menu is enabled, and then neither case below holds and no pause opens.
  int active = EMenuId::ID_NONE;
  for (const TMenuManager::TEntry& entry : menus->GetMenus()) {
    if (entry.menu && !entry.menu->mDisabled) {
      active = entry.id;
      break;
    }
  }
  const bool playing = mState == EHotelState::Play && active == EMenuId::ID_HOTEL_GAME;
  // During upgrades the pause may open over the dialog or over the hotel screen itself; in play
  // only the hotel screen will do.
  const bool shopping = mState == EHotelState::Upgrade &&
                        (active == EMenuId::ID_UPGRADE_DIALOG || active == EMenuId::ID_HOTEL_GAME);
  if (playing || shopping) menus->ShowMenu(EMenuId::ID_IN_GAME, {});
}

// Commands run first and may change the state, so the tests below see the new one. Each test reads
// mState afresh, so a briefing that ends in this frame goes on to UpdatePlay with the same dt, and
// play that ends reaches the results at once. A change back to Play from a later step waits for
// the next frame.
void THotelImpl::Update(const float dt) {
  if (mCommandManager) mCommandManager->Update(dt);
  if (mState == EHotelState::Briefing) UpdateBriefing(dt);
  if (mState == EHotelState::Play) UpdatePlay(dt);
  // A pause found by this frame's play update waits for the next frame.
  else if (mState == EHotelState::Paused)
    UpdatePaused(dt);
  if (mState == EHotelState::Results) UpdateResults(dt);
  if (mState == EHotelState::Upgrade) UpdateUpgrade(dt);
}
