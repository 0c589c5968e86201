#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGame;
class TMenuBase;
struct TButton;
namespace Kit {
class ClipBase;
}

// Walks the player through a stage one step at a time. The steps are the
// children of a "Tutorial" clip of the scene; each step ends by the screen's
// Next button (placed at the step's "Next" marker), after the seconds its
// "AutoNext" child names, or when the game reports the step's "Action" done.
// The game asks whether a step is current, pauses its clock meanwhile and
// lets through only the step's action.
class TTutorial {
 public:
  using Callback = std::function<void()>;

  struct TStep {
    std::string mName;
    std::string mAction;
    std::shared_ptr<Kit::ClipBase> mClip;
    std::shared_ptr<Kit::ClipBase> mNextClip;
    float mAutoNext = -1.0f;
  };

  // Empty when the scene has no usable tutorial: no clip, a clip outside the
  // stage's groups, no Next or Skip button, or no step that can end. The
  // owner screen and the clip default to the game's screen and its root's
  // child "Tutorial".
  static std::shared_ptr<TTutorial> Create(const std::string& key,
                                           const std::shared_ptr<IGame>& game,
                                           const std::shared_ptr<TMenuBase>& owner,
                                           const std::shared_ptr<Kit::ClipBase>& clip);

  virtual ~TTutorial() = default;
  virtual bool Init(const std::shared_ptr<TTutorial>& self, const std::shared_ptr<IGame>& game,
                    const std::string& key, const std::shared_ptr<TMenuBase>& owner,
                    const std::shared_ptr<Kit::ClipBase>& clip);

  // Starts the tutorial (asking the player once per profile first) or shows
  // the next step; the callback runs when that step ends.
  void NextStep(Callback callback);
  // Ends the current step, then shows the next.
  void GoToStep(Callback callback);
  // Hides every step and both buttons, then runs the ended step's callback.
  void HideAll();
  // Finishes the tutorial; a step that shows ends first.
  void Skip();
  // The Skip button's handler: the tutorial is skipped, and the gameplay
  // log says so. A tutorial a player's profile skips, or one a stage
  // skips for itself, is no skip of the player's and writes nothing.
  void OnSkip();
  void OnNext();
  // The Next button's press: ignored for kNextPressGuard seconds after its
  // step shows.
  void OnNextPressed();
  static constexpr float kNextPressGuard = 0.4f;

  bool HasCurrentStep() const;
  bool IsFinished() const;
  // The step has ended and its callback runs; the next step is not shown yet.
  bool IsStepPending() const;
  // A step is up on the screen: current and not pending.
  bool IsStepShown() const;
  // The action the current step waits for; empty while it is pending.
  std::string GetCurrentStepName() const;
  // A step shows that lets the named action through: the action is the
  // step's, or begins with it ("LuggageAt" lets any guest's luggage be
  // fetched, wherever on the rack it stands).
  bool IsStepAction(const std::string& name) const;
  std::int32_t GetCurrentStep() const { return mCurrentStep; }
  const std::vector<std::shared_ptr<TStep>>& GetSteps() const { return mSteps; }

 private:
  bool ReadSteps(std::int32_t groupMask);
  // Asks the player or skips, from the profile; true when the first step
  // is to be shown now.
  bool MayStart(const Callback& callback);
  void ShowStep(Callback callback);
  void PlaceNextButton(const TStep* step);
  void ArmNextButton();

  std::weak_ptr<TTutorial> mSelf;
  std::weak_ptr<IGame> mGame;
  std::weak_ptr<TMenuBase> mOwner;
  std::shared_ptr<Kit::ClipBase> mClip;
  std::string mKey;
  std::vector<std::shared_ptr<TStep>> mSteps;
  std::int32_t mCurrentStep = -1;
  std::shared_ptr<TButton> mSkipButton;
  std::shared_ptr<TButton> mNextButton;
  bool mNextArmed = false;
  Callback mOnStepDone;
};

// The tutorial shows a step (a core without a tutorial shows none); with a
// name, a step that waits for that action.
bool IsStepShown(const std::shared_ptr<TTutorial>& tutorial);
bool IsStepShown(const std::shared_ptr<TTutorial>& tutorial, const std::string& name);
