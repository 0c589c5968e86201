#include "hotel/core/THotelImpl.h"

#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "hotel/building/THotelElevator.h"
#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TLevelConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "menu/EMenuId.h"
#include "menu/IGameHost.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "menu/TMenuManager.h"
#include "particles/hgeParticleManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "sound/music/MusicInterface.h"

#include <exception>
#include <stdexcept>
#include <iostream>

std::shared_ptr<THotel> THotel::Create(const std::shared_ptr<TGameBase>& owner) {
  std::shared_ptr<THotelImpl> hotel;
  try {
    hotel = std::make_shared<THotelImpl>();
    hotel->SetOwner(owner);
    hotel->SetSelf(hotel);
    hotel->Init();
  } catch (const std::exception& error) {
    // Releasing the partly built shift runs its teardown.
    std::cerr << "The hotel shift could not be set up: " << error.what() << "\n";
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
  mCustomerSchedule.clear();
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
  Reset();
}

std::shared_ptr<IMenuHost> THotelImpl::Host() const {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  return owner ? owner->GetApplication() : nullptr;
}

IGameHost* THotelImpl::GameHost() const { return dynamic_cast<IGameHost*>(Host().get()); }

TGameSession* THotelImpl::Session() const {
  const std::shared_ptr<IMenuHost> host = Host();
  return host ? &host->GetSession() : nullptr;
}

std::shared_ptr<TMenuManager> THotelImpl::Menus() const {
  const std::shared_ptr<IMenuHost> host = Host();
  return host ? host->GetMenuManager() : nullptr;
}

std::shared_ptr<Kit::Scene> THotelImpl::Scene() const {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  return owner ? owner->GetScene() : nullptr;
}

std::shared_ptr<Kit::ClipBase> THotelImpl::RootChild(const std::string& name) const {
  const std::shared_ptr<Kit::Scene> scene = Scene();
  return scene && scene->mRoot ? scene->mRoot->FindChild(name) : nullptr;
}

bool THotelImpl::IsEndless() const {
  const TGameSession* session = Session();
  return session && session->IsEndless();
}

bool THotelImpl::IsOwnerDisabled() const {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  return owner && owner->mDisabled;
}

void THotelImpl::PlayList(const std::string& name) const {
  if (const auto music = Kit::System::GetMusicInterface()) music->SelectPlaylist(name);
}

std::string THotelImpl::LevelName() const {
  const TGameSession* session = Session();
  return TGameProfile::LevelName(session ? session->GetLevel() : mLevel);
}

void THotelImpl::Init() {
  Reset();
  IGameHost* host = GameHost();
  const std::shared_ptr<IMenuHost> menuHost = Host();
  if (!host || !menuHost) throw std::runtime_error("the hotel screen has no application");
  TGameSession& session = menuHost->GetSession();
  host->SetCurrentGame(std::static_pointer_cast<IGame>(mSelf.lock()));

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
  mConfig = THotelConfig::Create(std::static_pointer_cast<IGame>(mSelf.lock()));
  if (!mConfig) throw std::runtime_error("the level's configuration could not be read");

  mTimeLeft = GetShiftTime();
  mElapsed = 0.0f;
  mLevel = session.GetLevel();
  mStage = session.GetStage();
  mPointsBanked = 0;
  mPendingScore = 0;
  mStarsCollected = mLostPoints = mBestComboRun = 0;
  BuildCustomerSchedule();

  mEndOfShiftClip = Scene() ? Scene()->GetClip("_root.EndOfShift") : nullptr;
  if (mEndOfShiftClip) mEndOfShiftClip->SetVisible(false);
  RequireHealthMeter();

  mState = EHotelState::None;
  mGuestsServed = mGuestsLost = 0;
  mShiftEnding = false;
  mResultsLeft = false;

  // Only a finished shift writes the bought levels back.
  mConfig->mbLoaded = false;
  if (profile) {
    mProfilePoints = mCommittedPoints = profile->GetPointCount();
    mPointsTaken = true;
  }
  ApplyUpgrades();

  if (const std::shared_ptr<TGameBase> owner = mOwner.lock()) {
    if (const std::shared_ptr<TButton> shop = owner->FindButton("ShopButton");
        shop && shop->mWidget) {
      // Weak: the screen's button must not keep the shift alive once the
      // screen has let it go.
      const std::weak_ptr<THotel> self = mSelf;
      shop->mWidget->SetLeftPressFunction([self] {
        if (const std::shared_ptr<THotel> hotel = self.lock())
          hotel->SetState(EHotelState::Upgrade);
      });
    }
  }

  if (session.IsCutsceneSkipped()) session.SetCutsceneSkipped(false);
  SetState(EHotelState::Briefing);
}

// A stage without a usable configuration has no clock and no guests: the
// shift cannot be played, and the tree has said which variable is wrong.
float THotelImpl::GetShiftTime() const {
  const std::shared_ptr<TLevelConfig> level = mConfig->RequireCurrentLevelConfig();
  if (!level) throw std::runtime_error("the stage has no configuration");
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

void THotelImpl::RequireHealthMeter() const {
  const std::shared_ptr<Kit::ClipBase> health = RootChild("HUD.Health");
  if (health && !IsEndless()) health->SetVisible(false);
  if (health || !IsEndless()) return;
  throw std::runtime_error(mConfig->LevelFilePath() +
                           ": the endless stage needs a health meter, the clip HUD.Health");
}

void THotelImpl::ApplyUpgrades() {
  if (!mConfig) return;
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  for (const auto& [name, upgrade] : mConfig->mUpgradeConfigs) {
    if (upgrade) upgrade->ApplyUpgrades(self);
  }
}

void THotelImpl::RequestPause() {
  const std::shared_ptr<TMenuManager> menus = Menus();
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

// Nothing in the hotel takes a pointer event yet: there are no guests,
// luggage, traps or intruders to press or drag.
void THotelImpl::OnDrag(int, int) {}

bool THotelImpl::OnPress(int, int) { return false; }

void THotelImpl::OnRelease(int, int, int) {}

void THotelImpl::OnButton(const std::shared_ptr<TButton>& button) {
  if (button && button->mName == "RetryButton") OnRetry();
}
