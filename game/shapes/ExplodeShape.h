// ExplodeShape: the burst of a completed shape. The outline and both trails are baked into
// solid meshes, and every triangle of them and of the filler flies off as its own physics piece
// for 5 to 10 s while the camera shakes. It announces the start of the explosion and, one
// second later, its end, which moves the level on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/LevelHandles.h"

namespace quill {

class GameObject;
class LineRenderer;
class ShapeRenderer;

class ExplodeShape : public Component {
public:
    static inline Event<LevelShape*> onExplosionStarted{"onExplosionStarted"};
    static inline Event<LevelShape*> onExplosionComplete{"onExplosionComplete"};

    /// Seconds from the start of the explosion to onExplosionComplete.
    static constexpr float CompleteDelay = 1.0f;
    /// Explosion force drawn per piece in [min, max), around a centre jittered by up to these
    /// offsets, reaching this far.
    static constexpr int32_t MinPieceForce = 300;
    static constexpr int32_t MaxPieceForce = 500;
    static constexpr float ExplosionRadius = 5.0f;
    /// A piece lives MinPieceLifetime plus up to PieceLifetimeSpread seconds.
    static constexpr float MinPieceLifetime = 5.0f;
    static constexpr float PieceLifetimeSpread = 5.0f;

    // Set by the level shape template.
    /// The outline and the two trails whose points are baked.
    quill::ShapeRenderer* ShapeRenderer = nullptr;
    quill::ShapeRenderer* PlayerShapeRenderer = nullptr;
    quill::ShapeRenderer* ChaserAIShapeRenderer = nullptr;
    /// The objects that receive the baked meshes: each a line renderer, a mesh filter and a
    /// mesh renderer.
    GameObject* ShapeObject = nullptr;
    GameObject* PlayerObject = nullptr;
    GameObject* ChaserAIObject = nullptr;
    /// The filler's object; split when it is active.
    GameObject* FillerObject = nullptr;
    /// Switched off when the shape bursts.
    GameObject* ChaserAIHeadEffect = nullptr;
    GameObject* ChaserDrawControllerObject = nullptr;
    GameObject* TraceDirectionEffect = nullptr;
    /// Sent with both events.
    LevelShape* CurrentLevelShape = nullptr;
    float ShakeDuration = 1.0f;
    float ShakeAmplitude = 3.0f;

    /// Bakes, hides and splits the shape, shakes the camera and raises onExplosionStarted.
    void Explode();
    /// Sets the line renderer's positions to the shape renderer's points.
    static void ConvertShapeToLine(quill::ShapeRenderer& shapeRenderer, LineRenderer& lineRenderer);
    /// Bakes the shape renderer's points through `lineRenderer` into a new mesh on the target's
    /// mesh filter and stops drawing the shape renderer's own mesh.
    static void ApplyMeshToObject(quill::ShapeRenderer& shapeRenderer, GameObject& targetObject,
                                  LineRenderer& lineRenderer);

private:
    void ApplyMeshToTarget(quill::ShapeRenderer* shapeRenderer, GameObject* targetObject);
    Sequence ExecuteExplosion();
    Sequence ExecuteSplit(GameObject* targetObject);
    void SplitMesh(GameObject& targetObject);
};

} // namespace quill
