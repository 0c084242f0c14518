// EffectTemplates: the wormholes' ten templates and their controller, the ambient electric
// effects and the fireworks of the won game, with their scene values.
#pragma once

namespace quill {

class GameObject;
class MeshFilter;
class Scene;
class ShapeRenderer;

namespace EffectTemplates {

/// Adds the wormhole controller, the ground's sparks and the fireworks under `root`.
void Build(Scene& scene, GameObject* root);
/// Hands the fireworks to the end-game controller; once the built scene has its controllers.
void Link(Scene& scene);
/// Adds the lightning and sparks that flicker over the sun's mesh under `sun`, the object of
/// `sunMesh` (the emitters place their bursts in its space).
void AddSunElectricEffects(Scene& scene, GameObject* sun, MeshFilter* sunMesh);
/// Adds the lightning and sparks that crawl along `outline` under `parent`, the outline's parent:
/// the emitters place their bursts in the outline's space, so they follow a moving shape.
void AddShapeElectricEffects(Scene& scene, GameObject* parent, ShapeRenderer* outline);

} // namespace EffectTemplates

} // namespace quill
