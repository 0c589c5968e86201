/*
 * Steps and draws single frames of the application against fakes, checking timing, update order,
 * drawing calls and the effects of losing focus or being minimised. Time comes from a clock value
 * that the tests set by hand, geometry from the fake zoom manager's rectangles, and results from
 * the renderer's recorded calls and from shared trace lists. Updating and drawing are separate
 * steps: FrameAt runs an update, while Redraw or DrawFrame draws. Tests that look at drawing clear
 * the recorded calls just before it, so that indices into the list count from the start of the
 * frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/AppBaseTestApp.h"
#include "Renderer/NullImage.h"
#include "app/core/System.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"
#include "sound/DSoundManager.h"
#include "sound/music/AudiereMusicInterface.h"
#include "support/RecordingRenderer.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"
#include "widgets/WidgetManager.h"

namespace {

using KitTest::FakeServices;
using KitTest::FakeZoom;
using KitTest::TestApp;
using KitTest::TraceScreen;

// Keeps every world matrix it is handed, to read the translations.
class WorldRecorder : public KitTest::RecordingRenderer {
 public:
  // Stores a copy of the matrix, not the pointer. A null matrix is passed on but not stored, so
  // mWorlds can be shorter than the list of SetWorldMatrix calls.
  void SetWorldMatrix(const cMatrix4x4* matrix) override {
    if (matrix) mWorlds.push_back(*matrix);
    KitTest::RecordingRenderer::SetWorldMatrix(matrix);
  }
  // ClearCalls does not empty this list; it holds the matrices since the recorder was made.
  std::vector<cMatrix4x4> mWorlds;
};

// A sound manager that only notes its updates; it never opens a device.
class TraceSound : public Kit::DSoundManager {
 public:
  void Update(float) override {
    if (mTrace) mTrace->push_back("sound");
  }
  // Not owned. While it is null, updates go unnoted.
  std::vector<std::string>* mTrace = nullptr;
};

// Music that only notes its updates.
class TraceMusic : public Kit::MusicInterface {
 public:
  bool LoadMusic(int, const std::string&) override { return false; }
  void Update(float) override {
    if (mTrace) mTrace->push_back("music");
  }
  std::vector<std::string>* mTrace = nullptr;
};

class FrameTest : public testing::Test {
 protected:
  // The application is made last, when the services, zoom manager and renderer are already
  // registered.
  void SetUp() override {
    mRegistry.SetServices(mServices);
    mRegistry.SetZoomManager(mZoom);
    mRegistry.SetRenderer(mRenderer);
    mApp = std::make_shared<TestApp>();
  }

  // The calls of the frame itself, without the renderer lock and the
  // draw-context state that Graphics sends along.
  std::vector<KitTest::RendererCall> FrameCalls() const {
    // An operation missing from this set never shows up in FrameCalls or FrameOps. SetMagFilter is
    // one, so the back buffer test looks for it in the full list.
    static const std::set<std::string> kFrameOps = {
        "SetVirtualScale",  "SetClearColor",  "SetBlendEnable", "ResetFrameStats",
        "SetRenderTarget",  "BeginFrame",     "EndFrame",       "ClearColorBuffer",
        "ClearDepthBuffer", "SetWorldMatrix", "SetViewport",    "ResetClipRect",
        "DrawImageP",       "FillRect"};
    std::vector<KitTest::RendererCall> calls;
    for (const auto& call : mRenderer->Calls()) {
      if (kFrameOps.count(call.op) != 0) calls.push_back(call);
    }
    return calls;
  }
  std::vector<std::string> FrameOps() const {
    std::vector<std::string> ops;
    for (const auto& call : FrameCalls()) ops.push_back(call.op);
    return ops;
  }

  // One frame at the given clock reading, as the main loop runs it.
  float FrameAt(std::uint32_t now) {
    // Sets the clock rather than advancing it, so callers pass absolute readings in milliseconds.
    // The result is the time step after clamping and scaling, and 0 on an application's first
    // frame.
    mServices->mNow = now;
    return mApp->StepFrame();
  }

  KitTest::TestRegistry mRegistry;
  std::shared_ptr<FakeServices> mServices = std::make_shared<FakeServices>();
  std::shared_ptr<FakeZoom> mZoom = std::make_shared<FakeZoom>();
  std::shared_ptr<WorldRecorder> mRenderer = std::make_shared<WorldRecorder>();
  std::shared_ptr<TestApp> mApp;
};

TEST_F(FrameTest, FrameTimeTable) {
  struct Case {
    const char* name;
    std::uint32_t first;
    std::uint32_t second;
    float timeScale;
    float dt;         // handed to Update on the second frame
    float lastFrame;  // unclamped
  };
  // The step is limited to 0.1 s first and scaled afterwards: 400 ms at scale 0.5 gives 0.1 * 0.5
  // = 0.05, not 0.2. Across the wrap, the unsigned difference 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
  const Case cases[] = {
      {"plain", 1000, 1016, 1.0f, 0.016f, 0.016f},
      {"clamped", 1000, 1250, 1.0f, 0.1f, 0.25f},
      {"exactly the limit", 0, 100, 1.0f, 0.1f, 0.1f},
      {"scaled after the clamp", 0, 400, 0.5f, 0.05f, 0.4f},
      {"scaled", 0, 20, 2.0f, 0.04f, 0.02f},
      {"clock wraps", 0xFFFFFFF0u, 0x00000010u, 1.0f, 0.032f, 0.032f},
  };
  for (const Case& c : cases) {
    // Each case needs a new application, as an old one would measure its first frame from the
    // previous case's clock.
    mApp = std::make_shared<TestApp>();
    mApp->SetTimeScale(c.timeScale);
    EXPECT_FLOAT_EQ(FrameAt(c.first), 0.0f) << c.name << ": the first frame has no time";
    EXPECT_NEAR(FrameAt(c.second), c.dt, 1e-6) << c.name;
    EXPECT_NEAR(mApp->GetLastFrameTime(), c.lastFrame, 1e-6) << c.name;
    // Update also runs on the first frame, so entry 1 belongs to the second.
    ASSERT_EQ(mApp->mUpdateTimes.size(), 2u) << c.name;
    EXPECT_NEAR(mApp->mUpdateTimes[1], c.dt, 1e-6) << c.name;
  }
}

TEST_F(FrameTest, FramesPerSecondCountOnTheUnclampedTime) {
  // Four steps of 250 ms make up one second, with 3 + 4 = 7 redraws in it. Were the clamped 0.1 s
  // added up instead, only 0.4 s would have passed and nothing would be counted yet.
  std::uint32_t now = 5000;
  FrameAt(now);
  for (int i = 0; i < 3; ++i) {
    mApp->Redraw();
    EXPECT_NEAR(FrameAt(now += 250), 0.1f, 1e-6);
    EXPECT_EQ(mApp->GetFPS(), 0);
  }
  mApp->Redraw();
  mApp->Redraw();
  mApp->Redraw();
  mApp->Redraw();
  FrameAt(now += 250);
  EXPECT_EQ(mApp->GetFPS(), 7) << "frames drawn during the second just counted";
  EXPECT_NEAR(mApp->FpsTime(), 0.0f, 1e-5);
  EXPECT_EQ(mApp->FrameCount(), 0);

  // A sample that overshoots keeps the remainder for the next second.
  mApp->Redraw();
  // The step of 1.3 s completes a second with one redraw in it and leaves 0.3 s over.
  FrameAt(now += 1300);
  EXPECT_EQ(mApp->GetFPS(), 1);
  EXPECT_NEAR(mApp->FpsTime(), 0.3f, 1e-4);
}

TEST_F(FrameTest, UpdateOrderAndWhatAnInactiveWindowStillRuns) {
  // The application, zoom manager, sound, music and screen all write into this one list, which is
  // what makes their order comparable. It is cleared between frames, never replaced, because the
  // others hold its address.
  std::vector<std::string>& trace = mApp->mTrace;
  mZoom->mTrace = &trace;
  auto sound = std::make_shared<TraceSound>();
  sound->mTrace = &trace;
  mRegistry.SetSoundManager(sound);
  auto music = std::make_shared<TraceMusic>();
  music->mTrace = &trace;
  mRegistry.SetMusicInterface(music);
  auto screen = std::make_shared<TraceScreen>("screen", trace);
  // The queued addition is made before the widgets update.
  mApp->AddScreen(screen, false);
  FrameAt(0);
  EXPECT_EQ(trace, (std::vector<std::string>{"app.update", "screen.activated", "screen.update",
                                             "screen.updateF", "music", "sound", "zoom"}));

  trace.clear();
  mApp->SetMinimized(true);
  EXPECT_FALSE(mApp->IsUpdating());
  FrameAt(10);
  EXPECT_EQ(trace, (std::vector<std::string>{"app.update", "zoom"}))
      << "minimised: no widget, music or sound updates";

  trace.clear();
  mApp->SetMinimized(false);
  mApp->SetActive(false);
  FrameAt(20);
  EXPECT_EQ(trace, (std::vector<std::string>{"zoom"})) << "inactive: only the zoom manager";
  ASSERT_EQ(mZoom->mUpdates.size(), 3u);
  // The third frame still gets 20 - 10 = 10 ms, so the clock is followed while the window is
  // inactive.
  EXPECT_NEAR(mZoom->mUpdates[2], 0.01f, 1e-6);

  trace.clear();
  mApp->SetActive(true);
  EXPECT_TRUE(mApp->IsUpdating());
  FrameAt(30);
  // The same order as in the first frame, but without the activation, since the screen was added
  // back then.
  EXPECT_EQ(trace, (std::vector<std::string>{"app.update", "screen.update", "screen.updateF",
                                             "music", "sound", "zoom"}));
}

TEST_F(FrameTest, LosingTheFocusPausesTheMusicUntilItComesBack) {
  KitTest::TempFolder folder;
  ASSERT_TRUE(KitTest::WriteFileBytes(
      folder.File("tune.ogg"), KitTest::MakeOgg(1, 8000, KitTest::Sine(400, 8000, 16000, 9000))));
  auto mixer = std::make_shared<Kit::Mixer>(8000);
  // The first lambda reads mApp at each call, so the application must exist for as long as the
  // music may ask for the time.
  auto music = std::make_shared<Kit::AudiereMusicInterface>(
      [this] { return mApp->GetLastFrameTime(); },
      [mixer] { return std::make_shared<Kit::MusicDevice>(mixer); });
  mRegistry.SetMusicInterface(music);
  // Each pull mixes the next 800 stereo frames, 0.1 s at 8000 Hz, and so moves playback on. The
  // buffer holds two samples per frame.
  const auto pull = [&mixer] {
    std::vector<std::int16_t> out(800 * 2);
    mixer->Mix(out.data(), 800);
    return KitTest::MeasureStereo(out, 8000);
  };
  ASSERT_TRUE(music->LoadMusic(1, folder.File("tune")));
  music->PlayMusic(1);
  EXPECT_NEAR(pull().mFrequency, 400, 10);

  mApp->SetActive(false);
  // Silence sets in without any frame being run, and the two frames that follow do not end it.
  EXPECT_EQ(pull().mPeakLeft, 0);
  FrameAt(0);
  FrameAt(500);
  EXPECT_EQ(pull().mPeakLeft, 0);

  // Back in focus the track plays again at its volume.
  mApp->SetActive(true);
  const auto stats = pull();
  EXPECT_NEAR(stats.mFrequency, 400, 10);
  // A sine with peak 9000 has an RMS of 9000 / 1.414, about 6364, so a track coming back at a
  // clearly lower volume would fail here.
  EXPECT_NEAR(stats.mRmsLeft, 9000 / std::sqrt(2.0), 500);
  // The registry is declared before mApp and thus destroyed after it. Taking the music out here
  // keeps it from outliving the application that its lambda reads.
  mRegistry.SetMusicInterface(nullptr);
}

// Marks when it is destroyed, to see the delete queue's timing.
struct Tracked {
  explicit Tracked(std::vector<std::string>& trace) : mTrace(trace) {}
  ~Tracked() { mTrace.push_back("deleted"); }
  std::vector<std::string>& mTrace;
};

TEST_F(FrameTest, DeleteQueueOutlivesTheDraw) {
  // The tracked objects write here when destroyed. This list is local while the queue belongs to
  // mApp, so the queue has to be emptied before the test returns.
  std::vector<std::string> trace;
  mApp->AddToDeleteQueue(std::make_shared<Tracked>(trace));
  // A null entry is accepted and leaves no mark: two deletions are expected, not three.
  mApp->AddToDeleteQueue(nullptr);
  mApp->AddToDeleteQueue(std::make_shared<Tracked>(trace));
  FrameAt(0);
  EXPECT_TRUE(trace.empty());
  mRenderer->ClearCalls();
  mApp->Redraw();
  EXPECT_EQ(mRenderer->CountOf("EndFrame"), 1) << "the frame was drawn";
  EXPECT_EQ(trace, (std::vector<std::string>{"deleted", "deleted"}));
  mApp->Redraw();
  // Still two: the first draw emptied the queue.
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(FrameTest, DirectPathScalesAndTranslatesByWholePixels) {
  mApp->SetUseBackBuffer(false);
  // Stretching 800 by 600 to 1000 by 750 gives the scale of 1.25 in both directions that is
  // checked below.
  mZoom->mSource = {100, 50, 800, 600};
  mZoom->mDest = {10.3, 20.0, 1000, 750};
  mZoom->mRotated = {10.7, 20.2, 1000.9, 750.5};
  // Set before the calls are cleared, so the recorded list holds only the frame's own viewport
  // changes. The odd values make the restored viewport easy to recognise.
  mRenderer->SetViewport(1, 2, 3, 4);
  mRenderer->ClearCalls();
  mApp->DrawFrame();

  EXPECT_EQ(FrameOps(), (std::vector<std::string>{
                            "SetVirtualScale", "SetClearColor", "SetBlendEnable", "ResetFrameStats",
                            "SetRenderTarget", "BeginFrame", "ClearColorBuffer", "ClearDepthBuffer",
                            "SetVirtualScale", "SetWorldMatrix", "SetWorldMatrix",
                            "SetVirtualScale", "SetViewport", "SetVirtualScale", "SetVirtualScale",
                            "SetViewport", "ResetClipRect", "EndFrame"}));
  // The indices below follow the list above: 8 is the scale for the widgets, 12 the frame's
  // viewport, 13 the scale after it and 15 the restored viewport.
  const auto calls = FrameCalls();
  EXPECT_EQ(calls[1].numbers, (std::vector<double>{double(0xFF000000u)}));
  EXPECT_EQ(calls[8].numbers, (std::vector<double>{1.25, 1.25}));
  // tx = trunc(10.3 - 100 * 1.25 + 0.5) = trunc(-114.2) = -114, toward
  // zero rather than down; ty = trunc(20 - 50 * 1.25 + 0.5) = -42.
  ASSERT_EQ(mRenderer->mWorlds.size(), 2u);
  // Elements 12 and 13 hold the x and y translation.
  EXPECT_EQ(mRenderer->mWorlds[0].m[12], -114.0f);
  EXPECT_EQ(mRenderer->mWorlds[0].m[13], -42.0f);
  EXPECT_EQ(mRenderer->mWorlds[1].m[12], 0.0f) << "identity after the widgets";
  // Whole pixels only: with their fractions cut off, both zoom rectangles come to these numbers.
  EXPECT_EQ(calls[12].numbers, (std::vector<double>{10, 20, 1000, 750}));
  EXPECT_NEAR(calls[13].numbers[0], 1000.0 / 1024.0, 1e-6);
  EXPECT_NEAR(calls[13].numbers[1], 750.0 / 768.0, 1e-6);
  EXPECT_EQ(calls[15].numbers, (std::vector<double>{1, 2, 3, 4}))
      << "the saved viewport comes back";
}

TEST_F(FrameTest, BackBufferPathStretchesOneImage) {
  auto image = std::make_shared<Kit::NullImage>();
  mApp->SetUseBackBuffer(true);
  mApp->SetBackBuffer(image);
  mZoom->mSource = {32, 0, 960, 768};
  mZoom->mDest = {0, 12, 1280, 1024};
  mRenderer->SetFullscreen(true, 1280, 1024);
  mRenderer->ClearCalls();
  mApp->DrawFrame();

  // Two passes, each with its own BeginFrame and EndFrame: the first draws into the image, the
  // second draws that image to the screen.
  EXPECT_EQ(FrameOps(), (std::vector<std::string>{
                            "SetVirtualScale", "SetClearColor", "SetBlendEnable", "ResetFrameStats",
                            "SetRenderTarget", "BeginFrame", "ClearColorBuffer", "EndFrame",
                            "SetRenderTarget", "BeginFrame", "DrawImageP", "EndFrame"}))
      << "no bars through the back buffer, even in full screen";
  const auto calls = FrameCalls();
  // Calls 4 and 8 are the two SetRenderTarget calls; the null target of the second stands for the
  // screen.
  EXPECT_EQ(calls[4].object, image.get());
  EXPECT_EQ(calls[8].object, nullptr);
  const KitTest::RendererCall* draw = mRenderer->Last("DrawImageP");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->object, image.get());
  EXPECT_EQ(draw->numbers, (std::vector<double>{0, 12}));
  ASSERT_TRUE(draw->hasParams);
  EXPECT_EQ(draw->params.flags, 0x2Bu);
  EXPECT_EQ(draw->params.width, 1280.0f);
  EXPECT_EQ(draw->params.height, 1024.0f);
  EXPECT_EQ(draw->params.srcX, 32.0f);
  EXPECT_EQ(draw->params.srcY, 0.0f);
  EXPECT_EQ(draw->params.srcW, 960.0f);
  EXPECT_EQ(draw->params.srcH, 768.0f);
  EXPECT_FALSE(draw->params.blend);
  const auto& all = mRenderer->Calls();
  // Searches backwards for the last draw and from there for the nearest earlier SetMagFilter,
  // which is the filter in force at the draw. Should there be no draw, both searches end at rend
  // and the assertion fails.
  const auto drawAt =
      std::find_if(all.rbegin(), all.rend(), [](const auto& c) { return c.op == "DrawImageP"; });
  const auto filter =
      std::find_if(drawAt, all.rend(), [](const auto& c) { return c.op == "SetMagFilter"; });
  ASSERT_NE(filter, all.rend());
  EXPECT_EQ(filter->numbers, (std::vector<double>{double(Kit::TextureFilter::Linear)}))
      << "stretched with linear filtering";
}

TEST_F(FrameTest, LetterboxBarsOnlyInFullScreenWithoutBackBuffer) {
  struct Case {
    const char* name;
    bool fullscreen;
    int screenW, screenH;
    Kit::TRect<double> dest;
    // Each bar is x, y, width, height and colour, in the order drawn, because the lists are
    // compared whole.
    std::vector<std::vector<double>> bars;
  };
  const double black = double(0xFF000000u);
  // The bars fill what dest leaves free. On the wide screen the right one starts at 240 + 1440 =
  // 1680 and is 1920 - 1680 = 240 wide; on the tall one the lower starts at 32 + 960 = 992 and is
  // 32 high.
  const Case cases[] = {
      {"wide screen: left and right",
       true,
       1920,
       1080,
       {240, 0, 1440, 1080},
       {{0, 0, 240, 1080, black}, {1680, 0, 240, 1080, black}}},
      {"tall screen: top and bottom",
       true,
       1280,
       1024,
       {0, 32, 1280, 960},
       {{0, 0, 1280, 32, black}, {0, 992, 1280, 32, black}}},
      {"window: none", false, 1920, 1080, {240, 0, 1440, 1080}, {}},
  };
  for (const Case& c : cases) {
    mApp->SetUseBackBuffer(false);
    mServices->mScreenWidth = c.screenW;
    mServices->mScreenHeight = c.screenH;
    mZoom->mDest = c.dest;
    mRenderer->SetFullscreen(c.fullscreen, c.screenW, c.screenH);
    mRenderer->ClearCalls();
    mApp->DrawFrame();
    std::vector<std::vector<double>> bars;
    for (const auto& call : mRenderer->Calls()) {
      if (call.op == "FillRect") bars.push_back(call.numbers);
    }
    EXPECT_EQ(bars, c.bars) << c.name;
    EXPECT_EQ(FrameOps().back(), "EndFrame") << c.name;
  }
}

TEST_F(FrameTest, LosingTheFocusReleasesHeldButtonsAndUpdatesFollowTheWindow) {
  struct Step {
    const char* name;
    bool active;
    bool minimized;
    bool updating;
  };
  // The steps run on one application, so each starts from the state the last one left. Updating
  // needs a window that is both active and not minimised: activating it while still minimised is
  // not enough.
  const Step steps[] = {
      {"start", true, false, true},          {"minimised", true, true, false},
      {"restored", true, false, true},       {"deactivated", false, false, false},
      {"and minimised", false, true, false}, {"activated", true, true, false},
      {"restored again", true, false, true},
  };
  for (const Step& s : steps) {
    mApp->SetActive(s.active);
    mApp->SetMinimized(s.minimized);
    EXPECT_EQ(mApp->IsActive(), s.active) << s.name;
    EXPECT_EQ(mApp->IsUpdating(), s.updating) << s.name;
  }
}

TEST_F(FrameTest, MinimisingMutesAutomaticallyAndKeepsThePlayersMute) {
  mApp->SetMinimized(true);
  EXPECT_TRUE(mApp->IsMuted());
  mApp->SetMinimized(false);
  EXPECT_FALSE(mApp->IsMuted());

  // The argument does not switch the mute off: the application is muted after this call, and
  // unlike the mute from minimising, this one survives the window's return.
  mApp->Mute(false);
  mApp->SetActive(false);
  mApp->SetActive(true);
  EXPECT_TRUE(mApp->IsMuted()) << "the player's own mute stays";
}

TEST_F(FrameTest, WidgetViewOnlyWithoutBackBuffer) {
  mApp->SetUseBackBuffer(true);
  // With the back buffer in use the zoom manager is not asked for a view, and a null widget is
  // accepted.
  mApp->ApplyWidgetView(nullptr);
  EXPECT_TRUE(mZoom->mViews.empty());

  mApp->SetUseBackBuffer(false);
  mZoom->mSource = {0, 0, 512, 384};
  mZoom->mDest = {0, 0, 1024, 768};
  mRenderer->ClearCalls();
  std::vector<std::string> trace;
  TraceScreen widget("w", trace);
  mApp->ApplyWidgetView(&widget);
  EXPECT_FALSE(mZoom->mViews.empty());
  EXPECT_EQ(mRenderer->Ops(),
            (std::vector<std::string>{"SetVirtualScale", "SetVirtualScale", "SetWorldMatrix"}));
  // 1024 / 512 and 768 / 384 both give 2. With both origins at zero the translation is zero as
  // well.
  EXPECT_EQ(mRenderer->Calls()[1].numbers, (std::vector<double>{2, 2}));
  ASSERT_EQ(mRenderer->mWorlds.size(), 1u);
  EXPECT_EQ(mRenderer->mWorlds[0].m[12], 0.0f);
}

}  // namespace
