// HelpTraceAnimation: drives one traced line of a help picture, looping. A Polyline's drawn part
// grows from its first point to its end while a marker (a fingertip, the chaser's dot) rides the
// tip. Optionally the marker first comes in from aside to the start point, as a finger touching
// down; and optionally it slides off the line part way, after which the trace vanishes, as a
// trace does when the finger leaves the outline. Several on one picture share LoopSeconds and
// differ in StartDelay (the chaser sets off after the player). When its carousel page (`Index`)
// is selected the loop starts over, so a page always opens on its beginning.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace quill {

class Polyline;
class RectTransform;

class HelpTraceAnimation : public Component {
public:
    // Set in the scene. The marker's parent is centred where the line's rect is.
    Polyline* Trace = nullptr;
    RectTransform* Marker = nullptr;
    /// The page that restarts the loop; −1 for none.
    int32_t Index = -1;

    /// Seconds of the whole loop, and within it: the wait before moving, the marker's approach
    /// to the start point, and the trace of the whole line.
    float LoopSeconds = 4.0f;
    float StartDelay = 0.0f;
    float ApproachSeconds = 0.0f;
    float TraceSeconds = 2.5f;
    /// Where the marker comes from, relative to the start point.
    Vector2 ApproachFrom{0.0f, 0.0f};
    /// The share of the line after which the marker slides off (below 0: never), and by how far.
    float LeaveAt = -1.0f;
    Vector2 LeaveOffset{0.0f, 0.0f};
    float LeaveSeconds = 0.4f;

    /// Seconds into the current loop.
    float LoopTime() const { return loopTime; }
    /// Puts the picture at `seconds` into its loop now.
    void ShowAt(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnSelectedItem(int32_t index);
    void Place(float drawn, Vector2 marker);

    float loopTime = 0.0f;
};

} // namespace quill
