// The upgrade dialog's layout at the game's 1024 x 768, from the game's own
// menu file and level files as the build packs them: every button's
// rectangle is its clip's place and its picture's size, every hover panel
// stands where the dialog places it beside its button, and none of them
// covers another button or the head-up display's points.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "animation/TImageExRenderable.h"
#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "clip/Scene.h"
#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"
#include "support/TestRegistry.h"

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

struct Box {
  std::string name;
  float x = 0, y = 0, w = 0, h = 0;

  bool Intersects(const Box& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  bool OnScreen() const {
    return x >= 0 && y >= 0 && x + w <= kScreenWidth && y + h <= kScreenHeight;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.name << " (" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

class UpgradeDialogLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game.pak", "")) << paks.GetLastError();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game_en.pak", "")) << paks.GetLastError();
  }
  void SetUp() override {
    registry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    registry.SetResourceManager(std::make_shared<Kit::ResourceManager>());
    for (const char* path :
         {"properties/ResourceManifest.xml", "properties/ResourceManifest_fonts.xml"}) {
      ASSERT_TRUE(Resources().LoadResourceManifest(path));
    }
    for (const char* group : {"Init", "Menu", "CommonGame", "Level_00"}) {
      ASSERT_TRUE(Resources().LoadGroup(group)) << group;
    }
    Kit::RegisterAnimationSceneElements();
  }

  static Kit::ResourceManager& Resources() { return *Kit::System::GetResourceManager(); }

  // A picture's size by its resource id; a button centres it on its clip.
  Box Centred(const std::string& name, const std::string& image, const float x, const float y) {
    Kit::Image* const picture = Resources().GetImagePtr(image);
    EXPECT_NE(picture, nullptr) << name << ": " << image;
    Box box{name};
    if (!picture) return box;
    box.w = static_cast<float>(picture->GetWidthInt());
    box.h = static_cast<float>(picture->GetHeightInt());
    box.x = x - box.w / 2.0f;
    box.y = y - box.h / 2.0f;
    return box;
  }

  // A panel beside a button: right of it and below, or on the other side
  // where it would reach the screen's edge.
  static Box Beside(const Box& button, const std::string& name, const float w, const float h) {
    Box panel{name + " beside " + button.name, button.x + button.w + 5.0f,
              button.y + button.h + 5.0f, w, h};
    if (panel.x + w >= kScreenWidth - 5.0f) panel.x = button.x - w;
    if (panel.y + h >= kScreenHeight - 5.0f) panel.y = button.y - h;
    panel.x = std::max(panel.x, 0.0f);
    panel.y = std::max(panel.y, 0.0f);
    return panel;
  }

  KitTest::TestRegistry registry;
};

TEST_F(UpgradeDialogLayoutTest, ButtonsHintsAndTheHudsPointsDoNotOverlapAt1024x768) {
  const auto dialog = Kit::Scene::Create();
  ASSERT_TRUE(dialog->LoadSceneFile("properties/menu/MenuUpgradeDialog.xml"));
  const auto level = Kit::Scene::Create();
  ASSERT_TRUE(level->LoadSceneFile("properties/level/Level_00.xml"));

  // The dialog's buttons: one per upgrade variable of the level, and the
  // one that opens the doors.
  std::vector<Box> buttons;
  for (const auto& [name, var] : level->mVars) {
    std::string upgrades, image;
    if (!var->GetString("Upgrades", upgrades, "") &&
        !var->GetString("GlobalUpgrades", upgrades, ""))
      continue;
    float x = -1, y = -1;
    ASSERT_TRUE(var->GetString("normal", image, "")) << name;
    ASSERT_TRUE(var->GetFloat("x", x, -1) && var->GetFloat("y", y, -1)) << name;
    buttons.push_back(Centred(name, image, x, y));
  }
  EXPECT_EQ(buttons.size(), 3u) << "shoes, chest and elevator";
  ASSERT_EQ(dialog->mVars.count("BackButton"), 1u);
  std::string doneClip, doneImage;
  dialog->mVars.at("BackButton")->GetString("clip", doneClip, "");
  dialog->mVars.at("BackButton")->GetString("normal", doneImage, "");
  const auto done = dialog->GetClip(doneClip);
  ASSERT_NE(done, nullptr) << doneClip;
  buttons.push_back(
      Centred("BackButton", doneImage, done->GetWorldPosition().x, done->GetWorldPosition().y));

  // Each information panel, affordable or not, beside every item button.
  std::vector<Box> panels;
  for (const char* which : {"_root.UpgradeEnabled", "_root.UpgradeDisabled"}) {
    const auto panel = dialog->GetClip(which);
    ASSERT_NE(panel, nullptr) << which;
    ASSERT_FALSE(panel->GetChildren().empty()) << which;
    const auto picture = std::dynamic_pointer_cast<Kit::TImageExRenderable>(
        panel->GetChildren().front()->GetContent());
    ASSERT_NE(picture, nullptr) << which << ": its first child is its picture";
    Kit::Image* const image = Resources().GetImagePtr(picture->GetImageName());
    ASSERT_NE(image, nullptr) << picture->GetImageName();
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
      panels.push_back(Beside(buttons[i], which, image->GetCelWidth(),
                              static_cast<float>(image->GetHeightInt())));
    }
  }

  // The hotel's points on the head-up display, as wide as six digits.
  const auto points = level->GetClip("_root.HUD.PointCount");
  ASSERT_NE(points, nullptr);
  const Box hudPoints{"the HUD's points", points->GetWorldPosition().x - 45.0f,
                      points->GetWorldPosition().y - 15.0f, 90.0f, 30.0f};
  const auto board = dialog->GetClip("_root.Board");
  ASSERT_NE(board, nullptr);
  const Box boardBox = Centred("the board", "IMAGE_UPGRADE_DIALOG", board->GetWorldPosition().x,
                               board->GetWorldPosition().y);

  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_TRUE(buttons[i].OnScreen()) << buttons[i];
    EXPECT_FALSE(buttons[i].Intersects(hudPoints)) << buttons[i];
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(buttons[i].Intersects(buttons[j])) << buttons[i] << " and " << buttons[j];
  }
  for (const Box& panel : panels) {
    EXPECT_TRUE(panel.OnScreen()) << panel;
    EXPECT_FALSE(panel.Intersects(hudPoints)) << panel;
    for (const Box& button : buttons)
      EXPECT_FALSE(panel.Intersects(button)) << panel << " over " << button;
  }
  EXPECT_FALSE(boardBox.Intersects(hudPoints)) << boardBox;
}

}  // namespace
