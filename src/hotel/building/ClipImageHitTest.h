#pragma once

#include <memory>

namespace Kit {
class ClipBase;
}

// Whether a screen point falls on the first picture of the clip's tree
// (the clip itself first, then depth first); the picture's position is its
// centre. A tree without a picture is never hit.
bool HitTestClipImage(int x, int y, const std::shared_ptr<Kit::ClipBase>& clip);
// The same for a point given relative to the centre of the clip's own
// picture.
bool IsPointInImage(int dx, int dy, const std::shared_ptr<Kit::ClipBase>& clip);
