// Scene assembly: the world below and behind the shapes. The ground plane with its biome blend,
// the canyon's water plane, the sky with its horizon and star grid, and the controllers that
// move and switch them, with every scene value of their look.
#pragma once

namespace quill {

class GameObject;
class Scene;

namespace WorldTemplates {

/// Builds the terrain, water, sky and star grid under `parent` and links the terrain to the level
/// controller (after it exists).
void Build(Scene& scene, GameObject* parent);

} // namespace WorldTemplates
} // namespace quill
