#pragma once

namespace Kit {

// Holds the renderer lock for its scope. Without a renderer (before start-up
// or after shutdown) it does nothing, so texture code needs no special case.
class RendererLock {
 public:
  RendererLock();
  ~RendererLock();
  RendererLock(const RendererLock&) = delete;
  RendererLock& operator=(const RendererLock&) = delete;
};

}  // namespace Kit
