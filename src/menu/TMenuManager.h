#pragma once

#include "menu/EMenuId.h"
#include "menu/IMenuHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMenuBase;

// The stack of open menus. A switch navigates (closes the dialogs on top,
// returns to a menu open below, or opens it); a show opens a menu as a
// dialog on top. Once a frame the manager works out which menus are seen.
class TMenuManager {
 public:
  using Callback = std::function<void(const std::shared_ptr<TMenuBase>&)>;

  struct TEntry {
    EMenuId::TYPE id;
    bool dialog;
    std::shared_ptr<TMenuBase> menu;
  };

  static std::shared_ptr<TMenuManager> Create(const std::weak_ptr<IMenuHost>& app, int firstMenu);
  virtual ~TMenuManager() = default;
  virtual void Update(float dt);
  virtual void Init(const std::shared_ptr<TMenuManager>& self, const std::weak_ptr<IMenuHost>& app,
                    int firstMenu);

  void SwitchTo(int id, Callback callback);
  void SwitchToByName(const std::string& name, Callback callback);
  void ShowMenu(int id, Callback callback) { ShowMenu(id, std::string(), std::move(callback)); }
  void ShowMenu(int id, const std::string& xmlPath, Callback callback);
  void ShowMenuByName(const std::string& name, Callback callback) {
    ShowMenuByName(name, {}, std::move(callback));
  }
  void ShowMenuByName(const std::string& name, const std::string& xmlPath, Callback callback);

  std::shared_ptr<TMenuBase> GetTopMenu() const;
  const std::vector<TEntry>& GetMenus() const { return mMenus; }

  // Enter and Escape reach the screens only while this is set.
  bool mbKeysEnabled = false;

 private:
  void RemoveFrom(std::size_t cut);
  bool Open(int id, const std::string& xmlPath, bool dialog, const Callback& callback);

  std::weak_ptr<TMenuManager> mSelf;
  std::weak_ptr<IMenuHost> mApp;
  std::vector<TEntry> mMenus;
};
