/*
 * Turns what a camera sees into frames of flat strokes. Capture sets up the view, opens a frame
 * and hands the scene's renderers to an Add method by kind, which projects its points into the
 * shared scratch buffer and calls AddStroke. AddStroke drops what is off screen or over the
 * frame's limit, then OutlineOf and StyleOf turn points and colours into table indices, reusing
 * entries that are already stored. Those tables live as long as the recorder, while the lists of
 * wholes start afresh with each frame. Projection depends on the view, so it has to be set before
 * anything is added.
 */
#include "engine/render/ClipRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quill {

namespace {

// Strokes reaching this far past the screen's edges are kept (a line may cross the screen).
constexpr float OffScreenMargin = 120.0f;
// A mesh whose thinnest side is under this share of its longest, and whose next is at least this
// share of it, is flat (a segment is thin both ways, a fill or a piece only one way).
constexpr float FlatShare = 0.02f;
constexpr float FlatBreadth = 0.2f;
// A non-flat mesh whose longest projected side is under this many times its next is round.
constexpr float RoundRatio = 1.5f;
// Meshes of at most this many corners are pieces (an explosion's shards), drawn as their outline.
constexpr size_t PieceCorners = 3;
// The line round a flat mesh or a piece, and how much of its colour a fill's keeps.
constexpr float FlatOutlineWidth = 4.0f;
constexpr float FillAlpha = 0.45f;
// Particle alphas are kept in steps of an eighth: finer fades add styles and show no difference.
constexpr float ParticleAlphaSteps = 8.0f;
// A piece still counts as part of its whole while its centre lies this close to the whole's
// centre, in radii of the whole's bounds (pieces breathing a little off it included).
constexpr float PieceAtHomeRadii = 1.2f;

float Brightest(const Color& color) { return std::max({color.r, color.g, color.b}); }

// A colour in display range with its hue kept.
Color Displayable(Color color) {
    // Dividing by the brightest channel keeps the ratios: (2, 1, 0.5) becomes (1, 0.5, 0.25),
    // where clamping alone would give (1, 1, 0.5), another hue.
    const float brightest = Brightest(color);
    if (brightest > 1.0f) {
        color.r /= brightest;
        color.g /= brightest;
        color.b /= brightest;
    }
    color.r = Math::Clamp01(color.r);
    color.g = Math::Clamp01(color.g);
    color.b = Math::Clamp01(color.b);
    color.a = Math::Clamp01(color.a);
    return color;
}

void StoreChannels(const Color& color, uint8_t (&out)[4]) {
    // Rounds rather than truncates, so 0.5 is stored as 128.
    const float channels[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::lround(Math::Clamp01(channels[i]) * 255.0f));
}

int16_t Quantize(float units) {
    // 10.3 units are 41.2 steps, stored as 41 and read back as 10.25. The clamp comes before the
    // cast because converting a float outside the integer's range is undefined; it limits
    // coordinates to -8192 to 8191.75 units.
    const float steps = std::round(units * ClipRecording::PointScale);
    return static_cast<int16_t>(std::clamp(steps, -32768.0f, 32767.0f));
}

// A dim colour as the screen shows it (gamma encoded), for a large body whose colour is its look.
Color Encoded(Color color) {
    // Alpha is left as it is. A linear 0.2 comes out near 0.48; clamping first keeps a negative
    // channel from becoming NaN in pow.
    for (float* channel : {&color.r, &color.g, &color.b})
        *channel = std::pow(Math::Clamp01(*channel), 1.0f / 2.2f);
    return color;
}

Color MainColorOf(const Material& material) {
    return material.HasProperty("MainColor") ? material.GetColor("MainColor") : Color::White();
}

Color GlowColorOf(const Material& material) {
    return material.HasProperty("GlowColor") ? material.GetColor("GlowColor") : MainColorOf(material);
}

} // namespace

bool ClipRecorder::Project(const Vector3& world, Vector2& units, float& depth) const {
    const Vector3 screen = view.camera->WorldToScreenPoint(world);
    depth = screen.z;
    // Written as a negated comparison so that a NaN depth is refused too. Half the near distance
    // leaves some slack for points just in front of the near plane.
    if (!(depth > view.camera->nearClipPlane * 0.5f))
        return false;
    units = (Vector2(screen.x, screen.y) - view.pixelCentre) * view.unitsPerPixel;
    return std::isfinite(units.x) && std::isfinite(units.y);
}

void ClipRecorder::DropLastFrame() {
    if (recording.frames.empty())
        return;
    // The last frame's strokes are the tail of the flat array, so cutting at its first stroke
    // removes exactly them; this must happen before the frame holding that offset is popped.
    // Outlines and styles it added stay, since the index maps still refer to them by position.
    recording.strokes.resize(recording.frames.back().firstStroke);
    recording.frames.pop_back();
}

size_t ClipRecorder::Capture(const Scene& scene, const Camera& camera) {
    view.camera = &camera;
    const auto width = static_cast<float>(camera.PixelWidth());
    const auto height = static_cast<float>(camera.PixelHeight());
    view.pixelCentre = Vector2(width, height) * 0.5f;
    // The interface's fit: the whole reference screen shows, so the tighter side decides.
    view.unitsPerPixel = std::max(ClipRecording::ReferenceWidth / width, ClipRecording::ReferenceHeight / height);
    // Half the screen's height covers tan(fov / 2) world units at depth one. At 1080 x 1920 and 60
    // degrees that is 960 / 0.577, about 1663 units, so a size of 0.5 at depth 10 draws about 83
    // units wide. A zero field of view gives zero, and AddStroke then drops lines and particles
    // for having no width.
    const float halfView = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    view.unitsAtUnitDepth = halfView > 0.0f ? height * 0.5f / halfView * view.unitsPerPixel : 0.0f;

    // The frame is opened before the loop because AddStroke measures the frame's stroke limit from
    // its firstStroke. The count is filled in at the end from how far the stroke array has grown.
    ClipRecording::Frame& frame = recording.frames.emplace_back();
    frame.firstStroke = static_cast<uint32_t>(recording.strokes.size());
    wholesRecorded.clear();
    wholeBounds.clear();
    for (const Renderer* renderer : Renderer::Enabled()) {
        // The Add methods dereference the material without checking, so a renderer without one
        // must stop here.
        if (&renderer->GetScene() != &scene || !renderer->IsActiveAndEnabled() || !renderer->RenderMaterial())
            continue;
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer)) {
            // Asked before the mesh is added as itself: a piece at home stands for its parent,
            // which takes this piece's place in the draw order.
            if (const MeshRenderer* whole = WholeOf(*mesh)) {
                AddWhole(*whole);
                continue;
            }
            if (const MeshFilter* filter = renderer->GetGameObject().GetComponent<MeshFilter>())
                AddMesh(*mesh, *filter);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            AddLine(*line);
        } else if (const auto* particles = dynamic_cast<const ParticleSystemRenderer*>(renderer)) {
            AddParticles(*particles);
        }
    }
    recording.frames.back().strokeCount =
        static_cast<uint32_t>(recording.strokes.size()) - recording.frames.back().firstStroke;
    return recording.frames.back().strokeCount;
}

void ClipRecorder::AddMesh(const MeshRenderer& renderer, const MeshFilter& filter, bool body) {
    const MeshPtr& mesh = filter.GetSharedMesh();
    if (!mesh || mesh->Vertices().empty())
        return;
    const Vector3 low = mesh->BoundsMin(), high = mesh->BoundsMax();
    const Vector3 localCentre = (low + high) * 0.5f;
    const Vector3 half = (high - low) * 0.5f;
    const Matrix4 model = renderer.GetTransform().LocalToWorldMatrix();
    const Vector3 centre(model * Vector4(localCentre, 1.0f));
    Vector3 axes[3];
    float worldLengths[3];
    for (int i = 0; i < 3; ++i) {
        // Column i of the model matrix is where the local axis i ends up, scale and rotation
        // included. Times the half extent it is the vector from the box's centre to the middle of
        // a face.
        axes[i] = Vector3(model[i]) * half[i];
        worldLengths[i] = glm::length(axes[i]);
    }
    std::sort(worldLengths, worldLengths + 3);
    // Sides of 0, 3 and 10 are flat: 0 is under 0.2 and 3 is at least 2. Sides of 0, 1 and 10 are
    // not, as 1 is under 2, so they go on to become a line.
    const bool flat = worldLengths[0] < worldLengths[2] * FlatShare && worldLengths[1] >= worldLengths[2] * FlatBreadth;
    if (flat || mesh->Vertices().size() <= PieceCorners) {
        AddFlatMesh(renderer, model);
        return;
    }
    // The projected half axes: the longest is the stroke, the next its thickness.
    Vector2 middle;
    float depth = 0.0f;
    if (!Project(centre, middle, depth))
        return;
    Vector2 reach[3];
    float reachLength[3];
    for (int i = 0; i < 3; ++i) {
        Vector2 ends[2];
        float endDepth = 0.0f;
        // One axis end behind the camera drops the whole mesh, since its projected length would
        // mean nothing.
        if (!Project(centre + axes[i], ends[0], endDepth) || !Project(centre - axes[i], ends[1], endDepth))
            return;
        // Perspective can make the two ends lie unevenly about the projected centre; half their
        // difference averages them into one half axis.
        reach[i] = (ends[0] - ends[1]) * 0.5f;
        reachLength[i] = glm::length(reach[i]);
    }
    int order[3] = {0, 1, 2};
    // Sorted by length on screen, not in the world, so a long segment seen end on can become a
    // dot.
    std::sort(order, order + 3, [&](int a, int b) { return reachLength[a] > reachLength[b]; });
    const Material& material = *renderer.RenderMaterial();
    scratch.clear();
    if (reachLength[order[0]] < reachLength[order[1]] * RoundRatio) {
        scratch.push_back(middle);
        const Color main = body ? Encoded(MainColorOf(material)) : MainColorOf(material);
        AddStroke(false, main, GlowColorOf(material), reachLength[order[0]] * 2.0f);
        return;
    }
    scratch.push_back(middle - reach[order[0]]);
    scratch.push_back(middle + reach[order[0]]);
    AddStroke(false, MainColorOf(material), GlowColorOf(material), reachLength[order[1]] * 2.0f);
}

namespace {

// Uses the centre of the bounds rather than the transform's position, as a piece's corners may lie
// well away from its own origin.
Vector3 WorldCentre(const Renderer& renderer, const Mesh& mesh) {
    const Vector3 local = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    return Vector3(renderer.GetTransform().LocalToWorldMatrix() * Vector4(local, 1.0f));
}

const Mesh* SharedMeshOf(const GameObject& object) {
    const auto* filter = object.GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->GetSharedMesh().get() : nullptr;
    return mesh && !mesh->Vertices().empty() ? mesh : nullptr;
}

} // namespace

const MeshRenderer* ClipRecorder::WholeOf(const MeshRenderer& piece) {
    const GameObject* parent = piece.GetGameObject().Parent();
    const auto* whole = parent ? parent->GetComponent<MeshRenderer>() : nullptr;
    // An enabled parent draws itself, so its children are recorded as meshes of their own. The
    // equal material also means the whole has one, because Capture has already checked the
    // piece's.
    if (!whole || whole->IsEnabled() || whole->RenderMaterial() != piece.RenderMaterial())
        return nullptr;
    const Mesh* pieceMesh = SharedMeshOf(piece.GetGameObject());
    if (!pieceMesh)
        return nullptr;
    // A whole's bounds once a frame: its mesh is large (a sun's thousand triangles).
    auto known = std::find_if(wholeBounds.begin(), wholeBounds.end(),
                              [whole](const WholeBounds& bounds) { return bounds.whole == whole; });
    if (known == wholeBounds.end()) {
        const Mesh* wholeMesh = SharedMeshOf(*parent);
        if (!wholeMesh)
            return nullptr;
        // The zero w leaves the translation out, so this is the half diagonal as a direction. For
        // a ball of radius 1 it is 1.73 long, and pieces count as at home up to about 2.08 from
        // the centre.
        const Vector3 reach(whole->GetTransform().LocalToWorldMatrix() *
                            Vector4((wholeMesh->BoundsMax() - wholeMesh->BoundsMin()) * 0.5f, 0.0f));
        wholeBounds.push_back({whole, WorldCentre(*whole, *wholeMesh), glm::length(reach) * PieceAtHomeRadii});
        // The push may have moved the array, so the iterator is taken anew.
        known = wholeBounds.end() - 1;
    }
    return glm::length(WorldCentre(piece, *pieceMesh) - known->centre) <= known->radius ? whole : nullptr;
}

void ClipRecorder::AddWhole(const MeshRenderer& whole) {
    if (std::find(wholesRecorded.begin(), wholesRecorded.end(), &whole) != wholesRecorded.end())
        return;
    // Noted before the mesh is added, so a whole that cannot be projected is not tried again for
    // its other pieces.
    wholesRecorded.push_back(&whole);
    if (const MeshFilter* filter = whole.GetGameObject().GetComponent<MeshFilter>())
        AddMesh(whole, *filter, true);
}

void ClipRecorder::AddFlatMesh(const MeshRenderer& renderer, const Matrix4& model) {
    const std::vector<Vector3>& vertices =
        renderer.GetGameObject().GetComponent<MeshFilter>()->GetSharedMesh()->Vertices();
    // A two-sided mesh repeats its corners: the outline ends where they start again.
    size_t corners = 1;
    // Corners listed as a b c d a d c b stop at 4. The count starts at 1 because corner 0 is the
    // one being looked for; AddMesh has already turned empty meshes away. The cap keeps the
    // outline within the file format's limit.
    while (corners < vertices.size() && corners < ClipFile::MaxOutlinePoints && vertices[corners] != vertices[0])
        ++corners;
    scratch.clear();
    for (size_t i = 0; i < corners; ++i) {
        Vector2 point;
        float depth = 0.0f;
        if (!Project(Vector3(model * Vector4(vertices[i], 1.0f)), point, depth))
            return;
        scratch.push_back(point);
    }
    const Material& material = *renderer.RenderMaterial();
    Color main = MainColorOf(material);
    Color glow = GlowColorOf(material);
    if (corners > PieceCorners) {
        // A fill: its outline is drawn already, so it only tints the edge a little.
        main.a *= FillAlpha;
        // StyleOf works out the halo's alpha from the glow's brightness, so the glow is dimmed
        // through its colour as well as through the line's lower alpha.
        glow = glow * FillAlpha;
    }
    // Two corners make an open line and one a dot; closing needs at least three.
    AddStroke(corners > 2, main, glow, FlatOutlineWidth);
}

void ClipRecorder::AddLine(const LineRenderer& line) {
    if (line.PositionCount() < 1)
        return;
    // World-space positions take the identity matrix, whose first column has length 1, so the
    // width below is scaled by the transform only for local positions.
    const Matrix4 model = line.useWorldSpace ? Matrix4(1.0f) : line.GetTransform().LocalToWorldMatrix();
    scratch.clear();
    float firstDepth = 0.0f;
    const size_t count = std::min<size_t>(line.Positions().size(), ClipFile::MaxOutlinePoints);
    for (size_t i = 0; i < count; ++i) {
        Vector2 point;
        float depth = 0.0f;
        // A point that fails to project drops the whole line, not just that point.
        if (!Project(Vector3(model * Vector4(line.Positions()[i], 1.0f)), point, depth))
            return;
        if (i == 0)
            firstDepth = depth;
        scratch.push_back(point);
    }
    const Material& material = *line.RenderMaterial();
    // A stroke has a single width, so the one at the first point serves the whole line. With 1663
    // units at depth one, a width of 0.1 at depth 10 becomes about 16.6 units.
    const float width = line.startWidth * glm::length(Vector3(model[0])) * view.unitsAtUnitDepth / firstDepth;
    AddStroke(false, MainColorOf(material) * line.startColor, GlowColorOf(material) * line.startColor, width);
}

void ClipRecorder::AddParticles(const ParticleSystemRenderer& renderer) {
    const ParticleSystem* system = renderer.System();
    if (!system)
        return;
    const Material& material = *renderer.RenderMaterial();
    const Color tint = MainColorOf(material);
    const std::vector<ParticleSystem::Particle>& particles = system->Particles();
    const size_t count = std::min<size_t>(particles.size(), MaxParticlesPerSystem);
    for (size_t i = 0; i < count; ++i) {
        const ParticleSystem::Particle& particle = particles[i];
        Vector2 point;
        float depth = 0.0f;
        if (!Project(particle.position, point, depth))
            continue;
        Color color = particle.color * tint;
        // A particle without a lifetime counts as fully aged, which avoids the division by zero
        // and leaves it out below.
        const float life = particle.lifetime > 0.0f ? Math::Clamp01(particle.age / particle.lifetime) : 1.0f;
        // An alpha of 1 at 30% of its life is 0.7, or 5.6 steps, which rounds to 6 and gives 0.75.
        // Anything under a sixteenth rounds to zero and is skipped.
        color.a = std::round(Math::Clamp01(color.a * (1.0f - life)) * ParticleAlphaSteps) / ParticleAlphaSteps;
        if (color.a <= 0.0f)
            continue;
        scratch.clear();
        scratch.push_back(point);
        AddStroke(false, color, color, particle.size * view.unitsAtUnitDepth / depth);
    }
}

void ClipRecorder::AddStroke(bool closed, const Color& main, const Color& glow, float width) {
    // The negated test also refuses a NaN width. This and the checks below come before the tables
    // are touched, so a refused stroke leaves no outline or style behind.
    if (scratch.empty() || !(width > 0.0f) || !std::isfinite(width))
        return;
    Vector2 low = scratch.front(), high = scratch.front();
    for (const Vector2& point : scratch) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // For a width of 4 this is 664 by 1084 units from the centre. The test compares bounding
    // boxes, so a diagonal line passing just outside a corner may still be kept.
    const Vector2 reach = Vector2(ClipRecording::ReferenceWidth, ClipRecording::ReferenceHeight) * 0.5f +
                          Vector2(OffScreenMargin + width);
    if (high.x < -reach.x || low.x > reach.x || high.y < -reach.y || low.y > reach.y)
        return;
    // Counts this frame's strokes alone; once the limit is reached, later renderers in the draw
    // order lose theirs.
    if (recording.strokes.size() - recording.frames.back().firstStroke >= ClipFile::MaxFrameStrokes)
        return;
    const uint32_t style = StyleOf(main, glow, width);
    recording.strokes.push_back({OutlineOf(closed), style});
}

uint32_t ClipRecorder::OutlineOf(bool closed) {
    // Looking up the rounded points rather than the exact ones lets a shape that moved by less
    // than a storage step often find its earlier outline.
    quantized.clear();
    for (const Vector2& point : scratch)
        quantized.push_back({Quantize(point.x), Quantize(point.y)});
    // The first letter keeps a closed outline apart from an open one through the same points.
    key.assign(closed ? "c" : "o");
    key.append(reinterpret_cast<const char*>(quantized.data()), quantized.size() * sizeof(ClipRecording::Point));
    // The map is offered the index the new outline would get, so the map and the table must grow
    // together.
    const auto [found, added] = outlineIndex.try_emplace(key, static_cast<uint32_t>(recording.outlines.size()));
    if (added) {
        // The offset is read before the points are appended, so it marks where this outline
        // starts.
        recording.outlines.push_back(
            {static_cast<uint32_t>(recording.points.size()), static_cast<uint32_t>(quantized.size()), closed});
        recording.points.insert(recording.points.end(), quantized.begin(), quantized.end());
    }
    return found->second;
}

uint32_t ClipRecorder::StyleOf(const Color& main, const Color& glow, float width) {
    ClipRecording::Style style;
    const Color line = Displayable(main);
    StoreChannels(line, style.color);
    // Brighter glow colours glow more, as they do through the bloom.
    Color halo = Displayable(glow);
    // Takes the brightness from the glow as given, since Displayable has already capped the halo's
    // at 1. Brightness 1 gives 0.65, and 2 or more gives 0.9; multiplying by the line's alpha
    // makes the halo fade with its line.
    halo.a = std::clamp(0.4f + 0.25f * Brightest(glow), 0.0f, 0.9f) * line.a;
    StoreChannels(halo, style.glow);
    // At least one step, so a very thin line still has a width: 0.1 units round to 0 steps and are
    // stored as 1, a quarter unit. The upper bound keeps the cast in range.
    style.width = static_cast<uint16_t>(std::clamp(std::round(width * ClipRecording::WidthScale), 1.0f, 65535.0f));
    key.assign(reinterpret_cast<const char*>(style.color), 4);
    key.append(reinterpret_cast<const char*>(style.glow), 4);
    key.append(reinterpret_cast<const char*>(&style.width), sizeof style.width);
    const auto [found, added] = styleIndex.try_emplace(key, static_cast<uint32_t>(recording.styles.size()));
    if (added) {
        // The entry just made in the map would point past the end of the full table, so it has to
        // be erased before returning.
        if (recording.styles.size() >= ClipFile::MaxStyles) {
            // Out of room (never for a real clip): the first style stands in.
            styleIndex.erase(found);
            return 0;
        }
        recording.styles.push_back(style);
    }
    return found->second;
}

} // namespace quill
