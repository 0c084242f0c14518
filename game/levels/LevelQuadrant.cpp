/*
 * Keeps one shape slot filled: first loads, retries and simplified successors all go through
 * LoadLevelShape, which builds the object and copies the slot's settings into it. Two point counts
 * steer this: numShapePoints shrinks with power-ups and successors, while numOriginalShapePoints
 * restores it after a lost life. A replaced shape is either destroyed at once or parked in
 * DeactivatedLevelShapeObject while its successor is already current. Power-ups wait in powerUps
 * until the next load consumes them. Failure events lead either to a retry or to the level's
 * failure, depending on the lives left.
 */
#include "game/levels/LevelQuadrant.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/audio/SFXController.h"
#include "game/frame/GameManager.h"
#include "game/frame/LifeForgiveness.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/player/Player.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/tracing/ChaserAIQuadrant.h"
#include "game/tracing/Edge.h"

#include <algorithm>
#include <cmath>

namespace quill {

const char* ToString(LevelQuadrant::LevelQuadrantTypeEnum type) {
    switch (type) {
    case LevelQuadrant::LevelQuadrantTypeEnum::None: return "None";
    case LevelQuadrant::LevelQuadrantTypeEnum::Standard: return "Standard";
    case LevelQuadrant::LevelQuadrantTypeEnum::Boss: return "Boss";
    case LevelQuadrant::LevelQuadrantTypeEnum::Movement: return "Movement";
    }
    return "?";
}

void LevelQuadrant::OnEnable() {
    Listen(ShapeReferee::onLevelShapeFailed, &LevelQuadrant::OnLevelShapeFailed);
    Listen(PowerUp::onPowerUpUsed, &LevelQuadrant::OnPowerUpUsed);
}

// Unloading comes first because it resets currentLevelShapeIndex to -1, and the load then sets the
// new index. The count and type are kept as originals, so later reloads can return to them
// whatever has replaced this shape since.
void LevelQuadrant::LoadLevelShapeWithLevelShapeID(int32_t levelShapeIndex, int32_t shapePoints,
                                                   LevelShapeTypeEnum shapeType, LevelShapeClassEnum shapeClass) {
    UnloadCurrentLevelShape();
    numShapePoints = numOriginalShapePoints = shapePoints;
    originalShapeType = shapeType;
    StartSequence(LoadLevelShape(levelShapeIndex, shapeType, shapeClass, 0));
}

Sequence LevelQuadrant::LoadLevelShape(int32_t levelShapeIndex, LevelShapeTypeEnum shapeType,
                                       LevelShapeClassEnum shapeClass, int32_t chaserTargetWaypointIndex) {
    currentLevelShapeIndex = levelShapeIndex;
    GameObject* shapeObject = GetScene().Instantiate(LevelShapeTemplate, &GetGameObject());
    if (!shapeObject)
        co_return;
    shapeObject->SetAsFirstSibling();
    CurrentLevelShapeObject = shapeObject;
    CurrentLevelShape = shapeObject->GetComponent<LevelShape>();
    // The shape's Start() reads its ID, type and point count, so these fields and the creator's
    // values below must be in place before it runs.
    if (CurrentLevelShape) {
        CurrentLevelShape->CurrentLevelQuadrant = this;
        CurrentLevelShape->ID = levelShapeIndex;
        CurrentLevelShape->LevelShapeType = shapeType;
        CurrentLevelShape->LevelShapeClass = shapeClass;
    }
    if (Canvas* canvas = shapeObject->GetComponentInChildren<Canvas>(true))
        canvas->worldCamera = LevelShapeCamera;
    if (ProceduralShapeCreator* creator = CurrentShapeCreator()) {
        creator->PointsOffset = QuadrantOffset;
        creator->ShapeScale = QuadrantScale;
        creator->PointsCount = numShapePoints;
    }
    if (ChaserAIQuadrant* chaser = shapeObject->GetComponentInChildren<ChaserAIQuadrant>(true))
        chaser->JumpToWaypointIndex = chaserTargetWaypointIndex;
    // Must follow the PointsCount assignment above, which it may overwrite with the halved count.
    // Clearing the list afterwards makes a power-up count for one load; without it, every later
    // reload would halve the shape again.
    CheckPowerUpUsed();
    powerUps.clear();
    co_await NextFrame();
}

ProceduralShapeCreator* LevelQuadrant::CurrentShapeCreator() const {
    return CurrentLevelShapeObject ? CurrentLevelShapeObject->GetComponentInChildren<ProceduralShapeCreator>(true)
                                   : nullptr;
}

bool LevelQuadrant::HasPowerUp(PowerUpTypeEnum powerUpType) const {
    return std::find(powerUps.begin(), powerUps.end(), powerUpType) != powerUps.end();
}

// Changes numShapePoints itself, not just the creator, so the shape stays halved until the
// original count is restored. For example, 5 points become 3, 4 become 2, and 3 give 2 as well.
void LevelQuadrant::CheckPowerUpUsed() {
    if (!HasPowerUp(PowerUpTypeEnum::SimplifyShape))
        return;
    // Halved, rounded up; below 3 a shape becomes a two-point line.
    int32_t halved = static_cast<int32_t>(std::ceil(static_cast<float>(numShapePoints) * 0.5f));
    if (halved < 3)
        halved = 2;
    numShapePoints = halved;
    if (ProceduralShapeCreator* creator = CurrentShapeCreator())
        creator->PointsCount = halved;
}

void LevelQuadrant::UnloadCurrentLevelShape() {
    if (!CurrentLevelShapeObject)
        return;
    // Raised while the object and its component are still set, so listeners can still inspect the
    // shape. The fields are cleared only after the destroy call, and a second call then returns at
    // the top.
    onLevelShapeUnloaded.Raise(CurrentLevelShape);
    UnloadDeactivatedLevelShape();
    GetScene().Destroy(CurrentLevelShapeObject);
    CurrentLevelShapeObject = nullptr;
    CurrentLevelShape = nullptr;
    currentLevelShapeIndex = -1;
    Resources::UnloadUnusedAssets();
    AudioClip::UnloadUnused();
}

// Does nothing when no shape is parked, so callers need not check first.
void LevelQuadrant::UnloadDeactivatedLevelShape() {
    if (!DeactivatedLevelShapeObject)
        return;
    GetScene().Destroy(DeactivatedLevelShapeObject);
    DeactivatedLevelShapeObject = nullptr;
    Resources::UnloadUnusedAssets();
    AudioClip::UnloadUnused();
}

// Only parks the object: CurrentLevelShapeObject still points to it until the next load overwrites
// that field.
void LevelQuadrant::DeactivateCurrentLevelShape() {
    if (!CurrentLevelShapeObject)
        return;
    DeactivatedLevelShapeObject = CurrentLevelShapeObject;
    // The exploding shape stays visible but no longer senses touch.
    if (CurrentLevelShape && CurrentLevelShape->Edge)
        CurrentLevelShape->Edge->GetGameObject().SetActive(false);
}

void LevelQuadrant::ReloadCurrentLevelShape(bool resetNumShapePoints) {
    if (!CurrentLevelShape)
        return;
    // The index and class are copied before unloading, which resets the index and clears
    // CurrentLevelShape. The type comes from originalShapeType instead, so a filled successor goes
    // back to the type the quadrant first loaded.
    int32_t index = currentLevelShapeIndex;
    LevelShapeClassEnum shapeClass = CurrentLevelShape->LevelShapeClass;
    if (resetNumShapePoints)
        numShapePoints = numOriginalShapePoints;
    UnloadCurrentLevelShape();
    StartSequence(LoadLevelShape(index, originalShapeType, shapeClass, 0));
}

// Leaves the finished shape on screen beside its successor, so it parks the shape instead of
// calling UnloadCurrentLevelShape, and onLevelShapeUnloaded is not raised here.
void LevelQuadrant::ReloadSimplifiedCurrentLevelShape() {
    if (!CurrentLevelShape)
        return;
    // One point fewer but not below 2, and never more than before: 5 gives 4, while 3 and 2 both
    // give 2.
    int32_t points = std::min(std::max(numShapePoints - 1, 2), numShapePoints);
    numShapePoints = points;
    ChaserAIQuadrant* chaser = CurrentLevelShapeObject->GetComponentInChildren<ChaserAIQuadrant>(true);
    float progress = chaser ? chaser->GetCompletionPercentage() : 0.0f;
    // The successor's chaser resumes about as far along as the old one was.
    int32_t resumeIndex = static_cast<int32_t>(std::floor(progress * static_cast<float>(points))) - 1;
    // With 4 points, a progress of 0.5 gives floor(2) - 1 = 1, and a progress of 0 gives -1, which
    // is raised to 0. The upper bound keeps the index on the successor's last point.
    resumeIndex = std::clamp(resumeIndex, 0, std::max(points - 1, 0));
    int32_t index = currentLevelShapeIndex;
    LevelShapeClassEnum shapeClass = CurrentLevelShape->LevelShapeClass;
    // There is room for one parked shape, so the earlier one is destroyed before the current one
    // takes its place. In reverse order, the shape that has just been completed would be destroyed
    // at once.
    UnloadDeactivatedLevelShape();
    DeactivateCurrentLevelShape();
    StartSequence(LoadLevelShape(index, LevelShapeTypeEnum::Filled, shapeClass, resumeIndex));
}

void LevelQuadrant::OnPowerUpUsed(PowerUp* powerUp) {
    if (!powerUp || powerUp->PowerUpType != PowerUpTypeEnum::SimplifyShape)
        return;
    // Queued before the reload because LoadLevelShape reads the list. If no shape is loaded, the
    // reload returns early and the entry waits for the next load. Passing false keeps the reduced
    // count, so the halving starts from the present number.
    powerUps.push_back(PowerUpTypeEnum::SimplifyShape);
    ReloadCurrentLevelShape(false);
}

void LevelQuadrant::OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason failureReason) {
    if ((GameManager::Instance && GameManager::Instance->IsPaused()) || !CurrentLevelShape)
        return;
    // Leaving the outline only resets the player's trace; other quadrants' shapes are not ours.
    if (failureReason != LevelFailureReason::AIWon || levelShape != CurrentLevelShape)
        return;
    // A new player's first loss: the tutorial explains it and brings the shape back itself.
    if (LifeForgiveness::Forgives())
        return;
    // Lives are read before one is taken: with 2, the shape is reloaded at its original point
    // count, and with 1 the level fails. Without a player the count is 0, which also fails the
    // level.
    Player* player = Player::Instance;
    int32_t livesBefore = player ? player->Lives : 0;
    if (player)
        player->RemoveLives(1);
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayLevelFail();
    if (livesBefore > 1) {
        ActionRegistry::Run("LoseLifeBadgeController.ShowLoseLifeBadge");
        ReloadCurrentLevelShape(true);
        return;
    }
    Level* level = LevelController::Instance ? LevelController::Instance->CurrentLevel : nullptr;
    LevelReferee::onLevelFailed.Raise(level, LevelFailureReason::AIWon);
}

} // namespace quill
