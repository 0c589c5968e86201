#pragma once

#include "Renderer/DirectX/D3D9Combiner.h"

namespace Kit {

// The combiner of the Direct3D 8 backend: two consecutive stages, bound as
// under Direct3D 9.
class D3D8Combiner : public D3D9Combiner {};

}  // namespace Kit
