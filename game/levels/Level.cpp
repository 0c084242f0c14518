/*
 * Runs one level from its table row: the row's shapes wait in three queues and are loaded into
 * quadrants, standard shapes first, then the boss, then its underlings. After the delayed first
 * load, explosions drive the level: a shape with a smaller successor is replaced as its explosion
 * starts, while the end of a chain empties the quadrant and loads from the queues. Once queues and
 * quadrants are empty, either another boss round with one point less is queued or the level is
 * over. Start fills the quadrants and queues that the other methods work on.
 */
#include "game/levels/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/services/RemoteSettings.h"
#include "game/audio/SFXController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/shapes/ExplodeShape.h"
#include "game/shapes/ProceduralShapeCreator.h"

#include <algorithm>

namespace quill {

using QuadrantType = LevelQuadrant::LevelQuadrantTypeEnum;

void Level::OnEnable() {
    Listen(LevelReferee::onLevelFailed, &Level::OnLevelFailed);
    Listen(LevelReferee::onLevelSuccess, &Level::OnLevelSuccess);
    Listen(ExplodeShape::onExplosionStarted, &Level::OnExplosionStarted);
    // Attached before the level referee's handler (the referee sits after the level in the
    // template), so the referee sees the level after this one has moved on.
    Listen(ExplodeShape::onExplosionComplete, &Level::OnExplosionComplete);
}

void Level::Start() {
    if (LevelController::Instance)
        LevelController::Instance->CurrentLevel = this;
    maxNumBossRounds = RemoteSettings::Current().GetInt("Level_MaxBossRounds", maxNumBossRounds);
    // The order of this list matters: LoadStandardShape chooses quadrants by their position,
    // counted from the end.
    levelQuadrants.clear();
    for (LevelQuadrant* quadrant : GetGameObject().GetComponentsInChildren<LevelQuadrant>(true)) {
        quadrant->LevelShapeCamera = LevelCamera;
        levelQuadrants.push_back(quadrant);
    }
    if (!LevelConfig)
        return; // a level without a table row cannot run
    // The starting lists stay whole for CalculateTotalBossAndUnderlingShapes, while the current
    // ones are used up as shapes load.
    startingStandardShapes.assign(LevelConfig->StandardShapes.begin(), LevelConfig->StandardShapes.end());
    startingBossShapes.assign(LevelConfig->BossShapes.begin(), LevelConfig->BossShapes.end());
    startingBossUnderlingShapes.assign(LevelConfig->BossUnderlingShapes.begin(),
                                       LevelConfig->BossUnderlingShapes.end());
    currentStandardShapes = startingStandardShapes;
    currentBossShapes = startingBossShapes;
    currentBossUnderlingShapes = startingBossUnderlingShapes;
    StartSequence(LoadFirstShape());
}

Sequence Level::LoadFirstShape() {
    co_await Wait(FirstShapeDelay);
    LoadLevelShapeInRandomQuadrant();
}

// Queues and quadrants -----------------------------------------------------------------------------

int Level::CalculateTotalBossAndUnderlingShapes() const {
    int largestBoss = 0;
    for (const LevelShapeConfig& boss : startingBossShapes)
        largestBoss = std::max(largestBoss, static_cast<int>(boss.Points));
    // Each round has one point less than the one before, so a largest boss of 3 points gives 2
    // rounds (3, then 2). With one boss and two underlings the total is 2 * (1 + 2) = 6. Above 3
    // points the round limit is taken instead.
    int rounds = largestBoss <= 3 ? largestBoss - 1 : maxNumBossRounds;
    return rounds * (GetNumStartingBossShapes() + GetNumStartingBossUnderlingShapes());
}

bool Level::HasLoadedAllShapes() const {
    return currentStandardShapes.empty() && currentBossShapes.empty() && currentBossUnderlingShapes.empty();
}

// Tells only that no shape is in play at this moment; shapes may still be queued, so the end of a
// level also needs HasLoadedAllShapes.
bool Level::HasCompletedAllShapes() const {
    return std::none_of(levelQuadrants.begin(), levelQuadrants.end(),
                        [](const LevelQuadrant* quadrant) { return quadrant->CurrentLevelShape != nullptr; });
}

Waypoint* Level::GetStartWaypoint() const {
    for (const LevelQuadrant* quadrant : levelQuadrants)
        if (quadrant->CurrentLevelShape)
            return quadrant->CurrentLevelShape->GetStartWaypoint();
    return nullptr;
}

LevelShapeTypeEnum Level::GetRandomLevelShapeType() const {
    const auto& allowed = LevelConfig->AllowedShapeTypes;
    // The upper bound is exclusive. The table row must allow at least one type, as an empty list
    // has no valid index.
    int index = Random::Range(0, static_cast<int32_t>(allowed.size()));
    return allowed[static_cast<size_t>(index)];
}

LevelQuadrant* Level::GetRandomAvailableLevelQuadrant(QuadrantType quadrantType) const {
    const int count = static_cast<int>(levelQuadrants.size());
    // As many random picks as there are quadrants; a free one can be missed.
    for (int attempt = 0; attempt < count; ++attempt) {
        // Picks may repeat: with four quadrants and one free, all four miss it about 32% of the
        // time (0.75 to the fourth), so null does not prove that none is free.
        LevelQuadrant* quadrant = levelQuadrants[static_cast<size_t>(Random::Range(0, count))];
        if (quadrant->LevelQuadrantType == quadrantType && !quadrant->CurrentLevelShape)
            return quadrant;
    }
    return nullptr;
}

void Level::LoadLevelShapeInRandomQuadrant() {
    if (!LevelConfig || levelQuadrants.empty())
        return;
    if (!currentStandardShapes.empty()) {
        LoadStandardShape();
    } else if (!currentBossShapes.empty()) {
        // The count stays 0 until QueueNextBossRound raises it, so later rounds do not announce
        // boss mode again.
        if (numBossRounds <= 0)
            onBossModeStarted.Raise();
        StartSequence(ExecuteBossStartEffects());
    } else {
        LoadBossUnderlingShapes();
    }
}

void Level::LoadStandardShape() {
    LevelShapeConfig entry = currentStandardShapes.front();
    currentStandardShapes.pop_front();
    // Moving levels use the last quadrant; others any but the last two.
    const int count = static_cast<int>(levelQuadrants.size());
    // With four quadrants a moving level uses index 3 and others 0 or 1. The lower limit of 1
    // keeps the range valid for one or two quadrants, which then give index 0.
    int index = LevelConfig->MovementSpeed > 0.0f ? count - 1 : Random::Range(0, std::max(count - 2, 1));
    int32_t id = ShapeCount++;
    levelQuadrants[static_cast<size_t>(index)]->LoadLevelShapeWithLevelShapeID(
        id, entry.Points, GetRandomLevelShapeType(), LevelShapeClassEnum::Standard);
    PlayElectricity();
}

Sequence Level::ExecuteBossStartEffects() {
    onBossRoundStarted.Raise(numBossRounds);
    co_await NextFrame();
    // Checked again because another load may have taken the boss during the frame's wait.
    if (currentBossShapes.empty())
        co_return;
    // One queue entry serves every boss quadrant, so they all get the same number of points.
    LevelShapeConfig entry = currentBossShapes.front();
    currentBossShapes.pop_front();
    // Every boss of a level is numbered with the level, so all share one seed.
    for (LevelQuadrant* quadrant : levelQuadrants) {
        if (quadrant->LevelQuadrantType != QuadrantType::Boss)
            continue;
        quadrant->LoadLevelShapeWithLevelShapeID(ID, entry.Points, GetRandomLevelShapeType(),
                                                 LevelShapeClassEnum::Boss);
        lastBossNumPoints = entry.Points;
    }
    PlayElectricity();
}

void Level::LoadBossUnderlingShapes() {
    // Fixed before the loop because the queue shrinks inside it. Each pass takes at most one
    // entry, so the queue cannot run out early.
    const size_t waiting = currentBossUnderlingShapes.size();
    if (waiting == 0)
        return;
    // Underlings that find no free quadrant stay queued for a later call.
    for (size_t i = 0; i < waiting; ++i)
        if (LevelQuadrant* quadrant = GetRandomAvailableLevelQuadrant(QuadrantType::Standard))
            LoadBossUnderlingShape(*quadrant);
    // The random picks can all miss while every quadrant is free; then no explosion would come
    // to retry and the level would wait forever, so the first free standard quadrant takes one.
    if (!currentBossUnderlingShapes.empty() && HasCompletedAllShapes())
        for (LevelQuadrant* quadrant : levelQuadrants)
            if (quadrant->LevelQuadrantType == QuadrantType::Standard && !quadrant->CurrentLevelShape) {
                LoadBossUnderlingShape(*quadrant);
                break;
            }
    PlayElectricity();
}

// The queue must not be empty, since its front is read unchecked; both callers make sure of that.
void Level::LoadBossUnderlingShape(LevelQuadrant& quadrant) {
    LevelShapeConfig entry = currentBossUnderlingShapes.front();
    currentBossUnderlingShapes.pop_front();
    int32_t id = ShapeCount++;
    quadrant.LoadLevelShapeWithLevelShapeID(id, entry.Points, GetRandomLevelShapeType(),
                                            LevelShapeClassEnum::BossUnderling);
}

// Explosions and verdicts ---------------------------------------------------------------------------

bool Level::HasSuccessor(LevelShape& levelShape) {
    // A completed closed or filled shape of more than two points is followed by a smaller one.
    return levelShape.ShapeCreator && levelShape.ShapeCreator->PointsCount > 2 &&
           levelShape.LevelShapeType != LevelShapeTypeEnum::Open;
}

void Level::OnExplosionStarted(LevelShape* levelShape) {
    if (levelShape && HasSuccessor(*levelShape) && levelShape->CurrentLevelQuadrant)
        levelShape->CurrentLevelQuadrant->ReloadSimplifiedCurrentLevelShape();
}

void Level::OnExplosionComplete(LevelShape* levelShape) {
    // A shape with a successor was handled when its explosion started; going on would unload the
    // quadrant its successor now uses.
    if (!levelShape || HasSuccessor(*levelShape))
        return;
    // Emptied before the checks below, which see the level as unfinished while any quadrant holds
    // a shape.
    if (levelShape->CurrentLevelQuadrant)
        levelShape->CurrentLevelQuadrant->UnloadCurrentLevelShape();
    if (!HasLoadedAllShapes() || !HasCompletedAllShapes()) {
        // Also called when the queues are empty but other shapes are still in play; it then finds
        // nothing waiting and loads nothing.
        LoadLevelShapeInRandomQuadrant();
        return;
    }
    // With a limit of 3 and a first boss of 5 points, the rounds have 5, 4 and 3 points; after the
    // third, 2 + 1 < 3 fails and no more are queued. A boss of 2 points ends the rounds sooner.
    if (levelShape->LevelShapeClass == LevelShapeClassEnum::BossUnderling && lastBossNumPoints > 2 &&
        numBossRounds + 1 < maxNumBossRounds)
        QueueNextBossRound();
    // Otherwise the level is complete; the level referee declares it next.
}

void Level::QueueNextBossRound() {
    int32_t points = lastBossNumPoints - 1;
    // Queued here and not in the sequence, so HasLoadedAllShapes is already false when the
    // referee's handler runs. The underlings take the boss's new point count; the table row gives
    // only their number.
    currentBossShapes.push_back({points});
    for (size_t i = 0; i < LevelConfig->BossUnderlingShapes.size(); ++i)
        currentBossUnderlingShapes.push_back({points});
    lastBossNumPoints -= 1;
    numBossRounds += 1;
    StartSequence(ExecuteBossEndEffects());
}

Sequence Level::ExecuteBossEndEffects() {
    // The count has already grown, so the first round starts with 0 and ends with 1, and the
    // second also starts with 1. The last round raises no such event, as it queues no successor.
    onBossRoundEnded.Raise(numBossRounds);
    co_await NextFrame();
    LoadLevelShapeInRandomQuadrant();
}

void Level::OnLevelFailed(Level* level, LevelFailureReason) {
    // The event is shared by all levels, hence the check. A level can fail before its boss
    // appears, so handlers may hear this end without a start.
    if (level == this)
        onBossModeEnded.Raise();
}

void Level::OnLevelSuccess(Level* level) {
    if (level == this)
        onBossModeEnded.Raise();
}

// The handle the folders below see.

std::string ToTraceText(const Level& level) { return level.Identity(); }

int32_t LevelHandle::ID(const Level& level) { return level.ID; }

void Level::PlayElectricity() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayElectricity();
}

} // namespace quill
