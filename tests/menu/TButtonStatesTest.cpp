/*
 * Exercises SwitchButtonState and PlayButtonState, which move a button through the named states of
 * an animation found above its clip. The fixture builds the clip tree by hand, with the button's
 * clip three levels below the animated one. A test starts a state, steps the animation and
 * compares the frame, the reported state name and the number of callback runs.
 */
#include "menu/TButtonStates.h"

#include "menu/TButton.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::ClipBase;
using Kit::sNamedFrame;
using Kit::TTimeAnimation;

namespace {

sNamedFrame Named(const std::string& name, int frame, int command) {
  sNamedFrame entry;
  entry.mName = name;
  entry.mFrame = frame;
  entry.mCommand = command;
  return entry;
}

// The layout of a button's states: "Anim" carries the animation, its
// child "PIVOT_Holder" the holder, whose child "Button" is the button clip.
// The animation defines Focus, its Kill transition and Normal, each with
// its End frame, and no Init frames.
struct StateFixture : ::testing::Test {
  void SetUp() override {
    scene->mRoot = Kit::Clip::Create("_root", scene);
    const ClipBase::Ptr owner = scene->mRoot->AddChild(animation, "Anim");
    // The animation needs the clip it drives, and that clip exists only once AddChild has returned
    // it.
    animation->SetOwner(owner);
    const ClipBase::Ptr pivot =
        owner->AddChild(std::shared_ptr<Kit::TClipContent>(), "PIVOT_Holder");
    const ClipBase::Ptr holder = pivot->AddChild(std::shared_ptr<Kit::TClipContent>(), "Holder");
    button->mClip = holder->AddChild(std::shared_ptr<Kit::TClipContent>(), "Button");
    // Each state plays from its own frame and stops five later: KillFocus 0 to 5, Normal 10 to 15,
    // Focus 20 to 25. The ranges don't overlap, so a frame number tells which state is playing.
    for (const auto& [name, frame] : std::vector<std::pair<std::string, int>>{
             {"KillFocus", 0}, {"Normal", 10}, {"Focus", 20}}) {
      animation->AddNamedFrame(Named(name, frame, sNamedFrame::PLAY));
      animation->AddNamedFrame(Named("End" + name, frame + 5, sNamedFrame::STOP));
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) animation->Update(1.0f / 60.0f);
  }

  std::shared_ptr<Kit::Scene> scene = Kit::Scene::Create();
  std::shared_ptr<TTimeAnimation> animation = std::make_shared<TTimeAnimation>();
  std::shared_ptr<TButton> button = std::make_shared<TButton>();
};

}  // namespace

TEST_F(StateFixture, ASwitchPlaysTheKillTransitionSkipsTheMissingInitAndPlaysTheState) {
  // Set directly, so there is a state to leave without playing Focus first.
  button->mState = "Focus";
  int done = 0;
  SwitchButtonState(button, "Normal", [&done] { ++done; });
  EXPECT_EQ(animation->GetFrame(), 0) << "the kill transition of the state being left plays first";
  EXPECT_EQ(button->GetStateName(), "Focus") << "the transition's prefix is dropped";
  Frames(6);
  EXPECT_GE(animation->GetFrame(), 10) << "no Init frames: straight on to Normal";
  EXPECT_EQ(button->GetStateName(), "Normal");
  EXPECT_EQ(done, 0);
  // Carries Normal from about frame 10 past EndNormal at 15, where the callback runs.
  Frames(8);
  EXPECT_EQ(done, 1);
  Frames(30);
  EXPECT_EQ(done, 1) << "the end handler removed itself";
}

TEST_F(StateFixture, AStateWithoutItsEndFrameCompletesAtOnceAndLeavesTheAnimation) {
  // With no EndPress there is no frame to wait for, so the callback runs inside the call and the
  // frame stays 0, not 40.
  animation->AddNamedFrame(Named("Press", 40, sNamedFrame::PLAY));
  int done = 0;
  PlayButtonState(button, "Press", [&done] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(animation->GetFrame(), 0);

  // This button has no clip, hence no animation to reach; done keeps the 1 from the call above.
  const auto orphan = std::make_shared<TButton>();
  PlayButtonState(orphan, "Normal", [&done] { ++done; });
  EXPECT_EQ(done, 1) << "without a holder the callback is dropped";
}
