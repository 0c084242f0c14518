// WormholeController: brings the tunnel of a wormhole biome into the scene when such a level's
// biome arrives, sends it away when the level is cleared (or a ground biome follows), and removes
// it when the level unloads. One template per wormhole biome type; other types have none.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "game/config/LevelBiomeConfig.h"
#include "game/frame/LevelHandles.h"

#include <cstdint>
#include <functional>

namespace quill {

class WormholeController : public SingleInstance<WormholeController> {
public:
    // Scene values: one template per wormhole biome type (11 to 20); any may be unset.
    ObjectTemplate Wormhole;
    ObjectTemplate Singularity;
    ObjectTemplate Unknown;
    ObjectTemplate Fissure;
    ObjectTemplate Hyperspace;
    ObjectTemplate SquareWormhole;
    ObjectTemplate TriangleUnknown;
    ObjectTemplate DiamondFissure;
    ObjectTemplate RectangleFissure;
    ObjectTemplate HexagonFissure;

    /// The live wormhole; empty at start.
    Ref<GameObject> currentWormholeObject;

    /// Handler of the terrain's biome change: a wormhole biome loads its wormhole and hides the
    /// horizon; a ground biome sends a live wormhole away and shows the horizon.
    void OnBiomeChanged(const LevelBiomeConfig& config);
    /// Creates the wormhole of `wormholeType` (a LevelBiomeTypeEnum value); nothing without a
    /// template.
    void LoadWormhole(int32_t wormholeType);
    /// Destroys the live wormhole, if any.
    void UnloadCurrentWormhole();
    /// Sends the live wormhole away; called when a level in a wormhole biome is cleared.
    void ExitCurrentWormhole();
    /// Starts the exit of whichever kind the live wormhole is.
    void ExitWormholes();

    /// The template of `wormholeType`; null for a type without one.
    const ObjectTemplate* TemplateFor(int32_t wormholeType) const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnLevelUnloaded(Level* level);
    // The exit routines, named after the biome families they serve.
    void ExitWormhole();
    void ExitHyperspaceWormhole();
    void ExitUnknownWormhole();
    void ExitSingularityWormhole();
    void ExitFissureWormhole();
    template <class Kind>
    void StartExit();
    void TestWormhole(int32_t wormholeType);

    // Seams to the parts of the world that come later.
    void HideHorizon();
    void ShowHorizon();

    SequenceHandle exitSequence = 0;
};

} // namespace quill
