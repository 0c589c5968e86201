/*
 * Drives the cel animations that clips hold as image content, singly, over a whole tree, or as a
 * random cycle. The cycle runs on finish callbacks: StartRandomAnimations begins each group with
 * RandomAnimationIdleStep, whose callback leads to another idle step or to
 * RandomAnimationSpecialStep, which leads back to idle. StopRandomAnimations ends it by clearing
 * those callbacks. PlayClipAnimation uses the same finish callback of the image, so it should not
 * be used on a clip whose cycle is to go on.
 */
#include "menu/ClipAnimationHelpers.h"

#include "widgets/cImageHitMap.h"
#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/TTimeAnimation.h"
#include "Renderer/Image.h"
#include "app/core/Random.h"

#include <vector>

namespace Kit {

namespace {

// A special animation follows an idle one when rand() / 32766.0 <= 0.12.
constexpr double kSpecialChance = 0.12;
constexpr std::uint8_t kClipMaskThreshold = 128;

std::shared_ptr<TImageExRenderable> ImageOf(const ClipPtr& clip) {
  return clip ? std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
}

std::shared_ptr<TImageExRenderable> AnimatingImageOf(const ClipPtr& clip) {
  std::shared_ptr<TImageExRenderable> image = ImageOf(clip);
  return image && image->IsAnimating() ? image : nullptr;
}

// Children are walked from a copy: callbacks may change the tree.
void ForTree(const ClipPtr& clip, const std::function<void(const ClipPtr&)>& f) {
  if (!clip) return;
  f(clip);
  const std::vector<ClipPtr> children = clip->GetChildren();
  for (const ClipPtr& child : children) ForTree(child, f);
}

// A clip without children also passes; the steps then find nothing to do.
bool IsRandomGroup(const ClipPtr& clip) {
  for (int i = 0; i < clip->GetChildCount(); ++i) {
    if (!ImageOf(clip->GetChild(i))) return false;
  }
  return true;
}

void ClearGroupCallbacks(const ClipPtr& group) {
  for (int i = 0; i < group->GetChildCount(); ++i) {
    if (const auto image = ImageOf(group->GetChild(i))) image->SetFinishCallback({});
  }
}

// Applies start or stop to every group of the tree.
void ForEachGroup(const ClipPtr& clip, const std::function<void(const ClipPtr&)>& onGroup) {
  // An image clip ends the descent, so groups below it are not reached.
  if (!clip || ImageOf(clip)) return;
  if (!IsRandomGroup(clip)) {
    for (int i = 0; i < clip->GetChildCount(); ++i) ForEachGroup(clip->GetChild(i), onGroup);
    return;
  }
  onGroup(clip);
}

}  // namespace

bool IsClipAnimated(const ClipPtr& clip) { return AnimatingImageOf(clip) != nullptr; }

void RestartClipAnimation(const ClipPtr& clip) {
  if (const auto image = AnimatingImageOf(clip)) {
    image->RewindToStartFrame();
    image->Resume();
  }
}

void PauseClipAnimation(const ClipPtr& clip) {
  if (const auto image = AnimatingImageOf(clip)) image->Pause();
}

void PlayClipAnimation(const ClipPtr& clip, const std::function<void()>& done) {
  const auto image = AnimatingImageOf(clip);
  if (!image) {
    if (done) done();
    return;
  }
  image->RewindToStartFrame();
  image->Resume();
  // The image stores the callback, so a shared pointer captured in it would make the image keep
  // itself alive.
  const std::weak_ptr<TImageExRenderable> weak = image;
  image->SetFinishCallback([weak, done] {
    // Clearing the stored callback destroys this function object: work on
    // copies taken first.
    const std::weak_ptr<TImageExRenderable> content = weak;
    const std::function<void()> callback = done;
    const auto alive = content.lock();
    if (!alive) return;
    // Cleared before the call, so done runs once and may itself start a new animation whose
    // callback is not wiped afterwards.
    alive->SetFinishCallback({});
    if (callback) callback();
  });
}

void ClearClipAnimationCallback(const ClipPtr& clip) {
  if (const auto image = AnimatingImageOf(clip)) image->SetFinishCallback({});
}

void ClearClipTreeAnimationCallbacks(const ClipPtr& clip) {
  ForTree(clip, ClearClipAnimationCallback);
}

void RewindClipTree(const ClipPtr& clip, const bool paused) {
  ForTree(clip, [paused](const ClipPtr& c) {
    // Contents that do not animate are skipped here, whereas RewindClipTreeToStart rewinds them as
    // well.
    const auto image = AnimatingImageOf(c);
    if (!image) return;
    image->RewindToStartFrame();
    if (paused) {
      image->Pause();
    } else {
      image->Resume();
    }
  });
}

void RewindClipTreeToStart(const ClipPtr& clip) {
  ForTree(clip, [](const ClipPtr& c) {
    if (const auto image = ImageOf(c)) image->RewindToStartFrame();
  });
}

void ForEachClipAnimation(const ClipPtr& clip, const std::function<void(const ClipPtr&)>& f) {
  if (!f) return;
  ForTree(clip, [&f](const ClipPtr& c) {
    if (ImageOf(c)) f(c);
  });
}

ClipPtr FindImageClip(const ClipPtr& clip, const bool animatingOnly) {
  if (!clip) return nullptr;
  // The clip itself is tested before its children, so the result is the first match in depth-first
  // order.
  if (animatingOnly ? IsClipAnimated(clip) : ImageOf(clip) != nullptr) return clip;
  for (int i = 0; i < clip->GetChildCount(); ++i) {
    if (ClipPtr found = FindImageClip(clip->GetChild(i), animatingOnly)) return found;
  }
  return nullptr;
}

std::shared_ptr<TTimeAnimation> GetClipTimeAnimation(const ClipPtr& clip) {
  return clip ? std::dynamic_pointer_cast<TTimeAnimation>(clip->GetContent()) : nullptr;
}

std::shared_ptr<TTimeAnimation> GetPivotAnimation(const ClipPtr& clip) {
  const ClipPtr pivot = clip ? clip->GetParent() : nullptr;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  if (!pivot || pivot->GetName().rfind("PIVOT_", 0) != 0) return nullptr;
  return GetClipTimeAnimation(pivot->GetParent());
}

void StartRandomAnimations(const ClipPtr& clip) {
  ForEachGroup(clip, [](const ClipPtr& group) {
    for (int i = 0; i < group->GetChildCount(); ++i) group->GetChild(i)->Show(false);
    ClearGroupCallbacks(group);
    RandomAnimationIdleStep(group);
  });
}

void StopRandomAnimations(const ClipPtr& clip) {
  ForEachGroup(clip, [](const ClipPtr& group) {
    // Child 0 stays visible as the resting picture. With the callbacks gone, the end of an
    // animation no longer starts a step.
    for (int i = 0; i < group->GetChildCount(); ++i) group->GetChild(i)->Show(i == 0);
    ClearGroupCallbacks(group);
  });
}

void RandomAnimationIdleStep(const std::weak_ptr<ClipBase>& weakGroup) {
  const ClipPtr group = weakGroup.lock();
  if (!group) return;
  const int count = group->GetChildCount();
  for (int i = 0; i < count; ++i) {
    const ClipPtr child = group->GetChild(i);
    child->Show(i == 0);
    const auto image = ImageOf(child);
    // A lone child has nothing to alternate with: its callback is cleared and it is not rewound.
    if (count == 1) {
      if (image) image->SetFinishCallback({});
      continue;
    }
    // The next step is drawn now, not when the animation ends. A draw of 3931 gives about 0.11997
    // and chooses a special one; 3932 is just over the limit.
    const bool special = RuntimeRand15() / 32766.0 <= kSpecialChance;
    if (image) {
      const std::weak_ptr<ClipBase> weak = group;
      image->SetFinishCallback([weak, special] {
        // The next step replaces this callback and so destroys its captures; the copy keeps the
        // group pointer valid during the call.
        const std::weak_ptr<ClipBase> target = weak;
        if (special) {
          RandomAnimationSpecialStep(target);
        } else {
          RandomAnimationIdleStep(target);
        }
      });
    }
    // Rewinds the child's whole subtree, so images nested below it start together with it.
    RewindClipTreeToStart(child);
  }
}

void RandomAnimationSpecialStep(const std::weak_ptr<ClipBase>& weakGroup) {
  const ClipPtr group = weakGroup.lock();
  // With fewer than two children there is no special animation, and the modulo below would divide
  // by zero for exactly one.
  if (!group || group->GetChildCount() < 2) return;
  const int count = group->GetChildCount();
  // With four children the modulo gives 0 to 2 and the added one makes it 1 to 3, so the idle
  // child 0 is never picked.
  const int k = RuntimeRand15() % (count - 1) + 1;
  for (int i = 0; i < count; ++i) group->GetChild(i)->Show(false);
  // The idle step set callbacks on hidden children too; without this, one of them could start
  // another step while the special animation plays.
  ClearGroupCallbacks(group);
  const ClipPtr chosen = group->GetChild(k);
  chosen->Show(true);
  if (const auto image = ImageOf(chosen)) {
    const std::weak_ptr<ClipBase> weak = group;
    image->SetFinishCallback([weak] {
      const std::weak_ptr<ClipBase> target = weak;
      // A special animation always returns to idle, so two never follow each other directly.
      RandomAnimationIdleStep(target);
    });
  }
  RewindClipTreeToStart(chosen);
}

std::shared_ptr<cImageHitMap> CreateHitMapFromClip(const ClipPtr& clip) {
  const ClipPtr target = FindImageClip(clip, false);
  const auto content = ImageOf(target);
  Image* const image = content ? content->GetImage() : nullptr;
  if (image == nullptr) return nullptr;
  const bool animating = content->IsAnimating();
  // The map's size is that of one cel for an animating image and of the whole picture otherwise.
  const float width = animating ? image->GetCelWidth() : image->GetWidth();
  const float height = animating ? image->GetCelHeight() : image->GetHeight();
  int textureWidth = 0;
  int textureHeight = 0;
  if (!image->GetTextureSize(textureWidth, textureHeight)) return nullptr;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(textureWidth) * textureHeight);
  // The buffer size is passed in bytes, four for each pixel.
  image->GetBits(pixels.data(), static_cast<int>(pixels.size() * 4));
  int maskWidth = textureWidth;
  int maskHeight = textureHeight;
  if (animating) {
    // A texture 256 pixels wide with 4 columns gives a mask 64 wide. The lower bound of 1 avoids
    // dividing by zero.
    maskWidth /= std::max<int>(1, content->GetColumns());
    maskHeight /= std::max<int>(1, content->GetRows());
  }
  auto map = std::make_shared<cImageHitMap>();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
  // Starts at the fourth byte, the alpha, and steps four bytes a pixel. The row stride stays that
  // of the full texture even for one cel, so each mask row begins at the cel's left edge.
  map->FillFromPixels(bytes + 3, width, height, maskWidth, maskHeight, 4, textureWidth * 4);
  map->SetThreshold(kClipMaskThreshold);
  return map;
}

}  // namespace Kit
