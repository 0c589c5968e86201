#include "particles/hgeParticleSystem.h"

#include "particles/ParticleAngles.h"

#include "Renderer/Image.h"
#include "Renderer/RenderTypes.h"
#include "app/core/Color.h"
#include "graphics/Graphics.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace HGE {

namespace {

// One buffer for every system of the process, grown and never shrunk, so
// drawing allocates nothing once the largest effect has been drawn.
std::vector<Kit::ImageInstance>& InstanceBuffer() {
  static std::vector<Kit::ImageInstance> buffer;
  return buffer;
}

// Per-particle working values of a draw, kept the same way.
struct DrawScratch {
  std::vector<std::uint32_t> colors;
  std::vector<float> angles, cosines, sines;
};
DrawScratch& Scratch() {
  static DrawScratch scratch;
  return scratch;
}

// A channel of 0..1 times the draw colour's as a byte. Values past the ends
// (stops above 1, say) are held at them instead of spilling into the next
// channel of the packed word.
std::uint32_t Channel(float value, float factor) {
  const float scaled = value * 255.0f * factor;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));
}

// Every particle's colour times the draw colour, packed: one pass down the
// colour lanes with no branch, which the compiler runs several particles
// at a time (eight, where the processor has AVX2).
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void PackColors(
    std::uint32_t* __restrict out, const float* __restrict r, const float* __restrict g,
    const float* __restrict b, const float* __restrict a, const hgeColor& factor, int n) {
  for (int i = 0; i < n; ++i) {
    out[i] = Channel(a[i], factor.a) << 24 | Channel(r[i], factor.r) << 16 |
             Channel(g[i], factor.g) << 8 | Channel(b[i], factor.b);
  }
}

// Four words of an instance record, in the order the record lays them out:
// the matrix's nine, the size, the source rectangle, the colour.
using Words4 = float __attribute__((vector_size(16)));
static_assert(sizeof(Words4[4]) == sizeof(Kit::ImageInstance));
static_assert(offsetof(Kit::ImageInstance, width) == 9 * sizeof(float));
static_assert(offsetof(Kit::ImageInstance, srcX) == 11 * sizeof(float));
static_assert(offsetof(Kit::ImageInstance, color) == 15 * sizeof(float));

}  // namespace

// The draw state is set whole and left so: nothing is saved or restored.
void hgeParticleSystem::Render(Kit::Graphics* g) {
  if (!mImage || mAliveCount <= 0 || !g) return;
  g->SetColor(Kit::Color(255, 255, 255, 255));
  g->SetDrawMode(mInfo.mbAdditiveBlend ? 1 : 0);
  g->SetImageColorFlag(true);
  g->SetBlending(true);
  g->SetLinearFilter(true);
  g->SetPixelSnap(false);
  g->SetTextureWrapMode(1);

  std::vector<Kit::ImageInstance>& buffer = InstanceBuffer();
  DrawScratch& scratch = Scratch();
  if (buffer.size() < static_cast<std::size_t>(mAliveCount)) {
    buffer.resize(static_cast<std::size_t>(mAliveCount));
    scratch.colors.resize(buffer.size());
    scratch.angles.resize(buffer.size());
    scratch.cosines.resize(buffer.size());
    scratch.sines.resize(buffer.size());
  }
  const float width = mImage->GetWidth();
  const float height = mImage->GetHeight();
  const float ex = mInfo.LocationX();
  const float ey = mInfo.LocationY();
  using L = ParticleLanes;
  const float* const x = mParticles.Lane(L::kX);
  const float* const y = mParticles.Lane(L::kY);
  const float* const spin = mParticles.Lane(L::kSpin);
  const float* const age = mParticles.Lane(L::kAge);
  const float* const size = mParticles.Lane(L::kSize);
  PackColors(scratch.colors.data(), mParticles.Lane(L::kColor), mParticles.Lane(L::kColor + 1),
             mParticles.Lane(L::kColor + 2), mParticles.Lane(L::kColor + 3), mDrawColor,
             mAliveCount);
  // The angles' sines and cosines first, in loops of nothing else.
  for (int i = 0; i < mAliveCount; ++i)
    scratch.angles[static_cast<std::size_t>(i)] =
        mParticles.Transform(i).GetRotation() + spin[i] * age[i];
  CosinesAndSines(scratch.angles.data(), scratch.cosines.data(), scratch.sines.data(), mAliveCount);
  const Words4 sized = {1.0f, width, height, 0.0f};
  for (int i = 0; i < mAliveCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Rotation, then the uniform scale, then the move to where the
    // particle's transform places it: one row-vector matrix.
    const float scale = size[i] * mScale;
    const float c = scratch.cosines[k] * scale;
    const float s = scratch.sines[k] * scale;
    const Kit::KitVector2 at = mParticles.Transform(i).TransformPoint({x[i] - ex, y[i] - ey});
    // The record written whole, four words at a time.
    auto* const words = reinterpret_cast<unsigned char*>(&buffer[k]);
    const Words4 rotation = {c, -s, 0.0f, s};
    const Words4 placed = {c, 0.0f, at.x, at.y};
    const Words4 color = {0.0f, 1.0f, 1.0f, std::bit_cast<float>(scratch.colors[k])};
    std::memcpy(words, &rotation, sizeof(Words4));
    std::memcpy(words + 16, &placed, sizeof(Words4));
    std::memcpy(words + 32, &sized, sizeof(Words4));
    std::memcpy(words + 48, &color, sizeof(Words4));
  }
  g->DrawImageInstances(mImage, buffer.data(), mAliveCount);
}

}  // namespace HGE
