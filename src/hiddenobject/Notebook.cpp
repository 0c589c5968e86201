/*
 * Rebuilds the diary from the current profile's variables. Location flags are looked up by the
 * names already in mLocations, so those must be filled before loading; notes are looked up by
 * index, counting from 0.
 */
#include "hiddenobject/Notebook.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"

#include <memory>

namespace Kit {

namespace {

// Index 0 with field "NAME" gives "NOTEBOOK_NOTE_0_NAME".
std::string NoteKey(const int index, const char* field) {
  return "NOTEBOOK_NOTE_" + std::to_string(index) + "_" + field;
}

}  // namespace

void Notebook::LoadFromProfile() {
  const std::shared_ptr<PlayerProfile> profile = GetCurrentPlayerProfile();
  if (!profile) return;
  for (NotebookLocation& location : mLocations) {
    profile->TryGetVarBool("NOTEBOOK_LOC_DISCOV_" + location.mName, location.mDiscovered, false);
    profile->TryGetVarBool("NOTEBOOK_LOC_COMPL_" + location.mName, location.mCompleted, false);
  }
  mNotes.clear();
  // The notes end at the first index without one: a gap ends the list.
  NotebookNote note;
  // With names stored at 0, 1 and 3, reading stops at 2 and note 3 is not loaded.
  for (int index = 0; ReadNote(index, note); ++index) mNotes.push_back(note);
}

bool Notebook::ReadNote(const int index, NotebookNote& note) const {
  const std::shared_ptr<PlayerProfile> profile = GetCurrentPlayerProfile();
  if (!profile) return false;
  const std::string name = profile->GetVar(NoteKey(index, "NAME"), "empty");
  // Tested before the note is written to, so a failed read leaves the caller's note unchanged.
  if (name == "empty") return false;
  note.mName = name;
  profile->TryGetVarInt(NoteKey(index, "TYPE"), note.mType, 0);
  profile->TryGetVarInt(NoteKey(index, "LOC"), note.mLocation, 0);
  note.mContent = profile->GetVarW(NoteKey(index, "CONTENT"), L"empty");
  return true;
}

}  // namespace Kit
