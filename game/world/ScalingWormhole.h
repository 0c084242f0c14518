// World and effects: the wormholes that grow a tube or a pair of planes around the view instead
// of moving (DoublePlanesWormhole, TriangleTubeWormhole). The exit takes the scaled object away
// at once and lets the shooting stars fade; the emptied wormhole stays until the level unloads.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include "game/audio/SFXController.h"
#include "game/world/SunController.h"
#include "game/world/TerrainController.h"
#include <functional>

namespace quill {

class GameObject;
class ParticleSystem;

class ScalingWormhole : public Component {
public:
    // Scene values ------------------------------------------------------------------------------
    /// Started on entry, stopped (to fade out) on exit.
    ParticleSystem* ShootingStarsParticleSystem = nullptr;
    Vector3 EnterStartScale{0.0f, 0.0f, 0.0f};
    Vector3 EnterEndScale{1.0f, 1.0f, 1.0f};
    /// Blend per second.
    float EnterSpeed = 1.0f;
    float EnterStartDelay = 0.0f;
    float EnterSFXStartDelay = 0.0f;
    float ExitSpeed = 1.0f;
    float ExitStartDelay = 0.0f;
    float ExitSFXStartDelay = 0.0f;

    // State -------------------------------------------------------------------------------------
    bool canEnterWormhole = false;
    float enterWormholeT = 0.0f;
    /// Kept but never called: the level's unload removes the emptied wormhole.
    std::function<void()> exitCallback;

    /// The exit: hides the scaled object, brings the ground and the sun back and, after
    /// ExitStartDelay, stops the shooting stars. The caller starts it on its own object.
    Sequence ExitWormhole(std::function<void()> callback);

protected:
    void Start() override;
    void Update() override;

    /// The object this kind scales (Planes, TriangleTube); may be null.
    virtual GameObject* ScaledObject() const = 0;

private:
    Sequence AnimateEnter();
    Sequence PlayEnterSound();
    Sequence PlayExitSound();

    // Seams to the parts of the world that come later.
    // The terrain hides and shows the horizon with the ground.
    void HideTerrain() {
        if (TerrainController* terrain = TerrainController::Instance)
            terrain->HideTerrain();
    }
    void ShowTerrain() {
        if (TerrainController* terrain = TerrainController::Instance)
            terrain->ShowTerrain();
    }
    void HideSun() {
        if (SunController* sun = SunController::Instance)
            sun->HideSun();
    }
    void ShowSun() {
        if (SunController* sun = SunController::Instance)
            sun->ShowSun();
    }
    void PlayWormHoleEnter() {
        if (SFXController* sounds = SFXController::Instance)
            sounds->PlayWormHoleEnter();
    }
    void PlayWormHoleExit() {
        if (SFXController* sounds = SFXController::Instance)
            sounds->PlayWormHoleExit();
    }
};

} // namespace quill
