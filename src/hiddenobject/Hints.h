#pragma once

#include <memory>
#include <string>

#include "hiddenobject/TakeUseGamesBase.h"

namespace Kit {

// A condition over the game's done flags; conditions form trees that hints
// share and that never change once made.
class TakeUseGamesBase::HintCondition {
 public:
  virtual ~HintCondition() = default;
  virtual bool Evaluate(const bool* done) = 0;
};

// One thing to do in one location. A matching pick, click or use counts
// it down; at zero it is done, and its done flag in the game lets other
// hints' conditions see that.
class TakeUseGamesBase::cHintBase {
 public:
  virtual ~cHintBase() = default;
  virtual bool NotifyPick(const std::string&) { return false; }
  virtual bool NotifyClick(const std::string&) { return false; }
  virtual bool NotifyUse(const std::string&, const std::string&) { return false; }
  virtual void SetCount(int count);
  // Points the player at the thing to do; false when there is nothing to
  // point at.
  virtual bool Show() = 0;

  // True without a condition.
  bool IsAvailable() const;
  // The game's current location is the hint's (none matches none).
  bool IsInCurrentLocation() const;
  void SetDone(bool done);
  // Not done, available and in the current location.
  bool IsOpen() const;

  int mIndex = -1;
  int mCount = 0;
  std::weak_ptr<Scene> mLocation;
  SharedCnd mCondition;
  std::weak_ptr<TakeUseGamesBase> mGame;
  bool mDone = false;
  // Location hints pass over hints of kind 3.
  int mKind = 4;

 protected:
  // One matching action: the count goes down, and done at zero.
  bool CountDown();
};

class TakeUseGamesBase::cPickHint : public cHintBase {
 public:
  bool NotifyPick(const std::string& name) override;
  // The first item of the name that can be picked up.
  bool Show() override;

  std::string mName;
};

class TakeUseGamesBase::cClickHint : public cHintBase {
 public:
  bool NotifyClick(const std::string& name) override;
  bool Show() override;

  std::string mName;
};

class TakeUseGamesBase::cUseHint : public cHintBase {
 public:
  bool NotifyUse(const std::string& item, const std::string& target) override;
  // The item circled, then the target; true without showing anything when
  // the target is not there.
  bool Show() override;

  std::string mItemName;
  std::string mTargetName;
};

class TakeUseGamesBase::cLocationHint : public cHintBase {
 public:
  // The way to a location where open work is left.
  bool Show() override;

  std::string mName;
  std::weak_ptr<Scene> mTarget;
};

}  // namespace Kit

// The done flag of one hint.
class RequiredHint : public Kit::TakeUseGamesBase::HintCondition {
 public:
  explicit RequiredHint(int hintIndex = 0) : mHintIndex(hintIndex) {}
  bool Evaluate(const bool* done) override { return done[mHintIndex]; }

  int mHintIndex;
};

class HintNeg : public Kit::TakeUseGamesBase::HintCondition {
 public:
  HintNeg() = default;
  explicit HintNeg(std::shared_ptr<HintCondition> operand) : mOperand(std::move(operand)) {}
  bool Evaluate(const bool* done) override { return !mOperand->Evaluate(done); }

  std::shared_ptr<HintCondition> mOperand;
};

// The right side is not evaluated when the left one is false.
class And : public Kit::TakeUseGamesBase::HintCondition {
 public:
  And() = default;
  And(std::shared_ptr<HintCondition> left, std::shared_ptr<HintCondition> right)
      : mLeft(std::move(left)), mRight(std::move(right)) {}
  bool Evaluate(const bool* done) override {
    return mLeft->Evaluate(done) && mRight->Evaluate(done);
  }

  std::shared_ptr<HintCondition> mLeft;
  std::shared_ptr<HintCondition> mRight;
};

// The right side is not evaluated when the left one is true.
class Or : public Kit::TakeUseGamesBase::HintCondition {
 public:
  Or() = default;
  Or(std::shared_ptr<HintCondition> left, std::shared_ptr<HintCondition> right)
      : mLeft(std::move(left)), mRight(std::move(right)) {}
  bool Evaluate(const bool* done) override {
    return mLeft->Evaluate(done) || mRight->Evaluate(done);
  }

  std::shared_ptr<HintCondition> mLeft;
  std::shared_ptr<HintCondition> mRight;
};
