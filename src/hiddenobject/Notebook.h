#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kit {

struct NotebookLocation {
  std::string mName;
  std::int32_t mReserved = 0;
  bool mDiscovered = false;
  bool mCompleted = false;
};

struct NotebookNote {
  int mType = 0;
  int mLocation = 0;
  std::string mName;
  std::wstring mContent;
};

// The adventure's diary: locations with two progress flags and a list of
// notes. It keeps nothing on disk; everything is read back from variables of
// the current player profile.
class Notebook {
 public:
  // Updates the known locations' flags and replaces the notes; without a
  // current profile nothing changes.
  void LoadFromProfile();
  // False when the note does not exist: its name is absent or "empty".
  bool ReadNote(int index, NotebookNote& note) const;

  std::vector<NotebookLocation> mLocations;
  std::vector<NotebookNote> mNotes;
};

}  // namespace Kit
