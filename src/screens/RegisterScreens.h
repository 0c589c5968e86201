#pragma once

// Hands every screen class's creator to its row of the menu table; the
// program calls it once at start-up, before the first menu is shown.
void RegisterScreens();
