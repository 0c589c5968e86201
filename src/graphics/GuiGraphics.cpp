/*
 * Every submit operation here has two paths: normally it stores the primitive as a record with a
 * copy of the current state, and while mReplaying is set it forwards to the base class, which
 * draws. Replay walks the records in the order they were submitted, puts back the state of each
 * and calls the same submit operations, which then take the second path. Text, matrices,
 * parameters and instances are copied into the record, but images and fonts are kept as plain
 * pointers and must live until the replay.
 */
#include "graphics/GuiGraphics.h"

#include "Renderer/Renderer.h"

namespace Kit {

GuiGraphics::~GuiGraphics() { Clear(); }

// The returned reference points into mRecords, so it holds only until the next AddRecord or Clear;
// the caller fills in the kind and its fields at once.
GuiDrawRecord& GuiGraphics::AddRecord() {
  GuiDrawRecord& record = mRecords.emplace_back();
  record.mState = mState;
  return record;
}

void GuiGraphics::SubmitText(const std::wstring& text, float x, float y, int justification,
                             const KitTransform2D* transform) {
  // During a replay the call must not record: a new record would grow mRecords while Replay is
  // iterating over it.
  if (mReplaying) return Graphics::SubmitText(text, x, y, justification, transform);
  GuiDrawRecord& record = AddRecord();
  record.mKind = GuiDrawRecord::kText;
  record.mText = text;
  record.mX = x;
  record.mY = y;
  record.mCount = justification;
  // The caller's transform may be gone by the time of the replay, so the record holds its own
  // copy; a null transform stays null.
  if (transform) record.mTransform = std::make_shared<KitTransform2D>(*transform);
}

void GuiGraphics::SubmitImageTransformed(Image* image, const KitMatrix3* matrix,
                                         const DrawParams* params) {
  if (mReplaying) return Graphics::SubmitImageTransformed(image, matrix, params);
  GuiDrawRecord& record = AddRecord();
  record.mKind = GuiDrawRecord::kImageMatrix;
  record.mImage = image;
  // A null matrix or null params leaves the record's default value, and the replay then passes a
  // pointer to that default instead of null.
  if (matrix) record.mMatrix = *matrix;
  if (params) record.mParams = *params;
}

void GuiGraphics::SubmitImage(Image* image, float x, float y, const DrawParams* params) {
  if (mReplaying) return Graphics::SubmitImage(image, x, y, params);
  GuiDrawRecord& record = AddRecord();
  record.mKind = GuiDrawRecord::kImage;
  record.mImage = image;
  record.mX = x;
  record.mY = y;
  if (params) record.mParams = *params;
}

void GuiGraphics::SubmitFillRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) {
  if (mReplaying) return Graphics::SubmitFillRect(matrix, w, h, color);
  GuiDrawRecord& record = AddRecord();
  record.mKind = GuiDrawRecord::kFillRect;
  if (matrix) record.mMatrix = *matrix;
  record.mW = w;
  record.mH = h;
  record.mColor = color;
}

void GuiGraphics::SubmitRect(float x, float y, float w, float h, std::uint32_t color) {
  if (mReplaying) return Graphics::SubmitRect(x, y, w, h, color);
  GuiDrawRecord& record = AddRecord();
  record.mKind = GuiDrawRecord::kRect;
  record.mX = x;
  record.mY = y;
  record.mW = w;
  record.mH = h;
  record.mColor = color;
}

void GuiGraphics::SubmitLine(float x1, float y1, float x2, float y2, std::uint32_t color) {
  if (mReplaying) return Graphics::SubmitLine(x1, y1, x2, y2, color);
  GuiDrawRecord& record = AddRecord();
  record.mKind = GuiDrawRecord::kLine;
  record.mX = x1;
  record.mY = y1;
  record.mW = x2;
  record.mH = y2;
  record.mColor = color;
}

void GuiGraphics::SubmitImageInstances(Image* image, ImageInstance* records, int count) {
  if (mReplaying) return Graphics::SubmitImageInstances(image, records, count);
  GuiDrawRecord& record = AddRecord();
  record.mKind = GuiDrawRecord::kImageInstances;
  record.mImage = image;
  // The array belongs to the caller and is copied. With null records or a count of zero or less
  // the list stays empty, and SubmitRecord skips the record.
  if (records && count > 0) record.mInstances.assign(records, records + count);
  record.mCount = count;
}

void GuiGraphics::SubmitImageRects(Image* image, ImageRect* records, int count) {
  if (mReplaying) return Graphics::SubmitImageRects(image, records, count);
  GuiDrawRecord& record = AddRecord();
  // Rectangles have no kind of their own; they are replayed through SubmitImageInstances.
  record.mKind = GuiDrawRecord::kImageInstances;
  record.mImage = image;
  record.mCount = count;
  if (!records || count <= 0) return;
  // A rectangle becomes the instance of the same quad about its centre.
  record.mInstances.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const ImageRect& rect = records[i];
    ImageInstance& instance = record.mInstances.emplace_back();
    // For x 100 and width 40 the centre lies at 100 + 40 * 0.5 = 120; width and height are passed
    // on unchanged.
    instance.transform =
        KitMatrix3::Translation(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    instance.width = rect.width;
    instance.height = rect.height;
    instance.srcX = rect.srcX;
    instance.srcY = rect.srcY;
    instance.srcW = rect.srcW;
    instance.srcH = rect.srcH;
    instance.color = rect.color;
  }
}

// Assigning mState alone would not reach the renderer, so the blend factors, clip, filter and wrap
// mode are also sent through their setters. That relies on Replay having set mImmediate.
void GuiGraphics::ApplyRecordState(const GuiDrawRecord& record) {
  mState = record.mState;
  if (const auto renderer = CurrentRenderer())
    renderer->SetBlendFunc(mState.srcBlend, mState.dstBlend);
  SetClipRect(mState.clip);
  SetLinearFilter(mState.linearFilter);
  SetTextureWrapMode(mState.wrapMode);
}

void GuiGraphics::SubmitRecord(GuiDrawRecord& record) {
  switch (record.mKind) {
    case GuiDrawRecord::kImage:
      SubmitImage(record.mImage, record.mX, record.mY, &record.mParams);
      break;
    case GuiDrawRecord::kImageMatrix:
      SubmitImageTransformed(record.mImage, &record.mMatrix, &record.mParams);
      break;
    case GuiDrawRecord::kFillRect:
      SubmitFillRect(&record.mMatrix, record.mW, record.mH, record.mColor);
      break;
    case GuiDrawRecord::kRect:
      SubmitRect(record.mX, record.mY, record.mW, record.mH, record.mColor);
      break;
    case GuiDrawRecord::kLine:
      SubmitLine(record.mX, record.mY, record.mW, record.mH, record.mColor);
      break;
    case GuiDrawRecord::kImageInstances:
      if (!record.mInstances.empty()) {
        // The count comes from the vector, not from mCount, so it matches the data passed.
        SubmitImageInstances(record.mImage, record.mInstances.data(),
                             static_cast<int>(record.mInstances.size()));
      }
      break;
    case GuiDrawRecord::kText:
      if (!record.mText.empty()) {
        SubmitText(record.mText, record.mX, record.mY, record.mCount, record.mTransform.get());
      }
      break;
    default:
      break;
  }
}

void GuiGraphics::Replay() {
  mImmediate = true;
  mReplaying = true;
  // ApplyRecordState overwrites mState for each record, so the context's own state is saved first.
  // The matching PopState must run while mImmediate is still true, or the renderer would keep the
  // state of the last record.
  PushState();
  for (GuiDrawRecord& record : mRecords) {
    ApplyRecordState(record);
    SubmitRecord(record);
  }
  PopState();
  Clear();
  mReplaying = false;
  mImmediate = false;
}

// The state is copied on every call, so later changes to g reach the context only through another
// call. All callers share the one context: a new call also changes the state seen by holders of an
// earlier pointer, while records already made keep theirs.
std::shared_ptr<GuiGraphics> GetGuiGraphics(const Graphics& g) {
  static const std::shared_ptr<GuiGraphics> gui = std::make_shared<GuiGraphics>();
  gui->CopyStateFrom(g);
  return gui;
}

}  // namespace Kit
