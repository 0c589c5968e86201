#pragma once

#include "resources/ResourceKindHandler.h"

namespace Kit {

// Images: the "Image" element with its cel grid, stated size, hot spot and
// animation; loaded from their own files or from their atlas region.
class ImageResourceKind : public ResourceKindHandler {
 public:
  using ImageRes = ResourceManager::ImageRes;

  ResourceManager::ResourceKind Kind() const override { return ResourceManager::KindImage; }
  const char* ElementName() const override { return "Image"; }
  bool Parse(ResourceManager& manager, const XMLElement& element) override;
  // Image records are always passed on: a loaded one returns at once.
  bool LoadForGroup(ResourceManager& manager, BaseRes& record) override;
  bool CountsTowardLoad() const override { return true; }

  // Makes the record's image drawable, under the image load lock; false
  // (with the error recorded) when its files can't be decoded.
  static bool Load(ResourceManager& manager, ImageRes& record, bool sameFileAlpha);
};

}  // namespace Kit
