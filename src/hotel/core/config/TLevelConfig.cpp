/*
 * Reads one stage's length, goals, texts and guest schedule, and picks between normal and hard
 * values when asked for goals or patience. ReadSchedule appends to its vectors without clearing
 * them, so an object is meant to be loaded once.
 */
#include "hotel/core/config/TLevelConfig.h"

#include "hotel/core/config/ConfigText.h"
#include "hotel/core/GameAccess.h"
#include "clip/sVar.h"
#include "app/core/StringTokens.h"

bool TLevelConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TBaseConfig::Load(var)) return false;
  var->GetFloat("Time", mfTime, 180.0f);
  // The goals end as whole points, the modifier as a whole percent.
  ReadWholeNumberKey(*var, "GoalPoints", mfGoalPoints, 5000.0f);
  ReadWholeNumberKey(*var, "ExpertPoints", mfExpertPoints, 7000.0f);
  // Falls back to the normal goal, which must therefore be read first: "GoalPoints" 3000 alone
  // gives 3000 in expert mode too.
  ReadWholeNumberKey(*var, "HardGoalPoints", mfHardGoalPoints, mfGoalPoints);
  ReadWholeNumberKey(*var, "HardExpertPoints", mfHardExpertPoints, mfExpertPoints);
  ReadWholeNumberKey(*var, "HardPatienceModifier", mfHardPatienceModifier, 0.0f);
  var->GetString("BriefingText", msBriefingText, std::string());
  var->GetString("WinText", msWinText, std::string());
  var->GetString("LoseText", msLoseText, std::string());
  var->GetString("Cutscene", msCutscene, std::string());
  std::string list;
  var->GetString("Customers", list, std::string());
  return !list.empty() && ReadSchedule(list);
}

bool TLevelConfig::ReadSchedule(const std::string& list) {
  std::vector<std::string> parts;
  Kit::SplitStringTrimmed(",", list, parts);
  if (parts.empty() || parts.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::string& entry = parts[i + 1];
    // In "Client02(1)" the parenthesis is at index 8 of 11 characters, so 11 - 8 - 2 = 1 character
    // is read as the desk; without parentheses the desk is 0.
    const std::size_t open = entry.find('(');
    int reception = 0;
    float time = 0.0f;
    // The closing parenthesis is taken to be the entry's last character.
    if (open != std::string::npos &&
        !ReadWholeInt(entry.substr(open + 1, entry.size() - open - 2), reception)) {
      continue;
    }
    // An entry with an unreadable number is skipped before the first push, so the three vectors
    // keep equal lengths.
    if (!ReadWholeFloat(parts[i], time)) continue;
    mCustomerTimes.push_back(time);
    mCustomerNames.push_back(entry.substr(0, open));
    mCustomerReceptions.push_back(reception);
  }
  return true;
}

float TLevelConfig::GetGoalPoints(const std::shared_ptr<IMenuHost>& app) const {
  return IsExpertMode(app) ? mfHardGoalPoints : mfGoalPoints;
}

float TLevelConfig::GetExpertPoints(const std::shared_ptr<IMenuHost>& app) const {
  return IsExpertMode(app) ? mfHardExpertPoints : mfExpertPoints;
}

float TLevelConfig::GetPatienceModifier(const std::shared_ptr<IMenuHost>& app) const {
  return IsExpertMode(app) ? mfHardPatienceModifier : 0.0f;
}
