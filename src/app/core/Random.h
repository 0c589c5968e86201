#pragma once

#include <cstdint>

namespace Kit {

// The process-wide Mersenne twister. It is seeded with 4357 before any other
// code runs, so a run that never reseeds repeats its sequence exactly.

// A non-negative value below 2^31.
int Rand();

// The C runtime's rand() narrowed to the 15 bits (0 to 32767) that the
// game's odds are written for; the runtime here gives 31 bits.
int RuntimeRand15();

// A value in [0, n); 0 when n is 0.
int RandInt(uint32_t n);

// A value in [0, x]: the bound itself can come out.
float RandFloatTo(float x);

// Reseeds the twister; a seed of 0 stands for 4357.
void SeedRandom(uint32_t seed);

// The fast linear congruential generator of the particle code. A seed of 0
// takes its state from Rand().
void SeedRandFloat(uint32_t seed);

// A value from min up to, but never reaching, max: min + (max - min) times
// the top 16 bits of the state times 65537 / 2^32.
float RandFloat(float min, float max);

// The particle systems' draw from the same state as RandFloat, scaled by the
// single-precision 1/65535 instead, so its top draw can round to max itself.
float ParticleRandFloat(float min, float max);

}  // namespace Kit
