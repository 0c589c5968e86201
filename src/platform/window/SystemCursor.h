#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

// A mouse cursor of the desktop: one of its own shapes, a two-colour cursor
// made from AND and XOR masks, or a colour cursor made from pixels. The
// object stands even where the video layer can't make the cursor itself
// (a headless driver), so the choice of cursor is the same everywhere.
class SystemCursor {
 public:
  enum class Shape { Arrow, IBeam, No, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, Wait };

  // The desktop's shape, made on first use and shared for the life of the
  // process, as the system's own cursors are: callers never destroy it.
  static const SystemCursor* GetShape(Shape shape);
  // Masks of rows of (w + 7) / 8 bytes, most significant bit leftmost. Per
  // pixel: AND 1 XOR 0 transparent, AND 0 XOR 0 black, AND 0 XOR 1 white,
  // AND 1 XOR 1 inverted (black where the desktop can't invert). Null when
  // the size is not positive.
  static std::unique_ptr<SystemCursor> CreateFromMasks(const std::uint8_t* andMask,
                                                       const std::uint8_t* xorMask, int w, int h,
                                                       int hotX, int hotY);
  // From w x h ARGB pixels, alpha 0 transparent and anything else opaque.
  // Null when the size is not positive.
  static std::unique_ptr<SystemCursor> CreateFromPixels(const std::uint32_t* argb, int w, int h,
                                                        int hotX, int hotY);

  // A cursor that is selected is deselected first (no cursor shows).
  ~SystemCursor();
  SystemCursor(const SystemCursor&) = delete;
  SystemCursor& operator=(const SystemCursor&) = delete;

  bool IsShape(Shape shape) const { return mIsShape && mShape == shape; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  int GetHotSpotX() const { return mHotX; }
  int GetHotSpotY() const { return mHotY; }
  // The pixels as shown, ARGB, row by row; empty for the desktop's shapes.
  const std::vector<std::uint32_t>& GetPixels() const { return mPixels; }
  // The video layer's cursor, or null where it couldn't make one.
  void* GetNative() const { return mNative; }

 private:
  SystemCursor() = default;
  static std::unique_ptr<SystemCursor> FromPixels(std::vector<std::uint32_t> pixels, int w, int h,
                                                  int hotX, int hotY);

  void* mNative = nullptr;
  bool mIsShape = false;
  Shape mShape = Shape::Arrow;
  int mWidth = 0;
  int mHeight = 0;
  int mHotX = 0;
  int mHotY = 0;
  std::vector<std::uint32_t> mPixels;
};

}  // namespace Kit
