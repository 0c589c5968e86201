/*
 * Turns lines, rectangles, images and materials into vertices and passes them to the backend's
 * draw operations. A filled, image or material draw first sets its device state through a Prepare
 * function, then hands over one quad or a batch built in mVertexPool. The same class keeps the
 * clip rectangle, the projection matrices and the per-frame texture counts, and cuts triangles
 * against the clip rectangle on the CPU. The vertex pool, line buffer and clip buffers are members
 * reused from call to call, so their contents last only until the next use.
 */
#include "Renderer/RendererCommon.h"

#include "Renderer/Image.h"
#include "app/core/ILogicalScreen.h"
#include "app/core/System.h"

#include <cmath>

namespace Kit {
namespace {

// Half width of the band that counts as lying on an edge line. Since a crossed edge runs from
// beyond +0.01 to beyond -0.01, the divisor da - db in the clipper stays above 0.02 and is never
// zero.
constexpr float kOnLine = 0.01f;
// kOnEdge belongs to neither side, so a vertex on the line never makes its edges count as crossed.
enum : std::uint8_t { kOutside = 0, kInside = 1, kOnEdge = 2 };

// Signed distance of a vertex from one edge line of the clip rectangle
// (0 top, 1 right, 2 bottom, 3 left), positive inside.
float EdgeDistance(const TRect<float>& clip, int edge, const RenderVertex& v) {
  switch (edge) {
    case 0:
      return v.y - clip.y;
    case 1:
      return clip.x + clip.w - v.x;
    case 2:
      return clip.y + clip.h - v.y;
    default:
      return v.x - clip.x;
  }
}

// Both flags are false when all vertices lie on the line. ClipTriangles uses them to drop or keep
// the whole list without looking at single triangles.
struct EdgeSides {
  bool anyInside = false;
  bool anyOutside = false;
};

// Sorts every vertex as inside, outside or on one edge line.
EdgeSides ClassifyVertices(const TRect<float>& clip, int edge,
                           const std::vector<RenderVertex>& vertices,
                           std::vector<std::uint8_t>& classes) {
  EdgeSides sides;
  classes.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const float d = EdgeDistance(clip, edge, vertices[i]);
    classes[i] = d < -kOnLine ? kOutside : (d > kOnLine ? kInside : kOnEdge);
    sides.anyInside |= classes[i] == kInside;
    sides.anyOutside |= classes[i] == kOutside;
  }
  return sides;
}

// Appends a triangle whose vertices are given by their slots in the
// original triangle, so its winding is kept.
void AppendInOrder(std::vector<RenderVertex>& out, int first, int second, int third,
                   const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
  // The three slots must be different. With first = 2, second = 0 and third = 1, vertex a is
  // stored last although it was passed first.
  RenderVertex ordered[3];
  ordered[first] = a;
  ordered[second] = b;
  ordered[third] = c;
  out.insert(out.end(), ordered, ordered + 3);
}

// One crossed edge k (the third vertex on the line): the inside part is one
// triangle.
void ClipOneCrossing(const RenderVertex* v, const std::uint8_t* c, const bool* crossed,
                     const RenderVertex* cut, std::vector<RenderVertex>& out) {
  // Renames the corners so that the crossed edge runs from k to k2 and k3 is the vertex on the
  // line.
  const int k = crossed[0] ? 0 : (crossed[1] ? 1 : 2);
  const int k2 = (k + 1) % 3, k3 = (k + 2) % 3;
  // Whichever end of the edge is outside gives way to the cut point; the other two vertices stay
  // in their slots.
  AppendInOrder(out, k, k2, k3, c[k] == kInside ? v[k] : cut[k], c[k] == kInside ? cut[k] : v[k2],
                v[k3]);
}

// Two crossed edges meet at vertex s: inside it is one triangle, outside
// the inside quadrilateral is two.
void ClipTwoCrossings(const RenderVertex* v, const std::uint8_t* c, const bool* crossed,
                      const RenderVertex* cut, std::vector<RenderVertex>& out) {
  // The one uncrossed edge names the two vertices on the same side, and s is the remaining one. If
  // edge 0, joining vertices 0 and 1, is uncrossed, s is 2.
  const int s = !crossed[0] ? 2 : (!crossed[1] ? 0 : 1);
  // The crossed edges are (before -> s) and (s -> after).
  const int before = (s + 2) % 3, after = (s + 1) % 3;
  // cut[k] lies on the edge from k to k + 1, so cut[before] is on the edge into s and cut[s] on
  // the edge out of it.
  const RenderVertex& x1 = cut[before];
  const RenderVertex& x2 = cut[s];
  if (c[s] == kInside) {
    AppendInOrder(out, before, s, after, x1, v[s], x2);
    return;
  }
  // The quadrilateral is v[before], x1, x2, v[after], split along the line from x1 to v[after].
  AppendInOrder(out, before, s, after, v[before], x1, v[after]);
  AppendInOrder(out, before, s, after, x1, x2, v[after]);
}

// One triangle against one edge line: the part inside is appended to out.
void ClipTriangleAgainstEdge(const TRect<float>& clip, int edge, const RenderVertex* v,
                             const std::uint8_t* c, std::vector<RenderVertex>& out) {
  // Crossed edges: k joins vertex k and k + 1, one inside, one outside.
  bool crossed[3];
  // Only the entries of crossed edges are filled in.
  RenderVertex cut[3];
  int crossings = 0;
  for (int k = 0; k < 3; ++k) {
    const int k2 = (k + 1) % 3;
    crossed[k] = (c[k] == kInside && c[k2] == kOutside) || (c[k] == kOutside && c[k2] == kInside);
    if (!crossed[k]) continue;
    const float da = EdgeDistance(clip, edge, v[k]), db = EdgeDistance(clip, edge, v[k2]);
    // The distances have opposite signs, so the fraction lies between 0 and 1: da = 30 and db =
    // -10 give 30 / 40 = 0.75 of the way from v[k].
    cut[k] = RendererCommon::LerpVertex(v[k], v[k2], da / (da - db));
    ++crossings;
  }
  if (crossings == 0) {
    // Nothing crosses the line: the triangle is wholly on one side. Without
    // an inside vertex it lies outside or on the line itself.
    if (c[0] == kInside || c[1] == kInside || c[2] == kInside) out.insert(out.end(), v, v + 3);
  } else if (crossings == 1) {
    ClipOneCrossing(v, c, crossed, cut, out);
  } else {
    // Exactly two crossings: three would need inside and outside to alternate around three
    // vertices, which cannot happen.
    ClipTwoCrossings(v, c, crossed, cut, out);
  }
}

// Stores the colour in both channel orders, so the same vertex serves the Direct3D and the OpenGL
// backends.
LineVertex MakeLineVertex(float x, float y, float z, std::uint32_t color) {
  LineVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.color = color;
  v.colorSwapped = RendererCommon::SwapRedBlue(color);
  return v;
}

}  // namespace

// The pool gets its size here and the batch functions index it without growing it, so kBatchQuads
// * 6 vertices must fit in kPoolCapacity.
RendererCommon::RendererCommon()
    : mDefaultCorners(0.0f, 0.0f, 1.0f, 1.0f), mVertexPool(kPoolCapacity) {}

RendererCommon::~RendererCommon() = default;

void RendererCommon::GetViewport(int& x, int& y, int& w, int& h) {
  x = mViewportX;
  y = mViewportY;
  w = mViewportWidth;
  h = mViewportHeight;
}

// The logical screen's size wins when there is one; otherwise the application constants apply.
void RendererCommon::LogicalSize(int& w, int& h) {
  w = kAppWidth;
  h = kAppHeight;
  if (ILogicalScreen* const screen = GetLogicalScreen()) {
    w = screen->GetWidth();
    h = screen->GetHeight();
  }
}

void RendererCommon::SetClipRect(float x, float y, float w, float h) {
  mClipRect = TRect<float>(x, y, w, h);
  int appW = 0, appH = 0;
  LogicalSize(appW, appH);
  // A rectangle equal to the whole logical screen cuts nothing, so clipping is switched off for
  // it. The comparison drops fractions: an x of 0.6 counts as 0.
  mClipEnabled = !(static_cast<int>(x) == 0 && static_cast<int>(y) == 0 &&
                   static_cast<int>(w) == appW && static_cast<int>(h) == appH);
}

void RendererCommon::ResetClipRect() {
  int appW = 0, appH = 0;
  LogicalSize(appW, appH);
  mClipRect = TRect<float>(0.0f, 0.0f, static_cast<float>(appW), static_cast<float>(appH));
  mClipEnabled = false;
}

void RendererCommon::DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color) {
  DrawLine(KitVector2(x1, y1), KitVector2(x2, y2), color);
}

// The vertices live on this stack frame, so DrawLines must be done with them when it returns.
void RendererCommon::DrawLine(KitVector2 from, KitVector2 to, std::uint32_t color) {
  LineVertex v[2] = {MakeLineVertex(from.x, from.y, 0.0f, color),
                     MakeLineVertex(to.x, to.y, 0.0f, color)};
  DrawLines(v, 2);
}

void RendererCommon::DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                                std::uint32_t color) {
  DrawLine3D(KitVector3(x1, y1, z1), KitVector3(x2, y2, z2), color);
}

void RendererCommon::DrawLine3D(KitVector3 from, KitVector3 to, std::uint32_t color) {
  LineVertex v[2] = {MakeLineVertex(from.x, from.y, from.z, color),
                     MakeLineVertex(to.x, to.y, to.z, color)};
  DrawLines3D(v, 2);
}

// Walks the corners clockwise from the top left and emits each side as its own pair of vertices.
// The modulo closes the outline: side 3 joins corner 3 to corner 0.
void RendererCommon::DrawRect(float x, float y, float w, float h, std::uint32_t color) {
  const KitVector2 c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  LineVertex v[8];
  for (int i = 0; i < 4; ++i) {
    v[i * 2] = MakeLineVertex(c[i].x, c[i].y, 0.0f, color);
    v[i * 2 + 1] = MakeLineVertex(c[(i + 1) % 4].x, c[(i + 1) % 4].y, 0.0f, color);
  }
  DrawLines(v, 8);
}

// Here the rectangle is centred on the matrix origin, whereas the overload with x and y starts at
// its top left corner.
void RendererCommon::DrawRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) {
  if (!matrix) return;
  KitVector2 c[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  for (auto& p : c) p = matrix->TransformPoint(p);
  LineVertex v[8];
  for (int i = 0; i < 4; ++i) {
    v[i * 2] = MakeLineVertex(c[i].x, c[i].y, 0.0f, color);
    v[i * 2 + 1] = MakeLineVertex(c[(i + 1) % 4].x, c[(i + 1) % 4].y, 0.0f, color);
  }
  DrawLines(v, 8);
}

// Stage 0 has to be selected before the operations and the bind, because those calls address the
// selected stage. Binding null leaves the fill without a material.
void RendererCommon::PrepareFill() {
  ApplyDefaultMaterial();
  Use2DProjection();
  SetTextureStage(0);
  SetColorOp(StageOp::Modulate);
  SetAlphaOp(StageOp::Modulate);
  BindMaterial(nullptr);
  SetBlendEnable(true);
}

void RendererCommon::PrepareImage(Image* image, bool blend) {
  ApplyDefaultMaterial();
  Use2DProjection();
  // Takes away textures that an earlier multi-stage material may have left on stages 1 and up,
  // which would otherwise blend into this image.
  UnbindTextures(1);
  SetTextureStage(0);
  BindMaterial(image);
  SetColorOp(StageOp::Modulate);
  SetAlphaOp(StageOp::Modulate);
  SetBlendEnable(blend);
}

// Leaves the stage setup to the material, starting at stage 0. The pointer is not tested here;
// both callers do that.
void RendererCommon::PrepareMaterial(Material* material) {
  ApplyDefaultMaterial();
  Use2DProjection();
  material->Bind(0);
}

// Every image draw passes this gate before it touches device state, and it is what keeps images
// from CreateHiddenImage off the screen.
bool RendererCommon::Drawable(Image* image) { return image && !image->IsDrawDisabled(); }

void RendererCommon::FillRect(float x, float y, float w, float h, std::uint32_t color) {
  PrepareFill();
  DrawFilledQuad(x, y, w, h, color);
}

void RendererCommon::FillRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) {
  if (!matrix) return;
  PrepareFill();
  DrawFilledQuadTransformed(matrix, w, h, color);
}

void RendererCommon::DrawImage(Image* image, float x, float y, std::uint32_t color) {
  if (!Drawable(image)) return;
  PrepareImage(image, true);
  DrawTexturedQuad(image, x, y, image->GetWidth(), image->GetHeight(), color,
                   image->GetTexCoords(0));
}

void RendererCommon::DrawImage(Image* image, float x, float y, const DrawParams* params) {
  if (!Drawable(image)) return;
  // Resolved ahead of PrepareImage because the blend setting comes out of the parameters. The
  // image's corners for stage 0 are dereferenced and must exist.
  ResolvedDraw d =
      ResolveDrawParams(image->GetWidth(), image->GetHeight(), *image->GetTexCoords(0), params);
  PrepareImage(image, d.blend);
  DrawTexturedQuad(image, x, y, d.width, d.height, d.color, &d.corners);
}

void RendererCommon::DrawImage(Image* image, const KitMatrix3* matrix, std::uint32_t color) {
  if (!Drawable(image) || !matrix) return;
  PrepareImage(image, true);
  DrawTexturedQuadTransformed(image, matrix, image->GetWidth(), image->GetHeight(), color,
                              image->GetTexCoords(0));
}

void RendererCommon::DrawImage(Image* image, const KitMatrix3* matrix, const DrawParams* params) {
  if (!Drawable(image) || !matrix) return;
  ResolvedDraw d =
      ResolveDrawParams(image->GetWidth(), image->GetHeight(), *image->GetTexCoords(0), params);
  PrepareImage(image, d.blend);
  DrawTexturedQuadTransformed(image, matrix, d.width, d.height, d.color, &d.corners);
}

void RendererCommon::DrawImageInstances(Image* image, ImageInstance* records, int count) {
  if (!Drawable(image) || !records || count <= 0) return;
  PrepareImage(image, true);
  DrawInstanceQuads(image->GetTexCoords(0), records, count);
}

void RendererCommon::DrawImageRects(Image* image, ImageRect* records, int count) {
  if (!Drawable(image) || !records || count <= 0) return;
  PrepareImage(image, true);
  DrawRectQuads(image->GetTexCoords(0), records, count);
}

void RendererCommon::DrawMaterial(Material* material, float x, float y, std::uint32_t color) {
  if (!material) return;
  PrepareMaterial(material);
  DrawMaterialQuad(x, y, material->GetWidth(), material->GetHeight(), color,
                   material->GetTexCoords(material->GetStageCount()));
}

void RendererCommon::DrawMaterial(Material* material, const KitMatrix3* matrix,
                                  std::uint32_t color) {
  if (!material || !matrix) return;
  PrepareMaterial(material);
  DrawMaterialQuadTransformed(matrix, material->GetWidth(), material->GetHeight(), color,
                              material->GetTexCoords(material->GetStageCount()));
}

// Draws a wire cube from -512 to 512 and a grid in the plane y = 0. The world matrix is pushed,
// set to identity and popped at the end, so the caller's matrix survives.
void RendererCommon::DrawDebugGrid() {
  PushWorldMatrix();
  const cMatrix4x4 identity;
  SetWorldMatrix(&identity);
  const float e = 512.0f;
  const KitVector3 corner[8] = {{-e, -e, -e}, {e, -e, -e}, {e, e, -e}, {-e, e, -e},
                                {-e, -e, e},  {e, -e, e},  {e, e, e},  {-e, e, e}};
  // Four edges of the face at -e, four of the face at +e, then the four that join them.
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& edge : edges) DrawLine3D(corner[edge[0]], corner[edge[1]], 0xFFFFFFFFu);
  int n = 0;
  for (int i = 0; i < 128; ++i) {
    // Lines stand 8 units apart, from -512 to -512 + 8 * 127 = 504. The two loops together write
    // 128 * 2 * 2 = 512 vertices, which mLineVertices must be able to hold.
    const float p = -512.0f + 8.0f * static_cast<float>(i);
    mLineVertices[n++] = MakeLineVertex(p, 0.0f, -e, 0xFF0000A0u);
    mLineVertices[n++] = MakeLineVertex(p, 0.0f, e, 0xFF0000A0u);
  }
  for (int i = 0; i < 128; ++i) {
    const float p = -512.0f + 8.0f * static_cast<float>(i);
    mLineVertices[n++] = MakeLineVertex(-e, 0.0f, p, 0xFF0000A0u);
    mLineVertices[n++] = MakeLineVertex(e, 0.0f, p, 0xFF0000A0u);
  }
  DrawLines3D(mLineVertices, n);
  PopWorldMatrix();
}

void RendererCommon::SetProjectionMatrix(const cMatrix4x4* matrix) {
  if (!matrix) return;
  mCurrentProjection = *matrix;
  // Mode 0 marks a matrix that is neither the stored 2D nor the stored 3D one, so the next
  // Use2DProjection or Use3DProjection sets its own again.
  mProjectionMode = 0;
}

void RendererCommon::ResetFrameStats() {
  mFrameTextureBytes = 0;
  mFrameSharedTextures = 0;
}

// The caller keeps lastCountedFrame with the texture, so a texture adds its bytes once per frame
// number however often it is drawn.
void RendererCommon::CountTextureUse(int& lastCountedFrame, int dataSize, bool shared) {
  if (lastCountedFrame == mFrameNumber) return;
  lastCountedFrame = mFrameNumber;
  mFrameTextureBytes += dataSize;
  if (shared) ++mFrameSharedTextures;
}

// Maps x from 0..w to -1..1 and y from 0..h to 1..-1, so that y grows downwards. With w = 800, x =
// 800 gives 800 * 2 / 800 - 1 = 1. The matrix is only stored; a size of zero or less keeps the
// previous one.
bool RendererCommon::SetOrthoProjection(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  const float n = 0.0f, f = 1.0f;
  cMatrix4x4 m;
  m.m[0] = 2.0f / static_cast<float>(w);
  m.m[5] = -2.0f / static_cast<float>(h);
  m.m[10] = 1.0f / (n - f);
  m.m[12] = -1.0f;
  m.m[13] = 1.0f;
  m.m[14] = n / (n - f);
  m.m[15] = 1.0f;
  mOrthoProjection = m;
  return true;
}

bool RendererCommon::SetPerspectiveProjection(float fovY, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  const float n = 0.0f, f = 1.0f;
  // fovY is the full vertical angle in radians, and k / s is the cotangent of its half. A quarter
  // turn at 800 by 600 gives m[5] = 1 and m[0] = 0.75. A sine near zero is refused because it is a
  // divisor.
  const float s = std::sin(fovY / 2.0f), k = std::cos(fovY / 2.0f);
  if (std::fabs(s) < 0.001f || f == n) return false;
  const float a = static_cast<float>(w) / static_cast<float>(h);
  const float q = f / (f - n);
  cMatrix4x4 m;
  m.m[0] = k / s / a;
  m.m[5] = k / s;
  m.m[10] = q;
  // Copies view depth into w, which the perspective divide then uses.
  m.m[11] = 1.0f;
  m.m[14] = -n * q;
  m.m[15] = 0.0f;
  mPerspectiveProjection = m;
  return true;
}

void RendererCommon::Use2DProjection() {
  if (mProjectionMode == 1) return;
  SetProjectionMatrix(&mOrthoProjection);
  // Must follow the call above, since SetProjectionMatrix sets the mode back to 0.
  mProjectionMode = 1;
}

void RendererCommon::Use3DProjection() {
  if (mProjectionMode == 2) return;
  SetProjectionMatrix(&mPerspectiveProjection);
  mProjectionMode = 2;
}

void RendererCommon::ReapplyProjection() {
  // A copy, because SetProjectionMatrix assigns to mCurrentProjection and should not be handed its
  // own target.
  const cMatrix4x4 current = mCurrentProjection;
  SetProjectionMatrix(&current);
}

// Builds a left-handed view matrix with z pointing from the eye to the target. The axes fill the
// columns, and the negated dot products move the eye to the origin. Eye and target must differ,
// and up must not be parallel to the view direction, or an axis has no length.
void RendererCommon::MakeLookAt(cMatrix4x4& out, const KitVector3& eye, const KitVector3& target,
                                const KitVector3& up) {
  KitVector3 z = target - eye;
  z.Normalize();
  KitVector3 x = up.Cross(z);
  x.Normalize();
  const KitVector3 y = z.Cross(x);
  out = cMatrix4x4();
  out.m[0] = x.x, out.m[1] = y.x, out.m[2] = z.x, out.m[3] = 0.0f;
  out.m[4] = x.y, out.m[5] = y.y, out.m[6] = z.y, out.m[7] = 0.0f;
  out.m[8] = x.z, out.m[9] = y.z, out.m[10] = z.z, out.m[11] = 0.0f;
  out.m[12] = -x.Dot(eye), out.m[13] = -y.Dot(eye), out.m[14] = -z.Dot(eye), out.m[15] = 1.0f;
}

void RendererCommon::BuildQuad(RenderVertex* out, float x, float y, float w, float h,
                               std::uint32_t color, const FQuad* corners) {
  const KitVector2 pos[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  // Two triangles, 0-1-3 and 1-2-3, share the diagonal from 1 to 3 and have the same winding. The
  // texture corners must follow the order of the positions: top left, top right, bottom right,
  // bottom left.
  static constexpr int kOrder[6] = {0, 1, 3, 1, 2, 3};
  const std::uint32_t swapped = SwapRedBlue(color);
  for (int i = 0; i < 6; ++i) {
    const int c = kOrder[i];
    out[i] =
        RenderVertex{pos[c].x, pos[c].y, 0.0f, color, (*corners)[c].x, (*corners)[c].y, swapped};
  }
}

void RendererCommon::BuildQuadTransformed(RenderVertex* out, const KitMatrix3* matrix, float w,
                                          float h, std::uint32_t color, const FQuad* corners) {
  // The quad is laid out around the origin first, so the matrix rotates and scales it about its
  // centre.
  KitVector2 pos[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  for (auto& p : pos) p = matrix->TransformPoint(p);
  static constexpr int kOrder[6] = {0, 1, 3, 1, 2, 3};
  const std::uint32_t swapped = SwapRedBlue(color);
  for (int i = 0; i < 6; ++i) {
    const int c = kOrder[i];
    out[i] =
        RenderVertex{pos[c].x, pos[c].y, 0.0f, color, (*corners)[c].x, (*corners)[c].y, swapped};
  }
}

// Carries a source rectangle in 0..1 space through the image's corners, so batched records also
// work on an atlas region.
FQuad RendererCommon::MapRectToQuad(const FQuad& corners, float x, float y, float w, float h) {
  return corners.MapInto(FQuad(x, y, w, h));
}

// Fills the pool from its start and submits whenever kBatchQuads quads are ready. With kBatchQuads
// + 1 records submit runs twice, the second time with 6 vertices. The pool is overwritten after
// each submit, so the sink must use up or copy the vertices before it returns.
void RendererCommon::BatchInstanceQuads(const FQuad* corners, const ImageInstance* records,
                                        int count, const TriangleSink& submit) {
  int quads = 0;
  for (int i = 0; i < count; ++i) {
    const ImageInstance& r = records[i];
    const FQuad mapped = MapRectToQuad(*corners, r.srcX, r.srcY, r.srcW, r.srcH);
    BuildQuadTransformed(&mVertexPool[static_cast<size_t>(quads) * 6], &r.transform, r.width,
                         r.height, r.color, &mapped);
    if (++quads == kBatchQuads) {
      submit(mVertexPool.data(), quads * 6);
      quads = 0;
    }
  }
  if (quads > 0) submit(mVertexPool.data(), quads * 6);
}

void RendererCommon::BatchRectQuads(const FQuad* corners, const ImageRect* records, int count,
                                    const TriangleSink& submit) {
  int quads = 0;
  for (int i = 0; i < count; ++i) {
    const ImageRect& r = records[i];
    const FQuad mapped = MapRectToQuad(*corners, r.srcX, r.srcY, r.srcW, r.srcH);
    BuildQuad(&mVertexPool[static_cast<size_t>(quads) * 6], r.x, r.y, r.width, r.height, r.color,
              &mapped);
    if (++quads == kBatchQuads) {
      submit(mVertexPool.data(), quads * 6);
      quads = 0;
    }
  }
  // Sends the remainder; a count that is an exact multiple of kBatchQuads leaves none, and no
  // empty batch goes out.
  if (quads > 0) submit(mVertexPool.data(), quads * 6);
}

// The comparisons are exact, so even a tiny rotation or scale gives false.
bool RendererCommon::IsPureTranslation(const KitMatrix3& m) {
  // Rows first: m00 m01 m02 / m10 m11 m12 / m20 m21 m22 are the stored
  // elements 0..8; the third row holds the free translation.
  return m.m[0] == 1.0f && m.m[1] == 0.0f && m.m[3] == 0.0f && m.m[4] == 1.0f && m.m[2] == 0.0f &&
         m.m[5] == 0.0f && m.m[8] == 1.0f;
}

// Alpha and green stay in place while the outer two colour bytes trade places: 0xFF112233 becomes
// 0xFF332211. Applying it twice gives the input back.
std::uint32_t RendererCommon::SwapRedBlue(std::uint32_t c) {
  return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
}

// Writes four floats in the order alpha, red, green, blue, so 0x80FF0000 gives about 0.502, 1, 0,
// 0.
void RendererCommon::ColorToFloats(std::uint32_t c, float* out) {
  out[0] = static_cast<float>(c >> 24) / 255.0f;
  out[1] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
  out[2] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
  out[3] = static_cast<float>(c & 0xFF) / 255.0f;
}

// Blends each byte on its own and drops the fraction: from 0 to 255 at t = 0.5 gives 127. t should
// lie in 0..1, since the mask would wrap a result outside the byte range.
std::uint32_t RendererCommon::LerpColor(std::uint32_t a, std::uint32_t b, float t) {
  std::uint32_t r = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    const float ca = static_cast<float>((a >> sh) & 0xFF),
                cb = static_cast<float>((b >> sh) & 0xFF);
    r |= (static_cast<std::uint32_t>(static_cast<int>(ca + (cb - ca) * t)) & 0xFFu) << sh;
  }
  return r;
}

RenderVertex RendererCommon::LerpVertex(const RenderVertex& a, const RenderVertex& b, float t) {
  RenderVertex v;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  // Cut points are flat, like the quads built here, which have z = 0 as well.
  v.z = 0.0f;
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  v.color = LerpColor(a.color, b.color, t);
  v.colorSwapped = LerpColor(a.colorSwapped, b.colorSwapped, t);
  return v;
}

// Cuts the list against the four edges in turn, each pass reading what the previous one wrote.
// Returns true when out differs from the input because something was cut or dropped; no triangles
// at all also gives true with an empty out. One pass turns a triangle into two at most.
bool RendererCommon::ClipTriangles(const RenderVertex* vertices, int triangles,
                                   std::vector<RenderVertex>& out) {
  std::vector<RenderVertex>* in = &mClipWork;
  std::vector<RenderVertex>* next = &mClipSwap;
  in->assign(vertices, vertices + static_cast<size_t>(triangles) * 3);
  bool clipped = false;
  for (int edge = 0; edge < 4; ++edge) {
    const EdgeSides sides = ClassifyVertices(mClipRect, edge, *in, mClipClasses);
    // With no vertex inside this one edge, nothing can be visible, and the remaining edges need no
    // test.
    if (!sides.anyInside) {
      out.clear();
      return true;
    }
    if (!sides.anyOutside) continue;
    clipped = true;
    next->clear();
    for (size_t t = 0; t < in->size(); t += 3)
      ClipTriangleAgainstEdge(mClipRect, edge, &(*in)[t], &mClipClasses[t], *next);
    // Swaps the pointers only, so both buffers keep their storage for later passes and calls.
    std::swap(in, next);
  }
  // Filled even when nothing was cut, so the caller can draw from out in either case.
  out = *in;
  return clipped;
}

}  // namespace Kit
