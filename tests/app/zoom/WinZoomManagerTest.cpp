/*
 * Checks the arithmetic that ties three spaces together: the window in its pixels, the canvas of
 * 1024 by 768, and the game world seen through a view that can pan and zoom. StartUp puts a
 * manager into its initial state; a test then changes the window size, centre, zoom or view.
 * Refresh is called before the rectangles or transforms are read, while SetCenter and Update show
 * their effect on the centre at once. Zoom runs from 0, the outer rectangle, to 1, the inner one.
 */
#include "app/zoom/WinZoomManager.h"

#include "clip/transform/TTransform.h"

#include <gtest/gtest.h>

namespace {

// Wide enough for expected values written with three decimals, such as 1365.333.
constexpr double kNear = 0.01;

void ExpectRect(const Kit::TRect<double>& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, kNear);
  EXPECT_NEAR(r.y, y, kNear);
  EXPECT_NEAR(r.w, w, kNear);
  EXPECT_NEAR(r.h, h, kNear);
}

// The start-up sequence of the main loop.
void StartUp(Kit::WinZoomManager& zoom, int windowWidth, int windowHeight, bool fullScreen) {
  // Init gives the game's size, which the later steps measure against. ResetView comes last, once
  // the window size is known, and leaves the rectangles ready to read.
  zoom.Init(1024, 768);
  zoom.SetCenter(512.0f, 384.0f);
  zoom.SetZoom(0.0);
  zoom.SetWindowSize(windowWidth, windowHeight, fullScreen);
  zoom.ResetView();
}

TEST(WinZoomManagerTest, WindowSizesTable) {
  struct Case {
    int ww, wh;
    bool expand;
    double view[4];
    double source[4];
    double dest[4];
  };
  // In full screen the whole game is shown with bars. For 1920 by 1080 the scale is 1080 / 768 =
  // 1.40625, so the picture is 1440 wide with 240 left on either side, and the view is 1920 /
  // 1.40625 = 1365.333 wide. A window is filled instead and the game cropped: 1280 by 1024 has
  // scale 1.3333 and shows 960 of the 1024 columns, 32 cut at each side.
  const Case cases[] = {
      {1024, 768, false, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {1920, 1080, true, {-170.667, 0, 1365.333, 768}, {0, 0, 1024, 768}, {240, 0, 1440, 1080}},
      {1280, 1024, false, {32, 0, 960, 768}, {32, 0, 960, 768}, {0, 0, 1280, 1024}},
      // Full screen on a 5:4 monitor: bars above and below.
      {1280, 1024, true, {0, -25.6, 1024, 819.2}, {0, 0, 1024, 768}, {0, 32, 1280, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.ww << "x" << c.wh << (c.expand ? " full screen" : " window"));
    Kit::WinZoomManager zoom;
    StartUp(zoom, c.ww, c.wh, c.expand);
    ExpectRect(zoom.GetViewRect(), c.view[0], c.view[1], c.view[2], c.view[3]);
    ExpectRect(zoom.GetSourceRect(), c.source[0], c.source[1], c.source[2], c.source[3]);
    ExpectRect(zoom.GetDestRect(), c.dest[0], c.dest[1], c.dest[2], c.dest[3]);
    ExpectRect(zoom.GetRotatedDestRect(), c.dest[0], c.dest[1], c.dest[2], c.dest[3]);
  }
}

TEST(WinZoomManagerTest, MouseMappingAtNativeSize) {
  Kit::WinZoomManager zoom;
  StartUp(zoom, 1024, 768, false);
  zoom.SetMouseWindowPos(512.0f, 384.0f);
  EXPECT_FLOAT_EQ(zoom.GetMousePos().x, 512.0f);
  EXPECT_FLOAT_EQ(zoom.GetMousePos().y, 384.0f);
  EXPECT_FLOAT_EQ(zoom.GetMouseCanvasPos().x, 512.0f);
  EXPECT_FLOAT_EQ(zoom.GetMouseCanvasPos().y, 384.0f);
  EXPECT_FLOAT_EQ(zoom.GetMouseWindowPos().x, 512.0f);
}

TEST(WinZoomManagerTest, FullScreenBarsMapOutsideTheGame) {
  Kit::WinZoomManager zoom;
  StartUp(zoom, 1920, 1080, true);
  zoom.SetMouseWindowPos(240.0f, 0.0f);
  EXPECT_NEAR(zoom.GetMousePos().x, 0.0f, 0.001);
  EXPECT_NEAR(zoom.GetMousePos().y, 0.0f, 0.001);
  EXPECT_NEAR(zoom.GetMouseCanvasPos().x, 0.0f, 0.001);
  // This point lies in the left bar: (100 - 240) / 1.40625 is about -99.6, a position outside the
  // game that is not clamped. Down the screen, 540 / 1.40625 = 384.
  zoom.SetMouseWindowPos(100.0f, 540.0f);
  EXPECT_LT(zoom.GetMousePos().x, 0.0f);
  EXPECT_NEAR(zoom.GetMousePos().y, 384.0f, 0.001);

  // Back from the game to the window.
  zoom.SetMouseWorldPos(1024.0f, 768.0f);
  EXPECT_NEAR(zoom.GetMouseWindowPos().x, 1680.0f, 0.01);
  EXPECT_NEAR(zoom.GetMouseWindowPos().y, 1080.0f, 0.01);
  EXPECT_NEAR(zoom.GetMouseCanvasPos().x, 1024.0f, 0.01);
}

TEST(WinZoomManagerTest, CroppedWindowPansWithinBounds) {
  Kit::WinZoomManager zoom;
  StartUp(zoom, 1280, 1024, false);
  // The view is 960 wide, so its centre must keep 480 from both edges of the 1024 wide game: it
  // can move between 480 and 544.
  EXPECT_FLOAT_EQ(zoom.SetCenter(0.0f, 384.0f).x, 480.0f);
  EXPECT_FLOAT_EQ(zoom.SetCenter(2000.0f, 384.0f).x, 544.0f);
  // The view is as tall as the bounds: the centre stays in the middle.
  EXPECT_FLOAT_EQ(zoom.SetCenter(500.0f, 0.0f).y, 384.0f);
  zoom.Refresh();
  ExpectRect(zoom.GetViewRect(), 20, 0, 960, 768);
}

TEST(WinZoomManagerTest, ZoomBetweenInnerAndOuter) {
  Kit::WinZoomManager zoom;
  StartUp(zoom, 1024, 768, false);
  // The inner rectangle comes first, the outer one second.
  zoom.SetView(
      Kit::ZoomView{Kit::TRect<double>(256, 192, 512, 384), Kit::TRect<double>(0, 0, 1024, 768)});
  zoom.SetZoom(1.0);
  zoom.Refresh();
  ExpectRect(zoom.GetViewRect(), 256, 192, 512, 384);
  // Halfway between the two rectangles: x is (0 + 256) / 2 = 128 and the width (1024 + 512) / 2 =
  // 768.
  zoom.SetZoom(0.5);
  zoom.Refresh();
  ExpectRect(zoom.GetViewRect(), 128, 96, 768, 576);
  zoom.SetZoom(1.0);
  // The limits follow the new zoom without a Refresh: the view is 512 by 384 again, so the centre
  // stops at half of that.
  const Kit::KitVector2 centre = zoom.SetCenter(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(centre.x, 256.0f);
  EXPECT_FLOAT_EQ(centre.y, 192.0f);
  zoom.SetZoom(1.7);
  EXPECT_EQ(zoom.GetZoom(), 1.0);
  zoom.SetZoom(-3.0);
  EXPECT_EQ(zoom.GetZoom(), 0.0);
}

TEST(WinZoomManagerTest, CanvasTransformFollowsTheView) {
  Kit::WinZoomManager zoom;
  StartUp(zoom, 1024, 768, false);
  zoom.SetView(
      Kit::ZoomView{Kit::TRect<double>(256, 192, 512, 384), Kit::TRect<double>(0, 0, 1024, 768)});
  zoom.SetZoom(1.0);
  zoom.Refresh();
  // GetTransform leads from canvas to world. The view is half the canvas size and starts at 256,
  // 192, so the far corner lands on 1024 / 2 + 256 = 768 and 768 / 2 + 192 = 576.
  const Kit::KitVector2 world =
      zoom.GetTransform()->TransformPoint(Kit::KitVector2(1024.0f, 768.0f));
  EXPECT_NEAR(world.x, 768.0f, 0.01);
  EXPECT_NEAR(world.y, 576.0f, 0.01);
  const Kit::KitVector2 canvas =
      zoom.GetWorldToCanvas().TransformPoint(Kit::KitVector2(256.0f, 192.0f));
  EXPECT_NEAR(canvas.x, 0.0f, 0.01);
  EXPECT_NEAR(canvas.y, 0.0f, 0.01);

  Kit::TTransform clip;
  // The middle of the view is also the middle of the canvas, so this point keeps its place: (512 -
  // 256) * 2 = 512.
  clip.SetPosition(512.0f, 384.0f);
  zoom.ClipWorldToCanvas(clip);
  EXPECT_NEAR(clip.GetPosition().x, 512.0f, 0.01);
  clip.SetPosition(0.0f, 0.0f);
  zoom.ClipCanvasToWorld(clip);
  EXPECT_NEAR(clip.GetPosition().x, 256.0f, 0.01);
  EXPECT_NEAR(clip.GetPosition().y, 192.0f, 0.01);
}

TEST(WinZoomManagerTest, ZoomToPansAndKeepsTheZoom) {
  Kit::WinZoomManager zoom;
  StartUp(zoom, 1024, 768, false);
  zoom.SetView(
      Kit::ZoomView{Kit::TRect<double>(256, 192, 512, 384), Kit::TRect<double>(0, 0, 1024, 768)});
  zoom.SetZoom(1.0);
  zoom.Refresh();
  zoom.ZoomTo(400.0f, 300.0f, 0.5f);
  // Half of the 0.5 seconds brings the centre half of the way: from 512 to 456 across, and from
  // 384 to 342 down.
  zoom.Update(0.25f);
  EXPECT_NEAR(zoom.GetCenter().x, 456.0f, 0.01);
  EXPECT_NEAR(zoom.GetCenter().y, 342.0f, 0.01);
  zoom.Update(0.25f);
  EXPECT_FLOAT_EQ(zoom.GetCenter().x, 400.0f);
  EXPECT_FLOAT_EQ(zoom.GetCenter().y, 300.0f);
  EXPECT_EQ(zoom.GetZoom(), 1.0);
  // The finished animation does nothing more.
  zoom.SetCenter(500.0f, 400.0f);
  // A pan still running would pull the centre back to 400.
  zoom.Update(1.0f);
  EXPECT_FLOAT_EQ(zoom.GetCenter().x, 500.0f);

  // One long step finishes at once.
  zoom.ZoomTo(300.0f, 250.0f, 0.5f);
  // Time beyond the duration does not carry the centre past its target.
  zoom.Update(5.0f);
  EXPECT_FLOAT_EQ(zoom.GetCenter().x, 300.0f);
  EXPECT_FLOAT_EQ(zoom.GetCenter().y, 250.0f);
}

TEST(WinZoomManagerTest, NewWindowSizeResetsZoomAndCentre) {
  Kit::WinZoomManager zoom;
  StartUp(zoom, 1024, 768, false);
  zoom.SetView(
      Kit::ZoomView{Kit::TRect<double>(256, 192, 512, 384), Kit::TRect<double>(0, 0, 1024, 768)});
  zoom.SetZoom(1.0);
  zoom.SetCenter(300.0f, 250.0f);
  zoom.Refresh();
  // A new window size drops the view, zoom and centre set above and starts again from the whole
  // game.
  zoom.SetWindowSize(1920, 1080, true);
  zoom.Refresh();
  EXPECT_EQ(zoom.GetZoom(), 0.0);
  EXPECT_FLOAT_EQ(zoom.GetCenter().x, 512.0f);
  EXPECT_FLOAT_EQ(zoom.GetCenter().y, 384.0f);
  ExpectRect(zoom.GetDestRect(), 240, 0, 1440, 1080);
}

}  // namespace
