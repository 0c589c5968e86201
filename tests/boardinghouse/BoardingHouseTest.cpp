// The boarding house in the game's application: its screen over the
// level file tests/data/screens/properties/level/BoardingHouse.xml, the
// hub's states, its pages and purchases, hints and previews, and the
// depth order of clips among its walkways.
#include "screens/front/FrontEndFixture.h"

#include "boardinghouse/TBoardingHouseImpl.h"
#include "boardinghouse/TBoardingHouseVisitor.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "hotel/core/config/TConfig.h"
#include "animation/TImageExRenderable.h"
#include "animation/TRenderableString.h"
#include "menu/ClipAnimationHelpers.h"
#include "menu/TButtonEx.h"
#include "menu/TGameSession.h"
#include "menu/TMenuTable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "screens/ScreenAccess.h"
#include "screens/game/TBoardingHouseGame.h"
#include "screens/game/TMenuSkipTutorialDialog.h"
#include "app/core/System.h"
#include "profile/ProfileManager.h"
#include "profile/PlayerProfile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A resource manager that writes down which groups are unloaded.
class UnloadRecorder : public KitTest::SeededResourceManager {
 public:
  // The name is noted first and the base then unloads the group as usual, so recording changes
  // nothing for the application. The list only grows; a test that cares about one moment clears it
  // just before.
  void UnloadGroup(const std::string& group) override {
    unloaded.push_back(group);
    KitTest::SeededResourceManager::UnloadGroup(group);
  }
  std::vector<std::string> unloaded;
};

// A null clip, or one whose content is not a string, reads as "<no text>", so a failed comparison
// says what went wrong instead of crashing. The wide characters are cut to char one by one, which
// is right for ASCII text such as "100 - 150" or the text keys compared here.
std::string TextOf(const std::shared_ptr<Kit::ClipBase>& clip) {
  const auto text =
      clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  if (!text) return "<no text>";
  const std::wstring shown = text->GetText();
  return std::string(shown.begin(), shown.end());
}

// The boarding-house screen writing down the effects and sounds it is
// asked for.
class ProbeBoardingHouseGame : public TBoardingHouseGame {
 public:
  // Static because the menu system builds the screen through a creator function, so a test has no
  // instance to ask beforehand. Every probing screen writes to this one list, which is why SetUp
  // empties it.
  static inline std::vector<std::string> sLog;
  using TGameBase::SpawnParticles;
  // Writes one line per effect, such as "PARTICLE_G_FIREWORKS 876 200". The position is cut to
  // whole numbers towards zero so that tests can compare plain strings, and the call still goes on
  // to the real screen.
  void SpawnParticles(const std::string& name, float x, float y) override {
    sLog.push_back(name + " " + std::to_string(static_cast<int>(x)) + " " +
                   std::to_string(static_cast<int>(y)));
    TBoardingHouseGame::SpawnParticles(name, x, y);
  }
  void PlaySound(const std::string& id) override {
    sLog.push_back(id);
    TBoardingHouseGame::PlaySound(id);
  }
};

class BoardingHouseTest : public FrontEndTest {
 protected:
  // Pictures, font and the probing screen's creator are all in place before Start runs. The
  // message sink goes in last, so the list holds what is reported once the test proper begins, not
  // what starting up or making the profile may say.
  void SetUp() override {
    FrontEndTest::SetUp();
    recorder->AddImage("IMAGE_BUTTON", 60.0f, 40.0f);
    // Each icon needs a "_DISABLED" twin, the picture a tab takes when its level is out of reach.
    // The height of 48 matters too: the hint tests expect the arrow's tip 24, half of it, away
    // from the button's position.
    for (const char* icon :
         {"IMAGE_BH_ICON_ZEBRA", "IMAGE_BH_ICON_APPLE", "IMAGE_BH_ICON_CHERRY"}) {
      recorder->AddImage(icon, 64.0f, 48.0f);
      recorder->AddImage(std::string(icon) + "_DISABLED", 64.0f, 48.0f);
    }
    recorder->AddImage("IMAGE_BH_ICON_LOCK", 64.0f, 48.0f);
    // The visitors' idle picture, in four cels.
    recorder->AddImage("IMAGE_BH_WALKER", 128.0f, 32.0f);
    recorder->FindImageRes("IMAGE_BH_WALKER")->mCelWidth = 32.0f;
    recorder->FindImageRes("IMAGE_BH_WALKER")->mCelHeight = 32.0f;
    recorder->AddFont("FONT_DEFAULT", std::make_shared<KitTest::FixedMetricsFont>(12.0f, 22.0f));
    registry.SetResourceManager(recorder);
    SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                   &ScreenAccess::MakeScreen<ProbeBoardingHouseGame>);
    ProbeBoardingHouseGame::sLog.clear();
    Start();
    MakeProfiles({L"Ada"});
    // The lambda captures this fixture, so the former sink has to be kept and put back in
    // TearDown; left installed, it would write into a fixture that no longer exists.
    previousSink = SetConfigMessageSink([this](const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override {
    SetConfigMessageSink(previousSink);
    FrontEndTest::TearDown();
  }

  // Enters the boarding house with that many stars; the player has said
  // no to the tutorials unless asked otherwise.
  std::shared_ptr<TBoardingHouseImpl> Enter(int stars, bool tutorials = false) {
    // Stars and tutorial flags go into the profile before the switch, because the hub judges
    // prices and the tutorial question as it opens.
    CurrentGameProfile()->SetSpecialPointCount(stars);
    if (!tutorials) CurrentGameProfile()->SetAllTutorialsFlags(true, true);
    app->GetMenuManager()->SwitchTo(EMenuId::ID_BOARDING_HOUSE_GAME, {});
    Settle();
    // When a dialog lies on top, as the tutorial question does, the top menu is not the boarding
    // house and the result is null. A test that expects the dialog has to find the screen in the
    // menu list itself.
    screen = Top<TBoardingHouseGame>();
    if (!screen) return nullptr;
    // The returned pointer shares ownership of the hub. A test that checks what happens when the
    // hub goes must reset its copy before Leave, or the hub lives on past its screen.
    return std::dynamic_pointer_cast<TBoardingHouseImpl>(screen->GetBoardingHouse());
  }
  std::shared_ptr<Kit::ClipBase> Clip(const std::string& path) const {
    return screen->GetScene()->mRoot->FindChild(path);
  }
  // A path that finds nothing counts as not shown, so a false result does not tell a hidden clip
  // from an absent one. Tests that need the difference compare Clip with null.
  bool Shown(const std::string& path) const {
    const auto clip = Clip(path);
    return clip && clip->IsVisible();
  }
  std::shared_ptr<TButton> Button(const std::string& name) const {
    return screen->FindButton(name);
  }
  // Back to the main menu; the screen goes at once.
  void Leave() {
    // The fixture's own reference goes first; otherwise it would keep the old screen alive through
    // the switch, and nothing tied to its end would have happened when Leave returns.
    screen.reset();
    app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
    Settle();
  }
  // The names of the item buttons the slots show now.
  std::vector<std::string> SlotButtons(const TBoardingHouseImpl& hub) const {
    std::vector<std::string> names;
    // An empty slot gives "-" rather than being left out, so positions stay readable: one item on
    // a page of three comes back as its button followed by "-", "-".
    for (const auto& slot : hub.GetItemSlots())
      names.push_back(slot->button ? slot->button->mName : "-");
    return names;
  }
  // Sets the widget's flag directly, without any mouse movement. Nothing reacts until the next
  // Frame or Update, and the flag stays set until a call with over = false, so moving from one
  // button to another takes two calls. The ASSERT leaves only this helper, not the calling test.
  void Hover(const std::string& name, bool over = true) {
    const auto button = Button(name);
    ASSERT_NE(button, nullptr) << name;
    button->mWidget->mIsOver = over;
  }
  // Needs the hub in browsing with the item on the visible page, since it clicks the item's button
  // first and the tab's second. The tab number is written with two digits: "ItemApple" and 2 give
  // "ItemAppleKind02Button". Whether the purchase went through is left for the caller to check.
  void Buy(const std::string& item, int tab) {
    Click(screen, item + "Button");
    char name[64];
    std::snprintf(name, sizeof name, "%sKind%02dButton", item.c_str(), tab);
    Click(screen, name);
  }
  int Stars() { return CurrentGameProfile()->GetSpecialPointCount(); }

  std::shared_ptr<UnloadRecorder> recorder = std::make_shared<UnloadRecorder>();
  std::shared_ptr<TBoardingHouseGame> screen;
  std::vector<std::string> messages;
  ConfigMessageSink previousSink;
};

}  // namespace

TEST_F(BoardingHouseTest, TheHubFindsItsSlotsAndItemsAndOpensBrowsing) {
  const auto hub = Enter(120);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(app->GetCurrentGame(), hub);
  // Item and two digits only: not Item1, ItemAB, Item001 or Slot03.
  std::vector<std::string> slots;
  for (const auto& slot : hub->GetItemSlots()) slots.push_back(slot->clip->GetName());
  EXPECT_EQ(slots, (std::vector<std::string>{"Item00", "Item01", "Item02"}));
  EXPECT_EQ(hub->GetBuyItemSlots().size(), 3u) << "a tab slot needs an Icon";
  // The level file's order, not the names'.
  std::vector<std::string> items;
  for (const auto& item : hub->GetItems()) items.push_back(item->config->msName);
  EXPECT_EQ(items, (std::vector<std::string>{"ItemZebra", "ItemApple", "ItemCherry", "ItemD",
                                             "ItemE", "ItemF", "ItemB"}));
  EXPECT_EQ(hub->GetState(), TBoardingHouseImpl::kBrowse);
  EXPECT_TRUE(Shown("ItemPanel"));
  EXPECT_FALSE(Shown("ItemHintPanel"));
  EXPECT_FALSE(Shown("ItemTapHintPanel"));
  EXPECT_FALSE(Shown("BuyPanel"));
  EXPECT_TRUE(Button("PlayButton")->IsVisible());
  EXPECT_FALSE(Button("BackButton")->IsVisible());
  EXPECT_TRUE(Button("ResetButton")->IsVisible());
  EXPECT_EQ(SlotButtons(*hub),
            (std::vector<std::string>{"ItemZebraButton", "ItemAppleButton", "ItemCherryButton"}));
  EXPECT_EQ(TextOf(Clip("Stars.Value.Text")), "120");
  EXPECT_EQ(TextOf(Clip("Status.Text")), "BH_PROGRESS_TEXT_00");
  EXPECT_TRUE(CurrentGameProfile()->IsSpecialStageVisited());
  // The cheapest next price on the first page, which is not complete.
  EXPECT_EQ(CurrentGameProfile()->GetSpecialStageMinimumPoints(), 50);
  EXPECT_FALSE(hub->CanRetry());
  EXPECT_EQ(hub->GetElevator(0), nullptr);
  EXPECT_EQ(hub->GetOwner(), screen);
  // A complete level file draws no message from the configuration code. The test with no item
  // slots checks the opposite case.
  EXPECT_TRUE(messages.empty());
}

TEST_F(BoardingHouseTest, PlayLeadsWhereTheSessionSaysWhenTheHubOpened) {
  const struct {
    bool newGame;
    int stage;
    int next;
  } cases[] = {{false, 0, EMenuId::ID_MAIN},
               {false, 4, EMenuId::ID_MAIN},
               {true, 0, EMenuId::ID_SELECT_LEVEL},
               {true, 4, EMenuId::ID_HOTEL_GAME}};
  for (const auto& c : cases) {
    // The session outlives the screen, so each case starts from an empty one; otherwise the new
    // game begun for the third row would still hold in later rows.
    app->GetSession().Clear();
    if (c.newGame) app->GetSession().BeginNewGame();
    app->GetSession().SelectStage(c.stage);
    ASSERT_NE(Enter(0), nullptr);
    // The destination is already pending when the hub has opened, before Play is clicked. Without
    // a new game it is the main menu whatever the stage; with one, stage 0 leads to level
    // selection and stage 4 straight into the hotel.
    EXPECT_EQ(app->GetPendingMenu(), c.next) << c.newGame << " " << c.stage;
    Leave();
  }
}

TEST_F(BoardingHouseTest, TheScreenPassesOnlyButtonsAndLeavesTheHotelNext) {
  ASSERT_NE(Enter(0), nullptr);
  std::vector<std::string> groups, atlases;
  screen->GetResourceGroups(groups, atlases);
  const std::vector<std::string> both{"BoardingHouse", "GardenCharacterAnimation"};
  EXPECT_EQ(groups, both);
  EXPECT_EQ(atlases, both);
  // The pending menu is set to something else on purpose, so that finding the hotel afterwards
  // proves that leaving put it there.
  app->SetPendingMenu(EMenuId::ID_MAIN);
  // Forgets whatever was unloaded while entering; the search below then sees only what Leave
  // caused.
  recorder->unloaded.clear();
  Leave();
  EXPECT_EQ(app->GetPendingMenu(), EMenuId::ID_HOTEL_GAME);
  EXPECT_NE(std::find(recorder->unloaded.begin(), recorder->unloaded.end(), "BoardingHouse"),
            recorder->unloaded.end());
}

TEST_F(BoardingHouseTest, AnItemOpensItsTabsAndBackReturnsToBrowsing) {
  // 100 stars, prices 50, 100 and 150: only the third tab is out of reach.
  const auto hub = Enter(100);
  ASSERT_NE(hub, nullptr);
  Click(screen, "ItemAppleButton");
  ASSERT_EQ(hub->GetState(), TBoardingHouseImpl::kBuy);
  EXPECT_TRUE(Shown("BuyPanel"));
  EXPECT_FALSE(Shown("ItemPanel"));
  EXPECT_TRUE(Button("BackButton")->IsVisible());
  EXPECT_FALSE(Button("PlayButton")->IsVisible());
  const auto& tabs = hub->GetBuyItemSlots();
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(tabs[k]->tabButton, nullptr) << k;
    EXPECT_EQ(tabs[k]->upgradeIndex, k);
    // The out-of-reach tab is the checked one: with 100 stars, tab 1 at exactly 100 is still
    // within reach and tab 2 at 150 is not. The enabled and disabled clips must swap along with
    // it, never showing together.
    EXPECT_EQ(tabs[k]->tabButton->mChecked, k == 2) << k;
    EXPECT_EQ(tabs[k]->enabledClip->IsVisible(), k != 2) << k;
    EXPECT_EQ(tabs[k]->disabledClip->IsVisible(), k == 2) << k;
    EXPECT_FALSE(tabs[k]->iconCheck->IsVisible()) << "nothing owned yet";
  }
  EXPECT_EQ(tabs[2]->tabButton->mWidget->mNormalImage, "IMAGE_BH_ICON_APPLE_DISABLED");
  // The panel stands where the item says.
  EXPECT_FLOAT_EQ(Clip("BuyPanel")->GetWorldPosition().x, 400.0f);
  EXPECT_FLOAT_EQ(Clip("BuyPanel")->GetWorldPosition().y, 250.0f);
  Click(screen, "BackButton");
  EXPECT_EQ(hub->GetState(), TBoardingHouseImpl::kBrowse);
  // The tab slots themselves stay for the next item; Back only empties them. A null button
  // together with index -1 marks a slot as unused, and the button must also be gone from the
  // screen, as the lookup by name below checks.
  for (const auto& tab : tabs) {
    EXPECT_EQ(tab->tabButton, nullptr);
    EXPECT_EQ(tab->upgradeIndex, -1);
  }
  EXPECT_EQ(screen->FindButton("ItemAppleKind00Button"), nullptr);
  EXPECT_FALSE(Shown("BuyPanel"));
  EXPECT_EQ(Stars(), 100);
}

TEST_F(BoardingHouseTest, PurchasesNeedTheirPriceReplaceTheOwnedLevelAndNeverRefund) {
  // Each case starts a new player; (item, tab) clicks in order.
  const struct {
    const wchar_t* player;
    int stars;
    std::vector<std::pair<std::string, int>> buys;
    int starsAfter;
    int appleLevel;
    TBoardingHouseImpl::EState state;
  } cases[] = {
      {L"Equal", 100, {{"ItemApple", 1}}, 0, 1, TBoardingHouseImpl::kBrowse},
      {L"Short", 100, {{"ItemApple", 2}}, 100, -1, TBoardingHouseImpl::kBuy},
      {L"Owned", 200, {{"ItemApple", 0}, {"ItemApple", 0}}, 150, 0, TBoardingHouseImpl::kBuy},
      {L"Cheaper", 300, {{"ItemApple", 2}, {"ItemApple", 0}}, 100, 0, TBoardingHouseImpl::kBrowse},
      {L"Nothing", 0, {{"ItemApple", 0}}, 0, -1, TBoardingHouseImpl::kBuy},
  };
  for (const auto& c : cases) {
    // A fresh profile for each row keeps the levels bought in one case from counting as owned in
    // the next.
    MakeProfiles({c.player});
    ASSERT_TRUE(Profiles()->SelectProfile(c.player));
    auto hub = Enter(c.stars);
    ASSERT_NE(hub, nullptr);
    for (const auto& [item, tab] : c.buys) {
      // Buy starts from an item button, which belongs to browsing. After a refused purchase the
      // hub would still be showing the tabs, so Back comes first.
      if (hub->GetState() == TBoardingHouseImpl::kBuy) Click(screen, "BackButton");
      Buy(item, tab);
    }
    const auto apple =
        std::dynamic_pointer_cast<TUpgradeConfig>(hub->GetConfig()->FindConfig("ItemApple"));
    EXPECT_EQ(Stars(), c.starsAfter) << c.player;
    EXPECT_GE(Stars(), 0) << c.player;
    EXPECT_EQ(apple->GetLevel(), c.appleLevel) << c.player;
    EXPECT_EQ(hub->GetState(), c.state) << c.player;
    // A bought level shows in the scene, and is kept in the profile.
    EXPECT_EQ(Shown("Decor.AppleSmall"), c.appleLevel == 0) << c.player;
    // The levels are written back when the hub goes, bought or not.
    hub.reset();
    Leave();
    // The default of -7 is no possible level, so a missing entry cannot pass for a stored -1,
    // which means that nothing is owned.
    EXPECT_EQ(CurrentGameProfile()->GetInt("Common.ItemApple", -7), c.appleLevel) << c.player;
  }
}

TEST_F(BoardingHouseTest, PagesOpenOnlyBehindOwnedPagesAndAResetKeepsTheView) {
  const auto hub = Enter(1000);
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(Button("ScrollLeftButton")->IsWidgetEnabled());
  EXPECT_TRUE(Button("ScrollRightButton")->IsWidgetEnabled()) << "nothing before page 0";
  // Seven items on pages of three start at 0, 3 and 6.
  hub->Scroll(-3);
  EXPECT_EQ(hub->GetFirstVisibleItem(), 0);
  Click(screen, "ScrollRightButton");
  EXPECT_EQ(hub->GetFirstVisibleItem(), 3);
  EXPECT_FALSE(Button("ScrollRightButton")->IsWidgetEnabled()) << "page 0 is not owned yet";
  EXPECT_EQ(SlotButtons(*hub),
            (std::vector<std::string>{"ItemDButton", "ItemEButton", "ItemFButton"}));
  // A page behind an incomplete one can be looked at but not bought from: its buttons are disabled
  // and carry the lock in place of the item's icon.
  for (const auto& slot : hub->GetItemSlots()) {
    EXPECT_FALSE(slot->button->IsWidgetEnabled()) << slot->button->mName;
    EXPECT_EQ(slot->button->mWidget->mNormalImage, "IMAGE_BH_ICON_LOCK");
  }
  // Item F's first level costs less than 0: owned from the start.
  EXPECT_TRUE(hub->GetItemSlots()[2]->checkClip->IsVisible());
  EXPECT_FALSE(hub->GetItemSlots()[0]->checkClip->IsVisible());
  // The hub's own Scroll moves on although the right button is disabled at this point. The rule
  // about owned pages sits in the buttons, while Scroll only keeps the view within the pages there
  // are.
  hub->Scroll(3);
  EXPECT_EQ(hub->GetFirstVisibleItem(), 6);
  EXPECT_EQ(SlotButtons(*hub), (std::vector<std::string>{"ItemBButton", "-", "-"}));
  // The last page starts at 6, so a further step stays there rather than going to 9, past the
  // seven items.
  hub->Scroll(3);
  EXPECT_EQ(hub->GetFirstVisibleItem(), 6);

  hub->Scroll(-6);
  EXPECT_EQ(hub->GetFirstVisibleItem(), 0);
  Buy("ItemZebra", 0);
  Buy("ItemApple", 2);
  EXPECT_EQ(hub->GetFirstVisibleItem(), 0);
  // The group of the apple's last level is drawn from now on.
  EXPECT_EQ(screen->GetScene()->mGroupMask, 3);
  Buy("ItemCherry", 0);
  // The page is complete: the view moves on to the next incomplete one.
  EXPECT_EQ(hub->GetFirstVisibleItem(), 3);
  // Three purchases, 100 for Zebra, 150 for Apple's third level and 100 for Cherry, leave 650.
  EXPECT_EQ(Stars(), 1000 - 100 - 150 - 100);
  EXPECT_TRUE(Button("ScrollLeftButton")->IsWidgetEnabled());
  EXPECT_TRUE(Button("ScrollRightButton")->IsWidgetEnabled()) << "page 0 is owned";
  EXPECT_TRUE(Button("ItemDButton")->IsWidgetEnabled());
  EXPECT_EQ(TextOf(Clip("Status.Text")), "BH_PROGRESS_TEXT_01");
  // Four of seven items count as owned: the three just bought and F, which is owned from the
  // start.
  EXPECT_FLOAT_EQ(Clip("ProgressBar")->GetScale().x, 4.0f / 7.0f);
  // The second page now sets the price, where D and E cost 10 each. F's next level, at -5, does
  // not pull the minimum down.
  EXPECT_EQ(CurrentGameProfile()->GetSpecialStageMinimumPoints(), 10);

  Buy("ItemD", 0);
  Buy("ItemE", 0);
  // D and E are enough to complete the second page, since F already counts as owned, and the view
  // moves on by itself.
  EXPECT_EQ(hub->GetFirstVisibleItem(), 6);
  EXPECT_FALSE(Button("ScrollRightButton")->IsWidgetEnabled()) << "no page after the last";
  Click(screen, "ResetButton");
  // The reset keeps the view; page 2 is now behind unowned items.
  EXPECT_EQ(hub->GetFirstVisibleItem(), 6);
  EXPECT_FALSE(Button("ItemBButton")->IsWidgetEnabled());
  EXPECT_EQ(Button("ItemBButton")->mWidget->mNormalImage, "IMAGE_BH_ICON_LOCK");
  EXPECT_FALSE(Button("ScrollRightButton")->IsWidgetEnabled());
  EXPECT_EQ(Stars(), 1000 - 100 - 150 - 100 - 10 - 10) << "nothing is refunded";
  // The profile already holds the reset levels while the hub is still open. Zebra is back to -1,
  // but F returns to 0 because its first level is owned without a purchase.
  EXPECT_EQ(CurrentGameProfile()->GetInt("Common.ItemZebra", -7), -1);
  EXPECT_EQ(CurrentGameProfile()->GetInt("Common.ItemF", -7), 0);
}

TEST_F(BoardingHouseTest, BuyingTheLastItemCelebratesThePageAndThenEverything) {
  const auto hub = Enter(1000);
  ASSERT_NE(hub, nullptr);
  // No scrolling is needed between the purchases: buying Cherry completes the first page and
  // buying E the second, and each time the view moves on to where the next item is.
  for (const char* item : {"ItemZebra", "ItemApple", "ItemCherry", "ItemD", "ItemE"}) Buy(item, 0);
  EXPECT_FALSE(hub->IsAllBought());
  Buy("ItemB", 0);
  // One level of each item is enough. Apple is still at the first of its three levels, yet
  // everything counts as bought.
  EXPECT_TRUE(hub->IsAllBought());
  // Each completed page put up a pop-up naming the progress; the last one
  // says that everything is bought.
  ASSERT_EQ(hub->GetPointEffects().size(), 3u);
  const auto popups = Clip("LargeZoomPointEffects")->GetChildren();
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(TextOf(popups[0]->FindChild("Line00.Text")), "BH_PROGRESS_TEXT_01");
  EXPECT_EQ(TextOf(popups[2]->FindChild("Line00.Text")), "BH_PROGRESS_TEXT_FINAL");
  EXPECT_EQ(TextOf(Clip("Status.Text")), "BH_PROGRESS_TEXT_FINAL");
  EXPECT_FLOAT_EQ(Clip("ProgressBar")->GetScale().x, 1.0f);
  EXPECT_EQ(CurrentGameProfile()->GetSpecialStageMinimumPoints(), 100)
      << "Apple's second level is the cheapest left";
  // The page's two bursts, then the five of everything bought, through the
  // hub's own scheduler; the time of each is the frame it came in.
  const auto& log = ProbeBoardingHouseGame::sLog;
  // The first burst and its sound come with the purchase itself, before any update. They are
  // looked up here because the log is emptied next, leaving only the delayed effects for the timed
  // list.
  EXPECT_NE(std::find(log.begin(), log.end(), "PARTICLE_G_FIREWORKS 876 200"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "SOUND_GM_FIREWORKS"), log.end());
  std::vector<std::string> seen;
  ProbeBoardingHouseGame::sLog.clear();
  // The log is read before the update, so the number in front of a line is the count of updates
  // already run. At 0.05 s each, frame 8 stands for 0.4 s and frame 29 for 1.45 s. The loop runs
  // 71 updates, about 3.5 s, long enough for the pop-ups to expire as well.
  for (int frame = 0; frame <= 70; ++frame) {
    for (const std::string& line : ProbeBoardingHouseGame::sLog)
      seen.push_back(std::to_string(frame) + " " + line);
    ProbeBoardingHouseGame::sLog.clear();
    hub->Update(0.05f);
  }
  // The three completed pages' second bursts come 0.4 s on (the hub was
  // not updated between the purchases), then the five of everything.
  EXPECT_TRUE(hub->GetPointEffects().empty()) << "the pop-ups are gone after their time";
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "8 PARTICLE_G_FIREWORKS 240 200", "8 PARTICLE_G_FIREWORKS 240 200",
                      "8 PARTICLE_G_FIREWORKS 240 200", "29 PARTICLE_G_FIREWORKS 240 200",
                      "29 SOUND_GM_FIREWORKS", "47 PARTICLE_G_FIREWORKS 340 300",
                      "55 PARTICLE_G_FIREWORKS 740 200", "61 PARTICLE_G_FIREWORKS 240 400",
                      "65 PARTICLE_G_FIREWORKS 640 400"}));
}

TEST_F(BoardingHouseTest, TheHintShowsTheItemsPricesInTheStyleThePointsAllow) {
  // The style compares the stars with both ends of the price range. For Cherry at 100 to 150, 90
  // stars cover neither end and give PriceHigh, 120 cover only the lower and give PriceMedium, and
  // 150 cover both and give Price, so an equal amount is enough. Zebra has a single price, so its
  // text is no range and there is no middle case.
  const struct {
    int stars;
    const char* item;
    const char* price;
    const char* text;
  } cases[] = {{120, "ItemCherry", "PriceMedium", "100 - 150"},
               {90, "ItemCherry", "PriceHigh", "100 - 150"},
               {150, "ItemCherry", "Price", "100 - 150"},
               {120, "ItemZebra", "Price", "100"},
               {90, "ItemZebra", "PriceHigh", "100"}};
  for (const auto& c : cases) {
    ASSERT_NE(Enter(c.stars), nullptr);
    Hover(std::string(c.item) + "Button");
    Frame();
    EXPECT_TRUE(Shown("ItemHintPanel")) << c.item << " " << c.stars;
    // All three styles are checked each time, so a style left visible from before would be noticed
    // as well as a missing one.
    for (const char* price : {"Price", "PriceMedium", "PriceHigh"})
      EXPECT_EQ(Shown(std::string("ItemHintPanel.") + price), std::string(price) == c.price)
          << c.item << " " << c.stars << " " << price;
    EXPECT_EQ(TextOf(Clip(std::string("ItemHintPanel.") + c.price + ".Text")), c.text);
    const bool high = std::string(c.price) == "PriceHigh";
    EXPECT_EQ(Shown("ItemHintPanel.Title"), !high);
    EXPECT_EQ(Shown("ItemHintPanel.TitleHigh"), high);
    // While browsing, the hint points down at the slot even for Cherry, whose tabs take the left
    // arrow once it is opened.
    EXPECT_TRUE(Shown("ItemHintPanel.BottomArrow"));
    EXPECT_FALSE(Shown("ItemHintPanel.LeftArrow"));
    Leave();
  }
}

TEST_F(BoardingHouseTest, HoveringAnUnownedItemPreviewsItsFirstLevelWithAPulsingCopy) {
  const auto hub = Enter(500);
  ASSERT_NE(hub, nullptr);
  Hover("ItemZebraButton");
  Frame();
  EXPECT_TRUE(Shown("Decor.Zebra")) << "previewed";
  const auto& copies = hub->GetHighlightClips();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->GetName(), "__ZebraHighlighted");
  const auto& decor = Clip("Decor")->GetChildren();
  const auto zebra = std::find(decor.begin(), decor.end(), Clip("Decor.Zebra"));
  ASSERT_NE(zebra + 1, decor.end());
  EXPECT_EQ(*(zebra + 1), copies[0]) << "the copy comes right after its clip";
  // The anchor is the slot with y less half the button: the bottom arrow's
  // tip lands on it.
  const auto slot = Clip("ItemPanel.Item00");
  const auto tip = Clip("ItemHintPanel.BottomArrow.Pivot")->GetWorldPosition();
  EXPECT_FLOAT_EQ(tip.x, slot->GetWorldPosition().x);
  // The icon is 48 high, so half the button is 24.
  EXPECT_FLOAT_EQ(tip.y, slot->GetWorldPosition().y - 24.0f);
  // The slot under the mouse is also enlarged by seven percent.
  EXPECT_FLOAT_EQ(slot->GetScale().x, 1.07f);
  // The pulse: alpha from the phase before the frame, 3.1415 for pi; the
  // frame that made the copy ran one step of it.
  float phase = 1.0f / 60.0f;
  for (int frame = 0; frame < 5; ++frame) {
    // The sine is moved into 0 to 1 and halved, so the copy is never more than half opaque: at
    // most 127 after the cut to a whole number. For the first pass the phase is 1/60, the sine
    // about 0.105, and the alpha 0.552 * 0.5 * 255, cut to 70. One full pulse takes a second.
    const int alpha =
        static_cast<int>((std::sin(phase * 3.1415f * 2.0f) * 0.5f + 0.5f) * 0.5f * 255.0f);
    hub->Update(0.1f);
    phase += 0.1f;
    const auto text = std::dynamic_pointer_cast<Kit::TRenderableString>(copies[0]->GetContent());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetInheritedColor().mAlpha, alpha) << frame;
    EXPECT_LE(text->GetInheritedColor().mAlpha, 127);
  }
  // From an unowned item to an owned one the highlight stays.
  Buy("ItemApple", 0);
  Hover("ItemZebraButton");
  Frame();
  const auto previewed = hub->GetHighlightedUpgrade();
  ASSERT_NE(previewed, nullptr);
  Hover("ItemZebraButton", false);
  Hover("ItemAppleButton");
  Frame();
  // Apple is under the mouse now, but being owned it has nothing to preview, so the highlighted
  // upgrade is still Zebra's. It is dropped only once no item is hovered, as the next frame shows.
  EXPECT_EQ(hub->GetHighlightedUpgrade(), previewed);
  EXPECT_FALSE(Shown("Decor.Zebra")) << "the preview lasts one frame";
  EXPECT_TRUE(Shown("Decor.AppleSmall")) << "the bought level";
  Hover("ItemAppleButton", false);
  Frame();
  EXPECT_EQ(hub->GetHighlightedUpgrade(), nullptr);
  EXPECT_TRUE(hub->GetHighlightClips().empty());
  // The copy is taken out of the scene, not merely hidden, so copies cannot pile up from one hover
  // to the next.
  EXPECT_EQ(Clip("Decor.__ZebraHighlighted"), nullptr);
  EXPECT_FALSE(Shown("ItemHintPanel"));
}

TEST_F(BoardingHouseTest, TheHoveredTabShowsExactlyItsLevelAndItsHintOnTheItemsSide) {
  const auto hub = Enter(120);
  ASSERT_NE(hub, nullptr);
  Click(screen, "ItemAppleButton");
  Hover("ItemAppleKind02Button");
  Frame();
  EXPECT_FALSE(Shown("Decor.AppleSmall"));
  EXPECT_TRUE(Shown("Decor.AppleLarge"));
  // The tab's hint judges this one level, so 120 stars against 150 give PriceHigh and a single
  // number, not the range from 50 to 150 that the item as a whole would show.
  EXPECT_TRUE(Shown("ItemHintPanel.PriceHigh"));
  EXPECT_EQ(TextOf(Clip("ItemHintPanel.PriceHigh.Text")), "150");
  EXPECT_EQ(TextOf(Clip("ItemHintPanel.Hint.Text")), "A3H");
  EXPECT_TRUE(Shown("ItemHintPanel.BottomArrow")) << "Apple's hint sits below";
  // The copy of a clip keeps its children, drawn additively.
  ASSERT_EQ(hub->GetHighlightClips().size(), 1u);
  EXPECT_NE(hub->GetHighlightClips()[0]->FindChild("Leaf"), nullptr);
  Hover("ItemAppleKind02Button", false);
  Frame();
  EXPECT_FALSE(Shown("Decor.AppleLarge"));
  Click(screen, "BackButton");
  // Any other side than Right or Bottom is the left one, on the first tab.
  Click(screen, "ItemCherryButton");
  Hover("ItemCherryKind01Button");
  Frame();
  EXPECT_TRUE(Shown("ItemHintPanel.LeftArrow"));
  // The mouse is over the second tab, yet the arrow is measured from the first: the hint keeps one
  // place whichever tab is hovered. Here the tip lies half a button below the position, where the
  // bottom arrow's lies half a button above.
  const auto first = Button("ItemCherryKind00Button");
  const auto tip = Clip("ItemHintPanel.LeftArrow.Pivot")->GetWorldPosition();
  EXPECT_FLOAT_EQ(tip.x, first->GetClip()->GetWorldPosition().x);
  EXPECT_FLOAT_EQ(tip.y, first->GetClip()->GetWorldPosition().y + 24.0f);
}

TEST_F(BoardingHouseTest, AClipStandsBeforeTheFirstWalkwayItIsInFrontOf) {
  const auto hub = Enter(0);
  ASSERT_NE(hub, nullptr);
  // Hedge with Bench (markers that coincide) and Pond inside; Lantern has
  // one marker only, so it and Unmarked inside it are no walkways.
  ASSERT_EQ(hub->GetGroups().size(), 1u);
  const auto& hedge = *hub->GetGroups()[0];
  EXPECT_EQ(hedge.clip->GetName(), "Hedge");
  ASSERT_EQ(hedge.children.size(), 2u);
  EXPECT_EQ(hedge.children[0]->clip->GetName(), "Bench");
  EXPECT_TRUE(hedge.children[0]->children.empty());
  const struct {
    float x, y;
    bool inFront;
  } points[] = {{50, 510, true}, {50, 490, false}, {150, 510, false}, {0, 500, false}};
  // Being in front takes both coordinates. At x 50, y 510 is in front and 490 is behind; at x 150
  // the same 510 does not count, because the point is past the walkway's end.
  for (const auto& p : points)
    EXPECT_EQ(TBoardingHouseImpl::IsInFrontOfGroup({p.x, p.y}, hedge), p.inFront)
        << p.x << "," << p.y;
  EXPECT_FALSE(TBoardingHouseImpl::IsInFrontOfGroup({20, 460}, *hedge.children[0]));

  const auto root = screen->GetScene()->mRoot;
  // Adds an empty clip at the root, moves it and only then has the hub sort it in, since its place
  // is decided by its position. The typed null pointer states which kind of content is meant.
  const auto place = [&](const char* name, float x, float y) {
    const auto clip = root->AddChild(std::shared_ptr<Kit::TClipContent>(), name);
    clip->SetAbsolutePosition(x, y);
    hub->PlaceClipByGroups(clip);
    return clip;
  };
  // The search goes down into nested walkways: this point belongs inside Hedge, so the clip
  // becomes Hedge's child and stands directly before Pond.
  const auto byPond = place("ByPond", 250, 420);
  EXPECT_EQ(byPond->GetParent(), hedge.clip);
  const auto& inHedge = hedge.clip->GetChildren();
  EXPECT_EQ(std::find(inHedge.begin(), inHedge.end(), byPond) + 1,
            std::find(inHedge.begin(), inHedge.end(), Clip("Hedge.Pond")));
  // The new parent must not move the clip, so its world position is the one it was given.
  EXPECT_FLOAT_EQ(byPond->GetWorldPosition().x, 250.0f);
  EXPECT_FLOAT_EQ(byPond->GetWorldPosition().y, 420.0f);
  const auto front = place("Front", 50, 510);
  const auto& top = root->GetChildren();
  EXPECT_EQ(std::find(top.begin(), top.end(), front) + 1,
            std::find(top.begin(), top.end(), hedge.clip));
  // In front of no walkway, the clip goes after the last one instead. The reference to the root's
  // children is live, so it shows this placement too.
  const auto far = place("Far", 900, 100);
  EXPECT_EQ(std::find(top.begin(), top.end(), hedge.clip) + 1,
            std::find(top.begin(), top.end(), far));
}

// A hub over another level file of tests/data/screens.
template <const char* File>
class FixtureBoardingHouseGame : public TBoardingHouseGame {
 public:
  // Calls TGameBase's Load and so passes over the boarding house's own, which would bring in the
  // usual level file. The rest keeps its order: the scene, then the buttons made from it, then the
  // hub, which is handed this screen.
  void Load() override {
    TGameBase::Load();
    mScene->LoadSceneFile(File);
    CreateButtons();
    mBoardingHouse = TBoardingHouse::Create(GetBoardingHouseGameSelf());
  }
};
// The names are arrays at namespace scope because a string literal cannot be a template argument.
constexpr char kNoSlots[] = "BoardingHouseNoSlots.xml";
constexpr char kTutorial[] = "BoardingHouseTutorial.xml";

TEST_F(BoardingHouseTest, WithoutItemSlotsNoItemIsShownAndTheFileIsNamedOnce) {
  // Replaces the creator registered in SetUp, which has to happen before Enter switches to the
  // screen. This screen is not the probing one, so it adds nothing to the effect log.
  SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                 &ScreenAccess::MakeScreen<FixtureBoardingHouseGame<kNoSlots>>);
  const auto hub = Enter(500);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->GetPageSize(), 0);
  EXPECT_EQ(hub->GetItems().size(), 2u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("BoardingHouse.xml"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("no item slot"), std::string::npos) << messages[0];
  // Each way of moving or resetting the view is tried with a page size of 0, where a plain
  // division by it would fail. The clicks go straight to the hub, so a disabled button cannot keep
  // them from arriving.
  hub->Scroll(1);
  for (const char* name : {"ScrollRightButton", "ScrollLeftButton", "ResetButton"})
    hub->OnButtonClick(Button(name));
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(hub->GetFirstVisibleItem(), 0);
  EXPECT_EQ(TextOf(Clip("Status.Text")), "BH_PROGRESS_TEXT_00");
  // Two items exist, but without slots there is no page to offer them on, so the minimum stays at
  // the largest int.
  EXPECT_EQ(CurrentGameProfile()->GetSpecialStageMinimumPoints(), INT_MAX) << "nothing on sale";
  // Counted again at the end: scrolling, clicking and drawing must not repeat the complaint.
  EXPECT_EQ(messages.size(), 1u);
}

constexpr char kOneSlotNoItems[] = "BoardingHouseOneSlotNoItems.xml";

// One slot and nothing to sell: the first page starts at the first item,
// not before it, whatever the hub is asked to show.
TEST_F(BoardingHouseTest, OneSlotAndNoItemsShowsAnEmptySlotFromTheFirstItem) {
  SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                 &ScreenAccess::MakeScreen<FixtureBoardingHouseGame<kOneSlotNoItems>>);
  const auto hub = Enter(500);
  ASSERT_NE(hub, nullptr);
  ASSERT_EQ(hub->GetPageSize(), 1);
  EXPECT_TRUE(hub->GetItems().empty());
  // One step forward, one back and one far beyond the end; with no items all three must leave the
  // view at 0.
  for (const int delta : {1, -1, 5}) {
    hub->Scroll(delta);
    EXPECT_EQ(hub->GetFirstVisibleItem(), 0) << delta;
  }
  EXPECT_EQ(SlotButtons(*hub), std::vector<std::string>{"-"});
  for (int frame = 0; frame < 3; ++frame) Frame();
}

// A purchase is on disk the moment it is made: the bought level and the
// stars left, read back from the player's file, not from memory.
TEST_F(BoardingHouseTest, APurchaseIsInThePlayersFileAtOnce) {
  auto hub = Enter(130);
  ASSERT_NE(hub, nullptr);
  Buy("ItemApple", 1);
  ASSERT_EQ(Stars(), 30);
  // The hub is still open, so this cannot be the write-back at its end. Loading into a separate
  // profile object bypasses the values in memory. The game's values stand under "1." there, and
  // the empty default makes a missing key fail. Level 1 costs 100, so 130 stars leave 30.
  std::shared_ptr<Kit::PlayerProfile> stored;
  ASSERT_TRUE(Kit::System::GetProfileManager()->LoadProfileByName(stored, L"Ada"));
  EXPECT_EQ(stored->GetVarW("1.Common.ItemApple", L""), L"1");
  EXPECT_EQ(stored->GetVarW("1.SpecialPointCount", L""), L"30");
}

// A hub whose visitors' template has an idle picture of four cels that
// stands paused in the library, as a clip nobody plays is left.
class PausedTemplateBoardingHouseGame : public TBoardingHouseGame {
 public:
  void Load() override {
    TGameBase::Load();
    mScene->LoadSceneFile("properties/level/BoardingHouse.xml");
    // Start frame 2 and the pause make the template differ from a fresh picture, so visitors that
    // merely took over its state would be found out. It has to be in the library before the hub is
    // created, since the visitors come from that template.
    const auto picture = std::make_shared<Kit::TImageExRenderable>("IMAGE_BH_WALKER");
    picture->SetStartFrame(2);
    picture->Pause();
    if (const auto normal = mScene->GetClip("_library.Walker.AnimIdleRight.Normal"))
      normal->SetContent(picture);
    CreateButtons();
    mBoardingHouse = TBoardingHouse::Create(GetBoardingHouseGameSelf());
  }
};

TEST_F(BoardingHouseTest, AVisitorsPicturesRunFromTheirFirstFrame) {
  SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                 &ScreenAccess::MakeScreen<PausedTemplateBoardingHouseGame>);
  const auto hub = Enter(0);
  ASSERT_NE(hub, nullptr);
  // Without visitors the loop would check nothing and the test would pass.
  ASSERT_FALSE(hub->GetVisitors().empty());
  for (const auto& visitor : hub->GetVisitors()) {
    const auto picture = std::dynamic_pointer_cast<Kit::TImageExRenderable>(
        visitor->GetClip()->FindChild("AnimIdleRight.Normal")->GetContent());
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsAnimating());
    EXPECT_FALSE(picture->IsPaused());
    // Compared with the picture's own start frame rather than with 0, because the template's is
    // not the first cel.
    EXPECT_EQ(picture->GetCurrentFrame(), picture->GetStartFrame());
  }
}

TEST(BoardingHouseVisitor, FacesInEightSectorsButNeverStraightUpOrDown) {
  using namespace ECharacterDirection;
  // The direction depends on the vector alone, so a visitor made without hub or clip is enough.
  const TBoardingHouseVisitor visitor;
  // Positive y is down. Straight up and straight down take the left diagonal, while a slight lean
  // to the right, as in (0.1, 1), gives the right one. Straight left falls into the lower
  // diagonal, and (-1, -0.1) is already plain Left. The zero vector faces right, so a visitor
  // standing still has a direction too.
  const struct {
    float x, y;
    int facing;
  } cases[] = {{-1.0f, 0.1f, Down | Left}, {-1.0f, -0.1f, Left},      {-1.0f, 0.0f, Down | Left},
               {1.0f, 0.0f, Right},        {0.0f, 0.0f, Right},       {0.0f, 1.0f, Down | Left},
               {0.0f, -1.0f, Up | Left},   {1.0f, -1.0f, Up | Right}, {1.0f, 1.0f, Down | Right},
               {-1.0f, -1.0f, Up | Left},  {0.1f, 1.0f, Down | Right}};
  for (const auto& c : cases)
    EXPECT_EQ(visitor.DirectionFromVector({c.x, c.y}), c.facing) << c.x << "," << c.y;
}

TEST_F(BoardingHouseTest, VisitorsComeFromTheirTemplatesAndAtMostFiveAreOnStage) {
  const auto hub = Enter(0);
  ASSERT_NE(hub, nullptr);
  // Visitor07's template is missing: it is left out, and so is its clip.
  ASSERT_EQ(hub->GetVisitors().size(), 6u);
  EXPECT_EQ(Clip("Visitor07"), nullptr);
  for (const auto& visitor : hub->GetVisitors()) {
    EXPECT_TRUE(visitor->IsOffstage());
    // The hundredth on top of 20 seconds allows for rounding in the float.
    EXPECT_LE(visitor->GetWaitTime(), 20.01f);
    EXPECT_GE(visitor->GetColorKind(), 1);
    EXPECT_LE(visitor->GetColorKind(), 5);
    // Only the "Normal" variant of the animation shows.
    const auto animation = visitor->GetClip()->FindChild("AnimIdleRight");
    EXPECT_EQ(visitor->GetAnimationClip(), animation->FindChild("Normal"));
    EXPECT_TRUE(animation->FindChild("Normal")->IsVisible());
    EXPECT_FALSE(animation->FindChild("Other")->IsVisible());
  }
  EXPECT_TRUE(hub->HasRoomForVisitor());
  int mostOnStage = 0;
  bool anyLeft = false;
  std::vector<bool> wasOn(6, false);
  // Waiting times and decisions vary, so the test relies on length: 3000 steps of 0.1 s make 300
  // s. The limit is checked at every step, while reaching five and seeing someone leave need to
  // happen just once.
  for (int step = 0; step < 3000; ++step) {
    hub->Update(0.1f);
    int onStage = 0;
    for (std::size_t i = 0; i < 6; ++i) {
      const bool on = !hub->GetVisitors()[i]->IsOffstage();
      // Leaving is a change from on stage to off. All visitors start off stage, as checked above,
      // so the first wait does not count as having left.
      if (wasOn[i] && !on) anyLeft = true;
      wasOn[i] = on;
      onStage += on ? 1 : 0;
    }
    ASSERT_LE(onStage, 5) << "at " << step * 0.1f << " s";
    EXPECT_EQ(hub->HasRoomForVisitor(), onStage < 5);
    mostOnStage = std::max(mostOnStage, onStage);
  }
  EXPECT_EQ(mostOnStage, 5) << "the sixth waits for room";
  EXPECT_TRUE(anyLeft) << "one in four decisions leads off stage";
}

TEST_F(BoardingHouseTest, TheTutorialLetsOnlyItsStepsButtonThrough) {
  SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                 &ScreenAccess::MakeScreen<FixtureBoardingHouseGame<kTutorial>>);
  // The result is ignored because the question lies over the boarding house and Enter finds no hub
  // on top. The loop below fetches the screen from the menu list so that the helpers can use it.
  Enter(500, true);
  // The player is asked first; yes starts the first step.
  ASSERT_EQ(TopId(), EMenuId::ID_SKIP_TUTORIAL_DIALOG);
  for (const auto& entry : app->GetMenuManager()->GetMenus()) {
    if (entry.id == EMenuId::ID_BOARDING_HOUSE_GAME)
      screen = std::dynamic_pointer_cast<TBoardingHouseGame>(entry.menu);
  }
  ASSERT_NE(screen, nullptr);
  Click(Top<TMenuBase>(), "YesButton");
  Settle();
  ASSERT_EQ(TopId(), EMenuId::ID_BOARDING_HOUSE_GAME);
  const auto hub = std::dynamic_pointer_cast<TBoardingHouseImpl>(screen->GetBoardingHouse());
  const auto tutorial = hub->GetTutorial();
  ASSERT_NE(tutorial, nullptr);
  // A step goes by the name of the button it waits for.
  EXPECT_EQ(tutorial->GetCurrentStepName(), "ItemZebraButton");
  EXPECT_FALSE(Button("PlayButton")->IsWidgetEnabled()) << "no leaving during a step";
  // Sent to the hub directly, past the disabled button, to show that the hub refuses it by itself
  // as well.
  hub->OnButtonClick(Button("PlayButton"));
  EXPECT_EQ(TopId(), EMenuId::ID_BOARDING_HOUSE_GAME) << "Play is not the step's button";
  Click(screen, "ItemZebraButton");
  EXPECT_EQ(hub->GetState(), TBoardingHouseImpl::kBuy);
  EXPECT_EQ(tutorial->GetCurrentStepName(), "ItemZebraKind00Button");
  EXPECT_FALSE(Button("BackButton")->IsWidgetEnabled());
  hub->OnButtonClick(Button("BackButton"));
  EXPECT_EQ(hub->GetState(), TBoardingHouseImpl::kBuy) << "Back is not the step's button";
  Click(screen, "ItemZebraKind00Button");
  EXPECT_EQ(Stars(), 400);
  EXPECT_FALSE(tutorial->HasCurrentStep()) << "both steps done";
  EXPECT_TRUE(Button("PlayButton")->IsWidgetEnabled());
}

TEST_F(BoardingHouseTest, TheTutorialIsSkippedInTheEndlessStageAfterAPurchaseOrWithoutTheStars) {
  // Each row has one reason of its own. The first two have 500 stars, so a lack of stars cannot be
  // what skips the tutorial; the third is one star short of the 50 set below.
  const struct {
    const wchar_t* player;
    bool endless;
    bool bought;
    int stars;
  } cases[] = {
      {L"Endless", true, false, 500}, {L"Bought", false, true, 500}, {L"Poor", false, false, 49}};
  for (const auto& c : cases) {
    MakeProfiles({c.player});
    ASSERT_TRUE(Profiles()->SelectProfile(c.player));
    app->GetSession().ChooseEndless(c.endless);
    // Written before the hub opens, so it finds the item already owned, as after an earlier visit.
    if (c.bought) CurrentGameProfile()->SetInt("Common.ItemZebra", 0);
    SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                   &ScreenAccess::MakeScreen<FixtureBoardingHouseGame<kTutorial>>);
    // The cheapest price the last visit left behind.
    CurrentGameProfile()->SetSpecialStageMinimumPoints(50);
    auto hub = Enter(c.stars, true);
    ASSERT_NE(hub, nullptr) << c.player;
    EXPECT_EQ(TopId(), EMenuId::ID_BOARDING_HOUSE_GAME) << c.player << ": nobody is asked";
    ASSERT_NE(hub->GetTutorial(), nullptr);
    EXPECT_TRUE(hub->GetTutorial()->IsFinished()) << c.player;
    EXPECT_TRUE(Button("PlayButton")->IsWidgetEnabled()) << c.player;
    hub.reset();
    Leave();
    app->GetSession().ChooseEndless(false);
  }
}

TEST_F(BoardingHouseTest, ALevelThatComesFreeNeverPaysThePlayer) {
  const auto hub = Enter(1000);
  ASSERT_NE(hub, nullptr);
  // Completing the first page brings the view to the second, where F can be clicked.
  for (const char* item : {"ItemZebra", "ItemApple", "ItemCherry"}) Buy(item, 0);
  ASSERT_EQ(hub->GetFirstVisibleItem(), 3);
  const int before = Stars();
  // Item F's levels cost -1 (owned from the start) and -5.
  Buy("ItemF", 1);
  EXPECT_EQ(Stars(), before);
  const auto f = std::dynamic_pointer_cast<TUpgradeConfig>(hub->GetConfig()->FindConfig("ItemF"));
  EXPECT_EQ(f->GetLevel(), 1);
}

TEST_F(BoardingHouseTest, NoSkipsOnlyATutorialUnderWayAndLeavesAnUnstartedOneUnstarted) {
  SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                 &ScreenAccess::MakeScreen<FixtureBoardingHouseGame<kTutorial>>);
  Enter(500, true);
  ASSERT_EQ(TopId(), EMenuId::ID_SKIP_TUTORIAL_DIALOG);
  // The dialog covers the hub, so the game is reached through the application instead of through
  // Enter.
  const auto game = std::dynamic_pointer_cast<IGame>(app->GetCurrentGame());
  ASSERT_NE(game, nullptr);
  const auto tutorial = game->GetTutorial();
  Click(Top<TMenuBase>(), "NoButton");
  Settle();
  // Step -1 means not yet begun, which is different from finished: No sets the profile's skip flag
  // but leaves the tutorial itself untouched.
  EXPECT_EQ(tutorial->GetCurrentStep(), -1) << "never started";
  EXPECT_FALSE(tutorial->IsFinished());
  EXPECT_TRUE(CurrentGameProfile()->GetAllTutorialsSkip());
  // Asked again while a step is under way, no ends the tutorial.
  CurrentGameProfile()->SetAllTutorialsFlags(false, true);
  // Starts the first step by hand, since the refusal above kept the tutorial from beginning.
  tutorial->NextStep({});
  ASSERT_TRUE(tutorial->HasCurrentStep());
  Show(EMenuId::ID_SKIP_TUTORIAL_DIALOG);
  const auto dialog = Top<TMenuSkipTutorialDialog>();
  ASSERT_NE(dialog, nullptr);
  // The dialog was opened by the test, not by the hub, so it has to be told which tutorial its
  // answer applies to before No is clicked.
  dialog->SetTutorial(tutorial);
  Click(dialog, "NoButton");
  Settle();
  EXPECT_TRUE(tutorial->IsFinished());
}
