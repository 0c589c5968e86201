// "SoundXAudio": a hidden clip holding one sound effect. A "path" that is
// absent, empty or "null" adds nothing.

#include "app/core/XMLElement.h"
#include "clip/Clip.h"
#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/SceneReaders.h"
#include "clip/TSoundXAudio.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

// Builds the clip from the shared attributes before it looks at the path, and attaches it to the
// parent only once the sound content is in place. ExpectEnd runs on both routes, with a sound or
// without one.
void BuildSoundElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = Clip::Create(attributes.mName, scene.GetSelf());
  ApplyClipPlacement(*clip->GetTransformPtr(), attributes);
  clip->SetDrawCenter(attributes.mbDrawCenter, static_cast<std::uint32_t>(attributes.mCenterColor));
  // Hidden whatever the element itself asks for: mbVisible is not consulted here.
  clip->SetVisible(false);
  clip->SetDrawAbsolute(attributes.mbDrawAbsolute);
  clip->SetColor(static_cast<std::uint32_t>(attributes.mColor));
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  std::string path;
  // Absent and empty are folded into the literal "null", so the one test below covers all three
  // cases.
  if (!element.GetAttribute("path", path) || path.empty()) path = "null";
  if (path != "null") {
    float volume = 1.0f;
    ReadFloatAttribute(element, "volume", volume, 1.0f);
    auto sound = std::make_shared<TSoundXAudio>(path);
    sound->SetVolume(volume);
    clip->SetContent(sound);
    if (parent) parent->AddChild(ClipBase::Ptr(clip));
  }
  scene.ExpectEnd();
}

}  // namespace Kit
