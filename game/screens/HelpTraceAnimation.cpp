/*
 * Works out the whole picture from one number, the seconds into the loop. Update, enabling and the
 * page event all go through ShowAt, which wraps the time, picks the phase (wait, approach, trace
 * or slide) and hands Place the drawn share and the marker's point. No phase is stored, so any
 * time can be shown directly.
 */
#include "game/screens/HelpTraceAnimation.h"

#include "engine/core/Time.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PaginatedHorizontalSwipe.h"

#include <algorithm>
#include <cmath>

namespace quill {

void HelpTraceAnimation::OnEnable() {
    Listen(PaginatedHorizontalSwipe::onSelectedItem, &HelpTraceAnimation::OnSelectedItem);
    ShowAt(0.0f);
}

void HelpTraceAnimation::OnSelectedItem(int32_t index) {
    if (index == Index)
        ShowAt(0.0f);
}

void HelpTraceAnimation::Update() { ShowAt(loopTime + Time::deltaTime()); }

void HelpTraceAnimation::ShowAt(float seconds) {
    loopTime = LoopSeconds > 0.0f ? std::fmod(std::max(seconds, 0.0f), LoopSeconds) : 0.0f;
    if (!Trace)
        return;
    const Vector2 start = Trace->PointAt(0.0f);
    float t = loopTime - StartDelay;
    // Waiting, then touching down on the start point.
    if (t < ApproachSeconds) {
        const float share = ApproachSeconds > 0.0f ? Math::SmoothStep(0.0f, 1.0f, t / ApproachSeconds) : 1.0f;
        // Before the approach begins t is negative and the marker waits at the full ApproachFrom
        // offset.
        Place(0.0f, start + ApproachFrom * (1.0f - (t < 0.0f ? 0.0f : share)));
        return;
    }
    t -= ApproachSeconds;
    const float traced = TraceSeconds > 0.0f ? Math::Clamp01(t / TraceSeconds) : 1.0f;
    if (LeaveAt < 0.0f || traced < LeaveAt) {
        Place(traced, Trace->PointAt(traced));
        return;
    }
    // Off the line: the marker slides away, and then the trace is gone.
    const float away = LeaveSeconds > 0.0f ? (t - LeaveAt * TraceSeconds) / LeaveSeconds : 1.0f;
    // With TraceSeconds 2.5, LeaveAt 0.6 and LeaveSeconds 0.4 the slide starts at t = 1.5; at 1.7
    // the marker is half way out, and from about 1.9 no line is drawn.
    Place(away < 1.0f ? LeaveAt : 0.0f, Trace->PointAt(LeaveAt) + LeaveOffset * Math::Clamp01(away));
}

void HelpTraceAnimation::Place(float drawn, Vector2 marker) {
    Trace->drawnFraction = drawn;
    if (Marker)
        Marker->SetAnchoredPosition(marker);
}

} // namespace quill
