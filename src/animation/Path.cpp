/*
 * Times and evaluates motion paths and walks a target transform through a queue of them. At each
 * update the walker asks the front path for its point and moves the target by the change since the
 * last step. A finished path leaves the queue and the next one takes over in the same update.
 */
#include "animation/Path.h"

#include <algorithm>
#include <cmath>

#include "animation/NamedUpdate.h"
#include "clip/ClipBase.h"
#include "clip/TCommandManager.h"

namespace Kit {
namespace {

constexpr float kPi = 3.1415927f;

// The cubic Bezier basis: the row (f^3, f^2, f, 1) times B times the four
// control points gives the point at f.
constexpr float kBezierBasis[4][4] = {{-1.0f, 3.0f, -3.0f, 1.0f},
                                      {3.0f, -6.0f, 3.0f, 0.0f},
                                      {-3.0f, 3.0f, 0.0f, 0.0f},
                                      {1.0f, 0.0f, 0.0f, 0.0f}};

}  // namespace

float LinePath::GetDuration() const {
  const float speed = std::sqrt(mVelocity.Dot(mVelocity));
  return speed > 0.0f ? mLength / speed : 0.0f;
}

CirclePath::CirclePath(float radius, float startDeg, float arcDeg, float speed)
    : mRadius(radius),
      mArc(arcDeg * kPi / 180.0f),
      mAngularSpeed(radius != 0.0f ? speed / radius : 0.0f) {
  // Places the centre so that the path begins at offset (0, 0): radius 10 and start 0 give centre
  // (10, 0) and angle -pi, whose cosine term of -10 cancels it.
  const float s = startDeg * 0.017453292f;
  mCenter = KitVector2(radius * std::cos(s), -radius * std::sin(s));
  mStartAngle = s - kPi;
}

KitVector2 CirclePath::GetPoint(float t) const {
  const float a = mAngularSpeed * t + mStartAngle;
  return {std::cos(a) * mRadius + mCenter.x, mCenter.y - std::sin(a) * mRadius};
}

float CirclePath::GetDuration() const {
  // The sign of the angular speed sets the direction, while the duration stays positive.
  return mAngularSpeed != 0.0f ? std::fabs(mArc / mAngularSpeed) : 0.0f;
}

void cBezierPath::AddPoint(float x, float y) {
  mPoints.emplace_back(x, y, 0.0f);
  const std::size_t n = mPoints.size();
  // A segment is complete at 4, 7, 10 points and so on, since each one starts at the last point of
  // the one before.
  if (n < 4 || (n - 1) % 3 != 0) return;
  const KitVector3* const p = &mPoints[n - 4];
  cMatrix4x4 segment;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) {
        // The control points' rows are (x, y, 0, 0), the last (x, y, 0, 1).
        const float pk = c < 3 ? p[k][c] : (k == 3 ? 1.0f : 0.0f);
        sum += static_cast<double>(kBezierBasis[r][k]) * pk;
      }
      segment.m[r * 4 + c] = static_cast<float>(sum);
    }
  }
  mSegments.push_back(segment);
  ++mSegmentCount;
}

KitVector2 cBezierPath::GetPoint(float t) const {
  // Stopping at 0.999 keeps k below the segment count: with 2 segments b peaks at 1.998, giving k
  // = 1 and f = 0.998, where 1.0 would index past the end.
  const float u = std::clamp(mDuration != 0.0f ? t / mDuration : 0.0f, 0.0f, 0.999f);
  if (mSegmentCount < 1) return {};
  const float b = static_cast<float>(mSegmentCount) * u;
  const int k = static_cast<int>(b);
  const double f = b - static_cast<float>(k);
  const double row[4] = {f * f * f, f * f, f, 1.0};
  const cMatrix4x4& m = mSegments[static_cast<std::size_t>(k)];
  double x = 0.0;
  double y = 0.0;
  for (int r = 0; r < 4; ++r) {
    x += row[r] * m.m[r * 4];
    y += row[r] * m.m[r * 4 + 1];
  }
  return KitVector2(static_cast<float>(x), static_cast<float>(y)) + mOrigin;
}

PathWalker::PathWalker(const std::shared_ptr<ClipBase>& target) {
  if (target) mTarget = target->GetTransformPtr();
}

void PathWalker::AddCirclePath(const CirclePath& path) {
  mPaths.push_back(std::make_shared<CirclePath>(path));
}

float PathWalker::GetTotalDuration() const {
  float total = 0.0f;
  for (const std::shared_ptr<Path>& path : mPaths) total += path->GetDuration();
  return total;
}

std::shared_ptr<TCommand> PathWalker::Start(const std::shared_ptr<PathWalker>& walker,
                                            TCommandManager& commands, float delay) {
  // The command's length is fixed here, so paths queued later do not extend it.
  walker->mStartPending = true;
  return commands.AddUpdateCommand(BindNamedUpdate(walker, &PathWalker::mUpdate),
                                   walker->GetTotalDuration(), delay);
}

void PathWalker::mUpdate(float dt) {
  if (mPaths.empty()) return;
  const std::shared_ptr<Path> path = mPaths.front();
  if (mStartPending) {
    const Path::Callback start = path->GetStartCallback();
    // A start callback that answers false holds the walker where it is.
    if (start && !start()) return;
    mStartPending = false;
  }
  const float d = path->GetDuration();
  // A path of zero duration fails this test and goes straight to its end callback without moving
  // the target.
  if (d > mElapsed) {
    mElapsed += dt;
    if (const std::shared_ptr<TTransform> target = mTarget.lock()) {
      const KitVector2 previous = mCurrent;
      mCurrent = mReference + path->GetPoint(std::min(mElapsed, d));
      target->Move(mCurrent - previous);
    }
  }
  if (d > mElapsed) return;
  if (const Path::Callback end = path->GetEndCallback()) end();
  mStartPending = true;
  // Carries the overshoot into the next path: 1.1 elapsed on a path of 1.0 leaves 0.1, which the
  // recursive call with dt 0 turns into movement at once.
  mElapsed -= d;
  // The next path starts from here. Only differences of mCurrent ever move
  // the target, so this re-basing moves nothing by itself.
  mCurrent = mCurrent + path->GetPoint(d);
  mReference = mCurrent;
  mPaths.pop_front();
  if (!mPaths.empty()) mUpdate(0.0f);
}

}  // namespace Kit
