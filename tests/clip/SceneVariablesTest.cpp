/*
 * Follows scene text from its raw form to the values that clips use. The first tests put strings
 * into structured variables, value clips and XML attributes, and check both the converted value
 * and the returned flag, because a name can be found while its text does not convert. Later tests
 * carry attributes on into placement, alignment and colour, then look up clips by dotted path. The
 * last ones check an absolute translation made through a member pointer and random draws, which
 * repeat only because the shared generator is seeded just before them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/core/Random.h"
#include "app/core/XMLElement.h"
#include "clip/Clip.h"
#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/SceneReaders.h"
#include "clip/TClipVar.h"
#include "clip/sVar.h"
#include "clip/transform/TTransform.h"

using Kit::Clip;
using Kit::ClipBase;
using Kit::sNamedSubVar;
using Kit::sVar;

namespace {

// A non-null mSubVars is what makes a variable structured. The list keeps its order and its
// duplicates, so lookups can be tested on both.
sVar Struct(std::vector<sNamedSubVar> subs) {
  sVar v;
  v.mSubVars = std::make_shared<std::vector<sNamedSubVar>>(std::move(subs));
  return v;
}

using Attrs = std::vector<std::pair<std::string, std::string>>;

// An element whose attribute texts live as long as the element.
struct Element {
  explicit Element(Attrs attributes) : texts(std::move(attributes)) {
    // Binding by reference matters: the pointers handed over lead into texts itself. A copied pair
    // would leave them pointing at strings destroyed after each pass.
    for (const auto& [name, value] : texts) element.SetAttribute(name.c_str(), value.c_str());
  }
  // Declared before element, so the strings are built first and destroyed last. Changing one later
  // means setting its attribute again.
  Attrs texts;
  Kit::XMLElement element;
};

}  // namespace

TEST(SceneVariables, GettersAnswerTrueWheneverTheNameExists) {
  const sVar v = Struct({{"Count", "0x1F"},
                         {"Upper", "0X1F"},
                         {"Mixed", "12abc"},
                         {"Big", "99999999999"},
                         {"Flag", "TRUE"},
                         {"Yes", "yes"},
                         {"One", "1"},
                         {"Half", "0.5"},
                         {"Text", "L#kept"},
                         {"Count", "7"}});
  struct IntCase {
    const char* name;
    int expected;
    bool found;
  };
  // The first "Count" wins, so the result is 31 and not 7. "0X1F" stops at the capital X and gives
  // 0, while "12abc" gives its leading 12. "Big" overflows and takes the default -5, yet still
  // counts as found. Lookup respects case, so "count" is missing.
  const IntCase ints[] = {{"Count", 31, true}, {"Upper", 0, true},     {"Mixed", 12, true},
                          {"Big", -5, true},   {"Missing", -5, false}, {"count", -5, false}};
  for (const IntCase& c : ints) {
    int out = 0;
    EXPECT_EQ(v.GetInt(c.name, out, -5), c.found) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
  struct BoolCase {
    const char* name;
    bool defaultValue, expected, found;
  };
  // "yes" is no recognised boolean, so the result follows the default, shown with both defaults,
  // while the name still counts as found.
  const BoolCase bools[] = {{"Flag", false, true, true},
                            {"Yes", false, false, true},
                            {"Yes", true, true, true},
                            {"One", false, true, true},
                            {"Missing", true, true, false}};
  for (const BoolCase& c : bools) {
    // Starting from the opposite value makes a getter that never writes its output fail.
    bool out = !c.expected;
    EXPECT_EQ(v.GetBool(c.name, out, c.defaultValue), c.found) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
  float f = 0;
  EXPECT_TRUE(v.GetFloat("Half", f, 2.0f));
  EXPECT_EQ(f, 0.5f);
  EXPECT_TRUE(v.GetFloat("Yes", f, 2.0f));
  EXPECT_EQ(f, 0.0f) << "no number converts to 0";
  EXPECT_FALSE(v.GetFloat("Nope", f, 2.0f));
  EXPECT_EQ(f, 2.0f);
  std::string s;
  EXPECT_TRUE(v.GetString("Text", s, "d"));
  EXPECT_EQ(s, "L#kept") << "the getter copies the text unchanged";
  EXPECT_FALSE(v.GetString("Nope", s, "d"));
  EXPECT_EQ(s, "d");
}

TEST(SceneVariables, PlainVariableAnswersEveryGetterWithItsDefault) {
  // The text would convert to 16, but a plain variable has no sub-values to search, so its own
  // text never answers a getter.
  const sVar plain("0x10");
  int i = 0;
  std::string s;
  EXPECT_FALSE(plain.GetInt("anything", i, 3));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(plain.GetString("", s, "x"));
  EXPECT_EQ(s, "x");
}

TEST(SceneVariables, CopyOwnsItsSubValues) {
  sVar v = Struct({{"A", "1"}});
  v.mValue = "text";
  // mSubVars is a shared pointer, so a memberwise copy would share the list and the write below
  // would show up in v. The copy needs a list of its own.
  auto copy = sVar::CreateCopy(v);
  (*copy->mSubVars)[0].mValue = "2";
  int a = 0;
  v.GetInt("A", a, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(copy->mValue, "text");
  EXPECT_EQ(sVar::CreateCopy(sVar("p"))->mSubVars, nullptr);
}

TEST(SceneVariables, ClipVarHoldsOneValueInThreeForms) {
  const Kit::TClipVar fromFloat(-2.75f);
  EXPECT_EQ(fromFloat.mText, "-2.750000");
  // Conversion to an integer cuts towards zero: -2.75 gives -2, not -3.
  EXPECT_EQ(fromFloat.miValue, -2);
  EXPECT_EQ(fromFloat.mfValue, -2.75f);
  const Kit::TClipVar fromBool(true);
  EXPECT_EQ(fromBool.mText, "true");
  EXPECT_EQ(fromBool.miValue, 1);
  EXPECT_EQ(fromBool.mfValue, 1.0f);
  const Kit::TClipVar fromInt(-7);
  EXPECT_EQ(fromInt.mText, "-7");
  EXPECT_EQ(fromInt.mfValue, -7.0f);
  const Kit::TClipVar fromText("word");
  EXPECT_EQ(fromText.mText, "word");
  EXPECT_EQ(fromText.miValue, 0);
  // Casting a float outside the integer range is undefined in C++, so the value has to be limited
  // before the cast.
  const Kit::TClipVar huge(1e20f);
  EXPECT_EQ(huge.miValue, INT32_MAX) << "held at the end of the range";
  // Clone returns a raw pointer that the caller must own. The cast to a reference throws if the
  // clone has another type.
  std::unique_ptr<Kit::TClipContent> clone(Kit::TClipVar(3).Clone());
  EXPECT_EQ(dynamic_cast<Kit::TClipVar&>(*clone).mText, "3");
}

TEST(SceneVariables, AttributeReadersTreatEmptyAsAbsent) {
  Element e(Attrs{{"Empty", ""},
                  {"Mask", "1010"},
                  {"Spaced", "1 0 1"},
                  {"Long", ""},
                  {"Num", "0x10"},
                  {"F", "2.5"},
                  {"Junk", "ab2"},
                  {"B", "False"}});
  // 40 digits: eight 1s ahead of 32 digits whose last is bit 0.
  e.texts[3].second = "11111111" + std::string(31, '0') + "1";
  // Assigning the longer text can move the string's storage, so the pointer given at construction
  // may be stale and is set again.
  e.element.SetAttribute("Long", e.texts[3].second.c_str());

  std::uint32_t mask = 0;
  // Attribute names match without regard to case, unlike the sub-value names above. The digits are
  // binary: 1010 is 8 + 2 = 10.
  EXPECT_TRUE(Kit::ReadBitMaskAttribute(e.element, "mask", mask, 0xFFFFFFFFu));
  EXPECT_EQ(mask, 10u);
  // Spaces between digits are skipped, so this reads as 101, which is 5.
  EXPECT_TRUE(Kit::ReadBitMaskAttribute(e.element, "Spaced", mask, 0));
  EXPECT_EQ(mask, 5u);
  EXPECT_TRUE(Kit::ReadBitMaskAttribute(e.element, "Long", mask, 0));
  EXPECT_EQ(mask, 1u) << "only the last 32 digits count";
  EXPECT_FALSE(Kit::ReadBitMaskAttribute(e.element, "Empty", mask, 0xABCu));
  EXPECT_EQ(mask, 0xABCu);
  EXPECT_EQ(Kit::ParseBitMask("0100"), 4u);

  int i = 0;
  EXPECT_TRUE(Kit::ReadIntAttribute(e.element, "num", i, 9));
  EXPECT_EQ(i, 16);
  EXPECT_FALSE(Kit::ReadIntAttribute(e.element, "Empty", i, 9));
  EXPECT_EQ(i, 9);
  float f = 0;
  EXPECT_TRUE(Kit::ReadFloatAttribute(e.element, "F", f, 1));
  EXPECT_EQ(f, 2.5f);
  bool b = true;
  EXPECT_TRUE(Kit::ReadBoolAttribute(e.element, "b", b, true));
  EXPECT_FALSE(b);
  // False here also covers text that does not convert, whereas sVar::GetBool answers true for such
  // text.
  EXPECT_FALSE(Kit::ReadBoolAttribute(e.element, "Junk", b, true));
  EXPECT_TRUE(b);
  std::string s = "kept";
  // This reader takes no default and leaves the output as it was, so callers set their fallback
  // beforehand.
  EXPECT_FALSE(Kit::ReadStringAttribute(e.element, "Empty", s));
  EXPECT_EQ(s, "kept");
  EXPECT_TRUE(Kit::ReadStringAttribute(e.element, "junk", s));
  EXPECT_EQ(s, "ab2");
}

TEST(SceneVariables, SceneErrorKeepsAtMost255Characters) {
  try {
    // The limit counts bytes, not letters: the fixed part takes 26 bytes in UTF-8, since two of
    // its letters need two each, which leaves room for 229 of the 400 x's. The exception must hold
    // its own text, because the temporary string is gone when the handler runs.
    Kit::RaiseSceneError("Nie mogę otworzyć pliku %s", std::string(400, 'x').c_str());
    FAIL() << "no exception";
  } catch (const Kit::Scene::xSceneException& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.rfind("Nie mogę otworzyć pliku xxx", 0), 0u);
  }
}

TEST(SceneVariables, PlacementFlipsAndScalesBeforeItTurnsAndMoves) {
  Element e(Attrs{{"bFlipH", "true"},
                  {"scaleX", "2"},
                  {"rotate", "90"},
                  {"transx", "10"},
                  {"ScreenAlign", "center"},
                  {"ScreenVAlign", "bottom"},
                  {"scale", "3"}});
  Kit::ClipAttributes a;
  Kit::ReadClipAttributes(e.element, a);
  EXPECT_EQ(a.mScaleY, 3.0f) << "scale is the default of scaleY";
  Kit::TTransform t;
  Kit::ApplyClipPlacement(t, a);
  // scaleX overrides the common scale of 3 for x only, and the flip then negates it: (-2, 3).
  EXPECT_EQ(t.GetScale(), Kit::KitVector2(-2, 3));
  EXPECT_NEAR(t.GetRotation(), 1.5707964f, 1e-6);
  // Without an application the screen is 1024 by 768.
  EXPECT_EQ(t.GetPosition(), Kit::KitVector2(522, 768));

  // Alignment values do respect case: "Center" is not recognised and gives the same zero offset as
  // left.
  Element capital(Attrs{{"ScreenAlign", "Center"}});
  Kit::ClipAttributes left;
  Kit::ReadClipAttributes(capital.element, left);
  EXPECT_EQ(Kit::GetScreenAlignOffset(left), Kit::KitVector2(0, 0));
}

TEST(SceneVariables, ContentAlignmentMovesByHalfTheScaledSize) {
  Element e(Attrs{{"align", "right"}, {"valign", "top"}, {"scale", "2"}});
  Kit::ImageAttributes a;
  Kit::ReadImageAttributes(e.element, a);
  // Content is centred by default, so right alignment shifts it left by half of 10 * 2, and top
  // shifts it by plus half of 20 * 2.
  EXPECT_EQ(Kit::GetContentAlignOffset(a, 10, 20), Kit::KitVector2(-10, 20));
  Element none(Attrs{});
  Kit::ImageAttributes centred;
  Kit::ReadImageAttributes(none.element, centred);
  EXPECT_EQ(Kit::GetContentAlignOffset(centred, 10, 20), Kit::KitVector2(0, 0));
}

TEST(SceneVariables, ImageColourIsFlaggedOnlyWhenGivenAndConverted) {
  struct Case {
    const char* text;
    bool hasColor;
    std::uint32_t color;
  };
  // The last number does not fit in 32 bits, so it is treated like empty text: default white and
  // no flag.
  const Case cases[] = {{"", false, 0xFFFFFFFFu},
                        {"0xFF00FF00", true, 0xFF00FF00u},
                        {"99999999999", false, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    Element e(Attrs{{"color", c.text}});
    Kit::ImageAttributes a;
    Kit::ReadImageAttributes(e.element, a);
    EXPECT_EQ(a.mbHasColor, c.hasColor) << c.text;
    EXPECT_EQ(static_cast<std::uint32_t>(a.mImageColor), c.color) << c.text;
  }
  // When both spellings are present, the value of Additive decides; bAdditive counts when it
  // stands alone.
  Element both(Attrs{{"bAdditive", "true"}, {"Additive", "false"}});
  EXPECT_FALSE(Kit::ReadAdditiveAttributes(both.element));
  Element one(Attrs{{"bAdditive", "true"}});
  EXPECT_TRUE(Kit::ReadAdditiveAttributes(one.element));
}

TEST(ScenePaths, GetClipStartsAtRootOrLibrary) {
  auto scene = Kit::Scene::Create();
  EXPECT_EQ(scene->GetClip("_root"), nullptr) << "no root yet";
  scene->mRoot = Clip::Create("_root", scene);
  scene->mLibrary = Clip::Create("_library", scene);
  auto end = scene->mRoot->AddChild(std::make_shared<Kit::TClipVar>(1), "EndOfShift");
  auto unnamed = scene->mRoot->AddChild(std::make_shared<Kit::TClipVar>(2), "");
  auto tmpl = scene->mLibrary->AddChild(std::make_shared<Kit::TClipVar>(3), "Template");
  struct Case {
    const char* path;
    ClipBase::Ptr expected;
  };
  // A path must begin with exactly _root or _library. One trailing dot is ignored, but "_root.."
  // holds an empty name between its dots and so reaches the unnamed child. "_root..x" then looks
  // for x below that child and finds nothing.
  const Case cases[] = {{"", nullptr},
                        {"_root", scene->mRoot},
                        {"_root.", scene->mRoot},
                        {"_Root", nullptr},
                        {"EndOfShift", nullptr},
                        {"_root.EndOfShift", end},
                        {"_root.EndOfShift.", end},
                        {"_root..", unnamed},
                        {"_root..x", nullptr},
                        {"._root", nullptr},
                        {"_library.Template", tmpl},
                        {"_library.EndOfShift", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(scene->GetClip(c.path), c.expected) << c.path;
  EXPECT_EQ(scene->GetSelf(), scene);
  scene->mVars["v"] = std::make_shared<sVar>("1");
  scene->Clear();
  EXPECT_EQ(scene->mRoot, nullptr);
  EXPECT_TRUE(scene->mVars.empty());
  // A mask of -1 has every bit set, so it shares a bit with any non-zero group mask.
  EXPECT_EQ(scene->mGroupMask, -1);
}

TEST(TransformRegistration, TheNamedMemberSetsTheAbsoluteTranslation) {
  EXPECT_STREQ(Kit::TTransformNamedFunction::kName,
               "TTransform::mTTransformSetTranslationAbsolute");
  Kit::TTransform t;
  // The position is stored relative to the base, so the absolute target (120, 70) less (100, 50)
  // leaves (20, 20).
  t.SetBaseTransform(Kit::KitTransform2D::MakeTranslation(100, 50));
  (t.*Kit::TTransformNamedFunction::kMember)(120, 70);
  EXPECT_EQ(t.GetPosition(), Kit::KitVector2(20, 20));
}

TEST(ParticleRandom, ScalesTheTopSixteenBitsInSinglePrecision) {
  // Seed 1 gives the high words 41, 51235 and 6334, as for RandFloat. The
  // second draw rounds to 17.817958 in single precision; computed in double
  // and rounded once it would be 17.817961.
  Kit::SeedRandFloat(1);
  // The divisor is 65535 and not 65536, which lets the largest high word give exactly 1. This call
  // takes the first draw, so another draw placed before the next line would change its expected
  // value.
  EXPECT_EQ(Kit::ParticleRandFloat(0, 1), 41.0f / 65535.0f);
  EXPECT_EQ(Kit::ParticleRandFloat(10, 20), 17.817958f);
  EXPECT_EQ(Kit::ParticleRandFloat(3, 3), 3.0f) << "equal bounds give the minimum";
  // The draw whose high word is 65535 reaches the maximum.
  Kit::SeedRandFloat(1880880705u);
  EXPECT_EQ(Kit::ParticleRandFloat(0, 1), 1.0f);
}
