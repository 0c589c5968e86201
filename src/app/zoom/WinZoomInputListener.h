#pragma once

#include "app/input/InputListenerInterface.h"

namespace Kit {

class IZoomManager;

// Pans the view with the arrow keys and zooms it with the plus and minus
// keys; the zoom manager keeps both within its bounds.
class WinZoomInputListener : public InputListenerInterface {
 public:
  explicit WinZoomInputListener(IZoomManager* zoomManager) : mZoomManager(zoomManager) {}

  void KeyDown(int key) override;

  IZoomManager* mZoomManager;
};

}  // namespace Kit
