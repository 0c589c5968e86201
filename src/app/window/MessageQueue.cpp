/*
 * Decides on entry what is kept, by comparing each new message with the newest one waiting.
 */
#include "app/window/MessageQueue.h"

namespace Kit {

bool MessageQueue::Push(const WindowMessage& message) {
  if (!mMessages.empty()) {
    const std::uint32_t last = mMessages.back().message;
    if (last == WM_CLOSE) return false;
    if (last == WM_TIMER && message.message == WM_TIMER) return false;
  }
  mMessages.push_back(message);
  return true;
}

// The queue must not be empty, as front() is undefined then; DispatchQueuedMessages tests Empty()
// first.
WindowMessage MessageQueue::Pop() {
  const WindowMessage message = mMessages.front();
  mMessages.pop_front();
  return message;
}

}  // namespace Kit
