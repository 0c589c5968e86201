/*
 * Drives the settings dialog through its own hooks over a running application and checks what
 * reaches the screen texts, the volumes, the cursor flag, the profile and the saved files. SetUp
 * puts the main menu on the stack; a test then sets its starting values and calls Open, which
 * loads the dialog. That order matters, because the dialog is expected to show the values in force
 * when it loads. Changes act at once, so the tests tell confirming from cancelling by what is left
 * after the dialog has closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "animation/TRenderableString.h"
#include "animation/elements/AnimationSceneElements.h"
#include "support/AppBaseTestApp.h"
#include "app/application/TApplication.h"
#include "app/core/ICursorManager.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "screens/RegisterScreens.h"
#include "support/MenuTestHost.h"
#include "screens/front/TMenuSettingsDialog.h"
#include "support/SeededResources.h"
#include "support/TempAppData.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

namespace {

// The cursor work does nothing here; the custom-cursor flag that the tests set and read is the one
// inherited from the interface class.
class FakeCursors : public Kit::ICursorManager {
 public:
  void CreateBuiltInCursors() override {}
  void DestroyBuiltInCursors() override {}
  void Tick(float) override {}
};

// The game's application with its real menu and profile managers, a
// cursor manager and seeded pictures and font; the dialog opens over a
// plain main menu from the fixture layout.
class SettingsDialogTest : public testing::Test {
 protected:
  // Services and managers are registered before the application is created, and the screens before
  // the first menu switch. If an assertion here fails, GoogleTest skips the test body but still
  // runs TearDown, which copes with null pointers.
  void SetUp() override {
    registry.SetServices(std::make_shared<KitTest::FakeServices>());
    registry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
    registry.SetCursorManager(cursors);
    registry.SetResourceManager(resources);
    resources->AddImage("IMG_BOX", 40.0f, 40.0f);
    resources->AddImage("IMG_TICK", 40.0f, 40.0f);
    resources->AddFont("FONT_TEST", std::make_shared<KitTest::FixedMetricsFont>(8.0f, 16.0f));
    std::ofstream(folder.File("game.ini"), std::ios::binary) << "Gloamhall\r\n";
    std::filesystem::copy_file(ScreenTest::FixtureFolder() + "/SettingsFixture.xml",
                               folder.File("SettingsFixture.xml"));
    Kit::RegisterAnimationSceneElements();
    RegisterScreens();
    app = CreateApplication();
    ASSERT_NE(app, nullptr);
    app->InitManagers();
    menus = app->GetMenuManager();
    menus->SwitchTo(EMenuId::ID_MAIN, {});
  }
  void TearDown() override {
    // The fixture drops its own references first, dialog before menus before application, so that
    // none of them is still held here when the creators and the global profile state go.
    dialog.reset();
    menus.reset();
    app.reset();
    // The menu table is global and outlives the fixture, so the creators are emptied for the next
    // test. Ids without a row in the table are skipped.
    for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
      if (FindMenuInfo(id)) SetMenuCreator(static_cast<EMenuId::TYPE>(id), {});
    }
    Kit::ResetGlobalProfileState();
  }
  std::shared_ptr<TGameProfile> SelectProfile() {
    app->GetProfileManager()->CreateProfile(L"Tester");
    app->GetProfileManager()->SelectProfile(L"Tester");
    return GetGameProfile(app->GetProfileManager()->GetCurrentProfile());
  }
  // Shows the dialog on top of the stack and loads it by hand, as this fixture has no widget
  // manager to attach it to. A second call replaces the held dialog with the new top menu.
  void Open() {
    menus->ShowMenu(EMenuId::ID_SETTINGS_DIALOG, "SettingsFixture.xml", {});
    dialog = std::dynamic_pointer_cast<TMenuSettingsDialog>(menus->GetTopMenu());
    ASSERT_NE(dialog, nullptr);
    dialog->Load();
  }
  TMenuBase::ButtonPtr Button(const char* name) const { return dialog->FindButton(name); }
  // Takes a path relative to the root clip. A missing clip, or one whose content is not a string,
  // gives "?", so a wrong path shows up as a readable mismatch and not as a crash.
  std::wstring Text(const std::string& path) const {
    const auto clip = dialog->GetScene()->GetClip("_root." + path);
    const auto text =
        clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
    return text ? text->GetText() : L"?";
  }
  // A click on a check box as the menu base makes it: flip, then the hook.
  void Toggle(const char* name) {
    Button(name)->ToggleChecked();
    dialog->OnButtonCheck(Button(name));
  }
  // The fixture's reference keeps the dialog object alive after it closes, so being open is judged
  // by the top of the stack and not by the pointer being set.
  bool DialogOpen() const { return menus->GetTopMenu() == dialog; }
  // Every file below the application-data home that holds the text.
  int SavedFilesHolding(const std::string& text) const {
    // Counts files, not occurrences: a file that holds the text twice still adds one.
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(appData.Path())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      // The empty braces make the end-of-stream iterator, so the whole file is read, line ends
      // untouched.
      const std::string content((std::istreambuf_iterator<char>(in)), {});
      if (content.find(text) != std::string::npos) ++count;
    }
    return count;
  }

  // Members are destroyed in reverse order, so the temporary folders, declared first, outlast the
  // application and the menus that work in them.
  KitTest::TempFolder folder{true};
  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<FakeCursors> cursors = std::make_shared<FakeCursors>();
  std::shared_ptr<KitTest::SeededResourceManager> resources =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<TApplication> app;
  std::shared_ptr<TMenuManager> menus;
  std::shared_ptr<TMenuSettingsDialog> dialog;
  ScreenTest::PlainRows rows{{EMenuId::ID_MAIN}};
};

TEST_F(SettingsDialogTest, OpeningShowsTheCurrentValuesWithTruncatedPercentages) {
  SelectProfile()->SetExpertMode(true);
  // 0.456 is 45.6 percent: rounding would print 46%, truncation prints 45%. The slider itself
  // keeps the exact 0.456.
  app->SetMusicVolume(0.456f);
  app->SetSfxVolume(1.0f);
  cursors->SetCustomCursors(true);
  Open();
  EXPECT_EQ(Text("Music.Track.Text"), L"45%");
  EXPECT_EQ(Text("Music.Track.TextShadow"), L"45%");
  EXPECT_EQ(Text("Sound.Track.Text"), L"100%");
  EXPECT_FLOAT_EQ(Button("MusicVolumeButton")->GetSliderValue(), 0.456f);
  EXPECT_TRUE(Button("UseGameCursorsButton")->mChecked);
  EXPECT_TRUE(Button("DifficultyButton")->mChecked);
  // The box is the inverse of the skip flag: checked means tutorials are shown.
  EXPECT_TRUE(Button("TutorialButton")->mChecked) << "tutorials are not skipped";
  EXPECT_TRUE(Button("DifficultyButton")->IsWidgetEnabled());
  // The window cannot leave full screen here: the box is locked, the
  // warning shows.
  EXPECT_TRUE(Button("FullscreenButton")->mChecked);
  EXPECT_FALSE(Button("FullscreenButton")->IsWidgetEnabled());
  EXPECT_FALSE(Button("FullscreenLabelButton")->IsWidgetEnabled());
  EXPECT_TRUE(dialog->GetScene()->GetClip("_root.Fullscreen.Warning")->IsVisible());
}

// The test sets the slider and then calls the slide hook itself, in place of the mouse. 0.25 and
// 0.75 are exact in binary, so truncation gives a clean 25% and 75%.
TEST_F(SettingsDialogTest, MusicFollowsTheDragAndTheSoundVolumeOnlyTheRelease) {
  app->SetMusicVolume(0.5f);
  app->SetSfxVolume(0.5f);
  Open();
  Button("MusicVolumeButton")->SetSliderValue(0.25f);
  dialog->OnSlide(Button("MusicVolumeButton"));
  EXPECT_FLOAT_EQ(app->GetMusicVolume(), 0.25f);
  EXPECT_EQ(Text("Music.Track.Text"), L"25%");
  Button("SoundVolumeButton")->SetSliderValue(0.75f);
  dialog->OnSlide(Button("SoundVolumeButton"));
  EXPECT_FLOAT_EQ(app->GetSfxVolume(), 0.5f) << "nothing audible while dragging";
  EXPECT_EQ(Text("Sound.Track.Text"), L"75%");
  dialog->OnSlideEnd(Button("SoundVolumeButton"));
  EXPECT_FLOAT_EQ(app->GetSfxVolume(), 0.75f);
}

// The two volumes start at different values, so putting one back in place of the other would be
// noticed.
TEST_F(SettingsDialogTest, EscapePutsBackWhatChangedAndLeavesTheTutorialFlagsAlone) {
  const auto profile = SelectProfile();
  app->SetMusicVolume(0.5f);
  app->SetSfxVolume(0.6f);
  cursors->SetCustomCursors(true);
  // Set before Open, these let the window leave full screen: the warning is hidden and the box
  // starts unchecked, so toggling it later asks for full screen.
  app->SetWindowedAllowed(true);
  app->SetAllowWindowToggle(true);
  Open();
  EXPECT_FALSE(dialog->GetScene()->GetClip("_root.Fullscreen.Warning")->IsVisible());
  EXPECT_FALSE(Button("FullscreenButton")->mChecked);

  Button("MusicVolumeButton")->SetSliderValue(0.1f);
  dialog->OnSlideEnd(Button("MusicVolumeButton"));
  Button("SoundVolumeButton")->SetSliderValue(0.2f);
  dialog->OnSlideEnd(Button("SoundVolumeButton"));
  Toggle("UseGameCursorsButton");
  Toggle("FullscreenButton");
  Toggle("DifficultyButton");
  Toggle("TutorialButton");
  // Each change took effect at once.
  EXPECT_FALSE(cursors->GetCustomCursors());
  EXPECT_TRUE(app->WantsFullscreen());
  EXPECT_TRUE(profile->GetExpertMode());
  EXPECT_TRUE(profile->GetAllTutorialsSkip());
  // Skipping is already in force, yet the tutorials do not count as asked about; that flag is set
  // only when the dialog is confirmed, as the Enter test shows.
  EXPECT_FALSE(profile->GetAllTutorialsAsked());

  // 27 is the Escape key code.
  dialog->OnKeyDown(27);
  EXPECT_FALSE(DialogOpen());
  EXPECT_FLOAT_EQ(app->GetMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(app->GetSfxVolume(), 0.6f);
  EXPECT_TRUE(cursors->GetCustomCursors());
  EXPECT_FALSE(app->WantsFullscreen());
  EXPECT_FALSE(profile->GetExpertMode());
  EXPECT_FALSE(profile->GetAllTutorialsSkip());
  EXPECT_FALSE(profile->GetAllTutorialsAsked());
}

TEST_F(SettingsDialogTest, EnterKeepsTheChangesAndSavesTheProfile) {
  const auto profile = SelectProfile();
  Open();
  // The baseline: no file holds the key yet, so the count of 1 further down must come from
  // confirming the dialog.
  EXPECT_EQ(SavedFilesHolding("Tutorial.All.Skip"), 0);
  Toggle("TutorialButton");
  Toggle("DifficultyButton");
  // 13 is the Enter key code. The tutorial box started checked, so its one toggle has turned
  // skipping on.
  dialog->OnKeyDown(13);
  EXPECT_FALSE(DialogOpen());
  EXPECT_TRUE(profile->GetAllTutorialsSkip());
  EXPECT_TRUE(profile->GetAllTutorialsAsked());
  EXPECT_TRUE(profile->GetExpertMode());
  EXPECT_EQ(SavedFilesHolding("Tutorial.All.Asked"), 1) << "the profile file was written";
  EXPECT_EQ(SavedFilesHolding("ExpertMode"), 1);
}

TEST_F(SettingsDialogTest, TheYesAndNoButtonsApplyAndCancel) {
  const auto profile = SelectProfile();
  Open();
  Toggle("DifficultyButton");
  dialog->OnButtonClick(Button("NoButton"));
  EXPECT_FALSE(DialogOpen());
  EXPECT_FALSE(profile->GetExpertMode());
  // The second round depends on the first: had No left expert mode on, this box would open checked
  // and the toggle would switch it off, failing the last check.
  Open();
  Toggle("DifficultyButton");
  dialog->OnButtonClick(Button("YesButton"));
  EXPECT_FALSE(DialogOpen());
  EXPECT_TRUE(profile->GetExpertMode());
}

// The game is begun before Open, since the lock is looked for on the freshly loaded dialog, and no
// profile is selected until the dialog has closed.
TEST_F(SettingsDialogTest, DuringAGameTheDifficultyIsLockedAndWithoutAProfileNothingIsStored) {
  app->GetSession().BeginNewGame();
  Open();
  EXPECT_FALSE(Button("DifficultyButton")->IsWidgetEnabled());
  EXPECT_FALSE(Button("DifficultyLabelButton")->IsWidgetEnabled());
  EXPECT_FALSE(Button("DifficultyButton")->mChecked) << "no profile: not expert";
  Toggle("TutorialButton");
  dialog->OnKeyDown(13);
  EXPECT_FALSE(DialogOpen());
  // Made only now, the profile would show a skip or asked flag if confirming without a profile had
  // kept one for later.
  const auto profile = SelectProfile();
  EXPECT_FALSE(profile->GetAllTutorialsSkip());
  EXPECT_FALSE(profile->GetAllTutorialsAsked());
}

}  // namespace
