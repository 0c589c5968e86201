// What each property of a key does to the clips of its timeline. The pivot
// clip P carries the transform, the visibility and the opacity; the target
// below it the content, its colour and its offset from P.

#include "clip/TimelineAppliers.h"

#include <algorithm>
#include <string>

#include "app/core/ITextTable.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "clip/Scene.h"
#include "clip/TAnimatedContent.h"
#include "clip/TSoundXAudio.h"
#include "clip/TTimeAnimation.h"
#include "sound/SoundInstance.h"

namespace Kit {

namespace {

// The pivot clip: the target's path cut before its last part, looked up in
// the target's scene.
ClipBase::Ptr PivotOf(const ClipBase& target) {
  const std::shared_ptr<Scene> scene = target.GetScene();
  if (!scene) return nullptr;
  const std::string path = target.GetFullPath();
  // For "Room.PIVOT_arm.arm" the cut leaves "Room.PIVOT_arm". A path without a dot has nothing
  // above it, so null comes back and the appliers that need the pivot clip do nothing.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return nullptr;
  return scene->GetClip(path.substr(0, dot));
}

// With keys at frames 10 and 20, frame 10 gives 0 and frame 19 gives 9 / 9 = 1. On the last key of
// a timeline next is current itself, the span is negative and the result is 0, which yields the
// current key's own value.
float Fraction(const sKeyApply& a) { return KeyFraction(a.frame, a.current.mFrame, a.next.mFrame); }

// The four keys' values of one float property, each key without it taking
// the clip's current value.
template <class Get>
float InterpolateFloat(const sKeyApply& a, Get get, float currentValue) {
  const auto value = [&](const sKeyFrame& key) {
    const float* v = get(key);
    return v ? *v : currentValue;
  };
  return InterpolateKeyValue(value(a.previous), value(a.current), value(a.next), value(a.afterNext),
                             a.current.mInterpolation, a.next.mInterpolation, Fraction(a));
}

template <class Get>
KitVector2 InterpolatePoint(const sKeyApply& a, Get get) {
  // The pointer to member lets x and y go through the same interpolation with the same fraction.
  const auto component = [&](float KitVector2::*axis) {
    return InterpolateKeyValue(get(a.previous).*axis, get(a.current).*axis, get(a.next).*axis,
                               get(a.afterNext).*axis, a.current.mInterpolation,
                               a.next.mInterpolation, Fraction(a));
  };
  return {component(&KitVector2::x), component(&KitVector2::y)};
}

// A colour channel from a float, kept inside 0..255 where a spline
// overshoots.
int Channel(float value) { return std::clamp(static_cast<int>(value), 0, 255); }

// Key positions count from an image's corner, while the clips are placed by its centre, hence the
// half size. For a 100 x 60 image with position (200, 100) and pivot (20, 30), half is (50, 30),
// pivotValue (-30, 0) and positionValue (250, 130). The pivot clip goes to (220, 130) and the
// target to (30, 0) below it, so the unrotated centre lands on (250, 130).
void ApplyPlacement(const sKeyApply& a) {
  const ClipBase::Ptr pivot = PivotOf(*a.target);
  if (!pivot) return;
  KitVector2 half;
  if (auto* image = dynamic_cast<TAnimatedImage*>(a.target->GetContent().get())) {
    half = {image->GetCelWidthPx() * 0.5f, image->GetCelHeightPx() * 0.5f};
  }
  // These reads invert the two assignments at the end, so a key without a pivot or a position
  // keeps the one now in effect. Both clips must be read before either is moved.
  const KitVector2 targetPosition = a.target->GetPosition();
  const KitVector2 pivotPosition = pivot->GetPosition();
  const KitVector2 currentPivot{-targetPosition.x, -targetPosition.y};
  const KitVector2 currentPosition{pivotPosition.x + targetPosition.x,
                                   pivotPosition.y + targetPosition.y};
  const KitVector2 pivotValue = InterpolatePoint(a, [&](const sKeyFrame& key) {
    return key.mPivot ? KitVector2{key.mPivot->x - half.x, key.mPivot->y - half.y} : currentPivot;
  });
  const KitVector2 positionValue = InterpolatePoint(a, [&](const sKeyFrame& key) {
    return key.mPosition ? KitVector2{key.mPosition->x + half.x, key.mPosition->y + half.y}
                         : currentPosition;
  });
  pivot->SetPosition(pivotValue.x + positionValue.x, pivotValue.y + positionValue.y);
  a.target->SetPosition(-pivotValue.x, -pivotValue.y);
}

// The angle is interpolated as a plain number, without wrapping: keys at 0 and 6.28 make a full
// turn instead of standing still.
void ApplyRotation(const sKeyApply& a) {
  const ClipBase::Ptr pivot = PivotOf(*a.target);
  if (!pivot) return;
  pivot->SetRotation(InterpolateFloat(
      a, [](const sKeyFrame& k) { return k.mRotation.get(); }, pivot->GetRotation()));
}

void ApplyScale(const sKeyApply& a) {
  const ClipBase::Ptr pivot = PivotOf(*a.target);
  if (!pivot) return;
  const std::shared_ptr<TTransform> transform = pivot->GetTransformPtr();
  const KitVector2 current = transform->GetScale();
  transform->SetScalePoint(InterpolatePoint(
      a, [&](const sKeyFrame& key) { return key.mScale ? *key.mScale : current; }));
}

void ApplyImage(const sKeyApply& a) {
  if (!a.current.mImagePath) return;
  if (auto* image = dynamic_cast<TAnimatedImage*>(a.target->GetContent().get())) {
    image->SetImageName(*a.current.mImagePath);
  }
}

// The alpha is brought to 0..1 first, so that it can stand in for keys without an opacity. An
// opacity of 0.5 gives 127.5, cut to 127. The pivot clip's colour becomes white each time, so a
// tint belongs on the target, where ApplyTextColor writes it.
void ApplyOpacity(const sKeyApply& a) {
  const ClipBase::Ptr pivot = PivotOf(*a.target);
  if (!pivot) return;
  const float current = pivot->GetColor().mAlpha / 255.0f;
  const float opacity = InterpolateFloat(
      a, [](const sKeyFrame& k) { return k.mOpacity.get(); }, current);
  pivot->SetColor(Color(255, 255, 255, Channel(opacity * 255.0f)));
}

void ApplyText(const sKeyApply& a) {
  if (!a.current.mText) return;
  auto* text = dynamic_cast<TAnimatedText*>(a.target->GetContent().get());
  if (!text) return;
  const std::string& id = *a.current.mText;
  // The word "null" marks a failed lookup: the key's text is then shown literally instead of as a
  // text id.
  const std::wstring found = LookUpTextOr(id, "null");
  if (found != L"null") {
    text->SetText(id);
  } else {
    text->SetTextW(StringToWString(id));
  }
}

void ApplyTextColor(const sKeyApply& a) {
  // The colour is read once, before the new one is set, so all four channels fall back on the same
  // state.
  const Color current = a.target->GetColor();
  const auto channel = [&](int Color::*part) {
    const auto value = [&](const sKeyFrame& key) {
      return static_cast<float>(key.mTextColor ? (*key.mTextColor).*part : current.*part);
    };
    return Channel(InterpolateKeyValue(value(a.previous), value(a.current), value(a.next),
                                       value(a.afterNext), a.current.mInterpolation,
                                       a.next.mInterpolation, Fraction(a)));
  };
  a.target->SetColor(Color(channel(&Color::mRed), channel(&Color::mGreen), channel(&Color::mBlue),
                           channel(&Color::mAlpha)));
}

void ApplySound(const sKeyApply& a) {
  const auto sound = std::dynamic_pointer_cast<TSoundXAudio>(a.target->GetContent());
  if (!sound) return;
  // With both keys of the segment carrying a volume, the instance's current volume can only
  // replace that of the outer keys, which matter to splines alone.
  if (a.current.mVolume && a.next.mVolume) {
    const std::shared_ptr<SoundInstance>& instance = sound->GetInstance();
    const float current = instance ? instance->GetVolume() : 0.0f;
    sound->SetVolume(InterpolateFloat(
        a, [](const sKeyFrame& k) { return k.mVolume.get(); }, current));
  }
  // The volume follows every applied frame, but file and state act only on the key's own frame;
  // otherwise Play would be called again on each frame up to the next key. The file comes first so
  // that Play starts the new sound.
  if (a.current.mFrame != a.frame) return;
  if (a.current.mFile && *a.current.mFile != sound->GetSoundId()) sound->SetSound(*a.current.mFile);
  if (a.current.mState) {
    if (*a.current.mState) {
      sound->Play();
    } else {
      sound->Stop();
    }
  }
}

// Visibility has no in-between: the current key's value holds for the whole segment.
void ApplyVisibility(const sKeyApply& a) {
  if (!a.current.mShow) return;
  if (const ClipBase::Ptr pivot = PivotOf(*a.target)) pivot->Show(*a.current.mShow);
}

}  // namespace

// ApplyTimelines runs the appliers of the next key, so a property takes part in the segment
// leading up to the key that carries it. With rotation only on the second of keys 0 and 10, frames
// 0 to 9 already turn the clip. Appliers therefore cannot assume that the current key has the
// property. Call this once per key, after its properties are filled in: a second call would append
// every applier again.
void BindKeyAppliers(sKeyFrame& key) {
  // One applier serves both properties because each clip's position is worked out with the pivot
  // value.
  if (key.mPosition || key.mPivot) key.mAppliers.push_back(ApplyPlacement);
  if (key.mRotation) key.mAppliers.push_back(ApplyRotation);
  if (key.mScale) key.mAppliers.push_back(ApplyScale);
  if (key.mImagePath) key.mAppliers.push_back(ApplyImage);
  if (key.mOpacity) key.mAppliers.push_back(ApplyOpacity);
  if (key.mText) key.mAppliers.push_back(ApplyText);
  if (key.mTextColor) key.mAppliers.push_back(ApplyTextColor);
  if (key.mVolume || key.mFile || key.mState) key.mAppliers.push_back(ApplySound);
  if (key.mShow) key.mAppliers.push_back(ApplyVisibility);
}

}  // namespace Kit
