/*
 * Reads what guests of all kinds have in common and parses their request list; derived classes
 * supply ParseRequestKind to turn names into kinds. A failed base load or an unreadable list makes
 * the guest unusable.
 */
#include "hotel/core/config/TCustomerConfig.h"

#include "hotel/core/config/ConfigText.h"
#include "clip/sVar.h"
#include "app/core/StringTokens.h"

bool TCustomerConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TCharacterConfig::Load(var)) return false;
  var->GetString("Template", msTemplate, std::string());
  var->GetFloat("Patience", mfPatience, 30.0f);
  var->GetFloat("PatiencePenalty", mfPatiencePenalty, 30.0f);
  ReadWholeNumberKey(*var, "Color", miColor, 0);
  std::string list;
  var->GetString("Requests", list, std::string());
  if (list.empty() || !ReadRequests(list)) return false;
  return !msTemplate.empty() && !mRequests.empty();
}

bool TCustomerConfig::ReadRequests(const std::string& list) {
  std::vector<std::string> parts;
  Kit::SplitStringTrimmed(",", list, parts);
  if (parts.empty() || parts.size() % 2 != 0) return false;
  // Collected aside, so a list that fails midway leaves mRequests as it was.
  std::vector<TRequestConfig> requests;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::string& entry = parts[i + 1];
    // In "Drink(0.5)" the parenthesis is at index 5 of 10 characters, so 10 - 5 - 2 = 3
    // characters, "0.5", are read.
    const std::size_t open = entry.find('(');
    float probability = 1.0f;
    // The closing parenthesis is taken to be the entry's last character.
    if (open != std::string::npos &&
        !ReadWholeFloat(entry.substr(open + 1, entry.size() - open - 2), probability)) {
      return false;
    }
    float delay = 0.0f;
    if (!ReadWholeFloat(parts[i], delay)) return false;
    int kind = -1;
    // An unknown kind is skipped without failing the list, though its delay and probability must
    // still be readable.
    if (ParseRequestKind(entry.substr(0, open), kind)) {
      requests.emplace_back(kind, delay, probability);
    }
  }
  mRequests = std::move(requests);
  return true;
}
