#pragma once

#include <deque>

#include "platform/window/WindowMessages.h"

namespace Kit {

// The window messages the frame loop handles later, first in first out.
// Two timer messages never follow each other, and once a close is queued
// nothing more is taken until the queue has been drained.
class MessageQueue {
 public:
  // Answers whether the message was taken.
  bool Push(const WindowMessage& message);
  bool Empty() const { return mMessages.empty(); }
  std::size_t Size() const { return mMessages.size(); }
  WindowMessage Pop();
  void Clear() { mMessages.clear(); }

 private:
  std::deque<WindowMessage> mMessages;
};

}  // namespace Kit
