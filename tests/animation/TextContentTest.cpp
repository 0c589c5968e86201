/*
 * Pins how a TRenderableString finds its text, wraps it, anchors it in a box and draws it. The
 * tests give it a font whose sizes are round numbers, change its settings, and read back either
 * its getters or the draw records collected by mGraphics. Lines() turns those records into screen
 * positions, so a test can compare where a baseline starts. SetUp registers the application
 * holding the text table, which must happen before a text is made from an id.
 */
#include "animation/TRenderableString.h"

#include <gtest/gtest.h>

#include "support/AnimationTestSupport.h"
#include "app/core/ILogicalScreen.h"
#include "animation/TFader.h"

namespace Kit {
namespace {

// 10 units a character, lines 16 apart, baseline 12 - 2 below the top.
class TestFont : public KitTest::FixedMetricsFont {
 public:
  TestFont() : FixedMetricsFont(10.0f, 16.0f) {
    mAscent = 12;
    mAscentPadding = 2;
  }
};

class TextContentTest : public ::testing::Test, public KitTest::ContentFixture {
 protected:
  void SetUp() override {
    // The stored text holds a backslash and the letter n, not a line break. The break in the
    // looked-up title, and its height of 32 for two lines of 16, therefore show that the escape
    // was undone.
    mApp->mStrings["MENU_TITLE"] = L"Hotel\\nGloamhall";
    mRegistry.SetApplication(mApp);
  }
  // The text texts drawn, and where each line's start point lands.
  struct Line {
    std::wstring text;
    float x, y;
    int justification;
  };
  std::vector<Line> Lines() const {
    std::vector<Line> lines;
    for (const GuiDrawRecord& r : Records()) {
      // A record may come without a transform, and its coordinates are then taken as final.
      // Otherwise they are local and must be mapped before they can be compared with screen
      // positions.
      const KitVector2 p =
          r.mTransform ? r.mTransform->TransformPoint({r.mX, r.mY}) : KitVector2(r.mX, r.mY);
      // For these text records mCount carries the justification, which the alignment test compares
      // with the value given to SetHAlign.
      lines.push_back({r.mText, p.x, p.y, r.mCount});
    }
    return lines;
  }

  std::shared_ptr<KitTest::TextTableApp> mApp = std::make_shared<KitTest::TextTableApp>();
  TestFont mFont;
};

TEST_F(TextContentTest, WrapWidthDefaultsToTheLogicalScreensWidth) {
  TRenderableString text;
  EXPECT_FLOAT_EQ(text.GetWrapWidth(), 1024.0f);
  EXPECT_FLOAT_EQ(text.GetAnchorX(), 512.0f);
  EXPECT_FLOAT_EQ(text.GetTextHeight(), 0.0f) << "no font";
  // From here on no logical screen is set, so a newly made text falls back to a width of 800. The
  // text made earlier was measured against the 1024 wide screen, with its anchor at half of that.
  Kit::SetLogicalScreen(nullptr);
  TRenderableString alone;
  EXPECT_FLOAT_EQ(alone.GetWrapWidth(), 800.0f);

  TRenderableString empty("", &mFont);
  EXPECT_FLOAT_EQ(empty.GetTextHeight(), 32.0f) << "nothing looked up, nothing laid out";
  EXPECT_FLOAT_EQ(empty.GetAnchorY(), 0.0f);
  // Half of the reported height would be 16. The anchor staying at 0 shows that alignment does not
  // move a text that was never laid out.
  empty.SetVAlign(1);
  EXPECT_FLOAT_EQ(empty.GetAnchorY(), 0.0f);
}

TEST_F(TextContentTest, TextsComeFromTheTableByIdOrLiterally) {
  TRenderableString title("MENU_TITLE", &mFont);
  EXPECT_EQ(title.GetText(), L"Hotel\nGloamhall");
  EXPECT_FLOAT_EQ(title.GetTextHeight(), 32.0f);
  // An id without an entry becomes the visible text itself, while the id is still remembered.
  title.SetText("MENU_MISSING");
  EXPECT_EQ(title.GetText(), L"MENU_MISSING");
  EXPECT_EQ(title.GetTextId(), "MENU_MISSING");
  title.SetText("");
  EXPECT_EQ(title.GetText(), L"MENU_MISSING") << "an empty id keeps the text";
  // Text given directly replaces both the text and the id, and a run of blanks shrinks to one.
  title.SetTextW(L"two  blanks");
  EXPECT_EQ(title.GetText(), L"two blanks");
  EXPECT_TRUE(title.GetTextId().empty());
}

TEST_F(TextContentTest, EscapesAreUndoneOnceWhateverTheLayouts) {
  TRenderableString text("", &mFont);
  // Backslash, backslash, n: an escaped backslash followed by a letter n.
  text.SetTextW(L"a\\\\nb");
  EXPECT_EQ(text.GetText(), L"a\\nb");
  // After the first pass one backslash and an n remain. Another pass would take them for a line
  // break, giving two lines and a height of 32 instead of 16.
  text.SetWrapWidth(300.0f);
  text.SetWrapWidth(400.0f);
  text.SetText("");
  EXPECT_EQ(text.GetText(), L"a\\nb") << "a relayout never unescapes again";
  EXPECT_FLOAT_EQ(text.GetTextHeight(), 16.0f);
  text.Draw(&mGraphics, KitTransform2D());
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].text, L"a\\nb");
}

TEST_F(TextContentTest, AnchorsFollowTheAlignments) {
  struct Case {
    int h, v;
    // The anchor is the middle of the text block, not its edge. With a 100 wide block in a 200
    // wide box, left gives 50 and right gives 200 - 50 = 150; with a height of 16, top gives 8 and
    // bottom gives 100 - 8 = 92. The values 7 and 9 stand for no alignment, and the anchor then
    // sits at 50, 8.
    float anchorX, anchorY;
    // The start point moves half a wrap width left of the anchor for -1, stays on it for 0 and
    // moves half a width right for 1, so right-aligned text starts at 150 + 50 = 200. Vertically
    // it is the anchor less 8 plus 10, so 92 gives 94.
    float lineX, lineY;  // where the baseline's start point lands
  };
  // Box 200 x 100, wrap width 100, one line 16 high with its baseline 10
  // below its top.
  const Case cases[] = {
      {-1, 1, 50.0f, 8.0f, 0.0f, 10.0f},   {0, 1, 100.0f, 8.0f, 100.0f, 10.0f},
      {1, 1, 150.0f, 8.0f, 200.0f, 10.0f}, {-1, 0, 50.0f, 50.0f, 0.0f, 52.0f},
      {-1, 2, 50.0f, 92.0f, 0.0f, 94.0f},  {7, 9, 50.0f, 8.0f, 50.0f, 10.0f},
  };
  for (const Case& c : cases) {
    TRenderableString text("", &mFont);
    // The alignments must be set last: SetWrapWidth moves the anchor by itself, and SetSize does
    // not bring it up to date.
    text.SetWrapWidth(100.0f);
    text.SetTextW(L"abc");
    text.SetSize(200.0f, 100.0f);
    text.SetHAlign(c.h);
    text.SetVAlign(c.v);
    EXPECT_FLOAT_EQ(text.GetAnchorX(), c.anchorX) << c.h << " " << c.v;
    EXPECT_FLOAT_EQ(text.GetAnchorY(), c.anchorY) << c.h << " " << c.v;
    // Records pile up across draws, so without this the count of one line would fail from the
    // second case on.
    mGraphics.Clear();
    text.Draw(&mGraphics, KitTransform2D());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_FLOAT_EQ(Lines()[0].x, c.lineX) << c.h << " " << c.v;
    EXPECT_FLOAT_EQ(Lines()[0].y, c.lineY) << c.h << " " << c.v;
    EXPECT_EQ(Lines()[0].justification, c.h);
  }
}

TEST_F(TextContentTest, WrappedLinesAndTheBoxEdges) {
  TRenderableString text("", &mFont);
  text.SetWrapWidth(100.0f);
  // At 10 units a character, "aaaa bbbb" takes 90 of the 100 units and adding " cccc" would take
  // 140, so the break falls before the last word.
  text.SetTextW(L"aaaa bbbb cccc");
  EXPECT_FLOAT_EQ(text.GetTextHeight(), 32.0f);
  text.SetSize(100.0f, 20.0f);
  text.SetHAlign(-1);
  text.SetVAlign(0);
  EXPECT_FLOAT_EQ(text.GetAnchorY(), 0.0f) << "taller than the box: centred on its top edge";
  text.Draw(&mGraphics, KitTransform2D::MakeTranslation(300.0f, 200.0f));
  const std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Only the first nine characters are compared, so a blank kept at the break does not matter.
  EXPECT_EQ(lines[0].text.substr(0, 9), L"aaaa bbbb");
  EXPECT_EQ(lines[1].text, L"cccc");
  EXPECT_FLOAT_EQ(lines[0].x, 300.0f);
  // The anchor is 0 and the block is 32 high, so its top lies 16 above the box. The first baseline
  // is 10 below that, at 194, and the second at 210.
  EXPECT_FLOAT_EQ(lines[0].y, 200.0f - 16.0f + 10.0f);
  EXPECT_FLOAT_EQ(lines[1].y, lines[0].y + 16.0f);
}

TEST_F(TextContentTest, WrapWidthCentresTheAnchorUntilTheNextAlignment) {
  TRenderableString text("", &mFont);
  text.SetTextW(L"abc");
  text.SetSize(400.0f, 50.0f);
  text.SetHAlign(1);
  // Setting the wrap width puts the anchor at half of it, 150, whatever alignment was chosen
  // before. Only the later SetHAlign takes the box into account again: 500 - 150 = 350.
  text.SetWrapWidth(300.0f);
  EXPECT_FLOAT_EQ(text.GetAnchorX(), 150.0f);
  text.SetSize(500.0f, 50.0f);
  EXPECT_FLOAT_EQ(text.GetAnchorX(), 150.0f) << "SetSize moves nothing";
  text.SetHAlign(1);
  EXPECT_FLOAT_EQ(text.GetAnchorX(), 350.0f);
}

TEST_F(TextContentTest, ColourAndAlphaSource) {
  struct Case {
    float alpha;
    int drawnAlpha;
  };
  // The fader scales the text's own alpha of 200: 0.5 gives 100, and 0.001 gives 0.2, which ends
  // as 0. Even then a record is still drawn.
  const Case cases[] = {{0.5f, 100}, {0.001f, 0}, {1.0f, 200}};
  for (const Case& c : cases) {
    TRenderableString text("", &mFont);
    text.SetTextW(L"abc");
    text.SetColorRGBA(255, 0, 0, 200);
    auto fader = std::make_shared<TFader>();
    fader->SetAlpha(c.alpha);
    text.SetAlphaSource(fader);
    mGraphics.Clear();
    text.Draw(&mGraphics, KitTransform2D());
    ASSERT_EQ(Records().size(), 1u) << "no cut-off for texts";
    EXPECT_EQ(Records()[0].mState.color, Color(255, 0, 0, c.drawnAlpha)) << c.alpha;
    EXPECT_EQ(Records()[0].mState.font, &mFont);
  }
  TRenderableString text("", &mFont);
  text.SetTextW(L"abc");
  text.SetColor(Color(200, 200, 200, 255));
  // Each channel is scaled by the inherited one over 255, so white leaves 200 as it is and an
  // alpha of 51 turns 255 into 51.
  text.SetInheritedColor(Color(255, 255, 255, 51));
  EXPECT_EQ(text.GetCombinedColor(), Color(200, 200, 200, 51));
}

TEST_F(TextContentTest, NothingToDrawLeavesTheContextAlone) {
  TRenderableString empty("", &mFont);
  TRenderableString fontless("MENU_TITLE", nullptr);
  // An unusual colour, so that a draw which set its own colour before finding nothing to draw
  // would show up.
  mGraphics.SetColor(Color(1, 2, 3, 4));
  empty.Draw(&mGraphics, KitTransform2D());
  fontless.Draw(&mGraphics, KitTransform2D());
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(mGraphics.GetColor(), Color(1, 2, 3, 4));
}

TEST_F(TextContentTest, CloneGetsItsOwnFader) {
  TRenderableString text("MENU_TITLE", &mFont);
  auto fader = std::make_shared<TFader>();
  fader->SetAlpha(0.5f);
  text.SetAlphaSource(fader);
  // Clone hands over a raw pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<TClipContent> copy(text.Clone());
  auto* clone = static_cast<TRenderableString*>(copy.get());
  EXPECT_EQ(clone->GetText(), text.GetText());
  ASSERT_TRUE(clone->GetAlphaSource());
  // With a shared fader, fading one text would fade the other too. The copy starts from the same
  // alpha but is a separate object.
  EXPECT_NE(clone->GetAlphaSource(), fader);
  EXPECT_FLOAT_EQ(clone->GetAlphaSource()->GetAlpha(), 0.5f);
}

}  // namespace
}  // namespace Kit
