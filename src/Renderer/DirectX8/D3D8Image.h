#pragma once

#include "Renderer/DirectX/D3D9Image.h"

namespace Kit {

// An image of the Direct3D 8 backend: the Direct3D image on a D3D8Texture,
// which brings the Direct3D 8 read-back.
class D3D8Image : public D3D9Image {};

}  // namespace Kit
