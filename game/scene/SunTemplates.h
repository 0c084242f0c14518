// The sun's templates with their scene values: the sun (a sphere of panels with its effects,
// its supernova and its movement), one sun panel, and the sun controller with the bloom volume
// the supernova drives. The sun sits far behind the shapes' plane, so no shape, not even a
// moving one on its way in from behind, is ever hidden by it.
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/geometry/Mesh.h"

namespace quill {
class GameObject;
class Scene;
} // namespace quill

namespace quill::SunTemplates {

/// A sphere of radius `radius` around the origin with smooth normals and texture coordinates,
/// wound clockwise seen from outside: 2 × segments × (rings − 1) triangles.
MeshPtr SphereMesh(float radius, int rings, int segments);
/// Triangles (and so panels) of the game's sun.
int SunPanelCount();

ObjectTemplate SunPanelTemplate();
ObjectTemplate SunTemplate();

/// Adds the post-processing volume and the sun controller under `parent`, with the first sun
/// placed in the scene as the live one.
void Build(Scene& scene, GameObject* parent);
/// Gives the sun controller what it reaches above its folder (hiding the level at game over).
void Link(Scene& scene);

} // namespace quill::SunTemplates
