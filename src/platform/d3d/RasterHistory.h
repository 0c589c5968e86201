#pragma once
// What the raster queue last drew into a surface, band by band: the
// primitives and their states, and the change stamp of that drawing.
//
// A band drawn again from the same primitives, over rows nothing else has
// written since, sampling texture rows that have not changed since, comes
// out as its rows already are when its pixels do not depend on what lay
// beneath (a clear or an opaque copy covers the band) or when each of its
// primitives replaces the pixels it touches. Such a band is not drawn again
// at all, since its rows already hold those pixels (an idle menu's
// picture, and the scaled copy of a finished frame into the back buffer,
// cost next to nothing), and it keeps its rows' change stamps, so that a
// later scene sampling this surface sees them unchanged.

#include "platform/d3d/RasterQueue.h"

#include <cstdint>
#include <vector>

namespace Kit {

struct RasterHistory {
  bool valid = false;
  uint64_t stamp = 0;
  int width = 0, height = 0, bands = 0, bandHeight = 0;
  std::vector<RasterState> states;
  std::vector<RasterPrim> prims;
  // As RasterQueue's: band b's primitives are
  // bandPrims[bandStart[b] .. bandStart[b + 1]).
  std::vector<int> bandStart, bandPrims;
};

// The texel rows that sampler s of primitive p (of state st) may read for
// the pixels of rows y0..y1-1, as [row0, row1): all of them when that
// cannot be bounded.
void SampledRows(const RasterPrim& p, const RasterState& st, const RasterSampler& s, int y0, int y1,
                 int& row0, int& row1);

}  // namespace Kit
