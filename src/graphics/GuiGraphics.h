#pragma once

#include <memory>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/GuiDrawRecord.h"

namespace Kit {

// The draw context of interface parts. While the widget tree is drawn it
// records what is submitted instead of drawing it; the frame then replays
// the records after the whole tree, so interface parts always lie on top.
class GuiGraphics : public Graphics {
 public:
  GuiGraphics() = default;
  ~GuiGraphics() override;

  void SubmitText(const std::wstring& text, float x, float y, int justification,
                  const KitTransform2D* transform) override;
  void SubmitImageTransformed(Image* image, const KitMatrix3* matrix,
                              const DrawParams* params) override;
  void SubmitImage(Image* image, float x, float y, const DrawParams* params) override;
  void SubmitFillRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) override;
  void SubmitRect(float x, float y, float w, float h, std::uint32_t color) override;
  void SubmitLine(float x1, float y1, float x2, float y2, std::uint32_t color) override;
  void SubmitImageInstances(Image* image, ImageInstance* records, int count) override;
  void SubmitImageRects(Image* image, ImageRect* records, int count) override;
  bool IsImmediate() override { return mImmediate; }

  // A new record carrying the current state.
  GuiDrawRecord& AddRecord();
  void Clear() { mRecords.clear(); }
  // Draws every record in order, each under its own state, then drops them;
  // the context's own state is the same afterwards.
  void Replay();

  void CopyStateFrom(const Graphics& g) { mState = g.GetState(); }
  const std::vector<GuiDrawRecord>& GetRecords() const { return mRecords; }

 private:
  void ApplyRecordState(const GuiDrawRecord& record);
  void SubmitRecord(GuiDrawRecord& record);

  std::vector<GuiDrawRecord> mRecords;
  bool mImmediate = false;
  bool mReplaying = false;
};

// The one GUI context, made on first use, with the state of g copied in.
std::shared_ptr<GuiGraphics> GetGuiGraphics(const Graphics& g);

}  // namespace Kit
