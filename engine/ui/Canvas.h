// Canvas: the root of a tree of interface widgets, drawn in screen space or, with a world camera,
// in the scene. The widgets themselves come with the interface layer.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class Camera;

class Canvas : public Component {
public:
    /// The camera a world-space canvas renders and hit-tests through; null for screen space.
    Camera* worldCamera = nullptr;
};

} // namespace quill
