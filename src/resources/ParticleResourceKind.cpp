#include "resources/ParticleResourceKind.h"

#include <memory>

#include "resources/IParticleSystem.h"
#include "Renderer/Image.h"

namespace Kit {

// A description that can't be read is recorded, and the record stays
// without a template.
bool ParticleResourceKind::Parse(ResourceManager& manager, const XMLElement& element) {
  using ParticleRes = ResourceManager::ParticleRes;
  auto owned = std::make_unique<ParticleRes>();
  ParticleRes* const record = owned.get();
  if (!manager.ReadCommonAttributes(element, std::move(owned), Records())) return false;

  record->mTemplate = MakeParticleSystem();
  if (record->mTemplate) record->mTemplate->SetName(record->mId);
  if (!record->mTemplate || !record->mTemplate->LoadFromFile(record->mPath)) {
    manager.Fail("Particle file not found");
    record->mTemplate.reset();
    return true;
  }
  ResourceManager::ImageRes* const texture = manager.FindImageRes(record->mTemplate->GetInfoPath());
  if (texture != nullptr && texture->mImage && texture->mImage->IsLoaded()) {
    record->mTemplate->SetInfoResource(texture->mImage.get(), texture->mImage);
  }
  return true;
}

}  // namespace Kit
