// The table of resource kinds. A new kind is one handler class and one line
// here; the order is the order the manager frees and destroys the kinds.

#include "resources/FontResourceKind.h"
#include "resources/ImageResourceKind.h"
#include "resources/MusicResourceKind.h"
#include "resources/ParticleResourceKind.h"
#include "resources/ResourceKindHandler.h"
#include "resources/SoundResourceKind.h"

namespace Kit {

std::vector<std::unique_ptr<ResourceKindHandler>> MakeResourceKindHandlers() {
  std::vector<std::unique_ptr<ResourceKindHandler>> kinds;
  kinds.push_back(std::make_unique<ImageResourceKind>());
  kinds.push_back(std::make_unique<SoundResourceKind>());
  kinds.push_back(std::make_unique<FontResourceKind>());
  kinds.push_back(std::make_unique<MusicResourceKind>());
  kinds.push_back(std::make_unique<ParticleResourceKind>());
  return kinds;
}

}  // namespace Kit
