#include "Renderer/OpenGl/GlRendererDesktop.h"

#include <GL/gl.h>

namespace Kit {

GlRendererDesktop::GlRendererDesktop() {
  mBlendValues[BlendFactor::BlendColor] = 0x8001;     // GL_CONSTANT_COLOR
  mBlendValues[BlendFactor::InvBlendColor] = 0x8002;  // GL_ONE_MINUS_CONSTANT_COLOR
  // Clamping to the edge texel, as Direct3D clamps: GL_CLAMP would blend the
  // border colour into every filtered edge.
  mAddressValues[AddressMode::Clamp] = 0x812F;  // GL_CLAMP_TO_EDGE
  mFillValues[FillMode::Points] = GL_POINT;
  mFillValues[FillMode::Wireframe] = GL_LINE;
  mFillValues[FillMode::Solid] = GL_FILL;
  const GLint names[8] = {0x8D40,           // GL_FRAMEBUFFER_EXT
                          0x8D41,           // GL_RENDERBUFFER_EXT
                          0x8D00,           // GL_DEPTH_ATTACHMENT_EXT
                          0x8CE0,           // GL_COLOR_ATTACHMENT0_EXT
                          0x8CD5,           // GL_FRAMEBUFFER_COMPLETE_EXT
                          0x8CDD,           // GL_FRAMEBUFFER_UNSUPPORTED_EXT
                          -1,     0x81A6};  // GL_DEPTH_COMPONENT24
  for (int i = 0; i < 8; ++i) mFramebufferNames[i] = names[i];
}

int GlRendererDesktop::GetMaxTextureCoords() {
  ClearGlError();
  GLint coords = 0;
  glGetIntegerv(0x8871, &coords);  // GL_MAX_TEXTURE_COORDS
  return NoGlError() ? coords : 1;
}

void GlRendererDesktop::Ortho(double left, double right, double bottom, double top, double nearZ,
                              double farZ) {
  glOrtho(left, right, bottom, top, nearZ, farZ);
}

}  // namespace Kit
