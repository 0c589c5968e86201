#include "platform/window/SystemCursor.h"

#include <SDL.h>

#include "platform/system/Desktop.h"

namespace Kit {

std::unique_ptr<SystemCursor> SystemCursor::Create(Shape shape) {
  if (!EnsureVideoStarted()) return nullptr;
  const SDL_SystemCursor id = shape == Shape::Hand   ? SDL_SYSTEM_CURSOR_HAND
                              : shape == Shape::Wait ? SDL_SYSTEM_CURSOR_WAIT
                                                     : SDL_SYSTEM_CURSOR_ARROW;
  SDL_Cursor* cursor = SDL_CreateSystemCursor(id);
  if (!cursor) return nullptr;
  return std::unique_ptr<SystemCursor>(new SystemCursor(cursor));
}

SystemCursor::~SystemCursor() { SDL_FreeCursor(static_cast<SDL_Cursor*>(mCursor)); }

void SystemCursor::Select() const { SDL_SetCursor(static_cast<SDL_Cursor*>(mCursor)); }

}  // namespace Kit
