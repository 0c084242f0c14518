/*
 * Turns a recording and a time into enabled, filled polylines. SetRecording sizes the shared point
 * buffer that Draw later writes into, so it has to come first. ShowAt redraws only when the time
 * falls in another frame than the one shown, and Clear forgets that frame, so the next ShowAt
 * draws again.
 */
#include "game/screens/AttractClipPlayer.h"

#include "engine/render/ClipRecording.h"
#include "engine/ui/Polyline.h"

#include <algorithm>

namespace quill {

void AttractClipPlayer::SetRecording(std::shared_ptr<const ClipRecording> clip) {
    recording = std::move(clip);
    shownFrame = static_cast<size_t>(-1);
    // Done before the null check, so that a null clip leaves no stroke of the old one showing.
    Clear();
    if (!recording)
        return;
    // Storage for the longest outline, once: later frames never grow it.
    outline.assign(std::max<uint32_t>(recording->LongestOutline(), 1), Vector2(0.0f));
    for (Polyline* stroke : Strokes)
        if (stroke)
            stroke->SetPoints(outline);
}

void AttractClipPlayer::ShowAt(float seconds) {
    if (!recording || recording->frames.empty())
        return;
    const size_t frame = recording->FrameAt(seconds);
    if (frame != shownFrame)
        Draw(frame);
}

void AttractClipPlayer::Clear() {
    for (Polyline* stroke : Strokes)
        if (stroke)
            stroke->SetEnabled(false);
    shownStrokes = 0;
    shownFrame = static_cast<size_t>(-1);
}

void AttractClipPlayer::Draw(size_t frameIndex) {
    shownFrame = frameIndex;
    const ClipRecording& clip = *recording;
    const ClipRecording::Frame& frame = clip.frames[frameIndex];
    const size_t count = std::min<size_t>(frame.strokeCount, Strokes.size());
    for (size_t i = 0; i < count; ++i) {
        Polyline* line = Strokes[i];
        if (!line)
            continue;
        // A frame's strokes lie in a row in the clip's shared list: with firstStroke 12, polyline
        // 2 takes stroke 14. A null pool entry drops its stroke, which no other polyline takes
        // over.
        const ClipRecording::Stroke& stroke = clip.strokes[frame.firstStroke + i];
        const ClipRecording::Outline& shape = clip.outlines[stroke.outline];
        const ClipRecording::Style& style = clip.styles[stroke.style];
        for (uint32_t p = 0; p < shape.pointCount; ++p)
            outline[p] = ClipRecording::ToUnits(clip.points[shape.firstPoint + p]);
        line->SetPoints(std::span<const Vector2>(outline.data(), shape.pointCount));
        line->closed = shape.closed;
        line->width = std::max(ClipRecording::WidthInUnits(style), MinWidth);
        // With the default limits a 2-unit line becomes 3 wide with a glow of 6, and a 5-unit line
        // glows 10.
        line->glowSize = std::max(line->width * GlowShare, MinGlowSize);
        line->color = ClipRecording::ToColor(style.color);
        line->glowColor = ClipRecording::ToColor(style.glow);
        line->SetEnabled(true);
    }
    for (size_t i = count; i < Strokes.size(); ++i)
        if (Strokes[i])
            Strokes[i]->SetEnabled(false);
    shownStrokes = count;
}

} // namespace quill
