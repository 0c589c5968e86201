#pragma once

#include <cstddef>
#include <vector>

#include "clip/transform/KitTransform2D.h"
#include "particles/THgeParticleSystemInfo.h"

namespace HGE {

// One live particle as a record; positions are in the emitter's space.
struct Particle {
  Kit::KitTransform2D transform;
  float locationX = 0.0f, locationY = 0.0f;
  float velocityX = 0.0f, velocityY = 0.0f;
  float gravity = 0.0f;
  float radialAccel = 0.0f;
  float tangentialAccel = 0.0f;
  float spin = 0.0f;
  float spinDelta = 0.0f;
  float size = 0.0f;
  float sizeDelta = 0.0f;
  hgeColor color;
  hgeColor segmentStart[3];
  hgeColor segmentDelta[3];
  float age = 0.0f;
  float terminalAge = 0.0f;
};

// The particles of one system, kept value by value: each value of every
// particle in an array of its own, so that a step runs down whole arrays
// and the compiler can work on several particles at once. Also holds where
// each particle's first two colour segments end.
class ParticleLanes {
 public:
  enum Lane : int {
    kX,
    kY,
    kVelocityX,
    kVelocityY,
    kGravity,
    kRadial,
    kTangential,
    kSpin,
    kSpinDelta,
    kSize,
    kSizeDelta,
    kAge,
    kTerminalAge,
    kSegmentEnd0,
    kSegmentEnd1,
    kColor,                      // r, g, b, a
    kSegmentStart = kColor + 4,  // segment s, channel c at + s * 4 + c
    kSegmentDelta = kSegmentStart + 12,
    kLaneCount = kSegmentDelta + 12
  };

  std::size_t Capacity() const { return mCapacity; }
  // Room for capacity particles; those held keep their values, new places
  // start as a default record.
  void Resize(std::size_t capacity);

  float* Lane(int lane) { return mValues.data() + static_cast<std::size_t>(lane) * mCapacity; }
  const float* Lane(int lane) const {
    return mValues.data() + static_cast<std::size_t>(lane) * mCapacity;
  }
  Kit::KitTransform2D& Transform(int i) { return mTransforms[static_cast<std::size_t>(i)]; }
  const Kit::KitTransform2D& Transform(int i) const {
    return mTransforms[static_cast<std::size_t>(i)];
  }

  Particle Get(int i) const;
  // Stores p at i, with the ends of its first two colour segments.
  void Set(int i, const Particle& p, float end0, float end1);
  void Copy(int from, int to);

 private:
  std::size_t mCapacity = 0;
  std::vector<float> mValues;
  std::vector<Kit::KitTransform2D> mTransforms;
};

}  // namespace HGE
