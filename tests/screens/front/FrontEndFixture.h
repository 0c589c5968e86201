#pragma once

#include "app/application/TApplication.h"
#include "menu/EMenuId.h"
#include "menu/TButton.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

#include "support/AppBaseTestApp.h"
#include "support/SeededResources.h"
#include "support/TempAppData.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The game as far as its front end goes: the application read from a
// "game.ini" of this game, its managers started as at start-up, the
// screens registered, the pictures and the font of the menu files seeded,
// and a plain screen standing for the main menu below the dialogs. The
// menu files come from tests/data/screens; their text clips are given
// text contents so that what the screens write can be read back.
class FrontEndTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the application; damaged or extra profile files must be in
  // place before.
  void Start(const char* product = "Gloamhall");
  // One frame: queued screen changes, the commands, the menus.
  void Frame();
  // Frames until nothing is queued any more.
  void Settle();

  template <class T>
  std::shared_ptr<T> Top() const {
    return std::dynamic_pointer_cast<T>(app->GetMenuManager()->GetTopMenu());
  }
  int TopId() const;
  // Opens a menu over the one on top, as a menu file's "dialog" key does.
  void Show(EMenuId::TYPE id);
  // A left click on the screen's button, as its widget reports it.
  void Click(const std::shared_ptr<TMenuBase>& screen, const std::string& button);
  // A left click (a double click's second half with clickCode 2) at the
  // middle of the screen's button, through the widget manager as the
  // window's messages deliver it; no frame runs.
  void MouseClick(const std::shared_ptr<TMenuBase>& screen, const std::string& button,
                  int clickCode = 1);
  // Keys and characters through the widget manager to the focused widget.
  void Type(const std::wstring& text);
  void Key(int key);

  std::shared_ptr<TProfileManager> Profiles() const { return app->GetProfileManager(); }
  std::shared_ptr<TGameProfile> CurrentGameProfile() const;
  std::wstring CurrentName() const;
  bool Exists(const std::string& file) const;
  // Creates and selects stored profiles directly.
  void MakeProfiles(std::initializer_list<const wchar_t*> names);

  KitTest::TempFolder folder{true};
  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<KitTest::FakeServices> services;
  std::shared_ptr<KitTest::SeededResourceManager> resources;
  std::shared_ptr<TApplication> app;
};
