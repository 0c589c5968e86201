#include "app/core/Random.h"

#include <cstdlib>

#include <cmath>
#include <random>

namespace Kit {

namespace {

constexpr uint32_t kDefaultSeed = 4357;

// std::mt19937 is the standard MT19937: the 1812433253 seeding, blocks of 624
// words with offset 397 and the usual tempering, so its words are the ones
// the game's particle and animation results were tuned with.
std::mt19937 gMersenne(kDefaultSeed);

uint32_t gFastState = 0;

}  // namespace

int RuntimeRand15() { return std::rand() & 0x7FFF; }

int Rand() { return static_cast<int>(gMersenne() & 0x7FFFFFFFu); }

int RandInt(uint32_t n) {
  if (n == 0) {
    return 0;
  }
  return static_cast<int>(static_cast<uint32_t>(Rand()) % n);
}

float RandFloatTo(float x) {
  if (x == 0.0f) {
    return 0.0f;
  }
  return static_cast<float>(x * (Rand() / 2147483647.0));
}

void SeedRandom(uint32_t seed) { gMersenne.seed(seed == 0 ? kDefaultSeed : seed); }

void SeedRandFloat(uint32_t seed) { gFastState = seed == 0 ? static_cast<uint32_t>(Rand()) : seed; }

float RandFloat(float min, float max) {
  gFastState = gFastState * 214013u + 2531011u;
  const uint32_t r = gFastState >> 16;
  // 65537 / 2^32 is a hair above 1/65535, so r = 65535 stays just below max.
  const double unit = static_cast<double>(r) * 65537.0 / 4294967296.0;
  const float value = static_cast<float>(min + (max - min) * unit);
  // Rounding to float would turn the top draw into max itself; the range is
  // open at max, so that draw takes the nearest float below it.
  if (min < max && value >= max) {
    return std::nextafter(max, min);
  }
  return value;
}

float ParticleRandFloat(float min, float max) {
  gFastState = gFastState * 214013u + 2531011u;
  // Every step in single precision: the effects were tuned with these
  // roundings, which a double would not make.
  const float r = static_cast<float>(gFastState >> 16);
  return min + (max - min) * r / 65535.0f;
}

}  // namespace Kit
