/*
 * Loads SimpleFont objects from short text descriptions and a small glyph image, then checks how
 * they measure, what they draw and which descriptions they refuse. SetUp has to register the
 * renderer and the resource manager before any font is loaded, because the glyph image is created
 * through them. A test then writes a description, loads it by its relative path and either asks
 * for widths and metrics or draws and reads the calls the renderer recorded. Plain text shows up
 * there as DrawImageRects and scaled text as DrawImageInstances. The last test goes through a
 * manifest and the resource manager instead of calling Load itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "app/core/KitVector2.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "resources/SimpleFont.h"
#include "support/ImageMaker.h"
#include "support/ImageMemoryBackend.h"
#include "support/RecordingRenderer.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"

using Kit::Color;
using Kit::Graphics;
using Kit::ImageInstance;
using Kit::ImageRect;
using Kit::KitTransform2D;
using Kit::KitVector2;
using Kit::SimpleFont;

namespace {

// A recording renderer whose images really read their files, so a font's
// glyph image has its size and pixels.
class GlyphRenderer : public KitTest::RecordingRenderer {
 public:
  std::shared_ptr<Kit::Image> CreateImage() override {
    return std::make_shared<KitTest::ImageMemoryImage>();
  }
};

// Space, A, B and "_" with the advances 5, 9, 9 and 4, cut from a 24 by 12
// glyph image; one kerning pair and one kerning value that must not count.
const char* const kDescription =
    "Define CharList\n"
    "(' ', 'A', \"B\", '_')\n"
    "\n"
    "Define WidthList\n"
    "(5, 9,\n 9, 4)\n"
    "Define RectList\n"
    "((0, 0, 4, 10), (4, 0, 8, 12), (12, 0, 8, 12), (20, 0, 4, 2))\n"
    "Define OffsetList\n"
    "((0, 0), (1, 2), (0, 2), (0, 12))\n"
    "Define KerningPairs\n"
    "('A', 'B');\n"
    "Define KerningValues\n"
    "(-3);\n"
    "CreateLayer               Main;\n"
    "LayerSetImage Main 'glyphs';\n"
    "LayerSetAscent Main 12;\n"
    "LayerSetAscentPadding Main 1;\n"
    "LineSpacingOffset Main 3;\n"
    "LayerSetPointSize Main 14;\n";

// The same font without "_".
const char* const kNoUnderscore =
    "Define CharList\n"
    "(' ', 'A', 'B')\n"
    "Define WidthList\n"
    "(5, 9, 9)\n"
    "Define RectList\n"
    "((0, 0, 4, 10), (4, 0, 8, 12), (12, 0, 8, 12))\n"
    "Define OffsetList\n"
    "((0, 0), (1, 2), (0, 2))\n"
    "CreateLayer               Main;\n"
    "'glyphs' LayerSetAscent Main 12; LayerSetAscentPadding Main 0;\n"
    "LineSpacingOffset Main 0; LayerSetPointSize Main 14;\n";

// Swaps each occurrence of from, which must not be empty. If from does not occur, the text comes
// back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text. When "\n" becomes "\r\n", searching from the same
  // place would find the new "\n" again and never end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Gives each test its own folder, registry, renderer and resource manager, so glyph images and
// recorded calls do not carry over from one test to the next.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_shared<GlyphRenderer>();
    registry.SetRenderer(renderer);
    registry.SetResourceManager(std::make_shared<Kit::ResourceManager>());
    std::filesystem::create_directories(folder.File("fonts"));
    // One colour throughout, with a different value in each channel, so a test can tell which
    // channel became the alpha.
    KitTest::TestPicture picture{24, 12, std::vector<std::uint32_t>(24 * 12, 0xFF102030u)};
    // The file name starts with an underscore while the descriptions say just 'glyphs': loading
    // has to find it under this name.
    ASSERT_TRUE(KitTest::WriteBytes(folder.File("fonts/_glyphs.tga"), KitTest::MakeTga(picture)));
  }

  // Writes the bytes as they are, which the tests of encodings and line ends rely on, and returns
  // the relative path that Load takes. A second call with the same name overwrites the file.
  std::string WriteDescription(const std::string& name, const std::string& bytes) {
    const std::string path = "fonts/" + name + ".txt";
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    // The same holds for Loaded.
    EXPECT_TRUE(KitTest::WriteFileBytes(folder.File(path), bytes));
    return path;
  }

  // A font loaded from the description, the test failing when it does not
  // load.
  std::shared_ptr<SimpleFont> Loaded(const std::string& bytes, float scaleX = 1.0f,
                                     float scaleY = 1.0f) {
    auto font = std::make_shared<SimpleFont>();
    // Set ahead of Load, as the tests also do with SetUpper and SetCorrectCharWidths.
    font->SetCorrectionScale(scaleX, scaleY);
    EXPECT_TRUE(font->Load("FONT_TEST", WriteDescription("test", bytes)));
    return font;
  }

  // Tests check the result for null before using it, as a draw may record no such call.
  const KitTest::RendererCall* LastRects() const { return renderer->Last("DrawImageRects"); }

  // Declared first and so destroyed last, after the registry and the fixture's hold on the
  // renderer are gone.
  KitTest::TempFolder folder{true};
  KitTest::TestRegistry registry;
  std::shared_ptr<GlyphRenderer> renderer;
};

TEST_F(FontTest, MeasuresByAdvancesIgnoringKerning) {
  const auto font = Loaded(kDescription);
  // The description kerns A and B by -3, which would make this 29 instead of 32.
  EXPECT_FLOAT_EQ(font->StringWidth(L"AB A"), 9 + 9 + 5 + 9);
  EXPECT_FLOAT_EQ(font->CharWidth(L'B'), 9.0f);
  EXPECT_FLOAT_EQ(font->CharWidthKern(L'B', L'A'), 9.0f);

  const auto half = Loaded(kDescription, 0.5f, 1.0f);
  // Half of 32. The single advances become 4.5 and 2.5 and are not rounded to whole pixels.
  EXPECT_FLOAT_EQ(half->StringWidth(L"AB A"), 16.0f);
}

TEST_F(FontTest, MetricsComeFromLayerAndGlyphs) {
  // The height is the lowest glyph bottom (offset 12 + height 2 of "_", or
  // 2 + 12 of A), never a layer value.
  const auto font = Loaded(kDescription);
  EXPECT_FLOAT_EQ(font->GetAscent(), 12.0f);
  EXPECT_FLOAT_EQ(font->GetAscentPadding(), 1.0f);
  EXPECT_FLOAT_EQ(font->GetHeight(), 14.0f);
  // What is left of the height below the ascent: 14 - 12.
  EXPECT_FLOAT_EQ(font->GetDescent(), 2.0f);
  EXPECT_FLOAT_EQ(font->GetLineSpacingOffset(), 3.0f);
  // Height and line spacing offset together, 14 + 3. The ascent padding of 1 is not part of it.
  EXPECT_FLOAT_EQ(font->GetLineSpacing(), 17.0f);

  // Only the vertical scale is halved, and it reaches each of these metrics: 12 to 6, 2 to 1 and
  // 17 to 8.5.
  const auto scaled = Loaded(kDescription, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(scaled->GetAscent(), 6.0f);
  EXPECT_FLOAT_EQ(scaled->GetDescent(), 1.0f);
  EXPECT_FLOAT_EQ(scaled->GetLineSpacing(), 8.5f);
}

TEST_F(FontTest, UpperCaseFontMeasuresLowerCaseAsCapitals) {
  auto font = std::make_shared<SimpleFont>();
  font->SetUpper(true);
  ASSERT_TRUE(font->Load("FONT_TEST", WriteDescription("upper", kDescription)));
  // Measured as "AB": 9 + 9.
  EXPECT_FLOAT_EQ(font->StringWidth(L"ab"), 18.0f);
  // HasChar does not turn letters into capitals, so it says no to a letter that can still be
  // measured.
  EXPECT_FALSE(font->HasChar(L'a'));
  EXPECT_TRUE(font->HasChar(L'A'));
}

TEST_F(FontTest, CorrectedWidthsCoverTheGlyph) {
  // Both glyphs are 10 wide with an advance of 8. A starts at offset 2 and B at offset 11, which
  // is past its own advance.
  const std::string description =
      "Define CharList\n('A', 'B')\n"
      "Define WidthList\n(8, 8)\n"
      "Define RectList\n((0, 0, 10, 10), (0, 0, 10, 10))\n"
      "Define OffsetList\n((2, 0), (11, 0))\n"
      "CreateLayer               Main;\n"
      "'glyphs' LayerSetAscent Main 10; LayerSetAscentPadding Main 0; LineSpacingOffset Main 0; "
      "LayerSetPointSize Main 10;\n";
  auto font = std::make_shared<SimpleFont>();
  font->SetCorrectCharWidths(true);
  ASSERT_TRUE(font->Load("FONT_TEST", WriteDescription("wide", description)));
  // A's glyph ends at 2 + 10 = 12, beyond its advance of 8, and the width becomes one more than
  // that end.
  EXPECT_FLOAT_EQ(font->CharWidth(L'A'), 13.0f);
  // B keeps its advance of 8 although its glyph ends at 11 + 10 = 21.
  EXPECT_FLOAT_EQ(font->CharWidth(L'B'), 8.0f);
}

TEST_F(FontTest, LacksCharacterMeasuresZero) {
  const auto font = Loaded(kDescription);
  EXPECT_FLOAT_EQ(font->StringWidth(L"A?"), 9.0f);
  EXPECT_FALSE(font->HasChar(L'?'));
}

TEST_F(FontTest, GlyphImageSitsBesideDescriptionWithItsOwnAlpha) {
  const auto font = Loaded(kDescription);
  Graphics g;
  std::wstring text = L"A";
  // The default transform leaves the text unscaled, which takes the path that draws rectangles.
  font->DrawString(&g, 0.0f, 0.0f, KitTransform2D(), text, Color(255, 255, 255, 255));
  const KitTest::RendererCall* const call = LastRects();
  ASSERT_NE(call, nullptr);
  auto* const image = static_cast<Kit::Image*>(const_cast<void*>(call->object));
  EXPECT_FLOAT_EQ(image->GetWidth(), 24.0f);
  EXPECT_FLOAT_EQ(image->GetHeight(), 12.0f);
  // The file's first colour channel (blue 0x30) is its alpha.
  std::vector<std::uint32_t> pixels(24 * 12);
  // The size is given in bytes, four for each pixel.
  ASSERT_TRUE(image->GetBits(pixels.data(), static_cast<int>(pixels.size() * 4)));
  // The pixel 0xFF102030 keeps its three colour channels and gets 0x30 in place of its alpha of
  // 0xFF.
  EXPECT_EQ(pixels[0], 0x30102030u);
  // The image is known to the resource manager by the description's folder and the underscored
  // name, without an ending.
  EXPECT_TRUE(Kit::System::GetResourceManager()->HasImage("fonts/_glyphs"));
}

TEST_F(FontTest, DrawsWholePixelGlyphRectangles) {
  const auto font = Loaded(kDescription);
  renderer->SetVirtualScale(2.0f, 2.0f);
  renderer->SetClipRect(0.0f, 0.0f, 100.0f, 50.0f);
  Graphics g;
  g.SetTranslation(5.0f, 0.0f);
  // Clears away the calls made while setting up, so the clip rectangles found below come from the
  // draw itself.
  renderer->ClearCalls();

  std::wstring text = L"AB";
  font->DrawString(&g, 10.0f, 20.0f, KitTransform2D::MakeTranslation(1.0f, 2.0f), text,
                   Color(255, 0, 0, 128));

  const KitTest::RendererCall* const call = LastRects();
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->rects.size(), 2u);
  // Pen at (5 + 10 + 1) x 2 and baseline (20 + 2) x 2, in device pixels;
  // rectangles keep the glyph image's own size.
  const ImageRect& a = call->rects[0];
  // The pen is at 16 x 2 = 32 and A's own offset adds 1, which is not scaled.
  EXPECT_FLOAT_EQ(a.x, 33.0f);
  // Baseline 44, A's offset 2 down, less the ascent of 12, so the glyph's top is at 34.
  EXPECT_FLOAT_EQ(a.y, 44.0f + 2.0f - 12.0f);
  EXPECT_FLOAT_EQ(a.width, 8.0f);
  EXPECT_FLOAT_EQ(a.height, 12.0f);
  // Source positions are fractions of the 24 by 12 glyph image, where A starts 4 pixels in.
  EXPECT_FLOAT_EQ(a.srcX, 4.0f / 24.0f);
  EXPECT_FLOAT_EQ(a.srcY, 0.0f);
  EXPECT_FLOAT_EQ(a.srcW, 8.0f / 24.0f);
  EXPECT_FLOAT_EQ(a.srcH, 1.0f);
  // The colour is packed with alpha on top: 128 is 0x80, followed by the full red.
  EXPECT_EQ(a.color, 0x80FF0000u);
  const ImageRect& b = call->rects[1];
  // A's advance of 9 is added without the scale of 2. The kerning of -3 between A and B is left
  // out here as it is when measuring.
  EXPECT_FLOAT_EQ(b.x, 32.0f + 9.0f);
  EXPECT_FLOAT_EQ(b.y, 34.0f);
  EXPECT_FLOAT_EQ(b.srcX, 12.0f / 24.0f);

  // The draw ran unscaled with the clip in device pixels; everything is
  // back afterwards.
  const KitTest::RendererCall* const clip = renderer->Last("SetClipRect");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(renderer->GetVirtualScale().x, 2.0f);
  EXPECT_EQ(renderer->GetClipRect(), Kit::TRect<float>(0.0f, 0.0f, 100.0f, 50.0f));
  EXPECT_EQ(g.GetTranslationX(), 5.0f);
  bool sawDeviceClip = false;
  for (const KitTest::RendererCall& c : renderer->Calls()) {
    // The clip of 100 by 50 times the scale of 2. It is looked for among all recorded calls
    // because the last one puts the old clip back.
    if (c.op == "SetClipRect" && c.numbers == std::vector<double>{0.0, 0.0, 200.0, 100.0})
      sawDeviceClip = true;
  }
  EXPECT_TRUE(sawDeviceClip);
  EXPECT_EQ(text, L"AB");
}

TEST_F(FontTest, TransformedTextDrawsCentredInstances) {
  const auto font = Loaded(kDescription);
  Graphics g;
  renderer->ClearCalls();
  std::wstring text = L"AB";
  // A transform that scales sends the text down the other path, one instance for each glyph.
  font->DrawString(&g, 10.0f, 20.0f, KitTransform2D::MakeScale(2.0f, 2.0f), text,
                   Color(255, 255, 255, 255));

  const KitTest::RendererCall* const call = renderer->Last("DrawImageInstances");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->instances.size(), 2u);
  // A's centre: offset 1 + pen 10 + 8 / 2 across, offset 2 + (20 - 12) +
  // 12 / 2 down; then the transform doubles it.
  const ImageInstance& a = call->instances[0];
  const KitVector2 centre = a.transform.GetTranslation();
  EXPECT_FLOAT_EQ(centre.x, 30.0f);
  EXPECT_FLOAT_EQ(centre.y, 32.0f);
  // The instance keeps the glyph's own size, as the doubling is already in its transform.
  EXPECT_FLOAT_EQ(a.width, 8.0f);
  EXPECT_FLOAT_EQ(a.height, 12.0f);
  EXPECT_FLOAT_EQ(a.srcX, 4.0f / 24.0f);
  const KitVector2 second = call->instances[1].transform.GetTranslation();
  // The pen has moved to 10 + 9 = 19, and half of B's width of 8 adds 4, giving 23 before
  // doubling.
  EXPECT_FLOAT_EQ(second.x, (19.0f + 4.0f) * 2.0f);
  EXPECT_EQ(renderer->CountOf("DrawImageRects"), 0);
}

TEST_F(FontTest, FaintColourDrawsNothing) {
  const auto font = Loaded(kDescription);
  Graphics g;
  renderer->ClearCalls();
  std::wstring text = L"A";
  // Alpha 2 is the highest value tested that draws nothing, and 3 is already drawn. The count is
  // not reset in between, so it goes from 0 to 1.
  font->DrawString(&g, 0.0f, 0.0f, KitTransform2D(), text, Color(255, 255, 255, 2));
  EXPECT_EQ(renderer->CountOf("DrawImageRects"), 0);
  font->DrawString(&g, 0.0f, 0.0f, KitTransform2D(), text, Color(255, 255, 255, 3));
  EXPECT_EQ(renderer->CountOf("DrawImageRects"), 1);
}

TEST_F(FontTest, LackingCharacterDrawsUnderscoresFromACopy) {
  const auto font = Loaded(kDescription);
  Graphics g;
  std::wstring text = L"A?";
  font->DrawString(&g, 0.0f, 0.0f, KitTransform2D(), text, Color(255, 255, 255, 255));
  const KitTest::RendererCall* const call = LastRects();
  ASSERT_NE(call, nullptr);
  // One rectangle for A and eighteen underscores for the single missing character.
  ASSERT_EQ(call->rects.size(), 19u);
  EXPECT_FLOAT_EQ(call->rects[1].srcX, 20.0f / 24.0f);
  // The last of the eighteen stands behind A's advance of 9 and seventeen underscores of 4 each,
  // at 77.
  EXPECT_FLOAT_EQ(call->rects[18].x, 9.0f + 17 * 4.0f);
  // The caller's text is not rewritten; the character now stands for "_".
  EXPECT_EQ(text, L"A?");
  EXPECT_TRUE(font->HasChar(L'?'));
  // The width of one underscore, not of the eighteen drawn the first time.
  EXPECT_FLOAT_EQ(font->StringWidth(L"?"), 4.0f);
}

TEST_F(FontTest, LackingCharacterWithoutUnderscoreTakesLowestGlyphNextTime) {
  const auto font = Loaded(kNoUnderscore);
  Graphics g;
  std::wstring text = L"?A";
  font->DrawString(&g, 0.0f, 0.0f, KitTransform2D(), text, Color(255, 255, 255, 255));
  ASSERT_NE(LastRects(), nullptr);
  ASSERT_EQ(LastRects()->rects.size(), 1u);
  EXPECT_FLOAT_EQ(LastRects()->rects[0].srcX, 4.0f / 24.0f);

  font->DrawString(&g, 0.0f, 0.0f, KitTransform2D(), text, Color(255, 255, 255, 255));
  ASSERT_EQ(LastRects()->rects.size(), 2u);
  // The space, lowest code of the font, stands in.
  EXPECT_FLOAT_EQ(LastRects()->rects[0].srcX, 0.0f);
  EXPECT_FLOAT_EQ(LastRects()->rects[0].width, 4.0f);
  EXPECT_FLOAT_EQ(LastRects()->rects[1].x, 5.0f + 1.0f);
}

TEST_F(FontTest, ListsLongerThanTheCharactersAreCut) {
  // The font has three characters but gets eight widths, five rectangles and six offsets. The
  // entries past the third have no character to belong to.
  const std::string description =
      Replace(Replace(kNoUnderscore, "(5, 9, 9)", "(5, 9, 9, 7, 7, 7, 7, 7)"), "(12, 0, 8, 12))",
              "(12, 0, 8, 12), (1, 1, 1, 1), (2, 2, 2, 2))");
  const auto font = Loaded(Replace(description, "(0, 2))", "(0, 2), (3, 3), (4, 4), (5, 5))"));
  // 9 + 9 + 5, from the first three widths alone.
  EXPECT_FLOAT_EQ(font->StringWidth(L"AB "), 23.0f);
  EXPECT_FLOAT_EQ(font->GetHeight(), 14.0f);
}

TEST_F(FontTest, ReadsQuotesAndParenthesesInUtf16AndUtf8) {
  // The characters include the very signs that delimit the lists, and one outside ASCII. There is
  // no rectangle or offset list, and the font still loads and can be measured.
  const std::wstring description =
      L"Define CharList\n('\"', \"'\", '(', ')', '\x017B')\n"
      L"Define WidthList\n(0x1, 2, 3, 4, 5)\n"
      L"CreateLayer               Main;\n"
      L"'glyphs' LayerSetAscent Main 10; LayerSetAscentPadding Main 0x0A; LineSpacingOffset Main "
      L"-2; "
      L"LayerSetPointSize Main 9;\n";
  // The same text in three byte forms, each of which must give the same font.
  const std::string encodings[] = {KitTest::Utf16LEBytes(description, true),
                                   KitTest::Utf8Bytes(description, true),
                                   KitTest::Utf8Bytes(description, false)};
  for (const std::string& bytes : encodings) {
    const auto font = Loaded(bytes);
    // The widths 1 to 5 add up to 15. The first is written 0x1 directly after the parenthesis and
    // is read as hexadecimal.
    EXPECT_FLOAT_EQ(font->StringWidth(L"\"'()\x017B"), 15.0f);
    EXPECT_FLOAT_EQ(font->GetAscent(), 10.0f);
    // Hexadecimal only straight after the separator: " 0x0A" reads as 0.
    EXPECT_FLOAT_EQ(font->GetAscentPadding(), 0.0f);
    // A minus sign after the blank is read as part of the number.
    EXPECT_FLOAT_EQ(font->GetLineSpacingOffset(), -2.0f);
  }
}

TEST_F(FontTest, CrLfLinesLoadButNotACrLfKerningList) {
  // This description has no kerning lists. Loaded itself already expects the load to succeed.
  EXPECT_NE(Loaded(Replace(kNoUnderscore, "\n", "\r\n")), nullptr);

  // The fuller description, which does have kerning lists, is refused with the same line ends.
  auto font = std::make_shared<SimpleFont>();
  EXPECT_FALSE(
      font->Load("FONT_TEST", WriteDescription("crlf", Replace(kDescription, "\n", "\r\n"))));
}

struct BadDescription {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores, and no
  // two rows may share one.
  const char* name;
  std::string bytes;
};

class BadFontTest : public FontTest, public ::testing::WithParamInterface<BadDescription> {};

TEST_P(BadFontTest, FailsToLoad) {
  auto font = std::make_shared<SimpleFont>();
  // A font that cannot be read must report it through the return value. Nothing is checked about
  // the state of the object afterwards.
  EXPECT_FALSE(font->Load("FONT_TEST", WriteDescription("bad", GetParam().bytes)));
}

// Apart from the two texts that simply break off, each row changes one piece of kDescription. As
// that loads when left alone, the failure comes from the changed piece. The names quoted in the
// replacements have to match kDescription exactly, or the row would be a good font and fail the
// test.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadFontTest,
    ::testing::Values(
        BadDescription{"BlankAfterKeyword",
                       Replace(kDescription, "Define CharList\n", "Define CharList \n")},
        BadDescription{"UnknownStatement",
                       Replace(kDescription, "Define WidthList", "Define HeightList")},
        BadDescription{"LayerLineBlanks", Replace(kDescription, "CreateLayer               Main;",
                                                  "CreateLayer Main;")},
        BadDescription{"UnclosedCharacter", Replace(kDescription, "'_')", "'_)")},
        BadDescription{"EndInsideWidthList", "Define CharList\n('A')\nDefine WidthList\n(5, 9"},
        BadDescription{"EndInsideTuple", "Define CharList\n('A')\nDefine RectList\n((0, 0, 4"},
        BadDescription{"NumberOutOfRange", Replace(kDescription, "(5, 9,", "(5, 99999999999,")},
        // Values an int holds whose sums (offset + height, width + offset)
        // would overflow.
        BadDescription{"OffsetBeyondTheGlyphImage",
                       Replace(kDescription, "(0, 12))", "(0, 2147483647))")},
        BadDescription{"RectBeyondTheGlyphImage",
                       Replace(kDescription, "(20, 0, 4, 2))", "(20, 0, 2147483647, 2))")},
        BadDescription{"AdvanceBeyondTheGlyphImage", Replace(kDescription, "9, 4)", "9, -9000)")},
        BadDescription{"KerningValuesUnended", Replace(kDescription, "(-3);", "(-3)")},
        BadDescription{"NoImageName", Replace(kDescription, "'glyphs'", "glyphs")},
        BadDescription{"NoPointSize", Replace(kDescription, "LayerSetPointSize Main 14;", "")},
        BadDescription{"NoMainBeforeValue",
                       Replace(kDescription, "LineSpacingOffset Main 3;", "LineSpacingOffset 3;")},
        BadDescription{"NoGlyphImage", Replace(kDescription, "'glyphs'", "'missing'")}),
    [](const ::testing::TestParamInfo<BadDescription>& info) {
      return std::string(info.param.name);
    });

TEST_F(FontTest, MissingDescriptionFails) {
  auto font = std::make_shared<SimpleFont>();
  // A file that does not exist is a plain failure too, not an exception.
  EXPECT_FALSE(font->Load("FONT_TEST", "fonts/none.txt"));
}

// The manager builds fonts from the manifest's settings and names the file
// of one that fails.
TEST_F(FontTest, ResourceManagerLoadsFontsOfAGroup) {
  WriteDescription("good", kDescription);
  // A single blank after the keyword is enough to make this font fail, the same change as in the
  // BlankAfterKeyword row.
  WriteDescription("bad", Replace(kDescription, "Define CharList\n", "Define CharList \n"));
  ASSERT_TRUE(KitTest::WriteFileBytes(
      folder.File("resources.xml"),
      "<ResourceManifest><Resources id=\"Fonts\">"
      "<Font id=\"FONT_GOOD\" path=\"fonts/good.txt\" corScaleX=\"0.5\" upper=\"true\"/>"
      "<Font id=\"FONT_BAD\" path=\"fonts/bad.txt\"/>"
      "</Resources></ResourceManifest>"));
  // The manager that SetUp registered, so the fonts find the same renderer as in the other tests.
  Kit::ResourceManager& manager = *Kit::System::GetResourceManager();
  ASSERT_TRUE(manager.LoadResourceManifest("resources.xml")) << manager.GetErrorText();
  // One font of the group is bad, so the test looks at the error text and at the fonts themselves.
  manager.LoadGroup("Fonts");
  EXPECT_EQ(manager.GetErrorText(), "Failed to load font: fonts/bad.txt");
  // The bad font cannot be found, yet it does not keep the good one in the same group from being
  // used.
  EXPECT_EQ(manager.FindFont("FONT_BAD"), nullptr);
  Kit::Font* const font = manager.FindFont("FONT_GOOD");
  ASSERT_NE(font, nullptr);
  // Both settings from the manifest show here: upper measures "ab" as capitals, 9 + 9, and
  // corScaleX halves the sum.
  EXPECT_FLOAT_EQ(font->StringWidth(L"ab"), 9.0f);
  // The font carries the manifest's id as its name, and its path is the one written there.
  EXPECT_EQ(font->GetFontName(), "FONT_GOOD");
  EXPECT_EQ(font->GetFontPath(), "fonts/good.txt");
}

}  // namespace
