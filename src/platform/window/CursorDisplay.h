#pragma once

namespace Kit {

class SystemCursor;

// The cursor shown over the game's window, kept the way the game's calls
// expect of a desktop: one selected cursor (none hides the pointer) and a
// display count, shown from 0 up and hidden below 0. Main thread only.

// Selects the cursor; null selects none.
void SelectCursor(const SystemCursor* cursor);
const SystemCursor* GetSelectedCursor();

// Raises (show) or lowers the display count by one and answers the new count.
int ChangeCursorDisplayCount(bool show);
int GetCursorDisplayCount();

// True while the pointer is on screen: a cursor is selected and the count
// is 0 or above.
bool IsCursorPointerShown();

// The side of a system cursor in pixels: images larger than this can't
// become one.
int GetSystemCursorSize();

}  // namespace Kit
