#include "hotel/core/THotelImpl.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "clip/TGraph.h"
#include "clip/sVar.h"
#include "hotel/building/THotelElevator.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/PathNodes.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TLevelConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "menu/EMenuId.h"
#include "menu/IGameHost.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TMenuManager.h"
#include "particles/hgeParticleManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "sound/music/MusicInterface.h"
#include "platform/log/Log.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace {

// A set-up failure that has already been reported, naming the level file
// and what it lacks.
class SetUpFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool HasSubVars(const Kit::sVar& var) { return var.mSubVars && !var.mSubVars->empty(); }

bool IsRoomDefinition(const std::string& name) {
  return name.size() == 9 && name.compare(0, 4, "Room") == 0 && name.compare(6, 3, "Def") == 0;
}

}  // namespace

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

THotelImpl::~THotelImpl() { Teardown(); }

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
  mKeyClip.reset();
  mDragLayer.reset();
  mDraggedGuest.reset();
  mDragHomeParent.reset();
  mPressedRequest.reset();
  mPressedLuggage.reset();
  mPressedTrap.reset();
  mPressedIntruder.reset();
  mPressedCatchGuest.reset();
  mRightButtonDown = false;
  mActionQueue.reset();
  mIgorActionQueue.reset();
  mTutorial.reset();
}

std::shared_ptr<TConfig> THotelImpl::GetConfig() { return mConfig; }

std::shared_ptr<TElevator> THotelImpl::GetElevator(const std::uint32_t index) {
  return index < mElevators.size() ? mElevators[index] : nullptr;
}

void THotelImpl::Teardown() {
  if (const std::shared_ptr<TGameProfile> profile = mProfile.lock()) {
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
  if (const std::shared_ptr<TGameBase> owner = mOwner.lock())
    for (const auto& [name, button] : mButtons) owner->RemoveButton(button);
  mButtons.clear();
}

// The level file's set-up, step by step in the order the objects depend on
// each other; a level that lacks a part the shift cannot run without is
// reported and the shift is not made.
void THotelImpl::Init() {
  Reset();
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
    profile->SetPointCount(0);
    profile->SetSpecialPointCount(0);
  }

  mCommandManager = std::make_shared<Kit::TCommandManager>();
  mConfig = THotelConfig::Create(self);
  if (!mConfig) throw std::runtime_error("the level's configuration could not be read");

  mTimeLeft = GetShiftTime();
  mElapsed = 0.0f;
  mLevel = session.GetLevel();
  mStage = session.GetStage();
  mPointsBanked = 0;
  mStarsCollected = mLostPoints = mBestComboRun = 0;
  mComboKind = -1;
  mComboRun = 0;
  mRequestQueues.clear();

  const Kit::ClipBase::Ptr characters =
      Require(mScreen.RootChild("Characters"), "no clip \"Characters\"");
  BuildCustomerSchedule();
  const Kit::ClipBase::Ptr player =
      Require(characters->FindChild("Player"), "no clip \"Characters.Player\"");
  CreatePlayer(player, Require(FindPathNode(self, "StartDef"), "no path node \"StartDef\""));
  if (const Kit::ClipBase::Ptr igor = characters->FindChild("Igor"))
    CreateServant(igor, FindPathNode(self, "IgorDef"));
  mLuggageStore = Require(TLuggageStore::Create(self),
                          "no luggage store (clip \"LuggageStore\" with a slot \"SlotNN\" of a "
                          "path node \"LuggageSlotNN\")");
  CreateElevators();
  CreateIntruders(characters);
  CreateRooms();
  CreateReceptions();
  CreateDefinitionButtons();

  mEndOfShiftClip = mScreen.Scene() ? mScreen.Scene()->GetClip("_root.EndOfShift") : nullptr;
  if (mEndOfShiftClip) mEndOfShiftClip->SetVisible(false);
  CreateTutorial();
  CreateHealthMeter(mScreen.RootChild("HUD.Health"));
  mKeyClip = mScreen.RootChild("Key");
  mDragLayer = mScreen.RootChild("DraggedCustomer");

  mState = EHotelState::None;
  mGuestsServed = mGuestsLost = 0;
  mShiftEnding = false;
  mGoShown = mGoalReached = mExpertReached = false;
  mResultsLeft = false;
  CreateActionQueues();

  // Only a finished shift writes the bought levels back.
  mConfig->mbLoaded = false;
  if (profile) {
    mProfilePoints = mCommittedPoints = profile->GetPointCount();
    mPointsTaken = true;
  }
  ApplyUpgrades();
  BindShopButton();

  if (session.IsCutsceneSkipped()) session.SetCutsceneSkipped(false);
  SetState(EHotelState::Briefing);
}

template <class T>
T THotelImpl::Require(T found, const std::string& missing) const {
  if (found) return found;
  const std::string text = mConfig->LevelFilePath() + ": " + missing + "; the stage is not played";
  ReportConfigMessage(text);
  throw SetUpFailure(text);
}

void THotelImpl::CreatePlayer(const Kit::ClipBase::Ptr& clip,
                              const std::shared_ptr<Kit::TGraphNode>& start) {
  mPlayer = THotelPlayer::Create(std::static_pointer_cast<IGame>(mSelf.lock()), clip);
  if (mPlayer) mPlayer->PlaceAtNode(start);
}

// The servant stands in the levels that have one, at its post.
void THotelImpl::CreateServant(const Kit::ClipBase::Ptr& clip,
                               const std::shared_ptr<Kit::TGraphNode>& start) {
  mIgor = THotelIgor::Create(std::static_pointer_cast<IGame>(mSelf.lock()), clip);
  if (mIgor && start) mIgor->PlaceAtNode(start);
}

void THotelImpl::CreateElevators() {
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  const auto isShaft = [](const std::string& name) {
    return name.compare(0, 13, "ElevatorShaft") == 0;
  };
  for (const auto& [name, var] : TConfig::CollectLevelVariables(mScreen.Scene(), isShaft, false))
    mElevators.push_back(THotelElevator::Create(name, self));
}

// One old lady per character clip named "Granny…", one peddler per clip
// named "Huckster…".
void THotelImpl::CreateIntruders(const Kit::ClipBase::Ptr& characters) {
  if (!characters) return;
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  const std::shared_ptr<Kit::Scene> scene = mScreen.Scene();
  const auto mask = static_cast<std::uint32_t>(scene ? scene->mGroupMask : -1);
  for (const Kit::ClipBase::Ptr& clip : characters->GetChildren()) {
    // An intruder of other stages stays out of this one.
    if (!clip || (clip->GetGroupMask() & mask) == 0) continue;
    std::shared_ptr<THotelIntruder> intruder;
    if (clip->GetName().rfind("Granny", 0) == 0)
      intruder = THotelGrannyIntruder::Create(self, clip);
    else if (clip->GetName().rfind("Huckster", 0) == 0)
      intruder = THotelHucksterIntruder::Create(self, clip);
    if (intruder) mIntruders.push_back(std::move(intruder));
  }
}

std::shared_ptr<THotelRoom> THotelImpl::FindRoomByDefName(
    const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!node || node->mId.size() != 9) return nullptr;
  const std::string digits = node->mId.substr(4, 2);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
  const auto room = mRooms.find(std::atoi(digits.c_str()));
  return room == mRooms.end() ? nullptr : room->second;
}

void THotelImpl::CreateRooms() {
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  for (const auto& [name, var] :
       TConfig::CollectLevelVariables(mScreen.Scene(), IsRoomDefinition, true)) {
    const std::string digits = name.substr(4, 2);
    const int number = std::atoi(digits.c_str());
    mRooms[number] = THotelRoom::Create(self, mScreen.RootChild("Room" + digits),
                                        mConfig->FindRoomConfig("HotelRoom" + digits));
  }
}

// Desks are numbered from 0 without a gap; the stage's schedule may send
// guests only to those.
void THotelImpl::CreateReceptions() {
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  for (std::int32_t index = 0;; ++index) {
    std::shared_ptr<TReception> desk = TReception::Create(index, self);
    if (!desk) break;
    mReceptions.push_back(std::move(desk));
  }
  if (!mConfig->RequireCurrentLevelConfig(static_cast<int>(mReceptions.size())))
    throw SetUpFailure("a guest of the stage is sent to a reception desk the stage lacks");
}

void THotelImpl::CreateDefinitionButtons() {
  RemoveDefinitionButtons();
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  if (!owner) return;
  const auto isDefinition = [](const std::string& name) {
    return name.size() >= 3 && name.compare(name.size() - 3, 3, "Def") == 0;
  };
  for (const auto& [name, var] :
       TConfig::CollectLevelVariables(mScreen.Scene(), isDefinition, true)) {
    if (!HasSubVars(*var)) continue;
    const std::shared_ptr<TButton> button = owner->CreateButtonFromVar(var);
    if (!button) continue;
    BindDefinitionButton(name, button);
    mButtons[std::wstring(name.begin(), name.end())] = button;
  }
}

// A press on a definition area goes to whatever lies over it first (a
// marker, a guest, luggage, a trap), and only then queues the area's own
// action; its release is the shift's release.
void THotelImpl::BindDefinitionButton(const std::string& name,
                                      const std::shared_ptr<TButton>& button) {
  if (!button || !button->mWidget) return;
  const std::weak_ptr<THotel> self = mSelf;
  const std::weak_ptr<TButton> area = button;
  button->mWidget->SetLeftPressFunction([self, name, area] {
    if (const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock()))
      hotel->OnDefinitionPress(name, area, nullptr);
  });
  button->mWidget->SetLeftReleaseFunction([self] {
    if (const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock()))
      hotel->OnDefinitionRelease();
  });
}

void THotelImpl::OnDefinitionPress(const std::string& name, const std::weak_ptr<TButton>& button,
                                   const Kit::KitVector2* position) {
  const std::shared_ptr<Kit::IZoomManager> zoom = Kit::System::GetZoomManager();
  const Kit::KitVector2 pointer = zoom ? zoom->GetMousePos() : Kit::KitVector2();
  if (OnPress(static_cast<int>(pointer.x), static_cast<int>(pointer.y))) return;
  QueueAction(name, button, position);
}

// The tutorial of the stage, skipped at once in the endless stage. A level
// without a "Tutorial" clip, or whose stage has no step of it, runs
// without one.
void THotelImpl::CreateTutorial() {
  mTutorial =
      TTutorial::Create("", std::static_pointer_cast<IGame>(mSelf.lock()), nullptr, nullptr);
  if (mTutorial && mScreen.IsEndless()) mTutorial->Skip();
}

// The hotel's health meter runs only in the endless stage; elsewhere its
// clip is hidden. The endless stage ends only when the meter runs out, so
// a level whose endless stage has none cannot be played in it.
void THotelImpl::CreateHealthMeter(const Kit::ClipBase::Ptr& clip) {
  mHealth.reset();
  if (mScreen.IsEndless())
    Require(clip, "no health meter (clip \"HUD.Health\") for the endless stage");
  if (!clip) return;
  if (mScreen.IsEndless())
    mHealth = TPatience::Create(std::static_pointer_cast<IGame>(mSelf.lock()), clip);
  else
    clip->SetVisible(false);
}

// The player's and the servant's action queues.
void THotelImpl::CreateActionQueues() {
  mActionQueue = std::make_shared<ActionQueue>();
  mIgorActionQueue = std::make_shared<ActionQueue>();
  mActionsCleared = false;
}

void THotelImpl::AddPointEffect(const std::shared_ptr<THotelPointEffect>& effect) {
  if (effect) mPointEffects.push_back(effect);
}

void THotelImpl::BindShopButton() {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  if (!owner) return;
  const std::shared_ptr<TButton> shop = owner->FindButton("ShopButton");
  if (!shop || !shop->mWidget) return;
  // Weak: the screen's button must not keep the shift alive once the
  // screen has let it go.
  const std::weak_ptr<THotel> self = mSelf;
  shop->mWidget->SetLeftPressFunction([self] {
    if (const std::shared_ptr<THotel> hotel = self.lock()) hotel->SetState(EHotelState::Upgrade);
  });
}

// A stage without a usable configuration has no clock and no guests: the
// shift cannot be played, and the tree has said which variable is wrong.
float THotelImpl::GetShiftTime() const {
  const std::shared_ptr<TLevelConfig> level = mConfig->RequireCurrentLevelConfig();
  if (!level) throw SetUpFailure("the stage has no configuration");
  return level->mfTime;
}

// The stage's guests in list order; an entry whose configuration is no
// hotel guest is left out but keeps its number.
void THotelImpl::BuildCustomerSchedule() {
  mCustomerSchedule.clear();
  const std::shared_ptr<TLevelConfig> level = mConfig->GetCurrentLevelConfig();
  if (!level) return;
  for (std::size_t i = 0; i < level->mCustomerNames.size(); ++i) {
    const std::string& name = level->mCustomerNames[i];
    const auto guest =
        std::dynamic_pointer_cast<THotelCustomerConfig>(mConfig->FindCustomerConfig(name));
    if (!guest) continue;
    auto entry = std::make_shared<TCustomerInfo>();
    entry->number = static_cast<std::int32_t>(i);
    entry->spawnTime = i < level->mCustomerTimes.size() ? level->mCustomerTimes[i] : 0.0f;
    entry->configName = name;
    entry->templateName = guest->msTemplate;
    entry->reception = i < level->mCustomerReceptions.size() ? level->mCustomerReceptions[i] : 0;
    mCustomerSchedule.push_back(entry);
  }
}

void THotelImpl::ApplyUpgrades() {
  if (!mConfig) return;
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  for (const auto& [name, upgrade] : mConfig->mUpgradeConfigs) {
    if (upgrade) upgrade->ApplyUpgrades(self);
  }
}

void THotelImpl::RequestPause() {
  const std::shared_ptr<TMenuManager> menus = mScreen.Menus();
  if (!menus) return;
  int active = EMenuId::ID_NONE;
  for (const TMenuManager::TEntry& entry : menus->GetMenus()) {
    if (entry.menu && !entry.menu->mDisabled) {
      active = entry.id;
      break;
    }
  }
  const bool playing = mState == EHotelState::Play && active == EMenuId::ID_HOTEL_GAME;
  const bool shopping = mState == EHotelState::Upgrade &&
                        (active == EMenuId::ID_UPGRADE_DIALOG || active == EMenuId::ID_HOTEL_GAME);
  if (playing || shopping) menus->ShowMenu(EMenuId::ID_IN_GAME, {});
}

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
