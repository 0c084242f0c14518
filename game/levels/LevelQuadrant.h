// LevelQuadrant: a fixed region of a level that hosts one shape at a time. It creates the shape
// from its template into its region, and replaces it: a fresh copy after the chaser won (a life
// lost), a halved copy after SimplifyShape, and the filled successor with one point fewer after
// a completed closed or filled shape. On the last life a chaser win fails the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Math.h"
#include "game/config/LevelShapeEnums.h"
#include "game/levels/ShapeReferee.h"
#include "game/player/PowerUp.h"

#include <cstdint>
#include <vector>

namespace quill {

class Camera;
class GameObject;
class LevelShape;
class ProceduralShapeCreator;

/// onLevelShapeLoaded and onLevelShapeUnloaded come from LevelQuadrantEvents.
class LevelQuadrant : public Component, public LevelQuadrantEvents {
public:
    enum class LevelQuadrantTypeEnum : int32_t { None = 0, Standard = 1, Boss = 2, Movement = 3 };
    friend const char* ToString(LevelQuadrantTypeEnum type);

    // Set in the level template.
    Vector3 QuadrantOffset{0, 0, 0};
    Vector2 QuadrantScale{1, 1};
    LevelQuadrantTypeEnum LevelQuadrantType = LevelQuadrantTypeEnum::None;
    ObjectTemplate LevelShapeTemplate;
    /// Set by the level.
    Camera* LevelShapeCamera = nullptr;

    GameObject* CurrentLevelShapeObject = nullptr;
    LevelShape* CurrentLevelShape = nullptr;
    int32_t currentLevelShapeIndex = 0;
    GameObject* DeactivatedLevelShapeObject = nullptr;
    int32_t numShapePoints = 2;
    int32_t numOriginalShapePoints = 2;
    LevelShapeTypeEnum originalShapeType = LevelShapeTypeEnum::Open;
    std::vector<PowerUpTypeEnum> powerUps;

    void LoadLevelShapeWithLevelShapeID(int32_t levelShapeIndex, int32_t numShapePoints, LevelShapeTypeEnum shapeType,
                                        LevelShapeClassEnum shapeClass);
    Sequence LoadLevelShape(int32_t levelShapeIndex, LevelShapeTypeEnum shapeType, LevelShapeClassEnum shapeClass,
                            int32_t chaserTargetWaypointIndex);
    void UnloadCurrentLevelShape();
    void UnloadDeactivatedLevelShape();
    void DeactivateCurrentLevelShape();
    void ReloadCurrentLevelShape(bool resetNumShapePoints);
    void ReloadSimplifiedCurrentLevelShape();
    bool HasPowerUp(PowerUpTypeEnum powerUpType) const;
    void CheckPowerUpUsed();

protected:
    void OnEnable() override;

private:
    void OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason failureReason);
    void OnPowerUpUsed(PowerUp* powerUp);
    ProceduralShapeCreator* CurrentShapeCreator() const;
};

} // namespace quill
