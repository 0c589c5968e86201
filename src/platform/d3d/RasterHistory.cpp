#include "platform/d3d/RasterHistory.h"

#include "platform/d3d/Direct3DSurface9.h"
#include "platform/system/EveryBandDrawn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kit {
namespace {

constexpr int kV = 1;

bool SameSampler(const RasterSampler& a, const RasterSampler& b) {
  return a.texels == b.texels && a.surface == b.surface && a.width == b.width &&
         a.height == b.height && a.linear == b.linear && a.wrapU == b.wrapU && a.wrapV == b.wrapV &&
         a.opaque == b.opaque;
}

bool SameState(const RasterState& a, const RasterState& b) {
  if (a.stageCount != b.stageCount || a.blend != b.blend || a.srcBlend != b.srcBlend ||
      a.destBlend != b.destBlend || a.blendFactor != b.blendFactor || a.alphaTest != b.alphaTest ||
      a.alphaFunc != b.alphaFunc || a.alphaRef != b.alphaRef || a.clipX0 != b.clipX0 ||
      a.clipY0 != b.clipY0 || a.clipX1 != b.clipX1 || a.clipY1 != b.clipY1)
    return false;
  for (int s = 0; s < a.stageCount; ++s)
    if (std::memcmp(&a.stages[s], &b.stages[s], sizeof(RasterStage)) != 0 ||
        !SameSampler(a.samplers[s], b.samplers[s]))
      return false;
  return true;
}

// Bit for bit, so that the same drawing gives the same pixels; a clear
// carries no state.
bool SamePrim(const RasterPrim& a, const std::vector<RasterState>& statesA, const RasterPrim& b,
              const std::vector<RasterState>& statesB) {
  if (a.kind != b.kind || a.clearColor != b.clearColor || a.overwrittenY0 != b.overwrittenY0 ||
      a.overwrittenY1 != b.overwrittenY1 || std::memcmp(a.rect, b.rect, sizeof(a.rect)) != 0)
    return false;
  if (a.kind == RasterPrim::Clear) return true;
  return a.flatColor == b.flatColor && std::memcmp(&a.minY, &b.minY, sizeof(float)) == 0 &&
         std::memcmp(&a.maxY, &b.maxY, sizeof(float)) == 0 &&
         std::memcmp(a.v, b.v, sizeof(a.v)) == 0 &&
         std::memcmp(a.plane, b.plane, sizeof(a.plane)) == 0 &&
         SameState(statesA[a.state], statesB[b.state]);
}

}  // namespace

void SampledRows(const RasterPrim& p, const RasterState& st, const RasterSampler& s, int y0, int y1,
                 int& row0, int& row1) {
  row0 = 0;
  row1 = s.height;
  float lo = INFINITY, hi = -INFINITY;
  if (p.kind == RasterPrim::Triangle || p.kind == RasterPrim::Rect) {
    // The coordinate is affine: over the primitive's box within the band
    // it lies between its values at the box's corners.
    const float xs[2] = {
        std::max(std::min({p.v[0].x, p.v[1].x, p.v[2].x}), static_cast<float>(st.clipX0)),
        std::min(std::max({p.v[0].x, p.v[1].x, p.v[2].x}), static_cast<float>(st.clipX1))};
    const float ys[2] = {std::max(static_cast<float>(y0), p.minY - 1.0f),
                         std::min(static_cast<float>(y1), p.maxY + 1.0f)};
    for (float x : xs)
      for (float y : ys) {
        const float v = p.plane[kV][0] + p.plane[kV][1] * x + p.plane[kV][2] * y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  } else {
    // Lines and points take their coordinates between their ends'.
    const int ends = p.kind == RasterPrim::Line ? 2 : 1;
    for (int k = 0; k < ends; ++k) {
      lo = std::min(lo, p.v[k].attr[kV]);
      hi = std::max(hi, p.v[k].attr[kV]);
    }
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  // Texel centres lie half a texel in; two rows more either way cover the
  // filter's neighbour and any rounding of the coordinate.
  const double first = std::floor(static_cast<double>(lo) * s.height - 0.5) - 2.0;
  const double last = std::floor(static_cast<double>(hi) * s.height - 0.5) + 3.0;
  if (s.wrapV && (first < 0.0 || last > s.height)) return;
  row0 = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(s.height)));
  row1 = static_cast<int>(std::clamp(last, 0.0, static_cast<double>(s.height)));
}

void RasterQueue::PlanBands(int bands, int bandHeight, BandPlan& plan) {
  const auto count = static_cast<size_t>(bands);
  plan.draw.assign(count, 1);
  plan.drawn = bands;
  // Where no band can be left undrawn (no primitive but a clear replaces
  // the pixels beneath it) and no later scene can sample the target, which
  // rows stay the same is of no use: the history is not kept.
  plan.planned = target.surface && target.surface->IsTextureLevel();
  for (size_t i = 0; !plan.planned && i < prims.size(); ++i) {
    RasterArea a;
    plan.planned = prims[i].kind != RasterPrim::Clear && Overwrites(prims[i], a);
  }
  if (!plan.planned) return;
  const int height = target.height;
  const auto bandRows = [&](int b, int& y0, int& y1) {
    y0 = b * bandHeight;
    y1 = std::min(height, y0 + bandHeight);
  };
  // Each primitive into the bands it touches, two passes over the list.
  mBandStart.assign(count + 1, 0);
  const auto eachBand = [&](const RasterPrim& p, auto&& f) {
    int first = 0, last = bands - 1;
    if (std::isfinite(p.minY) && std::isfinite(p.maxY) && bandHeight > 0) {
      first = std::clamp(static_cast<int>(std::floor((p.minY - 2.0f) / bandHeight)), 0, bands - 1);
      last = std::clamp(static_cast<int>(std::floor((p.maxY + 2.0f) / bandHeight)), 0, bands - 1);
    }
    for (int b = first; b <= last; ++b) {
      int y0, y1;
      bandRows(b, y0, y1);
      if (y0 < y1 && Touches(p, y0, y1)) f(b);
    }
  };
  for (const RasterPrim& p : prims) eachBand(p, [&](int b) { ++mBandStart[b + 1]; });
  for (size_t b = 0; b < count; ++b) mBandStart[b + 1] += mBandStart[b];
  mBandPrims.resize(static_cast<size_t>(mBandStart[count]));
  std::vector<int> next(mBandStart.begin(), mBandStart.end() - 1);
  for (size_t i = 0; i < prims.size(); ++i)
    eachBand(prims[i],
             [&](int b) { mBandPrims[static_cast<size_t>(next[b]++)] = static_cast<int>(i); });

  const RasterHistory* h = target.surface ? &target.surface->History() : nullptr;
  const bool comparable = !EveryBandDrawn() && h && h->valid && h->width == target.width &&
                          h->height == height && h->bands == bands && h->bandHeight == bandHeight &&
                          target.surface->LastOutsideChange() <= h->stamp;
  // Worked out once a primitive rather than once a band: what it
  // overwrites, and whether it is the one at its place in the history.
  mAreas.resize(prims.size());
  mOverwrites.resize(prims.size());
  for (size_t i = 0; i < prims.size(); ++i) mOverwrites[i] = Overwrites(prims[i], mAreas[i]);
  mSameAsBefore.assign(prims.size(), -1);
  const auto same = [&](int i, int j) {
    if (i != j)
      return SamePrim(prims[static_cast<size_t>(i)], states, h->prims[static_cast<size_t>(j)],
                      h->states);
    int8_t& known = mSameAsBefore[static_cast<size_t>(i)];
    if (known < 0)
      known = j < static_cast<int>(h->prims.size()) &&
              SamePrim(prims[static_cast<size_t>(i)], states, h->prims[static_cast<size_t>(j)],
                       h->states);
    return known == 1;
  };
  for (int b = 0; b < bands; ++b) {
    const int begin = mBandStart[b], end = mBandStart[b + 1];
    if (begin == end) {
      // Nothing is drawn there.
      plan.draw[b] = 0;
      continue;
    }
    if (!comparable || end - begin != h->bandStart[b + 1] - h->bandStart[b]) continue;
    int y0, y1;
    bandRows(b, y0, y1);
    bool unchanged = true, replacing = true, covered = false;
    for (int k = 0; unchanged && k < end - begin; ++k) {
      const int i = mBandPrims[begin + k];
      if (!same(i, h->bandPrims[h->bandStart[b] + k])) {
        unchanged = false;
        break;
      }
      const RasterPrim& p = prims[static_cast<size_t>(i)];
      const RasterArea& a = mAreas[static_cast<size_t>(i)];
      const bool overwrites = mOverwrites[static_cast<size_t>(i)];
      replacing = replacing && overwrites;
      covered =
          covered || (overwrites && a.x0 <= 0 && a.x1 >= target.width && a.y0 <= y0 && a.y1 >= y1);
      if (p.kind == RasterPrim::Clear) continue;
      const RasterState& st = states[p.state];
      for (int s = 0; unchanged && s < st.stageCount; ++s) {
        const RasterSampler& sampler = st.samplers[s];
        if (!sampler.texels) continue;
        // Texels of the target itself may come from rows other bands
        // change; and a texture of unknown origin may have changed.
        if (!sampler.surface || sampler.texels == target.pixels) {
          unchanged = false;
          break;
        }
        int row0 = 0, row1 = 0;
        if (sampler.surface->HasRowStamps()) SampledRows(p, st, sampler, y0, y1, row0, row1);
        if (sampler.surface->LastChange(row0, row1) > h->stamp) unchanged = false;
      }
    }
    // Its rows already hold what it would draw.
    if (!unchanged || !(covered || replacing)) continue;
    plan.draw[b] = 0;
  }
  plan.drawn = static_cast<int>(std::count(plan.draw.begin(), plan.draw.end(), 1));
}

void RasterQueue::RememberBands(int bands, int bandHeight, const BandPlan& plan) {
  if (!target.surface) return;
  RasterHistory& h = target.surface->History();
  // Later than every change to the textures this scene read.
  const uint64_t stamp = NextChangeStamp();
  if (!plan.planned) {
    h.valid = false;
    target.surface->MarkRowsChanged(0, target.height, stamp);
    return;
  }
  for (int b = 0; b < bands; ++b)
    if (plan.draw[static_cast<size_t>(b)]) {
      const int y0 = b * bandHeight;
      target.surface->MarkRowsChanged(y0, std::min(target.height, y0 + bandHeight), stamp);
    }
  h.valid = true;
  h.stamp = stamp;
  h.width = target.width;
  h.height = target.height;
  h.bands = bands;
  h.bandHeight = bandHeight;
  // The queue is emptied next: its lists become the history's.
  h.prims.swap(prims);
  h.states.swap(states);
  h.bandStart.swap(mBandStart);
  h.bandPrims.swap(mBandPrims);
}

}  // namespace Kit
