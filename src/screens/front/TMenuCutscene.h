#pragma once

#include <memory>
#include <string>
#include <vector>

#include "menu/ICutsceneScreen.h"
#include "menu/TMenuBase.h"

namespace Kit {
class ClipBase;
class TTimeAnimation;
}  // namespace Kit

class TMenuManager;

// Plays a cutscene scene file: the children of its clip "Slides" are the
// slides, one shown at a time; each slide's timeline ends the slide at its
// named frame "finish" and marks stops inside it with "next". Buttons and
// keys step forward, step back, jump to the next stop or leave; the end
// leads to the menu the manager has pending, or, after the last stage of
// the game, to the credits.
class TMenuCutscene : public TMenuBase, public ICutsceneScreen {
 public:
  // Before a stage, and after one.
  static constexpr int kBeforeStage = 1;
  static constexpr int kAfterStage = 2;

  ~TMenuCutscene() override;
  void GetResourceGroups(std::vector<std::string>& groups,
                         std::vector<std::string>& atlases) override;
  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;
  void SetCutscene(const std::string& scenePath, int kind) override;

  // Shows slide n alone (none when n is out of range); a slide left
  // forward first plays silently to its "finish" mark.
  void GoToSlide(int n);
  // The next slide, or the end after the last one.
  void Advance();
  // Jumps the current slide's timeline to its next entry of the mark and
  // brings the rest of the slide along; false when no jump forward happened.
  bool JumpToMark(const std::string& mark);
  void Finish();

  int GetCurrentSlide() const { return miCurrentSlide; }
  int GetSlideCount() const { return miSlideCount; }
  const std::string& GetScenePath() const { return msScenePath; }
  int GetKind() const { return miKind; }

 private:
  std::shared_ptr<Kit::ClipBase> SlideClip(int index) const;
  void ShowButton(const char* name, bool shown);

  int miCurrentSlide = -1;
  int miSlideCount = 0;
  std::string msScenePath;
  int miKind = 0;
};

// The clip's own timeline, else the first found depth first below it.
std::shared_ptr<Kit::TTimeAnimation> FindTimeline(const std::shared_ptr<Kit::ClipBase>& clip);
// Advances the timelines of the clip tree by frames at once, stopping the
// sounds of the clips they animate.
void FastForward(const std::shared_ptr<Kit::ClipBase>& clip, int frames);
// The menu manager's top menu as the cutscene player; empty for another
// screen.
std::shared_ptr<TMenuCutscene> GetTopMenuAsCutscene(const std::shared_ptr<TMenuManager>& menus);
