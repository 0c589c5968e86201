#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/Color.h"
#include "app/core/KitVector2.h"
#include "clip/ClipBase.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

struct sKeyFrame;

// What an applier is handed: the four keys around the frame being applied
// and the clip the timeline drives.
struct sKeyApply {
  const sKeyFrame& previous;
  const sKeyFrame& current;
  const sKeyFrame& next;
  const sKeyFrame& afterNext;
  const ClipBase::Ptr& target;
  int frame;
};

// Applies one property of a segment to the clips.
using KeyApplier = void (*)(const sKeyApply& apply);

// One key of a timeline. Frame and interpolation are always there; every
// other property is absent unless the key's element gave it. The values are
// shared, so copies of a key share them.
struct sKeyFrame {
  enum EInterpolation : std::int32_t { LINEAR = 0, HOLD = 1, SPLINE = 2 };

  std::int32_t mFrame = 0;
  std::int32_t mInterpolation = LINEAR;
  std::shared_ptr<bool> mShow;
  std::shared_ptr<KitVector2> mScale;
  std::shared_ptr<KitVector2> mPosition;
  std::shared_ptr<KitVector2> mPivot;
  // Radians.
  std::shared_ptr<float> mRotation;
  std::shared_ptr<float> mOpacity;
  std::shared_ptr<std::string> mImagePath;
  // True plays, false stops.
  std::shared_ptr<bool> mState;
  std::shared_ptr<std::string> mFile;
  std::shared_ptr<float> mVolume;
  std::shared_ptr<std::string> mText;
  std::shared_ptr<Color> mTextColor;
  // Bound by TTimeAnimation::AddTimeline from the properties present.
  std::vector<KeyApplier> mAppliers;
};

// The keys that drive the clip of the timeline's name, below the owner's
// child "PIVOT_" + name.
struct sTimeline {
  std::string mName;
  std::vector<sKeyFrame> mKeys;
};

// One entry of a named frame: a command, an optional repeating delay, and
// the callback stored under its name.
struct sNamedFrame {
  enum ECommand : std::int32_t {
    PLAY = 0,
    STOP = 1,
    GOTO = 2,
    GOTO_AND_PLAY = 3,
    GOTO_AND_STOP = 4,
    NO_COMMAND = -1
  };

  std::string mName;
  std::int32_t mFrame = -1;
  std::int32_t mCommand = NO_COMMAND;
  std::string mCommandParams;
  std::int32_t mDelay = 0;
  std::int32_t mDelayLeft = -1;
  bool mHasDelay = false;
  bool mRandomDelay = false;
};

// The clip content that plays keyframe animations in fixed frames of 1/60
// s: timelines move, turn, scale, fade, show and retexture the clips below
// its owner, and named frames play, stop and jump it.
class TTimeAnimation : public TUpdatable {
 public:
  using Callback = std::function<void()>;

  TTimeAnimation() = default;
  TTimeAnimation(const TTimeAnimation&) = default;
  TTimeAnimation& operator=(const TTimeAnimation&) = delete;
  ~TTimeAnimation() override = default;

  TClipContent* Clone() override { return new TTimeAnimation(*this); }
  void Update(float dt) override;

  // Advances exactly n frames, applying only keys that lie on them.
  void Step(int frames);
  // Moves to the frame and applies every timeline there; runs no named
  // frame.
  void SetFrame(int frame);
  bool IsPlaying() const { return mPlaying; }
  int GetFrame() const { return mFrame; }

  // This animation and those of the clips below the owner's "PIVOT_"
  // children, recursively.
  void PlayTree();
  void StopTree();
  void RestartTree();

  bool HasNamedFrame(const std::string& name) const { return mNamedFrames.count(name) != 0; }
  // -1 when there is none of that name.
  int GetNamedFrameCount(const std::string& name) const;
  int GetNamedFrameTime(const std::string& name, int index) const;
  void GotoNamedFrame(const std::string& name, int index);
  // Jumps to the first entry after the current frame, else to the first;
  // answers its index, or -1 for an unknown name.
  int GotoNextNamedFrame(const std::string& name);
  // False for a name without named frames; an empty callback removes one.
  bool SetNamedFrameCallback(const std::string& name, Callback callback);

  ClipBase::Ptr GetOwner() const { return mOwner.lock(); }
  void SetOwner(const std::weak_ptr<ClipBase>& owner) { mOwner = owner; }
  void SetJumpTo(const std::string& name) { mJumpTo = name; }
  void AddTimeline(sTimeline timeline);
  void AddNamedFrame(const sNamedFrame& frame);

  const std::vector<sTimeline>& GetTimelines() const { return mTimelines; }
  const std::map<std::string, std::vector<sNamedFrame>>& GetNamedFrames() const {
    return mNamedFrames;
  }
  float GetTimeAccumulator() const { return mTimeAccumulator; }

  // The length of one frame: the float nearest 1/60 s.
  static constexpr float kFrameLength = 0.016666668f;
  // The most frames one update runs.
  static constexpr int kMaxFramesPerUpdate = 61;

 private:
  // One frame step: timelines (playing only), named frames, the counter.
  void RunFrame(bool exactKeysOnly);
  void ApplyTimelines(int frame, bool exactKeysOnly);
  void ProcessNamedFrames();
  void RunEntry(sNamedFrame& entry);
  // What follows an entry's jump: its play or stop part and its callback.
  void FinishEntry(const std::string& name, int command);
  // The entry, or null for an unknown name or an index out of range.
  sNamedFrame* FindEntry(const std::string& name, int index);
  // Runs the action on this animation and the nested ones below it.
  void ForTree(const std::function<void(TTimeAnimation&)>& action);
  // The animations of the clips below the owner's "PIVOT_" children.
  void AppendNested(std::vector<std::shared_ptr<TTimeAnimation>>& out) const;

  std::weak_ptr<ClipBase> mOwner;
  std::string mJumpTo;
  std::map<std::string, std::vector<sNamedFrame>> mNamedFrames;
  std::map<std::string, Callback> mNamedFrameCallbacks;
  std::vector<sTimeline> mTimelines;
  bool mPlaying = true;
  std::int32_t mFrame = 0;
  float mTimeAccumulator = 0.0f;
  // How many jumps are in progress, callbacks that jump included: a chain
  // of gotos that leads back to itself stops once it is longer than the
  // named frames.
  int mJumpDepth = 0;
};

// One value between the current key (q1, kind k1) and the next (q2, k2),
// with their outer neighbours q0 and q3: held at q1 when either key holds,
// Catmull-Rom when either is a spline key (a non-spline side mirrors its
// neighbour instead of using the outer key), else linear.
float InterpolateKeyValue(float q0, float q1, float q2, float q3, int k1, int k2, float t);
// The fraction of the segment at frame f: 0 on its first frame, 1 on the
// frame before the next key.
float KeyFraction(int frame, int currentFrame, int nextFrame);

}  // namespace Kit
