#pragma once

namespace Kit {

struct sKeyFrame;

// Adds to the key the appliers of the properties it carries, in their fixed
// order: placement, rotation, scale, image, opacity, text, text colour,
// sound, visibility.
void BindKeyAppliers(sKeyFrame& key);

}  // namespace Kit
