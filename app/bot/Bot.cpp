#include "app/bot/Bot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/geometry/Triangulator.h"
#include "engine/render/Camera.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeFiller.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/Edge.h"

namespace quill {

namespace {

// Past a corner by this much the tracer counts the corner as reached at once.
constexpr float CornerOvershoot = 0.1f;
// Give up on a corner that the trace does not reach in this time and start the shape again.
constexpr float CornerPatience = 0.75f;
// After the last move, how long to wait for the shape to go before trying it again.
constexpr float WatchTime = 1.5f;
// Wobble wavelength along the outline, world units.
constexpr float WobbleWavelength = 1.7f;

std::vector<LevelShape*> ShapesOnScreen() {
    std::vector<LevelShape*> shapes;
    LevelController* controller = LevelController::Instance;
    if (!controller || !controller->CurrentLevel)
        return shapes;
    for (LevelQuadrant* quadrant : controller->CurrentLevel->levelQuadrants)
        if (LevelShape* shape = quadrant->CurrentLevelShape)
            shapes.push_back(shape);
    return shapes;
}

// A drawn shape that still reacts to touch (an exploding one does not).
bool IsPlayable(const LevelShape& shape) {
    return !shape.Waypoints.empty() && shape.ShapeCreator && shape.Edge &&
           shape.Edge->GetGameObject().ActiveInHierarchy();
}

std::vector<Vector3> WorldOutline(const LevelShape& shape) {
    std::vector<Vector3> outline = shape.ShapeCreator->GetPoints();
    const Transform& transform = shape.ShapeCreator->GetTransform();
    for (Vector3& point : outline)
        point = transform.TransformPoint(point);
    return outline;
}

} // namespace

BotSettings BotSettings::ForSkill(float skill, uint32_t seed) {
    BotSettings settings;
    settings.skill = Math::Clamp01(skill);
    settings.fingerSpeed = Math::Lerp(1.5f, 10.0f, settings.skill);
    settings.reactionDelay = Math::Lerp(1.2f, 0.15f, settings.skill);
    settings.wobble = Math::Lerp(0.7f, 0.03f, settings.skill);
    settings.seed = seed;
    return settings;
}

void Bot::ToPhase(Phase next, float delay) {
    phase = next;
    wait = delay;
}

void Bot::Update() {
    if (!seeded) {
        random.seed(Settings.seed);
        seeded = true;
    }
    if (!GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    const float deltaTime = Time::deltaTime();
    if (phase != Phase::Idle) {
        target = FindTarget();
        if (!target) {
            Finger.Release();
            ToPhase(Phase::Idle);
        }
    }
    wait -= deltaTime;
    switch (phase) {
    case Phase::Idle:
        target = ChooseShape();
        if (target) {
            targetId = target->InstanceId();
            ToPhase(Phase::Reacting, Settings.reactionDelay);
        }
        break;
    case Phase::Reacting:
        if (wait > 0.0f)
            break;
        if (target->LevelShapeType == LevelShapeTypeEnum::Filled)
            TapFill();
        else
            BeginStroke();
        break;
    case Phase::Tracing:
        if (TraceWasReset() || wait < -CornerPatience) {
            Finger.Release();
            ToPhase(Phase::Reacting, Settings.reactionDelay);
            break;
        }
        Trace(deltaTime);
        break;
    case Phase::Finishing:
        Finger.Release();
        if (target->LevelShapeType == LevelShapeTypeEnum::Closed)
            ToPhase(Phase::WaitingForFill, Settings.reactionDelay);
        else
            ToPhase(Phase::Watching, WatchTime);
        break;
    case Phase::WaitingForFill:
        if (wait > 0.0f)
            break;
        if (target->ShapeCreator->ShapeFiller && target->ShapeCreator->ShapeFiller->IsShown())
            TapFill();
        else
            ToPhase(Phase::Reacting, Settings.reactionDelay); // the trace did not close: again
        break;
    case Phase::Tapping:
        Finger.Release();
        ToPhase(Phase::Watching, WatchTime);
        break;
    case Phase::Watching:
        if (wait <= 0.0f)
            ToPhase(Phase::Idle);
        break;
    }
}

LevelShape* Bot::ChooseShape() const {
    for (LevelShape* shape : ShapesOnScreen())
        if (IsPlayable(*shape))
            return shape;
    return nullptr;
}

LevelShape* Bot::FindTarget() const {
    for (LevelShape* onScreen : ShapesOnScreen())
        if (onScreen->InstanceId() == targetId)
            return IsPlayable(*onScreen) ? onScreen : nullptr;
    return nullptr;
}

Vector2 Bot::ToScreen(const Vector3& world) const {
    Camera* camera = Camera::Main();
    if (!camera)
        return {0, 0};
    Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void Bot::BeginStroke() {
    path = WorldOutline(*target);
    segment = 0;
    along = 0.0f;
    travelled = 0.0f;
    // mt19937's numbers are the same everywhere; the standard distributions differ between
    // standard libraries, which would make a seeded run differ between builds.
    wobblePhase = static_cast<float>(random() * (2.0 * Math::Pi / 4294967296.0));
    Finger.Press(ToScreen(path.front()));
    ToPhase(Phase::Tracing);
}

bool Bot::TraceWasReset() const {
    // A trace that slid off the outline starts over on the start point: the player's trail
    // shrinks back to its first two points.
    ShapeRenderer* trail = target->ShapeCreator->PlayerShapeRenderer.Get();
    return segment > 0 && trail && trail->GetNumPoints() <= 2 && Math::Equal(trail->GetPoint(1), trail->GetPoint(0));
}

void Bot::Trace(float deltaTime) {
    path = WorldOutline(*target); // moving shapes change depth, hence their screen positions
    ShapeRenderer* trail = target->ShapeCreator->PlayerShapeRenderer.Get();
    const size_t last = path.size() - 1;
    if (segment >= last) {
        ToPhase(Phase::Finishing);
        return;
    }
    const Vector3 from = path[segment];
    const Vector3 to = path[segment + 1];
    const float length = Math::Distance(from, to);
    const Vector3 direction = length > 0.0f ? (to - from) / length : Vector3(0, 0, 0);
    along = std::min(along + Settings.fingerSpeed * deltaTime, length);
    travelled += Settings.fingerSpeed * deltaTime;
    if (along >= length) {
        // Hold just past the corner until the trace shows it reached.
        Finger.MoveTo(ToScreen(to + direction * CornerOvershoot));
        const size_t corner = segment + 1;
        const bool reached =
            trail && (trail->GetNumPoints() > static_cast<int>(corner) + 1 ||
                      (corner == last && trail->GetNumPoints() == static_cast<int>(path.size()) &&
                       Math::Distance(trail->GetPoint(static_cast<int>(corner)), path[corner]) < 1e-3f));
        if (reached) {
            ++segment;
            along = 0.0f;
            wait = 0.0f;
        }
        return;
    }
    wait = 0.0f;
    const Vector3 sideways(-direction.y, direction.x, 0.0f);
    float offset = Settings.wobble * std::sin(travelled * 2.0f * Math::Pi / WobbleWavelength + wobblePhase);
    Finger.MoveTo(ToScreen(from + direction * along + sideways * offset));
}

void Bot::TapFill() {
    std::vector<Vector3> outline = WorldOutline(*target);
    if (outline.size() > 1 && Math::Equal(outline.front(), outline.back()))
        outline.pop_back();
    std::vector<Vector2> corners;
    for (const Vector3& point : outline)
        corners.emplace_back(point.x, point.y);
    std::vector<int32_t> triangles = Triangulator::Triangulate(corners);
    if (triangles.size() < 3) {
        ToPhase(Phase::Watching, WatchTime);
        return;
    }
    // The middle of the fill's first triangle always lies on the fill.
    Vector3 centre = (outline[triangles[0]] + outline[triangles[1]] + outline[triangles[2]]) / 3.0f;
    Finger.Press(ToScreen(centre));
    ToPhase(Phase::Tapping);
}

} // namespace quill
