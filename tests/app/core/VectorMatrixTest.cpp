/*
 * Checks the small geometry types with numbers that can be worked out by hand. Vectors feed the
 * quad and matrix tests: points go through TransformPoint and the results are compared by
 * component. The matrix tests fix the order of composition, in which the transform already held is
 * applied first and the new one after it. Exact comparison is used where the arithmetic is exact,
 * and a tolerance where a rotation by a rounded pi enters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/FQuad.h"
#include "app/core/Float4.h"
#include "app/core/KitMatrix3.h"
#include "app/core/KitVector2.h"
#include "app/core/KitVector3.h"
#include "app/core/TRect.h"
#include "app/core/cMatrix4x4.h"

using Kit::KitMatrix3;
using Kit::KitVector2;
using Kit::KitVector3;

namespace {

// Takes the array by reference to its full size, so a list with more than four corners does not
// compile. The order of the corners counts as well as their values.
void ExpectCorners(const FQuad& q, const float (&expected)[4][2]) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q.corners[i].x, expected[i][0]) << "corner " << i;
    EXPECT_FLOAT_EQ(q.corners[i].y, expected[i][1]) << "corner " << i;
  }
}

}  // namespace

TEST(Vectors, ArithmeticAndNormalize) {
  KitVector2 v(3.0f, 4.0f);
  EXPECT_FLOAT_EQ(v.Dot({2.0f, 1.0f}), 10.0f);
  v.Normalize();
  // The length is 5, so the parts become 3/5 and 4/5.
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);

  KitVector2 w(2.0f, 3.0f);
  w *= KitVector2(4.0f, 5.0f);
  EXPECT_EQ(w, KitVector2(8.0f, 15.0f));
  EXPECT_TRUE(w != KitVector2(8.0f, 15.5f));
  // For x this is (8 - 1) * 2 + 1 = 15, for y (15 - 1) * 2 + 0 = 28.
  EXPECT_EQ((w - KitVector2(1.0f, 1.0f)) * 2.0f + KitVector2(1.0f, 0.0f), KitVector2(15.0f, 28.0f));

  KitVector2 zero;
  zero.Normalize();
  EXPECT_TRUE(std::isnan(zero.x));  // no guard, by design

  const KitVector3 x(1.0f, 0.0f, 0.0f);
  const KitVector3 y(0.0f, 1.0f, 0.0f);
  // x cross y gives +z; swapped operands would give -z.
  const KitVector3 z = x.Cross(y);
  EXPECT_FLOAT_EQ(z.z, 1.0f);
  EXPECT_FLOAT_EQ(z[0], 0.0f);
  KitVector3 n(0.0f, 3.0f, 4.0f);
  n.Normalize();
  EXPECT_FLOAT_EQ(n[1], 0.6f);
  EXPECT_FLOAT_EQ(n[2], 0.8f);
}

TEST(Float4, ScaleByScalesPositionAndSizeAlike) {
  Float4 r;
  // The first factor scales a and c, the second b and d. Set returns the object itself, so the
  // chained ScaleBy changes r.
  r.Set(1.0f, 2.0f, 3.0f, 4.0f).ScaleBy({2.0f, 10.0f});
  EXPECT_FLOAT_EQ(r.a, 2.0f);
  EXPECT_FLOAT_EQ(r.b, 20.0f);
  EXPECT_FLOAT_EQ(r.c, 6.0f);
  EXPECT_FLOAT_EQ(r.d, 40.0f);
  r.Clear();
  EXPECT_FLOAT_EQ(r.d, 0.0f);
}

TEST(FQuad, CornersRotationAndMapping) {
  FQuad q(10.0f, 20.0f, 30.0f, 40.0f);
  // The arguments are position and size: the far corner is 10 + 30 = 40 and 20 + 40 = 60. Corners
  // run from (x, y) along x first, then along y.
  ExpectCorners(q, {{10, 20}, {40, 20}, {40, 60}, {10, 60}});

  // Out-of-range corners (including -1 seen as unsigned) are zero.
  EXPECT_EQ(q.GetCorner(4), KitVector2());
  EXPECT_EQ(q.GetCorner(static_cast<unsigned>(-1)), KitVector2());
  EXPECT_EQ(q.GetCorner(2), KitVector2(40.0f, 60.0f));

  const FQuad unit(0.0f, 0.0f, 1.0f, 1.0f);
  ExpectCorners(q.MapInto(unit), {{10, 20}, {40, 20}, {40, 60}, {10, 60}});
  // The argument is a part of q in fractions from 0 to 1: x starts at 10 + 0.5 * 30 = 25, y at 20
  // + 0.5 * 40 = 40, and the height is 0.25 * 40 = 10.
  ExpectCorners(q.MapInto(FQuad(0.5f, 0.5f, 0.5f, 0.25f)),
                {{25, 40}, {40, 40}, {40, 50}, {25, 50}});

  q.RotateCorners();
  // Each corner has taken the value of the one before it, and corner 0 that of corner 3.
  ExpectCorners(q, {{10, 60}, {10, 20}, {40, 20}, {40, 60}});
}

TEST(KitMatrix3, CompositionAppliesExistingThenNew) {
  struct Case {
    const char* name;
    KitMatrix3 matrix;
    KitVector2 expected;
  };
  // The point (1, 1) shows the order: moving first gives (6, 8) and then (12, 16), scaling first
  // gives (2, 2) and then (7, 9).
  KitMatrix3 translateThenScale = KitMatrix3::Translation(5.0f, 7.0f);
  translateThenScale.Scale(2.0f, 2.0f);
  KitMatrix3 scaleThenTranslate;
  scaleThenTranslate.Scale(2.0f, 2.0f);
  scaleThenTranslate.Translate(5.0f, 7.0f);
  KitMatrix3 multiplied = KitMatrix3::Translation(5.0f, 7.0f);
  KitMatrix3 scale;
  scale.Scale(2.0f, 2.0f);
  multiplied *= scale;

  const Case cases[] = {
      {"translation then scale", translateThenScale, {12.0f, 16.0f}},
      {"scale then translate", scaleThenTranslate, {7.0f, 9.0f}},
      {"operator*=", multiplied, {12.0f, 16.0f}},
      {"Multiply", KitMatrix3::Translation(5.0f, 7.0f).Multiply(scale), {12.0f, 16.0f}},
  };
  for (const Case& c : cases) {
    const KitVector2 p = c.matrix.TransformPoint({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.name;
  }
  // The later scale also doubles the stored move, from (5, 7) to (10, 14).
  EXPECT_EQ(translateThenScale.GetTranslation(), KitVector2(10.0f, 14.0f));
  // At takes the column first, then the row; column 2 holds the translation.
  EXPECT_FLOAT_EQ(translateThenScale.At(2, 0), 10.0f);
  EXPECT_FLOAT_EQ(translateThenScale.Column(2)[1], 14.0f);
}

TEST(KitMatrix3, RotationTurnsXTowardsY) {
  // Starts from a translation so that anything Rotation left behind would shift the point.
  KitMatrix3 m = KitMatrix3::Translation(3.0f, 3.0f);
  m.Rotation(static_cast<float>(M_PI / 2));
  const KitVector2 p = m.TransformPoint({1.0f, 0.0f});
  EXPECT_NEAR(p.x, 0.0f, 1e-6);
  EXPECT_NEAR(p.y, 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(m.m[6], 0.0f);  // Rotation replaces the matrix
  EXPECT_FLOAT_EQ(m.m[8], 1.0f);
}

TEST(cMatrix4x4, TranslationRotationAndProducts) {
  cMatrix4x4 m;
  m.Scaling(2.0f, 3.0f, 4.0f);
  m *= cMatrix4x4::Translation(1.0f, 2.0f, 3.0f);
  KitVector3 out;
  m.TransformPoint(out, KitVector3(1.0f, 1.0f, 1.0f));
  // Scaling comes first, then the move: 1 * 2 + 1 = 3, 1 * 3 + 2 = 5 and 1 * 4 + 3 = 7.
  EXPECT_FLOAT_EQ(out.x, 3.0f);
  EXPECT_FLOAT_EQ(out.y, 5.0f);
  EXPECT_FLOAT_EQ(out.z, 7.0f);
  EXPECT_FLOAT_EQ(*m.ElementAddress(3, 0), 1.0f);

  cMatrix4x4 r;
  cMatrix4x4::RotationZ(static_cast<float>(M_PI / 2))
      .MultiplyInto(cMatrix4x4::Translation(10.0f, 0.0f, 0.0f), r);
  r.TransformPoint(out, KitVector3(1.0f, 0.0f, 0.0f));
  // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the move then adds 10 to x. With the order
  // reversed, the point would end near (0, 11, 0).
  EXPECT_NEAR(out.x, 10.0f, 1e-6);
  EXPECT_NEAR(out.y, 1.0f, 1e-6);

  // MultiplyInto may write over its own operand.
  cMatrix4x4 self = cMatrix4x4::Translation(1.0f, 0.0f, 0.0f);
  // Both operands and the target are one object, so writing elements before all inputs are read
  // would spoil the product. Two moves by 1 add up to 2.
  self.MultiplyInto(self, self);
  EXPECT_FLOAT_EQ(self.Data()[12], 2.0f);
  self.Identity();
  EXPECT_FLOAT_EQ(self.Data()[12], 0.0f);
}

TEST(TRect, IntersectsAndIntersection) {
  using R = Kit::TRect<float>;
  const R clip(0.0f, 0.0f, 100.0f, 50.0f);
  struct Case {
    R other;
    bool intersects;
    R intersection;
  };
  // Rectangles are position and size: the one at (90, 40) would reach (110, 60), is cut at (100,
  // 50) and keeps 10 by 10. Intersects is false for a touching edge although Intersection still
  // reports where it lies.
  const Case cases[] = {
      {R(10, 10, 20, 20), true, R(10, 10, 20, 20)},
      {R(90, 40, 20, 20), true, R(90, 40, 10, 10)},
      {R(100, 0, 10, 10), false, R(100, 0, 0, 10)},  // touching edge: zero width stays
      {R(200, 200, 10, 10), false, R()},             // apart: all zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clip.Intersects(c.other), c.intersects) << c.other.x;
    EXPECT_EQ(clip.Intersection(c.other), c.intersection) << c.other.x;
  }
}
