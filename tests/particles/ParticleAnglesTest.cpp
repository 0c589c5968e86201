#include "particles/ParticleAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Every quadrant and its edges, both signs, and the angles a particle spun
// for a long life reaches, against the library's own values.
TEST(ParticleAngles, CosinesAndSinesMatchTheLibrarysWithinAMillionth) {
  std::vector<float> angles = {0.0f,       -0.0f,       0.7853982f,  1.5707964f,
                               3.1415927f, -3.1415927f, 4.712389f,   6.2831855f,
                               -1.0e-8f,   100.0f,      -12345.678f, 40000.5f};
  for (int i = -2000; i <= 2000; ++i) angles.push_back(static_cast<float>(i) * 0.0137f);
  // An odd count, so that the last few are worked out one at a time.
  angles.push_back(2.5f);
  std::vector<float> cosines(angles.size()), sines(angles.size());
  HGE::CosinesAndSines(angles.data(), cosines.data(), sines.data(),
                       static_cast<int>(angles.size()));
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // The angle as the float it is, in double.
    const double a = angles[i];
    EXPECT_NEAR(cosines[i], std::cos(a), 1e-6) << "cos " << angles[i];
    EXPECT_NEAR(sines[i], std::sin(a), 1e-6) << "sin " << angles[i];
  }
}

TEST(ParticleAngles, AnAngleThatIsNotANumberGivesNoNumber) {
  const float angle = std::numeric_limits<float>::quiet_NaN();
  float cosine = 0.0f, sine = 0.0f;
  HGE::CosinesAndSines(&angle, &cosine, &sine, 1);
  EXPECT_TRUE(std::isnan(cosine));
  EXPECT_TRUE(std::isnan(sine));
}

}  // namespace
