/*
 * Checks what a game screen adds to a plain menu screen: its particle manager, the escape key,
 * game time, effects spawned from clips and the save on destruction. The fixture loads a screen
 * without a menu file and then fills its scene by hand with one particle clip and one image clip.
 * The screen reaches the menu manager and the profile manager through the host, so both are put
 * there before the screen is initialised. Profiles made by the profile manager are also kept by
 * the fixture, which lets a test count their saves.
 */
#include "menu/TGameBase.h"

#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "support/AnimationTestSupport.h"
#include "animation/TImageExRenderable.h"
#include "animation/TParticleControler.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "particles/hgeParticleManager.h"
#include "particles/hgeParticleSystem.h"
#include "profile/IProfileOwner.h"
#include "profile/ProfileManager.h"
#include "profile/PlayerProfileSave.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/TProfile.h"
#include "profile/TProfileManager.h"
#include "support/MenuTestHost.h"
#include "support/TempAppData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Owner : public IProfileOwner {
 public:
  int GetCurrentLevel() const override { return 1; }
  bool IsEndlessStage() const override { return false; }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }
};

// Replaces the save hook with a counter, so a test compares the count before and after an action.
class CountingProfile : public TProfile {
 public:
  void OnSave() override { ++saves; }
  int saves = 0;
};

class Host : public ScreenTest::Host {
 public:
  void AddMenuScreen(const std::shared_ptr<Kit::Widget>&) override { ++added; }
  void RemoveMenuScreen(const std::shared_ptr<Kit::Widget>&) override {}

  int added = 0;
};

class GameScreen : public TGameBase {};

// A game screen loaded into a scene with a particle clip and an image clip,
// its application answering a real menu manager and a profile manager on a
// temporary application-data folder.
struct GameBaseFixture : ::testing::Test, KitTest::ContentFixture {
  void SetUp() override {
    // The profile manager has to be registered first, because the next line fetches it back
    // through Kit::System.
    mRegistry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
    host->profiles = TProfileManager::Create(
        owner, [this](const std::wstring& name, const std::weak_ptr<IProfileOwner>& o) {
          // The factory keeps a second reference under the concrete type, since the manager's side
          // sees only TProfile and could not show the save count. Init receives the shared pointer
          // as an argument because the object has none of its own while it is being constructed.
          auto profile = std::make_shared<CountingProfile>();
          profile->Init(profile, o, name);
          profiles.push_back(profile);
          return std::shared_ptr<TProfile>(profile);
        });
    // Escape opens this menu, and a row without a creator opens nothing, so a plain screen stands
    // ready for it.
    SetMenuCreator(EMenuId::ID_IN_GAME,
                   [](const std::shared_ptr<IMenuHost>& h, const std::string& p) {
                     auto screen = std::make_shared<TMenuBase>();
                     screen->Init(screen, h, p, {});
                     return std::shared_ptr<TMenuBase>(screen);
                   });
    host->manager = TMenuManager::Create(host, -1);
    // The path is passed on purpose: a test expects GetXmlPath to be empty afterwards, which shows
    // that the game screen does not keep it.
    screen->Init(screen, host, "ignored.xml", {});
    screen->Load();
    const auto scene = screen->GetScene();
    // The child names given below are what the tests look up, either bare as in "Sparks" or from
    // the root as in "_root.Picture".
    scene->mRoot = Kit::Clip::Create("_root", scene);
    system = std::make_shared<HGE::hgeParticleSystem>();
    scene->mRoot->AddChild(std::make_shared<Kit::TParticleControler>(system, false), "Sparks");
    scene->mRoot->AddChild(std::make_shared<Kit::TImageExRenderable>(), "Picture");
  }
  void TearDown() override {
    // The creator, the settings source and the profile state are not members of the fixture and
    // would outlive it, so they are put back for the next test.
    SetMenuCreator(EMenuId::ID_IN_GAME, {});
    Kit::SetLivePlayerSettingsSource({});
    Kit::ResetGlobalProfileState();
  }

  // Declared before the other members, so the folder is made before them and goes after them,
  // while profiles and screen may still need it.
  KitTest::TempAppData appData;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::vector<std::shared_ptr<CountingProfile>> profiles;
  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::shared_ptr<GameScreen> screen = std::make_shared<GameScreen>();
  std::shared_ptr<HGE::hgeParticleSystem> system;
};

}  // namespace

TEST_F(GameBaseFixture, TheParticleManagerIsTheScenesAndTheGameScreenNeverLoadsAMenuFile) {
  EXPECT_EQ(screen->GetXmlPath(), "");
  ASSERT_NE(screen->GetParticleManager(), nullptr);
  EXPECT_EQ(screen->GetScene()->mParticleManager, screen->GetParticleManager());
}

TEST_F(GameBaseFixture, EscapeOpensTheInGameMenuOnlyWhileKeysAreEnabled) {
  screen->OnKeyDown(13);
  EXPECT_EQ(host->manager->GetTopMenu(), nullptr);
  // Key 27 is pressed once with keys disabled and once with them enabled, so the flag alone
  // accounts for the menu that opens.
  host->manager->mbKeysEnabled = false;
  screen->OnKeyDown(27);
  EXPECT_EQ(host->manager->GetTopMenu(), nullptr);
  host->manager->mbKeysEnabled = true;
  screen->OnKeyDown(27);
  ASSERT_EQ(host->manager->GetMenus().size(), 1u);
  EXPECT_EQ(host->manager->GetMenus()[0].id, EMenuId::ID_IN_GAME);
  EXPECT_TRUE(host->manager->GetMenus()[0].dialog);
}

TEST_F(GameBaseFixture, GameTimeCountsTheScreensUpdates) {
  // Ten steps of 0.1 do not add up to exactly 1 in floating point, hence the tolerance.
  for (int i = 0; i < 10; ++i) screen->UpdateF(0.1f);
  EXPECT_NEAR(screen->GetGameTime(), 1.0f, 1e-5f);
}

TEST_F(GameBaseFixture, SpawningAClipsEffectAddsItsSystemAndAnImageClipFiresNothing) {
  // An image clip by full path, the same clip by name and a name with no clip must all leave the
  // manager empty, so the count of 1 further down comes from "Sparks" alone.
  screen->FireParticles("_root.Picture");
  screen->SpawnParticles("Picture", 10.0f, 20.0f);
  screen->SpawnParticles("NO_SUCH_EFFECT", 10.0f, 20.0f);
  EXPECT_EQ(screen->GetParticleManager()->GetCount(), 0);
  screen->SpawnParticles("Sparks", 10.0f, 20.0f);
  ASSERT_EQ(screen->GetParticleManager()->GetCount(), 1);
  // Compares pointers: the manager runs the very system the clip holds, not a copy.
  EXPECT_EQ(screen->GetParticleManager()->GetSystem(0), system);
}

TEST_F(GameBaseFixture, DestroyingAGameScreenSavesTheProfileOnce) {
  ASSERT_NE(host->profiles->CreateProfile(L"Ann"), nullptr);
  ASSERT_FALSE(profiles.empty());
  // Read just before the screen goes, so saves made while creating the profile don't count. The
  // fixture's own reference keeps the profile readable after the screen is gone.
  const int before = profiles.back()->saves;
  screen.reset();
  EXPECT_EQ(profiles.back()->saves, before + 1);
}
