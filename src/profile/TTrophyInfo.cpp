/*
 * Makes trophy records and turns the script's kind and progress names into enum values, with the
 * unknown value left for the caller to reject.
 */
#include "profile/TTrophyInfo.h"

std::shared_ptr<TTrophyInfo> TTrophyInfo::Create(const std::weak_ptr<IProfileOwner>& owner) {
  auto info = std::make_shared<TTrophyInfo>();
  // The record refers to itself weakly, so this doesn't keep it alive.
  info->mSelf = info;
  info->mOwner = owner;
  return info;
}

eTrophyKind TTrophyInfo::ParseKind(const std::string& name) {
  if (name == "Normal") return eTrophyKind_Normal;
  if (name == "Facebook") return eTrophyKind_Facebook;
  return eTrophyKind_Unknown;
}

eTrophyProgressType TTrophyInfo::ParseProgressType(const std::string& name) {
  if (name == "Simple") return eTrophyProgress_Simple;
  if (name == "Number") return eTrophyProgress_Number;
  if (name == "List") return eTrophyProgress_List;
  return eTrophyProgress_Unknown;
}
