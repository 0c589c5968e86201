#pragma once

#include <functional>
#include <memory>

namespace Kit {

class ClipBase;
class TTimeAnimation;
class cImageHitMap;

// Driving the cel animations of image contents across clip trees: restart,
// pause, rewind, play once with a completion callback, the random idle and
// special animation cycle, and hit maps made from a clip's picture.
using ClipPtr = std::shared_ptr<ClipBase>;

// The single-clip forms act only on an animating image content.
bool IsClipAnimated(const ClipPtr& clip);
void RestartClipAnimation(const ClipPtr& clip);
void PauseClipAnimation(const ClipPtr& clip);
// Plays the animation from its start frame and calls done once at its end
// (at once when the clip does not animate).
void PlayClipAnimation(const ClipPtr& clip, const std::function<void()>& done);
void ClearClipAnimationCallback(const ClipPtr& clip);

void ClearClipTreeAnimationCallbacks(const ClipPtr& clip);
void RewindClipTree(const ClipPtr& clip, bool paused);
// Every image content, animating or not; the paused flags stay.
void RewindClipTreeToStart(const ClipPtr& clip);
void ForEachClipAnimation(const ClipPtr& clip, const std::function<void(const ClipPtr&)>& f);
ClipPtr FindImageClip(const ClipPtr& clip, bool animatingOnly);

// The clip's keyframe animation, or null.
std::shared_ptr<TTimeAnimation> GetClipTimeAnimation(const ClipPtr& clip);
// For a clip under a "PIVOT_" clip: the animation of the pivot's parent,
// which moves the clips below the pivot.
std::shared_ptr<TTimeAnimation> GetPivotAnimation(const ClipPtr& clip);

// A group is a clip without an image of its own whose children all have
// images: child 0 is the idle animation, the others special ones.
void StartRandomAnimations(const ClipPtr& clip);
void StopRandomAnimations(const ClipPtr& clip);
void RandomAnimationIdleStep(const std::weak_ptr<ClipBase>& group);
void RandomAnimationSpecialStep(const std::weak_ptr<ClipBase>& group);

// A mask of the first cel of the first picture in the tree, solid above
// alpha 128; null without a picture or a texture.
std::shared_ptr<cImageHitMap> CreateHitMapFromClip(const ClipPtr& clip);

}  // namespace Kit
