#pragma once
// For measuring what the software device's band history saves: while set,
// every band of every scene is drawn, as if no history were kept. The
// pictures are the same either way. It starts set when KIT_DRAW_EVERY_BAND
// is "1" (a game run from outside), and a benchmark that draws the same
// frame again and again sets it itself, so that it times the drawing a
// busy frame needs rather than bands found unchanged.

namespace Kit {

bool EveryBandDrawn();
void SetEveryBandDrawn(bool every);

}  // namespace Kit
