#include "support/HeadlessShift.h"

#include "app/core/System.h"
#include "clip/Scene.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotel.h"
#include "hotel/core/THotelImpl.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "particles/hgeParticleSystem.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfileSave.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "support/GameLevelData.h"
#include "support/ImageMemoryBackend.h"
#include "support/RecordingWidget.h"
#include "support/TempAppData.h"
#include "support/TestRegistry.h"
#include "support/TextTableApp.h"
#include "widgets/WidgetManager.h"

#include <utility>

namespace KitTest {

namespace {

// The briefing and results panels are plain screens: the briefing is
// closed at once, and the results are only looked at through the shift.
std::shared_ptr<TMenuBase> PlainPanel(const std::shared_ptr<IMenuHost>& app, const std::string&) {
  auto panel = std::make_shared<TMenuBase>();
  panel->Init(panel, app, "", {});
  return panel;
}

}  // namespace

struct HeadlessShift::Profiles {
  TempAppData appData;
  std::shared_ptr<Kit::ProfileManager> store = std::make_shared<Kit::ProfileManager>(1);
};

HeadlessShift::HeadlessShift(std::shared_ptr<TGameBase> screen)
    : mProfiles(std::make_unique<Profiles>()),
      mScreen(std::move(screen)),
      mTexts(std::make_shared<TextTableApp>()),
      mWidgetHost(std::make_unique<WidgetTest::FakeHost>()),
      mWidgets(std::make_unique<Kit::WidgetManager>(mWidgetHost.get())) {}

HeadlessShift::~HeadlessShift() {
  mHotel.reset();
  mWidgets->RemoveWidget(mScreen.get());
  for (const EMenuId::TYPE id : {EMenuId::ID_HOTEL_GAME, EMenuId::ID_BREIFING, EMenuId::ID_SUMMARY,
                                 EMenuId::ID_IN_GAME, EMenuId::ID_UPGRADE_DIALOG})
    SetMenuCreator(id, {});
  mHost->manager.reset();
  mScreen.reset();
  if (Kit::gSystem) {
    Kit::gSystem->SetResourceManager(nullptr);
    Kit::gSystem->SetProfileManager(nullptr);
  }
  Kit::SetLivePlayerSettingsSource({});
  Kit::ResetGlobalProfileState();
  // The pictures go before the renderer that made them.
  mResources.reset();
  mOwnRegistry.reset();
}

bool HeadlessShift::Open(const std::string& buildDir, const int level, const int stage,
                         const LevelEdit& edit, std::string& why) {
  if (!MountGamePak(buildDir, true, why)) return false;
  if (!Kit::gSystem) {
    mOwnRegistry = std::make_unique<TestRegistry>();
    mOwnRegistry->SetRenderer(std::make_shared<ImageMemoryRenderer>());
  }
  // The buttons' labels come from the game's English texts.
  Kit::PropertiesParser texts(mTexts.get());
  if (!texts.ParsePropertiesFile("properties/localized/Text.xml")) {
    why = "the texts do not load";
    return false;
  }
  // As the game registers them at start: particle resources are read with
  // the manifests.
  HGE::RegisterParticleSystemMaker();
  Kit::gSystem->SetProfileManager(mProfiles->store);
  mProfiles->store->CreateGlobalConfiguration();
  mHost->profiles = TProfileManager::Create(mHost, &TGameProfile::Create);
  mHost->profiles->CreateProfile(L"Night");
  mHost->profiles->SelectProfile(L"Night");

  mResources = std::make_shared<Kit::ResourceManager>();
  Kit::gSystem->SetResourceManager(mResources);
  if (!LoadLevelResources(*mResources, level, true, why)) return false;

  const std::weak_ptr<TGameBase> made = mScreen;
  SetMenuCreator(EMenuId::ID_HOTEL_GAME,
                 [made](const std::shared_ptr<IMenuHost>&, const std::string&) {
                   return std::shared_ptr<TMenuBase>(made.lock());
                 });
  for (const EMenuId::TYPE id :
       {EMenuId::ID_BREIFING, EMenuId::ID_SUMMARY, EMenuId::ID_IN_GAME, EMenuId::ID_UPGRADE_DIALOG})
    SetMenuCreator(id, &PlainPanel);
  mHost->manager = TMenuManager::Create(mHost, -1);
  mScreen->Init(mScreen, mHost, "", {});
  // Attached as the screen list attaches a new screen, which loads it.
  mWidgets->AddWidget(mScreen.get());
  const std::shared_ptr<Kit::Scene> scene = mScreen->GetScene();
  if (!LoadStage(mHost->session, *scene, level, stage, why)) return false;
  if (edit && !edit(*scene, why)) return false;
  mScreen->CreateButtons();
  mHost->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
  mHotel = THotel::Create(mScreen);
  const std::string named = LevelName(level) + " stage " + std::to_string(stage);
  if (!mHotel) {
    why = "no shift for " + named;
    return false;
  }
  // Past the briefing: its panel opens in the first frame and is closed at
  // once, as its Start button would; the countdown then starts play.
  mHotel->Update(0.1f);
  mHost->manager->ShowMenu(EMenuId::ID_BACK, {});
  mScreen->SetDisabled(false);
  for (int frame = 0; frame < 20 && mHotel->GetState() != EHotelState::Play; ++frame)
    mHotel->Update(0.1f);
  if (mHotel->GetState() != EHotelState::Play) {
    why = named + " does not come to play";
    return false;
  }
  return true;
}

void HeadlessShift::StepScreen(const float dt) { mScreen->UpdateF(dt); }

void HeadlessShift::StepHotel(const float dt) { mHotel->Update(dt); }

void HeadlessShift::Draw() {
  // A game screen is drawn again every frame.
  mScreen->MarkDirty();
  mWidgets->DrawScreen();
}

float HeadlessShift::PlayUntilResults(const float dt, const float seconds) {
  float played = 0.0f;
  while (!ResultsReached() && played < seconds) {
    Step(dt);
    // A picture's end of play, such as a lift door's, is seen when it is
    // drawn.
    Draw();
    played += dt;
  }
  return played;
}

EHotelState::TYPE HeadlessShift::State() const { return mHotel->GetState(); }

float HeadlessShift::TimeLeft() const { return mHotel->GetTimeLeft(); }

int HeadlessShift::Points() const { return mHotel->GetPlayer()->miScore; }

THotelImpl& HeadlessShift::Shift() const { return static_cast<THotelImpl&>(*mHotel); }

}  // namespace KitTest
