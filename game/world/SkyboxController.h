// World and effects: the sky's horizon line. SkyboxController switches the "ShowHorizon" property
// of the scene's sky material: hidden from the start and whenever the ground is, shown when a
// level loads. Depends on the level events.
#pragma once

#include "engine/core/SingleInstance.h"
#include "engine/render/Material.h"
#include "game/frame/LevelHandles.h"

namespace quill {

class SkyboxController : public SingleInstance<SkyboxController> {
public:
    /// The scene's sky material; set in the scene, taken before the first frame.
    MaterialPtr SkyMaterial;
    MaterialPtr skyBoxMaterial;

    void ShowHorizon();
    void HideHorizon();

protected:
    void OnEnable() override;
    void Start() override;

private:
    void OnLevelLoaded(Level* level);
};

} // namespace quill
