#pragma once

#include <memory>

namespace Kit {

class Renderer;

// Holds the renderer lock for its scope. Without a renderer (before start-up
// or after shutdown) it does nothing, so texture code needs no special case.
class RendererLock {
 public:
  RendererLock();
  ~RendererLock();
  RendererLock(const RendererLock&) = delete;
  RendererLock& operator=(const RendererLock&) = delete;

 private:
  // The renderer whose lock was taken, kept so that exactly that lock is
  // left, even when the registry's renderer changed meanwhile.
  std::shared_ptr<Renderer> mLocked;
};

}  // namespace Kit
