#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Kit {

class Image;

// What the resource layer needs of a particle system: the particle layer,
// which sits above it, implements this and registers a maker at start-up.
class IParticleSystem {
 public:
  virtual ~IParticleSystem() = default;

  virtual void SetName(const std::string& name) = 0;
  // Reads the particle description file; true when it was read.
  virtual bool LoadFromFile(const std::string& path) = 0;
  // The path of the texture image the description names.
  virtual std::string GetInfoPath() = 0;
  // The texture image; keep is released, the resource record keeps the
  // image alive.
  virtual void SetInfoResource(Image* image, std::shared_ptr<Image> keep) = 0;
  virtual bool HasInfo() = 0;
  virtual bool ResolveInfo() = 0;
  // A new live system made from this one's description.
  virtual std::shared_ptr<IParticleSystem> CreateFromTemplate() = 0;
};

using ParticleSystemMaker = std::function<std::shared_ptr<IParticleSystem>()>;

void SetParticleSystemMaker(ParticleSystemMaker maker);
// A new empty system, or empty when no particle layer registered a maker.
std::shared_ptr<IParticleSystem> MakeParticleSystem();

}  // namespace Kit
