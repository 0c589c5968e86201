/*
 * Checks line, circle and Bezier paths on their own, then the PathWalker that moves a clip along a
 * queue of them. A path turns a time into an offset from its start, so the tests sample GetPoint
 * at chosen times. The walker adds these offsets to where the clip stood when the path began,
 * drops finished paths and carries leftover time into the next. It can be stepped through mUpdate
 * or run as a command.
 */
#include "animation/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "support/NamedUpdateProbe.h"
#include "clip/Clip.h"
#include "clip/TCommandManager.h"

namespace Kit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Sample {
  float t, x, y;
};

// The label and the time go into the message, since one call checks several points.
void ExpectSamples(const Path& path, std::initializer_list<Sample> samples, const char* what) {
  for (const Sample& s : samples) {
    const KitVector2 p = path.GetPoint(s.t);
    EXPECT_NEAR(p.x, s.x, 1e-3) << what << " at " << s.t;
    EXPECT_NEAR(p.y, s.y, 1e-3) << what << " at " << s.t;
  }
}

TEST(PathTest, LineMovesAtItsVelocity) {
  LinePath line;
  line.mVelocity = KitVector2(30.0f, 40.0f);
  line.mLength = 100.0f;
  // The speed is the length of (30, 40), which is 50, so a length of 100 takes 2 s.
  EXPECT_FLOAT_EQ(line.GetDuration(), 2.0f);
  ExpectSamples(line, {{0.0f, 0.0f, 0.0f}, {1.0f, 30.0f, 40.0f}, {2.0f, 60.0f, 80.0f}}, "line");
  LinePath still;
  still.mLength = 5.0f;
  EXPECT_EQ(still.GetDuration(), 0.0f) << "no division by a zero speed";
}

TEST(PathTest, CircleStartsAtItsOriginAndTurnsDownTheScreen) {
  const CirclePath circle(100.0f, 0.0f, 90.0f, 50.0f);
  EXPECT_NEAR(circle.mCenter.x, 100.0f, 1e-4);
  EXPECT_NEAR(circle.mCenter.y, 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(circle.mAngularSpeed, 0.5f);
  // A speed of 50 on a radius of 100 is 0.5 radians a second, and a quarter turn of pi / 2 at that
  // rate lasts pi seconds.
  EXPECT_NEAR(circle.GetDuration(), kPi, 1e-5);
  // Half the time is an eighth of a turn, so x = 100 - 100 cos 45, about 29.3, and y = 100 sin 45,
  // about 70.7. A positive y is further down the screen.
  const float r = 100.0f - 100.0f * std::sqrt(0.5f);
  ExpectSamples(circle,
                {{0.0f, 0.0f, 0.0f},
                 {0.2f, 0.49958f, 9.98334f},
                 {kPi / 2.0f, r, 70.7107f},
                 {kPi, 100.0f, 100.0f}},
                "circle");
  const CirclePath backwards(50.0f, 90.0f, -180.0f, 25.0f);
  EXPECT_NEAR(backwards.GetDuration(), 2.0f * kPi, 1e-4) << "the duration is never negative";
  // A zero radius would otherwise mean dividing by zero for the angular speed.
  EXPECT_EQ(CirclePath(0.0f, 0.0f, 90.0f, 10.0f).GetDuration(), 0.0f);
}

TEST(PathTest, BezierSegmentsShareEndPointsAndEqualTime) {
  cBezierPath path;
  // Neighbouring segments share a point, so n segments need 3n + 1 points: 7 points make 2. Each
  // segment gets half of the 2 s, which puts 0.5 s at the middle of the first and 1.0 s on the
  // shared point (100, 0).
  const float points[7][2] = {{0, 0},     {0, 100},   {100, 100}, {100, 0},
                              {100, -50}, {200, -50}, {200, 0}};
  for (const auto& p : points) path.AddPoint(p[0], p[1]);
  EXPECT_EQ(path.GetSegmentCount(), 2);
  path.mDuration = 2.0f;
  // (1 - f)^3 p0 + 3f(1 - f)^2 p1 + 3f^2(1 - f) p2 + f^3 p3 with f = 0.998.
  const float f = 0.998f;
  const float e = 1.0f - f;
  const float lastX = e * e * e * 100 + 3 * f * e * e * 100 + 3 * f * f * e * 200 + f * f * f * 200;
  // The two end points have y = 0, so their terms drop out and just the control points at -50
  // remain.
  const float lastY = (3 * f * e * e + 3 * f * f * e) * -50.0f;
  ExpectSamples(path,
                {{-1.0f, 0.0f, 0.0f},
                 {0.5f, 50.0f, 75.0f},
                 {1.0f, 100.0f, 0.0f},
                 {2.0f, lastX, lastY},
                 {9.0f, lastX, lastY}},
                "bezier");
  EXPECT_NE(path.GetPoint(2.0f).x, 200.0f) << "the very end is never reached";

  cBezierPath partial;
  for (int i = 0; i < 3; ++i) partial.AddPoint(10.0f * i, 5.0f);
  EXPECT_EQ(partial.GetSegmentCount(), 0);
  // Without a whole segment the result is the zero offset, not the first point, whose y is 5.
  ExpectSamples(partial, {{0.5f, 0.0f, 0.0f}}, "three points");
  partial.AddPoint(30.0f, 5.0f);
  partial.AddPoint(40.0f, 5.0f);
  EXPECT_EQ(partial.GetSegmentCount(), 1) << "five points: one whole segment";
}

TEST(PathTest, CopiesKeepTheirCallbacks) {
  CirclePath circle(10.0f, 0.0f, 90.0f, 10.0f);
  int calls = 0;
  circle.SetEndCallback([&calls] {
    ++calls;
    return true;
  });
  std::unique_ptr<Path> copy(circle.ClonePath());
  EXPECT_NEAR(copy->GetDuration(), circle.GetDuration(), 1e-6);
  // The copy's callback raises the same counter, so the captured reference was copied along with
  // the path.
  copy->GetEndCallback()();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(circle.Clone(), nullptr) << "only Bezier paths copy as clip contents";
  cBezierPath bezier;
  for (int i = 0; i < 4; ++i) bezier.AddPoint(static_cast<float>(i), 0.0f);
  std::unique_ptr<TClipContent> content(bezier.Clone());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(static_cast<cBezierPath*>(content.get())->GetSegmentCount(), 1);
}

// Quarter turns of radius 100 that take one second each.
CirclePath QuarterTurn(float startDeg) { return CirclePath(100.0f, startDeg, 90.0f, 50.0f * kPi); }

class PathWalkerTest : public ::testing::Test {
 protected:
  std::shared_ptr<Clip> mClip = Clip::CreateDetached("walker");
  std::shared_ptr<PathWalker> mWalker = std::make_shared<PathWalker>(mClip);
  KitVector2 Position() const { return mClip->GetPosition(); }
};

TEST_F(PathWalkerTest, LeftoverTimeGoesOnToTheNextPath) {
  // A start away from the origin shows that path offsets are added to the clip's position and do
  // not replace it.
  mClip->SetPosition(10.0f, 20.0f);
  CirclePath first = QuarterTurn(0.0f);
  int ends = 0;
  first.SetEndCallback([&ends] {
    ++ends;
    return false;  // the answer of an end callback is ignored
  });
  mWalker->AddCirclePath(first);
  mWalker->AddCirclePath(QuarterTurn(-90.0f));
  EXPECT_FLOAT_EQ(mWalker->GetTotalDuration(), 2.0f);

  mWalker->mUpdate(0.6f);
  // The time is now 1.2 s: the first path uses 1.0 and the remaining 0.2 goes to the second within
  // the same update.
  mWalker->mUpdate(0.6f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(mWalker->GetPathCount(), 1u) << "the first path ends in the second update";
  // The first path's end (100, 100), then 0.2 s of the second from there.
  const KitVector2 second = QuarterTurn(-90.0f).GetPoint(0.2f);
  EXPECT_NEAR(Position().x, 10.0f + 100.0f + second.x, 1e-3);
  EXPECT_NEAR(Position().y, 20.0f + 100.0f + second.y, 1e-3);
  mWalker->mUpdate(0.6f);
  EXPECT_EQ(mWalker->GetPathCount(), 1u);
  mWalker->mUpdate(0.6f);
  EXPECT_EQ(mWalker->GetPathCount(), 0u) << "the second ends in the fourth";
  const KitVector2 end = QuarterTurn(-90.0f).GetPoint(1.0f);
  EXPECT_NEAR(Position().x, 10.0f + 100.0f + end.x, 1e-3);
  EXPECT_NEAR(Position().y, 20.0f + 100.0f + end.y, 1e-3);
  // Updating with an empty queue must be harmless, since the walker may be stepped after its last
  // path.
  mWalker->mUpdate(0.6f);
}

TEST_F(PathWalkerTest, ACommandWalksAQueueOfThreePaths) {
  for (float start : {0.0f, -90.0f, -180.0f}) mWalker->AddCirclePath(QuarterTurn(start));
  TCommandManager commands;
  std::shared_ptr<TCommand> command = PathWalker::Start(mWalker, commands, 0.5f);
  ASSERT_TRUE(command);
  EXPECT_TRUE(IsNamedUpdate(command->mUpdateCallback, &PathWalker::mUpdate));
  std::weak_ptr<PathWalker> watch = mWalker;
  // Drops the test's own pointers, leaving the command manager to keep the walker alive.
  mWalker.reset();
  command.reset();
  // Ten updates make 4.0 s, enough for the 3 s of paths after the delay, so the command ends by
  // itself.
  for (int i = 0; i < 10; ++i) commands.Update(0.4f);  // 0.5 s delay, then 3.5 s
  EXPECT_EQ(commands.GetCommandCount(), 0u);
  EXPECT_TRUE(watch.expired()) << "the command held the walker, and let it go";
  // Each turn continues from where the previous one left the clip.
  KitVector2 expected;
  for (float start : {0.0f, -90.0f, -180.0f})
    expected = expected + QuarterTurn(start).GetPoint(1.0f);
  EXPECT_NEAR(Position().x, expected.x, 1e-2);
  EXPECT_NEAR(Position().y, expected.y, 1e-2);
  EXPECT_GT(std::fabs(expected.x) + std::fabs(expected.y), 100.0f);
}

TEST_F(PathWalkerTest, AStartCallbackHoldsTheWalkerUntilItAgrees) {
  bool ready = false;
  CirclePath gated = QuarterTurn(0.0f);
  gated.SetStartCallback([&ready] { return ready; });
  mWalker->AddCirclePath(gated);
  TCommandManager commands;
  PathWalker::Start(mWalker, commands, 0.0f);
  commands.Update(0.5f);
  EXPECT_FLOAT_EQ(Position().x, 0.0f);
  EXPECT_FLOAT_EQ(Position().y, 0.0f);
  ready = true;
  // Stepped directly, so exactly 0.5 s passes. The clip lands at the point for 0.5 s, which shows
  // that the time spent waiting was not counted.
  mWalker->mUpdate(0.5f);
  const KitVector2 expected = gated.GetPoint(0.5f);
  EXPECT_NEAR(Position().x, expected.x, 1e-4);
  EXPECT_NEAR(Position().y, expected.y, 1e-4);
}

TEST_F(PathWalkerTest, AGoneTargetIsNotMovedAndEmptyWalkersDoNothing) {
  mWalker->AddCirclePath(QuarterTurn(0.0f));
  // The walker does not own its clip. Paths still run without it: 0.5 + 0.6 s passes the one
  // second, so the queue empties.
  mClip.reset();
  mWalker->mUpdate(0.5f);
  mWalker->mUpdate(0.6f);
  EXPECT_EQ(mWalker->GetPathCount(), 0u);
  PathWalker empty(nullptr);
  EXPECT_EQ(empty.GetTotalDuration(), 0.0f);
  empty.mUpdate(1.0f);
}

}  // namespace
}  // namespace Kit
