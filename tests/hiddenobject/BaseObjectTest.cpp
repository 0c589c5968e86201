/*
 * These tests cover what scene objects share: a fixed-size table that gives each object an index
 * and finds it by name, a delegate that lets an animation clip draw or move its object through
 * that index, and the button that carries mouse input to the object. Creating an object registers
 * it and destroying it frees the entry, so indexes are reused. The button is derived from the
 * object's position, size and flags, and the tests change those and then check that the button
 * follows.
 */
#include "HoTestGame.h"

#include "hiddenobject/BaseObject.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Kit::ActiveObject;
using Kit::BaseObjectRef;
using Kit::FindObjectIndex;

namespace {

// Makes an object with no parent path and no scene. The caller must keep the result, since its
// table entry is freed as soon as the object is destroyed.
std::shared_ptr<ActiveObject> Unplaced(const char* name = nullptr) {
  return std::make_shared<ActiveObject>(name, nullptr, std::weak_ptr<Kit::Scene>());
}

// Counts the draws that reach the object.
class CountingObject : public ActiveObject {
 public:
  using ActiveObject::ActiveObject;
  // Touches no graphics, so the tests can draw with a null context.
  void DrawObject(Kit::Graphics*) override { ++draws; }
  int draws = 0;
};

}  // namespace

// Fills the whole table, so index 0 is expected only if no object from an earlier test is still
// alive.
TEST(ObjectTableTest, TakesTheLowestFreeEntryAndLeavesTheOverflowUnregistered) {
  std::vector<std::shared_ptr<ActiveObject>> objects;
  for (int i = 0; i < BaseObjectRef::kTableSize; ++i) objects.push_back(Unplaced());
  EXPECT_EQ(objects[0]->mIndex, 0);
  // An object without a name is called "BaseObject" plus its index, padded to two digits: 7 gives
  // "BaseObject07".
  EXPECT_EQ(objects[7]->mName, "BaseObject07");
  EXPECT_EQ(objects[255]->mIndex, 255);

  const auto overflow = Unplaced();
  // With the table full the object still exists and can be used, but its index is -1, and a
  // reference holding -1 is not valid.
  EXPECT_EQ(overflow->mIndex, -1);
  EXPECT_EQ(overflow->mName, "BaseObject-1");
  EXPECT_FALSE((BaseObjectRef{-1}.IsValid()));

  objects[37].reset();
  EXPECT_FALSE((BaseObjectRef{37}.IsValid()));
  const auto next = Unplaced();
  // Entry 37 is the only free one, so the new object must land there. An old reference to 37 now
  // leads to the new object, because a reference holds just the index.
  EXPECT_EQ(next->mIndex, 37);
  EXPECT_EQ((BaseObjectRef{37}.Get()), next.get());
}

TEST(ObjectTableTest, FindsObjectsOfOneNameInIndexOrder) {
  const auto first = Unplaced("key");
  const auto other = Unplaced("door");
  const auto second = Unplaced("key");
  struct Case {
    int start;
    const char* name;
    int found;
  };
  // The search starts after the given index, so passing each result back in walks through the
  // objects of one name. A negative start searches from the beginning, and after 255 there is
  // nothing left.
  const Case cases[] = {
      {-1, "key", first->mIndex},
      {-7, "key", first->mIndex},
      {first->mIndex, "key", second->mIndex},
      {second->mIndex, "key", -1},
      {255, "key", -1},
      {-1, "door", other->mIndex},
      {-1, "window", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindObjectIndex(c.start, c.name).mIndex, c.found) << c.start << " " << c.name;
  }
  EXPECT_EQ(FindObjectIndex("key").mIndex, first->mIndex);
}

TEST(ObjectTableTest, TheDelegateDrawsOnlyIntoEmptyClipsAndOnlyWhileItsObjectLives) {
  HoTest::World world;
  const Kit::ClipBase::Ptr empty = world.AddClip("Drawer");
  const Kit::ClipBase::Ptr full = world.AddClip("Painting");
  const auto picture = std::make_shared<Kit::ObjectsContainer>();
  // Set before the objects are made, because an object tries to attach its delegate on creation
  // and must find this clip already filled.
  full->SetContent(picture);

  auto drawer = std::make_shared<CountingObject>("Drawer", nullptr, world.location->mScene);
  const auto painting =
      std::make_shared<CountingObject>("Painting", "_root", world.location->mScene);
  // A null parent path ends up as "_root", the same path the other object passes explicitly.
  EXPECT_EQ(drawer->mParentPath, "_root");
  ASSERT_TRUE(drawer->mRenderDelegate);
  EXPECT_EQ(empty->GetContent(), drawer->mRenderDelegate);
  EXPECT_EQ(full->GetContent(), picture);
  EXPECT_FALSE(painting->AttachRenderDelegate());

  // The clip draws the object only while no container draws it.
  const std::shared_ptr<Kit::TClipContent> delegate = empty->GetContent();
  delegate->Draw(nullptr, {});
  // A new object counts as drawn by a container, so the clip's draw is skipped at first.
  EXPECT_EQ(drawer->draws, 0);
  drawer->mDrawnByContainer = false;
  delegate->Draw(nullptr, {});
  // The count stays at one after both calls. The flag lets through either the clip's draw or the
  // direct one, so an object is not drawn twice in a frame.
  drawer->DrawDirect(nullptr);
  EXPECT_EQ(drawer->draws, 1);

  // A copy left in another clip finds the entry empty once the object goes.
  const std::unique_ptr<Kit::TClipContent> copy(delegate->Clone());
  drawer.reset();
  // Destroying the object also takes its delegate out of the clip it was attached to.
  EXPECT_FALSE(empty->GetContent());
  copy->Draw(nullptr, {});
}

TEST(ObjectTableTest, AFollowingDelegateMovesItsObjectWithTheClip) {
  const auto object = Unplaced();
  // The delegate is given an index and a flag that says whether the object follows the clip's
  // transform. With false, as further down, the same call leaves the object where it was.
  Kit::BaseObject::BaseRenderDelegate delegate(object->mIndex, true);
  delegate.SetWorldTransform(Kit::KitTransform2D::MakeTranslation(30.0f, 40.0f));
  EXPECT_EQ(object->GetWorldPosition().x, 30.0f);
  EXPECT_EQ(object->GetWorldPosition().y, 40.0f);
  Kit::BaseObject::BaseRenderDelegate still(object->mIndex, false);
  still.SetWorldTransform(Kit::KitTransform2D::MakeTranslation(1.0f, 1.0f));
  EXPECT_EQ(object->GetWorldPosition().x, 30.0f);
}

TEST(ObjectButtonTest, ButtonsAreCentredWithIntegerHalvesAndNeedAGame) {
  HoTest::World world;
  const auto object = world.MakeObject<ActiveObject>("Box");
  object->SetPosition(10.0f, 10.0f);
  ASSERT_TRUE(object->CreateSizedButton(5, 5, false));
  const std::shared_ptr<Kit::ButtonEx> button = object->GetButton();
  // Half of 5 is cut to 2, so 10 - 2 = 8, where a fractional half would give 7.5. After the move
  // below, -9 - 2 = -11 and 20 - 2 = 18, so the offset is the same for negative positions.
  EXPECT_EQ(button->mX, 8.0f);
  EXPECT_EQ(button->mY, 8.0f);
  EXPECT_EQ(button->mWidth, 5);
  EXPECT_EQ(button->mId, object->mIndex + 1000);
  EXPECT_FALSE(button->mVisible);
  // The button is invisible but still takes hits; the object's picture is drawn elsewhere.
  EXPECT_TRUE(button->mHitWhenHidden);
  EXPECT_EQ(button->GetParent(), &world.manager);
  object->SetPosition(-9.0f, 20.0f);
  EXPECT_EQ(button->mX, -11.0f);
  EXPECT_EQ(button->mY, 18.0f);

  // Made again without recreate: the same button, with its settings and
  // bindings applied once more.
  button->SetVisible(true);
  // CreateButton also sets the default size of 16, replacing the 5 given before.
  ASSERT_TRUE(object->CreateButton(false));
  EXPECT_EQ(object->GetButton(), button);
  EXPECT_FALSE(button->mVisible);
  EXPECT_EQ(object->mWidth, 16);

  const auto orphan = Unplaced();
  // Without a scene there is no game to put a button in, so creation fails and leaves the size at
  // its initial 1.
  EXPECT_FALSE(orphan->CreateSizedButton(5, 5, false));
  EXPECT_EQ(orphan->mWidth, 1);
  EXPECT_FALSE(orphan->GetButton());

  object->ReleaseButton();
  EXPECT_FALSE(object->GetButton());
  // Releasing also takes the button out of the manager, so it can no longer receive input.
  EXPECT_FALSE(world.manager.HasWidget(button.get()));
}

TEST(ObjectButtonTest, ImageButtonsTakeTheImageSizeAndAMissingImageKeepsTheSize) {
  HoTest::World world;
  world.AddImage("IMAGE_BOX", 30.0f, 12.0f);
  const auto object = world.MakeObject<ActiveObject>("Box");
  object->SetPosition(100.0f, 100.0f);
  ASSERT_TRUE(object->CreateImageButton("IMAGE_BOX", false));
  EXPECT_EQ(object->mWidth, 30);
  EXPECT_EQ(object->mHeight, 12);
  // Centred on 100, 100 with the image size: 100 - 30 / 2 = 85 and 100 - 12 / 2 = 94.
  EXPECT_EQ(object->GetButton()->mX, 85.0f);
  EXPECT_EQ(object->GetButton()->mY, 94.0f);
  EXPECT_TRUE(object->GetButton()->mUseHitMap);

  const auto missing = world.MakeObject<ActiveObject>("Ghost");
  // A missing image is not an error: the button is made and keeps the image name, and only the
  // size stays as it was.
  ASSERT_TRUE(missing->CreateImageButton("IMAGE_NONE", true));
  EXPECT_EQ(missing->mWidth, 1);
  EXPECT_EQ(missing->GetButton()->mNormalImage, "IMAGE_NONE");
}

TEST(ObjectButtonTest, TheButtonTakesInputOnlyWhileUnblockedMouseEnabledAndActive) {
  HoTest::World world;
  const auto object = world.MakeObject<ActiveObject>("Box");
  ASSERT_TRUE(object->CreateSizedButton(10, 10, false));
  const auto& button = *object->GetButton();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool disabled;
  };
  // The steps build on each other, so their order matters. Each condition is restored while
  // another still holds the button disabled, which shows that no single setter may enable it
  // without looking at the other two.
  const Step steps[] = {
      {"block", [&] { object->SetBlocked(true); }, true},
      {"activate while blocked", [&] { object->mSetActive(true); }, true},
      {"unblock", [&] { object->SetBlocked(false); }, false},
      {"transparent", [&] { object->SetMouseTransparent(true); }, true},
      {"deactivate", [&] { object->mSetActive(false); }, true},
      {"opaque while inactive", [&] { object->SetMouseTransparent(false); }, true},
      {"activate", [&] { object->mSetActive(true); }, false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(button.mDisabled, step.disabled) << step.what;
  }
  object->SetMouseTransparent(true);
  // Mouse transparency also turns off hits on the hidden button, so the mouse can reach what lies
  // beneath it.
  EXPECT_FALSE(button.mHitWhenHidden);
  object->SetMouseTransparent(false);
  EXPECT_TRUE(button.mHitWhenHidden);
}

TEST(ObjectButtonTest, DeactivatingAHoveredObjectLeavesItFirst) {
  HoTest::World world;
  const auto object = world.MakeObject<ActiveObject>("Box");
  std::vector<std::string> trace;
  // Records whether the object is still active at the moment of the call, since the hook has to
  // run before mActive is cleared.
  object->mLeaveHook = [&] { trace.push_back(object->mActive ? "leave while active" : "leave"); };
  object->mHovered = true;
  object->mSetActive(false);
  EXPECT_EQ(trace, std::vector<std::string>{"leave while active"});
  EXPECT_FALSE(object->mHovered);
  object->mSetActive(true);
  // Activating again brings no second leave, because the hover was already ended.
  EXPECT_EQ(trace.size(), 1u);
}

TEST(ObjectButtonTest, MouseEventsOnTheButtonReachTheObject) {
  HoTest::World world;
  const auto object = world.MakeObject<ActiveObject>("Box");
  object->SetPosition(200.0f, 100.0f);
  ASSERT_TRUE(object->CreateSizedButton(40, 40, false));
  std::vector<std::string> trace;
  object->mEnterHook = [&] { trace.push_back("enter"); };
  object->mLeaveHook = [&] { trace.push_back("leave"); };
  object->mClickHandler = [&](ActiveObject&) { trace.push_back("click"); };
  object->mRightClickHandler = [&](ActiveObject&) { trace.push_back("right"); };

  // The button spans 180 to 220 by 80 to 120, so 205, 95 is inside it and 500, 500 further down is
  // outside. The last argument of the button events is 1 for the left button and -1 for the right.
  world.manager.MouseMove(205, 95);
  EXPECT_TRUE(object->mHovered);
  world.manager.MouseDown(205, 95, 1);
  EXPECT_TRUE(object->mPressed);
  world.manager.MouseUp(205, 95, 1);
  EXPECT_FALSE(object->mPressed);
  world.manager.MouseDown(205, 95, -1);
  world.manager.MouseUp(205, 95, -1);
  world.manager.MouseMove(500, 500);
  EXPECT_FALSE(object->mHovered);
  EXPECT_EQ(trace, (std::vector<std::string>{"enter", "click", "right", "leave"}));
  // Only the left press is reported to the game; the right click stays with the object's own
  // handler.
  EXPECT_EQ(world.game->clicked, std::vector<std::string>{"Box"});
}
