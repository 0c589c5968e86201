#pragma once

#include <array>
#include <memory>

#include "app/core/TRect.h"

namespace Kit {

class Graphics;
class Image;

// The mouse cursor, chosen by an id of 0 to 19. Each id has a shape of the
// desktop and may carry a game image; with the "CustomCursors" setting on,
// an id with an image shows it, as a desktop cursor or, when the image is
// too large for one, as a software cursor drawn over the frame. This class
// keeps the ids, images and switches and draws the software cursor; a
// platform manager derives from it and drives the desktop's cursor. The
// operations are defined in the app library.
class ICursorManager {
 public:
  static constexpr int kCursorCount = 20;
  // The id that shows no cursor at all.
  static constexpr int kNoCursor = 11;

  virtual ~ICursorManager() = default;

  // The per-frame choice of cursor; the base has no desktop cursor to drive.
  virtual void Update() {}
  virtual bool IsSoftwareCursorShown();
  // The desktop cursor operations; they do nothing without a desktop.
  virtual void ShowSystemCursor() {}
  virtual void HideSystemCursorUnlessIcon() {}
  virtual void ShowArrow() {}
  virtual void ApplySystemCursor(int) {}
  virtual void CreateBuiltInCursors() = 0;
  virtual void DestroyBuiltInCursors() = 0;
  // While off, no custom cursor is applied and the desktop cursor hidden.
  virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
  // The "CustomCursors" setting: while on, ids that carry an image show it.
  virtual void SetCustomCursors(bool on) { mCustomCursors = on; }
  virtual bool GetCustomCursors() { return mCustomCursors; }
  // Throws the integer 0 for an id above 19 and stores nothing; the images
  // are the resource manager's.
  virtual bool SetCursorImages(int id, std::shared_ptr<Image> image,
                               std::shared_ptr<Image> altImage);
  virtual bool SetCursorImage(int id, std::shared_ptr<Image> image);
  virtual void SetCursor(int id) { mCursorId = id; }
  virtual int GetCursor() { return mCursorId; }
  // Draws the cursor image at the mouse when the software cursor is shown.
  virtual void DrawSoftwareCursor(Graphics& g);

  // Update, then the animation clock runs on by the frame time.
  virtual void Tick(float seconds);
  // The source rectangle of the image's current cel, in pixels.
  TRect<float> GetCursorFrameRect(Image& image) const;

  bool IsEnabled() const { return mEnabled; }
  float GetTime() const { return mTime; }
  const std::shared_ptr<Image>& GetCursorImage(int id) const;

 protected:
  static bool IsValidId(int id) { return static_cast<unsigned>(id) < kCursorCount; }

  float mTime = 0.0f;
  std::array<std::shared_ptr<Image>, kCursorCount> mImages;
  std::array<std::shared_ptr<Image>, kCursorCount> mAltImages;
  int mCursorId = 0;
  bool mEnabled = true;
  bool mCustomCursors = true;
};

}  // namespace Kit
