// SdkSystem: drives the outside SDKs (AnalyticsSdk, SocialSdk) once per frame. It runs in the
// input phase with the other outside services' completions (add it before the InputSystem), so
// an SDK's answers reach the game before this frame's pointer events and updates.
#pragma once

#include "engine/core/SceneSystem.h"

namespace quill {

class SdkSystem final : public SceneSystem {
public:
    void OnInput(Scene&) override;
};

} // namespace quill
