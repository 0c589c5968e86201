/*
 * Checks a button and its alpha hit mask from pixel data up to drawn output. The mask tests feed
 * small byte arrays to cImageHitMap directly. The input tests send mouse calls through a real
 * WidgetManager and compare the callbacks that RecordingListener wrote down, in order. The drawing
 * tests call Draw on the button themselves and read the recorded renderer calls, with
 * ButtonDrawFixture adding images and a renderer to the plain ButtonFixture.
 */
#include "support/RecordingWidget.h"

#include "widgets/ButtonEx.h"
#include "widgets/ButtonListener.h"
#include "widgets/WidgetManager.h"
#include "widgets/cImageHitMap.h"

#include "graphics/Graphics.h"
#include "support/ImageMemoryBackend.h"
#include "support/RecordingRenderer.h"
#include "support/SeededResources.h"
#include "support/TestRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using Kit::ButtonEx;
using Kit::cImageHitMap;
using WidgetTest::FakeHost;
using WidgetTest::Trace;

namespace {

// Turns the callbacks into lines of one list, so a single comparison checks their arguments and
// their order across kinds.
class RecordingListener : public Kit::ButtonListener {
 public:
  void ButtonPress(int id, int button, int clicks) override {
    trace.push_back("press " + std::to_string(id) + " b" + std::to_string(button) + " c" +
                    std::to_string(clicks));
  }
  void ButtonClick(int id, int button) override {
    trace.push_back("click " + std::to_string(id) + " b" + std::to_string(button));
  }
  void ButtonHeld(int id) override { trace.push_back("held " + std::to_string(id)); }
  void ButtonMouseEnter(int id) override { trace.push_back("enter " + std::to_string(id)); }
  void ButtonMouseLeave(int id) override { trace.push_back("leave " + std::to_string(id)); }
  void ButtonMouseDrag(int id, int x, int y) override {
    trace.push_back("drag " + std::to_string(id) + " " + std::to_string(x) + "," +
                    std::to_string(y));
  }
  // Empties the log as it returns it, so the next comparison sees only what happened after this
  // call.
  Trace Take() {
    Trace taken;
    taken.swap(trace);
    return taken;
  }
  Trace trace;
};

// One 40x20 button at (100, 50) in a 300x200 manager; the widget host
// says whether the application has the focus.
struct ButtonFixture : ::testing::Test {
  void SetUp() override {
    manager.Resize({0, 0, 300, 200}, {0, 0, 300, 200});
    button.ResizeButton(100, 50, 40, 20);
    manager.AddWidget(&button);
  }

  KitTest::TestRegistry registry;
  FakeHost host;
  Kit::WidgetManager manager{&host};
  RecordingListener listener;
  // Declared after the listener whose address it takes; 7 is the id that shows up in the expected
  // traces.
  ButtonEx button{7, &listener};
};

}  // namespace

TEST(ImageHitMapTest, ThresholdsAndMaskEdges) {
  // One row of four mask pixels over a logical 8x2 area: each mask pixel
  // covers two logical columns.
  const std::uint8_t alpha[] = {48, 49, 150, 151};
  // Column x reads mask pixel x * 4 / 8, and a pixel is solid only when its alpha is above the
  // threshold. So x 2 reads pixel 1, where 49 passes 48, while x 4 reads pixel 2, where 150 fails
  // 150. Columns 8 and -1 lie outside and fail even at threshold 0.
  cImageHitMap map;
  map.FillFromPixels(alpha, 8.0f, 2.0f, 4, 1, 1, -1);
  struct Case {
    int x;
    std::uint8_t threshold;
    bool solid;
  };
  const Case cases[] = {
      {0, 48, false}, {2, 48, true},  {3, 48, true}, {4, 150, false},
      {6, 150, true}, {7, 150, true}, {8, 0, false}, {-1, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map.Contains(c.x, 0, c.threshold), c.solid) << "x " << c.x;
  }
  // Row 2 scales to 2 * 1 / 2 = 1, one past the only mask row.
  EXPECT_FALSE(map.Contains(0, 2, 0)) << "the logical height maps to a row outside";
  map.SetUseAlpha(false);
  EXPECT_TRUE(map.Contains(0, 0, 255)) << "without the alpha test only the area counts";
  EXPECT_FALSE(map.Contains(8, 0, 0));
}

TEST(ImageHitMapTest, StepAndStrideWalkTheSource) {
  // Two rows of two 2-byte pixels, the alpha second, rows 6 bytes apart.
  const std::uint8_t bytes[] = {0, 10, 0, 20, 99, 99, 0, 30, 0, 40, 99, 99};
  cImageHitMap map;
  // The start is moved to the first alpha byte. Pixels then lie 2 bytes apart and rows 6, so
  // offsets 0, 2, 6 and 8 give 10, 20, 30 and 40, and the 99s that pad the rows never enter the
  // mask.
  map.FillFromPixels(bytes + 1, 2.0f, 2.0f, 2, 2, 2, 6);
  EXPECT_EQ(map.mMask, (std::vector<std::uint8_t>{10, 20, 30, 40}));
  // A null source empties the mask instead of keeping the previous pixels.
  map.FillFromPixels(nullptr, 2.0f, 2.0f, 2, 2, 2, 6);
  EXPECT_TRUE(map.mMask.empty());
}

TEST(ImageHitMapTest, LoadsTheAlphaOfAnImagesPixels) {
  KitTest::ImageMemoryImage image;
  // Alpha is the top byte of each 32-bit pixel, so 0x80123456 contributes 0x80.
  const std::uint32_t pixels[] = {0x00FFFFFF, 0xFF000000, 0x80123456, 0x31ABCDEF};
  ASSERT_TRUE(image.CreateFromPixels(2, 2, pixels));
  cImageHitMap map;
  ASSERT_TRUE(map.LoadFromImage(&image));
  EXPECT_EQ(map.mMask, (std::vector<std::uint8_t>{0x00, 0xFF, 0x80, 0x31}));
  // A failed load also drops the mask loaded before it.
  EXPECT_FALSE(map.LoadFromImage(nullptr));
  EXPECT_TRUE(map.mMask.empty());
  EXPECT_TRUE(map.Contains(1, 1)) << "an empty mask lets the rectangle decide";
}

TEST_F(ButtonFixture, HitRectangleIncludesBothEdgesAndTheMaskRefinesIt) {
  // Points are relative to the button's own corner, not to the manager. With both edges counted,
  // the 40 wide button accepts x from 0 to 40.
  EXPECT_TRUE(button.IsPointVisible(0, 0));
  EXPECT_TRUE(button.IsPointVisible(40, 20)) << "right and bottom edges are inside";
  EXPECT_FALSE(button.IsPointVisible(41, 0));
  EXPECT_FALSE(button.IsPointVisible(0, -1));

  // A mask whose left half is solid, built as SetHitMapImage builds it.
  std::vector<std::uint8_t> alpha(40 * 20, 0);
  for (int y = 0; y < 20; ++y) {
    // 151 is the lowest alpha that passes the threshold of 150 set below. The rows are packed 40
    // bytes apart, and -1 is passed as the row distance for them.
    for (int x = 0; x < 20; ++x) alpha[y * 40 + x] = 151;
  }
  button.mHitMap = std::make_shared<cImageHitMap>();
  button.mHitMap->FillFromPixels(alpha.data(), 40.0f, 20.0f, 40, 20, 1, -1);
  button.mHitMap->SetThreshold(150);
  button.mHitMapImage = "IMAGE_MASK";
  EXPECT_TRUE(button.IsPointVisible(30, 5)) << "the mask is consulted only when enabled";
  button.mUseHitMap = true;
  EXPECT_TRUE(button.IsPointVisible(5, 5));
  EXPECT_FALSE(button.IsPointVisible(30, 5));
  // With the whole mask at 150 even the left half, solid a moment ago, stops being hit.
  alpha.assign(alpha.size(), 150);
  button.mHitMap->FillFromPixels(alpha.data(), 40.0f, 20.0f, 40, 20, 1, -1);
  EXPECT_FALSE(button.IsPointVisible(5, 5)) << "alpha 150 is transparent for a button's mask";
}

TEST_F(ButtonFixture, AClickNeedsPressAndReleaseOnTheButton) {
  // The move comes first so that the button is entered before it is pressed. Drag positions are
  // relative to the button: (200, 150) less its corner (100, 50) gives 100,100.
  manager.MouseMove(110, 55);
  manager.MouseDown(110, 55, 1);
  manager.MouseMove(200, 150);
  manager.MouseUp(200, 150, 1);
  // The drag that leaves still reaches the button; the leave follows it.
  EXPECT_EQ(listener.Take(), (Trace{"enter 7", "press 7 b0 c1", "drag 7 100,100", "leave 7"}))
      << "a release away from the button is no click";

  manager.MouseMove(110, 55);
  manager.MouseDown(110, 55, 1);
  manager.MouseMove(200, 150);
  // Coming back with the button held gives the listener an enter but no drag.
  manager.MouseMove(111, 56);
  manager.MouseUp(111, 56, 1);
  EXPECT_EQ(listener.Take(), (Trace{"enter 7", "press 7 b0 c1", "drag 7 100,100", "leave 7",
                                    "enter 7", "click 7 b0"}))
      << "moving back on before the release gives the click";
}

TEST_F(ButtonFixture, FocusLostMidPressGivesNoClickAndHeldRepeatsWhilePressed) {
  manager.MouseMove(110, 55);
  manager.MouseDown(110, 55, 1);
  // Drops the enter and the press, so that the next comparison holds only what the two updates
  // send.
  listener.Take();
  button.Update();
  button.Update();
  EXPECT_EQ(listener.Take(), (Trace{"held 7", "held 7"}));
  // The mouse is still over the button at the release, so the lost focus alone keeps the click
  // away.
  host.mActive = false;
  manager.MouseUp(110, 55, 1);
  EXPECT_EQ(listener.Take(), Trace{});
}

TEST_F(ButtonFixture, ButtonFunctionsRunBeforeTheListenerAndMayReplaceThemselves) {
  Trace order;
  // The function reads its captures again after replacing itself. If the setter destroyed the
  // running closure, the "still running" line would go through a dead reference.
  button.SetLeftPressFunction([&] {
    order.push_back("left press");
    // Replacing the running function must not end its call.
    button.SetLeftPressFunction([&] { order.push_back("second press"); });
    order.push_back("still running");
  });
  button.SetLeftReleaseFunction([&] { order.push_back("left release"); });
  manager.MouseMove(110, 55);
  manager.MouseDown(110, 55, 1);
  manager.MouseUp(110, 55, 1);
  // This press runs the replacement. It is not released, so "left release" appears once. The
  // listener gets its usual calls as well as the functions.
  manager.MouseDown(110, 55, 1);
  EXPECT_EQ(order, (Trace{"left press", "still running", "left release", "second press"}));
  EXPECT_EQ(listener.Take(), (Trace{"enter 7", "press 7 b0 c1", "click 7 b0", "press 7 b0 c1"}));
}

namespace {

// A button with state images drawn into a recording renderer.
struct ButtonDrawFixture : ButtonFixture {
  void SetUp() override {
    // The base places the button and adds it to the manager; only the images and the renderer are
    // added here.
    ButtonFixture::SetUp();
    resources->AddImage("IMG_NORMAL", 40.0f, 20.0f);
    over = resources->AddImage("IMG_OVER", 40.0f, 20.0f);
    registry.SetResourceManager(resources);
    registry.SetRenderer(renderer);
    button.mNormalImage = "IMG_NORMAL";
    button.mOverImage = "IMG_OVER";
  }
  // Draws with a fresh Graphics and returns the last image call, or null when no image was drawn.
  // The recording is cleared first, so a call from an earlier draw cannot be taken for this one.
  const KitTest::RendererCall* DrawOnce() {
    renderer->ClearCalls();
    Kit::Graphics g;
    button.Draw(g);
    return renderer->Last("DrawImageMP");
  }

  std::shared_ptr<KitTest::SeededResourceManager> resources =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<KitTest::RecordingRenderer> renderer =
      std::make_shared<KitTest::RecordingRenderer>();
  Kit::Image* over = nullptr;
};

}  // namespace

TEST_F(ButtonDrawFixture, PressedWithoutDownImageShowsTheOverImageOnePixelOn) {
  button.mIsOver = true;
  const KitTest::RendererCall* hovered = DrawOnce();
  ASSERT_NE(hovered, nullptr);
  EXPECT_EQ(hovered->object, over);
  // Copied out before the next DrawOnce clears the recording that hovered came from. Elements 6
  // and 7 of the matrix hold the x and y translation.
  const float hoveredX = hovered->matrix.m[6];
  const float hoveredY = hovered->matrix.m[7];

  button.mIsDown = true;
  const KitTest::RendererCall* pressed = DrawOnce();
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->object, over);
  EXPECT_FLOAT_EQ(pressed->matrix.m[6], hoveredX + 1.0f);
  EXPECT_FLOAT_EQ(pressed->matrix.m[7], hoveredY + 1.0f);

  button.mBtnNoDraw = true;
  EXPECT_EQ(DrawOnce(), nullptr);
}

TEST_F(ButtonDrawFixture, ImagesDrawAtTheWidgetsOwnPosition) {
  Kit::Graphics g;
  // Far beyond the button's own x of 100, so an image that followed this translation would land
  // past 500 and fail the check below.
  g.SetTranslation(500.0f, 500.0f);
  renderer->ClearCalls();
  button.Draw(g);
  const KitTest::RendererCall* normal = renderer->Last("DrawImageMP");
  ASSERT_NE(normal, nullptr);
  EXPECT_LT(normal->matrix.m[6], 300.0f) << "the traversal's translation is not used";
  EXPECT_FLOAT_EQ(g.GetTranslationX(), 500.0f) << "the translation is restored";
}

TEST_F(ButtonDrawFixture, WithoutImagesTheBevelSwapsItsEdgesWhenPressed) {
  button.mNormalImage.clear();
  button.mOverImage.clear();
  const auto fills = [&] {
    renderer->ClearCalls();
    Kit::Graphics g;
    button.Draw(g);
    std::vector<std::vector<double>> out;
    // Each fill arrives as a centred quad: give back its top-left corner.
    for (const KitTest::RendererCall& call : renderer->Calls()) {
      if (call.op != "FillRectM") continue;
      const double w = call.numbers[0], h = call.numbers[1];
      // The matrix holds the centre of the quad: the 40x20 face centred at (20, 10) comes back as
      // corner (0, 0). The third number is the colour, and a double holds 32-bit values exactly.
      out.push_back({call.matrix.m[6] - w / 2, call.matrix.m[7] - h / 2, w, h, call.numbers[2]});
    }
    return out;
  };
  const double face = 0xFFD4D4D4u, light = 0xFFFFFFFFu, dark = 0xFF000000u, middle = 0xFF848484u;
  using Fills = std::vector<std::vector<double>>;
  // The fills start at (0, 0) although the button sits at (100, 50): unlike the images, the bevel
  // is drawn relative to the Graphics. The top edge is 39 wide and the left one 19 high, which
  // leaves the last column and row to the dark edges.
  EXPECT_EQ(fills(), (Fills{{0, 0, 40, 20, face},
                            {0, 0, 39, 1, light},
                            {0, 0, 1, 19, light},
                            {0, 19, 40, 1, dark},
                            {39, 0, 1, 20, dark},
                            {1, 18, 38, 1, middle},
                            {38, 1, 1, 18, middle}}));
  button.mIsOver = true;
  button.mIsDown = true;
  // Besides the swap of light and dark, the middle line moves from inside the bottom and right
  // edges to inside the top and left ones. The face does not shift.
  EXPECT_EQ(fills(), (Fills{{0, 0, 40, 20, face},
                            {0, 0, 39, 1, dark},
                            {0, 0, 1, 19, dark},
                            {0, 19, 40, 1, light},
                            {39, 0, 1, 20, light},
                            {1, 1, 37, 1, middle},
                            {1, 1, 1, 17, middle}}));
}
