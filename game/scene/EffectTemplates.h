// EffectTemplates: the wormholes' ten templates and their controller, the ambient electric
// effects and the fireworks of the won game, with their scene values.
#pragma once

namespace quill {

class GameObject;
class MeshFilter;
class Scene;
class ShapeRenderer;

namespace EffectTemplates {

/// Adds the wormhole controller, the ground's sparks and the fireworks under `root`, and hands
/// the fireworks to the end-game controller.
void Build(Scene& scene, GameObject* root);
/// Adds the lightning and sparks that flicker over the sun's mesh under `sun`.
void AddSunElectricEffects(Scene& scene, GameObject* sun, MeshFilter* sunMesh);
/// Adds the lightning and sparks that crawl along `outline` under `parent`.
void AddShapeElectricEffects(Scene& scene, GameObject* parent, ShapeRenderer* outline);

} // namespace EffectTemplates

} // namespace quill
