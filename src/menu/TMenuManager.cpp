#include "menu/TMenuManager.h"

#include "menu/ICutsceneScreen.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuTable.h"
#include "platform/log/Log.h"

#include <utility>

namespace {

// The cutscene screen plays its scene once, then moves on.
constexpr int kCutscenePlayOnce = 1;

}  // namespace

std::shared_ptr<TMenuManager> TMenuManager::Create(const std::weak_ptr<IMenuHost>& app,
                                                   int firstMenu) {
  auto manager = std::make_shared<TMenuManager>();
  manager->Init(manager, app, firstMenu);
  return manager;
}

void TMenuManager::Init(const std::shared_ptr<TMenuManager>& self,
                        const std::weak_ptr<IMenuHost>& app, int firstMenu) {
  mSelf = self;
  mApp = app;
  mbKeysEnabled = true;
  SwitchTo(firstMenu, {});
}

std::shared_ptr<TMenuBase> TMenuManager::GetTopMenu() const {
  return mMenus.empty() ? nullptr : mMenus.back().menu;
}

namespace {

// A row whose screen class the game does not have makes nothing; it is said
// once per row, so a menu file that keeps asking for it does not flood.
void ReportMissingScreen(const TMenuInfo& info) {
  static Kit::ReportOnce reports;
  reports.Report(Kit::LogLevel::Warning,
                 std::string("Menu ") + info.name + " has no screen in this build; nothing opens");
}

}  // namespace

// The screen list drops a screen only on the next frame; until then a
// second press in the same frame would still reach it. A screen is disabled
// the moment its entry leaves the stack, so it takes no more input.
void TMenuManager::RemoveFrom(std::size_t cut) {
  const std::shared_ptr<IMenuHost> app = mApp.lock();
  for (std::size_t i = cut; i < mMenus.size(); ++i) {
    if (!mMenus[i].menu) continue;
    mMenus[i].menu->SetDisabled(true);
    if (app) app->RemoveMenuScreen(mMenus[i].menu->GetSharedWidget());
  }
  mMenus.erase(mMenus.begin() + static_cast<std::ptrdiff_t>(cut), mMenus.end());
}

bool TMenuManager::Open(int id, const std::string& xmlPath, bool dialog, const Callback& callback) {
  const TMenuInfo* info = id < 0 ? nullptr : FindMenuInfo(id);
  const std::shared_ptr<IMenuHost> app = mApp.lock();
  if (!info || !app) return false;
  if (!info->creator) {
    ReportMissingScreen(*info);
    return false;
  }
  const std::shared_ptr<TMenuBase> menu =
      info->creator(app, xmlPath.empty() ? info->xmlPath : xmlPath);
  if (!menu) return false;
  // The screen below takes no input from now on, as it will once the screen
  // list puts the new one over it: a second click in this frame opens nothing.
  if (!mMenus.empty() && mMenus.back().menu) mMenus.back().menu->SetDisabled(true);
  app->AddMenuScreen(menu->GetSharedWidget());
  mMenus.push_back(TEntry{info->id, dialog, menu});
  if (callback) callback(menu);
  return true;
}

void TMenuManager::SwitchTo(int id, Callback callback) {
  const std::shared_ptr<IMenuHost> app = mApp.lock();
  if (id == EMenuId::ID_NEXT) id = app ? app->GetPendingMenu() : EMenuId::ID_NONE;
  if (id == EMenuId::ID_CLOSE) {
    if (app) app->OnCloseMenuRequest();
    return;
  }
  if (!mMenus.empty() && mMenus.back().dialog) {
    ShowMenu(EMenuId::ID_BACK, {});
    // Closing one dialog was the whole request for a back; otherwise close
    // the next one, until a menu opened by a switch is on top.
    if (id != EMenuId::ID_BACK) SwitchTo(id, std::move(callback));
    return;
  }
  if (id >= EMenuId::ID_COUNT) return;

  std::size_t cut = mMenus.size();
  bool keeps = false;
  if (id == EMenuId::ID_BACK) {
    if (mMenus.empty()) return;
    cut = mMenus.size() - 1;
  } else {
    for (std::size_t i = 0; i < mMenus.size(); ++i) {
      if (mMenus[i].id != id) continue;
      if (IsRecreateMenu(id)) {
        cut = i;
      } else {
        cut = i + 1;
        keeps = true;
      }
      break;
    }
  }
  while (cut > 0 && IsRecreateMenu(mMenus[cut - 1].id)) --cut;
  RemoveFrom(cut);
  if (keeps) return;

  if (app) {
    const TMenuInfo* info = FindMenuInfo(id);
    const std::string cutscene = app->GetCutscenePath();
    if (!cutscene.empty() && !app->IsCutsceneShown() && IsGameMenu(id) && info &&
        info->playCutsceneFirst) {
      app->SetPendingMenu(id);
      SwitchTo(EMenuId::ID_CUTSCENE, {});
      if (auto* screen = dynamic_cast<ICutsceneScreen*>(GetTopMenu().get()))
        screen->SetCutscene(cutscene, kCutscenePlayOnce);
      return;
    }
  }
  Open(id, std::string(), false, callback);
}

void TMenuManager::SwitchToByName(const std::string& name, Callback callback) {
  if (const TMenuInfo* info = FindMenuInfoByName(name)) {
    SwitchTo(info->id, std::move(callback));
  } else if (name == "ID_BACK") {
    SwitchTo(EMenuId::ID_BACK, {});
  } else if (name == "ID_NONE") {
    SwitchTo(EMenuId::ID_NONE, {});
  } else if (name == "ID_NEXT") {
    SwitchTo(EMenuId::ID_NEXT, {});
  } else if (name == "ID_CLOSE") {
    SwitchTo(EMenuId::ID_CLOSE, {});
  }
}

void TMenuManager::ShowMenu(int id, const std::string& xmlPath, Callback callback) {
  const std::shared_ptr<IMenuHost> app = mApp.lock();
  if (id == EMenuId::ID_NEXT) id = app ? app->GetPendingMenu() : EMenuId::ID_NONE;
  if (id == EMenuId::ID_CLOSE) {
    if (app) app->OnCloseMenuRequest();
    return;
  }
  if (id == EMenuId::ID_BACK) {
    if (mMenus.empty()) return;
    if (!mMenus.back().dialog) {
      SwitchTo(EMenuId::ID_BACK, {});
      return;
    }
  }
  if (id >= EMenuId::ID_COUNT) return;
  if (!mMenus.empty() && mMenus.back().id == id) return;
  if (id == EMenuId::ID_BACK) {
    RemoveFrom(mMenus.size() - 1);
    return;
  }
  Open(id, xmlPath, true, callback);
}

void TMenuManager::ShowMenuByName(const std::string& name, const std::string& xmlPath,
                                  Callback callback) {
  if (const TMenuInfo* info = FindMenuInfoByName(name)) {
    ShowMenu(info->id, xmlPath, std::move(callback));
  } else if (name == "ID_BACK") {
    ShowMenu(EMenuId::ID_BACK, xmlPath, {});
  } else if (name == "ID_NONE") {
    ShowMenu(EMenuId::ID_NONE, xmlPath, {});
  } else if (name == "ID_NEXT") {
    ShowMenu(EMenuId::ID_NEXT, xmlPath, {});
  } else if (name == "ID_CLOSE") {
    ShowMenu(EMenuId::ID_CLOSE, {});
  }
}

void TMenuManager::Update(float) {
  const std::shared_ptr<IMenuHost> app = mApp.lock();
  if (!app) return;
  bool open = true;
  bool covered = false;
  // Iterate over a copy: showing or hiding a screen must not disturb the walk.
  const std::vector<TEntry> menus = mMenus;
  for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
    if (it->menu) app->SetScreenVisible(it->menu->GetSharedWidget(), open && !covered);
    if (!open) break;
    const TMenuInfo* info = FindMenuInfo(it->id);
    if (info && info->coversBelow) covered = true;
    open = it->dialog;
  }
}
