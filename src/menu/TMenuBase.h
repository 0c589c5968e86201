#pragma once

#include "menu/IMenuHost.h"
#include "widgets/Widget.h"

#include <functional>
#include <memory>
#include <string>

// The base of every screen the menu manager opens: a widget built from its
// menu file.
class TMenuBase : public Kit::Widget {
 public:
  using Recreate = std::function<std::shared_ptr<TMenuBase>(const std::shared_ptr<IMenuHost>&)>;

  virtual void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                    const std::string& xmlPath, Recreate recreate);
  virtual void SetXmlPath(const std::string& path) { mXmlPath = path; }
  const std::string& GetXmlPath() const { return mXmlPath; }
  std::shared_ptr<IMenuHost> GetApplication() const { return mApp.lock(); }
  virtual bool IsLoaded() { return mLoaded; }

  // The screen as the widget the screen list keeps; empty once it is gone.
  std::shared_ptr<Kit::Widget> GetSharedWidget() const { return mWeakSelf.lock(); }

 protected:
  std::weak_ptr<TMenuBase> mWeakSelf;
  std::weak_ptr<IMenuHost> mApp;
  Recreate mRecreate;
  std::string mXmlPath;
  bool mLoaded = false;
};
