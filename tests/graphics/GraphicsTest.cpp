/*
 * Drives the Graphics draw context and checks both the state it stores and the calls it passes on.
 * The context finds its renderer through the registry, so the fixture installs a recording
 * renderer there first and the tests then read its log of operations, numbers and draw parameters.
 * State changes either go out at once or, in a deferred context, stay in the stored state. Text is
 * checked through a font that records the lines it is asked to draw. The last test runs a whole
 * frame on the null renderer instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "Renderer/NullRenderer.h"
#include "graphics/Graphics.h"
#include "support/FixedWidthFont.h"
#include "support/RecordingRenderer.h"
#include "support/TestRegistry.h"

using Kit::Color;
using Kit::DrawParams;
using Kit::Graphics;
using Kit::KitTransform2D;
using Kit::TRect;
using KitTest::RecordingRenderer;

namespace {

// A registry holding a recording renderer for the length of a test.
class GraphicsTest : public ::testing::Test {
 protected:
  // The log is cleared last, so anything recorded while the image was created cannot count as a
  // call made by the test.
  void SetUp() override {
    renderer = std::make_shared<RecordingRenderer>();
    registry.SetRenderer(renderer);
    image = renderer->CreateImage();
    renderer->ClearCalls();
  }

  // Members are destroyed in reverse order, so the fixture lets go of the image and the renderer
  // before the registry goes away.
  KitTest::TestRegistry registry;
  std::shared_ptr<RecordingRenderer> renderer;
  std::shared_ptr<Kit::Image> image;
};

// A context that defers its state, as the GUI recording context does.
class DeferredGraphics : public Graphics {
 public:
  // Returning false is the whole difference: setters and PopState still change the stored state
  // but send nothing to the renderer.
  bool IsImmediate() override { return false; }
};

using Ops = std::vector<std::string>;

}  // namespace

// The other tests lean on these defaults. Blend factors 4 and 5, for example, are what PopState
// has to bring back after a draw mode change, and they equal what SetDrawMode(2) sends.
TEST_F(GraphicsTest, DefaultStateSendsNothing) {
  Graphics g;
  const Kit::GraphicsState& s = g.GetState();
  EXPECT_EQ(s.color, Color(0, 0, 0, 255));
  EXPECT_EQ(s.clip, TRect<float>(0.0f, 0.0f, 1024.0f, 768.0f));
  EXPECT_EQ(s.srcBlend, 4);
  EXPECT_EQ(s.dstBlend, 5);
  EXPECT_EQ(s.wrapMode, 1);
  EXPECT_TRUE(s.linearFilter);
  EXPECT_TRUE(s.blending);
  EXPECT_FALSE(s.pixelSnap);
  EXPECT_FALSE(s.imageColor);
  EXPECT_EQ(g.GetFont(), nullptr);
  EXPECT_TRUE(renderer->Calls().empty());
}

// Each case runs on a fresh context of both kinds with an emptied log, so no case sees the calls
// of another. An empty list marks a setter that is silent even when immediate: colour, blending
// and translation reach the renderer later, as part of each draw.
TEST_F(GraphicsTest, SettersReachTheRendererOnlyWhenImmediate) {
  struct Case {
    const char* name;
    void (*apply)(Graphics&);
    Ops immediate;
  };
  const Case cases[] = {
      {"draw mode", [](Graphics& g) { g.SetDrawMode(1); }, {"SetBlendFunc"}},
      {"linear filter",
       [](Graphics& g) { g.SetLinearFilter(false); },
       {"SetMagFilter", "SetMinFilter"}},
      {"pixel snap", [](Graphics& g) { g.SetPixelSnap(true); }, {"SetPixelSnap"}},
      {"wrap mode", [](Graphics& g) { g.SetTextureWrapMode(0); }, {"SetAddressU", "SetAddressV"}},
      {"clip", [](Graphics& g) { g.SetClipRect(1.0f, 2.0f, 3.0f, 4.0f); }, {"SetClipRect"}},
      {"colour", [](Graphics& g) { g.SetColor(Color(1, 2, 3)); }, {}},
      {"blending", [](Graphics& g) { g.SetBlending(false); }, {}},
      {"translation", [](Graphics& g) { g.Translate(3.0f, 4.0f); }, {}},
      {"push", [](Graphics& g) { g.PushState(); }, {}},
  };
  for (const Case& c : cases) {
    renderer->ClearCalls();
    Graphics immediate;
    c.apply(immediate);
    EXPECT_EQ(renderer->Ops(), c.immediate) << c.name;

    renderer->ClearCalls();
    DeferredGraphics deferred;
    c.apply(deferred);
    EXPECT_TRUE(renderer->Calls().empty()) << c.name;
  }

  // The deferred context still stores what it was told.
  DeferredGraphics deferred;
  // The factors are packed in the mode's bytes: 03 in bits 16 to 23 is the source and 02 in bits 8
  // to 15 the destination. Small values such as 1 and 2 name a mode instead.
  deferred.SetDrawMode(static_cast<int>(0xFF030200u));
  deferred.SetClipRect(5.0f, 6.0f, 7.0f, 8.0f);
  EXPECT_EQ(deferred.GetState().srcBlend, 3);
  EXPECT_EQ(deferred.GetState().dstBlend, 2);
  EXPECT_EQ(deferred.GetClipRect(), TRect<float>(5.0f, 6.0f, 7.0f, 8.0f));
}

TEST_F(GraphicsTest, SetterArguments) {
  Graphics g;
  g.SetDrawMode(static_cast<int>(0xFF030200u));
  g.SetDrawMode(2);
  g.SetLinearFilter(true);
  g.SetLinearFilter(false);
  const auto& calls = renderer->Calls();
  // Six calls from four setters: each draw mode sends one, each filter change sends two,
  // magnification and then minification. Index 2 is thus the first call for the linear filter and
  // index 5 the last call after it is switched off.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].numbers, (std::vector<double>{3, 2}));
  EXPECT_EQ(calls[1].numbers, (std::vector<double>{4, 5}));
  EXPECT_EQ(calls[2].numbers, (std::vector<double>{2}));
  EXPECT_EQ(calls[5].numbers, (std::vector<double>{0}));
}

TEST_F(GraphicsTest, PopStateRestoresInItsOrder) {
  Graphics g;
  g.PopState();  // empty stack: nothing changes, nothing is sent
  EXPECT_TRUE(renderer->Calls().empty());
  EXPECT_EQ(g.GetState().srcBlend, 4);

  // These values are saved by PushState and then all overwritten, so that whatever the checks find
  // after PopState must have come from the stack.
  g.SetClipRect(10.0f, 20.0f, 30.0f, 40.0f);
  g.SetColor(Color(9, 8, 7, 6));
  g.SetTranslation(1.0f, 2.0f);
  g.PushState();
  g.SetDrawMode(1);
  g.SetTextureWrapMode(0);
  g.SetLinearFilter(false);
  g.SetPixelSnap(true);
  g.SetColor(Color(1, 1, 1));
  g.SetTranslation(50.0f, 60.0f);
  // Moved by the translation this is (50, 60, 5, 5), which lies outside the clip of 10 to 40 by 20
  // to 60. The current clip ends up empty, and only the saved one can give back 10, 20, 30, 40.
  g.ClipRect(0.0f, 0.0f, 5.0f, 5.0f);
  renderer->ClearCalls();

  g.PopState();
  // The order is part of the contract, and the indices below depend on it: 0 is the clip, 1 the
  // blend factors, 2 the first address mode, 4 the first filter and 6 the pixel snap. Colour and
  // translation come back without a call, so they are read from the context.
  EXPECT_EQ(renderer->Ops(), (Ops{"SetClipRect", "SetBlendFunc", "SetAddressU", "SetAddressV",
                                  "SetMagFilter", "SetMinFilter", "SetPixelSnap"}));
  const auto& calls = renderer->Calls();
  EXPECT_EQ(calls[0].numbers, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(calls[1].numbers, (std::vector<double>{4, 5}));
  EXPECT_EQ(calls[2].numbers, (std::vector<double>{1}));
  EXPECT_EQ(calls[4].numbers, (std::vector<double>{2}));
  EXPECT_EQ(calls[6].numbers, (std::vector<double>{0}));
  EXPECT_EQ(g.GetColor(), Color(9, 8, 7, 6));
  EXPECT_FLOAT_EQ(g.GetTranslationX(), 1.0f);

  // A deferred context restores without a word to the renderer.
  DeferredGraphics deferred;
  deferred.PushState();
  deferred.SetDrawMode(1);
  renderer->ClearCalls();
  deferred.PopState();
  EXPECT_TRUE(renderer->Calls().empty());
  EXPECT_EQ(deferred.GetState().dstBlend, 5);

  // A copy takes the state but not the stack.
  Graphics withStack;
  withStack.SetColor(Color(5, 5, 5));
  withStack.PushState();
  // The saved colour is (5, 5, 5). Had the clone taken the stack along, its PopState would bring
  // that colour back; with an empty stack the call does nothing and black stays.
  std::unique_ptr<Graphics> clone = withStack.Clone();
  clone->SetColor(Color(0, 0, 0));
  clone->PopState();
  EXPECT_EQ(clone->GetColor(), Color(0, 0, 0));
}

TEST_F(GraphicsTest, ClipRectIntersectsWithTranslation) {
  Graphics g;
  g.SetClipRect(0.0f, 0.0f, 100.0f, 100.0f);
  g.SetTranslation(50.0f, 50.0f);
  // The rectangle is translated first, to (50, 50, 100, 10), and then cut at the old clip's right
  // edge of 100, which leaves a width of 50. The second one lands at (550, 550), misses the clip
  // altogether and gives the default rectangle rather than a negative size.
  g.ClipRect(0.0f, 0.0f, 100.0f, 10.0f);
  EXPECT_EQ(g.GetClipRect(), TRect<float>(50.0f, 50.0f, 50.0f, 10.0f));
  EXPECT_EQ(renderer->Last("SetClipRect")->numbers, (std::vector<double>{50, 50, 50, 10}));
  g.ClipRect(500.0f, 500.0f, 10.0f, 10.0f);
  EXPECT_EQ(g.GetClipRect(), TRect<float>());
}

TEST_F(GraphicsTest, ImageDrawsCarryFlagsColourAndTranslation) {
  Graphics g;
  g.SetTranslation(10.0f, 20.0f);
  g.SetColor(Color(0x11, 0x22, 0x33, 0x80));
  g.SetBlending(false);
  // A null image is skipped before anything is sent, which keeps the four draws below at indices 0
  // to 3.
  g.DrawImage(nullptr, 1.0f, 2.0f);
  g.DrawImageScaled(nullptr, 1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_TRUE(renderer->Calls().empty());

  g.DrawImage(image.get(), 1.0f, 2.0f);
  g.DrawImageScaled(image.get(), 1.0f, 2.0f, 30.0f, 40.0f);
  // Traced for the third draw: the point (1, 1) is scaled to (2, 2) and then moved by (10 + 5, 20
  // + 6) to (17, 28). Translating before scaling would double the offset as well.
  KitTransform2D scale = KitTransform2D::MakeScale(2.0f, 2.0f);
  g.DrawImageTransformed(image.get(), scale, 5.0f, 6.0f);
  g.DrawImageTransformedPart(image.get(), scale, TRect<float>(1.0f, 2.0f, 8.0f, 9.0f), 5.0f, 6.0f);

  const auto& calls = renderer->Calls();
  ASSERT_EQ(calls.size(), 4u);
  struct Expect {
    const char* op;
    std::uint32_t flags;
  };
  const Expect expected[] = {
      {"DrawImageP", 0x24}, {"DrawImageP", 0x27}, {"DrawImageMP", 0x24}, {"DrawImageMP", 0x2F}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].op, expected[i].op) << i;
    EXPECT_EQ(calls[i].object, image.get()) << i;
    ASSERT_TRUE(calls[i].hasParams) << i;
    EXPECT_EQ(calls[i].params.flags, expected[i].flags) << i;
    // The colour is packed with alpha in the top byte, then red, green and blue, so (0x11, 0x22,
    // 0x33, 0x80) becomes 0x80112233. The blending switch travels with each draw, since
    // SetBlending itself sends nothing.
    EXPECT_EQ(calls[i].params.color, 0x80112233u) << i;
    EXPECT_FALSE(calls[i].params.blend) << i;
  }
  EXPECT_EQ(calls[0].numbers, (std::vector<double>{11, 22}));
  EXPECT_FLOAT_EQ(calls[1].params.width, 30.0f);
  EXPECT_FLOAT_EQ(calls[1].params.height, 40.0f);
  // The transform first, then the translation to (tx + x, ty + y).
  EXPECT_EQ(calls[2].matrix.TransformPoint({1.0f, 1.0f}), Kit::KitVector2(17.0f, 28.0f));
  // The drawn size of a part is taken from its source rectangle (1, 2, 8, 9): 8 wide and 9 high.
  EXPECT_FLOAT_EQ(calls[3].params.width, 8.0f);
  EXPECT_FLOAT_EQ(calls[3].params.height, 9.0f);
  EXPECT_FLOAT_EQ(calls[3].params.srcX, 1.0f);
  EXPECT_FLOAT_EQ(calls[3].params.srcH, 9.0f);
}

TEST_F(GraphicsTest, FillsAndRectsSkipTransparentColourButLinesDoNot) {
  Graphics g;
  g.SetTranslation(100.0f, 200.0f);
  // With alpha 0 the two fills and the outline are dropped, while the line still goes out,
  // carrying 0x00FF0000.
  g.SetColor(Color(255, 0, 0, 0));
  g.FillRect(0.0f, 0.0f, 10.0f, 10.0f);
  g.FillRectTransformed(KitTransform2D(), 10.0f, 10.0f);
  g.DrawRect(0.0f, 0.0f, 10.0f, 10.0f);
  g.DrawLine(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_EQ(renderer->Ops(), (Ops{"DrawLine"}));
  EXPECT_EQ(renderer->Calls()[0].numbers, (std::vector<double>{101, 202, 103, 204, 0x00FF0000u}));

  renderer->ClearCalls();
  g.SetColor(Color(0, 255, 0, 255));
  // A plain fill is sent as a matrix fill around its centre: x is 10 + 30 / 2 + 100 = 125 and y is
  // 20 + 40 / 2 + 200 = 240. DrawRect keeps its corner instead and only adds the translation.
  g.FillRect(10.0f, 20.0f, 30.0f, 40.0f);
  g.DrawRect(1.0f, 2.0f, 3.0f, 4.0f);
  ASSERT_EQ(renderer->Ops(), (Ops{"FillRectM", "DrawRect"}));
  const auto& fill = renderer->Calls()[0];
  // Centred on the rectangle's middle, moved by the translation.
  EXPECT_EQ(fill.matrix.GetTranslation(), Kit::KitVector2(125.0f, 240.0f));
  EXPECT_EQ(fill.numbers, (std::vector<double>{30, 40, 0xFF00FF00u}));
  EXPECT_EQ(renderer->Calls()[1].numbers, (std::vector<double>{101, 202, 3, 4, 0xFF00FF00u}));
}

// The translation is written into the caller's own arrays, so an array drawn again under a
// translation moves again. Here the first draw has none and leaves x at 1, so 11 after the second
// stands for a single shift.
TEST_F(GraphicsTest, BatchesAreTranslatedInPlace) {
  Graphics g;
  Kit::ImageRect rects[2];
  rects[0].x = 1.0f;
  rects[1].y = 2.0f;
  Kit::ImageInstance instances[1];
  g.DrawImageRects(image.get(), rects, 2);
  EXPECT_FLOAT_EQ(rects[0].x, 1.0f);  // no translation: untouched

  g.SetTranslation(10.0f, 20.0f);
  g.DrawImageRects(image.get(), rects, 2);
  g.DrawImageInstances(image.get(), instances, 1);
  EXPECT_FLOAT_EQ(rects[0].x, 11.0f);
  EXPECT_FLOAT_EQ(rects[1].y, 22.0f);
  EXPECT_EQ(instances[0].transform.GetTranslation(), Kit::KitVector2(10.0f, 20.0f));
  ASSERT_EQ(renderer->Ops(), (Ops{"DrawImageRects", "DrawImageRects", "DrawImageInstances"}));
  EXPECT_FLOAT_EQ(renderer->Calls()[1].rects[0].x, 11.0f);
  EXPECT_EQ(renderer->Calls()[2].numbers, (std::vector<double>{1}));
}

TEST_F(GraphicsTest, TextIsJustifiedAndClipped) {
  KitTest::FixedWidthFont font(10.0f, 12.0f, 16.0f);
  Graphics g;
  g.SubmitText(L"abcd", 0.0f, 0.0f, -1, nullptr);  // no font: nothing
  g.SetFont(&font);
  g.SetColor(Color(1, 2, 3, 4));
  g.SetClipRect(0.0f, 0.0f, 100.0f, 100.0f);
  g.SetTranslation(10.0f, 0.0f);

  // The clip test uses the translated box, so the offset of 10 counts: at x -50 the text spans -40
  // to 0 and just touches the left edge. At y 112 it spans 100 to 112 and only touches the bottom,
  // while at 111 one unit overlaps. The field drawnX matters only when drawn is true.
  struct Case {
    const char* name;
    float x;
    float y;
    int justification;
    bool drawn;
    float drawnX;
  };
  // "abcd" is 40 wide and 12 tall above its baseline.
  const Case cases[] = {
      {"left", 20.0f, 50.0f, -1, true, 20.0f},
      {"centred", 20.0f, 50.0f, 0, true, 0.0f},
      {"right", 60.0f, 50.0f, 1, true, 20.0f},
      {"below the clip", 20.0f, 200.0f, -1, false, 0.0f},
      {"touching the bottom edge", 20.0f, 112.0f, -1, false, 0.0f},
      {"just overlapping the bottom", 20.0f, 111.0f, -1, true, 20.0f},
      {"touching the left edge", -50.0f, 50.0f, -1, false, 0.0f},
  };
  for (const Case& c : cases) {
    font.ClearDrawn();
    g.SubmitText(L"abcd", c.x, c.y, c.justification, nullptr);
    // This has to stop the test on a mismatch, because the first entry is read right after it.
    ASSERT_EQ(font.Drawn().size(), c.drawn ? 1u : 0u) << c.name;
    if (!c.drawn) continue;
    const auto& line = font.Drawn()[0];
    // Centring takes off half the width, 20 - 20 = 0, and right justification all of it, 60 - 40 =
    // 20.
    EXPECT_FLOAT_EQ(line.x, c.drawnX) << c.name;  // justified, untranslated
    EXPECT_FLOAT_EQ(line.y, c.y) << c.name;
    EXPECT_TRUE(line.transform.IsTranslationOnly()) << c.name;
    EXPECT_EQ(line.color, Color(1, 2, 3, 4)) << c.name;
    EXPECT_EQ(line.graphics, &g) << c.name;
  }

  // With a transform the box is its transformed bounds.
  font.ClearDrawn();
  // Moved by 500 the box starts far beyond the clip's right edge at 100. Doubled, it covers 40 to
  // 120 by 76 to 100 before the translation and still overlaps, so it is drawn.
  const KitTransform2D away = KitTransform2D::MakeTranslation(500.0f, 0.0f);
  g.SubmitText(L"abcd", 20.0f, 50.0f, -1, &away);
  EXPECT_TRUE(font.Drawn().empty());
  const KitTransform2D scaled = KitTransform2D::MakeScale(2.0f, 2.0f);
  g.SubmitText(L"abcd", 20.0f, 50.0f, -1, &scaled);
  ASSERT_EQ(font.Drawn().size(), 1u);
  EXPECT_FLOAT_EQ(font.Drawn()[0].transform.mScaleX, 2.0f);
}

TEST_F(GraphicsTest, NoRendererMeansNothingHappens) {
  // The fixture keeps its own pointer to the recorder, so the log can still be read after the
  // registry has dropped it. The stored state goes on working without a renderer, as the clip read
  // at the end shows.
  registry.SetRenderer(nullptr);
  Graphics g;
  g.SetDrawMode(1);
  g.SetClipRect(1.0f, 1.0f, 1.0f, 1.0f);
  g.PushState();
  g.PopState();
  g.SetColor(Color(255, 255, 255));
  g.FillRect(0.0f, 0.0f, 5.0f, 5.0f);
  g.DrawImage(image.get(), 0.0f, 0.0f);
  g.DrawLine(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_TRUE(renderer->Calls().empty());
  EXPECT_EQ(g.GetClipRect(), TRect<float>(1.0f, 1.0f, 1.0f, 1.0f));
}

// A whole frame through the draw context onto the null renderer.
TEST(GraphicsFrame, RunsCleanOnTheNullRenderer) {
  KitTest::TestRegistry registry;
  auto null = std::make_shared<Kit::NullRenderer>();
  registry.SetRenderer(null);
  const std::shared_ptr<Kit::Image> image = null->CreateImage();
  KitTest::FixedWidthFont font;

  // Both steps must succeed before anything is drawn, so a failure ends the test here.
  ASSERT_TRUE(null->SetRenderTarget(nullptr));
  ASSERT_TRUE(null->BeginFrame());
  Graphics g;
  g.SetFont(&font);
  g.SetColor(Color(255, 255, 255));
  g.PushState();
  g.SetDrawMode(1);
  g.Translate(10.0f, 10.0f);
  g.ClipRect(0.0f, 0.0f, 500.0f, 300.0f);
  g.DrawImage(image.get(), 0.0f, 0.0f);
  g.DrawImageScaled(image.get(), 0.0f, 0.0f, 64.0f, 64.0f);
  g.DrawImageTransformed(image.get(), KitTransform2D::MakeRotation(0.5f), 5.0f, 5.0f);
  // The translation is (10, 10) at this point, so the call also rewrites all 400 entries in place.
  std::vector<Kit::ImageRect> rects(400);
  g.DrawImageRects(image.get(), rects.data(), static_cast<int>(rects.size()));
  g.FillRect(0.0f, 0.0f, 100.0f, 20.0f);
  g.DrawRect(0.0f, 0.0f, 100.0f, 20.0f);
  g.DrawLine(0.0f, 0.0f, 100.0f, 100.0f);
  g.WriteWordWrapped(L"The quick brown fox jumps over the lazy dog", 0.0f, 40.0f, 120.0f, -1,
                     nullptr);
  g.PopState();
  EXPECT_TRUE(null->EndFrame());
  // The font's record is the evidence that the wrapped text passed the clip test and was drawn.
  EXPECT_FALSE(font.Drawn().empty());
}
