#pragma once

#include <string>

namespace KitTest {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. Optionally made the working folder meanwhile.
class TempFolder {
 public:
  explicit TempFolder(bool makeWorkingFolder = false);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return mPath; }
  // Path() + "/" + relative.
  std::string File(const std::string& relative) const;

 private:
  std::string mPath;
  std::string mPreviousWorkingFolder;
};

}  // namespace KitTest
