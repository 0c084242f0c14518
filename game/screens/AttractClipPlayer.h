// AttractClipPlayer: plays a ClipRecording on the interface, frame by frame, with a pool of
// Polyline widgets the scene made once: each stroke of the frame shown takes the next polyline
// (its outline, colour, width and glow), the rest of the pool is switched off. The polylines'
// point storage is sized for the recording's longest outline when it is given, so playing
// allocates nothing. Strokes beyond the pool are left out; the pool is sized for the clips made.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quill {

class Polyline;
struct ClipRecording;

class AttractClipPlayer : public Component {
public:
    // Set in the scene.
    /// The pool: children of the clip's rect, which is centred on the screen.
    std::vector<Polyline*> Strokes;
    /// The glow beyond a line's edge, as a share of its width, and at least this many units.
    float GlowShare = 2.0f;
    float MinGlowSize = 6.0f;
    /// Lines thinner than this are drawn this thick, so that they read on a phone.
    float MinWidth = 3.0f;

    /// Plays `clip` from now on (null: shows nothing).
    void SetRecording(std::shared_ptr<const ClipRecording> clip);
    bool HasRecording() const { return recording != nullptr; }
    /// Shows the recording's frame at `seconds` (its last frame past its end).
    void ShowAt(float seconds);
    /// Switches every stroke off.
    void Clear();
    /// The strokes the frame shown draws.
    size_t ShownStrokes() const { return shownStrokes; }

private:
    void Draw(size_t frameIndex);

    std::shared_ptr<const ClipRecording> recording;
    std::vector<Vector2> outline;
    size_t shownFrame = static_cast<size_t>(-1);
    size_t shownStrokes = 0;
};

} // namespace quill
