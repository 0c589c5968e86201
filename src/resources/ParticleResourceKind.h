#pragma once

#include "resources/ResourceKindHandler.h"

namespace Kit {

// Particle effects: the "Particle" element names a particle description,
// read at once into the record's template system while the manifest is
// read. Live systems are copies of the template.
class ParticleResourceKind : public ResourceKindHandler {
 public:
  ResourceManager::ResourceKind Kind() const override { return ResourceManager::KindParticle; }
  const char* ElementName() const override { return "Particle"; }
  bool Parse(ResourceManager& manager, const XMLElement& element) override;
};

}  // namespace Kit
