/*
 * Binds a room to the clips under its definition and drives what they show: door sign, colour
 * streak, progress bar, flowers and signs. Setup finds the clips once and hides those that start
 * unseen; most are optional, and the methods skip a missing one. A new guest goes through
 * SetCustomer, which compares colours and picks the multiplier clip. A timed service goes through
 * StartProgressBar, after which Update fills the bar and runs the stored callback once.
 */
#include "hotel/building/THotelRoom.h"

#include "animation/TParticleControler.h"
#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/building/THotelDoor.h"
#include "hotel/building/THotelProgressBar.h"
#include "hotel/characters/TCustomer.h"
#include "hotel/core/ColorKind.h"
#include "hotel/core/PathNodes.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/THotelConfigs.h"
#include "particles/hgeParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The two digits at pos of the text as a number; -1 when they are not.
std::int32_t TwoDigits(const std::string& text, const std::size_t pos) {
  int number = -1;
  // The first character is tested on its own so that a sign or a space before a single digit is
  // refused. With pos 4, "Room07" gives 7 and "Room7" is too short, giving -1.
  if (text.size() < pos + 2 || !std::isdigit(static_cast<unsigned char>(text[pos])) ||
      !ReadWholeInt(text.substr(pos, 2), number))
    return -1;
  return number;
}

std::string NumberedName(const char* format, const std::int32_t number) {
  // The format must take exactly one int; a result beyond 31 characters is cut off.
  char name[32];
  std::snprintf(name, sizeof name, format, static_cast<int>(number));
  return name;
}

}  // namespace

std::shared_ptr<THotelRoom> THotelRoom::Create(const std::shared_ptr<IGame>& game,
                                               const std::shared_ptr<Kit::ClipBase>& definition,
                                               const std::shared_ptr<TRoomConfig>& config) {
  auto room = std::make_shared<THotelRoom>();
  room->Setup(room, game, definition, config);
  return room;
}

void THotelRoom::Setup(const std::shared_ptr<THotelRoom>& self, const std::shared_ptr<IGame>& game,
                       const std::shared_ptr<Kit::ClipBase>& definition,
                       const std::shared_ptr<TRoomConfig>& config) {
  // This must come first: Setup does not store the definition or the configuration itself, yet
  // later steps read them.
  Init(self, game, definition, config);
  miRoomNumber = definition ? TwoDigits(definition->GetName(), 4) : -1;
  AddDoor(THotelDoor::Create(definition, game, TDoorBase::Closed), 0);
  if (const std::shared_ptr<THotelRoomConfig> hotel = GetConfig()) SetColorKind(hotel->miColor);

  mSecondRequestArea = FindClip("SecondRequest");
  mRequestArea = FindClip("Request");
  mRequestPlates.clear();
  if (mRequestArea) {
    for (const std::shared_ptr<Kit::ClipBase>& plate : mRequestArea->GetChildren()) {
      // Every child of the request area except its background counts as a plate, and all plates
      // start hidden.
      if (!plate || plate->GetName() == "Background") continue;
      mRequestPlates.push_back(plate);
      plate->SetVisible(false);
    }
  }
  mProgressBar.reset();
  if (const std::shared_ptr<Kit::ClipBase> bar = FindClip("ProgressBar")) {
    // Create gives nothing for a clip that lacks its parts; the room then has no bar, and the
    // progress methods do nothing.
    mProgressBar = THotelProgressBar::Create(game, bar);
    if (mProgressBar) mProgressBar->SetVisible(false);
  }
  mfProgressDuration = 0.0f;
  mbProgressDone = false;

  mHealthClip = FindClip("Health");
  mItemAnchor = FindClip("Item");
  mBackItemAnchor = FindClip("BackItem");
  // Without an anchor of its own, the back item shares the front item's.
  if (!mBackItemAnchor) mBackItemAnchor = mItemAnchor;
  mPlateIconClip = FindClip("Plates.Icon");
  mPlateItemClip = FindClip("Plates.Item");
  mPlateRequestClip = FindClip("Plates.Request");
  mParticleClip = FindClip("Particle");
  if (!mParticleClip) mParticleClip = definition;
  mTrapDenyClip = FindClip("TrapDeny");
  mSignDndClip = FindClip("SignDnd");
  mZzzParticleClip = FindClip("ZzzParticle");
  for (const auto& clip : {mTrapDenyClip, mSignDndClip, mZzzParticleClip}) {
    if (clip) clip->SetVisible(false);
  }
  miColorMatchCount = 0;
  mbFlowers = false;

  // A room without a number has no definition node. Room 7 looks for "Room07Def".
  mDefinitionNode =
      miRoomNumber < 0 ? nullptr : FindPathNode(game, NumberedName("Room%02dDef", miRoomNumber));
  miFloorNumber = mDefinitionNode ? TwoDigits(mDefinitionNode->mName, 5) : -1;

  mMultiplierClips.clear();
  if (const std::shared_ptr<Kit::ClipBase> multipliers = FindClip("Multipliers"))
    mMultiplierClips = multipliers->GetChildren();
  ShowMultiplier(0);
}

std::shared_ptr<THotelRoomConfig> THotelRoom::GetConfig() const {
  // Empty when the room has no configuration or one of another type.
  return std::dynamic_pointer_cast<THotelRoomConfig>(mConfig);
}

std::int32_t THotelRoom::GetCapacity() const {
  const std::shared_ptr<THotelRoomConfig> config = GetConfig();
  return config ? config->miCapacity : 1;
}

void THotelRoom::ShowMultiplier(const std::int32_t level) {
  const std::int32_t count = static_cast<std::int32_t>(mMultiplierClips.size());
  if (count == 0) return;
  // Levels past the last clip keep showing the last one: with 4 clips, level 4 shows index 3.
  // Exactly one index is chosen, so the other clips are hidden.
  const std::int32_t shown = std::min(level, count - 1);
  for (std::int32_t i = 0; i < count; ++i) {
    if (mMultiplierClips[i]) mMultiplierClips[i]->SetVisible(i == shown);
  }
}

void THotelRoom::SetCustomer(const std::shared_ptr<TCustomer>& customer) {
  TRoomBase::SetCustomer(customer);
  const std::string name = mDefinition ? mDefinition->GetName() : std::string();
  if (const auto door = std::dynamic_pointer_cast<THotelDoor>(FindDoor(name))) {
    if (door->GetSign()) door->GetSign()->SetVisible(customer != nullptr);
  }
  // When a guest leaves, only the sign changes; the colour and the streak stay for comparison with
  // the next guest.
  if (!customer) return;
  const std::int32_t kind = customer->GetColorKind();
  if (kind == miColorKind) {
    // The streak stops at the number of clips. With 4 clips, five matching guests in a row give 1,
    // 2, 3, 4, 4 and show indexes 1, 2, 3, 3, 3.
    miColorMatchCount =
        std::min(miColorMatchCount + 1, static_cast<std::int32_t>(mMultiplierClips.size()));
  } else {
    // A guest of another colour recolours the room and ends the streak, which brings back the
    // first multiplier clip.
    SetColorKind(kind);
    miColorMatchCount = 0;
  }
  ShowMultiplier(miColorMatchCount);
}

void THotelRoom::Update(const float dt) {
  TRoomBase::Update(dt);
  if (!mProgressBar) return;
  float value = 1.0f;
  // Each update adds its share of the duration: 0.1 s of a 5 s service adds 0.02, so the bar fills
  // after 50 updates. Durations of 0.01 s or less skip the division and fill it at once.
  if (mfProgressDuration > 0.01f)
    value = std::min(mProgressBar->GetProgress() + dt / mfProgressDuration, 1.0f);
  mProgressBar->SetProgress(value);
  // The threshold lies just under 1 so that rounding in the summed steps cannot hold back the end.
  if (mbProgressDone || value <= 0.99f) return;
  // This is a copy, so the callback may replace or clear the bar's stored one while it is running.
  const std::function<void()> onFull = mProgressBar->GetOnFull();
  if (!onFull) return;
  // Set before the call, because the callback may start the bar again, which clears the flag;
  // setting it afterwards would silence that new run.
  mbProgressDone = true;
  onFull();
}

void THotelRoom::StartProgressBar(const float seconds, std::function<void()> callback) {
  if (!mProgressBar) return;
  mProgressBar->SetVisible(true);
  mProgressBar->SetProgress(0.0f);
  // Very short and negative times become 0, so the next Update completes the bar and runs the
  // callback there, not inside this call.
  mfProgressDuration = seconds < 0.01f ? 0.0f : seconds;
  mbProgressDone = false;
  mProgressBar->SetOnFull(std::move(callback));
}

void THotelRoom::ResetProgressBar() {
  if (!mProgressBar) return;
  mProgressBar->SetVisible(false);
  mProgressBar->SetProgress(0.0f);
  // Dropping the callback cancels the service without running it. Update still advances the hidden
  // bar, but finds nothing to call at the end.
  mProgressBar->SetOnFull({});
}

std::shared_ptr<Kit::TGraphNode> THotelRoom::GetCustomerSlot() const {
  if (miRoomNumber >= 0) {
    // Room 7 tries "Room07Customer" first; if that node is missing, or the room has no number, the
    // node named after the definition clip plus "Def" is used.
    if (auto node = FindPathNode(GetOwner(), NumberedName("Room%02dCustomer", miRoomNumber)))
      return node;
  }
  return mDefinition ? FindPathNode(GetOwner(), mDefinition->GetName() + "Def") : nullptr;
}

void THotelRoom::SetFlowers(const bool flowers) {
  // The flag is kept even when the room has no flower clip to show.
  mbFlowers = flowers;
  if (const std::shared_ptr<Kit::ClipBase> clip = FindClip("Flowers")) clip->SetVisible(flowers);
}

std::vector<std::shared_ptr<Kit::ClipBase>> THotelRoom::CollectStars() const {
  std::vector<std::shared_ptr<Kit::ClipBase>> stars;
  // Looks at "Star00" to "Star02" and returns the visible ones in that order.
  for (int i = 0; i < 3; ++i) {
    const std::shared_ptr<Kit::ClipBase> star = FindClip(NumberedName("Star%02d", i));
    if (star && star->IsVisible()) stars.push_back(star);
  }
  return stars;
}

void THotelRoom::SetSignDnd(const bool shown) {
  if (mSignDndClip) mSignDndClip->SetVisible(shown);
}

bool THotelRoom::IsSignDndShown() const { return mSignDndClip && mSignDndClip->IsVisible(); }

bool THotelRoom::IsTrapDenyShown() const { return mTrapDenyClip && mTrapDenyClip->IsVisible(); }

void THotelRoom::SetTrapDeny(const bool shown) {
  if (mTrapDenyClip) mTrapDenyClip->SetVisible(shown);
}

void THotelRoom::PlayColorMatch() {
  const std::shared_ptr<Kit::ClipBase> clip = FindClip("ColorMatchParticle");
  const auto controller =
      clip ? std::dynamic_pointer_cast<Kit::TParticleControler>(clip->GetContent()) : nullptr;
  if (!controller || !controller->GetParticleSystem()) return;
  const Kit::Color tint = ColorKindToColor(miColorKind);
  // The tint must be set before firing so that the burst starts in the room's current colour, at
  // full alpha.
  controller->GetParticleSystem()->SetColorRGBA(tint.mRed, tint.mGreen, tint.mBlue, 255);
  controller->GetParticleSystem()->Fire();
}
