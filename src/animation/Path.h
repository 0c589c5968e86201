#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/core/KitVector2.h"
#include "app/core/KitVector3.h"
#include "app/core/cMatrix4x4.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

class ClipBase;
class TCommand;
class TCommandManager;
class TTransform;

// A curve in time: the offset from where the path starts at time t, and
// how long it lasts. A path is a content that neither draws nor updates,
// so it can sit in a clip tree as data.
class Path : public TRenderable {
 public:
  using Callback = std::function<bool()>;

  virtual KitVector2 GetPoint(float t) const = 0;
  virtual float GetDuration() const = 0;
  // A new path of the same kind, callbacks included.
  virtual Path* ClonePath() const = 0;
  virtual void SetStartCallback(Callback callback) { mStartCallback = std::move(callback); }
  virtual Callback GetStartCallback() const { return mStartCallback; }
  virtual void SetEndCallback(Callback callback) { mEndCallback = std::move(callback); }
  virtual Callback GetEndCallback() const { return mEndCallback; }

  // Only a Bezier path copies itself as a clip content.
  TClipContent* Clone() override { return nullptr; }

 private:
  Callback mStartCallback;
  Callback mEndCallback;
};

// A straight line at constant speed.
class LinePath : public Path {
 public:
  KitVector2 GetPoint(float t) const override { return mVelocity * t; }
  // 0 for a path that does not move.
  float GetDuration() const override;
  Path* ClonePath() const override { return new LinePath(*this); }

  KitVector2 mVelocity;
  float mLength = 0.0f;
};

// A circular arc at constant speed, starting at the path's origin.
class CirclePath : public Path {
 public:
  CirclePath() = default;
  // Angles in degrees; the speed in distance per second along the arc.
  CirclePath(float radius, float startDeg, float arcDeg, float speed);

  KitVector2 GetPoint(float t) const override;
  // 0 for an arc that does not move.
  float GetDuration() const override;
  Path* ClonePath() const override { return new CirclePath(*this); }

  float mRadius = 0.0f;
  float mArc = 0.0f;
  float mAngularSpeed = 0.0f;
  float mStartAngle = 0.0f;
  KitVector2 mCenter;
};

// A chain of cubic Bezier segments sharing their end points, every segment
// taking the same share of the duration.
class cBezierPath : public Path {
 public:
  TClipContent* Clone() override { return new cBezierPath(*this); }
  KitVector2 GetPoint(float t) const override;
  float GetDuration() const override { return mDuration; }
  Path* ClonePath() const override { return new cBezierPath(*this); }

  // Segment k uses points 3k to 3k + 3; a point that completes one builds
  // its matrix.
  void AddPoint(float x, float y);
  int GetSegmentCount() const { return mSegmentCount; }
  const std::vector<KitVector3>& GetPoints() const { return mPoints; }

  std::int32_t mUnused = -1;
  float mDuration = 1.0f;

 private:
  std::vector<KitVector3> mPoints;
  std::vector<cMatrix4x4> mSegments;
  std::int32_t mSegmentCount = 0;
  KitVector2 mOrigin;
};

// Moves a clip's transform along a queue of paths, one after the other,
// each from where the previous one left the clip, as a timed command runs
// it.
class PathWalker {
 public:
  explicit PathWalker(const std::shared_ptr<ClipBase>& target);
  virtual ~PathWalker() = default;

  void AddCirclePath(const CirclePath& path);
  float GetTotalDuration() const;
  // Runs the walker for the paths' total duration after the delay; the
  // command keeps the walker alive.
  static std::shared_ptr<TCommand> Start(const std::shared_ptr<PathWalker>& walker,
                                         TCommandManager& commands, float delay);
  void mUpdate(float dt);

  std::size_t GetPathCount() const { return mPaths.size(); }

  // The saved layout, defined beside the save games that hold walkers
  // through their bound updates.
  template <class Archive>
  void serialize(Archive& archive, unsigned int version);

 private:
  std::deque<std::shared_ptr<Path>> mPaths;
  KitVector2 mReference;
  KitVector2 mCurrent;
  float mElapsed = 0.0f;
  std::weak_ptr<TTransform> mTarget;
  bool mStartPending = false;
};

}  // namespace Kit
