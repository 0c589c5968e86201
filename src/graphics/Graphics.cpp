/*
 * Turns drawing calls into renderer calls under one current state of font, colour, clip,
 * translation and sampling settings. The drawing methods add the translation, pack the colour and
 * pass the result to a Submit method; for images, rectangles and lines that method fetches the
 * renderer anew and does nothing if there is none. The state setters record the value in mState in
 * every case and tell the renderer only in immediate mode. Wrapped text is split into lines, and
 * each line is tested against the clip before the font draws it.
 */
#include "graphics/Graphics.h"

#include "Renderer/Renderer.h"
#include "app/core/System.h"
#include "graphics/IFont.h"

namespace Kit {

namespace {
// The transform text is drawn with when the caller gives none.
const KitTransform2D kIdentityTransform;
}  // namespace

std::shared_ptr<Renderer> Graphics::CurrentRenderer() { return System::GetRenderer(); }

std::shared_ptr<Renderer> Graphics::ImmediateRenderer() {
  // Null here makes the setters record only, even when a renderer exists.
  if (!IsImmediate()) return nullptr;
  return CurrentRenderer();
}

void Graphics::SubmitText(const std::wstring& text, float x, float y, int justification,
                          const KitTransform2D* transform) {
  IFont* font = mState.font;
  if (!font) return;
  const float width = font->StringWidth(text);
  const float ascent = font->GetAscent();
  // 0 centres the text on x, 1 ends it there, and other values start it there. A text 80 wide at x
  // 100 starts at 60, 20 or 100.
  if (justification == 0) {
    x -= width / 2.0f;
  } else if (justification == 1) {
    x -= width;
  }
  // y is the baseline; the box spans the ascent above it.
  TRect<float> box(mState.translationX + x, mState.translationY + y - ascent, width, ascent);
  if (transform) box = box.TransformBounds(*transform);
  // A line wholly outside the clip is dropped before the string is copied and the font called.
  if (!box.Intersects(mState.clip)) return;
  std::wstring drawn = text;
  font->DrawString(this, x, y, transform ? *transform : kIdentityTransform, drawn, mState.color);
}

void Graphics::SubmitImageTransformed(Image* image, const KitMatrix3* matrix,
                                      const DrawParams* params) {
  if (const auto renderer = CurrentRenderer()) renderer->DrawImage(image, matrix, params);
}

void Graphics::SubmitImage(Image* image, float x, float y, const DrawParams* params) {
  if (const auto renderer = CurrentRenderer()) renderer->DrawImage(image, x, y, params);
}

void Graphics::SubmitFillRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) {
  if (const auto renderer = CurrentRenderer()) renderer->FillRect(matrix, w, h, color);
}

void Graphics::SubmitRect(float x, float y, float w, float h, std::uint32_t color) {
  if (const auto renderer = CurrentRenderer()) renderer->DrawRect(x, y, w, h, color);
}

void Graphics::SubmitLine(float x1, float y1, float x2, float y2, std::uint32_t color) {
  if (const auto renderer = CurrentRenderer()) renderer->DrawLine(x1, y1, x2, y2, color);
}

void Graphics::SubmitImageInstances(Image* image, ImageInstance* records, int count) {
  if (const auto renderer = CurrentRenderer()) renderer->DrawImageInstances(image, records, count);
}

void Graphics::SubmitImageRects(Image* image, ImageRect* records, int count) {
  if (const auto renderer = CurrentRenderer()) renderer->DrawImageRects(image, records, count);
}

void Graphics::SetDrawMode(int mode) {
  DrawMode::Decode(mode, mState.srcBlend, mState.dstBlend);
  if (const auto renderer = ImmediateRenderer())
    renderer->SetBlendFunc(mState.srcBlend, mState.dstBlend);
}

void Graphics::SetLinearFilter(bool on) {
  mState.linearFilter = on;
  if (const auto renderer = ImmediateRenderer()) {
    const int filter = on ? TextureFilter::Linear : TextureFilter::Point;
    renderer->SetMagFilter(filter);
    renderer->SetMinFilter(filter);
  }
}

void Graphics::SetPixelSnap(bool on) {
  mState.pixelSnap = on;
  if (const auto renderer = ImmediateRenderer()) renderer->SetPixelSnap(on);
}

void Graphics::SetTextureWrapMode(int mode) {
  mState.wrapMode = mode;
  if (const auto renderer = ImmediateRenderer()) {
    renderer->SetAddressU(mode);
    renderer->SetAddressV(mode);
  }
}

// Takes the rectangle as it is: no translation is added and the old clip is replaced, not
// narrowed.
void Graphics::SetClipRect(float x, float y, float w, float h) {
  if (const auto renderer = ImmediateRenderer()) renderer->SetClipRect(x, y, w, h);
  mState.clip = TRect<float>(x, y, w, h);
}

void Graphics::ClipRect(float x, float y, float w, float h) {
  const TRect<float> wanted(x + mState.translationX, y + mState.translationY, w, h);
  // Intersecting means a nested clip can only shrink. With the clip (0, 0, 100, 100) and a
  // translation of 20 in x, asking for (50, 0, 100, 40) wants (70, 0, 100, 40) and leaves (70, 0,
  // 30, 40).
  SetClipRect(mState.clip.Intersection(wanted));
}

void Graphics::PopState() {
  // A pop without a matching push changes nothing.
  if (mStack.empty()) return;
  mState = mStack.back();
  mStack.pop_back();
  const auto renderer = ImmediateRenderer();
  if (!renderer) return;
  // The stack holds only this object's state, so each setting the renderer mirrors is sent again;
  // a new one needs its own line here.
  renderer->SetClipRect(mState.clip.x, mState.clip.y, mState.clip.w, mState.clip.h);
  renderer->SetBlendFunc(mState.srcBlend, mState.dstBlend);
  renderer->SetAddressU(mState.wrapMode);
  renderer->SetAddressV(mState.wrapMode);
  SetLinearFilter(mState.linearFilter);
  renderer->SetPixelSnap(mState.pixelSnap);
}

// Colour and blending are filled in whatever the flags say; the sizes and the source rectangle are
// left to the caller that passes their flags.
DrawParams Graphics::ImageParams(std::uint32_t flags) const {
  DrawParams params;
  params.flags = flags;
  params.color = GetPackedColor();
  params.blend = mState.blending;
  return params;
}

KitMatrix3 Graphics::MatrixAt(const KitTransform2D& transform, float x, float y) const {
  KitMatrix3 matrix;
  transform.CopyToMatrix3(matrix);
  // The caller's offset and the state's translation become one move on the copy, so the given
  // transform stays unchanged.
  matrix.Translate(mState.translationX + x, mState.translationY + y);
  return matrix;
}

void Graphics::DrawImage(Image* image, float x, float y) {
  if (!image) return;
  const DrawParams params = ImageParams(DrawParams::kColor | DrawParams::kBlend);
  SubmitImage(image, x + mState.translationX, y + mState.translationY, &params);
}

void Graphics::DrawImageScaled(Image* image, float x, float y, float w, float h) {
  if (!image) return;
  DrawParams params = ImageParams(DrawParams::kWidth | DrawParams::kHeight | DrawParams::kColor |
                                  DrawParams::kBlend);
  params.width = w;
  params.height = h;
  SubmitImage(image, x + mState.translationX, y + mState.translationY, &params);
}

void Graphics::DrawImageTransformed(Image* image, const KitTransform2D& transform, float x,
                                    float y) {
  if (!image) return;
  const KitMatrix3 matrix = MatrixAt(transform, x, y);
  const DrawParams params = ImageParams(DrawParams::kColor | DrawParams::kBlend);
  SubmitImageTransformed(image, &matrix, &params);
}

void Graphics::DrawImageTransformedPart(Image* image, const KitTransform2D& transform,
                                        const TRect<float>& source, float x, float y) {
  if (!image) return;
  const KitMatrix3 matrix = MatrixAt(transform, x, y);
  DrawParams params = ImageParams(DrawParams::kWidth | DrawParams::kHeight | DrawParams::kColor |
                                  DrawParams::kSourcePixels | DrawParams::kBlend);
  // The drawn size equals the source size, so enlarging or shrinking the part is left to the
  // transform.
  params.width = source.w;
  params.height = source.h;
  params.srcX = source.x;
  params.srcY = source.y;
  params.srcW = source.w;
  params.srcH = source.h;
  SubmitImageTransformed(image, &matrix, &params);
}

// Adds the translation to the caller's own records, so the array comes back shifted and has to be
// refilled before it is drawn again.
void Graphics::DrawImageRects(Image* image, ImageRect* records, int count) {
  if (mState.translationX != 0.0f || mState.translationY != 0.0f) {
    for (int i = 0; i < count; ++i) {
      records[i].x += mState.translationX;
      records[i].y += mState.translationY;
    }
  }
  SubmitImageRects(image, records, count);
}

void Graphics::DrawImageInstances(Image* image, ImageInstance* records, int count) {
  if (mState.translationX != 0.0f || mState.translationY != 0.0f) {
    // Changes the caller's instances in place, as DrawImageRects does with its records.
    for (int i = 0; i < count; ++i)
      records[i].transform.Translate(mState.translationX, mState.translationY);
  }
  SubmitImageInstances(image, records, count);
}

void Graphics::FillRect(float x, float y, float w, float h) {
  if (mState.color.mAlpha == 0) return;
  // The transform stands for the centre of the rectangle: x 10, y 20, width 40 and height 10 give
  // (30, 25).
  FillRectTransformed(KitTransform2D::MakeTranslation(x + w / 2.0f, y + h / 2.0f), w, h);
}

void Graphics::FillRectTransformed(const KitTransform2D& transform, float w, float h) {
  // Tested here as well because this method is also called directly, not only through FillRect.
  if (mState.color.mAlpha == 0) return;
  const KitMatrix3 matrix = MatrixAt(transform, 0.0f, 0.0f);
  SubmitFillRect(&matrix, w, h, GetPackedColor());
}

void Graphics::DrawRect(float x, float y, float w, float h) {
  if (mState.color.mAlpha == 0) return;
  SubmitRect(x + mState.translationX, y + mState.translationY, w, h, GetPackedColor());
}

void Graphics::DrawLine(float x1, float y1, float x2, float y2) {
  const float tx = mState.translationX;
  const float ty = mState.translationY;
  SubmitLine(x1 + tx, y1 + ty, x2 + tx, y2 + ty, GetPackedColor());
}

void Graphics::WriteWordWrapped(const std::wstring& text, float x, float y, float wrapWidth,
                                int justification, const KitTransform2D* transform) {
  IFont* font = mState.font;
  if (!font) return;
  const std::vector<std::wstring> lines = SplitWordWrapped(*font, text, wrapWidth);
  const float spacing = font->GetLineSpacing();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line is justified by its own width. With y 100 and a spacing of 20 the third baseline
    // lies at 140.
    SubmitText(lines[i], x, y + static_cast<float>(i) * spacing, justification, transform);
  }
}

// Greedy split: start is the first character of the open line and i the one being measured. A line
// is closed when its width reaches wrapWidth, so lines stay narrower than that, apart from a
// single wide glyph. With glyphs 10 wide and a limit of 45, "ab cdef" reaches 50 at the d, goes
// back to the space and gives "ab" and "cdef". Empty text gives no lines.
std::vector<std::wstring> SplitWordWrapped(IFont& font, const std::wstring& text, float wrapWidth) {
  std::vector<std::wstring> lines;
  const std::size_t n = text.size();
  std::size_t start = 0;
  std::size_t i = 0;
  long long lastSpace = -1;
  float lineWidth = 0.0f;
  // Closes the line before end and resets the width, but leaves start and i to the caller, which
  // must move start on.
  const auto emit = [&](std::size_t end) {
    lines.push_back(text.substr(start, end - start));
    lineWidth = 0.0f;
  };
  while (i < n) {
    const wchar_t c = text[i];
    lineWidth += font.CharWidth(c);
    if (c == L' ') lastSpace = static_cast<long long>(i);
    // Handled before the width test, so a newline breaks once even on a full line. "a\n\nb" gives
    // three lines with an empty one between, while a final newline adds no empty line.
    if (c == L'\n') {
      emit(i);
      start = ++i;
      continue;
    }
    if (lineWidth < wrapWidth) {
      // The last character fits, so the rest of the text is the last line.
      if (i == n - 1) {
        emit(n);
        return lines;
      }
      ++i;
      continue;
    }
    if (c == L' ') {
      // The space at the break is dropped.
      emit(i);
      start = ++i;
    } else if (lastSpace > static_cast<long long>(start)) {
      // Break at the last space; the characters after it are measured again.
      emit(static_cast<std::size_t>(lastSpace));
      start = i = static_cast<std::size_t>(lastSpace) + 1;
    } else if (i == start) {
      // One glyph at least as wide as the whole line: it gets a line of its
      // own, else the split would never move on.
      emit(i + 1);
      start = ++i;
    } else {
      // A word too long for the line is cut before this glyph, which is measured again on the next
      // line. With glyphs 10 wide and a limit of 45, "abcdef" gives "abcd" and "ef".
      emit(i);
      start = i;
    }
  }
  return lines;
}

// Uses the same split as WriteWordWrapped, so for the same font and width it counts the lines that
// method goes through. Empty text has height 0.
float GetWordWrappedHeight(IFont* font, const std::wstring& text, float wrapWidth) {
  if (!font) return 0.0f;
  return static_cast<float>(SplitWordWrapped(*font, text, wrapWidth).size()) *
         font->GetLineSpacing();
}

}  // namespace Kit
