/*
 * Turns level, shape and tracing events into times on one play clock. A level load opens an
 * attempt, each shape that comes up then gets a tracing entry, and entering it and reaching its
 * corners fill that entry's pace. A completed shape's pace moves into the attempt, and a level
 * success stamps the attempt, copies it to the cleared list and to GhostRunController, and closes
 * it. Entries exist only while an attempt is open, so tracing events outside one find nothing to
 * change.
 */
#include "game/replay/GhostPaceRecorder.h"

#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/player/Player.h"
#include "game/replay/GhostRunController.h"
#include "game/tracing/Edge.h"
#include "game/tracing/PlayerDrawController.h"

#include <algorithm>
#include <cmath>

namespace quill {

void GhostPaceRecorder::OnEnable() {
    Listen(LevelController::onLevelLoaded, &GhostPaceRecorder::OnLevelLoaded);
    Listen(LevelController::onLevelUnloaded, &GhostPaceRecorder::OnLevelEnded);
    Listen(LevelController::onGameOver, &GhostPaceRecorder::OnLevelEnded);
    Listen(LevelReferee::onLevelSuccess, &GhostPaceRecorder::OnLevelSuccess);
    Listen(LevelQuadrant::onLevelShapeLoaded, &GhostPaceRecorder::OnLevelShapeLoaded);
    Listen(LevelQuadrant::onLevelShapeUnloaded, &GhostPaceRecorder::OnLevelShapeUnloaded);
    Listen(Edge::onShapeEnter, &GhostPaceRecorder::OnShapeEnter);
    Listen(PlayerDrawController::onPlayerReachedPoint, &GhostPaceRecorder::OnPlayerReachedPoint);
    Listen(ShapeReferee::onLevelShapeFailed, &GhostPaceRecorder::OnLevelShapeFailed);
    Listen(ShapeReferee::onLevelShapeSuccess, &GhostPaceRecorder::OnLevelShapeSuccess);
    Listen(Player::onPlayerRemoveLives, &GhostPaceRecorder::OnPlayerRemoveLives);
}

void GhostPaceRecorder::Update() {
    // The clock of a pace runs only while the game does: a pause for a panel costs the player nothing.
    if (attempt && GameManager::Instance && GameManager::Instance->IsPlaying())
        playMs += Time::deltaTime() * 1000.0;
}

// The pointer leads into the vector, so it holds only until the next entry is added or erased.
GhostPaceRecorder::Tracing* GhostPaceRecorder::Find(const LevelShape* shape) {
    auto found = std::find_if(tracing.begin(), tracing.end(), [shape](const Tracing& t) { return t.shape == shape; });
    return found == tracing.end() ? nullptr : &*found;
}

// Rounds to the nearest millisecond: loaded at 1200.0 with the clock at 1850.6 gives 651. The
// floor of 0 keeps a negative difference out of the unsigned result.
uint32_t GhostPaceRecorder::SinceLoad(const Tracing& shape) const {
    return static_cast<uint32_t>(std::lround(std::max(playMs - shape.loadedMs, 0.0)));
}

void GhostPaceRecorder::OnLevelLoaded(Level* level) {
    attempt = LevelPace{};
    attempt->levelId = level ? level->ID : 0;
    if (GameManager::Instance)
        attempt->difficulty = static_cast<int32_t>(GameManager::Instance->DifficultyLevel);
    attempt->loadFrame = static_cast<uint32_t>(Time::frameCount());
    playMs = 0.0;
    // A shape has to be announced after its level, since whatever was being traced is dropped
    // here.
    tracing.clear();
    completions.clear();
}

void GhostPaceRecorder::OnLevelEnded(Level*) {
    attempt.reset();
    tracing.clear();
}

void GhostPaceRecorder::OnLevelSuccess(Level* level) {
    if (!attempt || !level || level->ID != attempt->levelId)
        return;
    attempt->clearMs = static_cast<uint32_t>(std::lround(playMs));
    // The copy is taken before OnLevelEnded resets the attempt; after that, a repeated success
    // event finds no attempt and adds nothing.
    cleared.push_back(*attempt);
    if (GhostRunController* ghost = GhostRunController::Instance)
        ghost->Offer(*attempt);
    OnLevelEnded(level);
}

void GhostPaceRecorder::OnLevelShapeLoaded(LevelShape* shape) {
    // A second load event for a shape already listed is ignored, so its first load time stands.
    if (!attempt || !shape || Find(shape))
        return;
    Tracing entry;
    entry.shape = shape;
    entry.loadedMs = playMs;
    entry.pace.shapeId = shape->ID;
    entry.pace.shapeClass = static_cast<int32_t>(shape->LevelShapeClass);
    tracing.push_back(std::move(entry));
}

void GhostPaceRecorder::OnLevelShapeUnloaded(LevelShape* shape) {
    // Entries are matched by address, so one left behind would make a later shape at the same
    // address look already loaded.
    std::erase_if(tracing, [shape](const Tracing& t) { return t.shape == shape; });
}

void GhostPaceRecorder::OnShapeEnter(LevelShape* shape) {
    if (Tracing* entry = Find(shape)) {
        entry->entered = true;
        // Entering again overwrites the earlier try. Entered at 400, lost, entered again at 900
        // with a corner at 1200: the pace keeps 900 and 1200 only.
        entry->pace.enterMs = SinceLoad(*entry);
        entry->pace.cornerMs.clear();
    }
}

void GhostPaceRecorder::OnPlayerReachedPoint(LevelShape* shape, int32_t) {
    if (Tracing* entry = Find(shape); entry && entry->entered)
        entry->pace.cornerMs.push_back(SinceLoad(*entry));
}

void GhostPaceRecorder::OnLevelShapeFailed(LevelShape*, LevelFailureReason reason) {
    // Leaving any outline costs every trace its progress.
    if (reason != LevelFailureReason::ShapeExit)
        return;
    // The load time stays, so the time lost in a failed try still counts in the pace. Corners are
    // ignored until the shape is entered again.
    for (Tracing& entry : tracing) {
        entry.entered = false;
        entry.pace.cornerMs.clear();
    }
}

void GhostPaceRecorder::OnLevelShapeSuccess(LevelShape* shape) {
    Tracing* entry = Find(shape);
    if (!attempt || !entry)
        return;
    // The first completed shape of a number and class gets 0, the next 1. The count rises even if
    // the pace is then dropped for having no corners, so later numbers keep in step with those
    // GhostRunController looks up.
    entry->pace.completion = completions[{entry->pace.shapeId, entry->pace.shapeClass}]++;
    if (!entry->pace.cornerMs.empty())
        attempt->shapes.push_back(std::move(entry->pace));
    // The pace may have been moved out above, so the entry must go; the pointer to it is invalid
    // from here on.
    OnLevelShapeUnloaded(shape);
}

void GhostPaceRecorder::OnPlayerRemoveLives(int32_t lives) {
    if (attempt)
        attempt->livesLost += lives;
}

} // namespace quill
