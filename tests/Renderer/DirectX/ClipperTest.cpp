#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Image.h"
#include "Renderer/RendererCommon.h"
#include "support/AppBaseTestApp.h"
#include "app/core/System.h"
#include "support/SoftDeviceHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace Kit {
namespace {

class ClipSystem : public System {
 public:
  void Init() override {}
};

struct Point {
  double x, y;
};

double PolygonArea(const std::vector<Point>& polygon) {
  double twice = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

// The exact area of a triangle inside a rectangle: the triangle cut by each
// edge's half-plane in turn, in double precision.
double ExactInsideArea(const RenderVertex* tri, const TRect<float>& r) {
  std::vector<Point> polygon = {{tri[0].x, tri[0].y}, {tri[1].x, tri[1].y}, {tri[2].x, tri[2].y}};
  const double left = r.x, top = r.y, right = r.x + r.w, bottom = r.y + r.h;
  auto cut = [&](auto inside) {
    std::vector<Point> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      const double da = inside(a), db = inside(b);
      if (da >= 0) kept.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        const double t = da / (da - db);
        kept.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      }
    }
    polygon = kept;
  };
  cut([&](Point p) { return p.y - top; });
  cut([&](Point p) { return right - p.x; });
  cut([&](Point p) { return bottom - p.y; });
  cut([&](Point p) { return p.x - left; });
  return polygon.size() < 3 ? 0.0 : PolygonArea(polygon);
}

double SignedArea(const RenderVertex* v) {
  return ((v[1].x - v[0].x) * static_cast<double>(v[2].y - v[0].y) -
          (v[2].x - v[0].x) * static_cast<double>(v[1].y - v[0].y)) /
         2;
}

// Random triangles, a good share of whose corners lie exactly on an edge
// line of the clip rectangle or beyond it, each clipped alone: what comes
// out stays inside the rectangle, covers exactly the triangle's inside part
// (up to the clipper's 0.01 tolerance at the lines) and keeps its winding.
TEST(Clipper, RandomTrianglesCoverExactlyTheirInsidePart) {
  D3D9Renderer r;
  const TRect<float> clip(10.0f, 20.0f, 100.0f, 60.0f);
  r.SetClipRect(clip.x, clip.y, clip.w, clip.h);
  ASSERT_TRUE(r.IsClipEnabled());

  std::mt19937 random(1234);
  std::uniform_real_distribution<float> anyX(-60.0f, 170.0f), anyY(-40.0f, 140.0f);
  std::uniform_int_distribution<int> pick(0, 9);
  const float xs[] = {clip.x, clip.x + clip.w};
  const float ys[] = {clip.y, clip.y + clip.h};
  auto coordinate = [&](std::uniform_real_distribution<float>& any, const float* lines) {
    const int p = pick(random);
    return p < 3 ? lines[p % 2] : any(random);
  };

  std::vector<RenderVertex> out;
  int withNothingInside = 0;
  for (int i = 0; i < 20000; ++i) {
    RenderVertex tri[3];
    for (RenderVertex& v : tri) {
      v.x = coordinate(anyX, xs);
      v.y = coordinate(anyY, ys);
      v.u = v.x / 100.0f;
      v.v = v.y / 100.0f;
    }
    const double exact = ExactInsideArea(tri, clip);
    if (exact == 0.0) ++withNothingInside;
    r.ClipTriangles(tri, 1, out);
    ASSERT_EQ(out.size() % 3, 0u);

    double covered = 0;
    const double sign = SignedArea(tri);
    for (size_t t = 0; t < out.size(); t += 3) {
      const double area = SignedArea(&out[t]);
      covered += std::fabs(area);
      if (std::fabs(area) > 1e-3) {
        ASSERT_GT(area * sign, 0.0) << "triangle " << i << " changed its winding";
      }
    }
    for (const RenderVertex& v : out) {
      ASSERT_GE(v.x, clip.x - 0.011f) << "triangle " << i;
      ASSERT_LE(v.x, clip.x + clip.w + 0.011f) << "triangle " << i;
      ASSERT_GE(v.y, clip.y - 0.011f) << "triangle " << i;
      ASSERT_LE(v.y, clip.y + clip.h + 0.011f) << "triangle " << i;
      // Texture coordinates follow the position along every cut.
      ASSERT_NEAR(v.u, v.x / 100.0f, 1e-3f) << "triangle " << i;
      ASSERT_NEAR(v.v, v.y / 100.0f, 1e-3f) << "triangle " << i;
    }
    double perimeter = 0;
    for (int k = 0; k < 3; ++k)
      perimeter += std::hypot(tri[(k + 1) % 3].x - tri[k].x, tri[(k + 1) % 3].y - tri[k].y);
    ASSERT_NEAR(covered, exact, 0.02 * perimeter + 1e-3 * std::fabs(sign) + 1e-3)
        << "triangle " << i << " (" << tri[0].x << "," << tri[0].y << ") (" << tri[1].x << ","
        << tri[1].y << ") (" << tri[2].x << "," << tri[2].y << ")";
  }
  EXPECT_GT(withNothingInside, 1000) << "the cases that matter came up";
}

TEST(Clipper, ATriangleOnlyTouchingAnEdgeIsDropped) {
  D3D9Renderer r;
  r.SetClipRect(10.0f, 10.0f, 100.0f, 100.0f);
  std::vector<RenderVertex> out;
  const RenderVertex cases[][3] = {
      // One corner on the right edge, two beyond it.
      {{110, 20, 0, 0, 0, 0, 0}, {130, 20, 0, 0, 0, 0, 0}, {130, 40, 0, 0, 0, 0, 0}},
      // Two corners on the top edge, one above it.
      {{20, 10, 0, 0, 0, 0, 0}, {40, 10, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0}},
      // Flat on the left edge.
      {{10, 20, 0, 0, 0, 0, 0}, {10, 40, 0, 0, 0, 0, 0}, {10.005f, 60, 0, 0, 0, 0, 0}},
  };
  for (const auto& tri : cases) {
    EXPECT_TRUE(r.ClipTriangles(tri, 1, out));
    EXPECT_TRUE(out.empty());
  }
  // Beside a triangle that is kept, such a triangle still goes.
  const RenderVertex two[6] = {{20, 20, 0, 0, 0, 0, 0},  {40, 20, 0, 0, 0, 0, 0},
                               {20, 40, 0, 0, 0, 0, 0},  {110, 20, 0, 0, 0, 0, 0},
                               {130, 20, 0, 0, 0, 0, 0}, {130, 40, 0, 0, 0, 0, 0}};
  EXPECT_TRUE(r.ClipTriangles(two, 2, out));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].x, 40.0f);
}

// The renderer on the software device, registered with an application of a
// 64 by 48 logical screen.
class ClipperPixelTest : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 48;

  void SetUp() override {
    gSystem = &mSystem;
    mApp = std::make_shared<KitTest::TestApp>();
    mApp->SetGameSize(kW, kH);
    mSystem.SetApplication(mApp);
    std::string why;
    ASSERT_TRUE(mDevice.Open(why, L"clipper", "Direct3D 9", CreateD3D9Renderer, kW, kH, &mSystem))
        << why;
    mRenderer = mDevice.Device();
    mRenderer->SetViewport(0, 0, kW, kH);
  }
  void TearDown() override {
    mRenderer.reset();
    mDevice.Close();
    mSystem.SetApplication(nullptr);
    mApp.reset();
    gSystem = nullptr;
  }

  std::vector<std::uint32_t> BackBuffer() { return mDevice.BackBuffer(); }

  ClipSystem mSystem;
  KitTest::SoftDeviceHarness<D3D9Renderer> mDevice;
  std::shared_ptr<D3D9Renderer> mRenderer;
  std::shared_ptr<KitTest::TestApp> mApp;
};

TEST_F(ClipperPixelTest, TheWholeLogicalScreenTurnsClippingOff) {
  mRenderer->SetClipRect(0.0f, 0.0f, 64.0f, 48.0f);
  EXPECT_FALSE(mRenderer->IsClipEnabled());
  mRenderer->SetClipRect(0.0f, 0.0f, 1024.0f, 768.0f);
  EXPECT_TRUE(mRenderer->IsClipEnabled()) << "not this application's screen";
  mRenderer->ResetClipRect();
  EXPECT_FALSE(mRenderer->IsClipEnabled());
  const TRect<float> reset = mRenderer->GetClipRect();
  EXPECT_EQ(reset.w, 64.0f);
  EXPECT_EQ(reset.h, 48.0f);
}

// A row of glyph-sized quads, batched as fonts draw them, running across
// the clip rectangle's right edge at x = 20: nothing lands past it, the
// quads inside are whole and the one cut by the edge is cut there.
TEST_F(ClipperPixelTest, ABatchedTextRowStopsAtTheClipEdge) {
  std::vector<std::uint32_t> white(4 * 4, 0xFFFFFFFFu);
  const std::shared_ptr<Image> glyphs = mRenderer->CreateImage();
  ASSERT_TRUE(glyphs->CreateFromPixels(4, 4, white.data()));

  std::vector<ImageRect> rects;
  std::vector<ImageInstance> instances;
  // Glyph cells of 5 by 8 pixels, one pixel apart, moved so that the
  // third crosses the edge and the fourth starts exactly on it.
  for (int i = 0; i < 9; ++i) {
    ImageRect r;
    r.x = 2.0f + 6.0f * static_cast<float>(i);
    r.y = 4.0f;
    r.width = 5.0f;
    r.height = 8.0f;
    r.srcW = 4.0f;
    r.srcH = 4.0f;
    rects.push_back(r);
    ImageInstance g;
    g.transform.m[6] = r.x + 2.5f;
    g.transform.m[7] = 24.0f;
    g.width = 5.0f;
    g.height = 8.0f;
    g.srcW = 4.0f;
    g.srcH = 4.0f;
    instances.push_back(g);
  }
  rects[2].x = 17.0f;
  instances[2].transform.m[6] = 19.5f;
  rects[3].x = 20.0f;
  instances[3].transform.m[6] = 22.5f;

  ASSERT_TRUE(mRenderer->BeginFrame());
  mRenderer->SetClipRect(0.0f, 0.0f, 20.0f, 48.0f);
  ASSERT_TRUE(mRenderer->IsClipEnabled());
  mRenderer->DrawImageRects(glyphs.get(), rects.data(), static_cast<int>(rects.size()));
  mRenderer->DrawImageInstances(glyphs.get(), instances.data(), static_cast<int>(instances.size()));
  mRenderer->ResetClipRect();
  ASSERT_TRUE(mRenderer->EndFrame());

  const std::vector<std::uint32_t> px = BackBuffer();
  for (int y = 0; y < kH; ++y) {
    for (int x = 20; x < kW; ++x)
      ASSERT_EQ(px[y * kW + x] & 0xFFFFFFu, 0u) << "pixel " << x << "," << y << " past the edge";
  }
  for (const int row : {4, 11, 20, 27}) {
    EXPECT_EQ(px[row * kW + 2] & 0xFFFFFFu, 0xFFFFFFu) << row;
    EXPECT_EQ(px[row * kW + 6] & 0xFFFFFFu, 0xFFFFFFu) << row;
    EXPECT_EQ(px[row * kW + 7] & 0xFFFFFFu, 0u) << row;
    // The third glyph spans 17..22 and keeps what lies inside.
    EXPECT_EQ(px[row * kW + 19] & 0xFFFFFFu, 0xFFFFFFu) << row;
  }
}

}  // namespace
}  // namespace Kit
