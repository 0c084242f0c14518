// World and effects: a chain of ground tiles that travel toward the camera. Treadmill keeps
// numVisiblePlanes tiles made from its template one planeSpacing apart along z, moves them to
// treadmillEnd while the game is played, and recycles the one that arrives as a new tile at the
// far end; a jump to a level on level select rebuilds the chain. Each tile's terrain offsets
// come from its index and the level, so the chain's look follows the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quill {

class GameObject;

class Treadmill : public Component {
public:
    /// The tile; set in the scene.
    ObjectTemplate PlaneTemplate;
    /// Nearest the end first.
    std::vector<Ref<GameObject>> visiblePlanes;
    int32_t numVisiblePlanes = 3;
    /// World units per frame (not scaled by frame time).
    float treadmillSpeed = 1.0f;
    Vector3 treadmillEnd{0.0f, 0.0f, 0.0f};
    float minimumTreadmillEndDistance = 1.0f;
    int32_t planeIndexCounter = 0;
    /// Set in the scene.
    float planeSpacing = 1.0f;
    float atmosphereDensity = 0.25f;
    float atmosphereDensityClamp = 0.25f;
    /// The number of the level in play, 0 without one; set by the scene.
    std::function<int32_t()> CurrentLevelIDQuery;

    /// The atmosphere of a tile at `tileZ` seen from `cameraZ`: 0 below the clamp.
    float AtmosphereIntensity(float tileZ, float cameraZ) const;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void BuildChain();
    void DestroyChain();
    GameObject* MakePlane(int32_t position, int32_t index);
    void RecycleNearestPlane();
    void OnTeleportToLevel(int32_t levelID);
};

} // namespace quill
