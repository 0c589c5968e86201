#pragma once

#include "profile/TProfile.h"

#include <memory>
#include <string>

// The game's progress in one profile: levels, stages, points, expert mode,
// tutorial flags, the special stage and the difficulty prompt. It also keeps
// the trophy states in step with its time as current profile.
class TGameProfile : public TProfile {
 public:
  static std::shared_ptr<TProfile> Create(const std::wstring& name,
                                          const std::weak_ptr<IProfileOwner>& owner);

  void StartPlayTime() override;
  void EndPlayTime() override;
  void ResetTimes() override;
  void OnSave() override;

  virtual void SetLevel(int level);
  virtual int GetLevel();
  virtual void SetLevelStage(int level, int stage);
  virtual int GetLevelStage(int level);
  // For the application's current level.
  virtual void SetPointCount(int points);
  virtual int GetPointCount();
  // The endless stage keeps its own points.
  virtual void SetLevelPointCount(int points, int level);
  virtual int GetLevelPointCount(int level);
  virtual void SetSpecialPointCount(int points);
  virtual int GetSpecialPointCount();
  virtual void SetProgress(float progress);
  virtual float GetProgress();
  virtual void SetExpertMode(bool expert);
  virtual bool GetExpertMode();
  virtual bool GetTutorialSkip(const std::string& id);
  virtual void SetTutorialFlags(const std::string& id, bool skip, bool asked);
  virtual bool GetTutorialAsked(const std::string& id);
  virtual bool GetAllTutorialsSkip();
  virtual void SetAllTutorialsFlags(bool skip, bool asked);
  virtual bool GetAllTutorialsAsked();
  virtual bool GetDifficultySelected();
  virtual void SetDifficultySelected(bool selected);

  // "DifficultySelected" read as the one-digit flag SetChar writes.
  bool IsDifficultySelected();
  void SetStageComplete(int level, int stage);
  void SetExpertInRowAsked();
  void SetSpecialStageVisited();
  bool IsSpecialStageVisited();
  void SetSpecialStageMinimumPoints(int points);
  int GetSpecialStageMinimumPoints();
  void SetRateMyAppStage();
  void SetStageExpert(int level, int stage);
  bool IsStageExpert(int level, int stage);

  bool IsExpertMode() { return GetExpertMode(); }

  // "Level_%02d".
  static std::string LevelName(int level);

 private:
  int CurrentLevel() const;
  bool IsEndless() const;
};

// The profile as a game profile; empty when it is none.
std::shared_ptr<TGameProfile> GetGameProfile(const std::shared_ptr<TProfile>& profile);
