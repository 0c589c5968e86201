#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/InputLimits.h"
#include "clip/Clip.h"
#include "support/ClipProbes.h"
#include "support/TempFolder.h"
#include "clip/Scene.h"
#include "clip/SceneElements.h"
#include "clip/TClipVar.h"
#include "clip/TTimeAnimation.h"
#include "clip/sVar.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"

using Kit::ClipBase;
using Kit::Scene;
using Kit::SceneLoadError;

namespace {

std::string FixtureFolder() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/clip/scenes";
}

// Loads from the fixture folder, as the game loads from its data folder,
// and keeps every error the loader caught.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(FixtureFolder());
    Scene::SetLoadErrorRecorder([this](const SceneLoadError& e) { errors.push_back(e); });
  }
  void TearDown() override {
    Scene::SetLoadErrorRecorder(nullptr);
    std::filesystem::current_path(previousFolder);
  }

  std::shared_ptr<Scene> Load(const std::string& file, bool expected) {
    auto scene = Scene::Create();
    EXPECT_EQ(scene->LoadSceneFile(file), expected) << file;
    EXPECT_EQ(scene->mLoadState, Scene::LOAD_IDLE) << file;
    EXPECT_EQ(scene->mParser, nullptr) << file;
    return scene;
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.mMessage);
    return out;
  }

  std::filesystem::path previousFolder;
  std::vector<SceneLoadError> errors;
};

std::string ValueText(const ClipBase::Ptr& clip) {
  auto value = std::dynamic_pointer_cast<Kit::TClipVar>(clip ? clip->GetContent() : nullptr);
  return value ? value->mText : "<none>";
}

std::vector<std::string> ChildNames(const ClipBase::Ptr& clip) {
  std::vector<std::string> names;
  for (const auto& child : clip->GetChildren()) names.push_back(child->GetName());
  return names;
}

using Strings = std::vector<std::string>;

// A scene file of that text in a temporary folder of its own, removed
// with the object, so runs side by side never share it.
class TempScene {
 public:
  TempScene(const std::string& name, const std::string& text) : mPath(mFolder.File(name)) {
    std::FILE* out = std::fopen(mPath.c_str(), "wb");
    if (!out) return;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  TempScene(const TempScene&) = delete;
  TempScene& operator=(const TempScene&) = delete;
  const std::string& Path() const { return mPath; }

 private:
  const KitTest::TempFolder mFolder;
  const std::string mPath;
};

// A scene whose root holds depth elements of that kind, each inside the
// one before and each on a line of its own, around the given innermost
// text.
std::string NestedScene(const std::string& kind, int depth, const std::string& inner = "") {
  std::string text = "<scene>\n<root>\n";
  for (int i = 0; i < depth; ++i) text += "<" + kind + " name=\"n\" transx=\"1\">\n";
  text += inner;
  for (int i = 0; i < depth; ++i) text += "</" + kind + ">";
  return text + "</root></scene>\n";
}

// How many clips hang below the clip, each the first child of the one
// before.
int ChainLength(ClipBase::Ptr clip) {
  int length = 0;
  while (clip && clip->GetChildCount() > 0) {
    clip = clip->GetChild(0);
    ++length;
  }
  return length;
}

}  // namespace

TEST_F(SceneLoaderTest, EveryLoadErrorHasItsExactMessage) {
  struct Case {
    const char* file;
    std::string message;
    int line;
  };
  const Case cases[] = {
      {"missing.xml", "Nie mog\xc4\x99 otworzy\xc4\x87 pliku missing.xml", 0},
      {"bad_capital_scene.xml", "Oczekiwalem sekcji 'scene'a dostalem 'Scene'", 1},
      {"bad_end_first.xml", "Nieoczekiwana sekcja 'scene'", 1},
      {"bad_two_roots.xml", "Nieoczekiwana sekcja 'root' ", 4},
      {"bad_no_root.xml", "Brak sekcji 'root' w scenie !", 4},
      {"bad_var_text.xml", "Brak zamkniecia elementu", 3},
      {"bad_var_child.xml", "Brak zamkniecia elementu", 3},
      {"bad_unknown_variable.xml", "Nieoczekiwany obiekt 'foo' ", 3},
      {"bad_variables_text.xml", "Nieoczekiwana sekcja 'loose text' ", 4},
      {"bad_unknown_section.xml", "Nieoczekiwana sekcja 'section' ", 3},
      {"bad_value_with_text.xml", "Brak zamkniecia elementu", 3},
      // A link that costs less than nothing would send the path search
      // round in circles.
      {"bad_negative_weight.xml", "Ujemna waga polaczenia z 'a' do 'b'", 5},
  };
  for (const Case& c : cases) {
    errors.clear();
    const auto scene = Load(c.file, false);
    ASSERT_EQ(errors.size(), 1u) << c.file;
    EXPECT_EQ(errors[0].mMessage, c.message) << c.file;
    if (c.line) {
      EXPECT_EQ(errors[0].mLine, c.line) << c.file;
    }
    EXPECT_FALSE(scene->mLoaded);
    // A scene error leaves a fresh, empty root.
    ASSERT_NE(scene->mRoot, nullptr);
    EXPECT_EQ(scene->mRoot->GetName(), "_root");
    EXPECT_EQ(scene->mRoot->GetChildCount(), 0) << c.file;
    EXPECT_EQ(scene->mLibrary->GetName(), "_library");
  }
}

TEST_F(SceneLoaderTest, ALibraryReadBeforeTheErrorStays) {
  const auto scene = Load("bad_two_roots.xml", false);
  EXPECT_NE(scene->GetClip("_library.Kept"), nullptr);
}

TEST_F(SceneLoaderTest, AFileNameOfAnyLengthGivesABoundedMessage) {
  const std::string name(5000, 'n');
  Load(name + ".xml", false);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].mMessage.size(), 255u);
}

TEST_F(SceneLoaderTest, SectionsVariablesAndTheScenesOwnElements) {
  const auto scene = Load("good.xml", true);
  EXPECT_TRUE(scene->mLoaded);
  ASSERT_NE(scene->mRoot, nullptr);
  EXPECT_EQ(scene->mRoot->GetName(), "_root") << "whatever the section's name says";
  EXPECT_EQ(scene->mRoot->GetPosition(), Kit::KitVector2(1, 2));

  // The library: an import before its template finds nothing; the included
  // file adds its clip and its include of itself is refused.
  EXPECT_EQ(ChildNames(scene->mLibrary), (Strings{"Template", "FromFile"}));
  EXPECT_EQ(Messages(), (Strings{"Nie mog\xc4\x99 otworzy\xc4\x87 pliku "
                                 "good_library.xml"}));

  // The root: an include there loads nothing; imports copy templates read
  // before them and place on top of the template's transform.
  EXPECT_EQ(ChildNames(scene->mRoot), (Strings{"Copy", "Panel", "Ho", "It"}));
  const ClipBase::Ptr copy = scene->GetClip("_root.Copy");
  EXPECT_EQ(copy->GetScale(), Kit::KitVector2(6, 2));
  EXPECT_EQ(copy->GetPosition(), Kit::KitVector2(15, 0));
  EXPECT_EQ(ValueText(scene->GetClip("_root.Copy.Inner")), "7");
  EXPECT_NE(scene->GetClip("_root.Copy.Inner"), scene->GetClip("_library.Template.Inner"));

  // The first of two spellings of one attribute wins; an empty colour is
  // the default white; the group is a bit mask; the second "Panel" is
  // refused by its name.
  const ClipBase::Ptr panel = scene->GetClip("_root.Panel");
  EXPECT_EQ(panel->GetScale().x, 4.0f);
  EXPECT_EQ(panel->GetColor(), Kit::Color(255, 255, 255, 255));
  EXPECT_EQ(panel->GetGroupMask(), 2);
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_EQ(panel->GetPosition().x, 0.0f);

  // Value clips are hidden and unplaced.
  EXPECT_EQ(ChildNames(panel), (Strings{"Speed", "On", "Word"}));
  const ClipBase::Ptr speed = scene->GetClip("_root.Panel.Speed");
  EXPECT_EQ(ValueText(speed), "2.500000");
  EXPECT_FALSE(speed->IsVisible());
  EXPECT_EQ(speed->GetPosition().x, 0.0f);
  EXPECT_EQ(ValueText(scene->GetClip("_root.Panel.On")), "true");
  EXPECT_EQ(ValueText(scene->GetClip("_root.Panel.Word")), "L#kept");
  EXPECT_EQ(scene->GetClip("_root.Ho")->GetPosition().x, 3.0f);
  EXPECT_FALSE(scene->GetClip("_root.It")->IsVisible());

  // Variables: the first definition of a name wins, unnamed ones are
  // skipped, a later variables section adds to the table.
  EXPECT_EQ(scene->mVars.at("Title")->mValue, "first");
  EXPECT_EQ(scene->mVars.at("Empty")->mValue, "");
  EXPECT_EQ(scene->mVars.at("Late")->mValue, "0x10");
  EXPECT_EQ(scene->mVarList.size(), 4u);
  EXPECT_EQ(scene->mVarList[0], scene->mVars.at("Title"));
  EXPECT_EQ(scene->mVarList[1], scene->mVars.at("Empty"));

  // A struct: one sub-value per attribute, ordered without regard to case,
  // "L#" stripped from texts longer than two characters.
  const auto& button = *scene->mVars.at("PlayButton");
  std::vector<std::string> names, values;
  for (const auto& sub : *button.mSubVars) {
    names.push_back(sub.mName);
    values.push_back(sub.mValue);
  }
  EXPECT_EQ(names, (Strings{"clip", "Label", "name", "Short", "X"}));
  EXPECT_EQ(values, (Strings{"_root.Menu", "MENU_PLAY", "PlayButton", "L#", "10"}));
}

TEST_F(SceneLoaderTest, AnUnknownElementsEndCompletesTheClipItStandsIn) {
  // Its children go to the clip; what follows it is read a level up, and
  // the clip's own end tag then ends the root, the root's the scene body.
  const auto scene = Load("unknown_element.xml", true);
  EXPECT_EQ(ChildNames(scene->GetClip("_root.X")), (Strings{"Lifted"}));
  EXPECT_EQ(ChildNames(scene->mRoot), (Strings{"X", "Next"}));
  EXPECT_EQ(scene->mVars.count("NeverRead"), 0u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoaderTest, MergeAddsVariablesAndClipsThatAreNotThereYet) {
  const auto scene = Load("merging.xml", true);
  EXPECT_EQ(scene->mVars.at("Own")->mValue, "mine");
  EXPECT_EQ(scene->mVars.at("Title")->mValue, "first");
  EXPECT_EQ(scene->mVarList.size(), 5u);
  // Into the root come the other root's children, except the one whose
  // name is taken.
  EXPECT_EQ(ChildNames(scene->mRoot), (Strings{"Panel", "Copy", "Ho", "It"}));
  EXPECT_EQ(scene->GetClip("_root.Panel")->GetChildCount(), 0);
  EXPECT_EQ(scene->GetClip("_root.Copy")->GetParent(), scene->mRoot);
}

TEST_F(SceneLoaderTest, AFileThatMergesItselfEndsInsteadOfRecursing) {
  const auto scene = Load("recursive_merge.xml", true);
  EXPECT_EQ(scene->mVars.at("A")->mValue, "1");
  EXPECT_EQ(scene->mRoot->GetChildCount(), 0);
}

TEST_F(SceneLoaderTest, AMergeNamingAFolderMergesNothingAndTheSceneGoesOn) {
  const auto scene = Load("merge_folder.xml", true);
  EXPECT_EQ(ChildNames(scene->mRoot), Strings{"After"});
}

TEST_F(SceneLoaderTest, LibraryFilesThatFailAreCaughtAndTheSceneGoesOn) {
  struct Case {
    const char* file;
    Strings library;
    std::string message;
  };
  const Case cases[] = {
      {"include_bad_library.xml", {"After"}, "Oczekiwalem sekcji 'library'a dostalem 'lib'"},
      // A value clip is attached before its element is closed.
      {"include_broken_library.xml", {"BeforeError", "Bad"}, "Brak zamkniecia elementu"},
      {"include_missing_library.xml",
       {},
       "Nie mog\xc4\x99 otworzy\xc4\x87 pliku missing_library.xml"},
  };
  for (const Case& c : cases) {
    errors.clear();
    const auto scene = Load(c.file, true);
    EXPECT_EQ(ChildNames(scene->mLibrary), c.library) << c.file;
    EXPECT_EQ(Messages(), Strings{c.message}) << c.file;
  }
}

TEST_F(SceneLoaderTest, ASyntaxErrorAfterTheRootStillLoads) {
  const auto scene = Load("syntax_after_root.xml", true);
  EXPECT_NE(scene->GetClip("_root.Kept"), nullptr);
  EXPECT_EQ(scene->mVars.count("A"), 1u);
}

TEST_F(SceneLoaderTest, ASecondLoadStartsFromNewClipsAndKeepsTheVariables) {
  const auto scene = Load("merging.xml", true);
  const ClipBase::Ptr firstRoot = scene->mRoot;
  ASSERT_TRUE(scene->LoadSceneFile("syntax_after_root.xml"));
  EXPECT_NE(scene->mRoot, firstRoot);
  EXPECT_EQ(ChildNames(scene->mRoot), (Strings{"Kept"}));
  EXPECT_EQ(scene->mVars.count("Own"), 1u);
}

TEST_F(SceneLoaderTest, StructuredVariablesDescribeObjects) {
  const auto scene = Load("good.xml", true);
  Scene::sActiveObjectParams defaults;
  defaults.mWidth = 3;
  defaults.mHint = "none";
  Scene::sActiveObjectParams params;
  EXPECT_FALSE(scene->GetActiveObjectParams("Title", params, defaults)) << "a plain variable";
  EXPECT_EQ(params.mWidth, 3.0f);
  EXPECT_TRUE(scene->GetActiveObjectParams("PlayButton", params, defaults));
  EXPECT_EQ(params.mHint, "none");
  Scene::sItemParams item;
  EXPECT_FALSE(scene->GetItemParams("Missing", item, Scene::sItemParams()));
  EXPECT_NE(scene->AddCloneToClip("_root.Panel", scene->GetClip("_library.FromFile")), nullptr);
  EXPECT_EQ(scene->AddCloneToClip("_root.None", scene->GetClip("_library.FromFile")), nullptr);
  auto copy = Kit::sVar::CreateCopy(*scene->mVars.at("PlayButton"));
  (*copy->mSubVars)[0].mValue = "changed";
  EXPECT_EQ((*scene->mVars.at("PlayButton")->mSubVars)[0].mValue, "_root.Menu");
}

TEST_F(SceneLoaderTest, RegisteredBuildersReadTheirElements) {
  // A builder of another layer: one clip per element, closed at once.
  std::vector<std::string> seen;
  Kit::RegisterSceneElement(
      "probe", [&](Scene& scene, const Kit::XMLElement& element, const ClipBase::Ptr& parent) {
        std::string name;
        element.GetAttribute("name", name);
        seen.push_back(name + "@" + parent->GetName());
        scene.ExpectEnd();
      });
  const auto scene = Kit::Scene::Create();
  const KitTest::TempFolder folder;
  const std::string file = folder.File("scene_probe_test.xml");
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(
        "<scene><root><clip name=\"A\"><probe name=\"p1\"/></clip><probe name=\"p2\"/>"
        "</root></scene>",
        out);
    std::fclose(out);
  }
  EXPECT_TRUE(scene->LoadSceneFile(file));
  EXPECT_EQ(seen, (Strings{"p1@A", "p2@_root"}));
  Kit::RegisterSceneElement("probe", nullptr);
  EXPECT_TRUE(Kit::FindSceneElement("clip"));
}

TEST_F(SceneLoaderTest, TimelinesNamedFramesAndGraphsLoadAndAnimate) {
  const auto scene = Load("animated.xml", true);
  EXPECT_TRUE(errors.empty());
  const ClipBase::Ptr intro = scene->GetClip("_root.Intro");
  ASSERT_NE(intro, nullptr);
  const auto animation = std::dynamic_pointer_cast<Kit::TTimeAnimation>(intro->GetContent());
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->GetOwner(), intro);

  // The keys as the file gave them.
  const auto& timelines = animation->GetTimelines();
  ASSERT_EQ(timelines.size(), 2u);
  EXPECT_EQ(timelines[0].mName, "Door");
  const auto& sign = timelines[1].mKeys;
  ASSERT_EQ(sign.size(), 3u);
  EXPECT_EQ(sign[0].mFrame, 0) << "a key without Time starts at frame 0";
  EXPECT_EQ(*sign[0].mPosition, Kit::KitVector2(10, 0));
  EXPECT_FALSE(*sign[0].mShow);
  EXPECT_EQ(sign[1].mFrame, 5);
  EXPECT_EQ(sign[1].mInterpolation, 1);
  EXPECT_TRUE(*sign[1].mShow) << "Show without a value shows";
  EXPECT_EQ(sign[1].mState, nullptr) << "State 3 is neither play nor stop";
  EXPECT_EQ(*sign[1].mTextColor, Kit::Color(255, 0, 0, 128));
  EXPECT_EQ(*sign[1].mRotation, 1.5f);
  EXPECT_EQ(sign[2].mFrame, -1) << "Time without a value";

  // Named frames: "jumpto" took the animation to "begin" as it was read.
  const auto& named = animation->GetNamedFrames();
  EXPECT_EQ(named.at("begin")[0].mCommand, Kit::sNamedFrame::PLAY);
  EXPECT_EQ(named.at("end")[0].mCommand, Kit::sNamedFrame::STOP);
  EXPECT_TRUE(named.at("end")[0].mHasDelay);
  EXPECT_EQ(named.at("end")[0].mDelay, 12);
  EXPECT_EQ(named.at("odd")[0].mCommand, Kit::sNamedFrame::NO_COMMAND);
  EXPECT_FALSE(named.at("odd")[0].mHasDelay);
  EXPECT_EQ(animation->GetFrame(), 2);

  // The door at frame 2 of its 10-frame slide, then at its end.
  const ClipBase::Ptr pivot = scene->GetClip("_root.Intro.PIVOT_Door");
  const ClipBase::Ptr door = scene->GetClip("_root.Intro.PIVOT_Door.Door");
  EXPECT_NEAR(pivot->GetPosition().x + door->GetPosition().x, 30.0f, 1e-4);
  EXPECT_EQ(pivot->GetColor().mAlpha, 56);
  scene->mRoot->UpdateClip(8 * Kit::TTimeAnimation::kFrameLength + 0.0001f);
  EXPECT_EQ(animation->GetFrame(), 10);
  EXPECT_NEAR(pivot->GetPosition().x + door->GetPosition().x, 100.0f, 1e-4);
  EXPECT_EQ(pivot->GetColor().mAlpha, 255);

  // Timelines of a clip without an animation are dropped; loading goes on.
  EXPECT_EQ(scene->GetClip("_root.Plain")->GetChildCount(), 0);
  EXPECT_NE(scene->GetClip("_root.After"), nullptr);

  // Graphs in file order; the second "lobby" and the nameless link are
  // dropped; a link's cost is its weight times the distance.
  ASSERT_EQ(scene->mGraphs.size(), 2u);
  const Kit::TGraph& floors = scene->mGraphs[0];
  EXPECT_EQ(floors.GetName(), "floors");
  EXPECT_EQ(scene->mGraphs[1].GetName(), "");
  ASSERT_EQ(floors.GetNodes().size(), 2u);
  const auto lobby = floors.FindNode("lobby");
  EXPECT_EQ(lobby->mId, "stairs");
  ASSERT_EQ(lobby->mNeighbours.size(), 1u);
  EXPECT_EQ(lobby->mNeighbours[0]->mWeight, 10.0f);
  const auto hall = floors.FindNode("hall");
  EXPECT_EQ(hall->mGroups, 2u);
  EXPECT_EQ(hall->mNeighbours[0]->mGroups, 1u);
  std::vector<Kit::TGraph::NodePtr> path;
  floors.FindPath(path, lobby, hall, 0xffffffffu);
  EXPECT_EQ(path.size(), 2u);
}

TEST_F(SceneLoaderTest, ATimelineWithoutAnIdFailsTheWholeLoad) {
  const auto scene = Load("bad_timeline_id.xml", false);
  EXPECT_EQ(Messages(), Strings{"Brak atrybutu 'Id' w sekcji 'Timeline'"});
  EXPECT_EQ(scene->mRoot->GetChildCount(), 0);
}

TEST_F(SceneLoaderTest, EveryCutOfASceneFileLoadsOrFailsCleanly) {
  // Each prefix of the richest fixture, written as a file of its own: the
  // loader must neither crash nor hang, and always leave a usable scene.
  std::string text;
  {
    std::FILE* in = std::fopen("animated.xml", "rb");
    ASSERT_NE(in, nullptr);
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, read);
    std::fclose(in);
  }
  const KitTest::TempFolder folder;
  const std::string file = folder.File("scene_cut_test.xml");
  Scene::SetLoadErrorRecorder(nullptr);
  for (std::size_t cut = 0; cut <= text.size(); cut += 7) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, cut, out);
    std::fclose(out);
    const auto scene = Scene::Create();
    scene->LoadSceneFile(file);
    ASSERT_NE(scene->mRoot, nullptr) << cut;
    EXPECT_EQ(scene->mLoadState, Scene::LOAD_IDLE) << cut;
    scene->mRoot->UpdateClip(0.5f);
  }
}

TEST_F(SceneLoaderTest, ElementsNestedBeyondTheLimitAreRefusedWithFileAndLine) {
  constexpr int kLimit = Kit::InputLimits::kMaxNestingDepth;
  const std::string message =
      "Zbyt gleboko zagniezdzone elementy (wiecej niz " + std::to_string(kLimit) + " poziomow)";
  // The root's own content is the first level, so it holds kLimit - 1
  // nested clips at most. Twenty thousand levels used to run the loader's
  // recursion off the end of the stack.
  struct Case {
    const char* kind;
    int depth;
    bool loads;
  };
  const Case cases[] = {{"clip", kLimit - 1, true},
                        {"clip", kLimit, false},
                        {"clip", 20000, false},
                        {"Animation", 20000, false}};
  for (const Case& c : cases) {
    errors.clear();
    const TempScene file("scene_nesting_test.xml", NestedScene(c.kind, c.depth));
    const auto scene = Load(file.Path(), c.loads);
    if (c.loads) {
      EXPECT_TRUE(errors.empty()) << c.kind << " " << c.depth;
      EXPECT_EQ(ChainLength(scene->mRoot), c.depth);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << c.kind << " " << c.depth;
    EXPECT_EQ(errors[0].mMessage, message);
    EXPECT_EQ(errors[0].mFile, file.Path());
    // The element that opens one level too many, two lines below the top.
    EXPECT_EQ(errors[0].mLine, kLimit + 2) << c.kind << " " << c.depth;
    EXPECT_EQ(scene->mRoot->GetChildCount(), 0);
  }
}

TEST_F(SceneLoaderTest, ADeepNestIsHandedItsTransformAndColourOnce) {
  // The innermost content of a nest of clips hears the world transform and
  // the colour of everything above it a fixed number of times, not once for
  // every level that is finished and attached above it.
  std::shared_ptr<KitTest::ProbeContent> probe;
  Kit::RegisterSceneElement("probe",
                            [&](Scene& scene, const Kit::XMLElement&, const ClipBase::Ptr& parent) {
                              probe = std::make_shared<KitTest::ProbeContent>();
                              parent->AddChild(probe, "probe");
                              scene.ExpectEnd();
                            });
  constexpr int kDepth = 200;
  std::string text = NestedScene("clip", kDepth, "<probe/>\n");
  // The outermost clip fades everything below it to half.
  text.replace(text.find("<clip name=\"n\""), 15, "<clip color=\"0x80FFFFFF\" name=\"n\"");
  const TempScene file("scene_hand_down_test.xml", text);
  const auto scene = Load(file.Path(), true);
  Kit::RegisterSceneElement("probe", nullptr);
  ASSERT_TRUE(probe);
  ASSERT_FALSE(probe->worlds.empty());
  EXPECT_EQ(probe->worlds.back().GetTranslation(), Kit::KitVector2(kDepth, 0));
  EXPECT_LE(probe->worlds.size(), 3u);
  ASSERT_FALSE(probe->colors.empty());
  EXPECT_EQ(probe->colors.back().mAlpha, 0x80);
  EXPECT_LE(probe->colors.size(), 2u);
  // What the tree hands down afterwards reaches every level again.
  scene->mRoot->SetPosition(5, 0);
  EXPECT_EQ(probe->worlds.back().GetTranslation(), Kit::KitVector2(kDepth + 5, 0));
  scene->mRoot->SetColor(0x40FFFFFFu);
  EXPECT_EQ(probe->colors.back().mAlpha, 0x80 * 0x40 / 255);
}

TEST_F(SceneLoaderTest, ManySiblingsAreNamedAndFoundOneByOne) {
  // Thousands of named siblings, one name twice: the second is refused.
  std::string text = "<scene><root>";
  constexpr int kCount = 5000;
  for (int i = 0; i < kCount; ++i)
    text += "<int name=\"v" + std::to_string(i) + "\" value=\"" + std::to_string(i) + "\"/>";
  text += "<int name=\"v7\" value=\"-1\"/></root></scene>";
  const TempScene file("scene_siblings_test.xml", text);
  const auto scene = Load(file.Path(), true);
  EXPECT_EQ(scene->mRoot->GetChildCount(), kCount);
  for (int i = 0; i < kCount; i += 499) {
    EXPECT_EQ(ValueText(scene->GetClip("_root.v" + std::to_string(i))), std::to_string(i));
  }
  EXPECT_EQ(ValueText(scene->GetClip("_root.v7")), "7");
}

TEST_F(SceneLoaderTest, AStructWithManyAttributesKeepsThemInNameOrder) {
  // Written in descending order, with one name written again in other
  // letters: the sub-values come in ascending order, the first text kept.
  std::string text = "<scene><variables><struct name=\"S\"";
  constexpr int kCount = 3000;
  for (int i = kCount - 1; i >= 0; --i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%05d", i);
    text += std::string(" ") + key + "=\"" + std::to_string(i) + "\"";
  }
  text += " K00010=\"again\"/></variables><root/></scene>";
  const TempScene file("scene_struct_test.xml", text);
  const auto scene = Load(file.Path(), true);
  const auto& subs = *scene->mVars.at("S")->mSubVars;
  ASSERT_EQ(subs.size(), static_cast<std::size_t>(kCount + 1));
  for (int i = 0; i < kCount; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%05d", i);
    ASSERT_EQ(subs[i].mName, key);
    ASSERT_EQ(subs[i].mValue, std::to_string(i));
  }
  EXPECT_EQ(subs[kCount].mName, "name");
}

TEST_F(SceneLoaderTest, ImportedAndMergedClipsAnimateThemselves) {
  const auto scene = Load("copies.xml", true);
  EXPECT_TRUE(errors.empty());
  const auto animationOf = [](const ClipBase::Ptr& clip) {
    return std::dynamic_pointer_cast<Kit::TTimeAnimation>(clip ? clip->GetContent() : nullptr);
  };
  // The copy of the library's walker drives its own feet; the template
  // stands still.
  const ClipBase::Ptr guest = scene->GetClip("_root.Guest");
  ASSERT_TRUE(animationOf(guest));
  EXPECT_EQ(animationOf(guest)->GetOwner(), guest);
  const ClipBase::Ptr walker = scene->GetClip("_library.Walker");
  EXPECT_EQ(animationOf(walker)->GetOwner(), walker);
  // The merged visitor belongs to this scene, whose lookups find its pivot
  // and whose group mask it obeys.
  const ClipBase::Ptr visitor = scene->GetClip("_root.Visitor");
  ASSERT_TRUE(animationOf(visitor));
  EXPECT_EQ(visitor->GetScene(), scene);
  EXPECT_EQ(scene->GetClip("_root.Visitor.PIVOT_Feet.Feet")->GetScene(), scene);

  const auto feetX = [&](const std::string& path) {
    return scene->GetClip(path + ".PIVOT_Feet")->GetPosition().x +
           scene->GetClip(path + ".PIVOT_Feet.Feet")->GetPosition().x;
  };
  scene->mRoot->UpdateClip(10 * Kit::TTimeAnimation::kFrameLength + 0.0001f);
  EXPECT_NEAR(feetX("_root.Guest"), 100.0f, 1e-4);
  EXPECT_NEAR(feetX("_library.Walker"), 0.0f, 1e-4);
  EXPECT_NEAR(feetX("_root.Visitor"), 50.0f, 1e-4);

  scene->mGroupMask = 2;
  animationOf(visitor)->SetFrame(0);
  scene->mRoot->UpdateClip(10 * Kit::TTimeAnimation::kFrameLength + 0.0001f);
  EXPECT_NEAR(feetX("_root.Visitor"), 0.0f, 1e-4) << "group 1 takes no part under mask 2";
}
