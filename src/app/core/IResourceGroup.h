#pragma once

namespace Kit {

// A resource group a screen keeps loaded, as the background loader hands it
// out: shared by every holder, loaded at most once.
class IResourceGroup {
 public:
  virtual ~IResourceGroup() = default;
  virtual bool IsReady() const = 0;
};

}  // namespace Kit
