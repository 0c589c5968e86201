/*
 * Feeds bare message numbers to the message queue and checks which pushes it takes and which it
 * drops. A timer is dropped when another timer already stands at the tail, and whatever follows a
 * waiting close is dropped too. Popping that close opens the queue again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/MessageQueue.h"

namespace {

using namespace Kit;

TEST(MessageQueueTest, RulesForTimersAndClose) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> pushed;
    std::vector<std::uint32_t> kept;
  };
  const Case cases[] = {
      {"timer burst", {WM_TIMER, WM_TIMER, WM_TIMER}, {WM_TIMER}},
      {"timers apart", {WM_TIMER, WM_MOUSEMOVE, WM_TIMER}, {WM_TIMER, WM_MOUSEMOVE, WM_TIMER}},
      {"nothing after close",
       {WM_KEYDOWN, WM_CLOSE, WM_KEYUP, WM_TIMER, WM_CLOSE},
       {WM_KEYDOWN, WM_CLOSE}},
      {"order kept",
       {WM_MOVE, WM_SIZE, WM_CHAR, WM_LBUTTONDOWN},
       {WM_MOVE, WM_SIZE, WM_CHAR, WM_LBUTTONDOWN}},
      {"close after timer", {WM_TIMER, WM_CLOSE, WM_TIMER}, {WM_TIMER, WM_CLOSE}},
  };
  for (const Case& c : cases) {
    MessageQueue queue;
    // The answer of Push is ignored here; the rules show in what can be popped afterwards.
    for (const std::uint32_t m : c.pushed) queue.Push(WindowMessage{nullptr, m, 0, 0});
    std::vector<std::uint32_t> kept;
    while (!queue.Empty()) kept.push_back(queue.Pop().message);
    EXPECT_EQ(kept, c.kept) << c.name;
  }
}

TEST(MessageQueueTest, DrainingTheQueueAcceptsMessagesAgain) {
  MessageQueue queue;
  EXPECT_TRUE(queue.Push(WindowMessage{nullptr, WM_CLOSE, 0, 0}));
  EXPECT_FALSE(queue.Push(WindowMessage{nullptr, WM_KEYDOWN, 0, 0}));
  // The close was the one message held, so this pop empties the queue and the key refused just
  // before is now accepted.
  queue.Pop();
  EXPECT_TRUE(queue.Push(WindowMessage{nullptr, WM_KEYDOWN, 0, 0}));
  EXPECT_TRUE(queue.Push(WindowMessage{nullptr, WM_TIMER, 0, 0}));
  EXPECT_FALSE(queue.Push(WindowMessage{nullptr, WM_TIMER, 0, 0}));
  EXPECT_EQ(queue.Size(), 2u);
}

}  // namespace
