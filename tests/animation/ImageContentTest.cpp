/*
 * Checks how image content chooses a cel, pans, colours and places what it draws. The fixture
 * registers images by id; the tests build contents from them, set their state, advance them with
 * Update and draw into a recording graphics object. The expectations then read the recorded source
 * rectangle, matrix and state, so no pixels are compared. Time enters through Update, while finish
 * callbacks run inside Draw, so a test must advance the content before the draw it wants to
 * examine. Records pile up until mGraphics.Clear, so a test that draws repeatedly clears before it
 * counts.
 */
#include "animation/TImageExRenderable.h"

#include <gtest/gtest.h>

#include "Renderer/NullImage.h"
#include "support/AnimationTestSupport.h"
#include "animation/TFader.h"
#include "clip/Clip.h"

namespace Kit {
namespace {

// A null image that may be drawn with repeating texture coordinates.
class TileImage : public NullImage {
 public:
  // With this flag set, the pan test gets wrap mode 0 and a shifted source; the ordinary sheet
  // gets mode 1 and no shift.
  TileImage() { mRepeatable = true; }
};

class ImageContentTest : public ::testing::Test, public KitTest::ContentFixture {
 protected:
  // 256 x 64 in cels of 64 x 32: 4 columns, 2 rows, looping through its 8
  // cels at 10 hundredths each.
  void SetUp() override {
    Image* sheet = AddSheet("IMAGE_SHEET", 256, 64, 64, 32);
    AnimInfo& anim = sheet->GetResource()->mAnimInfo;
    anim.mAnimType = AnimLoop;
    anim.mFrameDelay = 10;
    anim.Compute(8, 0, 0, 0);
    // The cel is as large as the image, so the grid is 1 x 1 and there is nothing to animate.
    AddSheet("IMAGE_STILL", 40, 20, 40, 20);
  }
  // Plays once through 4 cels of a 4 x 1 sheet: 40 hundredths in all.
  void AddOnceSheet() {
    Image* once = AddSheet("IMAGE_ONCE", 128, 32, 32, 32);
    AnimInfo& anim = once->GetResource()->mAnimInfo;
    anim.mAnimType = AnimOnce;
    anim.mFrameDelay = 10;
    anim.Compute(4, 0, 0, 0);
  }
  // Clears first, so the count of one belongs to this draw alone. The result refers to a recorded
  // entry, so read it before the next Clear or DrawOnce.
  const GuiDrawRecord& DrawOnce(TImageExRenderable& image,
                                const KitTransform2D& world = KitTransform2D()) {
    mGraphics.Clear();
    image.Draw(&mGraphics, world);
    EXPECT_EQ(Records().size(), 1u);
    // The failed expectation above does not stop the function, so an empty list needs a stand-by
    // record. It is static because it is returned by reference.
    static const GuiDrawRecord none;
    return Records().empty() ? none : Records()[0];
  }
};

TEST_F(ImageContentTest, GridComesFromTheImageAndSingleCelsNeverAnimate) {
  TImageExRenderable sheet("IMAGE_SHEET");
  EXPECT_EQ(sheet.GetColumns(), 4);
  EXPECT_EQ(sheet.GetRows(), 2);
  EXPECT_EQ(sheet.GetFrameCount(), 8);
  EXPECT_FALSE(sheet.IsAnimating()) << "only SetStartFrame or Restart starts it";
  EXPECT_EQ(sheet.GetCelWidthPx(), 64);

  TImageExRenderable still("IMAGE_STILL");
  // The start frame is kept as given, even beyond the grid; the reduction to a column and row
  // happens when the source rectangle is worked out.
  still.SetStartFrame(5);
  EXPECT_EQ(still.GetCurrentFrame(), 5);
  EXPECT_FALSE(still.IsAnimating());
  const GuiDrawRecord& r = DrawOnce(still);
  EXPECT_FLOAT_EQ(r.mParams.srcX, 0.0f) << "column 5 mod 1";
  EXPECT_FLOAT_EQ(r.mParams.srcY, 0.0f);
  EXPECT_FLOAT_EQ(r.mParams.srcW, 40.0f);
}

// The elapsed time picks a cel within the 8-cel loop, and the start frame is added afterwards, so
// a frame number may exceed 7. The column is the frame mod 4 and the row is (frame div 4) mod 2.
// For example, 0.55 s is 55 hundredths, cel 5, hence column 1 and row 1, at source (64, 32).
TEST_F(ImageContentTest, CelSelectionAndReversal) {
  struct Case {
    int start;
    float elapsed;
    bool reversed;
    int frame;
    float srcX, srcY;
  };
  const Case cases[] = {
      {0, 0.0f, false, 0, 0.0f, 0.0f},
      {6, 0.35f, false, 9, 64.0f, 0.0f},  // cel 3 + 6: column 1, row (9 div 4) mod 2
      {0, 0.55f, false, 5, 64.0f, 32.0f},
      {0, 0.85f, false, 0, 0.0f, 0.0f},   // the loop wraps after 80 hundredths
      {0, 0.25f, true, 5, 64.0f, 32.0f},  // 8 - (2 mod 8) - 1
      {0, 0.0f, true, 7, 192.0f, 32.0f},
  };
  for (const Case& c : cases) {
    TImageExRenderable image("IMAGE_SHEET");
    image.mbReversed = c.reversed;
    // This must come before Update, because it starts the clock and a stopped clock takes no time.
    image.SetStartFrame(c.start);
    image.Update(c.elapsed);
    const GuiDrawRecord& r = DrawOnce(image);
    EXPECT_EQ(image.GetCurrentFrame(), c.frame) << c.start << " " << c.elapsed;
    EXPECT_FLOAT_EQ(r.mParams.srcX, c.srcX) << c.start << " " << c.elapsed;
    EXPECT_FLOAT_EQ(r.mParams.srcY, c.srcY) << c.start << " " << c.elapsed;
  }
}

TEST_F(ImageContentTest, PausedClockHoldsWhilePanGoesOn) {
  TImageExRenderable image("IMAGE_SHEET");
  image.SetStartFrame(0);
  image.mPanSpeedU = 30.0f;
  image.Update(0.1f);
  image.Pause();
  image.Update(3.0f);
  EXPECT_FLOAT_EQ(image.GetElapsed(), 0.1f);
  // Pan ran for 0.1 + 3.0 s at 30 pixels a second, which is 93, and 93 less one cel width of 64 is
  // 29. The animation clock took just the first 0.1 s.
  EXPECT_NEAR(image.GetPanU(), 29.0f, 1e-4);
  image.Resume();
  // Rewinding sets the clock to zero but leaves it running, unlike StopAnimation below, after
  // which a whole second adds nothing.
  image.RewindToStartFrame();
  EXPECT_FLOAT_EQ(image.GetElapsed(), 0.0f);
  EXPECT_TRUE(image.IsAnimating());
  image.StopAnimation();
  image.Update(1.0f);
  EXPECT_FLOAT_EQ(image.GetElapsed(), 0.0f);
}

TEST_F(ImageContentTest, PanKeepsItsSignAndWrapsOnlyTileableImages) {
  struct Case {
    float speed, dt, offset;
  };
  // The offset is the remainder by the cel width of 64, with the sign of the pan: 90 gives 26, -70
  // gives -6, and -20 is short of a full cel and stays as it is.
  const Case cases[] = {{30.0f, 3.0f, 26.0f}, {-70.0f, 1.0f, -6.0f}, {-20.0f, 1.0f, -20.0f}};
  for (const Case& c : cases) {
    TImageExRenderable image("IMAGE_SHEET");
    image.mPanSpeedU = c.speed;
    image.Update(c.dt);
    EXPECT_FLOAT_EQ(image.GetPanU(), c.offset) << c.speed;
    const GuiDrawRecord& clamped = DrawOnce(image);
    EXPECT_EQ(clamped.mState.wrapMode, 1) << "an untileable image draws without pan";
    EXPECT_FLOAT_EQ(clamped.mParams.srcX, 0.0f);
  }

  // AddImage supplies the record, and the test then swaps a repeatable image into it. The cel size
  // is set by hand to the full 64 x 64.
  auto* record = static_cast<ResourceManager::ImageRes*>(
      mResources->AddImage("IMAGE_TILE", 64, 64)->GetResource());
  auto tile = std::make_shared<TileImage>();
  tile->SetResource(record);
  record->mImage = tile;
  record->mCelWidth = record->mCelHeight = 64.0f;
  TImageExRenderable image("IMAGE_TILE");
  image.mPanSpeedU = 30.0f;
  image.mPanSpeedV = -10.0f;
  image.Update(1.0f);
  const GuiDrawRecord& wrapped = DrawOnce(image);
  EXPECT_EQ(wrapped.mState.wrapMode, 0);
  // The source moves against the pan: a pan of 30 to the right reads from -30, and a pan of -10
  // reads from 10. A negative source is acceptable here because the coordinates repeat.
  EXPECT_FLOAT_EQ(wrapped.mParams.srcX, -30.0f);
  EXPECT_FLOAT_EQ(wrapped.mParams.srcY, 10.0f);

  TImageExRenderable off("IMAGE_SHEET");
  off.GetSourceRect().x = -1.0f;
  // DrawOnce would fail here since it expects one record, so this draw is made directly.
  mGraphics.Clear();
  off.Draw(&mGraphics, KitTransform2D());
  EXPECT_TRUE(Records().empty()) << "a clamped part left of the image is not drawn";
}

TEST_F(ImageContentTest, FinishCallbackFiresOnEveryDrawPastTheEnd) {
  AddOnceSheet();
  TImageExRenderable image("IMAGE_ONCE");
  int finished = 0;
  image.SetFinishCallback([&finished] { ++finished; });
  image.SetStartFrame(0);
  // The animation lasts 40 hundredths, so 0.39 s is just short of the end and the further 0.02 s
  // passes it. The two draws after that bring one call each.
  image.Update(0.39f);
  DrawOnce(image);
  EXPECT_EQ(finished, 0);
  image.Update(0.02f);
  DrawOnce(image);
  DrawOnce(image);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(image.GetCurrentFrame(), 3) << "a play-once animation holds its last cel";
  image.Pause();
  DrawOnce(image);
  EXPECT_EQ(finished, 2) << "not while paused";
}

TEST_F(ImageContentTest, FinishCallbackMayReleaseTheContentItIsCalledFrom) {
  AddOnceSheet();
  auto holder = std::make_shared<TImageExRenderable>("IMAGE_ONCE");
  std::weak_ptr<TImageExRenderable> watch = holder;
  holder->SetStartFrame(0);
  // One second is well past the 40 hundredths, so the first draw already calls back.
  holder->Update(1.0f);
  holder->SetFinishCallback([&holder] { holder.reset(); });
  // The pointer is taken beforehand because the callback empties holder, the sole owner in this
  // test. Draw therefore cannot rely on its caller to keep the content alive.
  TImageExRenderable* const raw = holder.get();
  raw->Draw(&mGraphics, KitTransform2D());
  EXPECT_EQ(Records().size(), 1u) << "the draw that released it still completes";
  EXPECT_TRUE(watch.expired());
}

TEST_F(ImageContentTest, FinishCallbackMayRemoveItsClipFromTheTreeBeingDrawn) {
  AddOnceSheet();
  auto root = Clip::CreateDetached("_root");
  auto ending = std::make_shared<TImageExRenderable>("IMAGE_ONCE");
  ending->SetStartFrame(0);
  root->AddChild(ending, "ending");
  root->AddChild(std::make_shared<TImageExRenderable>("IMAGE_STILL"), "after");
  // The callback holds the root while the root's tree holds the callback's content. Removing the
  // child breaks that ring, so the tree can be freed.
  ending->SetFinishCallback([root] { root->RemoveChild("ending"); });
  // Leaves the tree as owner, so the removal during the draw really can release the content.
  ending.reset();
  root->UpdateClip(1.0f);
  root->DrawAt(&mGraphics);
  EXPECT_EQ(Records().size(), 2u) << "the clip after the removed one is still drawn";
  EXPECT_EQ(root->GetChildCount(), 1);
  EXPECT_TRUE(root->FindChild("after"));
}

TEST_F(ImageContentTest, SnapsWhileStandingStill) {
  TImageExRenderable image("IMAGE_STILL");
  const KitTransform2D here = KitTransform2D::MakeTranslation(10.0f, 10.0f);
  const KitTransform2D there = KitTransform2D::MakeTranslation(11.0f, 10.0f);
  EXPECT_TRUE(DrawOnce(image, here).mState.pixelSnap) << "a new content snaps at once";
  // Moving by one pixel ends the snapping and restarts the count. Nine unchanged draws follow
  // without it, and the tenth brings it back.
  EXPECT_FALSE(DrawOnce(image, there).mState.pixelSnap);
  for (int i = 1; i < 10; ++i) {
    EXPECT_FALSE(DrawOnce(image, there).mState.pixelSnap) << "draw " << i;
  }
  EXPECT_TRUE(DrawOnce(image, there).mState.pixelSnap) << "the tenth unchanged draw";
}

// A very low alpha skips the draw and a very high one counts as opaque, leaving the content's own
// colour untouched. In between, the colour is white with the fader's alpha, 255 x 0.5 cut to 127,
// unless colorize is set; then the own alpha is scaled, 200 x 0.5 = 100.
TEST_F(ImageContentTest, AlphaSourceScalesOrReplacesTheColour) {
  struct Case {
    float alpha;
    bool colorize;
    bool drawn;
    Color color;
  };
  const Case cases[] = {
      {0.04f, false, false, Color()},
      {0.5f, false, true, Color(255, 255, 255, 127)},
      {0.5f, true, true, Color(255, 0, 0, 100)},
      {0.96f, false, true, Color(255, 0, 0, 200)},
  };
  for (const Case& c : cases) {
    TImageExRenderable image("IMAGE_STILL");
    auto fader = std::make_shared<TFader>();
    fader->SetAlpha(c.alpha);
    image.SetAlphaSource(fader);
    image.mbColorize = c.colorize;
    image.SetColor(Color(255, 0, 0, 200));
    mGraphics.Clear();
    image.Draw(&mGraphics, KitTransform2D());
    // This has to be an ASSERT, as the lines below index the first record.
    ASSERT_EQ(Records().size(), c.drawn ? 1u : 0u) << c.alpha;
    if (!c.drawn) continue;
    EXPECT_EQ(Records()[0].mState.color, c.color) << c.alpha;
    EXPECT_EQ(Records()[0].mState.imageColor, c.colorize);
  }
}

TEST_F(ImageContentTest, DrawStateAndPlacement) {
  TImageExRenderable image("IMAGE_SHEET");
  image.SetInheritedColor(Color(255, 255, 255, 128));
  image.SetColor(Color(128, 255, 255, 255));
  image.SetDrawMode(1);
  image.SetBlending(false);
  image.SetLinearFilter(false);
  image.GetSourceRect().w = 32.0f;
  const GuiDrawRecord& r = DrawOnce(image, KitTransform2D::MakeTranslation(100.0f, 50.0f));
  // Inherited and own colours multiply channel by channel: red 255 x 128 / 255 = 128, alpha 128 x
  // 255 / 255 = 128.
  EXPECT_EQ(r.mState.color, Color(128, 255, 255, 128));
  EXPECT_FALSE(r.mState.blending);
  EXPECT_FALSE(r.mState.linearFilter);
  // A fresh graphics object in the same draw mode supplies the expected blend factor, so the test
  // does not spell out its value.
  GuiGraphics additive;
  additive.SetDrawMode(1);
  EXPECT_EQ(r.mState.dstBlend, additive.GetState().dstBlend);
  EXPECT_FLOAT_EQ(r.mParams.srcW, 32.0f);
  // The full cel, centred on 100, spans 68 to 132. A part 32 wide must be centred on 84 to begin
  // at 68 as well.
  EXPECT_FLOAT_EQ(r.mMatrix.m[6], 100.0f - 16.0f) << "a narrow part keeps the cel's left edge";

  SetForceImageFiltering(true);
  image.SetLinearFilter(false);
  EXPECT_TRUE(image.GetLinearFilter());
  // The switch is global and would carry over into later tests if it stayed on.
  SetForceImageFiltering(false);
}

TEST_F(ImageContentTest, ExpiredImageIsFoundAgainByItsId) {
  TImageExRenderable image("IMAGE_STILL");
  auto* record = static_cast<ResourceManager::ImageRes*>(mResources->FindImageRes("IMAGE_STILL"));
  // The content does not keep the image alive: once the record lets go, the next draw records
  // nothing. After a new image is put in the record, the following draw looks it up by id.
  record->Free();
  mGraphics.Clear();
  image.Draw(&mGraphics, KitTransform2D());
  EXPECT_TRUE(Records().empty());
  record->mImage = std::make_shared<NullImage>();
  record->mImage->SetResource(record);
  DrawOnce(image);
  EXPECT_EQ(image.GetImage(), record->mImage.get());

  TImageExRenderable unnamed(record->mImage);
  record->Free();
  EXPECT_EQ(unnamed.GetImage(), nullptr) << "an image bound without an id is not found again";
}

TEST_F(ImageContentTest, CloneSharesTheAlphaSourceAndImageNameKeepsTheState) {
  TImageExRenderable image("IMAGE_SHEET");
  auto fader = std::make_shared<TFader>();
  image.SetAlphaSource(fader);
  image.SetStartFrame(3);
  image.Update(0.2f);
  std::unique_ptr<TClipContent> copy(image.Clone());
  auto* clone = static_cast<TImageExRenderable*>(copy.get());
  EXPECT_EQ(clone->GetStartFrame(), 3);
  EXPECT_FLOAT_EQ(clone->GetElapsed(), 0.2f);
  // The alpha changes after the copy was made, so the clone can only see it through a shared
  // fader.
  fader->SetAlpha(0.01f);
  mGraphics.Clear();
  clone->Draw(&mGraphics, KitTransform2D());
  EXPECT_TRUE(Records().empty()) << "the clone follows the same fader";

  // Changing the image replaces the grid with the new image's 1 x 1, while the start frame and the
  // clock carry over.
  image.SetImageName("IMAGE_STILL");
  EXPECT_EQ(image.GetColumns(), 1);
  EXPECT_EQ(image.GetFrameCount(), 1);
  EXPECT_EQ(image.GetStartFrame(), 3);
  EXPECT_FLOAT_EQ(image.GetElapsed(), 0.2f);
  EXPECT_EQ(image.GetImageName(), "IMAGE_STILL");
}

}  // namespace
}  // namespace Kit
