// The upgrade dialog over a running game of the test's own: a game screen
// with tests/data/screens/UpgradeHotel.xml and its configuration tree, the
// dialog's layout from tests/data/screens/properties/menu.
#include "screens/front/FrontEndFixture.h"

#include "hotel/core/IGame.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "animation/TImageExRenderable.h"
#include "animation/TRenderableString.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "hotel/core/TTutorial.h"
#include "profile/TProfile.h"
#include "screens/ScreenAccess.h"
#include "screens/game/TMenuUpgradeDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The running game: a screen holding the hotel's scene, and its tree.
class UpgradeGame : public IGame {
 public:
  std::shared_ptr<TGameBase> GetOwner() override { return screen; }
  std::shared_ptr<TConfig> GetConfig() override { return config; }
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return nullptr; }
  std::shared_ptr<TElevator> GetElevator(std::uint32_t) override { return nullptr; }
  void RequestPause() override {}
  void OnRetry() override {}
  // The core is told of each purchase once its price is taken.
  void KeepUpgradePurchase() override {
    // Records the points at the moment of the call, or -1 when the test set no reader. With 300
    // points and a price of 300 it records 0; a call made before the price is taken would record
    // 300.
    kept.push_back(pointsAtPurchase ? pointsAtPurchase() : -1);
  }

  std::function<int()> pointsAtPurchase;
  std::vector<int> kept;
  std::shared_ptr<TGameBase> screen;
  std::shared_ptr<THotelConfig> config;
};

// A null clip or content that is not a string gives "<no text>", so a wrong path shows up as a
// failed comparison instead of a crash. Each wide character is cut to a char, so compare plain
// ASCII only.
std::string TextOf(const std::shared_ptr<Kit::ClipBase>& clip) {
  const auto text =
      clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  if (!text) return "<no text>";
  const std::wstring shown = text->GetText();
  return std::string(shown.begin(), shown.end());
}

// Sets the dialog over a game whose scene and configuration the test can read. An action on a
// dialog button is checked in up to four places: the dialog's own clips through Own, the hotel's
// clips through Hotel, the bought level through Config, and the points in the current profile.
// Open has to come before Own, Hover or a click, since it fills `dialog`.
class UpgradeDialogTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    for (const char* id : {"IMAGE_UP_SHOES", "IMAGE_UP_CHEST", "IMAGE_UP_CHEST_CHECK"})
      resources->AddImage(id, 80.0f, 60.0f);
    resources->AddImage("IMAGE_PANEL", 200.0f, 120.0f);
    Start();
    MakeProfiles({L"Ada"});
    // The order matters: Create is handed a game whose GetOwner already returns a screen with its
    // scene loaded, and the game is made current before a dialog opens over it.
    game->screen = std::make_shared<TGameBase>();
    game->screen->Init(game->screen, app, "", {});
    game->screen->Load();
    ASSERT_TRUE(game->screen->GetScene()->LoadSceneFile("UpgradeHotel.xml"));
    game->config = THotelConfig::Create(game);
    app->SetCurrentGame(game);
  }
  void TearDown() override {
    // The test's own references go before the base class takes the application down.
    dialog.reset();
    game.reset();
    FrontEndTest::TearDown();
  }
  // The dialog's tutorial has run for this player unless asked otherwise.
  void Open(int points, bool tutorial = false) {
    CurrentGameProfile()->SetPointCount(points);
    // Zero marks the tutorial as run. With `tutorial` true the key is left unwritten, as for a
    // player who has not opened the dialog yet. Either way this is settled before Show, because
    // the dialog decides while opening.
    if (!tutorial) TProfile::SetChar("UpgradeDialog.Tutorial.Enable", 0);
    // Asked once, and not skipped.
    CurrentGameProfile()->SetAllTutorialsFlags(false, true);
    Show(EMenuId::ID_UPGRADE_DIALOG);
    dialog = Top<TMenuUpgradeDialog>();
    ASSERT_NE(dialog, nullptr);
    for (const char* panel : {"UpgradeEnabled.Back", "UpgradeDisabled.Back"})
      Own(panel)->SetContent(std::make_shared<Kit::TImageExRenderable>("IMAGE_PANEL"));
  }
  std::shared_ptr<Kit::ClipBase> Hotel(const std::string& path) const {
    return game->screen->GetScene()->mRoot->FindChild(path);
  }
  // A missing clip comes back as null, which is how a removed item is recognised.
  std::shared_ptr<Kit::ClipBase> Own(const std::string& path) const {
    return dialog->GetScene()->mRoot->FindChild(path);
  }
  std::shared_ptr<TUpgradeConfig> Config(const std::string& name) const {
    return game->config->mUpgradeConfigs.at(name);
  }
  void Hover(const std::string& name, bool over) {
    // The flag is set directly on the widget, and the frame lets the dialog react to it. The
    // button is looked up on each call because a purchase builds the list again.
    dialog->FindButton(name)->mWidget->mIsOver = over;
    Frame();
  }
  int Points() { return CurrentGameProfile()->GetPointCount(); }

  std::shared_ptr<UpgradeGame> game = std::make_shared<UpgradeGame>();
  std::shared_ptr<TMenuUpgradeDialog> dialog;
};

}  // namespace

TEST_F(UpgradeDialogTest, TheListNamesEachUpgradeWithItsCountAndChecksWhatIsOutOfReach) {
  Open(300);
  ASSERT_EQ(dialog->GetItems().size(), 2u);
  EXPECT_EQ(dialog->GetItems()[0]->mName, "CharacterPlayer");
  EXPECT_EQ(dialog->GetItems()[1]->mName, "ItemChest");
  EXPECT_EQ(TextOf(Own("PointCount")), "300");
  const auto shoes = dialog->FindButton("CharacterPlayer");
  // The label's text followed by the count of bought levels.
  EXPECT_EQ(shoes->GetText(), L"UP_SHOES (0/2)");
  EXPECT_FALSE(shoes->mChecked) << "300 buys a level costing 300";
  EXPECT_FALSE(dialog->FindButton("ItemChest")->mChecked);
  // Unhovered, the unbought level shows at alpha 160; hovered, opaque.
  const auto lamp =
      std::dynamic_pointer_cast<Kit::TRenderableString>(Hotel("Extras.Lamp")->GetContent());
  EXPECT_TRUE(Hotel("Extras.Lamp")->IsVisible());
  EXPECT_EQ(lamp->GetInheritedColor().mAlpha, 160);
  Hover("CharacterPlayer", true);
  EXPECT_EQ(lamp->GetInheritedColor().mAlpha, 255);
  EXPECT_TRUE(Own("UpgradeEnabled")->IsVisible());
  EXPECT_FALSE(Own("UpgradeDisabled")->IsVisible());
  EXPECT_EQ(TextOf(Own("UpgradeEnabled.Title")), "SHOES_1");
  EXPECT_EQ(TextOf(Own("UpgradeEnabled.Cost.Value")), "300");
  Hover("CharacterPlayer", false);
  EXPECT_EQ(lamp->GetInheritedColor().mAlpha, 160);
  EXPECT_FALSE(Own("UpgradeEnabled")->IsVisible());

  Click(dialog, "CharacterPlayer");
  EXPECT_EQ(Points(), 0);
  // Levels count from -1, nothing bought, so the first purchase gives level 0 while the label
  // counts it as 1 of 2.
  EXPECT_EQ(Config("CharacterPlayer")->GetLevel(), 0);
  const auto again = dialog->FindButton("CharacterPlayer");
  EXPECT_EQ(again->GetText(), L"UP_SHOES (1/2)");
  EXPECT_TRUE(again->mChecked) << "the next level costs 301";
  EXPECT_TRUE(dialog->FindButton("ItemChest")->mChecked);
  // The preview does not depend on the price: with 0 points against 301 the disabled panel shows,
  // yet the hotel still changes to the next level.
  Hover("CharacterPlayer", true);
  EXPECT_TRUE(Own("UpgradeDisabled")->IsVisible());
  EXPECT_TRUE(Hotel("Extras.Rug")->IsVisible()) << "the preview of the next level";
  EXPECT_FALSE(Hotel("Extras.Lamp")->IsVisible());
  Hover("CharacterPlayer", false);
  EXPECT_TRUE(Hotel("Extras.Lamp")->IsVisible()) << "back to the bought level";
  EXPECT_FALSE(Hotel("Extras.Rug")->IsVisible());
}

TEST_F(UpgradeDialogTest, APurchaseChecksThePointsWhateverTheButtonShows) {
  Open(300);
  game->pointsAtPurchase = [this] { return Points(); };
  Click(dialog, "CharacterPlayer");
  ASSERT_EQ(Points(), 0);
  EXPECT_EQ(game->kept, std::vector<int>{0}) << "kept once, with the price taken";
  // A click that reaches the item while its check mark is stale.
  const auto shoes = dialog->FindButton("CharacterPlayer");
  // Clearing the mark by hand and calling OnButton leaves only the comparison of 0 points with the
  // price of 301 to refuse the purchase.
  shoes->mChecked = false;
  dialog->OnButton(shoes);
  EXPECT_EQ(Points(), 0);
  EXPECT_EQ(Config("CharacterPlayer")->GetLevel(), 0);
  EXPECT_TRUE(dialog->FindButton("CharacterPlayer")->mChecked) << "the list was built again";
  EXPECT_EQ(game->kept.size(), 1u) << "nothing bought, nothing kept";
}

TEST_F(UpgradeDialogTest, TheLastLevelDisablesOrRemovesItsItemAndResetKeepsThePoints) {
  Open(1000);
  Click(dialog, "ItemChest");
  // The chest's one paid level costs 100, so 1000 becomes 900.
  EXPECT_EQ(Points(), 900);
  // With check pictures the item stays, disabled; without, it goes.
  ASSERT_NE(dialog->FindButton("ItemChest"), nullptr);
  EXPECT_FALSE(dialog->FindButton("ItemChest")->IsWidgetEnabled());
  Click(dialog, "CharacterPlayer");
  Click(dialog, "CharacterPlayer");
  EXPECT_EQ(Points(), 900 - 300 - 301);
  EXPECT_EQ(dialog->FindButton("CharacterPlayer"), nullptr);
  EXPECT_EQ(Own("Buttons.CharacterPlayer"), nullptr);
  EXPECT_EQ(dialog->GetItems().size(), 1u);
  Click(dialog, "ResetButton");
  // 900 - 300 - 301 leaves 299, and the reset pays nothing back. Only the levels return to their
  // start, which brings the removed item into the list again.
  EXPECT_EQ(Points(), 299);
  EXPECT_EQ(Config("CharacterPlayer")->GetLevel(), -1);
  EXPECT_EQ(Config("ItemChest")->GetLevel(), 0) << "a free first level stays";
  EXPECT_EQ(dialog->GetItems().size(), 2u);
}

TEST_F(UpgradeDialogTest, EscapeOpensTheInGameMenu) {
  Open(0);
  app->GetMenuManager()->mbKeysEnabled = true;
  dialog->OnKeyDown(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_IN_GAME);
}

TEST_F(UpgradeDialogTest, TheFirstOpeningTeachesOneItemAndOthersWait) {
  Open(1000, true);
  // The 7 is the default returned when nothing is stored, so reading 0 proves that opening the
  // dialog wrote the key.
  EXPECT_EQ(TProfile::GetChar("UpgradeDialog.Tutorial.Enable", 7), 0) << "once per player";
  const auto tutorial = dialog->GetTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->GetCurrentStepName(), "CharacterPlayer");
  EXPECT_FALSE(dialog->FindButton("BackButton")->IsVisible()) << "no leaving during the tutorial";
  // Another item neither previews nor buys.
  Hover("ItemChest", true);
  EXPECT_FALSE(Own("UpgradeEnabled")->IsVisible());
  // With 1000 points the chest is well within reach, so only the tutorial's current step can hold
  // the purchase back.
  dialog->OnButton(dialog->FindButton("ItemChest"));
  EXPECT_EQ(Points(), 1000);
  EXPECT_EQ(Config("ItemChest")->GetLevel(), 0);
  Hover("ItemChest", false);
  // The step's item buys, then the tutorial moves on.
  Click(dialog, "CharacterPlayer");
  EXPECT_EQ(Points(), 700);
  // Steps count from 0, so buying the first step's item leads to step 1.
  EXPECT_EQ(tutorial->GetCurrentStep(), 1);
  EXPECT_TRUE(tutorial->GetCurrentStepName().empty()) << "the last step ends by its Next button";
  tutorial->OnNext();
  Frame();
  EXPECT_FALSE(tutorial->HasCurrentStep());
  EXPECT_TRUE(dialog->FindButton("BackButton")->IsVisible());
}

TEST_F(UpgradeDialogTest, TheEndlessStageSkipsTheTutorialAndKeepsItForLater) {
  // Chosen before Open, since the tutorial is already finished when the dialog is first looked at.
  app->GetSession().ChooseEndless(true);
  Open(0, true);
  ASSERT_NE(dialog->GetTutorial(), nullptr);
  EXPECT_TRUE(dialog->GetTutorial()->IsFinished());
  // Getting the default 7 back means the key was never stored, so a later opening outside the
  // endless stage can still teach.
  EXPECT_EQ(TProfile::GetChar("UpgradeDialog.Tutorial.Enable", 7), 7) << "not written";
  EXPECT_TRUE(dialog->FindButton("BackButton")->IsVisible());
}
