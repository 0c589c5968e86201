#pragma once

#include <string>

namespace Kit {

// True for links that may be handed to the desktop: "http://" or "https://"
// followed by something, without control characters.
bool IsOpenableLink(const std::string& link);

// Hands an openable link to xdg-open as its one argument, started directly
// (never through a shell). True when xdg-open took the link.
bool OpenLinkInBrowser(const std::string& link);

}  // namespace Kit
