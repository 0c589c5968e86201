// "particle": a clip whose controller runs a new particle system of the
// resource "Path". Only scenes with a particle manager build it (menu scenes
// have none); an unknown resource adds nothing and the load goes on.

#include "animation/TParticleControler.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "app/core/System.h"
#include "clip/Scene.h"
#include "particles/hgeParticleSystem.h"
#include "resources/ResourceManager.h"

namespace Kit {
namespace {

std::shared_ptr<HGE::hgeParticleSystem> NewParticleSystem(const std::string& id) {
  if (!System::GetResourceManager()) return {};
  try {
    return HGE::AsParticleSystem(System::GetResourceManager()->GetParticleThrow(id));
  } catch (...) {
    // The manager keeps the not-found message; the element only adds nothing.
    return {};
  }
}

}  // namespace

void BuildParticleElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  // The game object that could offer a manager first is never set here, and
  // scenes have no owner: the scene's own manager decides.
  if (!scene.mParticleManager) {
    scene.ExpectEnd();
    return;
  }
  ParticleAttributes attributes;
  ReadParticleAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  const std::shared_ptr<HGE::hgeParticleSystem> system = NewParticleSystem(attributes.mPath);
  if (!system) {
    scene.ExpectEnd();
    return;
  }
  system->MoveTo(attributes.mTransX, attributes.mTransY, attributes.mDelay);
  auto controler = std::make_shared<TParticleControler>(system, false);
  controler->SetMoveParticles(attributes.mbMoveParticles);
  clip->SetContent(controler);
  CentreElementClip(*clip, attributes);
  clip->SetVisible(attributes.mbVisible);
  system->SetPaused(attributes.mbPaused);
  system->SetInfinite(attributes.mbInfinite);
  const Color color = ElementColor(attributes.mColor);
  system->SetColorRGBA(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
  if (attributes.mScaleX != 1.0f) system->SetScale(attributes.mScaleX);
  PlaceElementClip(*clip, attributes);
  AttachElementClip(parent, clip);
  scene.ExpectEnd();
}

}  // namespace Kit
