#pragma once

// What the player has chosen to play, shared by the front-end screens and
// the game cores: the selected level and stage, the new-game and endless
// flags, and the few flags around cutscenes and the end of a shift. The
// application keeps the one record; everyone else reaches it through
// IMenuHost::GetSession.
class TGameSession {
 public:
  // The start of a run: level 0, stage 0, every flag clear.
  void Clear();

  int GetLevel() const { return mLevel; }
  int GetStage() const { return mStage; }
  bool IsNewGame() const { return mbNewGame; }
  bool IsEndless() const { return mbEndless; }
  bool IsCutsceneSkipped() const { return mbSkipCutscene; }
  bool IsStageCompleted() const { return mbStageCompleted; }
  bool KeepsSelection() const { return mbKeepSelection; }

  // The level map's choices.
  void SelectLevel(int level) { mLevel = level; }
  void SelectStage(int stage) { mStage = stage; }
  // The main menu's new-game buttons: first the mode, then, once the menus
  // have moved on, the new game itself.
  void ChooseEndless(bool endless) { mbEndless = endless; }
  void BeginNewGame() { mbNewGame = true; }
  // Back at the main menu: no game is being started.
  void ReturnToMainMenu();
  // The last stage of the last level has been played: the game is over.
  void EndNewGame() { mbNewGame = false; }
  // The cutscene before the selected stage has been shown (or a stage is
  // entered again and may show it).
  void SetCutsceneSkipped(bool skipped) { mbSkipCutscene = skipped; }
  // A shift ended with its stage completed; the level map reads and clears it.
  void SetStageCompleted(bool completed) { mbStageCompleted = completed; }
  // A shift ended: the level map next selects the level and stage just
  // played instead of the highest unlocked ones, once.
  void KeepSelection() { mbKeepSelection = true; }
  void ForgetSelection() { mbKeepSelection = false; }

 private:
  int mLevel = 0;
  int mStage = 0;
  bool mbNewGame = false;
  bool mbEndless = false;
  bool mbSkipCutscene = false;
  bool mbStageCompleted = false;
  bool mbKeepSelection = false;
};
