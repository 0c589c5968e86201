/*
 * These tests check a draw context that stores what it is asked to draw and sends it to the
 * renderer only on Replay. A recording renderer stands in for the real one, so a test submits
 * through the context, sees that no draw has gone out, replays, and compares the logged calls;
 * text is checked through the list kept by a fake font. The state in force at submit time belongs
 * to the record, which is why the tests change or destroy that state before replaying. The last
 * test covers the shared context handed out for an ordinary one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "graphics/GuiGraphics.h"
#include "support/FixedWidthFont.h"
#include "support/RecordingRenderer.h"
#include "support/TestRegistry.h"

using Kit::Color;
using Kit::GuiGraphics;
using Kit::KitTransform2D;
using KitTest::RecordingRenderer;
using KitTest::RendererCall;

namespace {

using Ops = std::vector<std::string>;

// What replay sends before each recorded primitive: the record's blend
// factors, clip, filter and wrap mode.
const Ops kRecordState = {"SetBlendFunc", "SetClipRect", "SetMagFilter",
                          "SetMinFilter", "SetAddressU", "SetAddressV"};
// What restoring the context's own state sends at the end.
const Ops kPopState = {"SetClipRect",  "SetBlendFunc", "SetAddressU", "SetAddressV",
                       "SetMagFilter", "SetMinFilter", "SetPixelSnap"};

class GuiGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetRenderer(renderer);
    image = renderer->CreateImage();
    // Drops whatever the set-up logged, so a test can expect an empty call list before Replay.
    renderer->ClearCalls();
  }

  // The draw calls only, in order.
  std::vector<const RendererCall*> Draws() const {
    // The pointers lead into the renderer's own call list, so use them before the next ClearCalls
    // or renderer call.
    std::vector<const RendererCall*> draws;
    for (const RendererCall& call : renderer->Calls()) {
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test; the state calls begin with "Set" and drop out.
      if (call.op.rfind("Draw", 0) == 0 || call.op.rfind("Fill", 0) == 0) draws.push_back(&call);
    }
    return draws;
  }

  KitTest::TestRegistry registry;
  std::shared_ptr<RecordingRenderer> renderer = std::make_shared<RecordingRenderer>();
  std::shared_ptr<Kit::Image> image;
};

Ops Concat(std::initializer_list<Ops> parts) {
  Ops all;
  for (const Ops& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

// The rectangles overlap, so their order matters. All the state that differs between them is set
// between the two submits, and some is changed once more before Replay, so a record that read the
// context late would show the wrong values.
TEST_F(GuiGraphicsTest, OverlappingRectanglesReplayInOrderEachWithItsOwnColourAndClip) {
  GuiGraphics gui;
  gui.SetColor(Color(255, 0, 0));
  gui.SetClipRect(10.0f, 10.0f, 100.0f, 100.0f);
  gui.FillRect(20.0f, 20.0f, 50.0f, 50.0f);
  gui.SetColor(Color(0, 0, 255, 128));
  gui.SetClipRect(30.0f, 30.0f, 200.0f, 200.0f);
  gui.SetDrawMode(Kit::DrawMode::Additive);
  gui.SetTextureWrapMode(Kit::AddressMode::Wrap);
  gui.FillRect(40.0f, 40.0f, 50.0f, 50.0f);
  // Changes after a submit leave the recorded primitive alone.
  gui.SetColor(Color(0, 255, 0));
  gui.SetClipRect(0.0f, 0.0f, 5.0f, 5.0f);

  // Submitting sends nothing at all, not even the state calls.
  EXPECT_TRUE(renderer->Calls().empty());
  ASSERT_EQ(gui.GetRecords().size(), 2u);

  gui.Replay();
  EXPECT_EQ(renderer->Ops(),
            Concat({kRecordState, {"FillRectM"}, kRecordState, {"FillRectM"}, kPopState}));

  // Each record takes seven calls, six for state and one for the draw. The first record is
  // therefore calls[0] to calls[6], the second calls[7] to calls[13], and the restored state
  // starts at calls[14]. The indexes below depend on the order in kRecordState and kPopState.
  const std::vector<RendererCall>& calls = renderer->Calls();
  // First record: normal blending, its clip, clamped wrap, red.
  EXPECT_EQ(calls[0].numbers, (std::vector<double>{4, 5}));
  EXPECT_EQ(calls[1].numbers, (std::vector<double>{10, 10, 100, 100}));
  EXPECT_EQ(calls[4].numbers[0], Kit::AddressMode::Clamp);
  EXPECT_EQ(calls[6].numbers, (std::vector<double>{50, 50, double(0xFFFF0000u)}));
  // The fill is sent as a size plus a matrix that moves to the rectangle's centre: 20 + 50 / 2 =
  // 45 on both axes.
  EXPECT_FLOAT_EQ(calls[6].matrix.m[6], 45.0f);
  EXPECT_FLOAT_EQ(calls[6].matrix.m[7], 45.0f);
  // Second: additive, its own clip and wrap, half-transparent blue.
  EXPECT_EQ(calls[7].numbers, (std::vector<double>{4, 1}));
  EXPECT_EQ(calls[8].numbers, (std::vector<double>{30, 30, 200, 200}));
  EXPECT_EQ(calls[11].numbers[0], Kit::AddressMode::Wrap);
  // The colour is packed with alpha in the top byte: alpha 128 gives 0x80 and full blue gives 0xFF
  // in the lowest byte.
  EXPECT_EQ(calls[13].numbers, (std::vector<double>{50, 50, double(0x800000FFu)}));
  // The context's own state comes back, on the renderer too.
  EXPECT_EQ(calls[14].numbers, (std::vector<double>{0, 0, 5, 5}));
  EXPECT_EQ(gui.GetColor(), Color(0, 255, 0));
  EXPECT_EQ(gui.GetClipRect(), Kit::TRect<float>(0.0f, 0.0f, 5.0f, 5.0f));

  // The records are gone and the context records again.
  EXPECT_TRUE(gui.GetRecords().empty());
  EXPECT_FALSE(gui.IsImmediate());
  renderer->ClearCalls();
  gui.Replay();
  // Only draws are counted here, since replaying without records may still send state calls.
  EXPECT_TRUE(Draws().empty());
}

// Each row submits one primitive on a fresh context and names the renderer call it must turn into.
// The colour set in the loop, 0x10, 0x20, 0x30 and opaque, is what the rows expect as 0xFF102030.
TEST_F(GuiGraphicsTest, EveryKindReplaysAsTheCallItWasSubmittedAs) {
  Kit::Image* const img = image.get();
  struct Case {
    const char* name;
    std::function<void(GuiGraphics&)> draw;
    std::string op;
    std::function<void(const RendererCall&)> check;
  };
  const Case cases[] = {
      {"image at a point", [img](GuiGraphics& g) { g.DrawImage(img, 5.0f, 6.0f); }, "DrawImageP",
       [](const RendererCall& c) {
         EXPECT_EQ(c.numbers, (std::vector<double>{5, 6}));
         EXPECT_EQ(c.params.color, 0xFF102030u);
       }},
      {"image with a matrix",
       [img](GuiGraphics& g) {
         // The point is added to the matrix's own translation: 1 + 3 = 4 and 2 + 4 = 6.
         g.DrawImageTransformed(img, KitTransform2D::MakeTranslation(1.0f, 2.0f), 3.0f, 4.0f);
       },
       "DrawImageMP",
       [](const RendererCall& c) {
         EXPECT_FLOAT_EQ(c.matrix.m[6], 4.0f);
         EXPECT_FLOAT_EQ(c.matrix.m[7], 6.0f);
       }},
      {"rectangle outline", [](GuiGraphics& g) { g.DrawRect(1.0f, 2.0f, 3.0f, 4.0f); }, "DrawRect",
       [](const RendererCall& c) {
         EXPECT_EQ(c.numbers, (std::vector<double>{1, 2, 3, 4, double(0xFF102030u)}));
       }},
      {"line", [](GuiGraphics& g) { g.DrawLine(1.0f, 2.0f, 7.0f, 8.0f); }, "DrawLine",
       [](const RendererCall& c) {
         EXPECT_EQ(c.numbers, (std::vector<double>{1, 2, 7, 8, double(0xFF102030u)}));
       }},
      {"image instances",
       [img](GuiGraphics& g) {
         // This array is gone when the lambda returns, before Replay runs, so the record must hold
         // its own copy of the instances.
         Kit::ImageInstance instances[2];
         instances[1].width = 9.0f;
         g.DrawImageInstances(img, instances, 2);
       },
       "DrawImageInstances",
       [](const RendererCall& c) {
         ASSERT_EQ(c.instances.size(), 2u);
         EXPECT_FLOAT_EQ(c.instances[1].width, 9.0f);
       }},
      {"image rectangles become instances about their centres",
       [img](GuiGraphics& g) {
         g.Translate(100.0f, 0.0f);
         Kit::ImageRect rects[1];
         // The fields are x, y, width, height, the source rectangle and a colour. The centre is 10
         // + 30 / 2 = 25 and 20 + 40 / 2 = 40, and the context's translation of 100 moves it to
         // 125, 40. The rectangle's own colour is kept instead of the context's.
         rects[0] = {10.0f, 20.0f, 30.0f, 40.0f, 0.25f, 0.5f, 0.5f, 0.25f, 0xFF00FF00u};
         g.DrawImageRects(img, rects, 1);
       },
       "DrawImageInstances",
       [](const RendererCall& c) {
         ASSERT_EQ(c.instances.size(), 1u);
         const Kit::ImageInstance& i = c.instances[0];
         EXPECT_FLOAT_EQ(i.transform.m[6], 125.0f);
         EXPECT_FLOAT_EQ(i.transform.m[7], 40.0f);
         EXPECT_FLOAT_EQ(i.width, 30.0f);
         EXPECT_FLOAT_EQ(i.height, 40.0f);
         EXPECT_FLOAT_EQ(i.srcX, 0.25f);
         EXPECT_FLOAT_EQ(i.srcH, 0.25f);
         EXPECT_EQ(i.color, 0xFF00FF00u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer->ClearCalls();
    GuiGraphics gui;
    gui.SetColor(Color(0x10, 0x20, 0x30));
    c.draw(gui);
    ASSERT_EQ(gui.GetRecords().size(), 1u);
    EXPECT_TRUE(Draws().empty());
    gui.Replay();
    const std::vector<const RendererCall*> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->op, c.op);
    // Outlines and lines carry no image, so their logged object is null.
    EXPECT_EQ(draws[0]->object, c.op == "DrawRect" || c.op == "DrawLine" ? nullptr : img);
    c.check(*draws[0]);
  }
}

// Four submissions leave three records. The wrapped write adds none, because empty text splits
// into no lines, while the direct text and both zero-count image calls are recorded and then draw
// nothing.
TEST_F(GuiGraphicsTest, EmptyTextAndZeroInstancesAreRecordedButNotDrawn) {
  KitTest::FixedWidthFont font;
  GuiGraphics gui;
  gui.SetFont(&font);
  gui.WriteWordWrapped(L"", 0.0f, 20.0f, 500.0f, -1, nullptr);
  gui.SubmitText(L"", 0.0f, 20.0f, -1, nullptr);
  gui.DrawImageInstances(image.get(), nullptr, 0);
  Kit::ImageRect rect;
  gui.DrawImageRects(image.get(), &rect, 0);
  EXPECT_EQ(gui.GetRecords().size(), 3u);
  gui.Replay();
  EXPECT_TRUE(Draws().empty());
  EXPECT_TRUE(font.Drawn().empty());
}

TEST_F(GuiGraphicsTest, TextKeepsItsOwnCopyOfTheTransformAndTheColourOfItsTime) {
  KitTest::FixedWidthFont font;
  GuiGraphics gui;
  gui.SetFont(&font);
  gui.SetColor(Color(1, 2, 3));
  {
    // The inner scope destroys the transform before Replay, so a record that kept only the pointer
    // would read a dead object.
    const KitTransform2D transform = KitTransform2D::MakeTranslation(7.0f, 9.0f);
    gui.SubmitText(L"Zamknij", 100.0f, 50.0f, 1, &transform);
  }
  gui.SubmitText(L"bez", 10.0f, 30.0f, -1, nullptr);
  // Changed after both submits, so it must not reach the text drawn later.
  gui.SetColor(Color(200, 200, 200));
  EXPECT_TRUE(font.Drawn().empty());

  gui.Replay();
  ASSERT_EQ(font.Drawn().size(), 2u);
  const auto& first = font.Drawn()[0];
  // Seven characters of 10 each make 70, so text justified to end at x = 100 starts at 30. The y
  // passes through unchanged and the transform stays separate.
  EXPECT_EQ(first.text, L"Zamknij");
  // Right-justified: the text ends at x.
  EXPECT_FLOAT_EQ(first.x, 30.0f);
  EXPECT_FLOAT_EQ(first.y, 50.0f);
  EXPECT_FLOAT_EQ(first.transform.m20, 7.0f);
  EXPECT_FLOAT_EQ(first.transform.m21, 9.0f);
  EXPECT_EQ(first.color, Color(1, 2, 3));
  // The font is called with the recording context itself as its graphics.
  EXPECT_EQ(first.graphics, &gui);
  EXPECT_EQ(font.Drawn()[1].text, L"bez");
}

TEST_F(GuiGraphicsTest, TheSharedContextTakesTheCallersState) {
  Kit::Graphics g;
  g.SetColor(Color(9, 8, 7));
  g.Translate(12.0f, 13.0f);
  const std::shared_ptr<GuiGraphics> gui = Kit::GetGuiGraphics(g);
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->GetColor(), Color(9, 8, 7));
  EXPECT_FLOAT_EQ(gui->GetTranslationX(), 12.0f);
  EXPECT_FALSE(gui->IsImmediate());

  g.SetColor(Color(1, 1, 1));
  // A second request returns the same object and copies the caller's state into it again, so a
  // pointer held from an earlier request sees the new colour.
  EXPECT_EQ(Kit::GetGuiGraphics(g), gui);
  EXPECT_EQ(gui->GetColor(), Color(1, 1, 1));
  gui->DrawRect(0.0f, 0.0f, 1.0f, 1.0f);
  // Clear drops the records without drawing them, so nothing is left in the shared context for
  // whoever asks for it next.
  gui->Clear();
  EXPECT_TRUE(gui->GetRecords().empty());
}
