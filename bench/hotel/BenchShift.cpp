/*
 * Builds one playable hotel shift inside the process and lets a caller step and draw it. Open does
 * the work in a fixed order: archives, texts, profile and session, resources, menus, screen,
 * level, then enough updates to reach play. Much of what it sets is shared by the whole process
 * (gSystem's managers, the menu creators, the player settings), so the destructor takes it back
 * out. The hotel pointer stays null until Open gets far enough to make it, so step, query and cast
 * to the shift only after Open returns true.
 */
#include "BenchShift.h"

#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "app/core/System.h"
#include "clip/Scene.h"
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
#include "support/RecordingWidget.h"
#include "support/TempAppData.h"
#include "support/TextTableApp.h"
#include "widgets/WidgetManager.h"

#include <vector>

namespace HotelBench {

namespace {

// The briefing and results panels are plain screens: the benchmarks close
// the briefing at once and never reach the results.
std::shared_ptr<TMenuBase> PlainPanel(const std::shared_ptr<IMenuHost>& app, const std::string&) {
  auto panel = std::make_shared<TMenuBase>();
  panel->Init(panel, app, "", {});
  return panel;
}

// Keeps the last two digits of a non-negative number: 3 gives "03", 10 gives "10". The closing
// zero ends the text for the string built from the array.
std::string TwoDigits(const int n) {
  const char digits[] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10), 0};
  return digits;
}

}  // namespace

// The store is declared after the temporary folder, so it is destroyed before the folder goes.
struct BenchShift::Profiles {
  KitTest::TempAppData appData;
  std::shared_ptr<Kit::ProfileManager> store = std::make_shared<Kit::ProfileManager>(1);
};

BenchShift::BenchShift()
    : mProfiles(std::make_unique<Profiles>()),
      mTexts(std::make_shared<KitTest::TextTableApp>()),
      mWidgetHost(std::make_unique<WidgetTest::FakeHost>()),
      mWidgets(std::make_unique<Kit::WidgetManager>(mWidgetHost.get())) {}

// The hotel goes first because it was made from the screen, and the widget manager must let go of
// its raw screen pointer while the screen still exists.
BenchShift::~BenchShift() {
  mHotel.reset();
  mWidgets->RemoveWidget(mScreen.get());
  // These are the five creators Open registers; empty ones replace them so that none outlives this
  // shift.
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
}

bool BenchShift::Open(const std::string& buildDir, const int stage, const LevelEdit& edit,
                      std::string& why) {
  // Runs once per process: the first call's buildDir and its success or failure hold for every
  // later shift, whatever directory that one passes.
  static const bool mounted = Kit::GetPakInterface().AddPakFile(buildDir + "/Game.pak", "") &&
                              Kit::GetPakInterface().AddPakFile(buildDir + "/Game_en.pak", "");
  if (!mounted) {
    why = "no " + buildDir + "/Game.pak and Game_en.pak";
    return false;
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
  Kit::RegisterAnimationSceneElements();
  // gSystem must already exist when Open is called.
  Kit::gSystem->SetProfileManager(mProfiles->store);
  mProfiles->store->CreateGlobalConfiguration();
  mHost->profiles = TProfileManager::Create(mHost, &TGameProfile::Create);
  mHost->profiles->CreateProfile(L"Bench");
  mHost->profiles->SelectProfile(L"Bench");
  mHost->session.SelectLevel(0);
  mHost->session.SelectStage(stage);
  mHost->session.ChooseEndless(stage == 10);

  mResources = std::make_shared<Kit::ResourceManager>();
  Kit::gSystem->SetResourceManager(mResources);
  for (const char* manifest :
       {"properties/ResourceManifest.xml", "properties/ResourceManifest_fonts.xml"}) {
    if (!mResources->LoadResourceManifest(manifest)) {
      why = std::string("the manifest ") + manifest + ": " + mResources->GetErrorText();
      return false;
    }
  }
  for (const char* group : {"Init", "Menu", "CommonGame", "Level_00"}) {
    if (!mResources->LoadGroup(group)) {
      why = std::string("the group ") + group + ": " + mResources->GetErrorText();
      return false;
    }
  }

  // The creator hands out the screen that already exists. A weak pointer keeps the registered
  // creator from holding that screen alive after the destructor releases it.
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
  // The mask is set before the level loads: stage 3 gives 8, stage 10 gives 1024.
  const std::shared_ptr<Kit::Scene> scene = mScreen->GetScene();
  // The hotel screen's mask: the stage's bit, bit 10 in the endless stage.
  scene->mGroupMask = 1u << stage;
  if (!scene->LoadSceneFile("properties/level/Level_00.xml")) {
    why = "Level_00.xml does not load";
    return false;
  }
  // The edit comes before the buttons and the hotel are made, so both see the changed scene; a
  // failing edit supplies its own reason.
  if (edit && !edit(*scene, why)) return false;
  mScreen->CreateButtons();
  mHost->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
  mHotel = THotel::Create(mScreen);
  if (!mHotel) {
    why = "no shift for stage " + TwoDigits(stage);
    return false;
  }
  // Past the briefing: its panel opens in the first frame and is closed at
  // once, as its Start button would; the countdown then starts play.
  mHotel->Update(0.1f);
  mHost->manager->ShowMenu(EMenuId::ID_BACK, {});
  mScreen->SetDisabled(false);
  // Allows at most 20 steps of 0.1 s, about two seconds of game time, and stops at the first step
  // that reaches play.
  for (int frame = 0; frame < 20 && mHotel->GetState() != EHotelState::Play; ++frame)
    mHotel->Update(0.1f);
  if (mHotel->GetState() != EHotelState::Play) {
    why = "stage " + TwoDigits(stage) + " does not come to play";
    return false;
  }
  return true;
}

void BenchShift::StepScreen(const float dt) { mScreen->UpdateF(dt); }

void BenchShift::StepHotel(const float dt) { mHotel->Update(dt); }

void BenchShift::Draw() {
  // A game screen is drawn again every frame.
  mScreen->MarkDirty();
  mWidgets->DrawScreen();
}

// The cast is unchecked and relies on THotel::Create having made a THotelImpl.
THotelImpl& BenchShift::Shift() const { return static_cast<THotelImpl&>(*mHotel); }

EHotelState::TYPE BenchShift::State() const { return mHotel->GetState(); }

}  // namespace HotelBench
