// The game scene: the object templates of the game and the assembly of the whole scene with
// its scene values. Later subsystems add their controllers here.
#pragma once

#include "engine/core/ObjectTemplate.h"

namespace quill {

class GameObject;
class Scene;

namespace GameScene {

/// Template of the game manager object.
ObjectTemplate GameManagerTemplate();

/// Builds every controller of the game under one root object named "Game" and runs their
/// lifecycle. Returns that root.
GameObject* Build(Scene& scene);

} // namespace GameScene
} // namespace quill
