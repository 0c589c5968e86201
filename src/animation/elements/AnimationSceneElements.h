#pragma once

namespace Kit {

// Registers the content elements of images, texts, faders, modifiers,
// rectangles, frames and paths with the scene loader.
void RegisterAnimationSceneElements();

}  // namespace Kit
