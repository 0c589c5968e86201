#pragma once

#include "support/TempFolder.h"

#include <optional>
#include <string>

namespace KitTest {

// A temporary application-data home for one test: a fresh folder that
// XDG_DATA_HOME points at and that the game's user data folder
// (Kit::SetAppDataFolder) is set to, so nothing reaches the real user
// folders. Both are restored and the folder removed when the object goes.
class TempAppData {
 public:
  TempAppData();
  ~TempAppData();
  TempAppData(const TempAppData&) = delete;
  TempAppData& operator=(const TempAppData&) = delete;

  // The XDG data home (and user data folder), without a trailing '/'.
  const std::string& Path() const { return mFolder.Path(); }
  // Path() + "/" + relative.
  std::string File(const std::string& relative) const { return mFolder.File(relative); }

 private:
  TempFolder mFolder;
  std::optional<std::string> mPreviousDataHome;
  std::wstring mPreviousAppDataFolder;
};

}  // namespace KitTest
