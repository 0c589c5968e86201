#pragma once

namespace Kit {

// Registers the content elements of images, texts, faders, modifiers,
// rectangles, frames, paths and particle effects with the scene loader.
void RegisterAnimationSceneElements();

}  // namespace Kit
