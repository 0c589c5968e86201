/*
 * Runs a real application over seeded resources and steps it frame by frame for the front-end
 * tests. SetUp fills the registry and the process-wide screen table before an application exists;
 * Start then writes the ini file, creates the application and puts the main menu at the bottom of
 * the menu stack. Show opens a menu and settles, whereas Click, MouseClick, Type and Key only
 * deliver input, so a test calls Settle itself before it looks at the result. TearDown empties the
 * process-wide state, which would otherwise reach the next test.
 */
#include "screens/front/FrontEndFixture.h"

#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/SceneElements.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuTable.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileSave.h"
#include "profile/ProfileManager.h"
#include "screens/RegisterScreens.h"
#include "widgets/WidgetManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// A font of fixed metrics with a glyph for every character.
class FullFont : public KitTest::FixedMetricsFont {
 public:
  FullFont() : FixedMetricsFont(12.0f, 22.0f) {}
  bool HasChar(wchar_t) override { return true; }
};

std::string FixtureFolder() {
  // The variable is checked for null because a std::string cannot be built from a null pointer.
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/screens";
}

}  // namespace

void FrontEndTest::SetUp() {
  services = std::make_shared<KitTest::FakeServices>();
  registry.SetServices(services);
  registry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
  resources = std::make_shared<KitTest::SeededResourceManager>();
  registry.SetResourceManager(resources);
  for (const char* id : {"IMAGE_BUTTON", "IMAGE_BUTTON_OVER", "IMAGE_BUTTON_PUSH",
                         "IMAGE_BUTTON_DISABLED", "IMAGE_PROFILE_SLOT_DISABLED"})
    resources->AddImage(id, 200.0f, 52.0f);
  resources->AddImage("IMAGE_PROFILE_SLOT", 640.0f, 56.0f);
  resources->AddImage("IMAGE_PROFILE_SLOT_CHECK", 640.0f, 56.0f);
  resources->AddFont("FONT_DEFAULT", std::make_shared<FullFont>());

  // The text clips of the layouts: a clip with a text content that the
  // screens write and the tests read.
  Kit::RegisterSceneElement("TestText", [](Kit::Scene& scene, const Kit::XMLElement& element,
                                           const Kit::ClipBase::Ptr& parent) {
    // The content starts as an empty text, so a clip that no screen has written to still has a
    // text to read.
    if (const auto clip = scene.ReadClipElement(element, parent, false))
      clip->SetContent(std::make_shared<Kit::TRenderableString>("", nullptr));
  });
  // This has to come before the loop, which tells a screen with a class of its own from a bare row
  // by the creator registered here.
  RegisterScreens();
  // The rows of other screens stand as plain screens, and so do the main
  // menu and the level map, which ask their own questions when they load.
  for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
    const TMenuInfo* info = FindMenuInfo(id);
    const bool plain = id == EMenuId::ID_MAIN || id == EMenuId::ID_SELECT_LEVEL;
    // Ids without a row are skipped, and a row that has a creator keeps it unless it is one of the
    // two plain ones.
    if (!info || (info->creator && !plain)) continue;
    SetMenuCreator(static_cast<EMenuId::TYPE>(id),
                   [](const std::shared_ptr<IMenuHost>& host, const std::string& path) {
                     auto screen = std::make_shared<TMenuBase>();
                     // Init is handed the screen's own shared pointer, so the screen must already
                     // be owned by one.
                     screen->Init(screen, host, path, {});
                     return std::shared_ptr<TMenuBase>(screen);
                   });
  }
}

void FrontEndTest::TearDown() {
  // The fixture lets go of the application before the creators and the profile state are cleared.
  app.reset();
  for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
    if (FindMenuInfo(id)) SetMenuCreator(static_cast<EMenuId::TYPE>(id), {});
  }
  Kit::SetLivePlayerSettingsSource({});
  Kit::ResetGlobalProfileState();
}

void FrontEndTest::Start(const char* product) {
  Kit::System::GetProfileManager()->CreateGlobalConfiguration();
  // Binary mode keeps the line end as written on every platform. The stream is a temporary, so the
  // file is flushed and closed before CreateApplication runs.
  std::ofstream(folder.File("game.ini"), std::ios::binary) << product << "\r\n";
  app = CreateApplication();
  ASSERT_NE(app, nullptr);
  registry.SetApplication(app);
  app->InitManagers();
  std::filesystem::current_path(FixtureFolder());
  app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
  Settle();
}

void FrontEndTest::Frame() { app->Update(1.0f / 60.0f); }

// A screen that names resource groups may bring up the loading screen
// while the loader thread runs; settled means that it is gone again and
// a few frames have passed without it.
void FrontEndTest::Settle() {
  // Counts quiet frames in a row: two quiet frames, one loading frame and four quiet ones take
  // seven frames, since loading puts the count back to 0. After 5000 frames the loop gives up
  // without reporting a failure.
  int quiet = 0;
  for (int frame = 0; frame < 5000 && quiet < 4; ++frame) {
    Frame();
    const bool loading = app->mbLoading || TopId() == EMenuId::ID_LOADING;
    quiet = loading ? 0 : quiet + 1;
    if (loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int FrontEndTest::TopId() const {
  const auto& menus = app->GetMenuManager()->GetMenus();
  return menus.empty() ? EMenuId::ID_NONE : menus.back().id;
}

void FrontEndTest::Show(EMenuId::TYPE id) {
  app->GetMenuManager()->ShowMenu(id, {});
  Settle();
}

void FrontEndTest::Click(const std::shared_ptr<TMenuBase>& screen, const std::string& button) {
  // A failed ASSERT leaves this helper only; the calling test runs on.
  ASSERT_NE(screen, nullptr);
  const auto found = screen->FindButton(button);
  ASSERT_NE(found, nullptr) << button;
  // ButtonClick is called directly, past the widget manager, so the enabled state has to be
  // checked here.
  ASSERT_TRUE(found->IsWidgetEnabled()) << button << " is disabled";
  screen->ButtonClick(found->mId, 0);
}

void FrontEndTest::MouseClick(const std::shared_ptr<TMenuBase>& screen, const std::string& button,
                              const int clickCode) {
  ASSERT_NE(screen, nullptr);
  const auto found = screen->FindButton(button);
  ASSERT_NE(found, nullptr) << button;
  ASSERT_NE(found->mWidget, nullptr) << button;
  Kit::TPoint<int> at{};
  found->mWidget->GetAbsPos(at);
  // A 200 by 52 button at (100, 40) is hit at (200, 66).
  const int x = at.x + found->mWidget->mWidth / 2;
  const int y = at.y + found->mWidget->mHeight / 2;
  const auto widgets = app->GetWidgetManager();
  widgets->MouseMove(x, y);
  widgets->MouseDown(x, y, clickCode);
  widgets->MouseUp(x, y, clickCode);
}

void FrontEndTest::Type(const std::wstring& text) {
  // Where wchar_t has 16 bits, a character beyond the basic plane arrives as two halves in two
  // calls.
  for (const wchar_t c : text) app->GetWidgetManager()->KeyChar(c);
}

void FrontEndTest::Key(int key) {
  app->GetWidgetManager()->KeyDown(key);
  app->GetWidgetManager()->KeyUp(key);
}

std::shared_ptr<TGameProfile> FrontEndTest::CurrentGameProfile() const {
  return GetGameProfile(Profiles()->GetCurrentProfile());
}

std::wstring FrontEndTest::CurrentName() const {
  const auto current = Profiles()->GetCurrentProfile();
  return current ? current->GetName() : L"<none>";
}

bool FrontEndTest::Exists(const std::string& file) const {
  return std::filesystem::exists(appData.File(file));
}

void FrontEndTest::MakeProfiles(std::initializer_list<const wchar_t*> names) {
  // The last name ends up current: Ann, Bo, Cy leaves Cy selected.
  for (const wchar_t* name : names) ASSERT_NE(Profiles()->CreateProfile(name), nullptr);
}
