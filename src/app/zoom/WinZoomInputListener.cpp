#include "app/zoom/WinZoomInputListener.h"

#include "app/core/IZoomManager.h"

namespace Kit {
namespace {

constexpr float kPanStep = 5.0f;
constexpr double kZoomStep = 0.05;

// Plus and minus on the main keys (with and without Shift) and the keypad,
// as virtual-key codes and as characters.
bool IsZoomInKey(int key) { return key == 43 || key == 61 || key == 107 || key == 187; }
bool IsZoomOutKey(int key) { return key == 45 || key == 95 || key == 109 || key == 189; }

}  // namespace

void WinZoomInputListener::KeyDown(int key) {
  if (mZoomManager == nullptr) return;
  float dx = 0;
  float dy = 0;
  switch (key) {
    case 37:
      dx = -kPanStep;
      break;
    case 38:
      dy = -kPanStep;
      break;
    case 39:
      dx = kPanStep;
      break;
    case 40:
      dy = kPanStep;
      break;
    default:
      if (IsZoomInKey(key)) {
        mZoomManager->SetZoom(mZoomManager->GetZoom() + kZoomStep);
        mZoomManager->Refresh();
      } else if (IsZoomOutKey(key)) {
        mZoomManager->SetZoom(mZoomManager->GetZoom() - kZoomStep);
        mZoomManager->Refresh();
      }
      return;
  }
  const KitVector2 center = mZoomManager->GetCenter();
  mZoomManager->SetCenter(center.x + dx, center.y + dy);
  mZoomManager->Refresh();
}

}  // namespace Kit
