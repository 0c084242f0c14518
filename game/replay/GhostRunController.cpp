/*
 * Replays recorded paces as trails along the shapes of the current level. The fastest clears come
 * from the kept replays and from Offer; a level load picks one of them, and each shape that comes
 * up with a pace in it takes a free slot. LateUpdate advances the clock of each slot in use and
 * redraws it, until the shape or the level is done. One slot index ties together a race, its trail
 * and its head.
 */
#include "game/replay/GhostRunController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/persistence/PreferencesController.h"
#include "game/replay/ReplayLibrary.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/PlayerDrawController.h"

#include <algorithm>
#include <cmath>

namespace quill {

bool GhostRunController::IsEnabled() {
    return !PreferencesController::Instance || PreferencesController::Instance->GhostRun();
}

void GhostRunController::Awake() {
    // The slots are counted once, so Trails must be filled before Awake; a trail added later gets
    // no race.
    races.assign(Trails.size(), Race{});
    LoadKeptRuns();
}

void GhostRunController::LoadKeptRuns() {
    // Replaces the whole map, so a clear known only through Offer is forgotten. A running ghost is
    // unaffected, as it holds its own share.
    fastest = ReplayLibrary::FastestClears(ReplayLibrary::Load(ReplayLibrary::Folder()));
}

void GhostRunController::OnEnable() {
    Listen(LevelController::onLevelLoaded, &GhostRunController::OnLevelLoaded);
    Listen(LevelController::onLevelUnloaded, &GhostRunController::OnLevelEnded);
    Listen(LevelController::onGameOver, &GhostRunController::OnLevelEnded);
    Listen(LevelReferee::onLevelSuccess, &GhostRunController::OnLevelEnded);
    Listen(LevelQuadrant::onLevelShapeLoaded, &GhostRunController::OnLevelShapeLoaded);
    Listen(LevelQuadrant::onLevelShapeUnloaded, &GhostRunController::OnLevelShapeDone);
    Listen(ShapeReferee::onLevelShapeSuccess, &GhostRunController::OnLevelShapeSuccess);
    Listen(ShapeReferee::onLevelShapeFailed, &GhostRunController::OnLevelShapeFailed);
}

void GhostRunController::Offer(const LevelPace& clear) {
    auto& known = fastest[clear.levelId];
    // An equal time keeps the known clear: against 41200, an offer of 41200 changes nothing and
    // 41199 wins. Only the pointer in the map is swapped, so races on the old clear go on
    // undisturbed.
    if (!known || clear.clearMs < known->clearMs)
        known = std::make_shared<const LevelPace>(clear);
}

// The pointer is borrowed: a faster offer or a reload can end its life.
const LevelPace* GhostRunController::GhostOf(int32_t levelId) const {
    auto found = fastest.find(levelId);
    return found == fastest.end() ? nullptr : found->second.get();
}

int GhostRunController::RunningTrails() const {
    return static_cast<int>(std::count_if(races.begin(), races.end(), [](const Race& race) { return race.pace; }));
}

void GhostRunController::OnLevelLoaded(Level* level) {
    StopAll();
    completions.clear();
    auto found = level ? fastest.find(level->ID) : fastest.end();
    // Chosen once for the attempt; a faster clear offered later shows from the next level load.
    levelGhost = found == fastest.end() ? nullptr : found->second;
}

void GhostRunController::OnLevelEnded(Level*) {
    StopAll();
    levelGhost.reset();
}

void GhostRunController::OnLevelShapeLoaded(LevelShape* shape) {
    // The preference is read as the shape comes up, so turning the ghost on later gives none to
    // shapes already there.
    if (!shape || !levelGhost || !IsEnabled())
        return;
    const int32_t shapeClass = static_cast<int32_t>(shape->LevelShapeClass);
    // Indexing starts a missing count at 0. After two completed shapes of this number and class it
    // asks for completion 2, the number the recorder gave the third.
    const ShapePace* pace = levelGhost->Find(shape->ID, shapeClass, completions[{shape->ID, shapeClass}]);
    auto free = std::find_if(races.begin(), races.end(), [](const Race& race) { return !race.pace; });
    // Without a pace or a free slot the shape simply has no ghost. The race shares ownership of
    // levelGhost because its pace is a bare pointer obtained from that clear.
    if (!pace || free == races.end())
        return;
    *free = Race{shape, levelGhost, pace, 0.0};
}

// Draw follows the shape pointer each frame, so the slot must be freed before the shape goes away.
void GhostRunController::OnLevelShapeDone(LevelShape* shape) {
    for (size_t slot = 0; slot < races.size(); ++slot)
        if (races[slot].shape == shape)
            Stop(slot);
}

void GhostRunController::OnLevelShapeSuccess(LevelShape* shape) {
    // Counted whether or not the shape had a ghost, so that the next one like it looks up the
    // right recorded pace.
    if (shape)
        ++completions[{shape->ID, static_cast<int32_t>(shape->LevelShapeClass)}];
    OnLevelShapeDone(shape);
}

void GhostRunController::OnLevelShapeFailed(LevelShape* shape, LevelFailureReason reason) {
    // The chaser's win brings the shape back fresh, and its ghost starts again with it.
    if (reason == LevelFailureReason::AIWon)
        OnLevelShapeDone(shape);
}

void GhostRunController::StopAll() {
    for (size_t slot = 0; slot < races.size(); ++slot)
        Stop(slot);
}

// Also works on an idle slot. Clearing the race releases its share of the clear, and a missing
// trail or head is passed over.
void GhostRunController::Stop(size_t slot) {
    races[slot] = Race{};
    if (slot < Trails.size() && Trails[slot])
        Trails[slot]->SetPositionCount(0);
    if (slot < Heads.size() && Heads[slot] && Heads[slot]->ActiveSelf())
        Heads[slot]->SetActive(false);
}

void GhostRunController::LateUpdate() {
    if (!IsEnabled()) {
        // Races stopped here do not resume when the preference comes back; only shapes loaded
        // after that get a ghost.
        if (RunningTrails() > 0)
            StopAll();
        return;
    }
    const bool playing = GameManager::Instance && GameManager::Instance->IsPlaying();
    for (size_t slot = 0; slot < races.size(); ++slot) {
        if (!races[slot].pace)
            continue;
        // Outside play only the clock stands still. Drawing goes on, so the trail still follows
        // its shape's transform.
        if (playing)
            races[slot].playMs += Time::deltaTime() * 1000.0;
        Draw(slot);
    }
}

void GhostRunController::Draw(size_t slot) {
    const Race& race = races[slot];
    LineRenderer* trail = slot < Trails.size() ? Trails[slot] : nullptr;
    const ShapeRenderer* outline =
        race.shape->PlayerDrawController ? race.shape->PlayerDrawController->ShapeRenderer : nullptr;
    // Two points make the first segment; with fewer there is nothing to run along.
    if (!trail || !outline || outline->GetNumPoints() < 2)
        return;
    const std::vector<Vector3>& points = outline->GetPoints();
    const float recorded = static_cast<float>(race.pace->cornerMs.size());
    const int segments = static_cast<int>(points.size()) - 1;
    // Corners passed on the recorded outline, in proportion on this one.
    const float along = race.pace->CornersAt(static_cast<float>(race.playMs)) / recorded * static_cast<float>(segments);
    // With 4 recorded corners, 9 points here and CornersAt giving 1.25, along is 1.25 / 4 * 8 =
    // 2.5. Then reached is 2 and the trail has 4 positions: points 0, 1 and 2, and a tip halfway
    // to point 3. The minimum keeps reached from passing the last point.
    const int reached = std::min(static_cast<int>(std::floor(along)), segments);
    const Transform& shape = race.shape->GetTransform();
    // Added after TransformPoint, so the shape's own rotation and scale do not alter the offset.
    const Vector3 behind(0.0f, 0.0f, DepthOffset);
    // False at the last point, where there is no next point to move towards, and when along falls
    // exactly on a point, which needs no extra tip.
    const bool between = reached < segments && along > static_cast<float>(reached);
    trail->SetPositionCount(along > 0.0f ? reached + 1 + (between ? 1 : 0) : 0);
    for (int i = 0; i <= reached && along > 0.0f; ++i)
        trail->SetPosition(i, shape.TransformPoint(points[static_cast<size_t>(i)]) + behind);
    Vector3 tip = shape.TransformPoint(points[static_cast<size_t>(reached)]) + behind;
    if (between) {
        const Vector3& from = points[static_cast<size_t>(reached)];
        const Vector3& to = points[static_cast<size_t>(reached) + 1];
        tip = shape.TransformPoint(from + (to - from) * (along - static_cast<float>(reached))) + behind;
        trail->SetPosition(reached + 1, tip);
    }
    if (GameObject* head = slot < Heads.size() ? Heads[slot] : nullptr) {
        // Switched only on a change, so the head is not set active anew each frame.
        if (head->ActiveSelf() != (along > 0.0f))
            head->SetActive(along > 0.0f);
        head->GetTransform().SetPosition(tip);
    }
}

} // namespace quill
