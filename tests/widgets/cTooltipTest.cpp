/*
 * Checks a tooltip's text measuring and its show clock with a fixed-width font, so that every
 * expected size can be worked out by hand. SetText looks up the id, splits or wraps the text and
 * computes the box from the font, margin, fixed width and background set before it. The clock is
 * separate: Show sets the end from the fade time and delay, and the owner moves the elapsed time
 * forward.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/System.h"
#include "support/SeededResources.h"
#include "support/TestRegistry.h"
#include "support/TextTableApp.h"
#include "widgets/cTooltip.h"

namespace {

// A text table and a registry whose resource manager holds two background
// images; the tooltip font measures every
// character 10 wide and spaces lines 16 apart.
class TooltipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mManager->AddImage("IMAGE_TALL", 100.0f, 40.0f);
    mManager->AddImage("IMAGE_FLAT", 100.0f, 10.0f);
    mRegistry.SetResourceManager(mManager);
    mTexts.SetStringW("TIP_ONE", L"Hello");
    // As a text table holds it: the break is escaped.
    mTexts.SetStringW("TIP_TWO", L"ab\\ncdef");
    mTexts.SetStringW("TIP_WORDS", L"hello world");
    Kit::cTooltip::sFont = &mFont;
    Kit::cTooltip::sMargin = 0.0f;
  }
  void TearDown() override {
    // Font and margin are static and shared by all tooltips. Without this reset, the next test
    // would inherit a pointer to a font destroyed with this fixture.
    Kit::cTooltip::sFont = nullptr;
    Kit::cTooltip::sMargin = 0.0f;
  }

  KitTest::TestRegistry mRegistry;
  KitTest::TextTableApp mTexts;
  std::shared_ptr<KitTest::SeededResourceManager> mManager =
      std::make_shared<KitTest::SeededResourceManager>();
  KitTest::FixedMetricsFont mFont{10.0f, 16.0f};
};

TEST_F(TooltipTest, MeasuresTheLookedUpText) {
  struct Case {
    const char* name;
    std::string id;
    std::string background;
    float fixedWidth;
    float margin;
    // Without a fixed width, each break is stored as a zero character. Such strings need an
    // explicit length, since building them from the literal alone would stop at the zero.
    std::wstring text;
    // Counts the zero-separated lines. With a fixed width the text stays one string, so this is 1
    // even when wrapping makes the box two lines high.
    int lines;
    float textWidth;
    // The text width plus the background's width: 50 + 100 = 150 for the tall image.
    float boxWidth;
    // The larger of text height and background height, so the 10-high image does not shrink a
    // 32-high text.
    float boxHeight;
    // Centres the text in a taller background: (40 - 16) / 2 = 12. It stays 0 when the background
    // is flatter than the text.
    float offsetY;
  };
  // "hello world" is 110 wide. A fixed width of 60 wraps it to two lines, 32 high; a margin of 60
  // raises the wrap limit to 120, so it fits on one line while the box stays 60 wide.
  const Case cases[] = {
      {"one line", "TIP_ONE", "", 0, 0, L"Hello", 1, 50, 50, 16, 0},
      {"escaped break", "TIP_TWO", "", 0, 0, std::wstring(L"ab\0cdef", 7), 2, 40, 40, 32, 0},
      {"unknown id shows the id", "NO_SUCH", "", 0, 0, L"NO_SUCH", 1, 70, 70, 16, 0},
      {"fixed width wraps", "TIP_WORDS", "", 60, 0, L"hello world", 1, 60, 60, 32, 0},
      {"margin widens the wrap", "TIP_WORDS", "", 60, 60, L"hello world", 1, 60, 60, 16, 0},
      {"fixed width keeps breaks", "TIP_TWO", "", 100, 0, L"ab\ncdef", 1, 100, 100, 32, 0},
      {"taller background centres", "TIP_ONE", "IMAGE_TALL", 0, 0, L"Hello", 1, 50, 150, 40, 12},
      {"flatter background", "TIP_TWO", "IMAGE_FLAT", 0, 0, std::wstring(L"ab\0cdef", 7), 2, 40,
       140, 32, 0},
  };
  for (const Case& c : cases) {
    Kit::cTooltip tip;
    Kit::cTooltip::sMargin = c.margin;
    tip.SetBackground(c.background);
    tip.SetFixedWidth(c.fixedWidth);
    tip.SetText(c.id);
    EXPECT_EQ(tip.GetTextId(), c.id) << c.name;
    EXPECT_EQ(tip.GetText(), c.text) << c.name;
    EXPECT_EQ(tip.GetLineCount(), c.lines) << c.name;
    EXPECT_FLOAT_EQ(tip.GetLineHeight(), 16.0f) << c.name;
    EXPECT_FLOAT_EQ(tip.GetTextWidth(), c.textWidth) << c.name;
    EXPECT_FLOAT_EQ(tip.GetBoxWidth(), c.boxWidth) << c.name;
    EXPECT_FLOAT_EQ(tip.GetBoxHeight(), c.boxHeight) << c.name;
    EXPECT_FLOAT_EQ(tip.GetTextOffsetY(), c.offsetY) << c.name;
  }
}

TEST_F(TooltipTest, WithoutAFontSetTextChangesNothing) {
  Kit::cTooltip::sFont = nullptr;
  Kit::cTooltip tip;
  // Nothing can be measured without a font, so the call leaves even the id unset.
  tip.SetText("TIP_ONE");
  EXPECT_EQ(tip.GetTextId(), "");
  EXPECT_EQ(tip.GetText(), L"");
  EXPECT_EQ(tip.GetLineCount(), 0);
  EXPECT_FLOAT_EQ(tip.GetBoxHeight(), 0.0f);
}

TEST_F(TooltipTest, BackgroundSetAndCleared) {
  Kit::cTooltip tip;
  tip.SetBackground("IMAGE_TALL");
  tip.SetText("TIP_ONE");
  ASSERT_NE(tip.GetBackground(), nullptr);
  EXPECT_EQ(tip.GetBackground(), mManager->GetImagePtr("IMAGE_TALL"));
  EXPECT_FLOAT_EQ(tip.GetBackgroundWidth(), 100.0f);
  EXPECT_FLOAT_EQ(tip.GetBackgroundHeight(), 40.0f);
  EXPECT_FLOAT_EQ(tip.GetTextOffsetY(), 12.0f);

  // An empty name drops the image and zeroes its sizes and the text offset at once. The text is
  // then set again before the box is checked, because that is where the box is measured.
  tip.SetBackground("");
  EXPECT_EQ(tip.GetBackground(), nullptr);
  EXPECT_FLOAT_EQ(tip.GetBackgroundWidth(), 0.0f);
  EXPECT_FLOAT_EQ(tip.GetBackgroundHeight(), 0.0f);
  EXPECT_FLOAT_EQ(tip.GetTextOffsetY(), 0.0f);
  tip.SetText("TIP_ONE");
  EXPECT_FLOAT_EQ(tip.GetBoxWidth(), 50.0f);
  EXPECT_FLOAT_EQ(tip.GetBoxHeight(), 16.0f);
}

// Times are 64-bit seconds: a fade of 0.1 kept as a float would put the end
// off by about 3e-9.
TEST_F(TooltipTest, ShowClockAndExpiry) {
  // The ways of ending a tooltip early that a case can try after Show.
  enum class Step { None, HideFading, HideAtOnce, HideNow };
  struct Case {
    const char* name;
    double fade;
    double delay;
    Step step;
    double advanceTo;  // elapsed set by the owner before the step; -1 keeps it
    double end;
    double elapsed;
    bool notExpired;
  };
  // The end is twice the fade plus the delay, so 0.5 and 2.0 give 3.0. A fading hide jumps to the
  // end minus one fade, 2.5; the other two jump to the end itself. Reaching the end already counts
  // as expired, so a zero-length showing expires immediately.
  const Case cases[] = {
      {"just shown", 0.1, 0.2, Step::None, -1, 2 * 0.1 + 0.2, 0.0, true},
      {"before the end", 0.5, 2.0, Step::None, 2.999, 3.0, 2.999, true},
      {"at the end", 0.5, 2.0, Step::None, 3.0, 3.0, 3.0, false},
      {"hide leaves the fade-out", 0.5, 2.0, Step::HideFading, 1.0, 3.0, 2.5, true},
      {"hide without fading", 0.5, 2.0, Step::HideAtOnce, 1.0, 3.0, 3.0, false},
      {"hide now", 0.5, 2.0, Step::HideNow, 1.0, 3.0, 3.0, false},
      {"no fade, no delay", 0.0, 0.0, Step::None, -1, 0.0, 0.0, false},
  };
  for (const Case& c : cases) {
    Kit::cTooltip tip;
    // Must precede Show, which works the fade time into the end.
    tip.SetFadeTime(c.fade);
    tip.Show(c.delay);
    EXPECT_TRUE(tip.IsVisible()) << c.name;
    if (c.advanceTo >= 0) tip.SetElapsed(c.advanceTo);
    switch (c.step) {
      case Step::None:
        break;
      case Step::HideFading:
        tip.Hide(true);
        break;
      case Step::HideAtOnce:
        tip.Hide(false);
        break;
      case Step::HideNow:
        tip.HideNow();
        break;
    }
    // Compared exactly, not within a tolerance, so precision lost in the stored times would fail
    // here.
    EXPECT_EQ(tip.GetEnd(), c.end) << c.name;
    EXPECT_EQ(tip.GetElapsed(), c.elapsed) << c.name;
    EXPECT_EQ(tip.IsNotExpired(), c.notExpired) << c.name;
  }
}

// A popup never shown counts as not expired, whatever its clock says.
TEST_F(TooltipTest, NeverShownIsNotExpired) {
  Kit::cTooltip tip;
  EXPECT_FALSE(tip.IsVisible());
  EXPECT_TRUE(tip.IsNotExpired());
  // Neither hiding nor a clock far past the end matters here, as expiry applies only once Show has
  // been called.
  tip.HideNow();
  EXPECT_TRUE(tip.IsNotExpired());
  tip.SetElapsed(10.0);
  EXPECT_TRUE(tip.IsNotExpired());
}

}  // namespace
