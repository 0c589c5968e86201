/*
 * Builds cursor objects from a desktop shape, a pair of masks or ARGB pixels. Both picture routes
 * reduce their input to pixels that are either fully opaque or zero, then meet in FromPixels,
 * which stores them and tries to make the SDL cursor. Shapes instead go through a table filled on
 * demand. Whichever way it came, an object may hold a null native cursor, so users of GetNative
 * must allow for that.
 */
#include "platform/window/SystemCursor.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/system/Desktop.h"
#include "platform/window/CursorDisplay.h"

namespace Kit {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// Must match the number of enumerators in Shape, since GetShape uses the enumerator's value as its
// index; Wait, the last, is 8.
constexpr int kShapeCount = 9;

SDL_SystemCursor SdlShape(SystemCursor::Shape shape) {
  switch (shape) {
    case SystemCursor::Shape::IBeam:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::Shape::No:
      return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::Shape::SizeAll:
      return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::Shape::SizeNESW:
      return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::Shape::SizeNS:
      return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::Shape::SizeNWSE:
      return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::Shape::SizeWE:
      return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::Shape::Wait:
      return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::Shape::Arrow:
      break;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

// Finds one pixel's bit, with the leftmost pixel in the top bit. For x = 10, y = 1 and rowBytes =
// 2 it reads byte 3 and shifts by 5.
bool MaskBit(const std::uint8_t* mask, int rowBytes, int x, int y) {
  return (mask[y * rowBytes + x / 8] >> (7 - x % 8)) & 1u;
}

}  // namespace

const SystemCursor* SystemCursor::GetShape(Shape shape) {
  // Kept until the process ends, like the desktop's shared cursors; the
  // video layer releases its own cursors when it shuts down.
  static std::array<SystemCursor*, kShapeCount> shapes{};
  const auto index = static_cast<std::size_t>(shape);
  if (index >= shapes.size()) return nullptr;
  if (!shapes[index]) {
    auto* cursor = new SystemCursor();
    cursor->mIsShape = true;
    cursor->mShape = shape;
    // The object is stored in the table even when this leaves mNative null, so a later call
    // returns the same object and doesn't try again.
    if (EnsureVideoStarted()) cursor->mNative = SDL_CreateSystemCursor(SdlShape(shape));
    shapes[index] = cursor;
  }
  return shapes[index];
}

std::unique_ptr<SystemCursor> SystemCursor::CreateFromMasks(const std::uint8_t* andMask,
                                                            const std::uint8_t* xorMask, int w,
                                                            int h, int hotX, int hotY) {
  if (w <= 0 || h <= 0 || !andMask || !xorMask) return nullptr;
  const int rowBytes = (w + 7) / 8;
  // Starting from zero makes every pixel transparent, so the loop has nothing to write for AND 1
  // XOR 0.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool a = MaskBit(andMask, rowBytes, x, y);
      const bool b = MaskBit(xorMask, rowBytes, x, y);
      std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * w + x];
      if (!a) {
        pixel = b ? kWhite : kBlack;
      } else if (b) {
        pixel = kBlack;
      }
    }
  }
  return FromPixels(std::move(pixels), w, h, hotX, hotY);
}

std::unique_ptr<SystemCursor> SystemCursor::CreateFromPixels(const std::uint32_t* argb, int w,
                                                             int h, int hotX, int hotY) {
  if (w <= 0 || h <= 0 || !argb) return nullptr;
  std::vector<std::uint32_t> pixels(argb, argb + static_cast<std::size_t>(w) * h);
  for (std::uint32_t& pixel : pixels) {
    // Partial alpha is not kept: 0x01FF0000 becomes 0xFFFF0000, while 0x00FF0000 becomes 0, colour
    // included.
    pixel = (pixel >> 24) ? (pixel | 0xFF000000u) : 0u;
  }
  return FromPixels(std::move(pixels), w, h, hotX, hotY);
}

std::unique_ptr<SystemCursor> SystemCursor::FromPixels(std::vector<std::uint32_t> pixels, int w,
                                                       int h, int hotX, int hotY) {
  std::unique_ptr<SystemCursor> cursor(new SystemCursor());
  cursor->mWidth = w;
  cursor->mHeight = h;
  // The hot spot is stored as given; only SDL's copy is clamped below. With w = 32 and hotX = 40,
  // SDL gets 31 and GetHotSpotX still answers 40.
  cursor->mHotX = hotX;
  cursor->mHotY = hotY;
  cursor->mPixels = std::move(pixels);
  if (!EnsureVideoStarted()) return cursor;
  // Wraps mPixels without copying, which is why the pixels are moved into the cursor first and
  // outlive the surface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(cursor->mPixels.data(), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return cursor;
  // The video layer refuses a hot spot off the picture; the game's cursors
  // expect it pinned to the nearest edge instead.
  cursor->mNative =
      SDL_CreateColorCursor(surface, std::clamp(hotX, 0, w - 1), std::clamp(hotY, 0, h - 1));
  SDL_FreeSurface(surface);
  return cursor;
}

SystemCursor::~SystemCursor() {
  // Comes before the native cursor is freed, so the selection never points at a destroyed object.
  if (GetSelectedCursor() == this) SelectCursor(nullptr);
  if (mNative) SDL_FreeCursor(static_cast<SDL_Cursor*>(mNative));
}

}  // namespace Kit
