#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/TRect.h"
#include "clip/TCommandManager.h"

namespace HGE {
class hgeParticleManager;
class hgeParticleSystem;
}  // namespace HGE

namespace Kit {

class ButtonEx;
class ClipBase;
class HiddenObjectsList;
class Scene;
class TFaderInf;
class TTransform;
class cScreen;
class cScreenList;
class cTooltip;

// What a caller hands to GamesBase::ShowTooltip.
struct sTooltipRequest {
  // Empty hides the panel.
  std::string msText;
  std::string msImage;
  // 0: computed from the text's length; -1: a whole day.
  int miTime = 0;
  float mfFade = 0.5f;
  std::function<void()> mOnHidden;
};

// The game core of a hidden-object adventure: the services its objects and
// lists call (the message and hover panels, its own timed commands, its
// hidden-object lists, named timers and named screens) and the scene
// controls that scripts and saved callbacks reach by their registered
// names. Its construction belongs to the concrete game.
class GamesBase {
 public:
  struct sSimpleTimer {
    float mTime = 0.0f;
    std::string mName;
  };

  GamesBase();
  GamesBase(const GamesBase&) = delete;
  GamesBase& operator=(const GamesBase&) = delete;
  virtual ~GamesBase();

  // The hover panel buttons and items borrow.
  std::shared_ptr<cTooltip> GetTooltipPanel() const { return mHoverTooltip; }
  // Shows a message in the panel; answers how long it stays, 0 when the
  // call hides the panel (an empty text, or the text already showing).
  float ShowTooltip(const sTooltipRequest& request);
  float ShowTooltipText(const std::string& textId, float fade);
  float ShowTooltipTextB(const std::string& textId, int time, float fade);
  // Ends the current message; its callback runs once.
  void HideTooltip();
  void LayoutTooltipPanel();
  // Called last by HideTooltip.
  virtual void OnDismiss() {}
  // Lays the game's hint buttons out; ShowTooltip calls it after a message.
  virtual void UpdateMajorHint(bool) {}

  // A command of the game's manager, kept in the list of running commands
  // until it runs out or is stopped.
  std::shared_ptr<TCommand> RunCommand(TCommand::Callback callback, float duration, float delay);
  bool DropCommand(const std::weak_ptr<TCommand>& command);
  // Stops a running command; false (and the manager untold) for another.
  bool StopCommand(const std::shared_ptr<TCommand>& command);
  bool CancelCommand(const std::shared_ptr<TCommand>& command) { return StopCommand(command); }

  // Registers a list once; expired entries met on the way are dropped.
  void AddHiddenObjectsList(const std::shared_ptr<HiddenObjectsList>& list);
  void RemoveHiddenObjectsList(const std::shared_ptr<HiddenObjectsList>& list);
  void StartTimer(const std::string& name);
  // The timer's seconds, taking it away; 0 when there is none.
  float TakeTimer(const std::string& name);
  const std::vector<sSimpleTimer>& GetTimers() const { return mTimers; }
  // The game's named screen list registers (or shows again) the screen;
  // empty without a list.
  std::shared_ptr<cScreen> ShowNamedScreen(const std::string& name,
                                           const std::shared_ptr<cScreen>& screen);

  // The names the library's objects call these services by.
  void AddHoList(const std::shared_ptr<HiddenObjectsList>& list) { AddHiddenObjectsList(list); }
  float StopTimer(const std::string& name) { return TakeTimer(name); }
  std::shared_ptr<cScreen> AddScreen(const std::string& name,
                                     const std::shared_ptr<cScreen>& screen) {
    return ShowNamedScreen(name, screen);
  }

  // The particle system of the resource id, placed at (x, y); empty for
  // an unknown id.
  std::shared_ptr<HGE::hgeParticleSystem> GetParticleSystemAt(const std::string& id, float x,
                                                              float y);
  // Fires the system at (x, y); unless keep is set, the game's particle
  // manager keeps and draws it.
  std::shared_ptr<HGE::hgeParticleSystem> SpawnParticleByName(const std::string& id, float x,
                                                              float y, bool keep);
  // Moves the transform by (dx, dy) per second for the duration, as an
  // update command of the game's manager.
  std::shared_ptr<TCommand> MoveTransform(std::shared_ptr<TTransform> transform, float dx, float dy,
                                          float duration, float delay, bool saveable);

  // The scene controls; each answers false (or empty) for a null or gone
  // scene or an empty name. The A forms work on mScene, the B forms on the
  // given scene, the NR forms drop the result.
  // A dotted name below the scene's root; a path that names its section
  // ("_root." or "_library.") is taken as it is.
  static std::shared_ptr<ClipBase> FindClip(Scene* scene, const std::string& name);
  static bool EnableImage(Scene* scene, const std::string& name, bool enable);
  static std::shared_ptr<TFaderInf> StartFader(Scene* scene, const std::string& name, float time,
                                               bool fadeInLoop);
  bool mEnableImageA(std::string name, bool enable);
  bool mEnableImageB(std::string name, std::weak_ptr<Scene> scene, bool enable);
  bool mPauseParticleA(std::string name, bool pause);
  bool mPauseParticleB(std::string name, std::weak_ptr<Scene> scene, bool pause);
  bool mFireParticle(std::string name);
  std::shared_ptr<TFaderInf> mStartFaderA(std::string name, float time, bool fadeInLoop);
  std::shared_ptr<TFaderInf> mStartFaderB(std::string name, std::weak_ptr<Scene> scene, float time,
                                          bool fadeInLoop);
  void mStartFaderNRA(std::string name, float time, bool fadeInLoop);
  void mStartFaderNRB(std::string name, std::weak_ptr<Scene> scene, float time, bool fadeInLoop);
  void mFinishFader(std::string name, bool fadeIn, bool atOnce);

  // The current scene the A forms work on.
  Scene* mScene = nullptr;
  TCommandManager mCommandManager;
  std::shared_ptr<cTooltip> mHoverTooltip;
  std::shared_ptr<cTooltip> mTooltip;
  std::shared_ptr<TCommand> mTooltipCommand;
  std::function<void()> mTooltipHiddenCallback;
  std::shared_ptr<ButtonEx> mTooltipButton;
  std::shared_ptr<ButtonEx> mFullScreenButton;
  std::shared_ptr<ButtonEx> mFullScreenButton2;
  // While it answers true, messages are not shown.
  std::function<bool()> mTooltipBlocker;
  TRect<float> mTooltipRect{0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::weak_ptr<HiddenObjectsList>> mHoLists;
  std::vector<std::shared_ptr<TCommand>> mRunningCommands;
  std::vector<sSimpleTimer> mTimers;
  std::shared_ptr<cScreenList> mScreenList;
  std::shared_ptr<HGE::hgeParticleManager> mParticleManager;
};

// The process-wide current game; a concrete game sets it while it runs.
GamesBase* GetCurrentGame();
void SetCurrentGame(GamesBase* game);

}  // namespace Kit
