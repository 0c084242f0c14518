/*
 * Keeps one current tunnel object and changes it on two events, a biome change and a level unload.
 * A wormhole biome goes through LoadWormhole, which picks a template and replaces the current
 * object. There are two ways out: UnloadCurrentWormhole destroys the object at once, while
 * ExitWormholes starts the exit sequence of the component it finds and lets that sequence's
 * callback destroy it. Both ways share currentWormholeObject and exitSequence.
 */
#include "game/world/WormholeController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/frame/GameEvents.h"
#include "game/world/CubeTunnelWormhole.h"
#include "game/world/DoublePlanesWormhole.h"
#include "game/world/SkyboxController.h"
#include "game/world/StarfieldWormhole.h"
#include "game/world/TerrainController.h"
#include "game/world/TriangleTubeWormhole.h"
#include "game/world/WormholeWormhole.h"

namespace quill {

using BiomeType = LevelBiomeConfig::LevelBiomeTypeEnum;

void WormholeController::Awake() {
    ActionRegistry::Bind(this, "WormholeController.ExitCurrentWormhole", [this](auto) { ExitCurrentWormhole(); });
    ActionRegistry::Bind(this, "WormholeController.UnloadCurrentWormhole", [this](auto) { UnloadCurrentWormhole(); });
    // A developer aid: plays the biome change of a wormhole type (11 when none is given).
    ActionRegistry::Bind(this, "WormholeController.TestWormhole", [this](std::optional<int32_t> type) {
        TestWormhole(type.value_or(static_cast<int32_t>(BiomeType::Wormhole)));
    });
}

void WormholeController::OnEnable() {
    Listen(LevelControllerEvents::onLevelUnloaded, &WormholeController::OnLevelUnloaded);
    Listen(TerrainController::onBiomeChanged, &WormholeController::OnBiomeChanged);
}

void WormholeController::OnBiomeChanged(const LevelBiomeConfig& config) {
    if (config.IsWormhole()) {
        LoadWormhole(static_cast<int32_t>(config.LevelBiomeType));
        HideHorizon();
    } else if (currentWormholeObject) {
        ExitWormholes();
        ShowHorizon();
    }
}

void WormholeController::OnLevelUnloaded(Level*) { UnloadCurrentWormhole(); }

const ObjectTemplate* WormholeController::TemplateFor(int32_t wormholeType) const {
    // The order must follow the biome type values, because the type is turned into an index by
    // subtracting the first one: 11 gives 0 (Wormhole), 14 gives 3 (Fissure), and 21 gives 10,
    // which is out of range and returns null.
    const ObjectTemplate* templates[] = {&Wormhole,         &Singularity,    &Unknown,         &Fissure,
                                         &Hyperspace,       &SquareWormhole, &TriangleUnknown, &DiamondFissure,
                                         &RectangleFissure, &HexagonFissure};
    const int32_t index = wormholeType - static_cast<int32_t>(BiomeType::Wormhole);
    if (index < 0 || index >= static_cast<int32_t>(std::size(templates)) || !*templates[index])
        return nullptr;
    return templates[index];
}

void WormholeController::LoadWormhole(int32_t wormholeType) {
    const ObjectTemplate* wormholeTemplate = TemplateFor(wormholeType);
    if (!wormholeTemplate)
        return;
    // A wormhole still standing would otherwise be left in the scene for good.
    UnloadCurrentWormhole();
    currentWormholeObject = GetScene().Instantiate(*wormholeTemplate);
}

void WormholeController::UnloadCurrentWormhole() {
    // The exit runs on this object but reads the wormhole's component: it goes with the wormhole.
    if (exitSequence)
        StopSequence(exitSequence);
    // Zero means that no exit is running, which is what the test above relies on.
    exitSequence = 0;
    if (GameObject* wormhole = currentWormholeObject.Get())
        GetScene().Destroy(wormhole);
    currentWormholeObject = nullptr;
}

void WormholeController::ExitCurrentWormhole() { ExitWormholes(); }

// Each call looks for its own component and does nothing if the wormhole lacks it, so trying all
// five saves keeping a record of the kind.
void WormholeController::ExitWormholes() {
    ExitWormhole();
    ExitHyperspaceWormhole();
    ExitUnknownWormhole();
    ExitSingularityWormhole();
    ExitFissureWormhole();
}

void WormholeController::ExitWormhole() { StartExit<WormholeWormhole>(); }
void WormholeController::ExitHyperspaceWormhole() { StartExit<StarfieldWormhole>(); }
void WormholeController::ExitUnknownWormhole() { StartExit<CubeTunnelWormhole>(); }
void WormholeController::ExitSingularityWormhole() { StartExit<DoublePlanesWormhole>(); }
void WormholeController::ExitFissureWormhole() { StartExit<TriangleTubeWormhole>(); }

template <class Kind>
void WormholeController::StartExit() {
    // With no live wormhole, kind stays null and no sequence starts.
    GameObject* wormhole = currentWormholeObject.Get();
    Kind* kind = wormhole ? wormhole->GetComponent<Kind>() : nullptr;
    if (!kind)
        return;
    // The callback removes the wormhole it was made for, not whichever stands by then.
    Ref<GameObject> leaving = wormhole;
    exitSequence = StartSequence(kind->ExitWormhole([this, leaving] {
        if (currentWormholeObject.Get() == leaving.Get()) {
            // Cleared first, so that UnloadCurrentWormhole does not try to stop the sequence this
            // callback belongs to.
            exitSequence = 0;
            UnloadCurrentWormhole();
        } else if (GameObject* object = leaving.Get()) {
            // Another wormhole has become the current one, so only the leaving object goes; the
            // current one and exitSequence stay as they are.
            GetScene().Destroy(object);
        }
    }));
}

void WormholeController::TestWormhole(int32_t wormholeType) {
    LevelBiomeConfig config;
    config.LevelBiomeType = static_cast<BiomeType>(wormholeType);
    // Other types are turned down here because the handler would take them as a ground biome and
    // send the live wormhole away.
    if (!config.IsWormhole()) {
        Log::Warning("WormholeController.TestWormhole: " + std::to_string(wormholeType) + " is no wormhole type");
        return;
    }
    // Calls the handler directly instead of raising onBiomeChanged, so the event's other listeners
    // do not react.
    OnBiomeChanged(config);
}

void WormholeController::HideHorizon() {
    // Without a skybox controller there is no horizon to switch, and the wormhole still loads.
    if (SkyboxController* sky = SkyboxController::Instance)
        sky->HideHorizon();
}

void WormholeController::ShowHorizon() {
    if (SkyboxController* sky = SkyboxController::Instance)
        sky->ShowHorizon();
}

} // namespace quill
