#pragma once

#include <array>
#include <memory>

#include "app/core/ICursorManager.h"
#include "platform/window/SystemCursor.h"

namespace Kit {

// The cursor manager over the desktop's cursor: the shapes of the ids, the
// two built-in hands, and desktop cursors built from the ids' images where
// they fit the desktop's cursor size (else the software cursor draws them).
class WinCursorManager : public ICursorManager {
 public:
  ~WinCursorManager() override;

  void Update() override;
  bool IsSoftwareCursorShown() override;
  void ShowSystemCursor() override;
  void HideSystemCursorUnlessIcon() override;
  void ShowArrow() override;
  void ApplySystemCursor(int id) override;
  void CreateBuiltInCursors() override;
  void DestroyBuiltInCursors() override;
  void SetCustomCursors(bool on) override;
  bool SetCursorImages(int id, std::shared_ptr<Image> image,
                       std::shared_ptr<Image> altImage) override;
  void SetCursor(int id) override;
  virtual bool IsSystemCursorVisible();

  // A desktop cursor of the image's pixels, alpha 61 and above opaque; null
  // without a texture or when the image is larger than a desktop cursor.
  static std::unique_ptr<SystemCursor> CreateIconFromImage(Image& image, int hotX, int hotY);
  void DestroyIcons(int id);

  const SystemCursor* GetHandCursor() const { return mHandCursor.get(); }
  const SystemCursor* GetDragCursor() const { return mDragCursor.get(); }
  const SystemCursor* GetIcon(int id) const { return IsValidId(id) ? mIcons[id].get() : nullptr; }
  const SystemCursor* GetAltIcon(int id) const {
    return IsValidId(id) ? mAltIcons[id].get() : nullptr;
  }

 private:
  // The desktop cursor built from the image, its hot spot half a cel in
  // plus the image's offset.
  static std::unique_ptr<SystemCursor> IconFor(const std::shared_ptr<Image>& image);
  const SystemCursor* ShapeFor(int id) const;
  void HideSystemCursor();

  std::unique_ptr<SystemCursor> mHandCursor;
  std::unique_ptr<SystemCursor> mDragCursor;
  std::array<std::unique_ptr<SystemCursor>, kCursorCount> mIcons;
  std::array<std::unique_ptr<SystemCursor>, kCursorCount> mAltIcons;
};

}  // namespace Kit
