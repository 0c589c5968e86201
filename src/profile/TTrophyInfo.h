/*
 * Plain data for one trophy, filled field by field while its script table is read and then handed
 * to the tracker hook; the defaults stand where the reader sets nothing.
 */
#pragma once

#include "profile/IProfileOwner.h"

#include <memory>
#include <string>
#include <vector>

enum eTrophyKind { eTrophyKind_Unknown = -1, eTrophyKind_Normal = 0, eTrophyKind_Facebook = 1 };
enum eTrophyProgressType {
  eTrophyProgress_Unknown = -1,
  eTrophyProgress_Simple = 0,
  eTrophyProgress_Number = 1,
  eTrophyProgress_List = 2
};

// One entry of a list progress; reading the script sets the text and leaves reached false.
struct TrophyListItem {
  std::string text;
  bool reached = false;
};

// One trophy as the trophy script describes it.
class TTrophyInfo {
 public:
  static std::shared_ptr<TTrophyInfo> Create(const std::weak_ptr<IProfileOwner>& owner);
  virtual ~TTrophyInfo() = default;

  // Exact, case-sensitive names; anything else is the unknown value.
  static eTrophyKind ParseKind(const std::string& name);
  static eTrophyProgressType ParseProgressType(const std::string& name);

  std::weak_ptr<TTrophyInfo> mSelf;
  std::weak_ptr<IProfileOwner> mOwner;
  std::string mName;
  std::string mGainedDescription;
  std::string mNotGainedDescription;
  int mPoints = 0;
  // Stays -1 until the index hook has answered; trophies with a negative index are dropped.
  int mIndex = -1;
  std::string mId;
  float mProgressValue = 0.0f;
  eTrophyKind mKind = eTrophyKind_Normal;
  bool mHidden = false;
  eTrophyProgressType mProgressType = eTrophyProgress_Simple;
  // Read from the script for Number progress only.
  int mMin = 0;
  int mMax = 100;
  int mCurrent = 0;
  std::vector<TrophyListItem> mListItems;
};
