#include "particles/hgeParticleSystem.h"

#include "Renderer/Image.h"
#include "Renderer/RenderTypes.h"
#include "app/core/Color.h"
#include "graphics/Graphics.h"

#include <cmath>
#include <vector>

namespace HGE {

namespace {

// One buffer for every system of the process, grown and never shrunk, so
// drawing allocates nothing once the largest effect has been drawn.
std::vector<Kit::ImageInstance>& InstanceBuffer() {
  static std::vector<Kit::ImageInstance> buffer;
  return buffer;
}

// A channel of 0..1 times the draw colour's as a byte. Values past the ends
// (stops above 1, say) are held at them instead of spilling into the next
// channel of the packed word.
std::uint32_t Channel(float value, float factor) {
  const float scaled = value * 255.0f * factor;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<std::uint32_t>(scaled);
}

}  // namespace

std::uint32_t hgeParticleSystem::PackedColor(const hgeColor& c) const {
  return Channel(c.a, mDrawColor.a) << 24 | Channel(c.r, mDrawColor.r) << 16 |
         Channel(c.g, mDrawColor.g) << 8 | Channel(c.b, mDrawColor.b);
}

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
  if (buffer.size() < static_cast<std::size_t>(mAliveCount))
    buffer.resize(static_cast<std::size_t>(mAliveCount));
  const float width = mImage->GetWidth();
  const float height = mImage->GetHeight();
  const float ex = mInfo.LocationX();
  const float ey = mInfo.LocationY();
  for (int i = 0; i < mAliveCount; ++i) {
    const Particle& p = mParticles[static_cast<std::size_t>(i)];
    Kit::ImageInstance& record = buffer[static_cast<std::size_t>(i)];
    // Rotation, then the uniform scale, then the move to where the
    // particle's transform places it: one row-vector matrix.
    const float angle = p.transform.GetRotation() + p.spin * p.age;
    const float scale = p.size * mScale;
    const float c = std::cos(angle) * scale;
    const float s = std::sin(angle) * scale;
    const Kit::KitVector2 at = p.transform.TransformPoint({p.locationX - ex, p.locationY - ey});
    float* const m = record.transform.m;
    m[0] = c;
    m[1] = -s;
    m[2] = 0.0f;
    m[3] = s;
    m[4] = c;
    m[5] = 0.0f;
    m[6] = at.x;
    m[7] = at.y;
    m[8] = 1.0f;
    record.width = width;
    record.height = height;
    record.srcX = 0.0f;
    record.srcY = 0.0f;
    record.srcW = 1.0f;
    record.srcH = 1.0f;
    record.color = PackedColor(p.color);
  }
  g->DrawImageInstances(mImage, buffer.data(), mAliveCount);
}

}  // namespace HGE
