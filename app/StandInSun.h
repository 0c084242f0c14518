// StandInSun: a glowing sphere behind the shapes where the sun will be, so that windowed runs
// and screenshots show the game's centrepiece until the world brings the real sun. It uses the
// sun's material properties ("FresnelPower", "Rotation", "DimBackFace"), so the renderer's sun
// shader is exercised already.
#pragma once

#include "engine/geometry/Mesh.h"

namespace quill {

class GameObject;
class Scene;

namespace StandInSun {

/// A sphere of radius 1 around the origin with smooth normals, wound clockwise seen from outside.
MeshPtr SphereMesh(int rings, int segments);
/// Adds the object "StandInSun" as a scene root.
GameObject* Add(Scene& scene);

} // namespace StandInSun
} // namespace quill
