#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clip/Clip.h"
#include "support/ClipProbes.h"
#include "clip/Scene.h"
#include "clip/TAnimatedContent.h"
#include "clip/TTimeAnimation.h"

using Kit::ClipBase;
using Kit::KitVector2;
using Kit::sKeyFrame;
using Kit::sNamedFrame;
using Kit::sTimeline;
using Kit::TTimeAnimation;

namespace {

constexpr float kFrame = TTimeAnimation::kFrameLength;

// An image content of a fixed cel size that records the names it is given,
// and a text content that records what it is told.
class ProbeImage : public KitTest::ProbeContent, public Kit::TAnimatedImage {
 public:
  int GetCelWidthPx() override { return 20; }
  int GetCelHeightPx() override { return 10; }
  void SetImageName(const std::string& id) override { names.push_back(id); }
  std::vector<std::string> names;
};

class ProbeText : public KitTest::ProbeContent, public Kit::TAnimatedText {
 public:
  void SetText(const std::string& id) override { texts.push_back("id:" + id); }
  void SetTextW(const std::wstring& text) override {
    texts.push_back("raw:" + std::string(text.begin(), text.end()));
  }
  std::vector<std::string> texts;
};

sKeyFrame Key(int frame, int interpolation = sKeyFrame::LINEAR) {
  sKeyFrame key;
  key.mFrame = frame;
  key.mInterpolation = interpolation;
  return key;
}

sKeyFrame PositionKey(int frame, float x, int interpolation = sKeyFrame::LINEAR) {
  sKeyFrame key = Key(frame, interpolation);
  key.mPosition = std::make_shared<KitVector2>(x, 0.0f);
  return key;
}

sNamedFrame Named(const std::string& name, int frame, int command, const std::string& params = "",
                  int delay = 0) {
  sNamedFrame entry;
  entry.mName = name;
  entry.mFrame = frame;
  entry.mCommand = command;
  entry.mCommandParams = params;
  entry.mDelay = delay;
  entry.mHasDelay = delay > 0;
  return entry;
}

// A scene whose root holds the owner "Anim" with the animation, and below
// it "PIVOT_Box" and the target "Box".
struct Animated {
  explicit Animated(std::shared_ptr<Kit::TClipContent> content = nullptr) {
    scene->mRoot = Kit::Clip::Create("_root", scene);
    owner = scene->mRoot->AddChild(animation, "Anim");
    animation->SetOwner(owner);
    pivot = owner->AddChild(std::shared_ptr<Kit::TClipContent>(), "PIVOT_Box");
    target = pivot->AddChild(content ? content : std::make_shared<KitTest::ProbeContent>(), "Box");
  }
  void Add(std::vector<sKeyFrame> keys, const std::string& name = "Box") {
    animation->AddTimeline(sTimeline{name, std::move(keys)});
  }
  // Where the target's origin ends up below the owner.
  float X() const { return pivot->GetPosition().x + target->GetPosition().x; }

  std::shared_ptr<Kit::Scene> scene = Kit::Scene::Create();
  std::shared_ptr<TTimeAnimation> animation = std::make_shared<TTimeAnimation>();
  ClipBase::Ptr owner, pivot, target;
};

}  // namespace

TEST(TimeAnimation, KeyValuesByFrameForEachInterpolation) {
  struct Case {
    const char* what;
    int k1, k2;
    std::vector<std::pair<int, float>> frames;
  };
  // Keys at 0 (x 0) and 10 (x 90): a segment of 10 frames, t = f / 9.
  const Case cases[] = {
      {"linear", 0, 0, {{0, 0}, {1, 10}, {4, 40}, {9, 90}, {10, 90}}},
      {"hold on the first", 1, 0, {{0, 0}, {5, 0}, {9, 0}, {10, 90}}},
      {"hold on the second", 0, 1, {{3, 0}, {9, 0}, {10, 90}}},
      {"unknown kinds are linear", 7, 3, {{3, 30}}},
  };
  for (const Case& c : cases) {
    Animated a;
    a.Add({PositionKey(0, 0, c.k1), PositionKey(10, 90, c.k2)});
    for (const auto& [frame, x] : c.frames) {
      a.animation->SetFrame(frame);
      EXPECT_NEAR(a.X(), x, 1e-4) << c.what << " at " << frame;
    }
    // After the last key nothing changes.
    a.target->SetPosition(-5, 0);
    a.animation->SetFrame(11);
    EXPECT_EQ(a.target->GetPosition().x, -5.0f) << c.what;
  }
}

TEST(TimeAnimation, SplineKeysEaseThroughTheirNeighbours) {
  EXPECT_FLOAT_EQ(Kit::InterpolateKeyValue(0, 0, 1, 1, 2, 2, 0.25f), 0.203125f);
  EXPECT_FLOAT_EQ(Kit::InterpolateKeyValue(0, 0, 1, 1, 2, 2, 0.5f), 0.5f);
  // A linear side mirrors its neighbour (2 q1 - q2 replaces the 99), which
  // with q3 on the same line makes the curve straight.
  EXPECT_FLOAT_EQ(Kit::InterpolateKeyValue(99, 0, 1, 2, 0, 2, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Kit::InterpolateKeyValue(-1, 0, 1, 99, 2, 0, 0.5f), 0.5f);
  EXPECT_EQ(Kit::KeyFraction(5, 5, 6), 0.0f) << "keys one frame apart";
  EXPECT_EQ(Kit::KeyFraction(9, 0, 10), 1.0f);

  Animated a;
  a.Add({PositionKey(0, 0, 2), PositionKey(5, 1, 2)});
  a.animation->SetFrame(1);
  EXPECT_FLOAT_EQ(a.X(), 0.203125f);
}

TEST(TimeAnimation, KeysOneFrameApartShowEachValueAtItsFrame) {
  Animated a;
  a.Add({PositionKey(3, 7), PositionKey(4, 8)});
  a.animation->SetFrame(3);
  EXPECT_EQ(a.X(), 7.0f);
  a.animation->SetFrame(4);
  EXPECT_EQ(a.X(), 8.0f);
  a.target->SetPosition(0, 0);
  a.pivot->SetPosition(0, 0);
  a.animation->SetFrame(2);
  EXPECT_EQ(a.X(), 0.0f) << "before the first key nothing applies";
}

TEST(TimeAnimation, UpdatesRunWholeFramesAndOnlyTheLastInterpolates) {
  struct Case {
    float dt;
    int frames;
    float left;
  };
  const Case cases[] = {{0.034f, 2, 0.034f - 2 * kFrame},
                        {0.016f, 0, 0.016f},
                        {kFrame, 1, 0.0f},
                        {0.05f, 2, 0.05f - 2 * kFrame},
                        {2.0f, 61, 2.0f - 119 * kFrame}};
  for (const Case& c : cases) {
    TTimeAnimation animation;
    animation.Update(c.dt);
    EXPECT_EQ(animation.GetFrame(), c.frames) << c.dt;
    EXPECT_NEAR(animation.GetTimeAccumulator(), c.left, 1e-6) << c.dt;
  }

  // A span far past any int of frames runs its 61 and keeps going.
  TTimeAnimation huge;
  huge.Update(1e30f);
  EXPECT_EQ(huge.GetFrame(), 61);
  huge.Update(kFrame);
  EXPECT_GE(huge.GetFrame(), 61);

  // Five frames in one update: frames 0 to 3 take only exact keys, frame 4
  // the full interpolation.
  Animated a;
  a.Add({PositionKey(0, 0), PositionKey(10, 90)});
  a.target->SetPosition(-1, 0);
  a.animation->Update(5 * kFrame + 0.0001f);
  EXPECT_NEAR(a.X(), 40.0f, 1e-4);
  Animated b;
  b.Add({PositionKey(0, 0), PositionKey(10, 90)});
  b.animation->Update(70 * kFrame + 0.0001f);
  EXPECT_EQ(b.animation->GetFrame(), 61);
  EXPECT_NEAR(b.X(), 90.0f, 1e-4) << "frame 10 lay exactly on a key";
}

TEST(TimeAnimation, PlacementOffsetsByHalfTheCelAndPivotTurnsAboutIt) {
  auto image = std::make_shared<ProbeImage>();
  Animated a(image);
  sKeyFrame key = Key(0);
  key.mPosition = std::make_shared<KitVector2>(100, 50);
  key.mPivot = std::make_shared<KitVector2>(4, 2);
  key.mRotation = std::make_shared<float>(1.0f);
  key.mScale = std::make_shared<KitVector2>(2, 3);
  key.mOpacity = std::make_shared<float>(0.5f);
  key.mShow = std::make_shared<bool>(false);
  key.mImagePath = std::make_shared<std::string>("IMAGE_NEXT");
  a.Add({key});
  a.animation->SetFrame(0);
  // h = (10, 5): pivot (4, 2) - h = (-6, -3), position (100, 50) + h.
  EXPECT_EQ(a.pivot->GetPosition(), KitVector2(104, 52));
  EXPECT_EQ(a.target->GetPosition(), KitVector2(6, 3));
  EXPECT_EQ(a.pivot->GetRotation(), 1.0f);
  EXPECT_EQ(a.pivot->GetScale(), KitVector2(2, 3));
  EXPECT_EQ(a.pivot->GetColor(), Kit::Color(255, 255, 255, 127));
  EXPECT_FALSE(a.pivot->IsVisible());
  EXPECT_EQ(image->names, std::vector<std::string>{"IMAGE_NEXT"});
}

TEST(TimeAnimation, TextAndTextColourChangeTheTarget) {
  auto text = std::make_shared<ProbeText>();
  Animated a(text);
  sKeyFrame first = Key(0);
  first.mText = std::make_shared<std::string>("MENU_PLAY");
  first.mTextColor = std::make_shared<Kit::Color>(0x80FF0000u);
  sKeyFrame second = Key(10);
  second.mText = std::make_shared<std::string>("Hello");
  second.mTextColor = std::make_shared<Kit::Color>(0x80FF00FFu);
  a.Add({first, second});
  a.animation->SetFrame(0);
  EXPECT_EQ(text->texts, std::vector<std::string>{"raw:MENU_PLAY"}) << "no text tables";
  EXPECT_EQ(a.target->GetColor(), Kit::Color(255, 0, 0, 128));
  a.animation->SetFrame(9);
  EXPECT_EQ(a.target->GetColor(), Kit::Color(255, 0, 255, 128));
}

TEST(TimeAnimation, AppliersBelongToTheNextKey) {
  // Only the second key carries a rotation: the segment before it turns,
  // while a first key without rotation takes the clip's current value.
  Animated a;
  a.pivot->SetRotation(0.5f);
  sKeyFrame second = Key(4);
  second.mRotation = std::make_shared<float>(2.0f);
  a.Add({Key(0), second, Key(8)});
  a.animation->SetFrame(0);
  EXPECT_EQ(a.pivot->GetRotation(), 0.5f);
  a.animation->SetFrame(3);
  EXPECT_EQ(a.pivot->GetRotation(), 2.0f);
  a.pivot->SetRotation(0.25f);
  a.animation->SetFrame(5);
  EXPECT_EQ(a.pivot->GetRotation(), 0.25f) << "the third key binds no rotation";
}

TEST(TimeAnimation, NamedFramesRunInNameOrderWithTheirDelays) {
  TTimeAnimation animation;
  animation.AddNamedFrame(Named("stop", 30, sNamedFrame::STOP, "", 60));
  std::vector<int> runs;
  ASSERT_TRUE(
      animation.SetNamedFrameCallback("stop", [&] { runs.push_back(animation.GetFrame()); }));
  EXPECT_FALSE(animation.SetNamedFrameCallback("missing", [&] { runs.push_back(-1); }));
  animation.Step(31);
  EXPECT_FALSE(animation.IsPlaying());
  EXPECT_EQ(animation.GetFrame(), 31) << "the step that stopped still counts its frame";
  EXPECT_EQ(runs, std::vector<int>{30});
  animation.Step(59);
  EXPECT_EQ(runs.size(), 1u);
  animation.Step(1);
  EXPECT_EQ(runs, (std::vector<int>{30, 30}));
  animation.Step(60);
  EXPECT_EQ(runs, (std::vector<int>{30, 30, 30}));

  // One entry per step: "a" at frame 2 runs before "b" at frame 2, and "b"
  // never runs at that frame.
  TTimeAnimation order;
  std::vector<std::string> seen;
  order.AddNamedFrame(Named("b", 2, sNamedFrame::PLAY));
  order.AddNamedFrame(Named("a", 2, sNamedFrame::PLAY));
  order.SetNamedFrameCallback("a", [&] { seen.push_back("a"); });
  order.SetNamedFrameCallback("b", [&] { seen.push_back("b"); });
  order.Step(4);
  EXPECT_EQ(seen, std::vector<std::string>{"a"});
}

TEST(TimeAnimation, RandomDelaysLieBetweenHalfAndOneAndAHalf) {
  TTimeAnimation animation;
  sNamedFrame entry = Named("r", 0, sNamedFrame::PLAY, "", 60);
  entry.mRandomDelay = true;
  animation.AddNamedFrame(entry);
  animation.Step(1);
  const int left = animation.GetNamedFrames().at("r")[0].mDelayLeft;
  EXPECT_GE(left, 30);
  EXPECT_LE(left, 89);
}

TEST(TimeAnimation, TheLargestRandomDelayStaysAPositiveInt) {
  // Half of 2147483647 added to a draw below it does not fit an int: the
  // countdown is held at the int's end instead of turning negative.
  std::srand(12345);
  for (int run = 0; run < 40; ++run) {
    TTimeAnimation animation;
    sNamedFrame entry = Named("r", 0, sNamedFrame::PLAY, "", 2147483647);
    entry.mRandomDelay = true;
    animation.AddNamedFrame(entry);
    animation.Step(1);
    const int left = animation.GetNamedFrames().at("r")[0].mDelayLeft;
    ASSERT_GE(left, 2147483647 / 2) << run;
  }
}

TEST(TimeAnimation, AGotoChainAsLongAsTheFileMakesItRunsInALoop) {
  // Thirty thousand entries, each jumping to the next, used to take a frame
  // of the stack each. The entries take their frames on the way in; their
  // play or stop parts and callbacks run from the last back to the first.
  constexpr int kCount = 30000;
  TTimeAnimation animation;
  for (int i = 0; i < kCount - 1; ++i) {
    animation.AddNamedFrame(
        Named("f" + std::to_string(i), i, sNamedFrame::GOTO, "f" + std::to_string(i + 1)));
  }
  animation.AddNamedFrame(Named("f" + std::to_string(kCount - 1), 7777, sNamedFrame::STOP));
  std::vector<std::string> calls;
  for (const char* name : {"f0", "f1", "f29999"}) {
    animation.SetNamedFrameCallback(name, [&calls, name] { calls.emplace_back(name); });
  }
  animation.GotoNamedFrame("f0", 0);
  EXPECT_EQ(animation.GetFrame(), 7777);
  EXPECT_FALSE(animation.IsPlaying());
  EXPECT_EQ(calls, (std::vector<std::string>{"f29999", "f1", "f0"}));

  // The play part of each jump comes back to front as well: "a" stops last.
  TTimeAnimation mixed;
  mixed.AddNamedFrame(Named("a", 1, sNamedFrame::GOTO_AND_STOP, "b"));
  mixed.AddNamedFrame(Named("b", 2, sNamedFrame::GOTO_AND_PLAY, "c"));
  mixed.AddNamedFrame(Named("c", 3, sNamedFrame::PLAY));
  std::vector<std::string> order;
  for (const char* name : {"a", "b", "c"}) {
    mixed.SetNamedFrameCallback(name, [&order, &mixed, name] {
      order.push_back(std::string(name) + (mixed.IsPlaying() ? "+" : "-"));
    });
  }
  mixed.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"c+", "b+", "a-"}));
  EXPECT_FALSE(mixed.IsPlaying());
  EXPECT_EQ(mixed.GetFrame(), 4) << "the step that jumped to 3 still counts its frame";
}

TEST(TimeAnimation, GotoJumpsAndChainsThatLoopEnd) {
  TTimeAnimation animation;
  animation.AddNamedFrame(Named("loop", 10, sNamedFrame::PLAY));
  animation.AddNamedFrame(Named("loop", 50, sNamedFrame::PLAY));
  animation.Step(20);
  EXPECT_EQ(animation.GotoNextNamedFrame("loop"), 1);
  EXPECT_EQ(animation.GetFrame(), 50);
  animation.Step(10);
  EXPECT_EQ(animation.GotoNextNamedFrame("loop"), 0);
  EXPECT_EQ(animation.GetFrame(), 10);
  EXPECT_EQ(animation.GotoNextNamedFrame("none"), -1);
  EXPECT_EQ(animation.GetFrame(), 10);
  EXPECT_EQ(animation.GetNamedFrameCount("loop"), 2);
  EXPECT_EQ(animation.GetNamedFrameCount("none"), -1);
  EXPECT_EQ(animation.GetNamedFrameTime("loop", 1), 50);
  EXPECT_EQ(animation.GetNamedFrameTime("loop", 2), -1);

  // "a" jumps to "b", which jumps back to "a": the chain is cut off.
  TTimeAnimation cycle;
  cycle.AddNamedFrame(Named("a", 5, sNamedFrame::GOTO, "b"));
  cycle.AddNamedFrame(Named("b", 7, sNamedFrame::GOTO_AND_STOP, "a"));
  int calls = 0;
  cycle.SetNamedFrameCallback("a", [&] { ++calls; });
  cycle.GotoNamedFrame("a", 0);
  EXPECT_GT(calls, 0);
  EXPECT_LT(calls, 10);
  EXPECT_FALSE(cycle.IsPlaying());

  // A goto to a missing name skips the jump but keeps the play part.
  TTimeAnimation missing;
  missing.AddNamedFrame(Named("s", 1, sNamedFrame::GOTO_AND_STOP, "nowhere"));
  missing.Step(3);
  EXPECT_FALSE(missing.IsPlaying());
  EXPECT_EQ(missing.GetFrame(), 2);
}

TEST(TimeAnimation, ACallbackMayRemoveItselfAndItsOwnClip) {
  Animated a;
  a.animation->AddNamedFrame(Named("end", 3, sNamedFrame::STOP));
  int calls = 0;
  a.animation->SetNamedFrameCallback("end", [&] {
    ++calls;
    a.animation->SetNamedFrameCallback("end", nullptr);
    a.scene->mRoot->RemoveChild(std::string("Anim"));
    a.owner.reset();
    a.pivot.reset();
    a.target.reset();
  });
  for (int i = 0; i < 10; ++i) a.scene->mRoot->UpdateClip(kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(a.scene->mRoot->GetChildCount(), 0);
}

TEST(TimeAnimation, JumpToRunsAsSoonAsItsNamedFrameIsDefined) {
  TTimeAnimation animation;
  animation.SetJumpTo("start");
  animation.AddNamedFrame(Named("other", 4, sNamedFrame::PLAY));
  EXPECT_EQ(animation.GetFrame(), 0);
  animation.AddNamedFrame(Named("start", 12, sNamedFrame::STOP));
  EXPECT_EQ(animation.GetFrame(), 12);
  EXPECT_FALSE(animation.IsPlaying());
}

TEST(TimeAnimation, TreeOperationsReachOnlyAnimationsBelowPivots) {
  Animated a;
  auto nested = std::make_shared<TTimeAnimation>();
  auto inner = a.pivot->AddChild(nested, "Inner");
  nested->SetOwner(inner);
  auto stray = std::make_shared<TTimeAnimation>();
  auto other = a.owner->AddChild(std::shared_ptr<Kit::TClipContent>(), "Other");
  other->AddChild(stray, "Stray");
  nested->Step(3);
  a.animation->StopTree();
  EXPECT_FALSE(a.animation->IsPlaying());
  EXPECT_FALSE(nested->IsPlaying());
  EXPECT_TRUE(stray->IsPlaying());
  EXPECT_EQ(nested->GetFrame(), 3);
  a.animation->RestartTree();
  EXPECT_TRUE(nested->IsPlaying());
  EXPECT_EQ(nested->GetFrame(), 0);

  TTimeAnimation orphan;
  orphan.StopTree();
  EXPECT_TRUE(orphan.IsPlaying()) << "without an owner nothing happens";
}

TEST(TimeAnimation, TreeOperationsVisitEachAnimationOnceInACycle) {
  // A copy below the owner's pivot whose animation still names the owner,
  // as a copy of a template used to: the walk comes back to where it began.
  Animated a;
  auto copy = std::make_shared<TTimeAnimation>();
  copy->SetOwner(a.owner);
  a.pivot->AddChild(copy, "Copy");
  copy->Step(5);
  a.animation->StopTree();
  EXPECT_FALSE(a.animation->IsPlaying());
  EXPECT_FALSE(copy->IsPlaying());
  a.animation->RestartTree();
  EXPECT_TRUE(copy->IsPlaying());
  EXPECT_EQ(copy->GetFrame(), 0);
  a.animation->StopTree();
  a.animation->PlayTree();
  EXPECT_TRUE(copy->IsPlaying());
}

TEST(TimeAnimation, ACopiedClipsAnimationDrivesTheCopy) {
  // AddChildClone and CloneTree copy the animation with its owner; the
  // copy's keys move the copy's target, the template's stays.
  Animated a;
  a.Add({PositionKey(0, 0), PositionKey(10, 90)});
  const ClipBase::Ptr copy = a.scene->mRoot->AddChildClone(a.owner);
  ASSERT_FALSE(copy) << "the name is taken";
  const ClipBase::Ptr holder =
      a.scene->mRoot->AddChild(std::shared_ptr<Kit::TClipContent>(), "Holder");
  const ClipBase::Ptr clone = holder->AddChildClone(a.owner);
  ASSERT_TRUE(clone);
  const auto animation = std::dynamic_pointer_cast<TTimeAnimation>(clone->GetContent());
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->GetOwner(), clone);
  EXPECT_EQ(a.animation->GetOwner(), a.owner);
  animation->SetFrame(9);
  const ClipBase::Ptr pivot = clone->FindChild("PIVOT_Box");
  const ClipBase::Ptr target = clone->FindChild("PIVOT_Box.Box");
  EXPECT_NEAR(pivot->GetPosition().x + target->GetPosition().x, 90.0f, 1e-4);
  EXPECT_NEAR(a.X(), 0.0f, 1e-4);

  // An animation owned by another clip keeps that owner in the copy.
  auto foreign = std::make_shared<TTimeAnimation>();
  foreign->SetOwner(a.owner);
  const ClipBase::Ptr bearer = a.scene->mRoot->AddChild(foreign, "Bearer");
  const auto copied = std::dynamic_pointer_cast<TTimeAnimation>(bearer->CloneTree()->GetContent());
  EXPECT_EQ(copied->GetOwner(), a.owner);
}

TEST(TimeAnimation, CloneKeepsTheStateAndSharesKeyValues) {
  Animated a;
  a.Add({PositionKey(0, 0), PositionKey(10, 90)});
  a.animation->Step(4);
  std::unique_ptr<Kit::TClipContent> copy(a.animation->Clone());
  auto& clone = dynamic_cast<TTimeAnimation&>(*copy);
  EXPECT_EQ(clone.GetFrame(), 4);
  EXPECT_EQ(clone.GetOwner(), a.owner);
  EXPECT_EQ(clone.GetTimelines()[0].mKeys[1].mPosition,
            a.animation->GetTimelines()[0].mKeys[1].mPosition);
}
