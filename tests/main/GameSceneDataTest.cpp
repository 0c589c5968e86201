// The game's scene files as the build packs them into its archives, loaded
// through the file layer and the real scene loader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "support/ClipProbes.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "animation/TImageExRenderable.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "support/GoldenPicture.h"
#include "support/ImageMemoryBackend.h"
#include "support/SoftDeviceHarness.h"
#include "support/TestRegistry.h"

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;

int CountClips(const Kit::ClipBase::Ptr& clip) {
  int count = 1;
  for (const auto& child : clip->GetChildren()) count += CountClips(child);
  return count;
}

class GameSceneDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game.pak", "")) << paks.GetLastError();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game_en.pak", "")) << paks.GetLastError();
  }
  // The game's manifests and the groups its menus draw from, and every
  // content element the application registers at start-up.
  void SetUp() override {
    registry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    registry.SetResourceManager(std::make_shared<Kit::ResourceManager>());
    for (const char* path :
         {"properties/ResourceManifest.xml", "properties/ResourceManifest_fonts.xml"}) {
      ASSERT_TRUE(Kit::System::GetResourceManager()->LoadResourceManifest(path));
    }
    for (const char* group : {"Init", "TitleScreen"}) {
      ASSERT_TRUE(Kit::System::GetResourceManager()->LoadGroup(group));
    }
    Kit::RegisterAnimationSceneElements();
    Kit::Scene::SetLoadErrorRecorder(
        [this](const Kit::SceneLoadError& e) { errors.push_back(e.mMessage); });
  }
  void TearDown() override { Kit::Scene::SetLoadErrorRecorder(nullptr); }

  KitTest::TestRegistry registry;
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(GameSceneDataTest, MainMenuLoadsWithItsLayoutAndButtons) {
  const auto scene = Kit::Scene::Create();
  ASSERT_TRUE(scene->LoadSceneFile("properties/menu/MenuMain.xml"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_GE(CountClips(scene->mRoot), 30);

  // Every button variable names a holder clip that the layout has.
  int buttons = 0;
  for (const auto& [name, var] : scene->mVars) {
    if (name.size() < 6 || name.compare(name.size() - 6, 6, "Button") != 0) continue;
    ++buttons;
    std::string clip, text;
    EXPECT_TRUE(var->GetString("clip", clip, ""));
    EXPECT_NE(scene->GetClip(clip), nullptr) << name << ": " << clip;
    EXPECT_TRUE(var->GetString("text", text, ""));
    EXPECT_EQ(text.rfind("MENU_", 0), 0u) << name;
  }
  EXPECT_EQ(buttons, 7);

  // The imported slots are copies of the library template, each placed.
  const auto exit = scene->GetClip("_root.Menu.PIVOT_Buttons.Buttons.Exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_NE(exit->FindChild("Glow"), nullptr);
  EXPECT_EQ(exit->GetWorldPosition(), Kit::KitVector2(512, 642));
  EXPECT_NE(exit->FindChild("Glow"), scene->GetClip("_library.ButtonSlot.Glow"));
  EXPECT_EQ(scene->GetClip("_root.Background")->GetPosition(), Kit::KitVector2(512, 384));

  // What the screen writes the player's name and greeting to.
  for (const char* name : {"ProfileName", "ProfileNameShadow", "ProfileNameRight",
                           "ProfileNameShadowRight", "WelcomeText", "WelcomeTextShadow"}) {
    const auto clip = scene->mRoot->FindChild(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_NE(clip->GetContent(), nullptr) << name << " holds a text";
  }
  EXPECT_EQ(scene->mRoot->FindChild("ProfileNameRight")->GetPosition().x, 1000.0f);
  for (const char* name : {"NewGameButton", "NewEndlessButton", "MoreGamesButton"}) {
    std::string next, dialog;
    scene->mVars.at(name)->GetString("next", next, "");
    scene->mVars.at(name)->GetString("dialog", dialog, "");
    EXPECT_TRUE(next.empty() && dialog.empty()) << name << " is the screen's own";
  }
}

TEST_F(GameSceneDataTest, LevelMapHasEveryButtonClipAndPathTheScreenLooksUp) {
  for (const char* group : {"Menu", "MainMenuBackground", "MainMenuLocalized", "MenuSelectLevel",
                            "MenuSelectLevelHQ", "MenuSelectLevelLocalized", "MenuSimpleButtons"}) {
    ASSERT_TRUE(Kit::System::GetResourceManager()->LoadGroup(group)) << group;
  }
  const auto scene = Kit::Scene::Create();
  ASSERT_TRUE(scene->LoadSceneFile("properties/menu/MenuSelectLevel.xml"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  const auto holderOf = [&](const std::string& button) {
    std::string clip;
    scene->mVars.at(button)->GetString("clip", clip, "");
    return scene->GetClip(clip);
  };
  std::vector<std::string> buttons = {"PlayButton", "BackButton"};
  for (int j = 0; j < 5; ++j) buttons.push_back("Level0" + std::to_string(j) + "Button");
  for (int i = 0; i < 10; ++i) {
    buttons.push_back("Stage0" + std::to_string(i) + "Button");
    buttons.push_back("Stage0" + std::to_string(i) + "ExpertButton");
  }
  for (const std::string& button : buttons) {
    ASSERT_EQ(scene->mVars.count(button), 1u) << button;
    EXPECT_NE(holderOf(button), nullptr) << button;
  }
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_NE(scene->GetClip("_root.Arrows.Enabled.arrow_" + n + "_enabled"), nullptr) << k;
    EXPECT_NE(scene->GetClip("_root.Arrows.Disabled.arrow_" + n + "_disabled"), nullptr) << k;
  }
  for (int j = 0; j < 5; ++j) {
    const std::string n = std::to_string(j);
    EXPECT_NE(scene->GetClip("_root.ExpertLevel.0" + n), nullptr) << j;
    const auto path =
        scene->GetClip("_root.PIVOT_Animation.Animation.PIVOT_path_" + n + ".path_" + n);
    ASSERT_NE(path, nullptr) << j;
    const auto timeline = std::dynamic_pointer_cast<Kit::TTimeAnimation>(path->GetContent());
    ASSERT_NE(timeline, nullptr) << j;
    EXPECT_EQ(timeline->GetNamedFrameTime("play", 0), 1) << j;
    EXPECT_EQ(timeline->GetOwner(), path) << j;
  }
}

// The first level as the hotel screen loads it, with the groups it names
// and the in-game menu it opens over it.
TEST_F(GameSceneDataTest, LevelZeroAndTheInGameMenuHaveWhatTheHotelScreenAndItsShiftRead) {
  for (const char* group : {"Menu", "CommonGame", "Level_00"}) {
    ASSERT_TRUE(Kit::System::GetResourceManager()->LoadGroup(group)) << group;
  }
  const auto level = Kit::Scene::Create();
  ASSERT_TRUE(level->LoadSceneFile("properties/level/Level_00.xml"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const char* clip : {"_root.Background", "_root.Characters", "_root.HUD",
                           "_root.HUD.PointCount", "_root.HUD.NormalBackground.Watch",
                           "_root.HUD.NormalBackground.Goal", "_root.EndOfShift"}) {
    EXPECT_NE(level->GetClip(clip), nullptr) << clip;
  }
  ASSERT_EQ(level->mVars.count("Level00Cfg"), 1u) << "stage 0's configuration";
  float time = 0.0f;
  level->mVars.at("Level00Cfg")->GetFloat("Time", time, 0.0f);
  EXPECT_GT(time, 0.0f);

  const auto menu = Kit::Scene::Create();
  ASSERT_TRUE(menu->LoadSceneFile("properties/menu/MenuInGame.xml"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const auto& [scene, buttons] :
       {std::pair{level, std::vector<std::string>{"PauseButton"}},
        std::pair{menu,
                  std::vector<std::string>{"ResumeButton", "RetryButton", "MainMenuButton"}}}) {
    for (const std::string& button : buttons) {
      ASSERT_EQ(scene->mVars.count(button), 1u) << button;
      std::string clip;
      scene->mVars.at(button)->GetString("clip", clip, "");
      EXPECT_NE(scene->GetClip(clip), nullptr) << button << ": " << clip;
    }
  }
}

// Level 0's building: the clips the elevator and the rooms are built from,
// with pictures that exist, and animated doors.
TEST_F(GameSceneDataTest, LevelZerosBuildingHasTheClipsItsElevatorAndRoomsAreBuiltFrom) {
  ASSERT_TRUE(Kit::System::GetResourceManager()->LoadGroup("CommonGame"));
  ASSERT_TRUE(Kit::System::GetResourceManager()->LoadGroup("Level_00"));
  const auto level = Kit::Scene::Create();
  ASSERT_TRUE(level->LoadSceneFile("properties/level/Level_00.xml"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(level->mVars.count("ElevatorShaft01"), 1u);
  const std::string shaft = "_root.ElevatorShaft01.";
  for (const std::string& clip :
       {shaft + "Elevator.Slot00", shaft + "Elevator.Slot01", shaft + "Floor00.Door.Image",
        shaft + "Floor01.Door.Image", shaft + "Floor02.Door.Image"}) {
    EXPECT_NE(level->GetClip(clip), nullptr) << clip;
  }
  for (const std::string room : {"_root.Room01", "_root.Room02"}) {
    for (const char* part :
         {".Image", ".Frame", ".Plate", ".DND", ".ProgressBar.Progress.Bar", ".ProgressBar.Icon"}) {
      EXPECT_NE(level->GetClip(room + part), nullptr) << room << part;
    }
    const auto door = level->GetClip(room + ".Image");
    ASSERT_NE(door, nullptr);
    const auto cels = std::dynamic_pointer_cast<Kit::TImageExRenderable>(door->GetContent());
    ASSERT_NE(cels, nullptr) << room;
    EXPECT_EQ(cels->GetFrameCount(), 4) << room;
  }
  // Each room's definition node names its floor.
  ASSERT_FALSE(level->mGraphs.empty());
  std::vector<std::shared_ptr<Kit::TGraphNode>> nodes;
  level->mGraphs.front().CollectNodesNamed(nodes, "Room01Def", 0xffffffffu);
  level->mGraphs.front().CollectNodesNamed(nodes, "Room02Def", 0xffffffffu);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0]->mName.substr(5, 2), "02");
  EXPECT_EQ(nodes[1]->mName.substr(5, 2), "01");
}

namespace {

// The Direct3D 9 renderer on the software device, with the game's
// archives mounted by the suite above.
class GameScenePicture : public GameSceneDataTest,
                         public KitTest::SoftDeviceHarness<Kit::D3D9Renderer> {
 protected:
  void SetUp() override {
    GameSceneDataTest::SetUp();
    std::string why;
    ASSERT_TRUE(Open(why, L"cutscene picture", "Direct3D 9", Kit::CreateD3D9Renderer,
                     KitTest::kPixelW, KitTest::kPixelH, &registry))
        << why;
  }
  void TearDown() override {
    Close();
    GameSceneDataTest::TearDown();
  }

  // The scene's logical 1024 by 768 screen onto the 64 by 48 device.
  std::vector<std::uint32_t> Draw(const Kit::ClipBase::Ptr& root) {
    mRenderer->SetClearColor(0xFF203040);
    EXPECT_TRUE(mRenderer->BeginFrame());
    Kit::Graphics g;
    root->DrawClip(&g, Kit::KitTransform2D::MakeScale(1.0f / 16, 1.0f / 16));
    EXPECT_TRUE(mRenderer->EndFrame());
    return BackBuffer();
  }
};

}  // namespace

TEST_F(GameScenePicture, CutsceneSignGrowsAndFadesInOverItsFirstSecond) {
  const auto scene = Kit::Scene::Create();
  ASSERT_TRUE(scene->LoadSceneFile("properties/cutscene/Cutscene_00_00.xml"));
  EXPECT_TRUE(errors.empty());
  // Only the first slide, without its night: the other slides are the
  // cutscene player's to show, one at a time.
  for (const char* hidden :
       {"_root.Slides.Opening.Night", "_root.Slides.Guests", "_root.Slides.Keeper"}) {
    const auto clip = scene->GetClip(hidden);
    ASSERT_NE(clip, nullptr) << hidden;
    clip->SetVisible(false);
  }
  // A plain panel stands in for the sign's board and lettering, so the
  // frames show only how the sign grows and fades.
  const auto sign = scene->GetClip("_root.Slides.Opening.PIVOT_Sign.Sign");
  ASSERT_NE(sign, nullptr);
  for (const auto& child : sign->GetChildren()) child->SetVisible(false);
  auto panel = std::make_shared<KitTest::ProbeContent>("sign", 320, 160);
  panel->own = Kit::Color(240, 200, 60);
  sign->SetContent(panel);
  // The sign hangs at (420, 125) of the screen: device pixel (26, 8).
  constexpr int kSignX = 26, kSignY = 8;

  // Frame n of the animation is the one due at n / 60 s; each update of one
  // frame length applies the next frame in full.
  struct Shot {
    int frame;
    const char* picture;
    int halfWidth;  // device pixels
    int alpha;
  };
  const Shot shots[] = {{0, "clip/cutscene_sign_0s.png", 5, 0},
                        {30, "clip/cutscene_sign_05s.png", 7, 127},
                        {60, "clip/cutscene_sign_1s.png", 10, 255}};
  int applied = -1;
  for (const Shot& shot : shots) {
    for (; applied < shot.frame; ++applied) {
      scene->mRoot->UpdateClip(Kit::TTimeAnimation::kFrameLength);
    }
    const std::vector<std::uint32_t> got = Draw(scene->mRoot);
    const auto at = [&](int x, int y) {
      return got[static_cast<size_t>(y) * KitTest::kPixelW + x];
    };
    // Opacity a blends the sign over the backdrop: c = s a + d (1 - a).
    const auto blend = [&](int s, int d) {
      return (s * shot.alpha + d * (255 - shot.alpha)) / 255;
    };
    const std::uint32_t centre = at(kSignX, kSignY);
    EXPECT_NEAR(KitTest::Channel(centre, 16), blend(240, 0x20), 2) << shot.picture;
    EXPECT_NEAR(KitTest::Channel(centre, 8), blend(200, 0x30), 2) << shot.picture;
    EXPECT_NEAR(KitTest::Channel(centre, 0), blend(60, 0x40), 2) << shot.picture;
    // The sign's edge: scale 0.5, 0.75 and 1 of its 20 device pixels.
    if (shot.alpha > 0) {
      EXPECT_NE(at(kSignX + shot.halfWidth - 1, kSignY) & 0xFFFFFFu, 0x203040u) << shot.picture;
      EXPECT_EQ(at(kSignX + shot.halfWidth + 1, kSignY) & 0xFFFFFFu, 0x203040u) << shot.picture;
    }
    KitTest::ExpectMatchesPicture(got, KitTest::kPixelW, KitTest::kPixelH, shot.picture);
  }
}

TEST_F(GameScenePicture, ADialogDimsTheScreenBehindItsPanel) {
  ASSERT_TRUE(Kit::System::GetResourceManager()->LoadGroup("Menu"));
  const auto scene = Kit::Scene::Create();
  ASSERT_TRUE(scene->LoadSceneFile("properties/menu/MenuConfirmDialog.xml"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  const std::vector<std::uint32_t> got = Draw(scene->mRoot);
  const auto at = [&](int x, int y) { return got[static_cast<size_t>(y) * KitTest::kPixelW + x]; };
  // Outside the panel the shade, (12, 6, 20) at 150 of 255, lies over the
  // backdrop (32, 48, 64): c = s a + d (1 - a).
  const auto shaded = [](int s, int d) { return (s * 150 + d * 105) / 255; };
  const std::uint32_t corner = at(2, 2);
  EXPECT_NEAR(KitTest::Channel(corner, 16), shaded(12, 0x20), 3);
  EXPECT_NEAR(KitTest::Channel(corner, 8), shaded(6, 0x30), 3);
  EXPECT_NEAR(KitTest::Channel(corner, 0), shaded(20, 0x40), 3);
  // Inside it, below the question and above the buttons (game point 312,
  // 424), the panel's plum: its gradient from (58, 36, 74) at its top edge
  // (y 214) to (30, 18, 42) at its bottom (y 553).
  const float t = (424.0f - 214.0f) / 339.0f;
  const std::uint32_t panel = at(19, 26);
  EXPECT_NEAR(KitTest::Channel(panel, 16), 58 - 28 * t, 4);
  EXPECT_NEAR(KitTest::Channel(panel, 8), 36 - 18 * t, 4);
  EXPECT_NEAR(KitTest::Channel(panel, 0), 74 - 32 * t, 4);
}

// The intro's backdrop and its fading veil are rectangles placed by their
// centre; each must cover the whole screen, not only its top-left quarter.
TEST_F(GameScenePicture, TheIntroBackdropAndFaderEachCoverTheWholeScreen) {
  const auto scene = Kit::Scene::Create();
  ASSERT_TRUE(scene->LoadSceneFile("properties/menu/MenuIntro.xml"));
  EXPECT_TRUE(errors.empty());
  for (const char* shown : {"Background", "Fader"}) {
    for (const char* name : {"Background", "Fader"}) {
      const auto clip = scene->GetClip(std::string("_root.") + name);
      ASSERT_NE(clip, nullptr) << name;
      clip->Show(std::string(name) == shown);
    }
    const std::vector<std::uint32_t> got = Draw(scene->mRoot);
    int uncovered = 0;
    for (const std::uint32_t pixel : got) uncovered += (pixel & 0xFFFFFFu) != 0xFFFFFFu;
    EXPECT_EQ(uncovered, 0) << shown << " leaves pixels of the backdrop colour";
    EXPECT_EQ(got.back() & 0xFFFFFFu, 0xFFFFFFu) << shown << ": the bottom-right corner";
  }
}
