// The game's own menu files of these screens, read from dataGM: every
// button and clip that the screen classes look up by name is there.
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/SceneElements.h"
#include "clip/sVar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The buttons are names of scene variables and the clips are paths below the root; the test looks
// the two up in different ways.
struct MenuFile {
  const char* file;
  std::vector<std::string> buttons;
  std::vector<std::string> clips;
};

std::vector<MenuFile> MenuFiles() {
  // The loops below add to rows 5 and 7 by index, so a row put in before them shifts both and the
  // indices must follow.
  std::vector<MenuFile> files = {
      {"MenuConfirmDialog.xml", {"YesButton", "NoButton"}, {}},
      {"MenuExitDialog.xml", {"YesButton", "NoButton"}, {}},
      {"MenuChooseDifficultyDialog.xml", {"NormalButton", "ExpertButton"}, {}},
      {"MenuSkipTutorialDialog.xml", {"YesButton", "NoButton"}, {}},
      {"MenuTryExpertModeDialog.xml", {"YesButton", "NoButton"}, {}},
      {"MenuReportProfileCorruptionDialog.xml", {"OKButton"}, {}},
      {"MenuCreateProfileDialog.xml",
       {"CreateButton", "CancelButton", "EditButton"},
       {"Dialog.Info", "Dialog.Warning"}},
      {"MenuChooseProfile.xml", {"CreateButton", "DeleteButton", "SelectButton", "BackButton"}, {}},
      {"MenuIntro.xml", {"SkipButton"}, {"Slides", "Background", "Fader"}},
      {"MenuLoading.xml", {}, {"ProgressBar", "Bar.PIVOT_Bar.Bar"}},
      {"MenuCredits.xml", {"BackButton"}, {}},
      {"MenuSettingsDialog.xml",
       {"MusicVolumeButton", "SoundVolumeButton", "UseGameCursorsButton", "FullscreenButton",
        "DifficultyButton", "TutorialButton", "UseGameCursorsLabelButton", "FullscreenLabelButton",
        "DifficultyLabelButton", "TutorialLabelButton", "YesButton", "NoButton"},
       // A slider's percentage sits beside the holder of its knob.
       {"Fullscreen.Warning", "Dialog.Music.Track.Text", "Dialog.Sound.Track.Text"}},
  };
  // Row 5 is the corruption report: Dialog.Slot00.Text to Dialog.Slot04.Text, with the number in
  // two digits.
  for (int i = 0; i < 5; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "Dialog.Slot%02d.Text", i);
    files[5].clips.push_back(path);
  }
  // Row 7 is the profile list. Its slot numbers have one digit, so slot 3 adds SelectSlot3Button
  // and paths such as List.Slot3.Points.
  for (int i = 0; i < 8; ++i) {
    const std::string slot = "List.Slot" + std::to_string(i);
    files[7].buttons.push_back("SelectSlot" + std::to_string(i) + "Button");
    for (const char* child : {"", ".ProfileName", ".TimeStamp", ".Level", ".Stage", ".Points"})
      files[7].clips.push_back(slot + child);
  }
  return files;
}

TEST(MenuFilesTest, EveryNameTheScreensLookUpIsInTheGamesMenuFiles) {
  // Where the picture and text elements are not registered in this test
  // program, they are read as plain clips, which keeps the layout whole.
  for (const char* kind : {"Image", "text", "FilledRect"}) {
    // An element that another part of the test program has registered is kept; the plain reader
    // only fills a gap.
    if (Kit::FindSceneElement(kind) != nullptr) continue;
    Kit::RegisterSceneElement(kind, [](Kit::Scene& scene, const Kit::XMLElement& element,
                                       const Kit::ClipBase::Ptr& parent) {
      scene.ReadClipElement(element, parent, false);
    });
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  // The scene files are named relative to the game's source folder, so the working folder has to
  // point there while they load.
  std::filesystem::current_path(KIT_GAME_SOURCE_DIR);
  for (const MenuFile& menu : MenuFiles()) {
    // Names the menu file in each failure reported below, since the same button names occur in
    // several files.
    SCOPED_TRACE(menu.file);
    const auto scene = Kit::Scene::Create();
    ASSERT_TRUE(scene->LoadSceneFile(std::string("properties/menu/") + menu.file));
    for (const std::string& button : menu.buttons) {
      const auto found = scene->mVars.find(button);
      // This has to be fatal, because the iterator is dereferenced just below.
      ASSERT_NE(found, scene->mVars.end()) << button;
      std::string clip;
      // The button's variable names the clip that holds it. A variable whose clip is absent from
      // the layout fails the test as well.
      found->second->GetString("clip", clip, "");
      EXPECT_NE(scene->GetClip(clip), nullptr) << button << "'s holder " << clip;
    }
    for (const std::string& clip : menu.clips)
      EXPECT_NE(scene->mRoot->FindChild(clip), nullptr) << clip;
  }
  std::filesystem::current_path(previous);
}

}  // namespace
