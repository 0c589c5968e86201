#include "hotel/core/TShiftSetUp.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "clip/sVar.h"
#include "hotel/building/THotelElevator.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotelImpl.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TLevelConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"

#include <cstdlib>

namespace {

bool HasSubVars(const Kit::sVar& var) { return var.mSubVars && !var.mSubVars->empty(); }

bool IsRoomDefinition(const std::string& name) {
  return name.size() == 9 && name.compare(0, 4, "Room") == 0 && name.compare(6, 3, "Def") == 0;
}

}  // namespace

template <class T>
T TShiftSetUp::Require(T found, const std::string& missing) const {
  if (found) return found;
  const std::string text =
      mShift.mConfig->LevelFilePath() + ": " + missing + "; the stage is not played";
  ReportConfigMessage(text);
  throw SetUpFailure(text);
}

void TShiftSetUp::CreatePlayer(const Kit::ClipBase::Ptr& clip,
                               const std::shared_ptr<Kit::TGraphNode>& start) {
  mShift.mPlayer = THotelPlayer::Create(std::static_pointer_cast<IGame>(mShift.mSelf.lock()), clip);
  if (mShift.mPlayer) mShift.mPlayer->PlaceAtNode(start);
}

// The servant stands in the levels that have one, at its post.
void TShiftSetUp::CreateServant(const Kit::ClipBase::Ptr& clip,
                                const std::shared_ptr<Kit::TGraphNode>& start) {
  mShift.mIgor = THotelIgor::Create(std::static_pointer_cast<IGame>(mShift.mSelf.lock()), clip);
  if (mShift.mIgor && start) mShift.mIgor->PlaceAtNode(start);
}

void TShiftSetUp::CreateElevators() {
  const auto self = std::static_pointer_cast<IGame>(mShift.mSelf.lock());
  const auto isShaft = [](const std::string& name) {
    return name.compare(0, 13, "ElevatorShaft") == 0;
  };
  for (const auto& [name, var] :
       TConfig::CollectLevelVariables(mShift.mScreen.Scene(), isShaft, false))
    mShift.mElevators.push_back(THotelElevator::Create(name, self));
}

// One old lady per character clip named "Granny…", one peddler per clip
// named "Huckster…".
void TShiftSetUp::CreateIntruders(const Kit::ClipBase::Ptr& characters) {
  if (!characters) return;
  const auto self = std::static_pointer_cast<IGame>(mShift.mSelf.lock());
  const std::shared_ptr<Kit::Scene> scene = mShift.mScreen.Scene();
  const auto mask = static_cast<std::uint32_t>(scene ? scene->mGroupMask : -1);
  for (const Kit::ClipBase::Ptr& clip : characters->GetChildren()) {
    // An intruder of other stages stays out of this one.
    if (!clip || (clip->GetGroupMask() & mask) == 0) continue;
    std::shared_ptr<THotelIntruder> intruder;
    if (clip->GetName().rfind("Granny", 0) == 0)
      intruder = THotelGrannyIntruder::Create(self, clip);
    else if (clip->GetName().rfind("Huckster", 0) == 0)
      intruder = THotelHucksterIntruder::Create(self, clip);
    if (intruder) mShift.mIntruders.push_back(std::move(intruder));
  }
}

void TShiftSetUp::CreateRooms() {
  const auto self = std::static_pointer_cast<IGame>(mShift.mSelf.lock());
  for (const auto& [name, var] :
       TConfig::CollectLevelVariables(mShift.mScreen.Scene(), IsRoomDefinition, true)) {
    const std::string digits = name.substr(4, 2);
    const int number = std::atoi(digits.c_str());
    mShift.mRooms[number] =
        THotelRoom::Create(self, mShift.mScreen.RootChild("Room" + digits),
                           mShift.mConfig->FindRoomConfig("HotelRoom" + digits));
  }
}

// Desks are numbered from 0 without a gap; the stage's schedule may send
// guests only to those.
void TShiftSetUp::CreateReceptions() {
  const auto self = std::static_pointer_cast<IGame>(mShift.mSelf.lock());
  for (std::int32_t index = 0;; ++index) {
    std::shared_ptr<TReception> desk = TReception::Create(index, self);
    if (!desk) break;
    mShift.mReceptions.push_back(std::move(desk));
  }
  if (!mShift.mConfig->RequireCurrentLevelConfig(static_cast<int>(mShift.mReceptions.size())))
    throw SetUpFailure("a guest of the stage is sent to a reception desk the stage lacks");
}

void TShiftSetUp::CreateDefinitionButtons() {
  mShift.RemoveDefinitionButtons();
  const std::shared_ptr<TGameBase> owner = mShift.mOwner.lock();
  if (!owner) return;
  const auto isDefinition = [](const std::string& name) {
    return name.size() >= 3 && name.compare(name.size() - 3, 3, "Def") == 0;
  };
  for (const auto& [name, var] :
       TConfig::CollectLevelVariables(mShift.mScreen.Scene(), isDefinition, true)) {
    if (!HasSubVars(*var)) continue;
    const std::shared_ptr<TButton> button = owner->CreateButtonFromVar(var);
    if (!button) continue;
    BindDefinitionButton(name, button);
    mShift.mButtons[std::wstring(name.begin(), name.end())] = button;
  }
}

// A press on a definition area goes to whatever lies over it first (a
// marker, a guest, luggage, a trap), and only then queues the area's own
// action; its release is the shift's release.
void TShiftSetUp::BindDefinitionButton(const std::string& name,
                                       const std::shared_ptr<TButton>& button) {
  if (!button || !button->mWidget) return;
  const std::weak_ptr<THotel> self = mShift.mSelf;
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

// The tutorial of the stage, skipped at once in the endless stage. A level
// without a "Tutorial" clip, or whose stage has no step of it, runs
// without one.
void TShiftSetUp::CreateTutorial() {
  mShift.mTutorial =
      TTutorial::Create("", std::static_pointer_cast<IGame>(mShift.mSelf.lock()), nullptr, nullptr);
  if (mShift.mTutorial && mShift.mScreen.IsEndless()) mShift.mTutorial->Skip();
}

// The hotel's health meter runs only in the endless stage; elsewhere its
// clip is hidden. The endless stage ends only when the meter runs out, so
// a level whose endless stage has none cannot be played in it.
void TShiftSetUp::CreateHealthMeter(const Kit::ClipBase::Ptr& clip) {
  mShift.mHealth.reset();
  if (mShift.mScreen.IsEndless())
    Require(clip, "no health meter (clip \"HUD.Health\") for the endless stage");
  if (!clip) return;
  if (mShift.mScreen.IsEndless())
    mShift.mHealth = TPatience::Create(std::static_pointer_cast<IGame>(mShift.mSelf.lock()), clip);
  else
    clip->SetVisible(false);
}

// The player's and the servant's action queues.
void TShiftSetUp::CreateActionQueues() {
  mShift.mActionQueue = std::make_shared<THotelImpl::ActionQueue>();
  mShift.mIgorActionQueue = std::make_shared<THotelImpl::ActionQueue>();
  mShift.mActionsCleared = false;
}

void TShiftSetUp::BindShopButton() {
  const std::shared_ptr<TGameBase> owner = mShift.mOwner.lock();
  if (!owner) return;
  const std::shared_ptr<TButton> shop = owner->FindButton("ShopButton");
  if (!shop || !shop->mWidget) return;
  // Weak: the screen's button must not keep the shift alive once the
  // screen has let it go.
  const std::weak_ptr<THotel> self = mShift.mSelf;
  shop->mWidget->SetLeftPressFunction([self] {
    if (const std::shared_ptr<THotel> hotel = self.lock()) hotel->SetState(EHotelState::Upgrade);
  });
}

// The stage's guests in list order; an entry whose configuration is no
// hotel guest is left out but keeps its number.
void TShiftSetUp::BuildCustomerSchedule() {
  mShift.mCustomerSchedule.clear();
  const std::shared_ptr<TLevelConfig> level = mShift.mConfig->GetCurrentLevelConfig();
  if (!level) return;
  for (std::size_t i = 0; i < level->mCustomerNames.size(); ++i) {
    const std::string& name = level->mCustomerNames[i];
    const auto guest =
        std::dynamic_pointer_cast<THotelCustomerConfig>(mShift.mConfig->FindCustomerConfig(name));
    if (!guest) continue;
    auto entry = std::make_shared<THotelImpl::TCustomerInfo>();
    entry->number = static_cast<std::int32_t>(i);
    entry->spawnTime = i < level->mCustomerTimes.size() ? level->mCustomerTimes[i] : 0.0f;
    entry->configName = name;
    entry->templateName = guest->msTemplate;
    entry->reception = i < level->mCustomerReceptions.size() ? level->mCustomerReceptions[i] : 0;
    mShift.mCustomerSchedule.push_back(entry);
  }
}

void TShiftSetUp::ApplyUpgrades() {
  if (!mShift.mConfig) return;
  const auto self = std::static_pointer_cast<IGame>(mShift.mSelf.lock());
  for (const auto& [name, upgrade] : mShift.mConfig->mUpgradeConfigs) {
    if (upgrade) upgrade->ApplyUpgrades(self);
  }
}

template std::shared_ptr<Kit::ClipBase> TShiftSetUp::Require(std::shared_ptr<Kit::ClipBase>,
                                                             const std::string&) const;
template std::shared_ptr<Kit::TGraphNode> TShiftSetUp::Require(std::shared_ptr<Kit::TGraphNode>,
                                                               const std::string&) const;
template std::shared_ptr<TLuggageStore> TShiftSetUp::Require(std::shared_ptr<TLuggageStore>,
                                                             const std::string&) const;
