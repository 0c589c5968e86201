/*
 * Drops the given path, so that the base Load reads no menu file.
 */
#include "menu/TMenuGame.h"

#include <utility>

void TMenuGame::Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                     const std::string&, Recreate recreate) {
  TMenuBase::Init(self, app, std::string(), std::move(recreate));
}
