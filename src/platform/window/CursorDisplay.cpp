/*
 * Keeps a selected cursor and a display count, and pushes their combined result to SDL after each
 * change. Both are kept even while SDL video is down, and reach SDL with the next change made once
 * it is up.
 */
#include "platform/window/CursorDisplay.h"

#include <SDL.h>

#include "platform/window/SystemCursor.h"

namespace Kit {

namespace {

// Not owned: the cursor must stay alive while it is selected.
const SystemCursor* gSelected = nullptr;
int gDisplayCount = 0;

// Tells the video layer what the selection and the count come to.
void ApplyToVideo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (gSelected && gSelected->GetNative())
    SDL_SetCursor(static_cast<SDL_Cursor*>(gSelected->GetNative()));
  SDL_ShowCursor(IsCursorPointerShown() ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

void SelectCursor(const SystemCursor* cursor) {
  gSelected = cursor;
  ApplyToVideo();
}

const SystemCursor* GetSelectedCursor() { return gSelected; }

int ChangeCursorDisplayCount(bool show) {
  // The count isn't clamped: after two hides from 0 it is -2, and two shows are needed before the
  // pointer returns.
  gDisplayCount += show ? 1 : -1;
  ApplyToVideo();
  return gDisplayCount;
}

int GetCursorDisplayCount() { return gDisplayCount; }

bool IsCursorPointerShown() { return gSelected != nullptr && gDisplayCount >= 0; }

int GetSystemCursorSize() { return 32; }

}  // namespace Kit
