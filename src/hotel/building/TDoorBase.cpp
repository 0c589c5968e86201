/*
 * Keeps what all doors share: the state, the image that moves and the queue of commands with their
 * callbacks. Init comes first, since it finds the image; Open and Close only append, and a derived
 * class's Update acts on the front command and finishes it through CompleteCommands or
 * CompleteUnmovable.
 */
#include "hotel/building/TDoorBase.h"

#include "clip/ClipBase.h"

#include <vector>

TDoorBase::~TDoorBase() = default;

void TDoorBase::Init(const std::shared_ptr<TDoorBase>& self, const std::int32_t state,
                     const std::shared_ptr<Kit::ClipBase>& clip,
                     const std::shared_ptr<IGame>& game) {
  mfSpeed = 300.0f;
  miState = state;
  mSelf = self;
  mGame = game;
  mClip = clip;
  mImage = clip ? clip->FindChild("Image") : nullptr;
}

void TDoorBase::SetState(const std::int32_t state) { miState = state; }

void TDoorBase::Open(std::function<void()> callback) {
  mCommands.push_back({CommandOpen, std::move(callback)});
}

void TDoorBase::Close(std::function<void()> callback) {
  mCommands.push_back({CommandClose, std::move(callback)});
}

bool TDoorBase::IsOpening() const {
  return !mCommands.empty() && mCommands.front().type == CommandOpen;
}

bool TDoorBase::IsClosing() const {
  return !mCommands.empty() && mCommands.front().type == CommandClose;
}

std::string TDoorBase::GetName() const {
  if (!mImage) return {};
  const std::shared_ptr<Kit::ClipBase> parent = mImage->GetParent();
  if (!parent) return {};
  const std::string& name = parent->GetName();
  const std::string suffix = "Door";
  // "LobbyDoor" gives "Lobby", and a clip named just "Door" gives an empty name.
  if (name.size() >= suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    return name.substr(0, name.size() - suffix.size());
  return name;
}

void TDoorBase::CompleteCommands(const std::int32_t type) {
  // Callbacks are gathered first and run after the loop: one that queues a command would change
  // the deque and invalidate the iterator.
  std::vector<std::function<void()>> callbacks;
  for (auto it = mCommands.begin(); it != mCommands.end();) {
    if (it->type == type) {
      if (it->callback) callbacks.push_back(std::move(it->callback));
      it = mCommands.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::function<void()>& callback : callbacks) callback();
}

void TDoorBase::CompleteUnmovable() {
  if (mCommands.empty()) return;
  const std::int32_t type = mCommands.front().type;
  // The state changes before the callbacks run, so they already see the door at its end.
  miState = type == CommandOpen ? Opened : Closed;
  CompleteCommands(type);
}
