/*
 * Checks the helpers that write text, colour, alpha and tint into clips, and the parsers for
 * display text and bit masks. The fixture builds a scene whose clips differ in name and kind of
 * content, so a test can change one clip and read from its siblings how far the change went. The
 * text and mask tests need no scene and run on plain values.
 */
#include "menu/ClipUiHelpers.h"

#include "support/AnimationTestSupport.h"
#include "animation/TImageExRenderable.h"
#include "animation/TRenderableString.h"
#include "clip/Clip.h"
#include "clip/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kit {
namespace {

// Characters 10 wide, lines 16 high.
class TallFont : public KitTest::FixedMetricsFont {
 public:
  TallFont() : FixedMetricsFont(10.0f, 16.0f) { mFontHeight = 16; }
};

struct ClipUiFixture : ::testing::Test, KitTest::ContentFixture {
  void SetUp() override {
    app->mStrings["TXT_PLAY"] = L"Play";
    // Text keys are looked up in the application's string table, so the application must be
    // registered before a test sets a text by key.
    mRegistry.SetApplication(app);
    scene = Scene::Create();
    scene->mRoot = Clip::Create("_root", scene);
    label = scene->mRoot->AddChild(std::make_shared<TRenderableString>(), "Label");
    shadow = scene->mRoot->AddChild(std::make_shared<TRenderableString>(), "LabelShadow");
    outline = scene->mRoot->AddChild(std::make_shared<TRenderableString>(), "LabelShadowLeft");
    // Starts with the label's name but doesn't end in a shadow suffix, so it must stay untouched
    // when the label changes.
    other = scene->mRoot->AddChild(std::make_shared<TRenderableString>(), "LabelGlow");
    // An image clip with a text sibling named as its shadow: it shows whether a helper goes on to
    // the siblings when the clip itself can't take text.
    picture = scene->mRoot->AddChild(std::make_shared<TImageExRenderable>(), "Picture");
    pictureShadow = scene->mRoot->AddChild(std::make_shared<TRenderableString>(), "PictureShadow");
  }
  // Works on text clips only; the cast gives null for an image such as Picture.
  static std::wstring Shown(const ClipPtr& clip) {
    return std::dynamic_pointer_cast<TRenderableString>(clip->GetContent())->GetText();
  }

  std::shared_ptr<KitTest::TextTableApp> app = std::make_shared<KitTest::TextTableApp>();
  std::shared_ptr<Scene> scene;
  ClipPtr label, shadow, outline, other, picture, pictureShadow;
};

}  // namespace

TEST_F(ClipUiFixture, ShadowSiblingsFollowTheText) {
  SetTextKeyWithShadows("TXT_PLAY", label);
  EXPECT_EQ(Shown(label), L"Play");
  EXPECT_EQ(Shown(shadow), L"Play");
  EXPECT_EQ(Shown(outline), L"Play");
  EXPECT_EQ(Shown(other), L"") << "only the nine suffixes are siblings";
  SetTextKeyWithShadows("", label);
  EXPECT_EQ(Shown(label), L"");
  EXPECT_EQ(Shown(shadow), L"");
  EXPECT_EQ(Shown(outline), L"");

  // Must come before the path form below, which fills the same sibling and would hide a wrong
  // write here.
  SetTextWithShadows(L"x", picture);
  EXPECT_EQ(Shown(pictureShadow), L"") << "a clip without text changes nothing";
  SetChildTextWithShadows("Picture", L"x", *scene);
  EXPECT_EQ(Shown(pictureShadow), L"x") << "the path form still updates the siblings";
  SetChildTextWithShadowsA("Label", "abc", *scene);
  EXPECT_EQ(Shown(shadow), L"abc");
}

TEST_F(ClipUiFixture, ColourAndAlphaReachTheContents) {
  SetClipColor(label, Color(10, 20, 30, 200));
  const auto text = std::dynamic_pointer_cast<TRenderableString>(label->GetContent());
  EXPECT_EQ(text->GetInheritedColor(), Color(10, 20, 30, 200));
  EXPECT_EQ(text->GetCombinedColor(), Color(10, 20, 30, 200)) << "the own colour is white";

  struct Case {
    float alpha;
    int byte;
  };
  // The alpha is clamped to 0..1 and the byte cut, not rounded: 0.5 * 255 = 127.5 gives 127, 1.7
  // gives 255 and -1 gives 0. Red, green and blue keep the values set before.
  for (const Case c : {Case{0.5f, 127}, Case{1.7f, 255}, Case{-1.0f, 0}}) {
    SetClipAlpha(c.alpha, label);
    EXPECT_EQ(text->GetInheritedColor(), Color(10, 20, 30, c.byte)) << c.alpha;
  }
  // Sets the alpha again because the loop ended at 0. The combined alpha is then 127 * 127 / 255 =
  // 63, whereas SetClipColor above let its 200 through unchanged.
  SetClipAlpha(0.5f, label);
  EXPECT_EQ(text->GetCombinedColor().mAlpha, 127 * 127 / 255) << "the byte is applied twice";

  SetClipTreeDrawMode(scene->mRoot, true);
  SetClipDrawMode(picture, false);
}

TEST_F(ClipUiFixture, TintReachesTheFirstAllImageLevel) {
  const auto image = [](const ClipPtr& parent, const char* name) {
    return parent->AddChild(std::make_shared<TImageExRenderable>(), name);
  };
  const auto inherited = [](const ClipPtr& c) {
    return std::dynamic_pointer_cast<TImageExRenderable>(c->GetContent())->GetInheritedColor();
  };
  const Color tint(1, 2, 3, 4);
  // All children images: they take the tint.
  auto flat = Clip::CreateDetached("flat");
  const ClipPtr p = image(flat, "p"), q = image(flat, "q");
  SetClipTint(flat, tint);
  EXPECT_EQ(inherited(p), tint);
  EXPECT_EQ(inherited(q), tint);

  // root: [group: [a: [a1], b], word]: a mixed level walks on without the
  // tint, the all-image level below it hands the tint to the level after.
  auto root = Clip::CreateDetached("root");
  const ClipPtr group = image(root, "group");
  const ClipPtr a = image(group, "a");
  const ClipPtr a1 = image(a, "a1");
  const ClipPtr b = image(group, "b");
  // The one child that isn't an image makes root's level mixed. Group is therefore passed over, a
  // and b form the first all-image level, and the tint lands on a1 below them.
  root->AddChild(std::make_shared<TRenderableString>(), "word");
  SetClipTint(root, tint);
  EXPECT_EQ(inherited(a1), tint);
  EXPECT_NE(inherited(a), tint);
  EXPECT_NE(inherited(b), tint);
  EXPECT_NE(inherited(group), tint);
}

TEST(ClipUiText, UnescapeAndSplit) {
  struct Case {
    std::wstring in, out;
  };
  // The text is read once from left to right and output isn't read again: three blanks become two,
  // as the first pair shrinks to one and the third stays, and an escaped backslash followed by n
  // stays a backslash and an n. The escape letter is case-sensitive.
  for (const Case& c :
       {Case{L"a\\nb", L"a\nb"}, Case{L"a\\\\b", L"a\\b"}, Case{L"a  b", L"a b"},
        Case{L"a   b", L"a  b"}, Case{L"\\\\n", L"\\n"}, Case{L"a\\Nb", L"a\\Nb"}}) {
    std::wstring text = c.in;
    UnescapeText(text);
    EXPECT_EQ(text, c.out) << std::string(c.in.begin(), c.in.end());
  }
  std::vector<std::wstring> lines;
  SplitLines(L"", lines);
  EXPECT_TRUE(lines.empty());
  SplitLines(L"one", lines);
  EXPECT_EQ(lines, std::vector<std::wstring>{L"one"});
  // Each line is trimmed, and the result replaces what the vector held, so "one" from the call
  // before is gone.
  SplitLines(L" a \n b ", lines);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"b"}));
  // A separator at the end yields a last, empty piece: two commas give three parts.
  SplitWString(L"a,b,", L",", false, lines);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"b", L""}));
  EXPECT_EQ(TrimWide(L" \t\r\n"), L"");
}

TEST(ClipUiText, MeasuresEveryLine) {
  TallFont font;
  // The escaped break counts as a real one: lines of 3 and 5 characters give the longer width, 5 *
  // 10 = 50, and a height of 2 * 16 = 32.
  const auto [w, h] = MeasureMultilineText(&font, L"abc\\nabcde");
  EXPECT_FLOAT_EQ(w, 50.0f);
  EXPECT_FLOAT_EQ(h, 32.0f);
  EXPECT_EQ(MeasureMultilineText(nullptr, L"x"), std::make_pair(0.0f, 0.0f));
}

TEST(ClipUiMasks, ParseBitMaskTable) {
  struct Case {
    std::string text;
    int mask;
    bool ok;
  };
  // Digits are binary with the lowest bit last, and a dash is skipped, so "1-1" is 3. Only the
  // last 32 characters matter in the long rows: 33 ones still fill all the bits, which is -1 as an
  // int, and the leading 2 of the last row is never reached, though a 2 within range fails.
  const Case cases[] = {
      {"101", 5, true},
      {"1-1", 3, true},
      {"", -1, false},
      {"   ", -1, false},
      {"1021", -1, false},
      {"1111100000", 0x3E0, true},
      {std::string(33, '1'), -1, true},
      {"2" + std::string(32, '0'), 0, true},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a mask left unwritten shows up. Failure writes -1,
    // which is also the valid mask with all bits set, so only the return value tells the two
    // apart.
    int mask = 99;
    EXPECT_EQ(ParseBitMask(c.text, mask), c.ok) << c.text;
    EXPECT_EQ(mask, c.mask) << c.text;
  }
}

}  // namespace Kit
