/*
 * Binds two materials to consecutive texture units and then tells the current unit how to mix its
 * texture with the result of the unit before it. Colour and alpha are chosen separately, written
 * as texture-combine settings, and the renderer is left alpha blending. The child materials must
 * bind first, because the glTexEnvi calls act on whichever unit is active afterwards.
 */
#include "Renderer/OpenGl/GlCombiner.h"

#include "Renderer/OpenGl/GlRenderer.h"
#include "Renderer/RenderTypes.h"
#include "app/core/System.h"

#include <GL/gl.h>

namespace Kit {

bool GlCombiner::Bind(int stage) {
  // The second material starts after the units the first one takes: at stage 1, with a first
  // material of two stages, it binds at 3.
  const int n = mFirst ? mFirst->GetStageCount() : 0;
  if (mFirst) mFirst->Bind(stage);
  if (mSecond) mSecond->Bind(stage + n);
  const auto renderer = std::dynamic_pointer_cast<GlRenderer>(System::GetRenderer());
  if (!renderer) return true;
  // Here the sources run texture first, previous second: operation 3 takes
  // the texture and 4 the previous stage, the reverse of SetColorOp.
  GLint first = GL_TEXTURE, second = GL_PREVIOUS;
  GLint colorOp = GL_MODULATE;
  switch (mOperation) {
    case StageOp::Add:
      colorOp = GL_ADD;
      break;
    case StageOp::Subtract:
      colorOp = GL_SUBTRACT;
      // GL_SUBTRACT computes first minus second, so the swap gives previous minus texture.
      std::swap(first, second);
      break;
    case StageOp::SelectFirst:
      colorOp = GL_REPLACE;
      break;
    case StageOp::SelectSecond:
      colorOp = GL_REPLACE;
      std::swap(first, second);
      break;
    default:
      break;
  }
  GLint alphaFirst = GL_TEXTURE, alphaSecond = GL_PREVIOUS, alphaOp = GL_MODULATE;
  // Kind 0 passes on the previous stage's alpha, kind 1 the texture's; other kinds multiply the
  // two.
  if (mKind == 0) {
    alphaOp = GL_REPLACE;
    std::swap(alphaFirst, alphaSecond);
  } else if (mKind == 1) {
    alphaOp = GL_REPLACE;
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, renderer->GetCombineSource(0), first);
  glTexEnvi(GL_TEXTURE_ENV, renderer->GetCombineSource(1), second);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, renderer->GetCombineSource(2), alphaFirst);
  glTexEnvi(GL_TEXTURE_ENV, renderer->GetCombineSource(3), alphaSecond);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, colorOp);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, alphaOp);
  renderer->SetBlendFunc(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
  renderer->SetBlendEnable(true);
  return true;
}

}  // namespace Kit
