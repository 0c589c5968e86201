#include "Renderer/NullRenderer.h"

#include "Renderer/NullCombiner.h"
#include "Renderer/NullImage.h"

namespace Kit {

namespace {
// One identity for all three matrices, made before the program starts.
// Callers may write through the pointer; the null renderer draws nothing,
// so that changes no output.
cMatrix4x4 gSharedIdentity;
}  // namespace

cMatrix4x4* NullRenderer::GetViewMatrix() { return &gSharedIdentity; }
cMatrix4x4* NullRenderer::GetProjectionMatrix() { return &gSharedIdentity; }
cMatrix4x4* NullRenderer::GetWorldMatrix() { return &gSharedIdentity; }

std::shared_ptr<Image> NullRenderer::CreateImage() { return std::make_shared<NullImage>(); }

std::shared_ptr<Combiner> NullRenderer::CreateCombiner() {
  return std::make_shared<NullCombiner>();
}

}  // namespace Kit
