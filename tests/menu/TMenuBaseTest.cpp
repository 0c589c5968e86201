/*
 * Drives a menu screen loaded from a fixture file through a real widget manager, from mouse events
 * down to hooks, sounds and menu changes. Loading waits until the screen is attached, so a test
 * can still add fonts or a loaded callback between SetUp and Attach. After that the tests send
 * mouse events and read the results in two places: the screen's hook trace, and the host's lists
 * of sounds and of screens added or removed. Because both are ordered lists, they check the
 * sequence of effects as well as their presence.
 */
#include "menu/TMenuBase.h"

#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "support/RecordingWidget.h"
#include "widgets/WidgetManager.h"

#include "support/AnimationTestSupport.h"
#include "support/MouseZoom.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "support/MenuTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// A screen that records its hooks.
class HookScreen : public TMenuBase {
 public:
  // Each hook records a word for its kind and the button's name, so one list shows which hooks
  // ran, for whom and in what order.
  void OnButtonClick(const ButtonPtr& b) override { hooks.push_back("click " + b->mName); }
  void OnButtonCheck(const ButtonPtr& b) override { hooks.push_back("check " + b->mName); }
  void OnSlideBegin(const ButtonPtr& b) override { hooks.push_back("begin " + b->mName); }
  void OnSlide(const ButtonPtr& b) override { hooks.push_back("slide " + b->mName); }
  void OnSlideEnd(const ButtonPtr& b) override { hooks.push_back("end " + b->mName); }
  Trace hooks;
};

// Without KIT_TEST_DATA the folder is relative to the working directory, so this must be called
// before SetUp changes that directory.
std::string MenuFixtureFolder() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/menu";
}

// The fixture menu file as a screen attached to a 1024x768 widget manager;
// the menu table's rows make plain screens named after their files.
struct MenuFixture : ::testing::Test, KitTest::ContentFixture {
  void SetUp() override {
    // The working directory belongs to the whole process. If it were not restored, the next test
    // would look for the relative fallback folder from inside the fixture folder.
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(MenuFixtureFolder());
    mRegistry.SetApplication(app);
    mRegistry.SetZoomManager(zoom);
    // Registered before the screen is attached, as the menu file is loaded at that point.
    mResources->AddImage("IMG_BOX", 40.0f, 40.0f);
    mResources->AddImage("IMG_TICK", 40.0f, 40.0f);
    manager.Resize({0, 0, 1024, 768}, {0, 0, 1024, 768});
    host->manager = TMenuManager::Create(host, -1);
    screen->Init(screen, host, "MenuFixture.xml", {});
  }
  void TearDown() override { std::filesystem::current_path(previousFolder); }
  void Attach() {
    // The manager is handed a raw pointer; the fixture's shared pointer is what keeps the screen
    // alive. The update of zero seconds then runs the screen's per-update work without letting
    // time pass.
    manager.AddWidget(screen.get());
    screen->UpdateF(0.0f);
  }
  // A full click at a game point, as the widget manager delivers it.
  void Click(int x, int y) {
    // Set before the events, so code that asks the zoom manager for the mouse finds the same point
    // the event carries.
    zoom->SetMouseWorldPos(static_cast<float>(x), static_cast<float>(y));
    manager.MouseMove(x, y);
    manager.MouseDown(x, y, 1);
    manager.MouseUp(x, y, 1);
  }
  std::vector<std::string> ButtonNames() const {
    std::vector<std::string> names;
    for (const auto& b : screen->GetButtons()) names.push_back(b->mName);
    return names;
  }

  std::filesystem::path previousFolder;
  std::shared_ptr<KitTest::TextTableApp> app = std::make_shared<KitTest::TextTableApp>();
  std::shared_ptr<KitTest::MouseZoom> zoom = std::make_shared<KitTest::MouseZoom>();
  WidgetTest::FakeHost widgetHost;
  Kit::WidgetManager manager{&widgetHost};
  ScreenTest::PlainRows rows{
      {EMenuId::ID_MAIN, EMenuId::ID_SELECT_LEVEL, EMenuId::ID_SETTINGS_DIALOG}};
  std::shared_ptr<ScreenTest::Host> host = std::make_shared<ScreenTest::Host>();
  std::shared_ptr<HookScreen> screen = std::make_shared<HookScreen>();
};

}  // namespace

TEST_F(MenuFixture, ButtonsComeFromVariablesEndingInALetterOfButtonInByteOrder) {
  Attach();
  EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"CheckButton", "InnerButton", "OptionsButton",
                                                     "PlayButton", "VolumeButton"}))
      << "\"Icon\" ends in n but its holder already holds the check box; \"AaaTone\" ends in e";
  // Ids follow the name order and start at 1, leaving 0 for an unknown name. Five buttons take 1
  // to 5, so the next free id is 6.
  EXPECT_EQ(screen->GetButtonId("CheckButton"), 1);
  EXPECT_EQ(screen->GetButtonId("OptionsButton"), 3);
  EXPECT_EQ(screen->GetButtonId("Nothing"), 0);
  EXPECT_EQ(screen->GetNextButtonId(), 6);
}

TEST_F(MenuFixture, ASecondAttachmentReusesTheButtonsWithoutLoadingAgain) {
  int loads = 0;
  // Has to be set before the first Attach, which does the loading, or that load would go
  // uncounted.
  screen->SetOnLoadedCallback([&loads] { ++loads; });
  Attach();
  const auto first = screen->FindButton("PlayButton");
  manager.RemoveWidget(screen.get());
  // Removing the screen detaches its buttons' widgets but keeps the buttons, so the second
  // attachment finds the same objects.
  EXPECT_EQ(first->mWidget->mWidgetManager, nullptr);
  manager.AddWidget(screen.get());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(screen->FindButton("PlayButton"), first);
  EXPECT_EQ(first->mWidget->mWidgetManager, &manager);
  EXPECT_EQ(screen->GetButtons().size(), 5u);
}

TEST_F(MenuFixture, HiddenClipsTakeTheirButtonsOutOfHitTesting) {
  Attach();
  const auto inner = screen->FindButton("InnerButton");
  EXPECT_FALSE(inner->mWidget->mVisible);
  screen->GetScene()->mRoot->FindChild("Panel.Hidden")->Show(true);
  // The clip was shown directly, behind the widget's back; this update lets the widget take over
  // the clip's new visibility. Hide below is checked without an update in between.
  screen->UpdateF(0.0f);
  EXPECT_TRUE(inner->mWidget->mVisible);
  screen->Hide();
  EXPECT_FALSE(screen->FindButton("PlayButton")->mWidget->mVisible);
}

TEST_F(MenuFixture, AClickRunsTheHookThenTheDialogThenTheNextMenuThenTheSound) {
  Attach();
  // The mouse moves onto the button before pressing it, which is why the over sound comes ahead of
  // the click sound.
  Click(200, 100);
  EXPECT_EQ(screen->hooks, Trace{"click PlayButton"});
  EXPECT_EQ(host->sounds, (Trace{"SOUND_OVER", "SOUND_CLICK"}));
  EXPECT_EQ(host->screens, Trace{"add MenuSelectLevel"});

  // Cleared so that the trace below holds the second click only.
  host->screens.clear();
  Click(200, 200);
  // The dialog opens first, then the switch closes it and opens the main
  // menu above the level map.
  EXPECT_EQ(host->screens,
            (Trace{"add MenuSettingsDialog", "remove MenuSettingsDialog", "add MenuMain"}));
}

TEST_F(MenuFixture, ACheckBoxFlipsBeforeItsHookAndRightClicksDoNothing) {
  Attach();
  const auto box = screen->FindButton("CheckButton");
  ASSERT_TRUE(box->HasCheckImages());
  zoom->SetMouseWorldPos(600.0f, 100.0f);
  manager.MouseMove(600, 100);
  // The last argument is the button: -1 for a right click here, 1 for the left click that Click
  // sends.
  manager.MouseDown(600, 100, -1);
  manager.MouseUp(600, 100, -1);
  EXPECT_FALSE(box->mChecked);
  EXPECT_TRUE(screen->hooks.empty());
  Click(600, 100);
  EXPECT_TRUE(box->mChecked);
  // The tick replaces the normal image together with the flag, so the box is drawn correctly
  // without a separate step.
  EXPECT_EQ(box->mWidget->mNormalImage, "IMG_TICK");
  EXPECT_EQ(screen->hooks, Trace{"check CheckButton"});
}

TEST_F(MenuFixture, DraggingASliderMovesItsClipWithinItsRangeAndReleasingEndsTheSlide) {
  Attach();
  const auto slider = screen->FindButton("VolumeButton");
  const auto clip = slider->GetClip();
  // The drag is measured from this press at x 100. Moving to 130 shifts the clip by 30 and the 10
  // points downwards are ignored; moving to 500 would shift it by 400 but stops at 200, the end of
  // the range, where the value is 1.
  zoom->SetMouseWorldPos(100.0f, 400.0f);
  manager.MouseMove(100, 400);
  manager.MouseDown(100, 400, 1);
  zoom->SetMouseWorldPos(130.0f, 410.0f);
  manager.MouseMove(130, 410);
  EXPECT_FLOAT_EQ(clip->GetPosition().x, 30.0f);
  EXPECT_FLOAT_EQ(clip->GetPosition().y, 0.0f);
  zoom->SetMouseWorldPos(500.0f, 410.0f);
  manager.MouseMove(500, 410);
  EXPECT_FLOAT_EQ(clip->GetPosition().x, 200.0f) << "held at the maximum";
  EXPECT_FLOAT_EQ(slider->GetSliderValue(), 1.0f);
  manager.MouseUp(500, 410, 1);
  // Two moves give two slide entries, although the second one was held at the maximum.
  EXPECT_EQ(screen->hooks, (Trace{"begin VolumeButton", "slide VolumeButton", "slide VolumeButton",
                                  "end VolumeButton"}));
  // A quarter of the 200 wide range puts the clip at 50.
  slider->SetSliderValue(0.25f);
  EXPECT_FLOAT_EQ(clip->GetPosition().x, 50.0f);
}

TEST_F(MenuFixture, ANewLabelStaysCentredUnderAScaledHolder) {
  // Characters are 10 wide: "Play" is 40, "Playing!" 80.
  mResources->AddFont("FONT_DEFAULT", std::make_shared<KitTest::FixedMetricsFont>(10.0f, 16.0f));
  Attach();
  // The doubled scale must not enter the label's position, which is in the holder's own units:
  // half of 40 gives -20, and half of 80 gives -40.
  screen->GetScene()->mRoot->FindChild("Panel")->SetScale(2.0f, 2.0f);
  const auto play = screen->FindButton("PlayButton");
  const auto label = play->GetClip()->FindChild("Text");
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->GetPosition().x, -20.0f);
  play->SetText(L"Playing!");
  EXPECT_EQ(play->GetText(), L"Playing!");
  EXPECT_FLOAT_EQ(label->GetPosition().x, -40.0f) << "moved left by a quarter of the new width";
  EXPECT_EQ(play->GetTextKey(), "") << "a literal label has no text id";
}
