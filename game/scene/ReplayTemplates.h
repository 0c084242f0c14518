// ReplayTemplates: the ghost run's object, the pace recorder beside it, and the pool of ghost
// trails with their scene values (width, colours, depth).
#pragma once

namespace quill {

class GameObject;
class Scene;

namespace ReplayTemplates {

/// Adds "GhostRun" under `root`: the pace recorder, the ghost's controller and its trails.
void Build(Scene& scene, GameObject* root);

} // namespace ReplayTemplates

} // namespace quill
