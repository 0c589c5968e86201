#pragma once

#include "hotel/core/config/TSet.h"

#include <cstdint>
#include <memory>
#include <string>

// One level of an upgrade list: its price, the stages it may be offered in,
// what the shops show of it, and its numbers and clips.
class TUpgrade {
 public:
  virtual ~TUpgrade() = default;
  virtual void Apply(const std::shared_ptr<IGame>& game);
  virtual void Revert(const std::shared_ptr<IGame>& game);
  virtual void Init(const std::weak_ptr<TUpgrade>& self, int cost, int group,
                    const std::string& title, const std::string& hint, const std::string& icon,
                    const std::shared_ptr<TValueSet>& values,
                    const std::shared_ptr<TClipSet>& clips);

  const std::shared_ptr<TValueSet>& GetValueSet() const { return mValueSet; }
  const std::shared_ptr<TClipSet>& GetClipSet() const { return mClipSet; }

  // A negative price on level 0 makes that level current from the start.
  std::int32_t miCost = 0;
  // Bit n: the level may be offered in stage n; -1 for every stage.
  std::int32_t miGroup = -1;
  std::string msTitle;
  std::string msHint;
  std::string msIcon;
  std::weak_ptr<TUpgrade> mSelf;
  std::shared_ptr<TValueSet> mValueSet;
  std::shared_ptr<TClipSet> mClipSet;
};
