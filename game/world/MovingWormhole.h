// World and effects: wormholes. A wormhole level is played inside a tunnel that flies or grows
// into view when the level loads and leaves again when it is cleared; the ground and the sun are
// hidden while the tunnel stands. MovingWormhole is the shared behaviour of the kinds that move
// their whole object from a start to an end position (WormholeWormhole, StarfieldWormhole,
// CubeTunnelWormhole); they differ only in the particle systems they start. Depends on the
// engine's core and particles.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include "game/audio/SFXController.h"
#include "game/world/SunController.h"
#include "game/world/TerrainController.h"
#include <functional>

namespace quill {

class MovingWormhole : public Component {
public:
    // Scene values ------------------------------------------------------------------------------
    Vector3 EnterStartPosition{0.0f, 0.0f, 0.0f};
    Vector3 EnterEndPosition{0.0f, 0.0f, 0.0f};
    /// Blend per second.
    float EnterSpeed = 1.0f;
    float EnterStartDelay = 0.0f;
    float EnterSFXStartDelay = 0.0f;
    Vector3 ExitEndPosition{0.0f, 0.0f, 0.0f};
    /// Blend per second.
    float ExitSpeed = 1.0f;
    float ExitStartDelay = 0.0f;
    float ExitSFXStartDelay = 0.0f;

    // State -------------------------------------------------------------------------------------
    bool canEnterWormhole = false;
    float enterWormholeT = 0.0f;
    /// Where the exit motion began; taken when it begins.
    Vector3 ExitStartPosition{0.0f, 0.0f, 0.0f};
    bool canExitWormhole = false;
    float exitWormholeT = 0.0f;
    /// Called once the object has reached ExitEndPosition.
    std::function<void()> exitCallback;

    /// The exit: after ExitStartDelay the object moves to ExitEndPosition and the ground and the
    /// sun come back; `callback` runs on arrival. The caller starts it on its own object.
    Sequence ExitWormhole(std::function<void()> callback);

protected:
    void Start() override;
    void Update() override;

    /// Starts this kind's particle systems when the entry motion begins.
    virtual void StartParticleSystems() = 0;
    /// Runs when the exit motion begins.
    virtual void OnExitMotionStarted() {}

private:
    Sequence AnimateEnter();
    Sequence PlayEnterSound();
    Sequence PlayExitSound();
    void StepEnter();
    void StepExit();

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
