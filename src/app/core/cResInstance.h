#pragma once

#include <memory>
#include <string>

#include "app/core/IResourceGroup.h"

namespace Kit {

class cResGroup;

// A counted hold on one resource group; the last release of a loaded group
// unloads it.
class cResInstance : public IResourceGroup {
 public:
  cResInstance() = default;
  explicit cResInstance(std::shared_ptr<cResGroup> group);
  ~cResInstance() override;
  cResInstance(const cResInstance&) = delete;
  cResInstance& operator=(const cResInstance&) = delete;

  bool IsReady() const override;
  // Queues the group for the background loader.
  bool QueueGroup();
  // Loads the group on the calling thread at once, unless it is loaded.
  void LoadNow();
  void Release();

  std::shared_ptr<cResGroup> mGroup;
};

}  // namespace Kit
