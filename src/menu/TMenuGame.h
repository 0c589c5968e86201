#pragma once

#include "menu/TMenuBase.h"

// The screen base of the game screens: they load their scene from a level
// file of their own, never from the menu table's file.
class TMenuGame : public TMenuBase {
 public:
  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
};
