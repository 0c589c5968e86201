// The skip-tutorial dialog in the game's application: its answers in the
// current profile, written before the tutorial that asked goes on, and
// Escape, which answers nothing.
#include "screens/front/FrontEndFixture.h"

#include "screens/game/TMenuSkipTutorialDialog.h"

#include <string>
#include <vector>

namespace {

// Opens the dialog over a started application and records in `seen` the flags the profile holds at
// the moment the yes callback runs. Open's key decides which pair is recorded: an empty key reads
// the flags for all tutorials, another key reads that tutorial's own. A test that clicks Yes after
// Open has to make a profile first, because the callback reads the current profile through its
// pointer.
class SkipTutorialDialogTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    Start();
  }
  std::shared_ptr<TMenuSkipTutorialDialog> Open(const std::string& key) {
    Show(EMenuId::ID_SKIP_TUTORIAL_DIALOG);
    const auto dialog = Top<TMenuSkipTutorialDialog>();
    if (!dialog) return nullptr;
    if (key.empty())
      dialog->SetTutorial(nullptr);
    else
      dialog->SetTutorialWithKey(key, nullptr);
    // What the tutorial would find when it goes on.
    dialog->SetOnYes([this, key] {
      // Fetched when the callback runs, not when Open does. Asked goes in before skip, so a yes
      // gives {true, false}.
      const auto profile = CurrentGameProfile();
      seen.push_back(key.empty() ? profile->GetAllTutorialsAsked()
                                 : profile->GetTutorialAsked(key));
      seen.push_back(key.empty() ? profile->GetAllTutorialsSkip() : profile->GetTutorialSkip(key));
    });
    return dialog;
  }

  std::vector<bool> seen;
};

}  // namespace

TEST_F(SkipTutorialDialogTest, YesWritesTheKeysBeforeTheTutorialGoesOn) {
  MakeProfiles({L"Ada"});
  for (const std::string key : {"Lobby", ""}) {
    // Both rounds share the fixture, so the first round's two values have to go before the second
    // is compared.
    seen.clear();
    const auto dialog = Open(key);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetKey(), key);
    Click(dialog, "YesButton");
    Settle();
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "asked, not skipped: " << key;
    EXPECT_NE(TopId(), EMenuId::ID_SKIP_TUTORIAL_DIALOG);
  }
}

TEST_F(SkipTutorialDialogTest, NoSkipsThatTutorialOrAllOfThemAndStartsNone) {
  MakeProfiles({L"Ada"});
  const auto keyed = Open("Lobby");
  ASSERT_NE(keyed, nullptr);
  Click(keyed, "NoButton");
  Settle();
  const auto profile = CurrentGameProfile();
  EXPECT_TRUE(profile->GetTutorialSkip("Lobby"));
  EXPECT_TRUE(profile->GetTutorialAsked("Lobby"));
  EXPECT_FALSE(profile->GetAllTutorialsSkip()) << "the others are still to be asked";
  const auto all = Open("");
  Click(all, "NoButton");
  Settle();
  EXPECT_TRUE(profile->GetAllTutorialsSkip());
  EXPECT_TRUE(profile->GetAllTutorialsAsked());
  // `seen` is not cleared between the two dialogs, so this covers both answers.
  EXPECT_TRUE(seen.empty()) << "no tutorial goes on after a no";
  EXPECT_NE(TopId(), EMenuId::ID_SKIP_TUTORIAL_DIALOG);
}

TEST_F(SkipTutorialDialogTest, EscapeClosesWithoutAnAnswer) {
  MakeProfiles({L"Ada"});
  const auto dialog = Open("Lobby");
  ASSERT_NE(dialog, nullptr);
  // Escape is ignored while this flag is false, which would leave the dialog open.
  app->GetMenuManager()->mbKeysEnabled = true;
  Key(27);
  Settle();
  EXPECT_NE(TopId(), EMenuId::ID_SKIP_TUTORIAL_DIALOG);
  EXPECT_FALSE(CurrentGameProfile()->GetTutorialAsked("Lobby"));
  EXPECT_FALSE(CurrentGameProfile()->GetTutorialSkip("Lobby"));
  EXPECT_TRUE(seen.empty());
}

TEST_F(SkipTutorialDialogTest, WithoutAProfileAnAnswerOnlyCloses) {
  // Shown without Open, whose yes callback would read a profile that does not exist here.
  Show(EMenuId::ID_SKIP_TUTORIAL_DIALOG);
  const auto dialog = Top<TMenuSkipTutorialDialog>();
  ASSERT_NE(dialog, nullptr);
  bool ran = false;
  dialog->SetTutorialWithKey("Lobby", nullptr);
  dialog->SetOnYes([&ran] { ran = true; });
  Click(dialog, "YesButton");
  Settle();
  EXPECT_TRUE(ran) << "the tutorial still goes on";
  EXPECT_NE(TopId(), EMenuId::ID_SKIP_TUTORIAL_DIALOG);
}
