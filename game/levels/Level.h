// Levels and rules: one running level. It turns its table row into queues of standard, boss and
// underling shapes, feeds them into its quadrants one after another, and after the standard
// shapes runs boss rounds (a boss, then a wave of underlings together; again with one point
// fewer) until the round limit or the smallest boss is reached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelShapeEnums.h"
#include "game/frame/GameEvents.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/ShapeReferee.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace quill {

class Camera;
class ChaserAIConfig;
class LevelShape;
class Waypoint;

class Level : public Component, public LevelEvents {
public:
    /// Seconds from the level's start to its first shape.
    static constexpr float FirstShapeDelay = 5.5f;

    // Set by the level controller.
    int32_t ID = 0;
    Camera* LevelCamera = nullptr;
    const quill::LevelConfig* LevelConfig = nullptr;
    const quill::ChaserAIConfig* ChaserAIConfig = nullptr;

    std::vector<LevelQuadrant*> levelQuadrants;
    std::deque<LevelShapeConfig> startingStandardShapes, startingBossShapes, startingBossUnderlingShapes;
    std::deque<LevelShapeConfig> currentStandardShapes, currentBossShapes, currentBossUnderlingShapes;
    int32_t ShapeCount = 0;
    int32_t lastBossNumPoints = 0;
    int32_t numBossRounds = 0;
    int32_t maxNumBossRounds = 3;

    int GetNumStartingStandardShapes() const { return static_cast<int>(startingStandardShapes.size()); }
    int GetNumStartingBossShapes() const { return static_cast<int>(startingBossShapes.size()); }
    int GetNumStartingBossUnderlingShapes() const { return static_cast<int>(startingBossUnderlingShapes.size()); }
    int GetNumStandardShapes() const { return static_cast<int>(currentStandardShapes.size()); }
    int GetNumBossShapes() const { return static_cast<int>(currentBossShapes.size()); }
    int GetNumBossUnderlingShapes() const { return static_cast<int>(currentBossUnderlingShapes.size()); }
    /// The number of boss and underling shapes the whole boss phase is expected to show.
    int CalculateTotalBossAndUnderlingShapes() const;

    bool HasLoadedAllShapes() const;
    bool HasCompletedAllShapes() const;
    bool HasCompletedLevel() const { return HasLoadedAllShapes() && HasCompletedAllShapes(); }
    /// The start waypoint of the shape in the first quadrant that hosts one, or null.
    Waypoint* GetStartWaypoint() const;

    LevelShapeTypeEnum GetRandomLevelShapeType() const;
    LevelQuadrant* GetRandomAvailableLevelQuadrant(LevelQuadrant::LevelQuadrantTypeEnum quadrantType) const;
    void LoadLevelShapeInRandomQuadrant();

protected:
    void OnEnable() override;
    void Start() override;

private:
    Sequence LoadFirstShape();
    Sequence ExecuteBossStartEffects();
    Sequence ExecuteBossEndEffects();
    void LoadStandardShape();
    void LoadBossUnderlingShapes();
    void LoadBossUnderlingShape(LevelQuadrant& quadrant);
    /// A new shape, boss or wave of underlings comes in with a crackle.
    static void PlayElectricity();
    void QueueNextBossRound();
    static bool HasSuccessor(LevelShape& levelShape);

    void OnLevelFailed(Level* level, LevelFailureReason failureReason);
    void OnLevelSuccess(Level* level);
    void OnExplosionStarted(LevelShape* levelShape);
    void OnExplosionComplete(LevelShape* levelShape);
};

} // namespace quill
