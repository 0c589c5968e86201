#include "app/cursors/WinCursorManager.h"

#include <cstdint>
#include <vector>

#include "Renderer/Image.h"
#include "app/cursors/BuiltInCursors.h"
#include "app/input/InputManager.h"
#include "app/core/IApplication.h"
#include "app/core/System.h"
#include "platform/window/CursorDisplay.h"

namespace Kit {

namespace {

// Alpha from which an image pixel counts as opaque in a desktop cursor.
constexpr std::uint32_t kOpaqueAlpha = 61;

const SystemCursor* Shape(SystemCursor::Shape shape) { return SystemCursor::GetShape(shape); }

std::unique_ptr<SystemCursor> FromMasks(const BuiltInCursorMasks& masks) {
  return SystemCursor::CreateFromMasks(masks.andMask.data(), masks.xorMask.data(),
                                       BuiltInCursorMasks::kSize, BuiltInCursorMasks::kSize,
                                       masks.hotX, masks.hotY);
}

}  // namespace

WinCursorManager::~WinCursorManager() {
  for (int id = 0; id < kCursorCount; ++id) DestroyIcons(id);
}

void WinCursorManager::Update() {
  const auto app = System::GetApplication();
  const auto input = System::GetInputManager();
  const bool inside = input && input->IsMouseInside();
  if (!app || !app->IsActive() || app->IsMouseBlocked() || !inside) {
    ShowArrow();
    return;
  }
  if (mEnabled && (!mCustomCursors || !GetCursorImage(mCursorId))) {
    ApplySystemCursor(mCursorId);
  } else if (mEnabled) {
    SetCursor(mCursorId);
  } else {
    HideSystemCursor();
  }
}

bool WinCursorManager::IsSoftwareCursorShown() {
  // An image that became a desktop cursor is shown by the desktop.
  return ICursorManager::IsSoftwareCursorShown() && !mIcons[mCursorId];
}

// The count is brought to 0 rather than raised on every call: the frame
// calls this each pass, and a count grown by every frame would need as many
// steps to hide the cursor again.
void WinCursorManager::ShowSystemCursor() {
  while (GetCursorDisplayCount() < 0) ChangeCursorDisplayCount(true);
}

void WinCursorManager::HideSystemCursor() {
  while (GetCursorDisplayCount() >= 0) ChangeCursorDisplayCount(false);
}

void WinCursorManager::HideSystemCursorUnlessIcon() {
  if (!IsValidId(mCursorId) || !mIcons[mCursorId]) HideSystemCursor();
}

void WinCursorManager::ShowArrow() {
  SelectCursor(Shape(SystemCursor::Shape::Arrow));
  ShowSystemCursor();
}

const SystemCursor* WinCursorManager::ShapeFor(int id) const {
  using S = SystemCursor::Shape;
  switch (id) {
    case 0:
      return Shape(S::Arrow);
    case 1:
      return mHandCursor ? mHandCursor.get() : Shape(S::Arrow);
    case 2:
      return mDragCursor ? mDragCursor.get() : Shape(S::Arrow);
    case 3:
      return Shape(S::IBeam);
    case 4:
      return Shape(S::No);
    case 5:
      return Shape(S::SizeAll);
    case 6:
      return Shape(S::SizeNESW);
    case 7:
      return Shape(S::SizeNS);
    case 8:
      return Shape(S::SizeNWSE);
    case 9:
      return Shape(S::SizeWE);
    case 10:
      return Shape(S::Wait);
    case kNoCursor:
      return nullptr;
    default:
      break;
  }
  // The desktop here has no question-mark arrow: the help shape is the arrow.
  return Shape(S::Arrow);
}

void WinCursorManager::ApplySystemCursor(int id) {
  if (IsValidId(id) && mAltIcons[id]) {
    SelectCursor(mAltIcons[id].get());
  } else {
    SelectCursor(ShapeFor(id));
  }
  ShowSystemCursor();
}

void WinCursorManager::CreateBuiltInCursors() {
  mHandCursor = FromMasks(PointingHandCursor());
  mDragCursor = FromMasks(OpenHandCursor());
}

void WinCursorManager::DestroyBuiltInCursors() {
  mHandCursor.reset();
  mDragCursor.reset();
}

void WinCursorManager::SetCustomCursors(bool on) {
  ICursorManager::SetCustomCursors(on);
  SetCursor(mCursorId);
}

bool WinCursorManager::SetCursorImages(int id, std::shared_ptr<Image> image,
                                       std::shared_ptr<Image> altImage) {
  const bool given = image || altImage;
  if (!ICursorManager::SetCursorImages(id, std::move(image), std::move(altImage))) return false;
  if (!given) return true;
  DestroyIcons(id);
  mIcons[id] = IconFor(mImages[id]);
  mAltIcons[id] = IconFor(mAltImages[id]);
  return true;
}

void WinCursorManager::SetCursor(int id) {
  ICursorManager::SetCursor(id);
  if (!mCustomCursors) return;
  if (IsValidId(id) && mIcons[id]) {
    SelectCursor(mIcons[id].get());
    ShowSystemCursor();
  } else {
    // The software cursor draws the image.
    HideSystemCursor();
  }
}

bool WinCursorManager::IsSystemCursorVisible() {
  ChangeCursorDisplayCount(false);
  return ChangeCursorDisplayCount(true) >= 0;
}

std::unique_ptr<SystemCursor> WinCursorManager::IconFor(const std::shared_ptr<Image>& image) {
  if (!image) return nullptr;
  // The resource's "HotSpotY" moves the hot spot across and its "HotSpotX"
  // down, as the software cursor does.
  const int hotX = static_cast<int>(image->GetCelWidth() * 0.5f) + image->GetHotSpotY();
  const int hotY = static_cast<int>(image->GetCelHeight() * 0.5f) + image->GetHotSpotX();
  return CreateIconFromImage(*image, hotX, hotY);
}

std::unique_ptr<SystemCursor> WinCursorManager::CreateIconFromImage(Image& image, int hotX,
                                                                    int hotY) {
  int w = 0;
  int h = 0;
  image.GetTextureSize(w, h);
  if (w <= 0 || h <= 0) return nullptr;
  const int size = GetSystemCursorSize();
  if (size < w || size < h) return nullptr;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  if (!image.GetBits(pixels.data(), static_cast<int>(pixels.size() * 4))) return nullptr;

  // No blending: a pixel is either opaque in its own colour or transparent.
  std::vector<std::uint32_t> cursor(static_cast<std::size_t>(size) * size, 0u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * w + x];
      if ((pixel >> 24) >= kOpaqueAlpha)
        cursor[static_cast<std::size_t>(y) * size + x] = pixel | 0xFF000000u;
    }
  }
  return SystemCursor::CreateFromPixels(cursor.data(), size, size, hotX, hotY);
}

void WinCursorManager::DestroyIcons(int id) {
  if (!IsValidId(id)) return;
  mIcons[id].reset();
  mAltIcons[id].reset();
}

}  // namespace Kit
