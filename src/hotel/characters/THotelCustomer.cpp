/*
 * Drives a hotel guest from the reception through its requests in a room to its departure. Init
 * fills a queue with luggage and configured requests; while the guest is in its room, Update takes
 * the next entry whenever none is running, and an empty queue ends the stay as Served or Lost.
 * SetState does the work of each change, and the requests report back through callbacks that hold
 * the guest weakly. A served guest goes through a joy animation and a laundry request side by
 * side, and whichever ends last makes it leave. Most methods rely on GetSharedThis, which needs
 * Setup to have run.
 */
#include "hotel/characters/THotelCustomer.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRequest.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/THotelConfigs.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "menu/ClipAnimationHelpers.h"
#include "menu/TGameBase.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr float kFirstLuggageDelay = 0.1f;

}  // namespace

THotelCustomer::~THotelCustomer() {
  // The cat's clip is a child of the scene's characters, not of the guest, so it has to be taken
  // out separately.
  ReleaseCat();
  Trace("Destroyed");
}

std::shared_ptr<THotelCustomer> THotelCustomer::Create(
    const std::shared_ptr<IGame>& game, const ClipPtr& clip,
    const std::shared_ptr<TCustomerConfig>& config) {
  auto guest = std::make_shared<THotelCustomer>();
  if (!guest->Init(guest, game, clip, config)) return nullptr;
  return guest;
}

bool THotelCustomer::Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                          const ClipPtr& clip, const std::shared_ptr<TCustomerConfig>& config) {
  if (!Setup(self, game, clip, config)) return false;
  Trace("Created");
  meState = ECustomerState::InReception;
  mbDone = false;
  const std::shared_ptr<IGame> owner = game.lock();
  mLuggage = TLuggage::Create(owner, GetSharedThis());

  const std::size_t pieces = mLuggage ? mLuggage->CountWaiting() : 0;
  // One entry for each waiting piece, only the first with a delay: three pieces are queued with
  // 0.1, 0 and 0.
  for (std::size_t i = 0; i < pieces; ++i)
    mRequestQueue.emplace_back(ERequestKind::Luggage, i == 0 ? kFirstLuggageDelay : 0.0f, 1.0f);
  if (config) {
    // One draw per entry. An entry of probability 1 is always kept: the
    // draw's top value would otherwise drop it once in 32768 guests.
    for (const TRequestConfig& entry : config->mRequests) {
      // r runs from 0 to 32767. A probability of 0.5 keeps r up to 16383, which is 16384 of the
      // 32768 values, or half.
      const int r = std::rand() % 32768;
      if (entry.mfProbability >= 1.0f || static_cast<double>(entry.mfProbability) >= r / 32766.0)
        mRequestQueue.push_back(entry);
    }
  }

  const auto hotelConfig = std::dynamic_pointer_cast<THotelCustomerConfig>(config);
  SetTag(hotelConfig ? hotelConfig->msTag : std::string());
  const THotelCustomerConfig& tuned = TunedOr(hotelConfig);
  miExtraJoyPlays = mbZombie ? tuned.miZombieExtraJoys : tuned.miScientistExtraJoys;
  mPassByPartner.reset();
  mReactionRequest.reset();
  mFlasher.reset();
  mbDragged = mbSuppressNextRequest = mbSelfCancelled = mbFlasherStarted = false;
  miWaitingCount = 0;
  // The guest stores this callback itself; a shared pointer in it would keep the guest alive for
  // ever.
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  SetNodeReachedCallback([weak](const std::shared_ptr<TCharacter>&, const NodePtr&,
                                const NodePtr& reached, const NodePtr&) {
    const auto guest = weak.lock();
    // The answer true lets the walk go on, false ends it at the node reached.
    return !guest || guest->OnNodeReached(reached);
  });

  mParticleClip = clip ? clip->FindChild("Particle") : nullptr;
  if (!mParticleClip) TraceAs(3, "Failed to locate \"Particle\" clip.");

  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  Kit::RewindClipTree(clip, false);
  SetColorKind(config ? config->miColor : 0);

  if (hotelConfig && !hotelConfig->msCatTemplate.empty()) {
    const std::shared_ptr<TGameBase> screen = owner ? owner->GetOwner() : nullptr;
    const std::shared_ptr<Kit::Scene> scene = screen ? screen->GetScene() : nullptr;
    const ClipPtr cat = scene ? scene->GetClip("_library." + hotelConfig->msCatTemplate) : nullptr;
    const ClipPtr characters = scene ? scene->GetClip("_root.Characters") : nullptr;
    if (!cat || !characters) {
      TraceAs(3, "No cat template \"_library.%s\"", hotelConfig->msCatTemplate.c_str());
      // Init has failed by now, so the luggage and requests already prepared are dropped with it.
      mLuggage.reset();
      mRequestQueue.clear();
      return false;
    }
    const ClipPtr clone = characters->AddChildClone(cat);
    if (clone) clone->SetName(clip->GetName() + "Cat");
    const std::shared_ptr<TConfig> tree = owner->GetConfig();
    mCat =
        THotelCatIntruder::Create(owner, clone, tree ? tree->FindCharacterConfig("Cat") : nullptr);
    if (mCat) {
      // Holds the cat still until its request becomes current; SetCurrentRequest then gives it the
      // Idle action and lets it go.
      mCat->SetAction(ECharacterAction::None, ECharacterAction::None);
      mCat->SetColorKind(config->miColor);
    }
  }
  return true;
}

// The match is exact, case included, so at most one flag is set; an empty or unknown tag clears
// them all.
void THotelCustomer::SetTag(const std::string& tag) {
  mbDevil = tag == "Devil";
  mbWerewolf = tag == "Werewolf";
  mbInvisible = tag == "Invisible";
  mbDracula = tag == "Dracula";
  mbHeadless = tag == "Headless";
  mbFrankenstein = tag == "Frankenstein";
  mbScientist = tag == "Scientist";
  mbZombie = tag == "Zombie";
  mbVampire = tag == "Vampire";
  mbWizard = tag == "Wizard";
}

std::shared_ptr<THotelCustomer> THotelCustomer::GetSharedThis() const {
  return std::dynamic_pointer_cast<THotelCustomer>(GetSelf());
}

std::shared_ptr<THotelCustomerConfig> THotelCustomer::GetHotelConfig() const {
  return std::dynamic_pointer_cast<THotelCustomerConfig>(GetConfig());
}

void THotelCustomer::AssignRoom(const std::shared_ptr<THotelRoom>& room) {
  const ClipPtr clip = room ? room->GetDefinitionClip() : nullptr;
  Trace("Room \"%s\" assigned", clip ? clip->GetName().c_str() : "");
  if (mCat && room) mCat->PlaceAtNode(room->GetDefinitionShared());
  mRoom = room;
}

void THotelCustomer::ReleaseCat() {
  if (!mCat) return;
  mCat->Vanish();
  mCat.reset();
}

void THotelCustomer::SetPlace(const std::shared_ptr<TReceptionSlot>& place) {
  Trace("In reception at slot %d", place ? place->miNumber : -1);
  TCustomer::SetPlace(place);
  // Placing also stops a walk under way and drops its arrival callback.
  if (place) PlaceAtNode(place->mNode);
}

// Gives -1 for no request or one without an item, so callers can compare kinds without a null
// check.
std::int32_t THotelCustomer::CurrentRequestKind() const {
  const std::shared_ptr<TItem> item = mCurrentRequest ? mCurrentRequest->GetItem() : nullptr;
  return item ? item->miKind : -1;
}

void THotelCustomer::SetState(const ECustomerState::TYPE state) {
  const ECustomerState::TYPE old = meState;
  // Stored before the work below, so that whatever is called from here sees the new state. The old
  // value keeps a repeated Lost or Served from being reported to the shift twice.
  meState = state;
  switch (state) {
    case ECustomerState::InReception:
      if (!GetPlace()) return;
      UpdateStateAnimation(state);
      BuildHitAreas();
      StartRequestNow(ERequestKind::Reception, -1.0f);
      return;
    case ECustomerState::Lost: {
      if (old == ECustomerState::Lost) return;
      // A guest with action None, as set while it is in its room, stays that way and shows no
      // sorrow.
      if (GetAction() != ECharacterAction::None)
        SetAction(ECharacterAction::Sorrow, ECharacterAction::None);
      // A guest held up by a Frankenstein no longer waits to pass it.
      if (const std::shared_ptr<THotelCustomer> partner = std::exchange(mPassByPartner, nullptr)) {
        partner->NotifyPassBy(GetSharedThis());
        VacateRoom();
      }
      if (const std::shared_ptr<IShiftServices> hotel = GetShift())
        hotel->OnCustomerLost(GetSharedThis());
      OnLeaveHotel();
      ReleaseCat();
      return;
    }
    case ECustomerState::Served: {
      if (old == ECustomerState::Served) return;
      SetAction(ECharacterAction::Joy, ECharacterAction::None);
      const std::shared_ptr<IGame> game = GetGame();
      if (const std::shared_ptr<IShiftServices> hotel = GetShift())
        hotel->OnCustomerServed(GetSharedThis());
      if (const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr)
        screen->PlaySound("SOUND_GM_EVENT_CUSTOMER_SERVED");
      Kit::PauseClipAnimation(Kit::FindImageClip(GetAnimationClip(), true));
      // Started before the joy animation. OnJoyDone leaves only if the room is already vacated,
      // and OnLaundryDone only if the joy is over, so either may finish first.
      StartLaundryRequest();
      const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
      PlayAnimationThen(GetAnimationClip(), [weak] {
        if (const auto guest = weak.lock()) guest->OnJoyDone();
      });
      ReleaseCat();
      return;
    }
    default:
      UpdateStateAnimation(state);
  }
}

void THotelCustomer::UpdateStateAnimation(const ECustomerState::TYPE state) {
  namespace A = ECharacterAction;
  const std::int32_t kind = CurrentRequestKind();
  switch (state) {
    case ECustomerState::InReception:
      if (mbDragged) {
        // Dragging may bring repeated calls; the animations are started only on the change to
        // Pick, or each call would start them again.
        const bool wasPicking = GetAction() == A::Pick;
        SetAction(A::Pick, A::None);
        if (!wasPicking)
          Kit::ForEachClipAnimation(GetAnimationClip(), [](const ClipPtr& each) {
            Kit::PlayClipAnimation(each, nullptr);
          });
      } else {
        SetAction(A::Idle, A::None);
      }
      return;
    case ECustomerState::GoingToRoom:
      // Walking is shown only while the guest can move on. A pause, a wait for the elevator or a
      // ride shows it standing, with a special pose for a headless guest on a luggage or reception
      // request.
      if (!IsPaused() && !IsInElevator() && !IsWaitingForElevator())
        SetAction(A::Walk, A::None);
      else if (mbHeadless && (kind == ERequestKind::Luggage || kind == ERequestKind::Reception))
        SetAction(A::Special, A::None);
      else
        SetAction(A::Idle, A::None);
      return;
    case ECustomerState::InRoom:
    case ECustomerState::SpecialAction:
      SetAction(A::None, A::None);
      return;
    case ECustomerState::Request:
      if (miWaitingCount > 0 || kind == ERequestKind::Cat || kind == ERequestKind::Velvio ||
          kind == ERequestKind::Yeti || kind == ERequestKind::IgorMess ||
          (kind == ERequestKind::Luggage && mbHeadless)) {
        SetAction(A::Special, A::None);
      } else if (kind == ERequestKind::Granny) {
        SetAction(mbVampire ? A::Special : A::Sorrow, A::None);
        // Follows SetAction, so it is the animation of the action just chosen that is frozen.
        FreezeAnimation(GetAnimationClip());
      } else {
        SetAction(A::Idle, A::None);
      }
      return;
    case ECustomerState::Leaving:
      SetAction(A::Idle, A::None);
      return;
    case ECustomerState::Flasher:
      SetAction(A::Special, A::None);
      return;
    case ECustomerState::Lost:
      if (GetAction() != A::None) SetAction(A::Sorrow, A::None);
      return;
    case ECustomerState::Served:
      SetAction(A::Joy, A::None);
      return;
  }
}

void THotelCustomer::Update(const float dt) {
  if (meState == ECustomerState::InRoom && (!mCurrentRequest || mCurrentRequest->IsFinished())) {
    const std::shared_ptr<IGame> game = GetGame();
    const std::shared_ptr<TTutorial> tutorial = game ? game->GetTutorial() : nullptr;
    // With a tutorial, a request may come only while its step "ShowRequest" is up, or, with no
    // step shown, once it is finished.
    const bool free =
        !tutorial || (IsStepShown(tutorial) ? tutorial->GetCurrentStepName() == "ShowRequest"
                                            : tutorial->IsFinished());
    if (free) ShowNextRequest();
  }
  // On the way to its room the guest walks, or stands while it waits for
  // or rides the elevator.
  if (meState == ECustomerState::GoingToRoom) UpdateStateAnimation(meState);
  UpdateColourMark();
  TCustomer::Update(dt);
  if (mReactionRequest) mReactionRequest->Update(dt);
  // The partner has left its Request state and no longer blocks the way, so the walk goes on.
  if (mPassByPartner && mPassByPartner->GetState() != ECustomerState::Request) {
    mPassByPartner.reset();
    Resume();
  }
  if (CanBeDisturbed()) {
    // The trap and the Velvio interruption share one flag. When both causes are present the trap
    // is tested first and the other is held back.
    if (!mbInterruptStarted && !mTraps.empty()) {
      InterruptWithRequest(ERequestKind::Trap, TunedOr(GetHotelConfig()).mfInterruptDelay);
      mbInterruptStarted = true;
    }
    if (!mAnnoyers.empty()) {
      if (!mbInterruptStarted && !mbWerewolf && HasAnnoyerOfKind(ERequestKind::VelvioAnnoy)) {
        InterruptWithRequest(ERequestKind::VelvioAnnoy, TunedOr(GetHotelConfig()).mfInterruptDelay);
        mbInterruptStarted = true;
      }
      if (!mReactionRequest && meState == ECustomerState::Request) {
        // A reaction runs beside the current request and does not replace it. A devil takes
        // precedence over a granny when both annoy the guest.
        if (HasAnnoyerOfKind(ERequestKind::DevilAnnoy))
          StartReactionRequest(ERequestKind::DevilAnnoy);
        else if (HasAnnoyerOfKind(ERequestKind::GrannyAnnoy))
          StartReactionRequest(ERequestKind::GrannyAnnoy);
      }
    }
  }
  if (mbHeadless && CurrentRequestKind() == ERequestKind::Reception) UpdateStateAnimation(meState);
}

// Keeps CreateRequest from falling back to a request without an item for the two kinds that are
// built around one.
bool THotelCustomer::CanAskFor(const std::int32_t kind) const {
  if (kind == ERequestKind::Cat && !(mCat && mCat->GetItem())) {
    TraceAs(3, "A Cat request, but the guest brings no cat: the request is skipped");
    return false;
  }
  if (kind == ERequestKind::Luggage && !(mLuggage && mLuggage->FindFirstUnserved())) {
    TraceAs(3, "A Luggage request, but no piece of luggage is left: the request is skipped");
    return false;
  }
  return true;
}

void THotelCustomer::ShowNextRequest() {
  if (mbSuppressNextRequest) return;
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TTutorial> tutorial = game ? game->GetTutorial() : nullptr;
  // A request the guest cannot ask for is dropped and the next one taken,
  // as if it had been shown and served.
  while (!mRequestQueue.empty()) {
    // Returns before anything is taken, so the queue is unchanged when the step has passed.
    if (IsStepShown(tutorial) && !IsStepShown(tutorial, "ShowRequest")) return;
    // A copy, because pop_front destroys the entry it is read from.
    const TRequestConfig entry = mRequestQueue.front();
    mRequestQueue.pop_front();
    const bool possible = CanAskFor(entry.miKind);
    if (!possible) continue;
    StartRequestNow(entry.miKind, entry.mfDelay);
    // Only a request shown ends the step that waits for one: a skipped
    // entry would leave the next step up with nothing asked for.
    if (IsStepShown(tutorial, "ShowRequest")) tutorial->GoToStep(nullptr);
    return;
  }
  const std::shared_ptr<TPatience> patience = GetPatience();
  // Nothing is left to ask for: a patience level above 0 counts as served, while 0 or a missing
  // meter counts as lost.
  SetState(patience && patience->miLevel > 0 ? ECustomerState::Served : ECustomerState::Lost);
}

// Also makes the new request the current one, without calling off the one it replaces; a caller
// that needs that does it first.
std::shared_ptr<TRequest> THotelCustomer::CreateRequest(const std::int32_t kind, float delay) {
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TTutorial> tutorial = game ? game->GetTutorial() : nullptr;
  // While a tutorial step is shown the request starts without delay, whatever the caller passed.
  if (IsStepShown(tutorial)) delay = 0.0f;
  std::shared_ptr<THotelItem> item;
  if (kind == ERequestKind::Luggage)
    item = mLuggage ? mLuggage->FindFirstUnserved() : nullptr;
  else if (kind == ERequestKind::Cat)
    item = mCat ? mCat->GetItem() : nullptr;
  const std::shared_ptr<THotelRequest> request =
      item ? THotelRequest::CreateForItem(delay, game, GetSharedThis(), item)
           : THotelRequest::Create(kind, delay, game, GetSharedThis());
  // The plate goes up when the request starts and comes down when it ends;
  // the guest follows each step.
  request->SetShowOnStart(true);
  request->SetHideOnEnd(true);
  // The guest holds the request, so its callbacks hold the guest weakly to avoid a cycle of
  // owners.
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  request->SetOnStart([weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnRequestStarted(r);
  });
  request->SetOnShow([weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnRequestShown(r);
  });
  request->SetOnHide([weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnRequestHidden(r);
  });
  request->SetOnComplete([weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnRequestHandled(r);
  });
  request->SetOnCancel([weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnRequestCancelled(r);
  });
  request->SetOnExpire([weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnRequestExpired(r);
  });
  request->SetOnUpdate([weak](const std::shared_ptr<TRequest>& r, const float dt) {
    if (const auto guest = weak.lock()) guest->OnRequestTick(r, dt);
  });
  request->SetDuration(ComputePatienceTime(kind));
  mCurrentRequest = request;
  UpdateRequestSpeed();
  return request;
}

void THotelCustomer::SetCurrentRequest(const std::shared_ptr<TRequest>& request) {
  // A request fresh from CreateRequest is already current and is not cancelled here; only a
  // different one is.
  if (mCurrentRequest != request) CancelCurrent(false, true);
  mCurrentRequest = request;
  if (CurrentRequestKind() == ERequestKind::Cat && mCat && !mCat->IsLoose()) {
    // The order matters: the cat needs an action other than None to walk, and its first run starts
    // from the room node, so both are set before it roams.
    mCat->SetAction(ECharacterAction::Idle, ECharacterAction::None);
    if (const std::shared_ptr<THotelRoom> room = GetRoomShared())
      mCat->SetRoomNode(room->GetDefinitionShared());
    mCat->StartRoaming();
  }
  // The shift keeps it under the guest's clip's name and runs its clock.
  const std::shared_ptr<IGame> game = GetGame();
  if (request && game && GetClip()) game->PushRequest(GetClip()->GetName(), request);
}

void THotelCustomer::StartLaundryRequest() {
  // Making the request makes it the current one, so the request it
  // replaces is called off first; left running it would go on asking.
  CancelCurrent(false, true);
  const std::shared_ptr<TRequest> request = CreateRequest(ERequestKind::Laundry, -1.0f);
  request->SetDuration(0.0f);
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  // Replaces the handlers set by CreateRequest: completion leads to the departure, while starting
  // and cancelling no longer reach the guest.
  request->SetOnComplete([weak](const std::shared_ptr<TRequest>&) {
    if (const auto guest = weak.lock()) guest->OnLaundryDone();
  });
  request->SetOnCancel(nullptr);
  request->SetOnStart(nullptr);
  SetCurrentRequest(request);
}

void THotelCustomer::OnJoyDone() {
  if ((mbScientist || mbZombie) && miExtraJoyPlays > 0) {
    // These plays come on top of the one started by SetState: with a count of 2 the animation
    // plays three times before the guest goes on.
    --miExtraJoyPlays;
    const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
    PlayAnimationThen(GetAnimationClip(), [weak] {
      if (const auto guest = weak.lock()) guest->OnJoyDone();
    });
    return;
  }
  // Sets the action to None, which tells OnLaundryDone that the joy is over.
  HideMeterAndStop();
  // While the guest still has a room its laundry is pending, and OnLaundryDone makes it leave.
  if (!GetRoomShared()) Leave();
}

void THotelCustomer::OnLaundryDone() {
  VacateRoom();
  if (!(GetAction() == ECharacterAction::Joy && meState == ECustomerState::Served)) Leave();
}

bool THotelCustomer::LeaveWithoutLaundry() {
  // Only the laundry a served or lost guest leaves behind: a stay's own
  // laundry request is a service like any other.
  if (meState != ECustomerState::Served && meState != ECustomerState::Lost) return false;
  const std::int32_t kind = CurrentRequestKind();
  if (kind != ERequestKind::Laundry && kind != ERequestKind::LaundrySpecial) return false;
  // mCurrentRequest cannot be null here, since the kind checked above would then have been -1.
  if (mCurrentRequest->IsFinished()) return false;
  CancelCurrent(false, true);
  // Called directly because StartLaundryRequest removed the cancel handler, so cancelling alone
  // would not vacate the room.
  OnLaundryDone();
  return true;
}

void THotelCustomer::OnLeaveAnimationDone() {
  HideMeterAndStop();
  if (!GetRoomShared()) Leave();
}

void THotelCustomer::HideMeterAndStop() {
  if (const std::shared_ptr<TPatience> patience = GetPatience()) {
    patience->Detach();
    if (patience->GetClip()) patience->GetClip()->SetVisible(false);
  }
  SetAction(ECharacterAction::None, ECharacterAction::None);
}

void THotelCustomer::VacateRoom() {
  // Done even without a room, so the meter is detached in either case.
  if (const std::shared_ptr<TPatience> patience = GetPatience()) patience->Detach();
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  if (!room) return;
  room->ResetProgressBar();
  room->SetCustomer(nullptr);
  room->CloseDoors(nullptr);
  // The room is told to forget the guest before the guest forgets the room; OnJoyDone reads the
  // missing room as a sign that the laundry is over.
  mRoom.reset();
}

void THotelCustomer::Leave() {
  // Cancelled before the pointer is dropped, so that the request does not run on without its
  // guest. The base class then hides the meter and releases the place.
  CancelCurrent(false, true);
  mCurrentRequest.reset();
  SetNodeReachedCallback(nullptr);
  mbDone = true;
  TCustomer::Leave();
}

void THotelCustomer::BuildHitAreas() {
  const ClipPtr clip = GetAnimationClip();
  std::vector<ClipPtr> clips;
  // A group gets one area per child clip: occupancy 2 with three children gives three clips. A
  // single guest, or a clip with fewer than two children, is hit as a whole.
  if (GetOccupancy() >= 2 && clip && clip->GetChildCount() > 1)
    for (int i = 0; i < clip->GetChildCount(); ++i) clips.push_back(clip->GetChild(i));
  else
    clips.push_back(clip);
  // A positive hit width or height already set takes precedence, and the clips are then not used.
  if (GetHitWidth() <= 0.0f && GetHitHeight() <= 0.0f && !SetHitClips(clips))
    TraceAs(3, "Failed to create hit map.");
  DropPixelHitMaps();
}

// The callback comes in either case: at the end of the animation, or after mfStillJoySeconds if
// the clip has no animated image. The second way uses the customer's only timer and replaces a
// callback waiting there.
void THotelCustomer::PlayAnimationThen(const ClipPtr& clip, std::function<void()> callback) {
  const ClipPtr animated = Kit::FindImageClip(clip, true);
  if (animated) {
    Kit::RewindClipTree(clip, false);
    Kit::PlayClipAnimation(animated, callback);
    return;
  }
  SetTimer(GetSharedThis(), TunedOr(GetHotelConfig()).mfStillJoySeconds, std::move(callback));
}

void THotelCustomer::FreezeAnimation(const ClipPtr& clip) {
  if (Kit::FindImageClip(clip, true)) Kit::RewindClipTree(clip, true);
}
