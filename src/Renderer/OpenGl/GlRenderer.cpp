/*
 * Drives fixed-function OpenGL from small integer modes, which tables turn into GL enumerants. It
 * remembers what each unit and array was last given and skips repeated calls, so GL state changed
 * elsewhere has to go through the same records. BeginFrame takes the lock, selects the target and
 * sends the remembered state again; EndFrame shows the result, handles queued uploads and
 * deletions, and releases the lock. Plain quads run through building, optional snapping, clipping
 * and scaling before they are drawn, while material quads and lines take shorter paths.
 */
#include "Renderer/OpenGl/GlRenderer.h"

#include "Renderer/OpenGl/GlCombiner.h"
#include "Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/OpenGl/GlImage.h"
#include "Renderer/OpenGl/GlTexture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Kit {

static_assert(std::is_same_v<GlName, GLuint> && std::is_same_v<GlEnum, GLenum> &&
              std::is_same_v<GlInt, GLint> && std::is_same_v<GlSize, GLsizei>);

void GlRenderer::ClearColorBuffer() { glClear(GL_COLOR_BUFFER_BIT); }

void GlRenderer::ClearDepthBuffer() { glClear(GL_DEPTH_BUFFER_BIT); }

namespace {

constexpr float kPi = 3.14159265358979f;

// Takes one channel out of a packed colour: shift 24 of 0x80FFFFFF gives 128 / 255, about 0.502.
float Byte(std::uint32_t argb, int shift) {
  return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
}

// Switches a client array on or off only when the remembered state differs.
void SetClientArray(GLenum array, bool& enabled, bool on) {
  if (enabled == on) return;
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
  enabled = on;
}

// Rounds to the nearest step, so a channel split by Byte comes back unchanged; 0.5 gives 128. The
// clamp keeps out-of-range values from spilling into neighbouring channels.
std::uint32_t ToByte(float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
}

// a, then b.
cMatrix4x4 Then(cMatrix4x4 a, const cMatrix4x4& b) {
  // The first matrix was passed by value, so multiplying in place leaves the caller's copy alone.
  a *= b;
  return a;
}

std::string Upper(std::string s) {
  // The lambda takes unsigned char because toupper is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

// Fills the lookup tables and makes no GL call, so the object can exist before a context does;
// InitGl does the rest.
GlRenderer::GlRenderer() {
  const GLenum blends[10] = {GL_ZERO,      GL_ONE,
                             GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                             GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                             GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                             GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
  std::copy(blends, blends + 10, mBlendValues);
  // Operations 3 and 4 share GL_REPLACE; SendStageOp tells them apart by the order of the sources.
  const GLenum ops[5] = {GL_MODULATE, GL_ADD, GL_SUBTRACT, GL_REPLACE, GL_REPLACE};
  std::copy(ops, ops + 5, mStageOpValues);
  mAddressValues[0] = GL_REPEAT;
  mFilterValues[0] = GL_NEAREST;
  mFilterValues[1] = GL_NEAREST;
  mFilterValues[2] = GL_LINEAR;
  // The eight GL comparison enumerants are consecutive from GL_NEVER, so index 3 gives GL_LEQUAL
  // and 7 gives GL_ALWAYS.
  for (int i = 0; i < 8; ++i) mCompareValues[i] = GL_NEVER + static_cast<GLenum>(i);
  for (int u = 0; u < kMaxUnits; ++u) {
    mAppliedWrapS[u] = mAppliedWrapT[u] = AddressMode::Clamp;
    mRequestedWrapS[u] = mRequestedWrapT[u] = AddressMode::Clamp;
  }
  mLock.Init();
}

// The lock goes last, since ReleaseTextureName takes it.
GlRenderer::~GlRenderer() {
  mPlaceholder.reset();
  mReadBackFramebuffer.reset();
  mLock.Delete();
}

// GL keeps error flags until they are read, and there may be several. Emptying them first lets a
// later NoGlError speak only for the calls in between.
void GlRenderer::ClearGlError() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// Reading the flag also clears it, so a second call does not report the same error again.
bool GlRenderer::NoGlError() { return glGetError() == GL_NO_ERROR; }

// Needs a current GL context and a shared_ptr that already owns this object, because
// shared_from_this throws otherwise. Capability queries depend on the extension list, which is
// therefore read before them.
bool GlRenderer::InitGl(int w, int h) {
  // Alignment 1 means rows follow each other without padding, both in uploads and in glReadPixels.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  SetBlendFunc(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
  GetUnpackAlignment();
  // Stays at 1024 if GL reports no usable limit.
  mMaxTextureSize = 1024;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0) mMaxTextureSize = maxSize;
  SetOrthoProjection(w, h);
  SetPerspectiveProjection(mFieldOfView, w, h);
  SetClearColor(0xFF000000u);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  SetExtensionList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
  mVSync = GetSwapInterval() != 0;
  mNonPowerOfTwo = HasExtension("GL_ARB_texture_non_power_of_two");
  mFramebufferObjects = HasExtension("GL_ARB_FRAMEBUFFER_OBJECT") ||
                        HasExtension("GL_EXT_FRAMEBUFFER_OBJECT") ||
                        HasExtension("GL_OES_FRAMEBUFFER_OBJECT");
  SetUnitCount(GetMaxTextureCoords());
  mReadBackFramebuffer = std::make_shared<GlFramebuffer>();
  mReadBackFramebuffer->Create(shared_from_this());
  BuildPlaceholder();
  return true;
}

// Splits the list at blanks and stores the names in upper case. Runs of blanks add no empty
// entries, and a null list counts as empty.
void GlRenderer::SetExtensionList(const char* extensions) {
  mExtensions.clear();
  const std::string all = extensions ? extensions : "";
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t blank = all.find(' ', start);
    const std::size_t end = blank == std::string::npos ? all.size() : blank;
    if (end > start) mExtensions.push_back(Upper(all.substr(start, end - start)));
    start = end + 1;
  }
}

// Compares whole names without regard to case, so a name that is merely the start of a longer one
// does not match.
bool GlRenderer::HasExtension(const std::string& name) const {
  return std::find(mExtensions.begin(), mExtensions.end(), Upper(name)) != mExtensions.end();
}

// Keeps the count between 1 and kMaxUnits: 0 gives 1, 4 gives 4, and 8 or more gives kMaxUnits.
void GlRenderer::SetUnitCount(int maxTextureCoords) {
  mUnitCount = maxTextureCoords > 7 ? kMaxUnits : std::max(1, maxTextureCoords);
}

void GlRenderer::BuildPlaceholder() {
  // Red and green (RGBA bytes), so an image that never reached the device
  // stands out.
  std::vector<std::uint32_t> pixels(32 * 32);
  // The colours alternate like a chessboard: texel (0, 0) is green, (0, 1) and (1, 0) are red.
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j)
      pixels[static_cast<size_t>(i) * 32 + j] = (i + j) % 2 ? 0xFF0000FFu : 0xFF00FF00u;
  mPlaceholder = std::make_shared<GlTexture>();
  mPlaceholder->SetSelf(mPlaceholder);
  mPlaceholder->AdoptPixels(pixels, 32, 32);
  mPlaceholder->UploadPixels();
}

// Has to run while the renderer is still owned and its context current: GlFramebuffer reaches the
// renderer through a weak pointer, which no longer locks once destruction has begun, and then
// deletes nothing.
void GlRenderer::ReleaseGlObjects() {
  mPlaceholder.reset();
  mReadBackFramebuffer.reset();
}

// Asks GL only between frames and with a current context; otherwise the last known value is
// returned.
int GlRenderer::GetUnpackAlignment() {
  if (!mFrameStarted && HasCurrentContext()) {
    GLint alignment = mUnpackAlignment;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    mUnpackAlignment = alignment;
  }
  return mUnpackAlignment;
}

// The flag lets drawing skip the multiplication at scale one, and it also decides whether quads
// are snapped.
void GlRenderer::SetVirtualScale(float sx, float sy) {
  mVirtualScale = KitVector2(sx, sy);
  mScaleNotOne = sx != 1.0f || sy != 1.0f;
}

void GlRenderer::SetScreenRotation(int quarterTurns) {
  mRotation = quarterTurns % 4;
  ComputeRotation();
  ReloadModelView();
}

// Turning about the origin moves the picture out of the viewport, so each turn is followed by a
// shift back. For a half turn at 800 by 600, (0, 0) stays under the flip and then lands on (800,
// 600). The shifts use the viewport size, so this must run again when that changes.
void GlRenderer::ComputeRotation() {
  const float w = static_cast<float>(mViewportWidth), h = static_cast<float>(mViewportHeight);
  switch (mRotation) {
    case 0:
      mRotationMatrix = cMatrix4x4();
      break;
    case 1:
      mRotationMatrix =
          Then(cMatrix4x4::RotationZ(-kPi / 2), cMatrix4x4::Translation(0.0f, h, 0.0f));
      break;
    case 2: {
      cMatrix4x4 flip;
      flip.Scaling(-1.0f, -1.0f, 1.0f);
      mRotationMatrix = Then(flip, cMatrix4x4::Translation(w, h, 0.0f));
      break;
    }
    case 3:
      mRotationMatrix =
          Then(cMatrix4x4::RotationZ(kPi / 2), cMatrix4x4::Translation(w, 0.0f, 0.0f));
      break;
    default:
      break;
  }
}

// Vertices pass through world, view and screen rotation in that order, and last through the z
// flip, because GL applies the matrix multiplied in last first. The flip puts positive depth in
// front of a GL eye, which looks down negative z. The matrix mode is left at GL_MODELVIEW.
void GlRenderer::ReloadModelView() {
  mModelView = Then(Then(mWorld, mView), *mRotationInUse);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glScalef(1.0f, 1.0f, -1.0f);
  glMultMatrixf(mModelView.m);
}

// The size is stored before ComputeRotation, which reads it. The values are also what EndFrame
// restores after a render target.
void GlRenderer::SetViewport(int x, int y, int w, int h) {
  mViewportX = x;
  mViewportY = y;
  mViewportWidth = w;
  mViewportHeight = h;
  glViewport(x, y, w, h);
  SetOrthoProjection(w, h);
  ComputeRotation();
  ReloadModelView();
  SetProjectionMatrix(&mOrthoProjection);
}

void GlRenderer::SetVSync(bool on) {
  if (on == mVSync) return;
  SwapInterval(on ? 1 : 0);
  // Asks what took effect rather than trusting the request; if the interval was not changed, the
  // next call tries again.
  mVSync = GetSwapInterval() != 0;
}

// Returns false without locking if a frame is already open. On success the lock stays held until
// EndFrame, so the two must be paired.
bool GlRenderer::BeginFrame() {
  if (mFrameStarted) return false;
  Lock();
  const auto target = mRenderTarget.lock();
  // An expired or unset target casts to null and the frame goes to the window.
  if (auto* image = dynamic_cast<GlImage*>(target.get())) {
    image->BeginRenderTarget();
    glViewport(0, 0, image->GetWidthInt(), image->GetHeightInt());
  } else {
    ResetClipRect();
  }
  ClearColorBuffer();
  ReloadModelView();
  mFrameStarted = true;
  RestoreDeviceState();
  ++mFrameNumber;
  return true;
}

// Only a window frame swaps buffers; a render target is unbound and the window's viewport put
// back. Uploads and deletions wait until drawing is finished, and the lock is released last.
bool GlRenderer::EndFrame() {
  if (!mFrameStarted) return false;
  const auto target = mRenderTarget.lock();
  if (auto* image = dynamic_cast<GlImage*>(target.get())) {
    image->EndRenderTarget();
    glViewport(mViewportX, mViewportY, mViewportWidth, mViewportHeight);
  } else {
    SwapWindowBuffers();
  }
  mFrameStarted = false;
  // A failed upload leaves the list too; the texture uploads when it is
  // next bound.
  std::vector<std::weak_ptr<GlTexture>> pending;
  // The list is emptied into a local one first, so changes to mPendingUploads during an upload
  // cannot disturb the loop.
  pending.swap(mPendingUploads);
  for (const auto& weak : pending)
    if (const auto texture = weak.lock()) texture->UploadPixels();
  // These names were released while no context was current.
  if (!mDeferredDeletions.empty()) {
    glDeleteTextures(static_cast<GLsizei>(mDeferredDeletions.size()), mDeferredDeletions.data());
    mDeferredDeletions.clear();
  }
  Unlock();
  return true;
}

// Sends the remembered state to GL again so that both agree at the start of a frame. Texture,
// filter and combine settings act on the active unit, so each unit is activated in turn and the
// former one restored.
void GlRenderer::RestoreDeviceState() {
  const int current = mCurrentUnit;
  for (int u = 0; u < mUnitCount; ++u) {
    ActiveTexture(u);
    ClearGlError();
    glBindTexture(GL_TEXTURE_2D, mBoundName[u]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    static_cast<GLint>(mFilterValues[mAppliedMin[u]]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    static_cast<GLint>(mFilterValues[mAppliedMag[u]]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    static_cast<GLint>(mAddressValues[mAppliedWrapS[u]]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    static_cast<GLint>(mAddressValues[mAppliedWrapT[u]]));
    // A null pointer on record makes the next SetTexCoordPointer call send its array again.
    mTexCoordPointer[u] = nullptr;
    SendStageOp(u, false, mColorOp[u]);
    SendStageOp(u, true, mAlphaOp[u]);
  }
  ActiveTexture(current);
  // The blend factors return to their defaults each frame, whereas blending itself stays on or off
  // as it was.
  mBlendSrc = mDefaultBlendSrc;
  mBlendDst = mDefaultBlendDst;
  glBlendFunc(mBlendValues[mBlendSrc], mBlendValues[mBlendDst]);
  if (mBlendEnabled)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // The flags must follow the three calls above, or SetClientArray would take the arrays to be on
  // and skip them.
  mColorArray = mTexCoordArray = mVertexArray = false;
  // The stored colour has alpha first, while BlendColor wants it last.
  BlendColor(mBlendColor[1], mBlendColor[2], mBlendColor[3], mBlendColor[0]);
  mVertexPointer = nullptr;
  mColorPointer = nullptr;
}

// The unit only selects the record; GL changes whichever unit is active, so callers activate it
// beforehand. An operation outside 0 to 4 is recorded but not sent. Operation 2 gives previous
// minus texture.
void GlRenderer::SendStageOp(int unit, bool alpha, int op) {
  if (alpha)
    mAlphaOp[unit] = op;
  else
    mColorOp[unit] = op;
  if (op < 0 || op > 4) return;
  // Operation 4 takes the texture as the first source, so that GL_REPLACE
  // passes it; 3 passes the previous stage, as under Direct3D.
  const GLint first = op == StageOp::SelectSecond ? GL_TEXTURE : GL_PREVIOUS;
  const GLint second = op == StageOp::SelectSecond ? GL_PREVIOUS : GL_TEXTURE;
  const GLint operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, mCombineSources[alpha ? 2 : 0], first);
  glTexEnvi(GL_TEXTURE_ENV, mCombineSources[alpha ? 3 : 1], second);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, operand);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, operand);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB,
            static_cast<GLint>(mStageOpValues[op]));
}

void GlRenderer::SetColorOp(int op) {
  if (op != mColorOp[mCurrentUnit]) SendStageOp(mCurrentUnit, false, op);
}

void GlRenderer::SetAlphaOp(int op) {
  if (op != mAlphaOp[mCurrentUnit]) SendStageOp(mCurrentUnit, true, op);
}

// Refused during a frame, since EndFrame must unbind the same target that BeginFrame bound. Null
// selects the window again, and an image of another kind is rejected without changing anything.
// The image is held weakly through GetSelf, which CreateImage sets up.
bool GlRenderer::SetRenderTarget(Image* image) {
  if (mFrameStarted) return false;
  auto* glImage = dynamic_cast<GlImage*>(image);
  if (image && !glImage) return false;
  mRenderTarget = glImage ? glImage->GetSelf() : std::weak_ptr<Image>();
  if (const auto target = mRenderTarget.lock()) {
    SetPerspectiveProjection(mFieldOfView, target->GetWidthInt(), target->GetHeightInt());
    SetOrthoProjection(target->GetWidthInt(), target->GetHeightInt());
    // Screen rotation applies to the window alone, so a target is drawn upright.
    mRotationInUse = &mIdentity;
  } else {
    SetPerspectiveProjection(mFieldOfView, mViewportWidth, mViewportHeight);
    SetOrthoProjection(mViewportWidth, mViewportHeight);
    mRotationInUse = &mRotationMatrix;
  }
  ReloadModelView();
  SetProjectionMatrix(&mOrthoProjection);
  return true;
}

// The floats are stored alpha, red, green, blue, matching the byte order of the packed colour from
// the top down.
std::uint32_t GlRenderer::GetClearColor() {
  return ToByte(mClearColor[0]) << 24 | ToByte(mClearColor[1]) << 16 | ToByte(mClearColor[2]) << 8 |
         ToByte(mClearColor[3]);
}

void GlRenderer::SetClearColor(std::uint32_t color) {
  ColorToFloats(color, mClearColor);
  glClearColor(mClearColor[1], mClearColor[2], mClearColor[3], mClearColor[0]);
}

void GlRenderer::SetBlendColor(std::uint32_t color) {
  if (color == mBlendColorArgb) return;
  mBlendColorArgb = color;
  ColorToFloats(color, mBlendColor);
  BlendColor(Byte(color, 16), Byte(color, 8), Byte(color, 0), Byte(color, 24));
}

// GL takes comparison and reference in one call, so this setter and SetAlphaRef each send the
// other's remembered value. A reference of 128 becomes about 0.502.
void GlRenderer::SetAlphaFunc(int compare) {
  if (compare < 0 || compare > 7 || compare == mAlphaCompare) return;
  mAlphaCompare = compare;
  glAlphaFunc(mCompareValues[compare], static_cast<float>(mAlphaRef) / 255.0f);
}

void GlRenderer::SetAlphaRef(std::uint8_t ref) {
  if (ref == mAlphaRef) return;
  mAlphaRef = ref;
  glAlphaFunc(mCompareValues[mAlphaCompare], static_cast<float>(ref) / 255.0f);
}

void GlRenderer::SetBlendEnable(bool on) {
  if (on == mBlendEnabled) return;
  mBlendEnabled = on;
  if (on)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
}

void GlRenderer::SetAlphaTestEnable(bool on) {
  if (on == mAlphaTest) return;
  mAlphaTest = on;
  if (on)
    glEnable(GL_ALPHA_TEST);
  else
    glDisable(GL_ALPHA_TEST);
}

// One invalid factor rejects the whole pair, leaving the old one in force.
void GlRenderer::SetBlendFunc(int src, int dst) {
  if (!BlendFactor::IsValid(src) || !BlendFactor::IsValid(dst)) return;
  if (src == mBlendSrc && dst == mBlendDst) return;
  mBlendSrc = src;
  mBlendDst = dst;
  glBlendFunc(mBlendValues[src], mBlendValues[dst]);
}

void GlRenderer::GetBlendFunc(int& src, int& dst) {
  src = mBlendSrc;
  dst = mBlendDst;
}

void GlRenderer::SetFillMode(int mode) {
  if (mode < 0 || mode > 2) return;
  glPolygonMode(GL_FRONT_AND_BACK, mFillValues[mode]);
}

int GlRenderer::GetFillMode() {
  // The query may write two values, front and back, so there must be room for both.
  GLint modes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  for (int i = 0; i < 3; ++i)
    if (static_cast<GLint>(mFillValues[i]) == modes[0]) return i;
  return FillMode::Solid;
}

bool GlRenderer::SetTextureStage(int unit) {
  if (unit < 0 || unit >= mUnitCount) return false;
  if (unit != mCurrentUnit) ActiveTexture(unit);
  return true;
}

void GlRenderer::SetMinFilter(int filter) { RequestSampler(mRequestedMin, filter, 2); }

void GlRenderer::SetMagFilter(int filter) { RequestSampler(mRequestedMag, filter, 2); }

void GlRenderer::SetAddressU(int mode) { RequestSampler(mRequestedWrapS, mode, 1); }

void GlRenderer::SetAddressV(int mode) { RequestSampler(mRequestedWrapT, mode, 1); }

// Stores the wish for the current unit even when no texture is bound there; BindMaterial then
// applies it to the next one. The last argument is the highest accepted value: 2 for filters, 1
// for address modes.
void GlRenderer::RequestSampler(int (&requested)[kMaxUnits], int value, int last) {
  if (value < 0 || value > last) return;
  requested[mCurrentUnit] = value;
  if (const auto texture = mBoundTexture[mCurrentUnit].lock()) ApplyRequestedSampler(*texture);
}

// Filters and wrap modes belong to the texture object in GL, not to the unit. The applied values
// therefore describe the bound texture, and they are written back to it so that a later bind knows
// its settings.
void GlRenderer::ApplyRequestedSampler(GlTexture& texture) {
  const int u = mCurrentUnit;
  // Forced smoothing needs both sides above 4 texels: 4 by 64 keeps its filter, 5 by 5 does not.
  // The request itself is overwritten.
  if (mForceLinearFilter && texture.GetWidth() > 4 && texture.GetHeight() > 4)
    mRequestedMin[u] = mRequestedMag[u] = TextureFilter::Linear;
  if (mRequestedMin[u] != mAppliedMin[u] || mRequestedMag[u] != mAppliedMag[u]) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    static_cast<GLint>(mFilterValues[mRequestedMin[u]]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    static_cast<GLint>(mFilterValues[mRequestedMag[u]]));
    mAppliedMin[u] = mRequestedMin[u];
    mAppliedMag[u] = mRequestedMag[u];
  }
  if (mRequestedWrapS[u] != mAppliedWrapS[u] || mRequestedWrapT[u] != mAppliedWrapT[u]) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    static_cast<GLint>(mAddressValues[mRequestedWrapS[u]]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    static_cast<GLint>(mAddressValues[mRequestedWrapT[u]]));
    mAppliedWrapS[u] = mRequestedWrapS[u];
    mAppliedWrapT[u] = mRequestedWrapT[u];
  }
  texture.SetAppliedSampler(mAppliedMin[u], mAppliedMag[u], mAppliedWrapS[u], mAppliedWrapT[u]);
}

// Sends the settings without comparing and leaves the requested values alone. The texture must be
// bound to the current unit, and the arguments must be valid table indices.
void GlRenderer::SetTextureSampler(GlTexture& texture, int minFilter, int magFilter, int wrapS,
                                   int wrapT) {
  const int u = mCurrentUnit;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  static_cast<GLint>(mFilterValues[minFilter]));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  static_cast<GLint>(mFilterValues[magFilter]));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(mAddressValues[wrapS]));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(mAddressValues[wrapT]));
  mAppliedMin[u] = minFilter;
  mAppliedMag[u] = magFilter;
  mAppliedWrapS[u] = wrapS;
  mAppliedWrapT[u] = wrapT;
  texture.SetAppliedSampler(minFilter, magFilter, wrapS, wrapT);
}

// Takes a bare GL name, so the unit forgets its texture object and later sampler requests merely
// wait. Name 0 also turns texturing off.
void GlRenderer::BindUnitTexture(GLuint name) {
  const int u = mCurrentUnit;
  glBindTexture(GL_TEXTURE_2D, name);
  mBoundName[u] = name;
  mBoundTexture[u].reset();
  if (name)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
}

// Null unbinds the unit. A material that is no GlImage, or whose texture cannot be uploaded, shows
// the placeholder instead.
void GlRenderer::BindMaterial(Material* material) {
  std::shared_ptr<GlTexture> texture;
  if (material) {
    auto* image = dynamic_cast<GlImage*>(material);
    const auto own = image ? image->GetGlTexture() : nullptr;
    if (own && own->UploadPixels()) {
      // The image and the local copy account for two references, so more than two means that
      // something else shares the texture.
      CountTextureUse(own->LastCountedFrame(), own->GetDataSize(), own.use_count() > 2);
      texture = own;
    } else {
      texture = mPlaceholder;
    }
  }
  const int u = mCurrentUnit;
  const GLuint name = texture ? texture->GetName() : 0;
  if (name == mBoundName[u]) return;
  ClearGlError();
  mBoundTexture[u] = texture;
  glBindTexture(GL_TEXTURE_2D, name);
  // The recorded name is still the old one here, so binding the same material again retries.
  if (!NoGlError()) return;
  mBoundName[u] = name;
  if (!name) {
    glDisable(GL_TEXTURE_2D);
    return;
  }
  glEnable(GL_TEXTURE_2D);
  // The texture's own settings must replace those of the previous one before the comparison;
  // otherwise a needed change could be skipped.
  texture->GetAppliedSampler(mAppliedMin[u], mAppliedMag[u], mAppliedWrapS[u], mAppliedWrapT[u]);
  ApplyRequestedSampler(*texture);
}

// Clears the units from the given one upward, skipping those already empty, and returns to the
// unit that was active.
void GlRenderer::UnbindTextures(int first) {
  if (first < 0 || first >= mUnitCount) return;
  const int current = mCurrentUnit;
  for (int u = first; u < mUnitCount; ++u) {
    if (!mBoundName[u]) continue;
    SetTextureStage(u);
    BindUnitTexture(0);
  }
  SetTextureStage(current);
}

void GlRenderer::SetWorldMatrix(const cMatrix4x4* matrix) {
  if (!matrix) return;
  mWorld = *matrix;
  ReloadModelView();
}

void GlRenderer::SetViewMatrix(const cMatrix4x4* matrix) {
  if (!matrix) return;
  mView = *matrix;
  ReloadModelView();
}

// glLoadMatrixf writes to the current matrix stack, so the mode is switched and then put back for
// callers working on another.
void GlRenderer::SetProjectionMatrix(const cMatrix4x4* matrix) {
  if (!matrix) return;
  RendererCommon::SetProjectionMatrix(matrix);
  mProjection = *matrix;
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(mProjection.m);
  glMatrixMode(static_cast<GLenum>(mode));
}

std::shared_ptr<Image> GlRenderer::CreateImage() {
  auto image = std::make_shared<GlImage>();
  // SetRenderTarget gets its weak reference from here; without it the image could not be selected
  // as a target.
  image->SetSelf(image);
  return image;
}

std::shared_ptr<Combiner> GlRenderer::CreateCombiner() { return std::make_shared<GlCombiner>(); }

std::shared_ptr<ImageTexture> GlRenderer::CreateTexture() {
  auto texture = std::make_shared<GlTexture>();
  texture->SetSelf(texture);
  return texture;
}

// The queue holds weak references, so waiting for an upload does not keep a texture alive.
void GlRenderer::QueueTextureUpload(const std::weak_ptr<GlTexture>& texture) {
  const CriticalSectionGuard scope(mLock);
  if (!texture.expired()) mPendingUploads.push_back(texture);
}

// Removes the first entry for this texture and returns at once, because erasing invalidates the
// iterator.
void GlRenderer::CancelTextureUpload(const GlTexture* texture) {
  const CriticalSectionGuard scope(mLock);
  for (auto it = mPendingUploads.begin(); it != mPendingUploads.end(); ++it) {
    if (it->lock().get() == texture) {
      mPendingUploads.erase(it);
      return;
    }
  }
}

// Deletes the name now if a context is current, otherwise leaves it for EndFrame. The texture's
// name becomes 0, so a second call does nothing.
void GlRenderer::ReleaseTextureName(GlTexture& texture) {
  const CriticalSectionGuard scope(mLock);
  const GLuint name = texture.GetName();
  if (!name) return;
  if (HasCurrentContext())
    glDeleteTextures(1, &name);
  else
    mDeferredDeletions.push_back(name);
  // GL may hand the name out again: no unit may believe it still holds it.
  for (int u = 0; u < kMaxUnits; ++u)
    if (mBoundName[u] == name) mBoundName[u] = 0;
  texture.SetName(0);
}

void GlRenderer::SetTexCoordPointer(int unit, const void* pointer, int stride) {
  // GL reads client memory when it draws, so new contents at the same address and stride need no
  // new pointer call.
  if (unit >= mUnitCount || (pointer == mTexCoordPointer[unit] && stride == mTexCoordStride[unit]))
    return;
  ClientActiveTexture(unit);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  mTexCoordPointer[unit] = pointer;
  mTexCoordStride[unit] = stride;
  glTexCoordPointer(2, GL_FLOAT, stride, pointer);
  // SetClientArray switches the coordinate array of the active client unit, which the rest of the
  // code expects to be unit 0.
  ClientActiveTexture(0);
}

void GlRenderer::SetVertexArrays(const RenderVertex* vertices) {
  SetClientArray(GL_COLOR_ARRAY, mColorArray, true);
  SetClientArray(GL_TEXTURE_COORD_ARRAY, mTexCoordArray, true);
  SetClientArray(GL_VERTEX_ARRAY, mVertexArray, true);
  SetColorAndVertexPointers(&vertices->colorSwapped, &vertices->x, sizeof(RenderVertex), 2);
}

// Colours and positions are checked separately; going from two to three components at the same
// address sends only the positions again.
void GlRenderer::SetColorAndVertexPointers(const void* colors, const void* positions, int stride,
                                           int components) {
  if (mColorPointer != colors || mColorStride != stride) {
    mColorPointer = colors;
    mColorStride = stride;
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, mColorPointer);
  }
  if (mVertexPointer != positions || mVertexStride != stride || mVertexComponents != components) {
    mVertexPointer = positions;
    mVertexStride = stride;
    mVertexComponents = components;
    glVertexPointer(components, GL_FLOAT, stride, mVertexPointer);
  }
}

// With clipping on, the count must be a multiple of 3, and an empty result draws nothing.
void GlRenderer::SubmitTriangles(RenderVertex* vertices, int count) {
  if (mClipEnabled) {
    if (count % 3 != 0) return;
    // Snapping rewrites all six corners from the full quad and would undo the cut.
    if (ClipTriangles(vertices, count / 3, mClipOutput)) mSnapActive = false;
    if (mClipOutput.empty()) return;
    vertices = mClipOutput.data();
    count = static_cast<int>(mClipOutput.size());
  }
  DrawTriangleArray(vertices, count);
}

// Changes the vertices in place, so the same ones must not be submitted twice. Snapped positions
// are already in screen pixels and skip the scale.
void GlRenderer::DrawTriangleArray(RenderVertex* vertices, int count) {
  if (mSnapActive && count == 6) {
    const float x = mSnapPosition.x, y = mSnapPosition.y, w = mSnapSize.x, h = mSnapSize.y;
    // Corner order is top left, top right, bottom left, then top right, bottom right, bottom left,
    // as two triangles.
    const float xs[6] = {x, x + w, x, x + w, x + w, x};
    const float ys[6] = {y, y, y + h, y, y + h, y + h};
    for (int i = 0; i < 6; ++i) {
      vertices[i].x = xs[i];
      vertices[i].y = ys[i];
    }
  } else if (mScaleNotOne) {
    for (int i = 0; i < count; ++i) {
      vertices[i].x *= mVirtualScale.x;
      vertices[i].y *= mVirtualScale.y;
    }
  }
  SetVertexArrays(vertices);
  SetTexCoordPointer(0, &vertices->u, sizeof(RenderVertex));
  glDrawArrays(GL_TRIANGLES, 0, count);
}

// A size within 0.9 pixel of the cel's takes the cel's exactly, each side on its own: for a cel
// width of 32, 32.6 becomes 32 and 33 stays.
KitVector2 GlRenderer::SnapSize(Image* image, float w, float h) const {
  KitVector2 size(w, h);
  if (!image) return size;
  const float celW = image->GetCelWidth(), celH = image->GetCelHeight();
  if (std::fabs(size.x - celW) <= 0.9f) size.x = celW;
  if (std::fabs(size.y - celH) <= 0.9f) size.y = celH;
  return size;
}

void GlRenderer::SnapQuad(Image* image, float x, float y, float w, float h) {
  mSnapActive = mPixelSnap && mScaleNotOne;
  if (!mSnapActive) return;
  // Adding a half before cutting rounds to whole pixels: x 10 at scale 1.25 gives 12.5 and then
  // 13.
  mSnapPosition =
      KitVector2(std::trunc(x * mVirtualScale.x + 0.5f), std::trunc(y * mVirtualScale.y + 0.5f));
  mSnapSize = SnapSize(image, w * mVirtualScale.x, h * mVirtualScale.y);
}

// Snaps only under a pure translation, since the snapped quad is always upright. The translation
// is the quad's centre, so half the size is taken off: centre 100 and width 33 give a left edge of
// 84.
void GlRenderer::SnapQuadTransformed(Image* image, const KitMatrix3* matrix, float w, float h) {
  mSnapActive = mPixelSnap && mScaleNotOne && matrix && IsPureTranslation(*matrix);
  if (!mSnapActive) return;
  mSnapSize = SnapSize(image, w * mVirtualScale.x, h * mVirtualScale.y);
  const KitVector2 centre = matrix->GetTranslation();
  const float cx = centre.x * mVirtualScale.x, cy = centre.y * mVirtualScale.y;
  mSnapPosition =
      KitVector2(std::trunc(cx - mSnapSize.x / 2 + 0.5f), std::trunc(cy - mSnapSize.y / 2 + 0.5f));
}

void GlRenderer::DrawFilledQuad(float x, float y, float w, float h, std::uint32_t color) {
  mSnapActive = false;
  BuildQuad(mQuadVertices, x, y, w, h, color, &mDefaultCorners);
  SubmitTriangles(mQuadVertices, 6);
}

void GlRenderer::DrawFilledQuadTransformed(const KitMatrix3* matrix, float w, float h,
                                           std::uint32_t color) {
  mSnapActive = false;
  BuildQuadTransformed(mQuadVertices, matrix, w, h, color, &mDefaultCorners);
  SubmitTriangles(mQuadVertices, 6);
}

void GlRenderer::DrawTexturedQuad(Image* image, float x, float y, float w, float h,
                                  std::uint32_t color, const FQuad* corners) {
  SnapQuad(image, x, y, w, h);
  BuildQuad(mQuadVertices, x, y, w, h, color, corners);
  SubmitTriangles(mQuadVertices, 6);
  // Cleared again so that a later draw of six vertices is not moved onto this quad.
  mSnapActive = false;
}

void GlRenderer::DrawTexturedQuadTransformed(Image* image, const KitMatrix3* matrix, float w,
                                             float h, std::uint32_t color, const FQuad* corners) {
  SnapQuadTransformed(image, matrix, w, h);
  BuildQuadTransformed(mQuadVertices, matrix, w, h, color, corners);
  SubmitTriangles(mQuadVertices, 6);
  mSnapActive = false;
}

void GlRenderer::DrawInstanceQuads(const FQuad* corners, const ImageInstance* records, int count) {
  // A batch of a single quad also has six vertices and would otherwise take the last snapped
  // position.
  mSnapActive = false;
  BatchInstanceQuads(corners, records, count,
                     [this](RenderVertex* vertices, int n) { SubmitTriangles(vertices, n); });
}

void GlRenderer::DrawRectQuads(const FQuad* corners, const ImageRect* records, int count) {
  mSnapActive = false;
  BatchRectQuads(corners, records, count,
                 [this](RenderVertex* vertices, int n) { SubmitTriangles(vertices, n); });
}

void GlRenderer::DrawMaterialQuad(float x, float y, float w, float h, std::uint32_t color,
                                  const FQuad* corners) {
  BuildQuad(mQuadVertices, x, y, w, h, color, corners);
  DrawMaterialVertices();
}

// Goes straight to GL, without the clipping and snapping of SubmitTriangles, and so applies the
// virtual scale itself.
void GlRenderer::DrawMaterialVertices() {
  for (auto& v : mQuadVertices) {
    v.x *= mVirtualScale.x;
    v.y *= mVirtualScale.y;
  }
  SetVertexArrays(mQuadVertices);
  // Every unit a material may have bound reads the same coordinates.
  for (int u = 0; u < mUnitCount; ++u)
    SetTexCoordPointer(u, &mQuadVertices->u, sizeof(RenderVertex));
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlRenderer::DrawMaterialQuadTransformed(const KitMatrix3* matrix, float w, float h,
                                             std::uint32_t color, const FQuad* corners) {
  BuildQuadTransformed(mQuadVertices, matrix, w, h, color, corners);
  DrawMaterialVertices();
}

// Lines show vertex colour alone, so textures are unbound and the coordinate array, which
// LineVertex data does not feed, is switched off.
void GlRenderer::DrawLineArray(LineVertex* vertices, int count, int components) {
  UnbindTextures(0);
  SetClientArray(GL_TEXTURE_COORD_ARRAY, mTexCoordArray, false);
  SetClientArray(GL_COLOR_ARRAY, mColorArray, true);
  SetClientArray(GL_VERTEX_ARRAY, mVertexArray, true);
  SetColorAndVertexPointers(&vertices->colorSwapped, &vertices->x, sizeof(LineVertex), components);
  glDrawArrays(GL_LINES, 0, count);
}

// Scales and shifts the caller's vertices in place: x 10 at scale 2 becomes 20.5. GL_LINES uses
// them in pairs, so an odd last one is ignored.
void GlRenderer::DrawLines(LineVertex* vertices, int count) {
  if (!vertices || count < 2) return;
  Use2DProjection();
  // OpenGL puts pixel centres halfway between whole coordinates, Direct3D
  // on them; lines go half a pixel on so that both light the same pixels.
  for (int i = 0; i < count; ++i) {
    vertices[i].x = vertices[i].x * mVirtualScale.x + 0.5f;
    vertices[i].y = vertices[i].y * mVirtualScale.y + 0.5f;
  }
  DrawLineArray(vertices, count, 2);
}

// Positions go out unchanged, with neither virtual scale nor half-pixel shift; the 3D projection
// places them.
void GlRenderer::DrawLines3D(LineVertex* vertices, int count) {
  if (!vertices || count < 2) return;
  Use3DProjection();
  DrawLineArray(vertices, count, 3);
}

}  // namespace Kit
