/*
 * Checks which cursor the player sees for a given cursor id, image, setting and application state:
 * a desktop cursor, or one the game draws itself. The fixture puts fake application, input and
 * zoom objects and a recording renderer into a registry, then builds a manager on top of them. A
 * typical test sets an id or image, runs Frame() to tick the manager, and reads back the desktop's
 * selected cursor. That selection and the display count are reached through free functions, not
 * through the manager, so they can be read even after it is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "app/cursors/BuiltInCursors.h"
#include "app/input/InputManager.h"
#include "app/cursors/WinCursorManager.h"
#include "app/zoom/WinZoomManager.h"
#include "app/core/IApplication.h"
#include "graphics/Graphics.h"
#include "platform/window/CursorDisplay.h"
#include "platform/window/SystemCursor.h"
#include "support/ImageMemoryBackend.h"
#include "support/RecordingRenderer.h"
#include "support/TestRegistry.h"
#include "support/TextTableApp.h"

using Kit::SystemCursor;
using Kit::WinCursorManager;
using Shape = Kit::SystemCursor::Shape;

namespace {

// A memory image of one colour, with a resource record for its cels,
// animation and hot spot.
class PixelImage : public KitTest::ImageMemoryImage {
 public:
  // The width is widened to size_t before multiplying, so the pixel count is not computed in int.
  // The pixel vector is a temporary that lives until the end of the CreateFromPixels call.
  PixelImage(int w, int h, std::uint32_t fill) {
    CreateFromPixels(w, h,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, fill).data());
    mInfo.mCelWidth = static_cast<float>(w);
    mInfo.mCelHeight = static_cast<float>(h);
    // The image points at its own member here, so mInfo can still be changed after construction,
    // as MakeImage and the animation test do. A copied image could keep pointing at the record of
    // the one it came from.
    SetResource(&mInfo);
  }

  Kit::ImageResourceInfo mInfo;
};

// Makes a square, opaque, single-cel image. The hot spot values are offsets from the middle of the
// cel, so the defaults of 0 mean the exact middle.
std::shared_ptr<PixelImage> MakeImage(int size, int hotSpotX = 0, int hotSpotY = 0) {
  auto image = std::make_shared<PixelImage>(size, size, 0xFF336699u);
  image->mInfo.mHotSpotX = hotSpotX;
  image->mInfo.mHotSpotY = hotSpotY;
  return image;
}

// The test application, with the activity and mouse-block switches the
// cursor rules read.
class FakeApp : public KitTest::TextTableApp {
 public:
  bool IsActive() override { return mActive; }
  void SetActive(bool active) override { mActive = active; }
  // Updating follows the same switch as activity, so a test that clears mActive turns off both.
  bool IsUpdating() override { return mActive; }
  bool IsMouseBlocked() override { return mBlocked; }

  bool mActive = true;
  bool mBlocked = false;
};

class FakeInput : public Kit::InputManager {
 public:
  // Sets the inherited flag directly, so no window or mouse message is needed to move the mouse in
  // or out of the picture.
  void SetInside(bool inside) { mMouseInside = inside; }
};

class FakeZoom : public Kit::WinZoomManager {
 public:
  Kit::KitVector2 GetMouseUnrotatedPos() const override { return mMouse; }
  // The software cursor test works out its expected draw position from this point.
  Kit::KitVector2 mMouse{300.0f, 200.0f};
};

// A registry with an active application, the mouse over the game picture
// and a recording renderer; the manager's built-in cursors are made.
class CursorManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetApplication(app);
    registry.SetInputManager(input);
    registry.SetZoomManager(zoom);
    registry.SetRenderer(renderer);
    input->SetInside(true);
    // The registry is filled before the manager is built, so the manager finds its services in
    // place from the start.
    manager = std::make_unique<WinCursorManager>();
    manager->CreateBuiltInCursors();
  }
  // The manager goes first, while the registry and the fakes are still alive. A test that has
  // already reset it is fine, since resetting an empty pointer does nothing.
  void TearDown() override { manager.reset(); }

  // The cursor the desktop shows after one frame.
  const SystemCursor* Frame() {
    manager->Tick(0.016f);
    return Kit::GetSelectedCursor();
  }

  KitTest::TestRegistry registry;
  std::shared_ptr<FakeApp> app = std::make_shared<FakeApp>();
  std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
  std::shared_ptr<FakeZoom> zoom = std::make_shared<FakeZoom>();
  std::shared_ptr<KitTest::RecordingRenderer> renderer =
      std::make_shared<KitTest::RecordingRenderer>();
  std::unique_ptr<WinCursorManager> manager;
};

}  // namespace

TEST_F(CursorManagerTest, EachIdShowsItsDesktopShape) {
  // kShape compares the desktop shape, kHand and kDrag compare against the manager's own cursor
  // objects, and kNone expects a null selection. The shape column is read for kShape rows alone;
  // elsewhere Arrow is a filler.
  enum Expect { kShape, kHand, kDrag, kNone };
  struct Case {
    int id;
    Expect expect;
    Shape shape;
  };
  // Ids 12 and 19 can hold an image but have none here, while 20 and -1 lie outside the image
  // slots. SetCursor accepts all four, and they fall back to the arrow.
  const Case cases[] = {
      {0, kShape, Shape::Arrow},    {1, kHand, Shape::Arrow},   {2, kDrag, Shape::Arrow},
      {3, kShape, Shape::IBeam},    {4, kShape, Shape::No},     {5, kShape, Shape::SizeAll},
      {6, kShape, Shape::SizeNESW}, {7, kShape, Shape::SizeNS}, {8, kShape, Shape::SizeNWSE},
      {9, kShape, Shape::SizeWE},   {10, kShape, Shape::Wait},  {11, kNone, Shape::Arrow},
      {12, kShape, Shape::Arrow},   {19, kShape, Shape::Arrow}, {20, kShape, Shape::Arrow},
      {-1, kShape, Shape::Arrow},
  };
  manager->SetCustomCursors(false);
  for (const Case& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    manager->SetCursor(c.id);
    const SystemCursor* shown = Frame();
    switch (c.expect) {
      case kShape:
        // This must be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsShape(c.shape));
        break;
      case kHand:
        EXPECT_EQ(shown, manager->GetHandCursor());
        break;
      case kDrag:
        EXPECT_EQ(shown, manager->GetDragCursor());
        break;
      case kNone:
        EXPECT_EQ(shown, nullptr);
        break;
    }
    // The count stays shown; only id 11 selects no cursor at all.
    EXPECT_GE(Kit::GetCursorDisplayCount(), 0);
    EXPECT_EQ(Kit::IsCursorPointerShown(), c.expect != kNone);
    EXPECT_FALSE(manager->IsSoftwareCursorShown());
  }
}

TEST_F(CursorManagerTest, BuiltInHandsAreTwoColourCursorsWithTheirHotSpots) {
  struct Case {
    const SystemCursor* cursor;
    int hotX;
    int hotY;
  };
  const Case cases[] = {{manager->GetHandCursor(), 11, 4}, {manager->GetDragCursor(), 15, 10}};
  for (const Case& c : cases) {
    ASSERT_NE(c.cursor, nullptr);
    EXPECT_EQ(c.cursor->GetWidth(), 32);
    EXPECT_EQ(c.cursor->GetHeight(), 32);
    EXPECT_EQ(c.cursor->GetHotSpotX(), c.hotX);
    EXPECT_EQ(c.cursor->GetHotSpotY(), c.hotY);
    const std::vector<std::uint32_t>& pixels = c.cursor->GetPixels();
    // The size has to be certain before the hot spot lookup below, which indexes row by row: for
    // the pointing hand, 4 * 32 + 11 = pixel 139.
    ASSERT_EQ(pixels.size(), 32u * 32u);
    int white = 0;
    int black = 0;
    for (const std::uint32_t p : pixels) {
      ASSERT_TRUE(p == 0u || p == 0xFF000000u || p == 0xFFFFFFFFu) << std::hex << p;
      // Each comparison adds 1 or 0, so these lines count the pixels of each colour.
      white += p == 0xFFFFFFFFu;
      black += p == 0xFF000000u;
    }
    // These are loose lower bounds, enough to show that both the fill and the outline are there
    // without fixing the exact drawing.
    EXPECT_GT(white, 50);
    EXPECT_GT(black, 40);
    // The hot spot lies on the hand, the corner off it.
    EXPECT_NE(pixels[static_cast<std::size_t>(c.hotY) * 32 + c.hotX], 0u);
    EXPECT_EQ(pixels[0], 0u);
  }
}

TEST_F(CursorManagerTest, CustomImagesBecomeDesktopCursorsOnlyWithinTheCursorSize) {
  struct Case {
    const char* name;
    int size;
    bool custom;
    bool icon;
    bool pointerShown;
    bool software;
  };
  // The icon column depends on size alone: 32 fits and 48 does not, whatever the setting. The
  // setting decides whether the image is used, so the software cursor appears only for the large
  // image with the setting on.
  const Case cases[] = {
      {"32x32 with the setting on", 32, true, true, true, false},
      {"48x48 with the setting on", 48, true, false, false, true},
      {"32x32 with the setting off", 32, false, true, true, false},
      {"48x48 with the setting off", 48, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each row keeps images and icons of the row before from affecting the
    // result.
    manager = std::make_unique<WinCursorManager>();
    manager->CreateBuiltInCursors();
    manager->SetCustomCursors(c.custom);
    ASSERT_TRUE(manager->SetCursorImage(1, MakeImage(c.size)));
    manager->SetCursor(1);
    const SystemCursor* shown = Frame();
    EXPECT_EQ(manager->GetIcon(1) != nullptr, c.icon);
    EXPECT_EQ(Kit::IsCursorPointerShown(), c.pointerShown);
    EXPECT_EQ(manager->IsSoftwareCursorShown(), c.software);
    if (!c.custom) {
      // With the setting off the pointing hand shows although an image is set.
      EXPECT_EQ(shown, manager->GetHandCursor());
    } else if (c.icon) {
      EXPECT_EQ(shown, manager->GetIcon(1));
    }
  }
}

// The alpha test is a hard cut. 0x3D is 61, so that pixel keeps its colour and becomes fully
// opaque; 0x3C is 60, so the whole pixel becomes 0, colour included. The transparent white pixel
// must also end as 0, not as 0x00FFFFFF.
TEST_F(CursorManagerTest, IconPixelsAreOpaqueFromAlpha61WithoutBlending) {
  auto image = MakeImage(32);
  image->Pixel(0, 0) = 0x3D102030u;  // alpha 61
  image->Pixel(1, 0) = 0x3C405060u;  // alpha 60
  image->Pixel(2, 0) = 0x00FFFFFFu;
  const auto icon = WinCursorManager::CreateIconFromImage(*image, 3, 4);
  ASSERT_NE(icon, nullptr);
  const std::vector<std::uint32_t>& pixels = icon->GetPixels();
  EXPECT_EQ(pixels[0], 0xFF102030u);
  EXPECT_EQ(pixels[1], 0u);
  EXPECT_EQ(pixels[2], 0u);
  EXPECT_EQ(pixels[3], 0xFF336699u);
  EXPECT_EQ(icon->GetHotSpotX(), 3);
  EXPECT_EQ(icon->GetHotSpotY(), 4);

  // A smaller image lies in the top-left corner of a full-size cursor.
  const auto small = WinCursorManager::CreateIconFromImage(*MakeImage(8), 0, 0);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->GetWidth(), 32);
  // The 8 by 8 image fills columns 0 to 7 of rows 0 to 7. Index 7 is its last pixel in the first
  // row, 8 is just right of it, and 8 * 32 = 256 is just below it.
  EXPECT_EQ(small->GetPixels()[7], 0xFF336699u);
  EXPECT_EQ(small->GetPixels()[8], 0u);
  EXPECT_EQ(small->GetPixels()[8 * 32], 0u);
}

TEST_F(CursorManagerTest, ImagesWithoutTextureOrTooLargeGiveNoIcon) {
  auto image = MakeImage(16);
  image->mTexture.reset();
  EXPECT_EQ(WinCursorManager::CreateIconFromImage(*image, 0, 0), nullptr);
  // 33 is one pixel over the 32 limit, so this pins the boundary.
  EXPECT_EQ(WinCursorManager::CreateIconFromImage(*MakeImage(33), 0, 0), nullptr);
}

// The middle of a 16 pixel cel is (8, 8). For offsets (-2, 4), the second goes to x, 8 + 4 = 12,
// and the first to y, 8 - 2 = 6.
TEST_F(CursorManagerTest, IconHotSpotIsTheCelMiddleWithTheOffsetsCrossed) {
  struct Case {
    int hotSpotX;
    int hotSpotY;
    int expectX;
    int expectY;
  };
  // "HotSpotX" moves the hot spot down and "HotSpotY" across.
  const Case cases[] = {{0, 0, 8, 8}, {5, 0, 8, 13}, {0, 3, 11, 8}, {-2, 4, 12, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hotSpotX) + "," + std::to_string(c.hotSpotY));
    ASSERT_TRUE(manager->SetCursorImage(0, MakeImage(16, c.hotSpotX, c.hotSpotY)));
    const SystemCursor* icon = manager->GetIcon(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetHotSpotX(), c.expectX);
    EXPECT_EQ(icon->GetHotSpotY(), c.expectY);
  }
}

TEST_F(CursorManagerTest, SoftwareCursorDrawsTheCelWithTheHotSpotAtTheMouse) {
  manager->SetCursorImage(2, MakeImage(48, 5, 0));
  manager->SetCursor(2);
  // The tick comes before the draw, so the manager has already settled on the software cursor when
  // DrawSoftwareCursor runs.
  Frame();
  ASSERT_TRUE(manager->IsSoftwareCursorShown());
  Kit::Graphics g;
  renderer->ClearCalls();
  manager->DrawSoftwareCursor(g);

  const KitTest::RendererCall* draw = renderer->Last("DrawImageMP");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->object, manager->GetCursorImage(2).get());
  // The draw centres the cel on this point: the cel's middle, 5 pixels
  // above the mouse, so the hot spot lies 5 pixels below the middle.
  EXPECT_FLOAT_EQ(draw->matrix.m[6], 300.0f);
  // The mouse is at y 200 and the hot spot lies 5 below the cel's middle, so the middle goes to
  // 200 - 5 = 195. The x offset is 0, so x stays 300.
  EXPECT_FLOAT_EQ(draw->matrix.m[7], 195.0f);
  EXPECT_EQ(draw->params.flags,
            Kit::DrawParams::kWidth | Kit::DrawParams::kHeight | Kit::DrawParams::kSourcePixels);
  EXPECT_FLOAT_EQ(draw->params.width, 48.0f);
  EXPECT_FLOAT_EQ(draw->params.height, 48.0f);
  EXPECT_FLOAT_EQ(draw->params.srcW, 48.0f);
  EXPECT_FLOAT_EQ(draw->params.srcX, 0.0f);
  EXPECT_EQ(g.GetColor(), Kit::Color(255, 255, 255, 255));
  EXPECT_FALSE(g.GetState().linearFilter);
  EXPECT_EQ(renderer->Last("SetMagFilter")->numbers[0], Kit::TextureFilter::Point);

  // Nothing is drawn while the image is a desktop cursor or the id has none.
  manager->SetCursorImage(2, MakeImage(32));
  renderer->ClearCalls();
  manager->DrawSoftwareCursor(g);
  manager->SetCursor(25);
  manager->DrawSoftwareCursor(g);
  EXPECT_EQ(renderer->CountOf("DrawImageMP"), 0);
}

TEST_F(CursorManagerTest, AnimatedCursorWalksItsCelsAcrossThenDown) {
  struct Case {
    float time;
    float x;
    float y;
  };
  // Four cels of 48 in two columns and two rows, 0.1 s each.
  const Case cases[] = {
      {0.05f, 0, 0}, {0.15f, 48, 0}, {0.25f, 0, 48}, {0.35f, 48, 48}, {0.45f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // A new manager starts its clock at zero, so the single tick is the whole elapsed time.
    WinCursorManager fresh;
    auto image = std::make_shared<PixelImage>(96, 96, 0xFF000000u);
    image->mInfo.mCelWidth = 48.0f;
    image->mInfo.mCelHeight = 48.0f;
    image->mInfo.mAnimInfo.mAnimType = Kit::AnimLoop;
    image->mInfo.mAnimInfo.mFrameDelay = 10;
    image->mInfo.mAnimInfo.Compute(4, 0, 0, 0);
    fresh.Tick(c.time);
    EXPECT_EQ(fresh.GetCursorFrameRect(*image), Kit::TRect<float>(c.x, c.y, 48.0f, 48.0f));
  }
  // A single cel is the whole image, whatever the time.
  WinCursorManager single;
  single.Tick(0.37f);
  PixelImage still(40, 24, 0u);
  EXPECT_EQ(single.GetCursorFrameRect(still), Kit::TRect<float>(0.0f, 0.0f, 40.0f, 24.0f));
}

TEST_F(CursorManagerTest, ArrowOutsideTheGamePictureOrWhileInactive) {
  manager->SetCursor(3);
  ASSERT_TRUE(Frame()->IsShape(Shape::IBeam));

  input->SetInside(false);
  EXPECT_TRUE(Frame()->IsShape(Shape::Arrow));
  input->SetInside(true);
  EXPECT_TRUE(Frame()->IsShape(Shape::IBeam));

  // The activity switch and the mouse block are tried one at a time, each with the mouse inside,
  // so each must bring back the arrow by itself.
  app->mActive = false;
  EXPECT_TRUE(Frame()->IsShape(Shape::Arrow));
  app->mActive = true;
  app->mBlocked = true;
  EXPECT_TRUE(Frame()->IsShape(Shape::Arrow));
  app->mBlocked = false;

  // A software cursor hides the pointer, but outside the picture the arrow
  // comes back.
  manager->SetCursorImage(3, MakeImage(48));
  Frame();
  EXPECT_FALSE(Kit::IsCursorPointerShown());
  input->SetInside(false);
  EXPECT_TRUE(Frame()->IsShape(Shape::Arrow));
  EXPECT_TRUE(Kit::IsCursorPointerShown());
}

TEST_F(CursorManagerTest, DisplayCountStaysAtTheEdgeOverManyFrames) {
  manager->SetCursor(0);
  for (int i = 0; i < 100; ++i) Frame();
  // The desktop keeps a count and shows the pointer while it is 0 or more. If each tick raised it,
  // 100 frames would leave it near 100 and a single hide could not bring it below zero.
  EXPECT_EQ(Kit::GetCursorDisplayCount(), 0);
  EXPECT_TRUE(manager->IsSystemCursorVisible());

  // One frame is enough to hide it again.
  manager->SetEnabled(false);
  Frame();
  EXPECT_EQ(Kit::GetCursorDisplayCount(), -1);
  EXPECT_FALSE(Kit::IsCursorPointerShown());
  EXPECT_FALSE(manager->IsSystemCursorVisible());
  EXPECT_FALSE(manager->IsSoftwareCursorShown());
  manager->SetEnabled(true);
  Frame();
  EXPECT_EQ(Kit::GetCursorDisplayCount(), 0);
}

TEST_F(CursorManagerTest, AlternativeImageShowsWithTheSettingOff) {
  manager->SetCustomCursors(false);
  // The main image of 48 is too large for an icon and the alternative of 24 fits, so just the
  // alternative icon exists and it is what shows with the setting off.
  ASSERT_TRUE(manager->SetCursorImages(4, MakeImage(48), MakeImage(24)));
  EXPECT_EQ(manager->GetIcon(4), nullptr);
  ASSERT_NE(manager->GetAltIcon(4), nullptr);
  manager->SetCursor(4);
  EXPECT_EQ(Frame(), manager->GetAltIcon(4));
  // Switching the setting on applies at once: the large image hides the
  // pointer for the software cursor.
  manager->SetCustomCursors(true);
  // There is no Frame() between the switch and these checks, so SetCustomCursors has to update the
  // display itself.
  EXPECT_FALSE(Kit::IsCursorPointerShown());
  EXPECT_TRUE(manager->IsSoftwareCursorShown());
}

TEST_F(CursorManagerTest, IdsAbove19ThrowAndStoreNothing) {
  // 20 is the first id past the last slot, and -1 checks the lower end. Unlike SetCursor, which
  // takes such ids, setting an image on them throws the int 0.
  for (const int id : {20, 1000, -1}) {
    SCOPED_TRACE(id);
    try {
      manager->SetCursorImage(id, MakeImage(16));
      ADD_FAILURE() << "no throw";
    } catch (const int value) {
      EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(manager->GetCursorImage(id), nullptr);
    EXPECT_EQ(manager->GetIcon(id), nullptr);
  }
  // Giving no image keeps the icons already built.
  manager->SetCursorImage(5, MakeImage(16));
  const SystemCursor* icon = manager->GetIcon(5);
  // The call succeeds and clears the stored image, but the icon must remain the very same object,
  // so the pointer taken before is compared.
  EXPECT_TRUE(manager->SetCursorImages(5, nullptr, nullptr));
  EXPECT_EQ(manager->GetCursorImage(5), nullptr);
  EXPECT_EQ(manager->GetIcon(5), icon);
}

TEST_F(CursorManagerTest, DestroyingTheShownIconLeavesNoDanglingSelection) {
  manager->SetCursorImage(6, MakeImage(16));
  manager->SetCursor(6);
  ASSERT_EQ(Frame(), manager->GetIcon(6));
  // The manager owns the icon that the desktop has selected, so destroying it must also clear the
  // selection. Otherwise the desktop would keep a pointer to a freed cursor.
  manager.reset();
  EXPECT_EQ(Kit::GetSelectedCursor(), nullptr);
}
