// ClipRecorder: films a scene into a ClipRecording, one Capture per recorded frame. It reads what
// the camera sees of the scene's enabled renderers and flattens each into glowing strokes in the
// interface's reference units:
// - a line renderer: its polyline, at its projected width;
// - a particle: a dot of its projected size, fading with its age;
// - a mesh: by the shape of its bounds. A long one (an outline's segment) is a line along its
//   longest axis as thick as its next; a round one (a joint, the sun) a dot of its size; a flat
//   one (a fill) or one of three corners (an explosion's shard) the closed outline of its corners
//   in order, up to the first that repeats its first.
// - a mesh cut into pieces: a child drawing with the same material as its parent, whose own
//   renderer is off (the parent lets its pieces draw it, as the sun does with its panels), is
//   the parent's mesh recorded once, where the first such piece comes in the draw order; only a
//   piece that has left the parent's bounds (one blown off) is recorded on its own. A sun of a
//   thousand panels is one disc, not a thousand strokes a frame.
// Colours are the materials' "MainColor" (scaled into display range when it is brighter) and
// "GlowColor". What lies wholly off screen is left out. Recording is a tool's work (making the
// house clip), not a per-frame cost of the game.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/ClipRecording.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quill {

class Camera;
class LineRenderer;
class MeshFilter;
class MeshRenderer;
class ParticleSystemRenderer;
class Scene;

class ClipRecorder {
public:
    /// Dots of one particle system per frame beyond this are left out (a burst of sparks reads
    /// the same with fewer).
    static constexpr int MaxParticlesPerSystem = 48;

    explicit ClipRecorder(uint32_t framesPerSecond = 30) { recording.framesPerSecond = framesPerSecond; }

    /// Adds one frame: what `camera` sees of `scene`'s enabled renderers, in their draw order.
    /// Returns the frame's stroke count.
    size_t Capture(const Scene& scene, const Camera& camera);
    /// Takes the last frame back (a film that waits for its first picture).
    void DropLastFrame();
    const ClipRecording& Recording() const { return recording; }

private:
    struct View {
        const Camera* camera = nullptr;
        Vector2 pixelCentre;
        float unitsPerPixel = 1.0f;
        /// Reference units per world unit at a depth of one.
        float unitsAtUnitDepth = 1.0f;
    };
    /// Reference units from the screen centre; false when behind the camera.
    bool Project(const Vector3& world, Vector2& units, float& depth) const;
    /// `body`: a whole drawn by its pieces (a sun), whose dot takes its colour as the screen
    /// shows it, not as dark as its linear value.
    void AddMesh(const MeshRenderer& renderer, const MeshFilter& filter, bool body = false);
    /// The switched-off parent that `piece` is a piece of, still at home in it; else null.
    const MeshRenderer* WholeOf(const MeshRenderer& piece);
    /// Records `whole`'s own mesh, once a frame.
    void AddWhole(const MeshRenderer& whole);
    void AddFlatMesh(const MeshRenderer& renderer, const Matrix4& model);
    void AddLine(const LineRenderer& line);
    void AddParticles(const ParticleSystemRenderer& renderer);
    /// Adds the stroke through `scratch`, unless it lies wholly off screen.
    void AddStroke(bool closed, const Color& main, const Color& glow, float width);
    uint32_t OutlineOf(bool closed);
    uint32_t StyleOf(const Color& main, const Color& glow, float width);

    ClipRecording recording;
    View view;
    std::vector<Vector2> scratch;
    std::vector<ClipRecording::Point> quantized;
    std::string key;
    std::unordered_map<std::string, uint32_t> outlineIndex;
    std::unordered_map<std::string, uint32_t> styleIndex;
    struct WholeBounds {
        const MeshRenderer* whole;
        Vector3 centre;
        /// Within it a piece is at home.
        float radius;
    };
    // This frame's.
    std::vector<const MeshRenderer*> wholesRecorded;
    std::vector<WholeBounds> wholeBounds;
};

} // namespace quill
