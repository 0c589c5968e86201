/*
 * Adds to the walking character a patience meter, a place to occupy, a one-shot countdown and a
 * selection flag. Setup prepares these on top of the base class; from then on Update runs the
 * countdown before the walk, so a timer callback can start a walk within the same frame. Leave and
 * HideInRoom both give the place back through ReleasePlace. The trace methods share TraceLine for
 * their output.
 */
#include "hotel/characters/TCustomer.h"

#include "hotel/building/TReception.h"
#include "hotel/core/TPatience.h"

#include "app/core/DebugConsole.h"
#include "clip/ClipBase.h"
#include "clip/TGraph.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

constexpr std::size_t kTraceSize = 2048;

}  // namespace

TCustomer::~TCustomer() { Trace("Destroyed"); }

bool TCustomer::Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                      const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) {
  if (!TCharacter::Init(self, game, clip, config)) return false;
  mPatience = TPatience::Create(GetGame(), clip ? clip->FindChild("Health") : nullptr);
  Trace("Created");
  mfTimer = 0.0f;
  mbSelected = false;
  mOnTimer = nullptr;
  // With this action TCharacter::Update returns at once, neither walking nor pinning the clip to a
  // node.
  SetAction(ECharacterAction::None, ECharacterAction::None);
  return true;
}

void TCustomer::MoveToRoom() {
  Trace("Moving to room");
  const std::shared_ptr<Place> place = mPlace.lock();
  if (place) PlaceAtNode(place->mNode);
  ClearHitMaps();
}

void TCustomer::Leave() {
  if (mPatience) {
    mPatience->Detach();
    if (mPatience->GetClip()) mPatience->GetClip()->Show(false);
  }
  ReleasePlace();
}

void TCustomer::HideInRoom(const std::shared_ptr<TCharacter>&,
                           const std::function<void()>& onDone) {
  ClearHitMaps();
  ReleasePlace();
  if (onDone) onDone();
}

void TCustomer::Update(const float dt) {
  mfTimer -= dt;
  if (mfTimer <= 0.0f) {
    mfTimer = 0.0f;
    // Emptying the member before the call lets the callback set a new timer without having it
    // wiped afterwards.
    const std::function<void()> fired = std::exchange(mOnTimer, nullptr);
    if (fired) fired();
  }
  TCharacter::Update(dt);
}

void TCustomer::SetTimer(const std::shared_ptr<TCustomer>& customer, const float seconds,
                         std::function<void()> callback) {
  if (!customer) return;
  customer->mfTimer = seconds;
  customer->mOnTimer = std::move(callback);
}

void TCustomer::SetSelected(const bool selected) {
  if (mbSelected && !selected && mOnDeselect) {
    const std::function<void()> deselected = std::exchange(mOnDeselect, nullptr);
    // Cleared before the callback runs, so that it sees the customer as no longer selected.
    mbSelected = false;
    deselected();
    return;
  }
  mbSelected = selected;
}

void TCustomer::PlaceCharacterAt(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                                 const std::function<void()>& onDone) {
  Trace("Placing at %s", node ? node->mName.c_str() : "");
  if (character) character->PlaceAtNode(node);
  if (onDone) onDone();
}

void TCustomer::MoveCharacterTo(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                                const std::function<void()>& onDone) {
  Trace("Moving to %s", node ? node->mName.c_str() : "");
  // Without a character there is nothing to wait for, so onDone runs at once and a chain of
  // commands goes on.
  if (character) {
    character->MoveTo(node, onDone);
    return;
  }
  if (onDone) onDone();
}

void TCustomer::ReleasePlace() {
  if (const std::shared_ptr<Place> place = mPlace.lock()) place->Release();
  // After this a second ReleasePlace finds no place, so the release happens once per place set.
  mPlace.reset();
}

void TCustomer::Trace(const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  TraceLine(0, format, arguments);
  va_end(arguments);
}

void TCustomer::TraceAs(const std::int32_t category, const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  TraceLine(category, format, arguments);
  va_end(arguments);
}

void TCustomer::TraceLine(const std::int32_t category, const char* format,
                          va_list arguments) const {
  char message[kTraceSize];
  // Longer messages are cut to fit the buffer, with the closing zero included.
  std::vsnprintf(message, sizeof message, format, arguments);
  const ClipPtr clip = GetClip();
  const std::string name = clip ? clip->GetName() : std::string("<unnamed>");
  const long owners = mSelf.use_count();
  // One owner is left out of the count: three owners print as 2. In the destructor no owner
  // remains, and the result is held at 0.
  const int count = owners > 0 ? static_cast<int>(owners - 1) : 0;
  Kit::ShowMessage(category, "%s(%2d): %s", name.c_str(), count, message);
}
