// GhostPaceRecorder: notes how the player traces, so that a cleared level can come back as a
// ghost. For every shape on screen it keeps the play time from the shape's load to the finger
// entering it and to each corner its trail reaches (a slip off any outline starts every trace
// over, as it does in play); a completed shape keeps its pace, and when the level is cleared the
// attempt's paces become one LevelPace: offered to the ghost at once and kept for the run's
// replay. It only listens: it raises nothing and changes nothing it hears of.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/frame/GameEvents.h"
#include "game/replay/GhostPace.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace quill {

class GhostPaceRecorder : public SingleInstance<GhostPaceRecorder> {
public:
    /// The levels cleared in this run so far, in order.
    const std::vector<LevelPace>& ClearedLevels() const { return cleared; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Tracing {
        LevelShape* shape = nullptr;
        double loadedMs = 0.0;
        bool entered = false;
        ShapePace pace;
    };

    void OnLevelLoaded(Level* level);
    void OnLevelEnded(Level* level);
    void OnLevelSuccess(Level* level);
    void OnLevelShapeLoaded(LevelShape* shape);
    void OnLevelShapeUnloaded(LevelShape* shape);
    void OnShapeEnter(LevelShape* shape);
    void OnPlayerReachedPoint(LevelShape* shape, int32_t point);
    void OnLevelShapeFailed(LevelShape* shape, LevelFailureReason reason);
    void OnLevelShapeSuccess(LevelShape* shape);
    void OnPlayerRemoveLives(int32_t lives);
    Tracing* Find(const LevelShape* shape);
    uint32_t SinceLoad(const Tracing& tracing) const;

    std::optional<LevelPace> attempt;
    double playMs = 0.0; // play in the attempt so far
    std::vector<Tracing> tracing;
    std::map<std::pair<int32_t, int32_t>, int32_t> completions; // completed shapes of each number and class
    std::vector<LevelPace> cleared;
};

} // namespace quill
