// SceneSystem: an engine service that takes part in the frame outside the components (input,
// pointer events, physics, rendering). Systems are owned by the scene and run in the order they
// were added, at the phases that Scene::Tick names.
#pragma once

namespace quill {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Reads the platform's input for this frame.
    virtual void OnInput(Scene&) {}
    /// Delivers pointer events: interface elements first, then colliders.
    virtual void OnPointerEvents(Scene&) {}
    /// Steps simulations that run before the components' Update.
    virtual void OnPhysics(Scene&) {}
    /// Draws the frame; everything destroyed this frame is already gone.
    virtual void OnRender(Scene&) {}
};

} // namespace quill
