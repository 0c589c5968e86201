/*
 * Methods that act append a RendererCall through Record, and those with state to remember then
 * store it for the getters. Draw calls copy the arrays, matrices and parameters behind their
 * pointers, so a test can look at them after the caller's data is gone; images and materials are
 * kept as bare addresses. Overloads get op names of their own by suffix, such as DrawImageM for a
 * matrix and DrawImageP for parameters. BeginFrame and EndFrame go through Lock and Unlock, so an
 * empty frame leaves four entries.
 */
#include "support/RecordingRenderer.h"

#include <algorithm>

#include "Renderer/NullCombiner.h"
#include "Renderer/NullImage.h"

namespace KitTest {

namespace {
// A double holds any 32-bit integer exactly, so colours survive the trip: 0xFFFFFFFF is stored as
// 4294967295.
std::vector<double> ColorOnly(std::uint32_t color) { return {static_cast<double>(color)}; }
}  // namespace

// The returned reference points into mCalls so that the caller can fill in pointers and copies.
// Use it before the next Record, which may move the elements.
RendererCall& RecordingRenderer::Record(const std::string& op, std::vector<double> numbers) {
  RendererCall call;
  call.op = op;
  call.numbers = std::move(numbers);
  mCalls.push_back(std::move(call));
  return mCalls.back();
}

std::vector<std::string> RecordingRenderer::Ops() const {
  std::vector<std::string> ops;
  ops.reserve(mCalls.size());
  for (const RendererCall& call : mCalls) ops.push_back(call.op);
  return ops;
}

int RecordingRenderer::CountOf(const std::string& op) const {
  // The whole name has to match: counting "DrawImage" leaves out the calls logged as "DrawImageM".
  return static_cast<int>(std::count_if(mCalls.begin(), mCalls.end(),
                                        [&](const RendererCall& c) { return c.op == op; }));
}

const RendererCall* RecordingRenderer::Last(const std::string& op) const {
  // Searching from the back finds the newest match first. The pointer refers into mCalls, so it
  // goes stale when another call is recorded or the list is cleared.
  for (auto it = mCalls.rbegin(); it != mCalls.rend(); ++it) {
    if (it->op == op) return &*it;
  }
  return nullptr;
}

void RecordingRenderer::SetVirtualSize(float w, float h) {
  // Floats widen to double without rounding, so 0.1f is logged as the float's own value, which is
  // not equal to the double literal 0.1.
  Record("SetVirtualSize", {w, h});
  mVirtualSize = {w, h};
}

void RecordingRenderer::SetVirtualScale(float sx, float sy) {
  Record("SetVirtualScale", {sx, sy});
  mVirtualScale = {sx, sy};
}

void RecordingRenderer::SetViewport(int x, int y, int w, int h) {
  Record("SetViewport", {double(x), double(y), double(w), double(h)});
  mViewport[0] = x;
  mViewport[1] = y;
  mViewport[2] = w;
  mViewport[3] = h;
}

void RecordingRenderer::GetViewport(int& x, int& y, int& w, int& h) {
  x = mViewport[0];
  y = mViewport[1];
  w = mViewport[2];
  h = mViewport[3];
}

void RecordingRenderer::SetFullscreen(bool fullscreen, int w, int h) {
  // The size is found only in the log; neither the virtual size nor the viewport follows it.
  Record("SetFullscreen", {double(fullscreen), double(w), double(h)});
  mFullscreen = fullscreen;
}

void RecordingRenderer::SetVSync(bool on) {
  Record("SetVSync", {double(on)});
  mVSync = on;
}

void RecordingRenderer::SetPixelSnap(bool on) {
  Record("SetPixelSnap", {double(on)});
  mPixelSnap = on;
}

void RecordingRenderer::SetClipRect(float x, float y, float w, float h) {
  Record("SetClipRect", {x, y, w, h});
  mClip = Kit::TRect<float>(x, y, w, h);
}

void RecordingRenderer::ResetClipRect() {
  Record("ResetClipRect", {});
  // GetClipRect then answers a default-built rectangle, the same as before any clip was set.
  mClip = Kit::TRect<float>();
}

bool RecordingRenderer::BeginFrame() {
  Record("BeginFrame", {});
  // Lock logs itself too, so the sequence reads BeginFrame, Lock, and the depth stays raised until
  // EndFrame.
  Lock();
  return true;
}

bool RecordingRenderer::EndFrame() {
  Record("EndFrame", {});
  // Logged after EndFrame, so a comparison of Ops() has to expect EndFrame, Unlock in that order.
  Unlock();
  return true;
}

bool RecordingRenderer::Init(Kit::OsData* data, int w, int h) {
  // The data pointer is kept as the call's object, for comparing by address.
  Record("Init", {double(w), double(h)}).object = data;
  return true;
}

bool RecordingRenderer::Shutdown() {
  Record("Shutdown", {});
  return true;
}

void RecordingRenderer::DrawLines(Kit::LineVertex* vertices, int count) {
  RendererCall& call = Record("DrawLines", {double(count)});
  // A null array or a count of zero or less leaves lines empty, while numbers still shows the
  // count as it was passed.
  if (vertices && count > 0) call.lines.assign(vertices, vertices + count);
}

void RecordingRenderer::DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color) {
  Record("DrawLine", {x1, y1, x2, y2, double(color)});
}

void RecordingRenderer::DrawLine(Kit::KitVector2 from, Kit::KitVector2 to, std::uint32_t color) {
  // The V suffix tells this overload from the one with four floats; the numbers have the same
  // order in both.
  Record("DrawLineV", {from.x, from.y, to.x, to.y, double(color)});
}

void RecordingRenderer::DrawLines3D(Kit::LineVertex* vertices, int count) {
  RendererCall& call = Record("DrawLines3D", {double(count)});
  if (vertices && count > 0) call.lines.assign(vertices, vertices + count);
}

void RecordingRenderer::DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                                   std::uint32_t color) {
  Record("DrawLine3D", {x1, y1, z1, x2, y2, z2, double(color)});
}

void RecordingRenderer::DrawLine3D(Kit::KitVector3 from, Kit::KitVector3 to, std::uint32_t color) {
  Record("DrawLine3DV", {from.x, from.y, from.z, to.x, to.y, to.z, double(color)});
}

void RecordingRenderer::DrawRect(const Kit::KitMatrix3* matrix, float w, float h,
                                 std::uint32_t color) {
  RendererCall& call = Record("DrawRectM", {w, h, double(color)});
  // The flag tells a null matrix from a real one, since the matrix field holds a default value
  // when nothing was copied.
  call.hasMatrix = matrix != nullptr;
  if (matrix) call.matrix = *matrix;
}

void RecordingRenderer::DrawRect(float x, float y, float w, float h, std::uint32_t color) {
  Record("DrawRect", {x, y, w, h, double(color)});
}

void RecordingRenderer::FillRect(const Kit::KitMatrix3* matrix, float w, float h,
                                 std::uint32_t color) {
  RendererCall& call = Record("FillRectM", {w, h, double(color)});
  call.hasMatrix = matrix != nullptr;
  if (matrix) call.matrix = *matrix;
}

void RecordingRenderer::FillRect(float x, float y, float w, float h, std::uint32_t color) {
  Record("FillRect", {x, y, w, h, double(color)});
}

void RecordingRenderer::DrawImageInstances(Kit::Image* image, Kit::ImageInstance* records,
                                           int count) {
  RendererCall& call = Record("DrawImageInstances", {double(count)});
  call.object = image;
  // Copied at once, so the caller may reuse its record buffer for the next batch without changing
  // what was logged.
  if (records && count > 0) call.instances.assign(records, records + count);
}

void RecordingRenderer::DrawImageRects(Kit::Image* image, Kit::ImageRect* records, int count) {
  RendererCall& call = Record("DrawImageRects", {double(count)});
  call.object = image;
  if (records && count > 0) call.rects.assign(records, records + count);
}

void RecordingRenderer::DrawImage(Kit::Image* image, const Kit::KitMatrix3* matrix,
                                  std::uint32_t color) {
  RendererCall& call = Record("DrawImageM", ColorOnly(color));
  call.object = image;
  call.hasMatrix = matrix != nullptr;
  if (matrix) call.matrix = *matrix;
}

void RecordingRenderer::DrawImage(Kit::Image* image, const Kit::KitMatrix3* matrix,
                                  const Kit::DrawParams* params) {
  RendererCall& call = Record("DrawImageMP", {});
  call.object = image;
  call.hasMatrix = matrix != nullptr;
  if (matrix) call.matrix = *matrix;
  // Matrix and parameters are checked separately, as either may be null without the other.
  call.hasParams = params != nullptr;
  if (params) call.params = *params;
}

void RecordingRenderer::DrawImage(Kit::Image* image, float x, float y, std::uint32_t color) {
  Record("DrawImage", {x, y, double(color)}).object = image;
}

void RecordingRenderer::DrawImage(Kit::Image* image, float x, float y,
                                  const Kit::DrawParams* params) {
  RendererCall& call = Record("DrawImageP", {x, y});
  call.object = image;
  call.hasParams = params != nullptr;
  if (params) call.params = *params;
}

void RecordingRenderer::DrawMaterial(Kit::Material* material, const Kit::KitMatrix3* matrix,
                                     std::uint32_t color) {
  RendererCall& call = Record("DrawMaterialM", ColorOnly(color));
  call.object = material;
  call.hasMatrix = matrix != nullptr;
  if (matrix) call.matrix = *matrix;
}

void RecordingRenderer::DrawMaterial(Kit::Material* material, float x, float y,
                                     std::uint32_t color) {
  Record("DrawMaterial", {x, y, double(color)}).object = material;
}

bool RecordingRenderer::SetRenderTarget(Kit::Image* image) {
  // The target is remembered only in this entry; null is logged as a null object, and the answer
  // is true in both cases.
  Record("SetRenderTarget", {}).object = image;
  return true;
}

void RecordingRenderer::SetClearColor(std::uint32_t color) {
  Record("SetClearColor", ColorOnly(color));
  mClearColor = color;
}

void RecordingRenderer::SetBlendColor(std::uint32_t color) {
  Record("SetBlendColor", ColorOnly(color));
  mBlendColor = color;
}

void RecordingRenderer::SetAlphaRef(std::uint8_t ref) {
  Record("SetAlphaRef", {double(ref)});
  mAlphaRef = ref;
}

void RecordingRenderer::SetBlendFunc(int src, int dst) {
  // Logged before the check, so a rejected pair still shows in the calls while GetBlendFunc goes
  // on answering the old one. One bad code is enough to drop both.
  Record("SetBlendFunc", {double(src), double(dst)});
  // Codes beyond the table change nothing, as on every backend.
  if (!Kit::BlendFactor::IsValid(src) || !Kit::BlendFactor::IsValid(dst)) return;
  mSrcBlend = src;
  mDstBlend = dst;
}

void RecordingRenderer::GetBlendFunc(int& src, int& dst) {
  src = mSrcBlend;
  dst = mDstBlend;
}

void RecordingRenderer::SetFillMode(int mode) {
  Record("SetFillMode", {double(mode)});
  mFillMode = mode;
}

bool RecordingRenderer::SetTextureStage(int stage) {
  Record("SetTextureStage", {double(stage)});
  // Stages 0 to 7 are accepted: 7 gives true, 8 and -1 give false, and the call is logged either
  // way.
  return stage >= 0 && stage < 8;
}

void RecordingRenderer::BindMaterial(Kit::Material* material) {
  Record("BindMaterial", {}).object = material;
}

void RecordingRenderer::PopWorldMatrix() {
  Record("PopWorldMatrix", {});
  // The last matrix stays, because GetWorldMatrix, SetWorldMatrix and PushWorldMatrix all use
  // back(), which needs an element. An extra pop is logged but changes nothing.
  if (mWorld.size() > 1) mWorld.pop_back();
}

void RecordingRenderer::PushWorldMatrix() {
  Record("PushWorldMatrix", {});
  // Copying the top keeps the current transform in force until SetWorldMatrix replaces it.
  mWorld.push_back(mWorld.back());
}

void RecordingRenderer::SetViewMatrix(const cMatrix4x4* matrix) {
  Record("SetViewMatrix", {});
  // The values go to mView and not into the log entry, so a test reads them through GetViewMatrix.
  // Null keeps the earlier matrix.
  if (matrix) mView = *matrix;
}

void RecordingRenderer::SetProjectionMatrix(const cMatrix4x4* matrix) {
  Record("SetProjectionMatrix", {});
  if (matrix) mProjection = *matrix;
}

void RecordingRenderer::SetWorldMatrix(const cMatrix4x4* matrix) {
  Record("SetWorldMatrix", {});
  // Replaces the top alone; matrices below it come back unchanged with PopWorldMatrix.
  if (matrix) mWorld.back() = *matrix;
}

std::shared_ptr<Kit::Image> RecordingRenderer::CreateImage() {
  Record("CreateImage", {});
  return std::make_shared<Kit::NullImage>();
}

std::shared_ptr<Kit::Combiner> RecordingRenderer::CreateCombiner() {
  Record("CreateCombiner", {});
  return std::make_shared<Kit::NullCombiner>();
}

std::shared_ptr<Kit::ImageTexture> RecordingRenderer::CreateTexture() {
  Record("CreateTexture", {});
  // There is no texture to hand out, so code run against this renderer must cope with null.
  return nullptr;
}

void RecordingRenderer::Lock() {
  Record("Lock", {});
  ++mLockDepth;
}

void RecordingRenderer::Unlock() {
  Record("Unlock", {});
  // An Unlock without its Lock takes the depth below zero, which makes the imbalance visible.
  --mLockDepth;
}

}  // namespace KitTest
