#include "Renderer/RendererLock.h"

#include "Renderer/Renderer.h"
#include "app/core/System.h"

namespace Kit {

RendererLock::RendererLock() : mLocked(System::GetRenderer()) {
  if (mLocked) mLocked->Lock();
}

// Leaving a lock that was never entered would corrupt the recursive lock,
// so only the renderer locked above is unlocked.
RendererLock::~RendererLock() {
  if (mLocked) mLocked->Unlock();
}

}  // namespace Kit
