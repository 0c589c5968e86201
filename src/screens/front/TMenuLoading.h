#pragma once

#include <memory>

#include "menu/TMenuBase.h"

namespace Kit {
class ClipBase;
}

// The screen shown while resource groups load in the background. Every
// frame it shows the application's loading progress twice: the clip
// "ProgressBar" is stretched to it across, and the timeline of the clip
// "Bar.PIVOT_Bar.Bar" stands at the frame that far between its named
// frames "Begin" and "End".
class TMenuLoading : public TMenuBase {
 public:
  ~TMenuLoading() override;
  void UpdateF(float seconds) override;
  void Load() override;

 private:
  float LoadingProgress() const;

  std::shared_ptr<Kit::ClipBase> mProgressBar;
};
