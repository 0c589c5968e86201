#include "Renderer/RendererLock.h"

#include <memory>

#include "Renderer/Renderer.h"
#include "app/core/System.h"

namespace Kit {

// The renderer is fetched again on the way out, so a guard that outlives the
// renderer's removal from the registry does not touch it.
RendererLock::RendererLock() {
  if (const std::shared_ptr<Renderer> renderer = System::GetRenderer()) renderer->Lock();
}

RendererLock::~RendererLock() {
  if (const std::shared_ptr<Renderer> renderer = System::GetRenderer()) renderer->Unlock();
}

}  // namespace Kit
