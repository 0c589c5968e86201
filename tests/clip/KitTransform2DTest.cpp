/*
 * Checks a 2D affine transform for row vectors against points and matrix elements worked out by
 * hand. Each test builds a transform from the static makers or from chained calls, which append to
 * what is already there. The transform also stores scale and rotation beside the matrix elements,
 * so the tests look at both: the mapped points show the matrix, and mScaleX or mRotRad show the
 * stored values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "clip/transform/KitTransform2D.h"

using Kit::KitTransform2D;
using Kit::KitVector2;

namespace {

void ExpectPoint(const KitVector2& p, float x, float y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-4) << what;
  EXPECT_NEAR(p.y, y, 1e-4) << what;
}

}  // namespace

TEST(KitTransform2D, CompositionIsExistingThenNew) {
  KitTransform2D translateThenScale = KitTransform2D::MakeTranslation(5.0f, 7.0f);
  translateThenScale.Scale(2.0f, 2.0f);
  KitTransform2D scaleThenTranslate;
  scaleThenTranslate.Scale(2.0f, 2.0f);
  scaleThenTranslate.Translate(5.0f, 7.0f);

  // The point (1, 1) moves to (6, 8) and then doubles to (12, 16). In the other order it doubles
  // to (2, 2) and then moves to (7, 9).
  ExpectPoint(translateThenScale.TransformPoint({1.0f, 1.0f}), 12.0f, 16.0f, "translate, scale");
  ExpectPoint(scaleThenTranslate.TransformPoint({1.0f, 1.0f}), 7.0f, 9.0f, "scale, translate");
  EXPECT_FLOAT_EQ(translateThenScale.mScaleX, 2.0f);
  EXPECT_FALSE(translateThenScale.IsTranslationOnly());
  EXPECT_TRUE(KitTransform2D::MakeTranslation(3.0f, 4.0f).IsTranslationOnly());

  // The row-vector rotation: (1, 0) goes to (cos, -sin).
  const KitTransform2D quarter = KitTransform2D::MakeRotation(static_cast<float>(M_PI / 2));
  ExpectPoint(quarter.TransformPoint({1.0f, 0.0f}), 0.0f, -1.0f, "rotation");
  ExpectPoint(KitTransform2D::MakeRotationDeg(90.0f).TransformPoint({1.0f, 0.0f}), 0.0f, -1.0f,
              "degrees");
}

TEST(KitTransform2D, RotationBookkeepingWraps) {
  struct Case {
    float angle;
    float stored;
  };
  // Stored angles are brought into one positive turn: 7 loses a turn and becomes about 0.717, -1
  // gains one and becomes about 5.283, and 0.5 stays.
  const Case cases[] = {
      {7.0f, 7.0f - 6.2831855f},
      {-1.0f, 6.2831855f - 1.0f},
      {0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(KitTransform2D::MakeRotation(c.angle).mRotRad, c.stored, 1e-5) << c.angle;
  }
  // Products add the rotations and wrap them too.
  KitTransform2D t = KitTransform2D::MakeRotation(6.0f);
  // Here t is both the destination and the left factor, so its old rotation has to be read before
  // the result replaces it.
  t.Multiply(t, KitTransform2D::MakeRotation(1.0f));
  EXPECT_NEAR(t.mRotRad, 7.0f - 6.2831855f, 1e-5);
}

TEST(KitTransform2D, SetRotationKeepsTranslation) {
  KitTransform2D t = KitTransform2D::MakeRotation(1.0f);
  t.Translate(10.0f, 20.0f);
  t.SetRotation(0.25f);
  EXPECT_NEAR(t.mRotRad, 0.25f, 1e-5);
  EXPECT_EQ(t.GetTranslation(), KitVector2(10.0f, 20.0f));
  // The old angle of 1 radian must be replaced, not added to: the point turns by 0.25 alone and
  // only then gets the translation.
  ExpectPoint(t.TransformPoint({1.0f, 0.0f}), 10.0f + std::cos(0.25f), 20.0f - std::sin(0.25f),
              "after SetRotation");
}

TEST(KitTransform2D, InvertUndoesAndClampsTheDeterminant) {
  KitTransform2D t = KitTransform2D::MakeRotation(0.7f);
  t.Scale(2.0f, 3.0f);
  t.Translate(5.0f, -4.0f);
  KitTransform2D inverse = t;
  inverse.Invert();
  ExpectPoint(inverse.TransformPoint(t.TransformPoint({3.0f, 8.0f})), 3.0f, 8.0f, "round trip");
  EXPECT_FLOAT_EQ(inverse.mScaleX, 2.0f);  // bookkeeping untouched

  struct Case {
    const char* name;
    KitTransform2D transform;
    float m00;  // expected inverse element
    float m11;
  };
  // A zero scale divides by +0.001 instead of 0.
  const KitTransform2D zeroScale = KitTransform2D::MakeScale(0.0f, 1.0f);
  // Determinant -0.0005 is also replaced by +0.001, sign and all.
  const KitTransform2D negativeSmall = KitTransform2D::MakeScale(-0.0005f, 1.0f);
  // The inverse swaps the diagonal and divides by the clamped determinant. For the second case
  // that gives 1000 and -0.5, where a true inverse would hold -2000 and 1, so a clamped inverse
  // does not undo its transform.
  const Case cases[] = {
      {"zero scale", zeroScale, 1000.0f, 0.0f},
      {"small negative determinant", negativeSmall, 1.0f / 0.001f, -0.0005f / 0.001f},
  };
  for (const Case& c : cases) {
    KitTransform2D inv = c.transform;
    inv.Invert();
    EXPECT_TRUE(std::isfinite(inv.m00) && std::isfinite(inv.m11)) << c.name;
    EXPECT_NEAR(inv.m00, c.m00, 1e-2) << c.name;
    EXPECT_NEAR(inv.m11, c.m11, 1e-2) << c.name;
  }
}

TEST(KitTransform2D, ClearIdentityAndMatrixViews) {
  KitTransform2D t = KitTransform2D::MakeScale(2.0f, 3.0f);
  t.Translate(4.0f, 5.0f);

  Kit::KitMatrix3 m3;
  t.CopyToMatrix3(m3);
  EXPECT_EQ(m3.TransformPoint({1.0f, 1.0f}), t.TransformPoint({1.0f, 1.0f}));
  EXPECT_EQ(m3.GetTranslation(), KitVector2(4.0f, 5.0f));

  cMatrix4x4 m4;
  t.ToMatrix4x4(m4);
  // The translation sits in elements 12 and 13, the last row for row vectors, and the third axis
  // stays identity.
  const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 4, 5, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m4.m[i], expected[i]) << i;

  t.Clear();
  EXPECT_FLOAT_EQ(t.m22, 0.0f);
  EXPECT_FLOAT_EQ(t.mScaleX, 0.0f);
  // After Clear even the scales are 0, so this maker has to write every part it relies on,
  // including the unit scale.
  KitTransform2D::MakeTranslation(t, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(t.mScaleY, 1.0f);
  EXPECT_FLOAT_EQ(t.m21, 2.0f);
  KitTransform2D::ResetToIdentity(&t);
  EXPECT_TRUE(t.SameTranslationScaleRotation(KitTransform2D()));
}
