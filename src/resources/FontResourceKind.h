#pragma once

#include "resources/ResourceKindHandler.h"

namespace Kit {

// Bitmap fonts: the "Font" element with its correction scale and flags.
// Fonts join the front of their group, so they load before its images.
class FontResourceKind : public ResourceKindHandler {
 public:
  using FontRes = ResourceManager::FontRes;

  ResourceManager::ResourceKind Kind() const override { return ResourceManager::KindFont; }
  const char* ElementName() const override { return "Font"; }
  bool Parse(ResourceManager& manager, const XMLElement& element) override;
  // A font that is loaded already is passed over.
  bool LoadForGroup(ResourceManager& manager, BaseRes& record) override;
  bool CountsTowardLoad() const override { return true; }
  bool LoadsFirst() const override { return true; }

  // Loads the record's font with its settings; false (with the error
  // recorded) when the font can't be read.
  static bool Load(ResourceManager& manager, FontRes& record);
};

}  // namespace Kit
