#pragma once

#include "hotel/core/config/TBaseConfig.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IMenuHost;

// One stage of a level ("LevelNNCfg"): its length, goals, texts and guest
// schedule ("Customers": pairs of an arrival time and a guest
// configuration name with an optional reception index in parentheses,
// 2,Client01,10.5,Client02(1)). Unusable without a schedule or with an odd
// count of entries. The keys beginning with "Hard" count in expert mode.
class TLevelConfig : public TBaseConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;
  virtual float GetGoalPoints(const std::shared_ptr<IMenuHost>& app) const;
  virtual float GetExpertPoints(const std::shared_ptr<IMenuHost>& app) const;
  // 0 outside expert mode.
  virtual float GetPatienceModifier(const std::shared_ptr<IMenuHost>& app) const;

  float mfTime = 180.0f;
  float mfGoalPoints = 5000.0f;
  float mfExpertPoints = 7000.0f;
  float mfHardGoalPoints = 5000.0f;
  float mfHardExpertPoints = 7000.0f;
  float mfHardPatienceModifier = 0.0f;
  // Entry i of each describes the i-th scheduled guest.
  std::vector<float> mCustomerTimes;
  std::vector<std::string> mCustomerNames;
  std::vector<std::int32_t> mCustomerReceptions;
  std::string msBriefingText;
  std::string msWinText;
  std::string msLoseText;
  std::string msCutscene;

 private:
  bool ReadSchedule(const std::string& list);
};
