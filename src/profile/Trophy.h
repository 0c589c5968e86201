#pragma once

#include "profile/StatsListener.h"

namespace Kit {

// A trophy record of a player profile. This game keeps no trophy records
// in profiles (its trophies are dropped when they are read), so a profile's
// list stays empty; the type exists so that the list has its stored form.
class Trophy final : public StatsListener {
 public:
  void OnLocationChanged(const char*) override {}
  void OnStatCompleted(const GameStat&) override {}
  void OnStatUpdated(const GameStat&) override {}

  template <class Archive>
  void serialize(Archive&, const unsigned int) {}
};

}  // namespace Kit
