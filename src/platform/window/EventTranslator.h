#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/WindowMessages.h"

union SDL_Event;

namespace Kit {

// The virtual-key code for an SDL key code; 0 for keys the game has no code
// for. Shift, Ctrl and Alt give the generic codes 16, 17 and 18.
int VirtualKeyFromSdl(std::int32_t keycode);

// Turns one SDL event into the window messages the game's window procedure
// expects, addressed to `hwnd`. `modifiers` is SDL's keyboard modifier
// state at the time (it supplies MK_SHIFT and MK_CONTROL). A session end
// (SDL_QUIT, which SIGTERM and SIGINT become) gives WM_ENDSESSION.
std::vector<WindowMessage> TranslateEvent(const SDL_Event& event, HWND hwnd,
                                          std::uint32_t modifiers);

}  // namespace Kit
