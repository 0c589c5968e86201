// The frame: its clock, the update order, the draw through the back render
// target or straight to the screen, the delete queue and the activity state
// that gates updates.
#include <cmath>

#include "Renderer/Image.h"
#include "Renderer/Renderer.h"
#include "app/input/InputManager.h"
#include "app/application/KitAppBase.h"
#include "app/core/ICursorManager.h"
#include "app/core/IZoomManager.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"
#include "app/core/cMatrix4x4.h"
#include "clip/transform/KitTransform2D.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "sound/SoundManager.h"
#include "sound/music/MusicInterface.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Kit {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr float kLongestFrame = 0.1f;

// Where the game's picture is taken from and where it lands in the window.
struct FrameRects {
  TRect<double> source;
  TRect<double> dest;
};

FrameRects FrameRectsOf(const IZoomManager* zoom, int width, int height) {
  FrameRects rects;
  rects.source = zoom ? zoom->GetSourceRect() : TRect<double>{0, 0, double(width), double(height)};
  rects.dest = zoom ? zoom->GetDestRect() : rects.source;
  return rects;
}

// The state every frame starts from, and an empty interface record.
void PrepareFrame(Renderer& renderer, GuiGraphics& gui) {
  gui.Clear();
  renderer.SetVirtualScale(1.0f, 1.0f);
  renderer.SetClearColor(kBlack);
  renderer.SetBlendEnable(true);
  renderer.ResetFrameStats();
}

// The screens and the recorded interface drawn at the game's size into the
// back render target.
void DrawIntoBackBuffer(Renderer& renderer, GuiGraphics& gui, WidgetManager* widgets,
                        Image& backBuffer) {
  renderer.SetRenderTarget(&backBuffer);
  renderer.BeginFrame();
  renderer.ClearColorBuffer();
  if (widgets) widgets->DrawScreen();
  gui.Replay();
  renderer.EndFrame();
}

// The back render target's source rectangle, scaled and filtered onto the
// destination rectangle of the screen.
void ShowBackBuffer(Renderer& renderer, Graphics& g, Image& backBuffer, const FrameRects& rects) {
  const TRect<double>& s = rects.source;
  const TRect<double>& d = rects.dest;
  renderer.SetRenderTarget(nullptr);
  renderer.BeginFrame();
  g.SetLinearFilter(true);
  DrawParams params;
  params.flags =
      DrawParams::kWidth | DrawParams::kHeight | DrawParams::kSourcePixels | DrawParams::kBlend;
  params.width = static_cast<float>(d.w);
  params.height = static_cast<float>(d.h);
  params.srcX = static_cast<float>(s.x);
  params.srcY = static_cast<float>(s.y);
  params.srcW = static_cast<float>(s.w);
  params.srcH = static_cast<float>(s.h);
  params.blend = false;
  renderer.DrawImage(&backBuffer, static_cast<float>(d.x), static_cast<float>(d.y), &params);
}

void BeginScreenFrame(Renderer& renderer) {
  renderer.SetRenderTarget(nullptr);
  renderer.BeginFrame();
  renderer.ClearColorBuffer();
  renderer.ClearDepthBuffer();
}

// The recorded interface over screens drawn straight to the screen: in the
// zoom manager's turned destination rectangle, scaled from the game's size;
// the viewport is put back afterwards. The turned rectangle is read after
// the screens drew, which may have moved the view.
void ReplayInterfaceOnScreen(Renderer& renderer, GuiGraphics& gui, const IZoomManager* zoom,
                             const FrameRects& rects, int width, int height) {
  const TRect<double>& d = rects.dest;
  const cMatrix4x4 identity;
  renderer.SetWorldMatrix(&identity);
  renderer.SetVirtualScale(1.0f, 1.0f);
  const TRect<double> r = zoom ? zoom->GetRotatedDestRect() : d;
  int vx = 0;
  int vy = 0;
  int vw = 0;
  int vh = 0;
  renderer.GetViewport(vx, vy, vw, vh);
  renderer.SetViewport(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                       static_cast<int>(r.h));
  renderer.SetVirtualScale(static_cast<float>(d.w) / static_cast<float>(width),
                           static_cast<float>(d.h) / static_cast<float>(height));
  gui.Replay();
  renderer.SetVirtualScale(1.0f, 1.0f);
  renderer.SetViewport(vx, vy, vw, vh);
  renderer.ResetClipRect();
}

// The cursor manager's image cursor, while the mouse is over the window.
void DrawSoftwareCursor(Graphics& g) {
  const auto input = System::GetInputManager();
  if (!input || !input->IsMouseInside()) return;
  if (const auto cursors = System::GetCursorManager()) cursors->DrawSoftwareCursor(g);
}

// Full screen without a back render target, the picture leaves bars beside
// or above and below it: they are painted black.
void DrawLetterboxBars(Renderer& renderer, Graphics& g, const TRect<double>& d) {
  g.SetDrawMode(DrawMode::Normal);
  const auto services = System::GetServices();
  const auto sw = static_cast<float>(services ? services->GetScreenWidth() : 0);
  const auto sh = static_cast<float>(services ? services->GetScreenHeight() : 0);
  if (sw > static_cast<float>(d.w)) {
    const float bar = (sw - static_cast<float>(d.w)) * 0.5f;
    renderer.FillRect(0.0f, 0.0f, bar, sh, kBlack);
    renderer.FillRect(sw - bar, 0.0f, bar, sh, kBlack);
  } else {
    const float bar = (sh - static_cast<float>(d.h)) * 0.5f;
    renderer.FillRect(0.0f, 0.0f, sw, bar, kBlack);
    renderer.FillRect(0.0f, sh - bar, sw, bar, kBlack);
  }
}

}  // namespace

float KitAppBase::StepFrame() {
  const auto services = System::GetServices();
  const std::uint32_t now = services ? services->GetMilliseconds() : 0;
  if (!mFrameClockStarted) {
    mLastFrameClock = now;
    mFrameClockStarted = true;
  }
  // Unsigned: a wrap of the millisecond clock still gives a small delta.
  const std::uint32_t delta = now - mLastFrameClock;
  mLastFrameClock = now;
  float dt = static_cast<float>(delta) * 0.001f;

  mFPSTime += dt;
  if (mFPSTime >= 1.0f) {
    mFPS = mFrameCount;
    mFrameCount = 0;
    mFPSTime -= 1.0f;
  }
  mLastFrameTime = dt;
  if (dt > kLongestFrame) dt = kLongestFrame;
  dt *= mTimeScale;

  if (mActive) Update(dt);
  if (const auto zoom = System::GetZoomManager()) zoom->Update(dt);
  return dt;
}

void KitAppBase::Update(float dt) {
  ScreenManager::Update(dt);
  if (!mUpdating) return;
  if (mWidgetManager) {
    mWidgetManager->UpdateFrame();
    mWidgetManager->UpdateFrameF(dt);
  }
  if (const auto music = System::GetMusicInterface()) music->Update(dt);
  if (const auto sounds = System::GetSoundManager()) sounds->Update(dt);
}

void KitAppBase::Redraw() {
  if (mWidgetManager) mWidgetManager->MarkAllDirty();
  DrawFrame();
  ProcessDeleteQueue();
}

void KitAppBase::AddToDeleteQueue(std::shared_ptr<void> object) {
  mDeleteQueue.push_back(std::move(object));
}

void KitAppBase::ProcessDeleteQueue() {
  // Taken out first: a destructor may queue more objects for the next frame.
  std::list<std::shared_ptr<void>> queued;
  queued.swap(mDeleteQueue);
  while (!queued.empty()) queued.pop_front();
}

void KitAppBase::ApplyDirectTransform() {
  const auto renderer = System::GetRenderer();
  const auto zoom = System::GetZoomManager();
  if (!renderer || !zoom) return;
  const TRect<double> s = zoom->GetSourceRect();
  const TRect<double> d = zoom->GetDestRect();
  const float sx = static_cast<float>(d.w) / static_cast<float>(s.w);
  const float sy = static_cast<float>(d.h) / static_cast<float>(s.h);
  renderer->SetVirtualScale(sx, sy);
  const auto tx = static_cast<int>((static_cast<float>(d.x) - static_cast<float>(s.x) * sx) + 0.5f);
  const auto ty = static_cast<int>((static_cast<float>(d.y) - static_cast<float>(s.y) * sy) + 0.5f);
  cMatrix4x4 world;
  KitTransform2D::MakeTranslation(static_cast<float>(tx), static_cast<float>(ty))
      .ToMatrix4x4(world);
  renderer->SetWorldMatrix(&world);
}

void KitAppBase::DrawFrame() {
  const auto renderer = System::GetRenderer();
  if (!renderer) return;
  const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
  Graphics g;
  const std::shared_ptr<GuiGraphics> gui = GetGuiGraphics(g);
  PrepareFrame(*renderer, *gui);
  const FrameRects rects = FrameRectsOf(zoom.get(), mWidth, mHeight);
  if (mUseBackBuffer && mBackBuffer) {
    DrawIntoBackBuffer(*renderer, *gui, mWidgetManager.get(), *mBackBuffer);
    ShowBackBuffer(*renderer, g, *mBackBuffer, rects);
  } else {
    BeginScreenFrame(*renderer);
    ApplyDirectTransform();
    if (mWidgetManager) mWidgetManager->DrawScreen();
    ReplayInterfaceOnScreen(*renderer, *gui, zoom.get(), rects, mWidth, mHeight);
  }
  DrawSoftwareCursor(g);
  if (!mUseBackBuffer && renderer->IsFullscreen()) DrawLetterboxBars(*renderer, g, rects.dest);
  renderer->EndFrame();
  ++mFrameCount;
}

void KitAppBase::ApplyWidgetView(Widget* widget) {
  if (mUseBackBuffer) return;
  const auto zoom = System::GetZoomManager();
  if (!zoom) return;
  ZoomView view = zoom->GetDefaultView();
  if (widget) {
    widget->GetTransformMatrix(view);
  } else if (!mScreens.empty() && mScreens.back()) {
    mScreens.back()->GetTransformMatrix(view);
  }
  zoom->SetView(view);
  zoom->Refresh();
  if (const auto renderer = System::GetRenderer()) renderer->SetVirtualScale(1.0f, 1.0f);
  ApplyDirectTransform();
}

void KitAppBase::SetActive(bool active) {
  if (mActive == active) return;
  mActive = active;
  ApplyActiveState();
}

void KitAppBase::SetMinimized(bool minimized) {
  if (mMinimized == minimized) return;
  mMinimized = minimized;
  ApplyActiveState();
}

void KitAppBase::ApplyActiveState() {
  const bool updating = mActive && !mMinimized;
  if (updating == mUpdating) return;
  mUpdating = updating;
  if (updating) {
    Unmute(true);
    if (mWidgetManager) mWidgetManager->GotFocus();
    OnActivated();
  } else {
    Mute(true);
    if (mWidgetManager) mWidgetManager->LostFocus();
    OnDeactivated();
    if (mWidgetManager) mWidgetManager->DoMouseUps();
  }
}

}  // namespace Kit
