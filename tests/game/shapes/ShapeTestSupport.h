// Shared helpers of the shape tests: tolerant vector comparison and a shape renderer whose piece
// templates count what they build.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/scene/ShapePieces.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeFiller.h"
#include "game/shapes/ShapeRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill {

inline testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    Vector3 gap = glm::abs(actual - expected);
    if (gap.x <= tolerance && gap.y <= tolerance && gap.z <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Math::ToText(actual) << " is not within " << tolerance << " of "
                                       << Math::ToText(expected);
}

/// Counts the pieces a template built, across every renderer that uses it.
struct PieceCounter {
    int built = 0;

    ObjectTemplate Wrap(ObjectTemplate inner) {
        return {inner.name, [this, build = inner.build](Scene& scene, GameObject* parent) {
                    ++built;
                    return build(scene, parent);
                }};
    }
};

/// Gives `renderer` the game's piece templates, counted by `counter`, and distinct sizes.
inline void UseCountedPieces(ShapeRenderer& renderer, PieceCounter& counter, MaterialPtr material) {
    ShapePieces::Configure(renderer, std::move(material));
    renderer.LineSegmentTemplate = counter.Wrap(renderer.LineSegmentTemplate);
    renderer.JointTemplate = counter.Wrap(renderer.JointTemplate);
    renderer.shapeScale = Vector3(0.1f, 1.0f, 0.3f);
    renderer.jointScale = Vector3(0.2f, 0.2f, 0.2f);
    renderer.startJointScale = Vector3(0.5f, 0.5f, 0.5f);
}

/// Active direct children of `object`.
inline int ActiveChildren(const GameObject& object) {
    int count = 0;
    for (int i = 0; i < object.ChildCount(); ++i)
        count += object.Child(i)->ActiveSelf() ? 1 : 0;
    return count;
}

/// A level shape's drawing parts: generator, outline (with an optional line renderer beside it),
/// edge collider, the player's trail and the filler, wired as a level shape template would.
struct ShapeRig {
    GameObject* root = nullptr;
    ProceduralShapeCreator* creator = nullptr;
    ShapeRenderer* outline = nullptr;
    LineRenderer* line = nullptr;
    EdgeCollider2D* collider = nullptr;
    ShapeRenderer* trail = nullptr;
    ShapeFiller* filler = nullptr;
    MaterialPtr outlineMaterial = std::make_shared<Material>();
    MaterialPtr lineMaterial = std::make_shared<Material>();

    ShapeRig(Scene& scene, bool withLine) {
        root = scene.CreateObject("LevelShape");
        root->AddComponent<MeshFilter>();
        root->AddComponent<MeshRenderer>()->SetSharedMaterial(outlineMaterial);
        outline = root->AddComponent<ShapeRenderer>();
        ShapePieces::Configure(*outline, outlineMaterial);
        if (withLine) {
            line = root->AddComponent<LineRenderer>();
            line->SetSharedMaterial(lineMaterial);
        }
        collider = root->AddComponent<EdgeCollider2D>();
        creator = root->AddComponent<ProceduralShapeCreator>();

        GameObject* trailObject = scene.CreateObject("PlayerTrail", root);
        trailObject->AddComponent<MeshRenderer>();
        trail = trailObject->AddComponent<ShapeRenderer>();
        ShapePieces::Configure(*trail, std::make_shared<Material>());

        GameObject* fillerObject = scene.CreateObject("Filler", root);
        fillerObject->AddComponent<MeshFilter>();
        fillerObject->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        fillerObject->AddComponent<MeshCollider>();
        filler = fillerObject->AddComponent<ShapeFiller>();
        filler->ShapeCreator = creator;

        creator->ShapeFiller = filler;
        creator->PlayerShapeRenderer = trail;
    }
};

/// Records the generators that completed drawing while it lives.
struct CompletionProbe {
    std::vector<ProceduralShapeCreator*> completed;
    HandlerId id = ProceduralShapeCreator::onDrawShapeComplete.Add(
        [this](ProceduralShapeCreator* creator) { completed.push_back(creator); });
    CompletionProbe() = default;
    CompletionProbe(const CompletionProbe&) = delete;
    CompletionProbe& operator=(const CompletionProbe&) = delete;
    ~CompletionProbe() { ProceduralShapeCreator::onDrawShapeComplete.Remove(id); }
};

} // namespace quill
