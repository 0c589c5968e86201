#pragma once

#include "menu/ISkipTutorialDialog.h"
#include "menu/TMenuBase.h"

#include <functional>
#include <memory>
#include <string>

class TTutorial;

// Asks whether the tutorial that opened it should be played. The answer is
// written to the current profile, for that tutorial alone when it came
// with a key, for every tutorial otherwise; yes then starts the tutorial,
// no skips one already under way. Escape closes it without an answer.
class TMenuSkipTutorialDialog : public TMenuBase, public ISkipTutorialDialog {
 public:
  // The yes-action is dropped uncalled.
  ~TMenuSkipTutorialDialog() override;

  void SetTutorial(const std::shared_ptr<TTutorial>& tutorial) override;
  void SetTutorialWithKey(const std::string& key,
                          const std::shared_ptr<TTutorial>& tutorial) override;
  void SetOnYes(std::function<void()> onYes) override { mOnYes = std::move(onYes); }
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;

  const std::string& GetKey() const { return msKey; }

 private:
  // The answer, in the profile: skip or not, and asked.
  void RecordAnswer(bool skip) const;

  std::string msKey;
  std::shared_ptr<TTutorial> mTutorial;
  std::function<void()> mOnYes;
};
