#include "menu/TMenuBase.h"

#include <utility>

void TMenuBase::Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                     const std::string& xmlPath, Recreate recreate) {
  mWeakSelf = self;
  mApp = app;
  mRecreate = std::move(recreate);
  mLoaded = false;
  mXmlPath = xmlPath;
}
