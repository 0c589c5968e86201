#pragma once

#include "menu/TMenuBase.h"

// The credits: everything it shows, animates and offers as a way out comes
// from its layout and the layout's button keys.
class TMenuCredits : public TMenuBase {};
