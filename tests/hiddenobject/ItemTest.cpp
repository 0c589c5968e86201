#include "HoTestGame.h"

#include "animation/TImageExRenderable.h"
#include "app/zoom/WinZoomManager.h"
#include "graphics/GuiGraphics.h"
#include "particles/hgeParticleSystem.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::Item;

namespace {

// Counts its draws; stands in a glow template clip.
class CountingContent : public Kit::TRenderable {
 public:
  // No copy can be made, so the count is right only when drawing uses the template's own content.
  Kit::TClipContent* Clone() override { return nullptr; }
  void Draw(Kit::Graphics*, const Kit::KitTransform2D&) override { ++draws; }
  int draws = 0;
};

struct ItemTest : ::testing::Test {
  void SetUp() override {
    // The clip comes first so that the item can become its content, which the first test checks.
    world.AddClip("Key", 100.0f, 50.0f);
    key = world.MakeItem("Key");
    ASSERT_TRUE(key);
  }

  HoTest::World world;
  std::shared_ptr<Item> key;
};

}  // namespace

TEST_F(ItemTest, AFreshItemLiesInTheLocationDrawnByItsClip) {
  EXPECT_EQ(key->mState, Item::kLying);
  EXPECT_EQ(key->mVisual, key->mLayImage);
  EXPECT_FALSE(key->mDrawnByContainer);
  EXPECT_EQ(key->mWidth, 20);
  EXPECT_EQ(key->mHeight, 10);
  ASSERT_TRUE(key->GetButton());
  EXPECT_EQ(key->GetButton()->mNormalImage, "Key_LAY");
  EXPECT_TRUE(key->GetButton()->mUseHitMap);
  EXPECT_EQ(world.location->mScene->GetClip("_root.Key")->GetContent(), key->mRenderDelegate);
}

TEST_F(ItemTest, EachStateShowsItsPictureAndIsDrawnByItsOwner) {
  struct Case {
    int state;
    // Names the member that holds the expected picture, so it is looked up on the key only after
    // the state is set.
    std::shared_ptr<Kit::TImageExRenderable> Item::*picture;
    bool byContainer;
    bool filtered;
  };
  const Case cases[] = {
      {Item::kInInventory, &Item::mIconImage, true, false},
      {Item::kInHand, &Item::mIconImage, false, true},
      {Item::kInSlot, &Item::mTexImage, true, true},
      {Item::kOwnPicture, &Item::mTexImage, true, true},
      {Item::kLying, &Item::mLayImage, false, false},
  };
  for (const Case& c : cases) {
    key->SetState(c.state);
    EXPECT_EQ(key->mVisual, (*key).*c.picture) << c.state;
    EXPECT_EQ(key->mDrawnByContainer, c.byContainer) << c.state;
    EXPECT_EQ(key->mVisual->GetLinearFilter(), c.filtered) << c.state;
    EXPECT_EQ(key->GetButton()->mNormalImage, key->mVisual->GetImageName()) << c.state;
  }
  // A state without a picture counts as drawn filtered.
  EXPECT_TRUE(key->ApplyState(Item::kNoState, false));
  EXPECT_FALSE(key->mVisual);
  EXPECT_EQ(key->mWidth, 1);
}

TEST_F(ItemTest, TakingIntoTheHandAndLettingGoPlayTheSoundsAndSwapTheCursor) {
  struct Step {
    int state;
    const char* sound;  // null: none
    bool cursorShown;
  };
  // Only crossing the hand's border makes a sound: entering plays the pick sound, leaving the drop
  // sound, and setting kInHand again is silent. The first step, from lying to the inventory,
  // passes the hand by and is silent too.
  const Step steps[] = {
      {Item::kInInventory, nullptr, true}, {Item::kInHand, "PICK", false},
      {Item::kInHand, nullptr, false},     {Item::kInInventory, "DROP", true},
      {Item::kInHand, "PICK", false},      {Item::kInSlot, "DROP", true},
  };
  for (const Step& step : steps) {
    world.game->sounds.clear();
    key->SetState(step.state);
    const std::vector<std::string> expected =
        step.sound ? std::vector<std::string>{step.sound} : std::vector<std::string>{};
    EXPECT_EQ(world.game->sounds, expected) << step.state;
    EXPECT_EQ(world.cursors->IsEnabled(), step.cursorShown) << step.state;
  }
  key->SetState(Item::kInHand);
  // This has to be the last owner, or the item wouldn't be destroyed here.
  key.reset();
  // An item that dies in the hand gives the pointer back.
  EXPECT_TRUE(world.cursors->IsEnabled());
}

TEST_F(ItemTest, InASlotTheItemTestsHitsAgainstItsSlotImageOnlyWhenItHasOne) {
  key->SetState(Item::kInSlot);
  EXPECT_FALSE(key->GetButton()->mUseHitMap);
  world.AddImage("KEY_MASK", 20.0f, 10.0f);
  key->mHitImages[Item::kInSlot] = "KEY_MASK";
  // Setting the state the item already has applies it anew instead of being skipped as no change,
  // and so brings in the hit image just named.
  key->SetState(Item::kInSlot);
  EXPECT_TRUE(key->GetButton()->mUseHitMap);
  EXPECT_EQ(key->GetButton()->mHitMapImage, "KEY_MASK");
  key->SetState(Item::kInInventory);
  EXPECT_FALSE(key->GetButton()->mUseHitMap);
}

TEST_F(ItemTest, CoordinatesAreRemappedOnlyWhenTheStateCrossesIntoOrOutOfGameCoordinates) {
  // Zoomed in on the middle half of the picture: a window point (x, y) is
  // the game point (256 + x / 2, 192 + y / 2).
  const auto zoom = std::make_shared<Kit::WinZoomManager>();
  zoom->Init(1024, 768);
  zoom->SetWindowSize(1024, 768, false);
  zoom->SetView({{256.0, 192.0, 512.0, 384.0}, {0.0, 0.0, 1024.0, 768.0}});
  zoom->Refresh();
  zoom->SetZoom(1.0);
  zoom->Refresh();
  world.registry.SetZoomManager(zoom);

  key->MoveTo(100.0f, 50.0f);
  struct Step {
    int state;
    float x, y;
    bool transformedInput;
  };
  // The inventory and the own picture use game coordinates, the other states window coordinates.
  // Lying at (100, 50) becomes (256 + 50, 192 + 25) = (306, 217) in the inventory. The own picture
  // keeps that, and the hand turns it back: (306 - 256) * 2 = 100 and (217 - 192) * 2 = 50. Hand
  // to slot crosses nothing.
  const Step steps[] = {
      {Item::kInInventory, 306.0f, 217.0f, true}, {Item::kOwnPicture, 306.0f, 217.0f, true},
      {Item::kInInventory, 306.0f, 217.0f, true}, {Item::kInHand, 100.0f, 50.0f, false},
      {Item::kInSlot, 100.0f, 50.0f, false},      {Item::kOwnPicture, 306.0f, 217.0f, true},
      {Item::kLying, 100.0f, 50.0f, false},
  };
  for (const Step& step : steps) {
    key->SetState(step.state);
    EXPECT_NEAR(key->mTransform->GetPosition().x, step.x, 1e-3) << step.state;
    EXPECT_NEAR(key->mTransform->GetPosition().y, step.y, 1e-3) << step.state;
    // The button converts its input in just the states that use game coordinates, so that pointer
    // and item are compared in the same space.
    EXPECT_EQ(key->GetButton()->mTransformInput, step.transformedInput) << step.state;
  }
  world.registry.SetZoomManager(nullptr);
}

TEST_F(ItemTest, TheGlowTemplateDependsOnlyOnWhetherBackParticlesExist) {
  const auto glow = std::make_shared<CountingContent>();
  const auto glowWithParticles = std::make_shared<CountingContent>();
  // Both templates are present, so the two counts show which one was chosen.
  world.location->mScene->mLibrary->AddChild(glow, "PickedItemGlowTemplate");
  world.location->mScene->mLibrary->AddChild(glowWithParticles, "PickedItemGlowTemplate2");
  Kit::GuiGraphics g;
  key->DrawObject(&g);
  EXPECT_EQ(glow->draws, 0);
  key->mGlow = true;
  key->DrawObject(&g);
  EXPECT_EQ(glow->draws, 1);
  // A stopped system that never fired counts as much as a live one.
  key->mBackParticles = std::make_shared<HGE::hgeParticleSystem>();
  key->DrawObject(&g);
  EXPECT_EQ(glow->draws, 1);
  EXPECT_EQ(glowWithParticles->draws, 1);
  key->mActive = false;
  key->DrawObject(&g);
  EXPECT_EQ(glowWithParticles->draws, 1);
}

TEST_F(ItemTest, ParticlesMoveWithTheItemAndTheFrontOnesDieOutInASlot) {
  key->mBackParticles = std::make_shared<HGE::hgeParticleSystem>();
  key->mFrontParticles = std::make_shared<HGE::hgeParticleSystem>();
  // Made endless first, so that the stop has something to change: StopFrontParticles lets the
  // system run out instead of removing it.
  key->mFrontParticles->SetInfinite(true);
  key->MoveTo(40.0f, 30.0f);
  // m20 and m21 are the x and y shift of the transform, so MoveTo(40, 30) shows up there as 40 and
  // 30.
  EXPECT_EQ(key->mBackParticles->GetTransform().m20, 40.0f);
  EXPECT_EQ(key->mFrontParticles->GetTransform().m21, 30.0f);
  EXPECT_EQ(key->GetWorldPosition().x, 40.0f);
  key->StopFrontParticles();
  EXPECT_FALSE(key->mFrontParticles->IsInfinite());
}

TEST_F(ItemTest, HoverTextIsShownOnlyOutsideTheHandAndReportedToTheContainer) {
  key->SetContext("CTX_KEY");
  const Kit::cTooltip& popup = *world.game->GetTooltipPanel();
  key->OnMouseEnter();
  EXPECT_EQ(popup.GetTextId(), "CTX_KEY");
  key->OnMouseLeave();
  EXPECT_FALSE(popup.IsNotExpired());

  key->SetState(Item::kInHand);
  // A marker text: entering would overwrite it if a carried item still showed its own. The hover
  // flag is set all the same.
  world.game->GetTooltipPanel()->SetText("OTHER");
  key->OnMouseEnter();
  EXPECT_EQ(popup.GetTextId(), "OTHER");
  EXPECT_TRUE(key->mHovered);

  key->mActive = false;
  key->OnMouseLeave();
  EXPECT_TRUE(key->mHovered);
}

TEST_F(ItemTest, ACarriedItemIsDrawnThroughTheGuiGraphicsWhereThePointerIs) {
  // Zoomed in on the middle half: a window point (x, y) is the game point
  // (256 + x / 2, 192 + y / 2).
  const auto zoom = std::make_shared<Kit::WinZoomManager>();
  zoom->Init(1024, 768);
  zoom->SetWindowSize(1024, 768, false);
  zoom->SetView({{256.0, 192.0, 512.0, 384.0}, {0.0, 0.0, 1024.0, 768.0}});
  zoom->Refresh();
  zoom->SetZoom(1.0);
  zoom->Refresh();
  world.registry.SetZoomManager(zoom);
  key->SetState(Item::kInHand);
  key->MoveTo(100.0f, 50.0f);
  key->mScale = 2.0f;

  Kit::GuiGraphics given;
  // DrawObject is handed given, but a carried item records its picture in the graphics that
  // GetGuiGraphics returns for it. Clearing that first leaves exactly one record to expect.
  const std::shared_ptr<Kit::GuiGraphics> gui = Kit::GetGuiGraphics(given);
  gui->Clear();
  key->DrawObject(&given);
  EXPECT_TRUE(given.GetRecords().empty());
  ASSERT_EQ(gui->GetRecords().size(), 1u);
  const Kit::GuiDrawRecord& picture = gui->GetRecords()[0];
  EXPECT_EQ(picture.mImage, world.resources->GetImagePtr("Key_ICON"));
  // Only the position goes through the zoom, from (100, 50) to (306, 217); the item's own scale of
  // 2 isn't halved.
  EXPECT_NEAR(picture.mMatrix.At(0, 0), 2.0f, 1e-5);
  EXPECT_NEAR(picture.mMatrix.At(2, 0), 306.0f, 1e-3);
  EXPECT_NEAR(picture.mMatrix.At(2, 1), 217.0f, 1e-3);
  gui->Clear();
  world.registry.SetZoomManager(nullptr);
}
