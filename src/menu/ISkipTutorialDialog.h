#pragma once

#include <functional>
#include <memory>
#include <string>

class TTutorial;

// The dialog that asks a player whether to play the tutorials, as the
// tutorial that opened it hands itself over: without a key the answer holds
// for every tutorial, with one for that tutorial alone. The dialog runs the
// yes-callback after it has recorded a yes.
class ISkipTutorialDialog {
 public:
  virtual void SetTutorial(const std::shared_ptr<TTutorial>& tutorial) = 0;
  virtual void SetTutorialWithKey(const std::string& key,
                                  const std::shared_ptr<TTutorial>& tutorial) = 0;
  virtual void SetOnYes(std::function<void()> onYes) = 0;

 protected:
  ~ISkipTutorialDialog() = default;
};
