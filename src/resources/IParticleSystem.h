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

  // The id of the particle resource the system is made for.
  virtual void SetResourceId(const std::string& id) = 0;
  // Reads the description file; true when it was read. With resolveTexture
  // the texture image is looked up at once.
  virtual bool LoadFromFile(const std::string& path, bool resolveTexture) = 0;
  // Why the last LoadFromFile failed, naming the file.
  virtual const std::string& GetLoadError() const = 0;
  // The path of the texture image the description names.
  virtual std::string GetTexturePath() const = 0;
  // The texture image; the resource record keeps it alive.
  virtual void SetImage(const std::shared_ptr<Image>& image) = 0;
  virtual bool HasImage() const = 0;
  virtual bool ResolveTexture() = 0;
  // A new live system copied from this prototype.
  virtual std::shared_ptr<IParticleSystem> CopyFromPrototype() const = 0;
};

using ParticleSystemMaker = std::function<std::shared_ptr<IParticleSystem>()>;

void SetParticleSystemMaker(ParticleSystemMaker maker);
// A new empty system, or empty when no particle layer registered a maker.
std::shared_ptr<IParticleSystem> MakeParticleSystem();

}  // namespace Kit
