#pragma once

#include <string>

namespace Kit {

// What the background group loader needs of the application: the loading
// of one group (on the loader thread, or at once on the main thread), the
// start of a background load on the main thread, and the loader thread's
// report that it has finished.
class IGroupLoadHost {
 public:
  virtual ~IGroupLoadHost() = default;
  virtual bool LoadResourceGroup(const std::string& name) = 0;
  virtual bool StartBackgroundLoad(int total) = 0;
  virtual void OnLoaderFinished() = 0;
};

// The application registers itself when it is made and leaves when it goes.
// Without a host the loader starts nothing and LoadNow loads nothing.
void SetGroupLoadHost(IGroupLoadHost* host);
IGroupLoadHost* GetGroupLoadHost();

}  // namespace Kit
