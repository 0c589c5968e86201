/*
 * Stores particle values as lanes, equal runs of floats laid end to end in one vector, with the
 * transforms in a second. Get and Set convert between the lanes and a Particle through one shared
 * mapping, while Copy moves a particle without building a record. A lane's offset depends on the
 * capacity, so Resize lays the lanes out anew, and pointers taken from Lane before a change of
 * capacity no longer hold.
 */
#include "particles/ParticleLanes.h"

#include <algorithm>

namespace HGE {

namespace {

// The values of a record in lane order, and back.
template <class Record, class Visit>
void ForEachValue(Record& p, Visit visit) {
  visit(ParticleLanes::kX, p.locationX);
  visit(ParticleLanes::kY, p.locationY);
  visit(ParticleLanes::kVelocityX, p.velocityX);
  visit(ParticleLanes::kVelocityY, p.velocityY);
  visit(ParticleLanes::kGravity, p.gravity);
  visit(ParticleLanes::kRadial, p.radialAccel);
  visit(ParticleLanes::kTangential, p.tangentialAccel);
  visit(ParticleLanes::kSpin, p.spin);
  visit(ParticleLanes::kSpinDelta, p.spinDelta);
  visit(ParticleLanes::kSize, p.size);
  visit(ParticleLanes::kSizeDelta, p.sizeDelta);
  visit(ParticleLanes::kAge, p.age);
  visit(ParticleLanes::kTerminalAge, p.terminalAge);
  const auto colour = [&visit](int lane, auto& c) {
    visit(lane, c.r);
    visit(lane + 1, c.g);
    visit(lane + 2, c.b);
    visit(lane + 3, c.a);
  };
  colour(ParticleLanes::kColor, p.color);
  for (int s = 0; s < 3; ++s) {
    colour(ParticleLanes::kSegmentStart + s * 4, p.segmentStart[s]);
    colour(ParticleLanes::kSegmentDelta + s * 4, p.segmentDelta[s]);
  }
}

}  // namespace

void ParticleLanes::Resize(std::size_t capacity) {
  if (capacity == mCapacity) return;
  std::vector<float> values(capacity * kLaneCount, 0.0f);
  const std::size_t kept = std::min(capacity, mCapacity);
  // Lane still reckons with the old mCapacity here, so that field may change only after the copy.
  // Growing from 64 to 128 moves lane 1 from offset 64 to offset 128.
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const float* from = Lane(lane);
    std::copy(from, from + kept, values.data() + static_cast<std::size_t>(lane) * capacity);
  }
  mValues = std::move(values);
  mCapacity = capacity;
  mTransforms.resize(capacity);
}

Particle ParticleLanes::Get(int i) const {
  Particle p;
  p.transform = Transform(i);
  ForEachValue(p, [this, i](int lane, float& value) { value = Lane(lane)[i]; });
  return p;
}

void ParticleLanes::Set(int i, const Particle& p, float end0, float end1) {
  Transform(i) = p.transform;
  ForEachValue(p, [this, i](int lane, const float& value) { Lane(lane)[i] = value; });
  // The segment ends have no field in Particle, so the shared mapping skips them and Get does not
  // return them.
  Lane(kSegmentEnd0)[i] = end0;
  Lane(kSegmentEnd1)[i] = end1;
}

void ParticleLanes::Copy(int from, int to) {
  Transform(to) = Transform(from);
  for (int lane = 0; lane < kLaneCount; ++lane) {
    float* values = Lane(lane);
    values[to] = values[from];
  }
}

}  // namespace HGE
