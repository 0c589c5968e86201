/*
 * Loads a fixture scene of animation elements and checks the contents, modifiers and clips that
 * the loader builds from it. Each test starts from a freshly loaded scene: the set-up registers
 * the element readers, seeds the images and the font they look up, moves into the fixture folder
 * and only then loads. The tests reach a clip by its dotted path from the root and cast its
 * content to the expected type. Loader errors gather in a list shared by the fixture; the nesting
 * test at the end clears it and loads scenes that it writes itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AnimationTestSupport.h"
#include "support/TempFolder.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "animation/TRectRenderable.h"
#include "animation/TRenderableString.h"
#include "animation/TTransModifiers.h"
#include "animation/elements/AnimationSceneElements.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "clip/TSoundXAudio.h"

namespace Kit {
namespace {

// The fallback is relative, so the result is usable only while the process stands in the folder
// the tests were started from. Without the variable it gives "tests/data/animation".
std::string FixtureFolder() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/animation";
}

// The fixture scene, loaded from its folder with the seeded images and
// fonts, and every loader error kept.
class ContentElementTest : public ::testing::Test, public KitTest::ContentFixture {
 protected:
  // The order matters: readers, images and font must be in place before the scene is loaded,
  // because the elements look them up while they are read. A failed load is fatal, so the test
  // body is skipped, but TearDown still runs and puts the folder back.
  void SetUp() override {
    RegisterAnimationSceneElements();
    // 160 by 40 with cels of 40 by 40 makes four cels in one row, so the start frame 2 checked
    // below is a real cel.
    AddSheet("IMAGE_SHEET", 160, 40, 40, 40);
    AddSheet("IMAGE_STILL", 32, 16, 32, 16);
    mResources->AddImage("IMAGE_BORDER", 16, 8);
    mResources->AddImage("IMAGE_CORNER", 8, 8);
    mResources->AddFont("FONT_MENU", std::make_shared<KitTest::FixedMetricsFont>(10.0f, 16.0f));
    // Kept before the move, since the process has just one current folder and later tests resolve
    // their relative paths from it.
    mPreviousFolder = std::filesystem::current_path();
    std::filesystem::current_path(FixtureFolder());
    // The recorder is set on the class, not on one scene, and captures this fixture. It has to be
    // in place before the load to see its errors.
    Scene::SetLoadErrorRecorder([this](const SceneLoadError& e) { mErrors.push_back(e); });
    mScene = Scene::Create();
    ASSERT_TRUE(mScene->LoadSceneFile("elements.xml"));
  }
  void TearDown() override {
    // The recorder holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    Scene::SetLoadErrorRecorder(nullptr);
    std::filesystem::current_path(mPreviousFolder);
  }

  // The path is given without "_root.", and dots lead to nested clips, as in "Sway.Swaying". The
  // result is null both for a missing clip and for a content of another type, so callers assert it
  // before use.
  template <class T>
  std::shared_ptr<T> ContentOf(const std::string& path) const {
    // A missing clip is only reported here, not fatal, as a function that returns a value can't
    // use the ASSERT macros; the null check in the cast below is needed for that case.
    const ClipBase::Ptr clip = mScene->GetClip("_root." + path);
    EXPECT_TRUE(clip) << path;
    return std::dynamic_pointer_cast<T>(clip ? clip->GetContent() : nullptr);
  }

  std::filesystem::path mPreviousFolder;
  std::vector<SceneLoadError> mErrors;
  std::shared_ptr<Scene> mScene;
};

// Child order is compared as well as the names, so an element that loads in the wrong place fails
// too. The elements that add nothing must also leave the error list empty: skipping them is not a
// load error.
TEST_F(ContentElementTest, TheRootHoldsWhatTheElementsBuiltInOrder) {
  EXPECT_TRUE(mErrors.empty());
  std::vector<std::string> names;
  for (const ClipBase::Ptr& child : mScene->mRoot->GetChildren()) names.push_back(child->GetName());
  const std::vector<std::string> expected = {"Sprite", "Right", "Centred", "Shade", "Box",
                                             "Sway",   "Spin",  "Pulse",   "Glow",  "Blink",
                                             "Wave",   "Curve", "Chime",   "Last"};
  EXPECT_EQ(names, expected) << "a missing image, an image-less fader, a partial path and a "
                                "null sound add nothing; the elements after them still load";
}

TEST_F(ContentElementTest, ImageTakesItsAttributesAndAlignsByItsCel) {
  const auto image = ContentOf<TImageExRenderable>("Sprite");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetStartFrame(), 2);
  EXPECT_TRUE(image->IsAnimating());
  EXPECT_TRUE(image->IsPaused());
  EXPECT_TRUE(image->mbReversed);
  EXPECT_TRUE(image->mbColorize);
  EXPECT_FLOAT_EQ(image->mPanSpeedU, 5.0f);
  EXPECT_FALSE(image->GetLinearFilter());
  // Color takes red, green, blue and then alpha, while colour text in a scene, such as 0x80FFFFFF
  // in the nesting test, carries alpha first.
  EXPECT_EQ(image->GetCombinedColor(), Color(255, 0, 0, 128));
  const ClipBase::Ptr clip = mScene->GetClip("_root.Sprite");
  // Left-aligned at scale 2: half a 40 wide cel times 2 to the right.
  EXPECT_FLOAT_EQ(clip->GetPosition().x, 140.0f);
  EXPECT_FLOAT_EQ(clip->GetPosition().y, 50.0f);
  EXPECT_TRUE(mScene->GetClip("_root.Sprite.SpriteChild"));
  // Drops earlier records so that the first one read below comes from this draw.
  mGraphics.Clear();
  clip->DrawAt(&mGraphics);
  ASSERT_FALSE(Records().empty());
  EXPECT_EQ(Records()[0].mState.blending, false);
  // A second context put into draw mode 1 supplies the expected blend factor, so the test doesn't
  // depend on its numeric value.
  GuiGraphics additive;
  additive.SetDrawMode(1);
  EXPECT_EQ(Records()[0].mState.dstBlend, additive.GetState().dstBlend);
}

TEST_F(ContentElementTest, TextsTakeTheirIdFontSizeAndAlignments) {
  const auto right = ContentOf<TRenderableString>("Right");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->GetTextId(), "Press");
  EXPECT_EQ(right->GetText(), L"Press");
  EXPECT_NE(right->GetFont(), nullptr);
  EXPECT_FLOAT_EQ(right->GetWrapWidth(), 120.0f);
  EXPECT_EQ(right->GetHAlign(), 1);
  EXPECT_EQ(right->GetVAlign(), 1) << "no valign: the constructor's";
  // 60 is half of the 120 wrap width checked above, which puts the anchor at 140.
  EXPECT_FLOAT_EQ(right->GetAnchorX(), 200.0f - 60.0f);
  EXPECT_EQ(right->GetCombinedColor(), Color(0x10, 0x20, 0x30, 0xC0));

  const auto centred = ContentOf<TRenderableString>("Centred");
  ASSERT_TRUE(centred);
  EXPECT_EQ(centred->GetTextId(), "L#") << "just L# is kept";
  EXPECT_EQ(centred->GetFont(), nullptr) << "an unknown font gives none";
  EXPECT_EQ(centred->GetHAlign(), 0);
  EXPECT_EQ(centred->GetVAlign(), 0);
}

TEST_F(ContentElementTest, RectanglesIgnoreTheirGroupAndAreWhiteWithoutAColour) {
  const auto shade = ContentOf<TRectRenderable>("Shade");
  ASSERT_TRUE(shade);
  EXPECT_FLOAT_EQ(shade->GetWidth(), 100.0f);
  EXPECT_EQ(shade->GetColor(), Color(0xffffffffu))
      << "the element sets the colour of its set, white when \"color\" is absent";
  // As a signed mask, -1 has every bit set.
  EXPECT_EQ(mScene->GetClip("_root.Shade")->GetGroupMask(), -1);
  const auto box = ContentOf<TFrameRenderable>("Box");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetColor(), Color(0, 255, 0, 255));
  EXPECT_NE(box->GetBorderImage(), nullptr);
  EXPECT_NE(box->GetCornerImage(), nullptr);
  EXPECT_EQ(mScene->GetClip("_root.Box")->GetGroupMask(), -1);
}

TEST_F(ContentElementTest, ModifiersClampTheirDampingAndTheirChildrenTakeTheColour) {
  const ClipBase::Ptr sway = mScene->GetClip("_root.Sway");
  const auto waver = std::dynamic_pointer_cast<TWaver>(sway->GetTransModifier());
  ASSERT_TRUE(waver);
  // Compared exactly, as are the dampings of the rotator and the scaler below: 1, -1000 and 0.5
  // all have exact float forms.
  EXPECT_EQ(waver->mXDampingScaleFact, 1.0f);
  EXPECT_FLOAT_EQ(waver->mWaveScaleX, 10.0f);
  const auto swaying = ContentOf<TImageExRenderable>("Sway.Swaying");
  ASSERT_TRUE(swaying);
  EXPECT_EQ(swaying->GetCombinedColor(), Color(0x80, 0x80, 0x80, 255))
      << "the colour is set after the children are read";

  const auto rotator =
      std::dynamic_pointer_cast<TRotator>(mScene->GetClip("_root.Spin")->GetTransModifier());
  ASSERT_TRUE(rotator);
  EXPECT_EQ(rotator->mRotationDampingFact, -1000.0f);
  EXPECT_FLOAT_EQ(rotator->mRotationMinSpeed, 5.0f);
  const auto scaler =
      std::dynamic_pointer_cast<TScaler>(mScene->GetClip("_root.Pulse")->GetTransModifier());
  ASSERT_TRUE(scaler);
  EXPECT_FALSE(scaler->mbEnabled);
  EXPECT_FLOAT_EQ(scaler->mScaleX, 1.0f) << "the element's default amplitude";
  EXPECT_EQ(scaler->mYDampingScaleFact, 0.5f);
}

TEST_F(ContentElementTest, FadersTakeTheirCurves) {
  const auto glow = ContentOf<TFader>("Glow");
  ASSERT_TRUE(glow);
  EXPECT_FLOAT_EQ(glow->GetAlpha(), 0.75f) << "visible: opaque, within the upper bound";
  EXPECT_EQ(glow->GetWidth(), 32);

  const auto blink = ContentOf<TFaderInf>("Blink");
  ASSERT_TRUE(blink);
  EXPECT_FALSE(blink->IsLooping());
  EXPECT_EQ(blink->GetCycles(), 3);
  EXPECT_FALSE(blink->IsFadingIn());
  EXPECT_FLOAT_EQ(blink->GetPhase(), 0.5f);
  // The fade-out is a quarter done and the alpha spans 0.8, so it has fallen by 0.2 to 0.8.
  EXPECT_FLOAT_EQ(blink->GetAlpha(), 1.0f - 0.8f * 0.25f);
  EXPECT_TRUE(blink->IsRunning());

  const auto wave = ContentOf<TFaderSin>("Wave");
  ASSERT_TRUE(wave);
  EXPECT_FALSE(wave->IsAdditive());
  EXPECT_FLOAT_EQ(wave->GetWave(2).mFrequency, 4.0f);
  EXPECT_FLOAT_EQ(wave->GetWave(2).mPhase, 1.0f);
  EXPECT_FLOAT_EQ(wave->GetWave(2).mAmplitude, 0.5f);
  EXPECT_FLOAT_EQ(wave->GetWave(1).mAmplitude, 2.0f);
}

TEST_F(ContentElementTest, PathsTakeTheirPointsInIndexOrder) {
  const auto curve = ContentOf<cBezierPath>("Curve");
  ASSERT_TRUE(curve);
  // Fatal on a wrong count, because the lines below index up to point 3.
  ASSERT_EQ(curve->GetPoints().size(), 4u);
  EXPECT_FLOAT_EQ(curve->GetPoints()[1].x, 10.0f);
  EXPECT_FLOAT_EQ(curve->GetPoints()[3].x, 30.0f);
  EXPECT_EQ(curve->GetSegmentCount(), 1);
  EXPECT_FLOAT_EQ(curve->GetDuration(), 2.0f);
  // Time 1 of 2 is the middle of the single cubic, where its four points weigh 1/8, 3/8, 3/8 and
  // 1/8. With x at 0, 10, 20 and 30 that is 0 + 3.75 + 7.5 + 3.75 = 15.
  EXPECT_FLOAT_EQ(curve->GetPoint(1.0f).x, 15.0f);
}

// A sound still gets a clip that can be found by name, but one that is not visible. Its content
// exists even when there is no sound instance behind it.
TEST_F(ContentElementTest, SoundsAreHiddenClips) {
  const ClipBase::Ptr chime = mScene->GetClip("_root.Chime");
  ASSERT_TRUE(chime);
  EXPECT_FALSE(chime->IsVisible());
  const auto sound = std::dynamic_pointer_cast<TSoundXAudio>(chime->GetContent());
  ASSERT_TRUE(sound);
  EXPECT_FALSE(sound->GetInstance()) << "no sound manager here: a silent content";
}

}  // namespace
}  // namespace Kit

namespace Kit {
namespace {

// A root holding depth elements of that kind, each inside the one before.
std::string NestOf(const std::string& open, const std::string& close, int depth) {
  // For depth 2 and a tag a this gives scene, root, a, a and then the closing tags in reverse; as
  // both loops use the same depth, the text stays well formed.
  std::string text = "<scene><root>";
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text + "</root></scene>";
}

TEST_F(ContentElementTest, TheAnimationLayersNestsStopAtTheNestingLimit) {
  const KitTest::TempFolder folder;
  const std::string file = folder.File("content_nesting_test.xml");
  // Writes the text over the same file, loads it into a new scene and returns that scene with the
  // result, so that its clips stay alive for the caller. Clearing the errors first makes each
  // count belong to one load.
  const auto load = [&](const std::string& text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    mErrors.clear();
    const auto scene = Scene::Create();
    const bool loaded = scene->LoadSceneFile(file);
    return std::make_pair(loaded, scene);
  };
  // The last kind names an image that was not seeded. Such an element adds no clip, yet its
  // children are read, so the limit has to hold on that way too.
  const char* const kinds[][2] = {{"<waver name=\"n\">", "</waver>"},
                                  {"<rotator name=\"n\">", "</rotator>"},
                                  {"<scaler name=\"n\">", "</scaler>"},
                                  {"<Image name=\"n\" Path=\"IMAGE_STILL\">", "</Image>"},
                                  {"<Image name=\"n\" Path=\"IMAGE_NONE\">", "</Image>"}};
  for (const auto& kind : kinds) {
    // Exactly one error is expected for 20000 levels: reading ends at the limit instead of
    // reporting each deeper element.
    const auto [loaded, scene] = load(NestOf(kind[0], kind[1], 20000));
    EXPECT_FALSE(loaded) << kind[0];
    ASSERT_EQ(mErrors.size(), 1u) << kind[0];
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(mErrors[0].mMessage.rfind("Zbyt gleboko zagniezdzone elementy", 0), 0u);
  }
  // Within the limit a nest of wavers, the outermost at half alpha: every
  // level below takes that colour, handed down once by the outermost.
  std::string text = NestOf("<waver name=\"n\">", "</waver>", 100);
  // 16 is the length of the opening tag being replaced, and find returns its first occurrence,
  // which is the outermost waver.
  text.replace(text.find("<waver name=\"n\">"), 16, "<waver name=\"n\" color=\"0x80FFFFFF\">");
  const auto [loaded, scene] = load(text);
  ASSERT_TRUE(loaded);
  ClipBase::Ptr clip = scene->mRoot;
  int depth = 0;
  // Each level has one child, so following child 0 ends at the innermost waver. The root is not
  // counted, which makes the expected depth 100.
  while (clip->GetChildCount() > 0) {
    clip = clip->GetChild(0);
    ++depth;
  }
  EXPECT_EQ(depth, 100);
  // The innermost clip is the one checked, since an alpha of 0x80 there shows that the colour
  // passed through all the levels.
  EXPECT_EQ(clip->GetColor().mAlpha, 0x80);
}

}  // namespace
}  // namespace Kit
