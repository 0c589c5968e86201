#pragma once

#include "resources/ResourceKindHandler.h"

namespace Kit {

// Sound effects: the "Sound" element, loaded into a free id of the sound
// manager.
class SoundResourceKind : public ResourceKindHandler {
 public:
  using SoundRes = ResourceManager::SoundRes;

  ResourceManager::ResourceKind Kind() const override { return ResourceManager::KindSound; }
  const char* ElementName() const override { return "Sound"; }
  bool Parse(ResourceManager& manager, const XMLElement& element) override;
  // A sound that has its id already is passed over.
  bool LoadForGroup(ResourceManager& manager, BaseRes& record) override;
  bool CountsTowardLoad() const override { return true; }

  // Finds a free sound id and loads the file into it, as one step under the
  // sound lock. False without a sound manager or a free id, or when the file
  // can't be loaded (the error is recorded).
  static bool Load(ResourceManager& manager, SoundRes& record);
};

}  // namespace Kit
