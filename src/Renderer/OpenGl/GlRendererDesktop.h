#pragma once

#include "Renderer/OpenGl/GlRenderer.h"

namespace Kit {

// Desktop OpenGL's values of the constant tables (constant-colour blending,
// clamping, the framebuffer-object names, polygon modes), glOrtho and the
// number of texture-coordinate sets.
class GlRendererDesktop : public GlRenderer {
 public:
  GlRendererDesktop();

  int GetMaxTextureCoords() override;
  void Ortho(double left, double right, double bottom, double top, double nearZ,
             double farZ) override;
};

}  // namespace Kit
