/*
 * Exercises how a TCharacter picks, shows and finishes its animation clips, how it is hit by a
 * point, and how THotelPlayer strings such animations together. An action and a facing are turned
 * into a clip name with fallbacks, and the clip found is shown while the other animation clips are
 * hidden. PlayOnce waits for the picture of the current clip to end, which the tests bring about
 * with Finish instead of real time. The fixture supplies the pictures and keeps the clip, so a
 * test can look at the children directly.
 */
#include "hotel/characters/TCharacter.h"

#include "hotel/characters/THotelPlayer.h"

#include "support/AnimationTestSupport.h"
#include "animation/TImageExRenderable.h"
#include "clip/Clip.h"
#include "clip/TGraph.h"
#include "graphics/Graphics.h"
#include "support/ImageMemoryBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kit::KitVector2;

// Counts the changes of action or facing the character reports.
class CountingCharacter : public TCharacter {
 public:
  void OnAnimationChanged() override { ++changes; }
  int changes = 0;
};

// Characters on detached clips with pictures of the test's own: a
// play-once sheet of four cels and an 8 x 8 picture whose top-left 2 x 2
// corner is clear.
class CharacterAnimationTest : public testing::Test, public KitTest::ContentFixture {
 protected:
  void SetUp() override {
    // 128 by 32 with cels of 32 gives one row of four. The sheet plays once, because a looping one
    // would not reach an end for PlayOnce to wait on.
    Kit::Image* once = AddSheet("IMAGE_ONCE", 128, 32, 32, 32);
    Kit::AnimInfo& anim = once->GetResource()->mAnimInfo;
    anim.mAnimType = Kit::AnimOnce;
    anim.mFrameDelay = 10;
    anim.Compute(4, 0, 0, 0);
    AddCorneredPicture();
  }
  void AddCorneredPicture() {
    auto image = std::make_shared<KitTest::ImageMemoryImage>();
    std::vector<std::uint32_t> pixels(8 * 8, 0xFFFFFFFF);
    // Clears only the alpha byte of x 0..1 and y 0..1 and keeps the colour white, so a hit there
    // depends on alpha alone.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) pixels[y * 8 + x] = 0x00FFFFFF;
    // A failed ASSERT leaves only this helper, not the test, so SetUp would still return normally
    // to the framework, which then skips the test body.
    ASSERT_TRUE(image->CreateFromPixels(8, 8, pixels.data()));
    mResources->AddImage("IMAGE_BODY", 8, 8);
    Kit::ResourceManager::ImageRes* const record = mResources->FindImageRes("IMAGE_BODY");
    ASSERT_NE(record, nullptr);
    // Image and record are tied in both directions: the record holds the image, and the image is
    // told its record. The cel size set next covers the whole picture.
    record->mImage = image;
    image->SetResource(record);
    record->mCelWidth = 8;
    record->mCelHeight = 8;
  }
  // A character clip with empty children of those names.
  template <class T = CountingCharacter>
  std::shared_ptr<T> Make(const std::vector<std::string>& children) {
    // Replaces the fixture's clip, so a test's later look-ups go to the character made last.
    clip = Kit::Clip::CreateDetached("Hero");
    for (const std::string& name : children)
      clip->AddChild(std::shared_ptr<Kit::TClipContent>(), name);
    auto character = std::make_shared<T>();
    // The children are in place before Init. A test that adds a clip afterwards runs Init again.
    character->Init(character, {}, clip, nullptr);
    return character;
  }
  // Makes a new picture per call, so the playing state of one clip does not affect another.
  static std::shared_ptr<Kit::TImageExRenderable> Animated() {
    auto image = std::make_shared<Kit::TImageExRenderable>("IMAGE_ONCE");
    image->SetStartFrame(0);
    return image;
  }
  // Runs a picture past its end and draws it, which fires its callback.
  void Finish(const Kit::ClipBase::Ptr& picture) {
    // The clip must hold a TImageExRenderable; with one of the empty children the cast would give
    // null and the next line would dereference it.
    const auto image = std::dynamic_pointer_cast<Kit::TImageExRenderable>(picture->GetContent());
    image->Update(1.0f);
    image->Draw(&mGraphics, Kit::KitTransform2D());
  }

  std::shared_ptr<Kit::Clip> clip;
};

TEST_F(CharacterAnimationTest, TheFacingOfAMovement) {
  const auto character = Make({});
  struct Case {
    KitVector2 v;
    std::int32_t facing;
  };
  // The result combines bits: 1 right, 2 left, 4 up, 8 down, with y growing downwards. An x of
  // zero counts as right, so (0, 5) gives 1 + 8 = 9. For an x of 1 or -1, a y of 0.19 is ignored
  // and 0.2 adds the vertical bit, so (-1, -0.2) gives 2 + 4 = 6.
  const Case cases[] = {{{0, 0}, 1},      {{1, 0}, 1},      {{-3, 0}, 2},    {{-1, -0.19f}, 2},
                        {{-1, -0.2f}, 6}, {{0, 5}, 9},      {{0, -5}, 5},    {{1, 0.19f}, 1},
                        {{1, 0.2f}, 9},   {{-2, 1.0f}, 10}, {{0.001f, 0}, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(character->DirectionFromVector(c.v), c.facing) << c.v.x << ", " << c.v.y;
}

// The facing's full name, then its horizontal part, then its vertical
// part, then the action alone.
TEST_F(CharacterAnimationTest, AnAnimationFallsBackFromTheFullFacingToTheActionAlone) {
  // The name puts the vertical part first, as in UpRight. Inventory and Animation are there to
  // show that neither is taken for an action's clip.
  const auto character = Make(
      {"AnimWalkLeft", "AnimWalk", "AnimIdleDown", "AnimIdleUpRight", "Inventory", "Animation"});
  struct Case {
    std::int32_t action;
    std::int32_t direction;
    const char* clip;
  };
  // Action 2 facing 6 finds no AnimWalkUpLeft and takes AnimWalkLeft. Action 1 facing 9 finds
  // neither AnimIdleDownRight nor AnimIdleRight and takes AnimIdleDown. Action 1 facing 6 has no
  // match for UpLeft, Left or Up and there is no plain AnimIdle, so nothing is found.
  const Case cases[] = {{2, 6, "AnimWalkLeft"},
                        {2, 4, "AnimWalk"},
                        {2, 2, "AnimWalkLeft"},
                        {2, 9, "AnimWalk"},
                        {1, 9, "AnimIdleDown"},
                        {1, 5, "AnimIdleUpRight"},
                        {1, 6, ""},
                        {0, 2, ""},
                        {19, 2, ""}};
  for (const Case& c : cases) {
    const auto found = character->FindAnimation(c.action, c.direction);
    EXPECT_EQ(found ? found->GetName() : "", c.clip) << c.action << " " << c.direction;
  }
}

TEST_F(CharacterAnimationTest, OnlyTheClipOfTheActionAndFacingIsShown) {
  const auto character = Make({"AnimWalkLeft", "AnimWalk", "AnimIdle", "Inventory"});
  character->SetActionAndDirection(ECharacterAction::Walk, ECharacterDirection::Left, 0);
  EXPECT_TRUE(clip->FindChild("AnimWalkLeft")->IsVisible());
  EXPECT_FALSE(clip->FindChild("AnimWalk")->IsVisible());
  EXPECT_FALSE(clip->FindChild("AnimIdle")->IsVisible());
  EXPECT_TRUE(clip->FindChild("Inventory")->IsVisible()) << "not an animation clip";
  EXPECT_EQ(character->GetAnimationClip(), clip->FindChild("AnimWalkLeft"));

  // Pick has no clip: its fallback Idle is shown, the action stays Pick.
  character->SetAction(ECharacterAction::Pick, ECharacterAction::Idle);
  EXPECT_EQ(character->GetAction(), ECharacterAction::Pick);
  // The fallback is only displayed and never becomes an action, so the previous action is Walk and
  // not Idle.
  EXPECT_EQ(character->GetPreviousAction(), ECharacterAction::Walk);
  EXPECT_TRUE(clip->FindChild("AnimIdle")->IsVisible());
  EXPECT_FALSE(clip->FindChild("AnimWalkLeft")->IsVisible());

  // The action is Pick already, but setting it again still chooses the clip anew, now without a
  // fallback.
  character->SetAction(ECharacterAction::Pick, ECharacterAction::None);
  EXPECT_EQ(character->GetAnimationClip(), nullptr) << "no clip and no fallback: all hidden";
  EXPECT_FALSE(clip->FindChild("AnimIdle")->IsVisible());
  character->ClearAnimation();
  EXPECT_EQ(character->GetAnimationClip(), nullptr);
}

TEST_F(CharacterAnimationTest, AChangeIsReportedOnlyWhenActionOrFacingDiffers) {
  const auto character = Make({"AnimIdle"});
  character->SetAction(ECharacterAction::Idle, 0);
  EXPECT_EQ(character->changes, 1);
  // Hidden by hand, so that the check for visibility below can tell a replay from a call that did
  // nothing.
  clip->FindChild("AnimIdle")->Show(false);
  character->SetAction(ECharacterAction::Idle, 0);
  EXPECT_EQ(character->changes, 1);
  EXPECT_TRUE(clip->FindChild("AnimIdle")->IsVisible()) << "the animation is replayed";
  // A new character already faces right, so this is no change and the count stays at 1.
  character->SetDirection(ECharacterDirection::Right);
  EXPECT_EQ(character->changes, 1);
  character->SetDirection(ECharacterDirection::Left);
  EXPECT_EQ(character->changes, 2);
  EXPECT_EQ(character->GetPreviousDirection(), ECharacterDirection::Right);
  character->SetActionAndDirection(ECharacterAction::Idle, ECharacterDirection::Left, 0);
  EXPECT_EQ(character->changes, 2);
  // Only the action differs here, and the call that sets both reports a single change.
  character->SetActionAndDirection(ECharacterAction::Walk, ECharacterDirection::Left, 0);
  EXPECT_EQ(character->changes, 3);
}

// A one-shot animation: at its end the next action is set and the callback
// runs; a second one-shot started first runs the pending callback at once.
TEST_F(CharacterAnimationTest, AOneShotSetsTheNextActionAndCallsBackAtItsEnd) {
  const auto character = Make({"AnimIdle"});
  const Kit::ClipBase::Ptr special = clip->AddChild(Animated(), "AnimSpecial");
  // Make ran Init on a clip without AnimSpecial, so Init runs again now that the clip is there.
  character->Init(character, {}, clip, nullptr);
  character->SetAction(ECharacterAction::Special, 0);
  std::vector<std::string> done;
  character->PlayOnce(ECharacterAction::Idle, [&done] { done.push_back("first"); });
  EXPECT_TRUE(done.empty());
  // The pending first callback runs during this call, but its next action is not set: the
  // character stays in Special until the second one-shot ends.
  character->PlayOnce(ECharacterAction::Idle, [&done] { done.push_back("second"); });
  EXPECT_EQ(done, (std::vector<std::string>{"first"}));
  EXPECT_EQ(character->GetAction(), ECharacterAction::Special);
  Finish(special);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(character->GetAction(), ECharacterAction::Idle);
  EXPECT_TRUE(clip->FindChild("AnimIdle")->IsVisible());

  // Nothing animates: the end comes at once.
  character->PlayOnce(ECharacterAction::None, [&done] { done.push_back("still"); });
  // AnimIdle has no picture, so there is no end to wait for and the callback has run before
  // PlayOnce returned. None as the next action leaves Idle in place.
  EXPECT_EQ(done.back(), "still");
  EXPECT_EQ(character->GetAction(), ECharacterAction::Idle);
}

TEST_F(CharacterAnimationTest, APendingOneShotOfACharacterThatIsGoneDoesNothing) {
  auto character = Make({});
  const Kit::ClipBase::Ptr special = clip->AddChild(Animated(), "AnimSpecial");
  character->Init(character, {}, clip, nullptr);
  character->SetAction(ECharacterAction::Special, 0);
  int calls = 0;
  character->PlayOnce(ECharacterAction::Idle, [&calls] { ++calls; });
  // The clip and its picture outlive the character here. Finishing the picture still fires its own
  // callback, which must find the character gone and drop the test's callback instead of using a
  // dead object.
  character.reset();
  Finish(special);
  EXPECT_EQ(calls, 0);
}

// The hit area's clip stands at the middle of the bottom edge of its 8 x 8
// picture, so the picture covers x 96..103 and y 192..199.
TEST_F(CharacterAnimationTest, HitsFollowThePixelsUntilTheMasksAreDropped) {
  const auto character = Make({});
  clip->SetPosition(100.0f, 200.0f);
  const Kit::ClipBase::Ptr body =
      clip->AddChild(std::make_shared<Kit::TImageExRenderable>("IMAGE_BODY"), "Body");
  // FindChild gives null for an unknown name. A null clip and an empty list are both refused with
  // false.
  EXPECT_FALSE(character->SetHitClip(clip->FindChild("Nothing")));
  EXPECT_FALSE(character->SetHitClips({}));
  ASSERT_TRUE(character->SetHitClip(body));
  EXPECT_FLOAT_EQ(character->GetHitWidth(), 8.0f);
  EXPECT_FLOAT_EQ(character->GetHitHeight(), 8.0f);
  struct Case {
    int x, y;
    bool pixels, rectangles;
  };
  // (96, 192) lies in the clear corner, so it hits by rectangle only, while (98, 194) is the first
  // opaque pixel on the diagonal. x 104 and y 200 are one past the picture and miss both ways.
  const Case cases[] = {{100, 198, true, true},  {96, 192, false, true},   {98, 194, true, true},
                        {103, 199, true, true},  {104, 199, false, false}, {100, 200, false, false},
                        {95, 195, false, false}, {100, 191, false, false}};
  for (const Case& c : cases)
    EXPECT_EQ(character->HitTest(c.x, c.y), c.pixels) << c.x << ", " << c.y;
  // From here on the same points are judged by the picture's rectangle, so the clear corner
  // becomes a hit.
  character->DropPixelHitMaps();
  for (const Case& c : cases)
    EXPECT_EQ(character->HitTest(c.x, c.y), c.rectangles) << c.x << ", " << c.y << " by rectangle";
}

// Turning to a target node on the left: Special plays twice, then Idle, then
// the callback runs.
TEST_F(CharacterAnimationTest, ThePlayerTurnsPlaysSpecialTwiceThenIdlesThenCallsBack) {
  // Built by hand and not with Make, because the player comes from its own Create, which takes the
  // finished clip.
  clip = Kit::Clip::CreateDetached("Player");
  clip->SetPosition(100.0f, 200.0f);
  clip->AddChild(std::shared_ptr<Kit::TClipContent>(), "AnimIdleLeft");
  const Kit::ClipBase::Ptr special = clip->AddChild(Animated(), "AnimSpecialLeft");
  const auto player = THotelPlayer::Create(nullptr, clip);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetChest(), nullptr) << "no Inventory clip";
  auto target = std::make_shared<Kit::TGraphNode>();
  // Seen from the player at (100, 200), the target is 60 to the left and 10 up, too little height
  // for an Up part, so the facing is plain Left.
  target->mX = 40.0f;
  target->mY = 190.0f;
  int done = 0;
  player->TurnTowards(target, [&done] { ++done; });
  EXPECT_EQ(player->GetDirection(), ECharacterDirection::Left);
  EXPECT_EQ(player->GetAction(), ECharacterAction::Special);
  EXPECT_TRUE(special->IsVisible());
  // The end of the first run starts Special again instead of calling back; only the second end
  // moves on to Idle and the callback.
  Finish(special);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(player->GetAction(), ECharacterAction::Special) << "played a second time";
  Finish(special);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(player->GetAction(), ECharacterAction::Idle);
  EXPECT_TRUE(clip->FindChild("AnimIdleLeft")->IsVisible());
  // Nothing is pending any more, so another end of the same picture must not call back again.
  Finish(special);
  EXPECT_EQ(done, 1);

  player->TurnTowards(nullptr, [&done] { ++done; });
  EXPECT_EQ(player->GetDirection(), ECharacterDirection::Left) << "no target, no turn";
}

}  // namespace
