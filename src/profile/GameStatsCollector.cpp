/*
 * Stores a reported value in the current stat, then passes that same stat to the owner and
 * trophies, with the completed flag choosing which of their two callbacks runs.
 */
#include "profile/GameStatsCollector.h"

#include "profile/StatsListener.h"

namespace Kit {

namespace {

void Notify(StatsListener& listener, bool completed, const GameStat& stat) {
  if (completed)
    listener.OnStatCompleted(stat);
  else
    listener.OnStatUpdated(stat);
}

}  // namespace

void GameStatsCollector::SetStatValue(bool completed, float value) {
  if (!mCurrentStat) return;
  mCurrentStat->mValue = value;
  if (mOwner) Notify(*mOwner, completed, *mCurrentStat);
  for (const std::shared_ptr<Trophy>& trophy : mTrophies) Notify(*trophy, completed, *mCurrentStat);
}

}  // namespace Kit
