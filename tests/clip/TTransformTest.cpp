/*
 * Checks how TTransform builds its local matrix from rotation, scale and position, and how
 * TTransformTree combines such matrices down to its children. Small subclasses count change
 * notifications and record the transforms they are handed, so the tests can see calls that leave
 * no other trace. Moving a parent pushes new world transforms at once, while drawing passes the
 * caller's matrix combined with the world transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "clip/transform/TTransform.h"
#include "clip/transform/TTransformTree.h"

using Kit::KitTransform2D;
using Kit::KitVector2;
using Kit::TTransform;
using Kit::TTransformTree;

namespace {

class CountingTransform : public TTransform {
 public:
  void OnTransformChanged() override { ++changes; }
  int changes = 0;
};

// Stands in for both roles of a tree node, updatable and renderable. Draw ignores the graphics
// pointer, which is why a test can pass null.
class RecordingUpdatable : public Kit::TUpdatable {
 public:
  TClipContent* Clone() override { return new RecordingUpdatable(*this); }
  void SetWorldTransform(const KitTransform2D& w) override { worlds.push_back(w); }
  void Draw(Kit::Graphics*, const KitTransform2D& m) override { draws.push_back(m); }
  std::vector<KitTransform2D> worlds;
  std::vector<KitTransform2D> draws;
};

}  // namespace

TEST(TTransform, RebuildRotatesThenScalesThenTranslates) {
  TTransform node;
  node.SetRotation(static_cast<float>(M_PI / 2));
  node.SetScale(2.0f, 1.0f);
  node.SetPosition(10.0f, 0.0f);
  const KitTransform2D local = node.GetMyTransform();
  // The quarter turn takes (1, 0) to (0, -1), doubling x leaves that unchanged, and the
  // translation adds 10 to x.
  const KitVector2 p = local.TransformPoint({1.0f, 0.0f});
  EXPECT_NEAR(p.x, 10.0f, 1e-5);
  EXPECT_NEAR(p.y, -1.0f, 1e-5);  // scaling first would give -2
  EXPECT_EQ(local.TransformPoint({0.0f, 0.0f}), KitVector2(10.0f, 0.0f));
  EXPECT_FLOAT_EQ(local.mScaleX, 2.0f);

  // Neutral factors are skipped: a default node is exactly the identity.
  TTransform plain;
  plain.SetPosition(0.0f, 0.0f);
  const KitTransform2D identity;
  const KitTransform2D rebuilt = plain.GetMyTransform();
  // A byte comparison is stricter than ==, as it also tells -0.0 from 0.0.
  EXPECT_EQ(0, std::memcmp(&identity, &rebuilt, sizeof identity));
}

TEST(TTransform, RotateWrapsButSetRotationStoresRaw) {
  TTransform rotated;
  rotated.Rotate(-0.5f);
  EXPECT_NEAR(rotated.GetRotation(), 2.0 * M_PI - 0.5, 1e-5);

  TTransform set;
  set.SetRotation(-0.5f);
  EXPECT_FLOAT_EQ(set.GetRotation(), -0.5f);
  // The getter returns the raw angle, but the built matrix holds the wrapped one, about 5.783.
  EXPECT_NEAR(set.GetMyTransform().mRotRad, 2.0 * M_PI - 0.5, 1e-5);

  TTransform degrees;
  degrees.RotateDegrees(-90.0f);
  EXPECT_NEAR(degrees.GetRotation(), 1.5 * M_PI, 1e-5);
}

TEST(TTransform, SettersNotifyAndAbsolutePosition) {
  CountingTransform node;
  node.SetBaseTransform(KitTransform2D::MakeTranslation(100.0f, 50.0f));
  node.mTTransformSetTranslationAbsolute(120.0f, 70.0f);
  // The position is stored relative to the base: 120 - 100 and 70 - 50.
  EXPECT_EQ(node.GetPosition(), KitVector2(20.0f, 20.0f));
  EXPECT_EQ(node.GetWorldPosition(), KitVector2(120.0f, 70.0f));
  node.MoveBy(1.0f, 2.0f);
  node.SetUniformScale(3.0f);
  node.MultiplyScale({2.0f, 1.0f});
  node.AddScale({1.0f, 1.0f});
  // The scale goes from (3, 3) to (6, 3) by multiplying, then to (7, 4) by adding.
  EXPECT_EQ(node.GetScale(), KitVector2(7.0f, 4.0f));
  // Setting the base transform counts too, next to the five calls that change position or scale.
  EXPECT_EQ(node.changes, 6);

  // Assignment copies the fields and notifies nobody.
  CountingTransform copy;
  // The cast selects the base class assignment; assigning the whole object would also copy the
  // count of 6.
  static_cast<TTransform&>(copy) = node;
  EXPECT_EQ(copy.changes, 0);
  EXPECT_EQ(copy.GetPosition(), KitVector2(21.0f, 22.0f));
}

TEST(TTransformTree, PassesWorldTransformDownAndDraws) {
  auto root = std::make_shared<TTransformTree>();
  auto child = std::make_shared<TTransformTree>();
  auto updatable = std::make_shared<RecordingUpdatable>();
  auto renderable = std::make_shared<RecordingUpdatable>();
  child->SetUpdatable(updatable);
  child->SetRenderable(renderable);
  root->AddChild(child);

  // Only the root moves, yet the child's updatable must receive the new world transform.
  root->SetPosition(10.0f, 20.0f);
  ASSERT_FALSE(updatable->worlds.empty());
  EXPECT_EQ(updatable->worlds.back().GetTranslation(), KitVector2(10.0f, 20.0f));
  child->SetPosition(1.0f, 1.0f);
  EXPECT_EQ(updatable->worlds.back().GetTranslation(), KitVector2(11.0f, 21.0f));

  root->Draw(nullptr, KitTransform2D::MakeScale(2.0f, 2.0f));
  ASSERT_EQ(renderable->draws.size(), 1u);
  // m x world: the scale acts first, then the child's world translation.
  EXPECT_EQ(renderable->draws[0].TransformPoint({1.0f, 1.0f}), KitVector2(13.0f, 23.0f));

  EXPECT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(root->GetChildAt(0), child);
  EXPECT_EQ(root->GetChildAt(-1), nullptr);
  EXPECT_EQ(root->GetChildAt(1), nullptr);

  // Clone returns an owning raw pointer.
  std::unique_ptr<Kit::TClipContent> clone(root->Clone());
  auto* tree = dynamic_cast<TTransformTree*>(clone.get());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetChildAt(0), child);  // shallow: children shared
  EXPECT_EQ(tree->GetPosition(), KitVector2(10.0f, 20.0f));
  // The plain base class cannot be cloned, so callers of Clone have to expect null.
  EXPECT_EQ(TTransform().Clone(), nullptr);
}
