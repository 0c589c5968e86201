/*
 * Checks three kinds of clip content: a filled rectangle, a framed one with border and corner
 * images, and widgets placed by a clip. The rectangles are drawn into a recording graphics object,
 * and the tests read the colour, size and matrix of the records. The widget tests move the clip or
 * set a world transform, then look at the widget's own position and draw count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/AnimationTestSupport.h"
#include "animation/TFader.h"
#include "animation/TRectRenderable.h"
#include "animation/TWidgetControler.h"
#include "clip/Clip.h"
#include "widgets/Widget.h"

namespace Kit {
namespace {

class RectContentTest : public ::testing::Test, public KitTest::ContentFixture {
 protected:
  // Returns null if no fill was recorded, so callers assert before using it. The pointer refers to
  // a recorded entry and must not be kept across a Clear.
  const GuiDrawRecord* Fill() const {
    for (const GuiDrawRecord& r : Records())
      if (r.mKind == GuiDrawRecord::kFillRect) return &r;
    return nullptr;
  }
};

TEST_F(RectContentTest, FilledRectIsTranslucentBlackCentredOnItsClip) {
  TRectRenderable rect(100.0f, 50.0f);
  rect.Draw(&mGraphics, KitTransform2D::MakeTranslation(300.0f, 200.0f));
  ASSERT_NE(Fill(), nullptr);
  // The top byte is the alpha: 0xAA is 170 of 255 over black.
  EXPECT_EQ(Fill()->mColor, 0xAA000000u);
  EXPECT_FLOAT_EQ(Fill()->mW, 100.0f);
  EXPECT_FLOAT_EQ(Fill()->mH, 50.0f);
  // The record carries the clip's position as it is, with the size beside it, so the centring is
  // not visible as a shifted corner.
  EXPECT_FLOAT_EQ(Fill()->mMatrix.GetTranslation().x, 300.0f);
  EXPECT_EQ(Fill()->mState.srcBlend, GraphicsState().srcBlend);
}

TEST_F(RectContentTest, ColoursMultiplyAndTheAlphaSourceScales) {
  struct Case {
    Color inherited;
    float alpha;  // below 0 for no alpha source
    bool visible;
    std::uint32_t drawn;  // 0: nothing drawn
  };
  const Case cases[] = {
      {Color(255, 0, 0, 128), -1.0f, true, 0x55000000u},  // 170 x 128 / 255
      {Color(255, 255, 255, 255), 0.5f, true, 0x55000000u},
      {Color(255, 255, 255, 255), 0.04f, true, 0u},
      {Color(255, 255, 255, 255), -1.0f, false, 0u},
  };
  for (const Case& c : cases) {
    mGraphics.Clear();
    TRectRenderable rect;
    rect.SetInheritedColor(c.inherited);
    rect.SetVisible(c.visible);
    // A negative alpha must not reach the fader; it marks the cases that run without an alpha
    // source.
    if (c.alpha >= 0.0f) {
      auto fader = std::make_shared<TFader>();
      fader->SetAlpha(c.alpha);
      rect.SetAlphaSource(fader);
    }
    rect.Draw(&mGraphics, KitTransform2D());
    if (c.drawn == 0u) {
      EXPECT_TRUE(Records().empty()) << c.alpha;
      continue;
    }
    ASSERT_NE(Fill(), nullptr) << c.alpha;
    EXPECT_EQ(Fill()->mColor, c.drawn) << c.alpha;
  }
}

TEST_F(RectContentTest, FrameOutlinesItsRectangleWithStretchedEdgesAndCorners) {
  mResources->AddImage("IMAGE_BORDER", 16, 8);
  Image* corner = mResources->AddImage("IMAGE_CORNER", 6, 6);
  TFrameRenderable frame(200.0f, 100.0f, "IMAGE_BORDER", "IMAGE_CORNER");
  frame.SetColor(Color(255, 0, 0, 255));
  frame.SetInheritedColor(Color(255, 255, 255, 128));
  frame.Draw(&mGraphics, KitTransform2D());
  // The order is fixed and the indices below rely on it: the fill, then four edges, then four
  // corners.
  ASSERT_EQ(Records().size(), 9u);
  EXPECT_EQ(Records()[0].mColor, 0x80FF0000u) << "the fill in both colours";

  // Where the ends of each edge quad's middle line land: the left strip is
  // 100 long at x = -100, the top one 200 long at y = -50.
  struct Edge {
    float x0, y0, x1, y1;
  };
  // Left, right, top and bottom, each listed in the direction its image runs. Together they go
  // clockwise round the rectangle: up the left side, right along the top, down the right side and
  // back along the bottom.
  const Edge edges[] = {
      {-100, 50, -100, -50}, {100, -50, 100, 50}, {-100, -50, 100, -50}, {100, 50, -100, 50}};
  for (int i = 0; i < 4; ++i) {
    const GuiDrawRecord& r = Records()[1 + i];
    EXPECT_EQ(r.mState.color, Color(255, 255, 255, 128)) << "the outline: inherited only";
    // Just the middle half of the 16 wide border image is used, from 4 to 12.
    EXPECT_FLOAT_EQ(r.mParams.srcX, 4.0f);
    EXPECT_FLOAT_EQ(r.mParams.srcW, 8.0f);
    EXPECT_FLOAT_EQ(r.mParams.srcH, 8.0f) << "as thick as the border image";
    // The quad is 8 wide around its own centre, so its ends lie at -4 and 4. The matrix stretches
    // it to the edge: 25 times for the 200 of the top, 12.5 times for the 100 of the left side.
    const KitVector2 a = r.mMatrix.TransformPoint({-4.0f, 0.0f});
    const KitVector2 b = r.mMatrix.TransformPoint({4.0f, 0.0f});
    EXPECT_NEAR(a.x, edges[i].x0, 1e-3) << "edge " << i;
    EXPECT_NEAR(a.y, edges[i].y0, 1e-3) << "edge " << i;
    EXPECT_NEAR(b.x, edges[i].x1, 1e-3) << "edge " << i;
    EXPECT_NEAR(b.y, edges[i].y1, 1e-3) << "edge " << i;
  }
  // The corner image's x axis turns clockwise on the screen, a quarter turn
  // per corner.
  const float corners[4][4] = {
      {100, -50, 1, 0}, {100, 50, 0, 1}, {-100, 50, -1, 0}, {-100, -50, 0, -1}};
  for (int i = 0; i < 4; ++i) {
    const GuiDrawRecord& r = Records()[5 + i];
    EXPECT_EQ(r.mImage, corner);
    const KitVector2 at = r.mMatrix.GetTranslation();
    // Subtracting the translation from the transformed unit point leaves the direction of the x
    // axis. Its length of 1 shows that corners are turned but not stretched.
    const KitVector2 axis = r.mMatrix.TransformPoint({1.0f, 0.0f});
    EXPECT_NEAR(at.x, corners[i][0], 1e-3) << "corner " << i;
    EXPECT_NEAR(at.y, corners[i][1], 1e-3) << "corner " << i;
    EXPECT_NEAR(axis.x - at.x, corners[i][2], 1e-4) << "corner " << i;
    EXPECT_NEAR(axis.y - at.y, corners[i][3], 1e-4) << "corner " << i;
  }
  std::unique_ptr<TClipContent> copy(frame.Clone());
  EXPECT_EQ(static_cast<TFrameRenderable*>(copy.get())->GetCornerImage(), corner);
}

// An unknown id and an empty one are treated alike: the edges and corners are left out and the
// fill remains.
TEST_F(RectContentTest, FrameWithoutItsImagesShowsTheFillAlone) {
  TFrameRenderable frame(20.0f, 10.0f, "IMAGE_NONE", "");
  frame.Draw(&mGraphics, KitTransform2D());
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].mKind, GuiDrawRecord::kFillRect);
}

// A widget that counts its draws.
class CountingWidget : public Widget {
 public:
  void Draw(Graphics&) override { ++mDraws; }
  int mDraws = 0;
};

TEST_F(RectContentTest, WidgetControlerCentresItsWidgetOnTheClip) {
  auto widget = std::make_shared<CountingWidget>();
  widget->Resize(0.0f, 0.0f, 41, 20);
  auto root = Clip::CreateDetached("_root");
  auto clip = root->AddChild(std::make_shared<TWidgetControler>(widget), "button");
  clip->SetPosition(100.0f, 50.0f);
  // The position is the upper left corner, half the size away from the clip, and the half of 41 is
  // not rounded. The widget's transform keeps the centre itself. Both are set by SetPosition,
  // before any draw.
  EXPECT_FLOAT_EQ(widget->mX, 100.0f - 20.5f);
  EXPECT_FLOAT_EQ(widget->mY, 40.0f);
  EXPECT_FLOAT_EQ(widget->mTransform.m20, 100.0f);
  root->DrawAt(&mGraphics);
  EXPECT_EQ(widget->mDraws, 1);

  // The controler does not own its widget. Moving and drawing the clip must still work after the
  // widget is gone, and GetWidget then gives null.
  widget.reset();
  clip->SetPosition(10.0f, 10.0f);
  root->DrawAt(&mGraphics);
  EXPECT_EQ(static_cast<TWidgetControler&>(*clip->GetContent()).GetWidget(), nullptr);

  auto owned = std::make_shared<CountingWidget>();
  owned->Resize(0.0f, 0.0f, 10, 10);
  TWidgetUpdatable updatable(owned);
  updatable.SetWorldTransform(KitTransform2D::MakeTranslation(30.0f, 30.0f));
  // Half of the width of 10 is taken off the 30 of the translation.
  EXPECT_FLOAT_EQ(owned->mX, 25.0f);
  updatable.Draw(&mGraphics, KitTransform2D());
  EXPECT_EQ(owned->mDraws, 0) << "the updatable only places its widget";
}

}  // namespace
}  // namespace Kit
