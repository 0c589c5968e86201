#include "resources/ParticleResourceKind.h"

#include <memory>
#include <string>

#include "resources/IParticleSystem.h"
#include "Renderer/Image.h"

namespace Kit {

// A description is read at once. One that can't be read is reported and
// its record stays without a template: that effect is missing, and the game
// starts without it.
bool ParticleResourceKind::Parse(ResourceManager& manager, const XMLElement& element) {
  using ParticleRes = ResourceManager::ParticleRes;
  auto owned = std::make_unique<ParticleRes>();
  ParticleRes* const record = owned.get();
  if (!manager.ReadCommonAttributes(element, std::move(owned), Records())) return false;

  record->mTemplate = MakeParticleSystem();
  if (record->mTemplate) record->mTemplate->SetResourceId(record->mId);
  if (!record->mTemplate || !record->mTemplate->LoadFromFile(record->mPath, false)) {
    const std::string why = record->mTemplate ? record->mTemplate->GetLoadError()
                                              : "no particle systems are registered";
    manager.ReportManifestProblem("Particle file not found", why);
    record->mTemplate.reset();
    return true;
  }
  ResourceManager::ImageRes* const texture =
      manager.FindImageRes(record->mTemplate->GetTexturePath());
  if (texture != nullptr && texture->mImage && texture->mImage->IsLoaded()) {
    record->mTemplate->SetImage(texture->mImage);
  }
  return true;
}

}  // namespace Kit
