/*
 * Binds the first material at the given stage and the second one past the first's stage count,
 * then sets filters, blending and the joining operations on the second one's stage.
 */
#include "Renderer/DirectX/D3D9Combiner.h"

#include "Renderer/Renderer.h"
#include "Renderer/RenderTypes.h"
#include "app/core/System.h"

namespace Kit {

bool D3D9Combiner::Bind(int stage) {
  const int n = mFirst ? mFirst->GetStageCount() : 0;
  if (mFirst) mFirst->Bind(stage);
  if (mSecond) mSecond->Bind(stage + n + 1);
  const auto renderer = System::GetRenderer();
  if (!renderer) return true;
  // The setters below act on the renderer's current stage, so it must be selected first.
  renderer->SetTextureStage(stage + n + 1);
  renderer->SetMinFilter(TextureFilter::Linear);
  renderer->SetMagFilter(TextureFilter::Linear);
  renderer->SetBlendFunc(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
  // Other operation values leave the stage's colour operation as it was.
  if (mOperation >= 0 && mOperation <= 4) renderer->SetColorOp(mOperation);
  switch (mKind) {
    case 0:
      renderer->SetAlphaOp(StageOp::SelectFirst);
      break;
    case 1:
      renderer->SetAlphaOp(StageOp::SelectSecond);
      break;
    case 2:
      renderer->SetAlphaOp(StageOp::Modulate);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace Kit
