// TunnelMeshes: the wormholes' geometry, with texture coordinates for the tunnel shader (u around,
// v along, one unit of v per unit of length divided by `vScale`).
#pragma once

#include "engine/geometry/Mesh.h"

namespace quill::TunnelMeshes {

/// A tube along +z from z = 0 to `length`, its cross-section a regular polygon of `sides`
/// corners at `radius` (the first corner turned by `turnDegrees` from +x), stretched by
/// `stretchX` in x. Seen from inside.
MeshPtr Tube(const char* name, int sides, float radius, float length, float turnDegrees = 0.0f, float stretchX = 1.0f,
             float vScale = 10.0f);
/// A flat strip in the x-z plane, `width` across and from z = 0 to `length`.
MeshPtr Strip(const char* name, float width, float length, float vScale = 10.0f);

} // namespace quill::TunnelMeshes
