/*
 * Carries a guest's request through its life: started, shown, ticking, expired, and closed as
 * handled or cancelled. The handlers steer by meState and mCurrentRequest, and both endings meet
 * in CloseRequest, which settles the hearts, tells the neighbours and moves on to the next request
 * or back into the room. Expiry does not end a request but restarts it at the cost of patience,
 * until the guest is lost. The patience level also picks the mood clip that the guest is drawn
 * with.
 */
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TLevelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TSet.h"
#include "hotel/core/config/TUpgradeConfig.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "menu/TGameBase.h"

#include <utility>

namespace {

constexpr float kFloorPatience = 1.0f;
constexpr std::int32_t kTopMood = 5;
// Number of leading characters in which a room definition and an upgrade must agree for the
// upgrade to count for that room.
constexpr std::size_t kNameMatch = 7;

std::shared_ptr<TTutorial> TutorialOf(const std::shared_ptr<IGame>& game) {
  return game ? game->GetTutorial() : nullptr;
}

void PlayOn(const std::shared_ptr<IGame>& game, const std::string& sound) {
  if (const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr)
    screen->PlaySound(sound);
}

}  // namespace

// Turns a patience level into the name of a child clip. Levels outside 0 to 5 give an empty name,
// which SelectMoodClip answers with the unchanged clip.
const char* MoodName(const std::int32_t level) {
  switch (level) {
    case 0:
    case 1:
    case 2:
      return "Angry";
    case 3:
    case 4:
      return "Irritated";
    case 5:
      return "Normal";
    default:
      return "";
  }
}

// The two flags are up only while Cancel runs, so just the callbacks fired from inside it can see
// them. The local copy keeps the request alive even though CloseRequest clears mCurrentRequest on
// the way.
void THotelCustomer::CancelCurrent(const bool selfCancelled, const bool suppressNext) {
  const std::shared_ptr<TRequest> request = mCurrentRequest;
  if (!request || request->IsFinished()) return;
  mbSelfCancelled = selfCancelled;
  mbSuppressNextRequest = suppressNext;
  request->Cancel();
  mbSelfCancelled = mbSuppressNextRequest = false;
}

void THotelCustomer::PushFrontRequest(const std::int32_t kind, const float delay) {
  mRequestQueue.emplace_front(kind, delay, 1.0f);
}

// Removes the first entry of the kind and leaves later ones queued; returning at once also avoids
// using the erased iterator.
bool THotelCustomer::RemoveQueuedRequest(const std::int32_t kind) {
  for (auto it = mRequestQueue.begin(); it != mRequestQueue.end(); ++it) {
    if (it->miKind != kind) continue;
    mRequestQueue.erase(it);
    return true;
  }
  return false;
}

// Adds up percentages and applies them once to the configured base, so bonuses do not compound: a
// base of 40 with upgrades of 10 and 15 gives 40 + 40 * 25 / 100 = 50. The result can reach zero
// or less when the percentages are negative enough; OnRequestExpired guards against that itself.
float THotelCustomer::ComputePatienceTime(const std::int32_t kind) const {
  const std::shared_ptr<THotelCustomerConfig> config = GetHotelConfig();
  const float base = config ? config->mfPatience : 0.0f;
  if (kind == ERequestKind::Velvio) return 0.0f;
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TConfig> tree = game ? game->GetConfig() : nullptr;
  // Whole percents, each in range, whose sum may not be.
  double percent = 0.0;
  if (tree && IsExpertMode(GetMenuHost(game)))
    if (const std::shared_ptr<TLevelConfig> level = tree->GetCurrentLevelConfig())
      percent = level->mfHardPatienceModifier;
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const std::shared_ptr<Kit::TGraphNode> def = room ? room->GetDefinitionShared() : nullptr;
  if (tree) {
    for (const auto& [name, upgrade] : tree->mUpgradeConfigs) {
      const std::shared_ptr<TUpgrade> current = upgrade ? upgrade->GetCurrentUpgrade() : nullptr;
      const std::shared_ptr<TValueSet> set = current ? current->GetValueSet() : nullptr;
      if (!set) continue;
      const std::vector<float>& values = set->mValues;
      // Reception takes the second value of every upgrade. Other kinds take the third, and only
      // from upgrades whose name begins like the room's definition; a guest without a room
      // definition gets them all. Names shorter than the match length are compared whole.
      if (kind == ERequestKind::Reception) {
        if (values.size() > 1) percent += values[1];
      } else if (values.size() > 2 &&
                 (!def || def->mName.substr(0, kNameMatch) == name.substr(0, kNameMatch))) {
        percent += values[2];
      }
    }
  }
  const double bonus = static_cast<double>(base) * percent / 100.0;
  if (bonus > 0.0)
    Trace("+%.2fs patience bonus (%d%%)", bonus, SaturatedWholeNumber(percent));
  else if (bonus < 0.0)
    Trace("-%.2fs patience bonus (%d%%)", bonus, SaturatedWholeNumber(percent));
  else
    Trace("No patience bonus");
  return static_cast<float>(base + bonus);
}

// Falls back to the clip itself when there is no variant, so a clip without mood children still
// works. A negative mood means the present patience level, and without patience no variant is
// chosen.
THotelCustomer::ClipPtr THotelCustomer::SelectMoodClip(const ClipPtr& clip,
                                                       std::int32_t mood) const {
  if (!clip) return clip;
  std::string name;
  if (meState == ECustomerState::SpecialAction && CurrentRequestKind() == ERequestKind::Sleepwalk) {
    name = "Sleepwalk";
  } else {
    if (mood < 0) mood = GetPatience() ? GetPatience()->miLevel : -1;
    name = MoodName(mood);
  }
  const ClipPtr child = name.empty() ? nullptr : clip->FindChild(name);
  // Only a direct child is accepted, since ShowOnlyMood hides the direct children of the clip and
  // no deeper ones.
  return child && child->GetParent() == clip ? child : clip;
}

// Hides all the children, the returned variant included, and leaves the variant to the caller. A
// null clip comes back as its own variant, so the loop is never entered with it.
THotelCustomer::ClipPtr THotelCustomer::ShowOnlyMood(const ClipPtr& clip) const {
  const ClipPtr variant = SelectMoodClip(clip, -1);
  if (variant != clip)
    for (int i = 0; i < clip->GetChildCount(); ++i)
      if (const ClipPtr child = clip->GetChild(i)) child->Show(false);
  return variant;
}

void THotelCustomer::EnableClip(const ClipPtr& clip) { TCustomer::EnableClip(ShowOnlyMood(clip)); }

void THotelCustomer::DisableClip(const ClipPtr& clip) {
  TCustomer::DisableClip(ShowOnlyMood(clip));
}

THotelCustomer::ClipPtr THotelCustomer::ToAnimationClip(const ClipPtr& clip) const {
  return SelectMoodClip(clip, -1);
}

// Lets a request that cannot take place cancel itself before the neighbours hear of it. WakeUp and
// Sleepwalk return early and so are not announced to the floor from here, not even for a Devil
// guest.
void THotelCustomer::OnRequestStarted(const std::shared_ptr<TRequest>& request) {
  const std::int32_t kind = KindOf(request);
  if (kind == ERequestKind::WakeUp) {
    if (const std::shared_ptr<THotelRoom> room = GetRoomShared()) {
      const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
      // The request stays unseen outside until the bar has run for the configured seconds;
      // ShowRequestOutside then brings up the patience meter.
      room->StartProgressBar(TunedOr(GetHotelConfig()).mfWakeUpSeconds, [weak] {
        if (const auto guest = weak.lock()) guest->ShowRequestOutside();
      });
    }
    return;
  }
  if (kind == ERequestKind::Sleepwalk) {
    // A walk needs at least two nodes. Cancelling as self-cancelled makes NotifyNeighbours return
    // early, while the next request is not suppressed.
    if (FindSleepwalkNodes(nullptr).size() < 2) {
      TraceAs(2, "Cannot sleepwalk - nodes not found on my floor.");
      CancelCurrent(true, false);
    }
    return;
  }
  if (kind == ERequestKind::Velvio) {
    if (CountListeners() == 0) {
      TraceAs(2, "Cannot howl - no interesting listeners on the same floor.");
      CancelCurrent(true, false);
      return;
    }
    PlayOn(GetGame(), "SOUND_GM_ACTION_VELVIO");
  }
  // An Invisible guest goes out flashing once in its stay, in place of
  // any request but the laundry, when a victim waits on its floor.
  if (kind != ERequestKind::Laundry && kind != ERequestKind::LaundrySpecial && mbInvisible &&
      !mbFlasherStarted && TryToFlash())
    return;
  if (IsAnnoying(request)) NotifyNeighbours();
}

// Counts the other guests on the floor who can be disturbed, leaving out werewolves. Without a
// room or a shift the count is zero, which makes a Velvio request cancel itself.
std::int32_t THotelCustomer::CountListeners() const {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const std::shared_ptr<IShiftServices> hotel = GetShift();
  if (!room || !hotel) return 0;
  std::int32_t listeners = 0;
  for (const std::shared_ptr<THotelRoom>& other : hotel->GetRoomsOnFloor(room->GetFloorNumber())) {
    if (other == room) continue;
    const auto guest = std::dynamic_pointer_cast<THotelCustomer>(other->GetCustomer());
    if (guest && !guest->IsWerewolf() && guest->CanBeDisturbed()) ++listeners;
  }
  return listeners;
}

void THotelCustomer::OnRequestShown(const std::shared_ptr<TRequest>& request) {
  const std::int32_t kind = KindOf(request);
  // Igor's mess or pool shows in the room behind the guest.
  if (kind == ERequestKind::IgorMess || kind == ERequestKind::IgorPool) {
    const std::shared_ptr<THotelRoom> room = GetRoomShared();
    const ClipPtr back = room ? room->GetBackItemAnchor() : nullptr;
    const std::shared_ptr<TItem> item = request ? request->GetItem() : nullptr;
    const ClipPtr clip = item ? item->mRequestClip : nullptr;
    if (back && clip) back->AddChildClone(clip);
  }
  if (kind == ERequestKind::WakeUp) {
    AnnounceNewRequest(nullptr);
    return;
  }
  if (kind == ERequestKind::Sleepwalk) {
    // LeaveRoom has to come first: it shows the patience meter, sets the idle action and moves to
    // Leaving, and the lines below override all three.
    LeaveRoom(nullptr);
    if (const std::shared_ptr<TPatience> patience = GetPatience())
      if (patience->GetClip()) patience->GetClip()->SetVisible(false);
    SetState(ECustomerState::SpecialAction);
    SetAction(ECharacterAction::Special, ECharacterAction::None);
    const std::shared_ptr<THotelRoom> room = GetRoomShared();
    const NodePtr start = room ? room->GetDefinitionShared() : nullptr;
    PlaceCharacterAt(GetSelf(), start, nullptr);
    BuildHitAreas();
    SleepwalkStep(start);
    return;
  }
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  switch (meState) {
    case ECustomerState::InRoom:
      // LeaveRoom sets Leaving before it runs the callback, so Request is the state that remains.
      // CloseRequest relies on it to send the guest back inside.
      LeaveRoom([weak] {
        const auto guest = weak.lock();
        if (!guest) return;
        guest->AnnounceNewRequest([weak] {
          if (const auto again = weak.lock()) again->SetState(ECustomerState::Request);
        });
      });
      return;
    case ECustomerState::Leaving:
      AnnounceNewRequest(nullptr);
      SetState(ECustomerState::Request);
      return;
    case ECustomerState::Lost:
    case ECustomerState::Served:
      AnnounceNewRequest(nullptr);
      return;
    default:
      return;
  }
}

// Tells the room that the request is out of sight and, for Igor's kinds, empties the back anchor
// that OnRequestShown filled. All children of the anchor go, not just the added clone.
void THotelCustomer::OnRequestHidden(const std::shared_ptr<TRequest>& request) {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  if (!room) return;
  room->OnRequestHandled(request);
  const std::int32_t kind = KindOf(request);
  if (kind != ERequestKind::IgorMess && kind != ERequestKind::IgorPool) return;
  if (const ClipPtr back = room->GetBackItemAnchor())
    while (back->GetChildCount() > 0) back->RemoveChild(back->GetChild(0));
}

// The state is settled first because the steps at the end depend on it: Leaving lets the next
// request show and lets ReturnAfterRequest enter the room. A cancelled request in SpecialAction
// keeps its state, so neither follows.
void THotelCustomer::CloseRequest(const std::shared_ptr<TRequest>& request, const bool handled) {
  const std::int32_t kind = KindOf(request);
  if (meState == ECustomerState::Request || (handled && meState == ECustomerState::SpecialAction))
    SetState(ECustomerState::Leaving);
  // A request that ends as the guest is lost (the old lady let go of at
  // its door) is no success: the guest stays lost.
  if (handled && meState != ECustomerState::Lost) {
    PlayOn(GetGame(), "SOUND_GM_ACTION_REQUEST_HANDLED");
    if (kind == ERequestKind::WakeUp)
      if (const std::shared_ptr<THotelRoom> room = GetRoomShared())
        if (const ClipPtr zzz = room->GetZzzParticleClip()) zzz->SetVisible(false);
    const std::shared_ptr<TPatience> patience = GetPatience();
    // A handled request gives one level back, up to the top mood; Reception earns none.
    if (kind != ERequestKind::Reception && patience && patience->miLevel < kTopMood)
      patience->SetLevel(patience->miLevel + 1);
  }
  // The guest's show is over: its flasher walks home.
  if (const std::shared_ptr<THotelCustomer> flasher = std::exchange(mFlasher, nullptr))
    flasher->ReturnToRoom();
  mbInterruptStarted = false;
  miWaitingCount = 0;
  // Works on a copy because Cancel can lead to OnReactionEnded, which resets mReactionRequest.
  if (const std::shared_ptr<TRequest> reaction = mReactionRequest) {
    if (!reaction->IsFinished()) reaction->Cancel();
    mReactionRequest.reset();
  }
  // The neighbours stop reacting.
  if (IsAnnoying(request)) NotifyNeighbours();
  // Cleared only now, as NotifyNeighbours reads it. The comparison spares a request that has
  // already taken this one's place.
  if (mCurrentRequest == request) mCurrentRequest.reset();
  if (meState == ECustomerState::InRoom || meState == ECustomerState::Leaving) ShowNextRequest();
  ReturnAfterRequest();
}

void THotelCustomer::OnRequestHandled(const std::shared_ptr<TRequest>& request) {
  CloseRequest(request, true);
}

void THotelCustomer::OnRequestCancelled(const std::shared_ptr<TRequest>& request) {
  CloseRequest(request, false);
}

// The request is restarted in every case, so an expiry without penalty simply gives the guest
// another full wait. A penalised one costs a level and sets a new duration, or loses the guest at
// level zero.
void THotelCustomer::OnRequestExpired(const std::shared_ptr<TRequest>& request) {
  const std::int32_t kind = KindOf(request);
  const std::shared_ptr<TTutorial> tutorial = TutorialOf(GetGame());
  // A sleepwalker nobody catches loses heart as one left waiting does: it
  // would otherwise wander, and hold the night open, for ever.
  const bool penalised = meState == ECustomerState::InReception ||
                         meState == ECustomerState::Request ||
                         (meState == ECustomerState::GoingToRoom && mPassByPartner) ||
                         kind == ERequestKind::WakeUp || kind == ERequestKind::Sleepwalk ||
                         IsStepShown(tutorial);
  request->Restart();
  if (!penalised) return;
  const std::shared_ptr<TPatience> patience = GetPatience();
  if (!patience) return;
  // While a tutorial step is current the level is kept, but the duration below is still worked out
  // again.
  if (!(tutorial && tutorial->HasCurrentStep())) patience->SetLevel(patience->miLevel - 1);
  if (patience->miLevel <= 0) {
    SetState(ECustomerState::Lost);
    return;
  }
  const auto config = GetHotelConfig();
  const float penalty = config ? config->mfPatiencePenalty : 0.0f;
  // Each missing heart shortens the wait: with a patience time of 30, a penalty of 5 and 3 of 5
  // hearts left, the next wait is 30 - 2 * 5 = 20.
  float time = ComputePatienceTime(kind) -
               static_cast<float>(patience->GetHeartCount() - patience->miLevel) * penalty;
  if (time <= 0.0f) {
    TraceAs(3,
            "Base customer patience is too low or patience penalty is to high. Resulting "
            "patience is %.2f, setting to one second.",
            time);
    time = kFloorPatience;
  }
  request->SetDuration(time);
  UpdateStateAnimation(meState);
}

// Setting the duration to its own value looks idle, but it is what holds patience during a
// tutorial step. The icons change once less than half the time is left, so below 10 for a duration
// of 20.
void THotelCustomer::OnRequestTick(const std::shared_ptr<TRequest>& request, float) {
  const std::shared_ptr<TTutorial> tutorial = TutorialOf(GetGame());
  // Patience stands still while the tutorial shows a step.
  if (tutorial && tutorial->HasCurrentStep()) request->SetDuration(request->GetDuration());
  if (const std::shared_ptr<TPatience> patience = GetPatience())
    patience->RefreshIcons(request->GetTimeLeft() < request->GetDuration() / 2.0f);
}
