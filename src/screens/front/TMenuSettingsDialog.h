#pragma once

#include <memory>

#include "menu/TMenuBase.h"

// The options dialog: music and sound volume sliders and check boxes for
// the game's cursors, full screen, expert difficulty and tutorials. Every
// change takes effect at once; Yes (or Enter) keeps them and saves the
// profile, No (or Escape) puts back what changed since the dialog opened.
class TMenuSettingsDialog : public TMenuBase {
 public:
  ~TMenuSettingsDialog() override;
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnButtonCheck(const ButtonPtr& button) override;
  void OnSlide(const ButtonPtr& button) override;
  void OnSlideEnd(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;

  // The slider's value as a whole percentage on the "Text" clip (and its
  // shadows) beside the slider.
  virtual void UpdateSliderText(const ButtonPtr& slider, float value);
  virtual void Apply();
  virtual void Cancel();

 private:
  void SetGameCursors(bool on);
  void SetFullscreen(bool on);
  void SetExpertMode(bool on);

  float mfMusicVolume = 0.0f;
  float mfSoundVolume = 0.0f;
  bool mbGameCursors = false;
  bool mbFullscreen = false;
  bool mbExpertMode = false;
  bool mbTutorialsSkipped = false;

  ButtonPtr mMusicVolume;
  ButtonPtr mSoundVolume;
  ButtonPtr mUseGameCursors;
  ButtonPtr mFullscreen;
  ButtonPtr mDifficulty;
  ButtonPtr mTutorial;
  ButtonPtr mUseGameCursorsLabel;
  ButtonPtr mFullscreenLabel;
  ButtonPtr mDifficultyLabel;
  ButtonPtr mTutorialLabel;
};
