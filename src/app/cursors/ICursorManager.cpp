/*
 * Holds the images of the cursor ids and draws the current one as a software cursor at the mouse
 * position. Tick advances the clock from which GetCursorFrameRect picks the animation frame, and
 * DrawSoftwareCursor draws that frame. A derived manager can override the shown test and so leave
 * the drawing to the desktop.
 */
#include "app/core/ICursorManager.h"

#include "Renderer/Image.h"
#include "Renderer/RenderTypes.h"
#include "app/core/IZoomManager.h"
#include "app/core/KitMatrix3.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"

namespace Kit {

bool ICursorManager::IsSoftwareCursorShown() {
  return mEnabled && mCustomCursors && IsValidId(mCursorId) && mImages[mCursorId] != nullptr;
}

bool ICursorManager::SetCursorImages(int id, std::shared_ptr<Image> image,
                                     std::shared_ptr<Image> altImage) {
  // A bad id throws the int 0 before either image is stored, so this version never returns false.
  if (!IsValidId(id)) throw 0;
  mImages[id] = std::move(image);
  mAltImages[id] = std::move(altImage);
  return true;
}

bool ICursorManager::SetCursorImage(int id, std::shared_ptr<Image> image) {
  return SetCursorImages(id, std::move(image), nullptr);
}

const std::shared_ptr<Image>& ICursorManager::GetCursorImage(int id) const {
  static const std::shared_ptr<Image> none;
  return IsValidId(id) ? mImages[id] : none;
}

void ICursorManager::Tick(float seconds) {
  Update();
  mTime += seconds;
}

TRect<float> ICursorManager::GetCursorFrameRect(Image& image) const {
  const int w = static_cast<int>(image.GetCelWidth());
  const int h = static_cast<int>(image.GetCelHeight());
  const TRect<float> first(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
  const int fullW = static_cast<int>(image.GetWidth());
  const int fullH = static_cast<int>(image.GetHeight());
  // A cel under one pixel would divide by zero below, and a cel as large as the image means a
  // single frame.
  if (w < 1 || h < 1 || (fullW == w && fullH == h)) return first;
  const int rows = fullH / h;
  const int columns = fullW / w;
  // A cel larger than the image gives zero rows or columns, which the remainders below cannot
  // take.
  if (rows < 1 || columns < 1) return first;
  // The animation runs in hundredths of a second.
  const int frame = image.GetCelForTime(static_cast<int>(mTime / 0.01f));
  // Frames run left to right, then down, and wrap to the top: with 4 columns and 2 rows of 32 by
  // 32 cels, frame 5 starts at (32, 32) and frame 9 at (32, 0).
  return TRect<float>(static_cast<float>(w * (frame % columns)),
                      static_cast<float>(h * ((frame / columns) % rows)), static_cast<float>(w),
                      static_cast<float>(h));
}

void ICursorManager::DrawSoftwareCursor(Graphics& g) {
  // Past this test the id is valid and its image is set, so neither is tested again below.
  if (!IsSoftwareCursorShown()) return;
  g.SetColor(Color(255, 255, 255, 255));
  g.SetDrawMode(DrawMode::Normal);
  g.SetImageColorFlag(false);
  g.SetBlending(true);
  g.SetLinearFilter(false);
  g.SetPixelSnap(false);
  g.SetTextureWrapMode(AddressMode::Clamp);

  const auto zoom = System::GetZoomManager();
  const KitVector2 mouse = zoom ? zoom->GetMouseUnrotatedPos() : KitVector2();
  Image* const image = mImages[mCursorId].get();
  // The resource's "HotSpotY" moves the cursor across and its "HotSpotX"
  // down, the same as for the desktop cursor built from the image.
  const KitMatrix3 matrix =
      KitMatrix3::Translation(mouse.x - static_cast<float>(image->GetHotSpotY()),
                              mouse.y - static_cast<float>(image->GetHotSpotX()));
  const TRect<float> source = GetCursorFrameRect(*image);
  DrawParams params;
  params.flags = DrawParams::kWidth | DrawParams::kHeight | DrawParams::kSourcePixels;
  params.width = image->GetCelWidth();
  params.height = image->GetCelHeight();
  params.srcX = source.x;
  params.srcY = source.y;
  params.srcW = source.w;
  params.srcH = source.h;
  g.SubmitImageTransformed(image, &matrix, &params);
}

}  // namespace Kit
