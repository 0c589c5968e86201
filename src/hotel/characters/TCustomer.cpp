#include "hotel/characters/TCustomer.h"

#include "hotel/building/TReception.h"
#include "hotel/core/TPatience.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "platform/log/Log.h"

#include <cstdio>
#include <utility>

TCustomer::~TCustomer() {
  Trace("Destroyed");
  mOnDeselect = nullptr;
  mOnTimer = nullptr;
}

bool TCustomer::Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                      const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) {
  if (!TCharacter::Init(self, game, clip, config)) return false;
  mPatience = TPatience::Create(game.lock(), clip ? clip->FindChild("Health") : nullptr);
  Trace("Created");
  mfTimer = 0.0f;
  mbSelected = false;
  mOnTimer = nullptr;
  SetAction(ECharacterAction::None, ECharacterAction::None);
  return true;
}

void TCustomer::SetPlace(const std::shared_ptr<TReceptionSlot>& place) { mPlace = place; }

void TCustomer::MoveToRoom() {
  Trace("Moving to room");
  if (const std::shared_ptr<TReceptionSlot> place = mPlace.lock()) PlaceAtNode(place->mNode);
  ClearHitMaps();
}

void TCustomer::Leave() {
  if (mPatience) {
    mPatience->Detach();
    if (mPatience->GetClip()) mPatience->GetClip()->SetVisible(false);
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
    std::function<void()> callback = std::exchange(mOnTimer, nullptr);
    if (callback) callback();
  }
  TCharacter::Update(dt);
}

void TCustomer::SetTimer(TCustomer& customer, const float seconds, std::function<void()> callback) {
  customer.mfTimer = seconds;
  customer.mOnTimer = std::move(callback);
}

void TCustomer::SetSelected(const bool selected) {
  if (mbSelected && !selected && mOnDeselect) {
    std::function<void()> callback = std::exchange(mOnDeselect, nullptr);
    mbSelected = false;
    callback();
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
  if (character)
    character->MoveTo(node, onDone);
  else if (onDone)
    onDone();
}

void TCustomer::ReleasePlace() {
  if (const std::shared_ptr<TReceptionSlot> place = mPlace.lock()) place->Release();
  mPlace.reset();
}

void TCustomer::Trace(const char* format, ...) const {
  std::va_list args;
  va_start(args, format);
  VTrace(0, format, args);
  va_end(args);
}

void TCustomer::TraceAs(const int category, const char* format, ...) const {
  std::va_list args;
  va_start(args, format);
  VTrace(category, format, args);
  va_end(args);
}

void TCustomer::VTrace(const int category, const char* format, std::va_list args) const {
  char message[2048];
  std::vsnprintf(message, sizeof message, format, args);
  const ClipPtr clip = GetClip();
  const std::string name = clip ? clip->GetName() : std::string("<unnamed>");
  const long owners = mSelf.use_count();
  char line[2200];
  std::snprintf(line, sizeof line, "%s(%2ld): %s", name.c_str(), owners, message);
  Kit::Log(category >= 2 ? Kit::LogLevel::Warning : Kit::LogLevel::Info, line);
}
