/*
 * Stores one upgrade level's data and forwards Apply and Revert to its two sets; both pointers are
 * used without a null check, so Init must supply them before either call.
 */
#include "hotel/core/config/TUpgrade.h"

void TUpgrade::Apply(const std::shared_ptr<IGame>& game) {
  mValueSet->Apply(game);
  mClipSet->Apply(game);
}

void TUpgrade::Revert(const std::shared_ptr<IGame>& game) {
  mValueSet->Revert(game);
  mClipSet->Revert(game);
}

void TUpgrade::Init(const std::weak_ptr<TUpgrade>& self, const int cost, const int group,
                    const std::string& title, const std::string& hint, const std::string& icon,
                    const std::shared_ptr<TValueSet>& values,
                    const std::shared_ptr<TClipSet>& clips) {
  mSelf = self;
  miCost = cost;
  miGroup = group;
  msTitle = title;
  msHint = hint;
  msIcon = icon;
  mValueSet = values;
  mClipSet = clips;
}
