#include "game/world/SkyboxController.h"

#include "game/frame/GameEvents.h"

namespace quill {

void SkyboxController::OnEnable() { Listen(LevelControllerEvents::onLevelLoaded, &SkyboxController::OnLevelLoaded); }

void SkyboxController::Start() {
    skyBoxMaterial = SkyMaterial;
    HideHorizon();
}

void SkyboxController::OnLevelLoaded(Level*) { ShowHorizon(); }

void SkyboxController::ShowHorizon() {
    // Also before the first frame: a level may load in the frame the scene starts.
    if (!skyBoxMaterial)
        skyBoxMaterial = SkyMaterial;
    if (skyBoxMaterial)
        skyBoxMaterial->SetInt("ShowHorizon", 1);
}

void SkyboxController::HideHorizon() {
    if (!skyBoxMaterial)
        skyBoxMaterial = SkyMaterial;
    if (skyBoxMaterial)
        skyBoxMaterial->SetInt("ShowHorizon", 0);
}

} // namespace quill
