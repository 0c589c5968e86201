#pragma once

#include "Renderer/RenderTypes.h"
#include "app/core/Color.h"
#include "app/core/TRect.h"

namespace Kit {

class IFont;

// The draw state of a Graphics context, copied whole by assignment.
struct GraphicsState {
  GraphicsState();

  float translationX = 0.0f;
  float translationY = 0.0f;
  TRect<float> clip;      // the application's logical size by default
  Color color;            // opaque black
  IFont* font = nullptr;  // not owned
  int srcBlend = BlendFactor::SrcAlpha;
  int dstBlend = BlendFactor::InvSrcAlpha;
  // Set and cleared by the contents that draw glyphs, particles and images;
  // only saved and restored here.
  bool imageColor = false;
  bool linearFilter = true;
  bool pixelSnap = false;
  bool blending = true;
  int wrapMode = AddressMode::Clamp;
};

}  // namespace Kit
