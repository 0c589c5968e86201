#pragma once

namespace Kit {

// GL object names and enumerants as this renderer's headers pass them: the
// very integer types GL uses (GlRenderer.cpp checks that they are), so the
// sources hand them to GL unchanged while the headers stay free of GL.
using GlName = unsigned int;
using GlEnum = unsigned int;
using GlInt = int;
using GlSize = int;

}  // namespace Kit
