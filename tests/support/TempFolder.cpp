/*
 * Creates a randomly named folder and deletes it on destruction, optionally working inside it
 * meanwhile.
 */
#include "support/TempFolder.h"

#include <filesystem>
#include <random>

namespace KitTest {

TempFolder::TempFolder(bool makeWorkingFolder) {
  namespace fs = std::filesystem;
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (;;) {
    const fs::path candidate = fs::temp_directory_path() / ("kit-test-" + std::to_string(random()));
    // False means the name already exists, so another is drawn; other failures throw.
    if (fs::create_directory(candidate)) {
      mPath = candidate.string();
      break;
    }
  }
  if (makeWorkingFolder) {
    mPreviousWorkingFolder = fs::current_path().string();
    fs::current_path(mPath);
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Leaves the folder before deleting it; the error code keeps the destructor from throwing.
  if (!mPreviousWorkingFolder.empty()) std::filesystem::current_path(mPreviousWorkingFolder, ec);
  std::filesystem::remove_all(mPath, ec);
}

std::string TempFolder::File(const std::string& relative) const { return mPath + "/" + relative; }

}  // namespace KitTest
