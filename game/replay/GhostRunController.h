// GhostRunController: the ghost of the player's best run. It knows the fastest clear of every
// level among the kept replays (and the clears of this run as they come); on such a level, each
// shape that comes up with a pace in that clear gets one of the pooled ghost trails, which runs
// along the shape's outline at the pace the same shape was traced then (corner by corner, at
// play time since the shape came up), faint and behind the player's own trail, with a small
// head at its tip. A recorded shape of another corner count is raced in proportion. The ghost
// is drawn only: it has no collider, raises no event, and touches neither referees nor saves.
// The preference "GhostRun" turns it off. The pool's objects are made once with the scene, so
// the ghost changes no other object's number in a trace.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/frame/GameEvents.h"
#include "game/replay/GhostPace.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace quill {

class GameObject;
class LineRenderer;

class GhostRunController : public SingleInstance<GhostRunController> {
public:
    // Set in the scene.
    /// The pool: one trail for each shape that can be on screen at once.
    std::vector<LineRenderer*> Trails;
    /// A head for each trail, shown at its tip while it runs.
    std::vector<GameObject*> Heads;
    /// How far behind the outline the ghost runs (+z is away from the camera).
    float DepthOffset = 0.02f;

    /// Reads the kept replays' clears (the scene's start).
    void LoadKeptRuns();
    /// A cleared attempt: it becomes the level's ghost when it is faster than the one known.
    void Offer(const LevelPace& clear);
    /// The clear whose ghost runs on that level, or null.
    const LevelPace* GhostOf(int32_t levelId) const;
    /// Trails running now.
    int RunningTrails() const;
    /// The ghost is on (the player's preference).
    static bool IsEnabled();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Race {
        LevelShape* shape = nullptr;
        std::shared_ptr<const LevelPace> clear;
        const ShapePace* pace = nullptr;
        double playMs = 0.0;
    };

    void OnLevelLoaded(Level* level);
    void OnLevelEnded(Level* level);
    void OnLevelShapeLoaded(LevelShape* shape);
    void OnLevelShapeDone(LevelShape* shape);
    void OnLevelShapeSuccess(LevelShape* shape);
    void OnLevelShapeFailed(LevelShape* shape, LevelFailureReason reason);
    void StopAll();
    void Stop(size_t slot);
    void Draw(size_t slot);

    std::map<int32_t, std::shared_ptr<const LevelPace>> fastest;
    std::shared_ptr<const LevelPace> levelGhost;
    std::map<std::pair<int32_t, int32_t>, int32_t> completions; // of this attempt, by number and class
    std::vector<Race> races;                                    // one per trail
};

} // namespace quill
