#pragma once

#include <memory>

#include "resources/ResourceKindHandler.h"

namespace Kit {

// Music tracks: the "Music" element, a plain record whose path the music
// interface plays; nothing is loaded with a group.
class MusicResourceKind : public ResourceKindHandler {
 public:
  ResourceManager::ResourceKind Kind() const override { return ResourceManager::KindMusic; }
  const char* ElementName() const override { return "Music"; }
  bool Parse(ResourceManager& manager, const XMLElement& element) override {
    auto record = std::make_unique<BaseRes>();
    record->mKind = ResourceManager::KindMusic;
    return manager.ReadCommonAttributes(element, std::move(record), Records());
  }
};

}  // namespace Kit
