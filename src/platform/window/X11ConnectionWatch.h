#pragma once

struct SDL_Window;

namespace Kit {

// Xlib's own error handlers end the process from inside whichever call
// met the error: a window destroyed from outside (the window manager's
// kill) or a lost connection to the X server then runs the exit-time
// destructors under the running game. These handlers keep the process
// going and remember the loss instead; the message pump turns it into the
// end of the session, so the game shuts down in order.

// Installs the handlers for the window's display; nothing when the window
// is not on X11. Once per process is enough; later calls do nothing.
void WatchX11Connection(SDL_Window* window);

// True once after the window or the connection was lost.
bool TakeX11ConnectionLoss();

// True from the moment the connection to the X server was lost: SDL's
// window calls that wait for the server's answer (showing, hiding, full
// screen) would wait for ever, so the window layer makes none.
bool IsX11ConnectionLost();

}  // namespace Kit
