#pragma once

#include <string>

namespace Kit {

// A modal message box with one OK button. Without a display (no X11 or
// Wayland, or SDL's offscreen/dummy video driver) the text goes to standard
// error instead, so a headless run never waits for a click.
void ShowMessageBox(const std::string& text, const std::string& caption, bool isError);

}  // namespace Kit
