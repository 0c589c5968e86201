#include "clip/TTimeAnimation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "clip/TimelineAppliers.h"

namespace Kit {

namespace {

bool IsPivotName(const std::string& name) { return name.compare(0, 6, "PIVOT_") == 0; }

bool IsJump(int command) {
  return command == sNamedFrame::GOTO || command == sNamedFrame::GOTO_AND_PLAY ||
         command == sNamedFrame::GOTO_AND_STOP;
}

// The countdown an entry starts again from when it runs. In 64 bits: half
// the largest delay added to a draw below it would overflow an int, so the
// sum is held at the int's end.
void RestartDelay(sNamedFrame& entry) {
  if (!entry.mHasDelay || entry.mDelay <= 0) return;
  if (!entry.mRandomDelay) {
    entry.mDelayLeft = entry.mDelay;
    return;
  }
  const std::int64_t left = std::int64_t{std::rand()} % entry.mDelay + entry.mDelay / 2;
  entry.mDelayLeft = static_cast<std::int32_t>(std::min<std::int64_t>(left, INT_MAX));
}

}  // namespace

float KeyFraction(int frame, int currentFrame, int nextFrame) {
  const int span = nextFrame - currentFrame - 1;
  if (span <= 0) return 0.0f;
  return static_cast<float>(frame - currentFrame) / static_cast<float>(span);
}

float InterpolateKeyValue(float q0, float q1, float q2, float q3, int k1, int k2, float t) {
  if (k1 == sKeyFrame::HOLD || k2 == sKeyFrame::HOLD) return q1;
  if (k1 != sKeyFrame::SPLINE && k2 != sKeyFrame::SPLINE) return q1 + (q2 - q1) * t;
  if (k1 != sKeyFrame::SPLINE) q0 = 2.0f * q1 - q2;
  if (k2 != sKeyFrame::SPLINE) q3 = 2.0f * q2 - q1;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return q0 * (-t3 + 2.0f * t2 - t) / 2.0f + q1 * (3.0f * t3 - 5.0f * t2 + 2.0f) / 2.0f +
         q2 * (-3.0f * t3 + 4.0f * t2 + t) / 2.0f + q3 * (t3 - t2) / 2.0f;
}

// --- advancing --------------------------------------------------------------

void TTimeAnimation::Update(float dt) {
  mTimeAccumulator += dt;
  // In double: 0.05 s must come out just below three frames, as the
  // single-precision quotient would not; and a double holds the count of
  // any time span without overflowing.
  const double count = std::trunc(static_cast<double>(mTimeAccumulator) / kFrameLength);
  for (int i = 1; i <= count && i <= kMaxFramesPerUpdate; ++i) RunFrame(i != count);
  mTimeAccumulator -= static_cast<float>(count) * kFrameLength;
}

void TTimeAnimation::Step(int frames) {
  for (int i = 0; i < frames; ++i) RunFrame(true);
}

void TTimeAnimation::RunFrame(bool exactKeysOnly) {
  if (mPlaying) {
    ApplyTimelines(mFrame, exactKeysOnly);
    ProcessNamedFrames();
    ++mFrame;
    return;
  }
  ProcessNamedFrames();
  if (mPlaying) ++mFrame;
}

void TTimeAnimation::SetFrame(int frame) {
  mFrame = frame;
  ApplyTimelines(mFrame, false);
}

void TTimeAnimation::ApplyTimelines(int frame, bool exactKeysOnly) {
  const ClipBase::Ptr owner = mOwner.lock();
  if (!owner) return;
  for (const sTimeline& timeline : mTimelines) {
    const std::vector<sKeyFrame>& keys = timeline.mKeys;
    if (keys.empty() || frame > keys.back().mFrame) continue;
    const int count = static_cast<int>(keys.size());
    int i = 0;
    while (i < count &&
           !(keys[i].mFrame <= frame && (i == count - 1 || keys[i + 1].mFrame > frame)))
      ++i;
    if (i == count) continue;
    if (exactKeysOnly && keys[i].mFrame != frame) continue;
    const sKeyFrame& previous = keys[i > 0 ? i - 1 : 0];
    const sKeyFrame& current = keys[i];
    const sKeyFrame& next = keys[i + 1 < count ? i + 1 : i];
    const sKeyFrame& afterNext = keys[i < count - 2 ? i + 2 : count - 1];
    const ClipBase::Ptr pivot = owner->FindChild("PIVOT_" + timeline.mName);
    const ClipBase::Ptr target = pivot ? pivot->FindChild(timeline.mName) : nullptr;
    if (!target) continue;
    const sKeyApply apply{previous, current, next, afterNext, target, frame};
    // The appliers run on clips, never on this list, so the walk stays valid.
    for (const KeyApplier applier : next.mAppliers) applier(apply);
  }
}

// --- named frames -----------------------------------------------------------

void TTimeAnimation::ProcessNamedFrames() {
  for (auto& [name, entries] : mNamedFrames) {
    for (sNamedFrame& entry : entries) {
      if (entry.mHasDelay && entry.mDelayLeft > 0) --entry.mDelayLeft;
      if (entry.mFrame == mFrame && mPlaying) {
        RunEntry(entry);
        return;
      }
      if (entry.mHasDelay && entry.mDelayLeft == 0) {
        mFrame = entry.mFrame;
        RunEntry(entry);
        return;
      }
    }
  }
}

void TTimeAnimation::RunEntry(sNamedFrame& entry) {
  RestartDelay(entry);
  // What follows may add named frames and so move the entry; keep copies.
  const std::string name = entry.mName;
  const int command = entry.mCommand;
  if (IsJump(command)) GotoNamedFrame(std::string(entry.mCommandParams), 0);
  FinishEntry(name, command);
}

void TTimeAnimation::FinishEntry(const std::string& name, int command) {
  if (command == sNamedFrame::PLAY || command == sNamedFrame::GOTO_AND_PLAY) mPlaying = true;
  if (command == sNamedFrame::STOP || command == sNamedFrame::GOTO_AND_STOP) mPlaying = false;
  const auto found = mNamedFrameCallbacks.find(name);
  if (found == mNamedFrameCallbacks.end() || !found->second) return;
  // A copy: the callback may replace or remove itself while it runs.
  const Callback callback = found->second;
  callback();
}

int TTimeAnimation::GetNamedFrameCount(const std::string& name) const {
  const auto found = mNamedFrames.find(name);
  return found == mNamedFrames.end() ? -1 : static_cast<int>(found->second.size());
}

int TTimeAnimation::GetNamedFrameTime(const std::string& name, int index) const {
  const auto found = mNamedFrames.find(name);
  if (found == mNamedFrames.end() || index < 0 || index >= static_cast<int>(found->second.size())) {
    return -1;
  }
  return found->second[index].mFrame;
}

sNamedFrame* TTimeAnimation::FindEntry(const std::string& name, int index) {
  const auto found = mNamedFrames.find(name);
  if (found == mNamedFrames.end() || index < 0 || index >= static_cast<int>(found->second.size())) {
    return nullptr;
  }
  return &found->second[static_cast<std::size_t>(index)];
}

void TTimeAnimation::GotoNamedFrame(const std::string& name, int index) {
  int entries = 0;
  for (const auto& named : mNamedFrames) entries += static_cast<int>(named.second.size());
  // A chain of jumps is walked in a loop, as deep as a file makes it: each
  // entry of the chain takes its frame and restarts its delay on the way
  // in; then, from the last entry back to the first, each one's play or stop
  // part and callback run and the timelines are applied at the frame the
  // chain ended on, in the order nested jumps would give. A chain longer
  // than all the named frames leads back to itself and is cut there.
  std::vector<std::pair<std::string, int>> chain;
  std::string target = name;
  int at = index;
  while (sNamedFrame* entry = FindEntry(target, at)) {
    if (mJumpDepth > entries) break;
    ++mJumpDepth;
    mFrame = entry->mFrame;
    RestartDelay(*entry);
    chain.emplace_back(entry->mName, entry->mCommand);
    if (!IsJump(entry->mCommand)) break;
    target = entry->mCommandParams;
    at = 0;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    FinishEntry(it->first, it->second);
    ApplyTimelines(mFrame, false);
    --mJumpDepth;
  }
}

int TTimeAnimation::GotoNextNamedFrame(const std::string& name) {
  const auto found = mNamedFrames.find(name);
  if (found == mNamedFrames.end()) return -1;
  int index = 0;
  for (std::size_t i = 0; i < found->second.size(); ++i) {
    if (found->second[i].mFrame > mFrame) {
      index = static_cast<int>(i);
      break;
    }
  }
  GotoNamedFrame(name, index);
  return index;
}

bool TTimeAnimation::SetNamedFrameCallback(const std::string& name, Callback callback) {
  if (!HasNamedFrame(name)) return false;
  if (callback) {
    mNamedFrameCallbacks[name] = std::move(callback);
  } else {
    mNamedFrameCallbacks.erase(name);
  }
  return true;
}

// --- loading ----------------------------------------------------------------

void TTimeAnimation::AddTimeline(sTimeline timeline) {
  for (sKeyFrame& key : timeline.mKeys) BindKeyAppliers(key);
  mTimelines.push_back(std::move(timeline));
}

void TTimeAnimation::AddNamedFrame(const sNamedFrame& frame) {
  mNamedFrames[frame.mName].push_back(frame);
  if (!mJumpTo.empty() && frame.mName == mJumpTo) GotoNextNamedFrame(frame.mName);
}

// --- trees ------------------------------------------------------------------

void TTimeAnimation::AppendNested(std::vector<std::shared_ptr<TTimeAnimation>>& out) const {
  const ClipBase::Ptr owner = mOwner.lock();
  if (!owner) return;
  // Copies: a change of the tree from below never leaves a walk dangling.
  const ClipBase::ChildList children = owner->GetChildren();
  for (const ClipBase::Ptr& pivot : children) {
    if (!IsPivotName(pivot->GetName())) continue;
    const ClipBase::ChildList animated = pivot->GetChildren();
    for (const ClipBase::Ptr& clip : animated) {
      if (auto nested = std::dynamic_pointer_cast<TTimeAnimation>(clip->GetContent())) {
        out.push_back(std::move(nested));
      }
    }
  }
}

void TTimeAnimation::ForTree(const std::function<void(TTimeAnimation&)>& action) {
  // Depth first and each animation once, without recursion: an animation
  // below the pivots of an owner may lead back to an animation already
  // visited (an import can build such a cycle), and is then passed over.
  std::unordered_set<const TTimeAnimation*> visited;
  std::vector<std::shared_ptr<TTimeAnimation>> pending;
  std::vector<std::shared_ptr<TTimeAnimation>> nested;
  const auto visit = [&](TTimeAnimation& animation) {
    if (!visited.insert(&animation).second || !animation.mOwner.lock()) return;
    action(animation);
    nested.clear();
    animation.AppendNested(nested);
    pending.insert(pending.end(), nested.rbegin(), nested.rend());
  };
  visit(*this);
  while (!pending.empty()) {
    const std::shared_ptr<TTimeAnimation> next = std::move(pending.back());
    pending.pop_back();
    visit(*next);
  }
}

void TTimeAnimation::PlayTree() {
  ForTree([](TTimeAnimation& a) { a.mPlaying = true; });
}

void TTimeAnimation::StopTree() {
  ForTree([](TTimeAnimation& a) { a.mPlaying = false; });
}

void TTimeAnimation::RestartTree() {
  ForTree([](TTimeAnimation& a) {
    a.mFrame = 0;
    a.mPlaying = true;
  });
}

}  // namespace Kit
