// The data-id check's fixture: a folder whose ids belong to another game's
// data is counted, not checked.
const char* const kOtherGameSound = "SND_OTHER_GAME";
