// A whole game with one loaded shape, played through a scripted pointer. The shape's referee is
// switched off so that only the tracing and chasing components react to the pointer and the
// chaser; the verdicts are left to the referee's own tests.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/levels/LevelShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quill::testing_tracing {

/// A level row with one standard shape of `points` corners of type `type` ("o", "c" or "f").
inline std::string OneShapeLevel(int points, const char* type = "o") {
    return R"([{"id": 1, "s": [")" + std::to_string(points) + R"(,1"], "r": ")" + type + R"("}])";
}

/// A chaser table without a row for level 1: the chaser keeps its template values.
inline const char* NoChaserRow = R"([{"id": 7, "c": "9,9,9"}])";

class TracingGame {
public:
    ScriptedInput script; // outlives the scene
    GameFixture game;
    LevelShape* shape = nullptr;

    explicit TracingGame(const GameSettings& settings) : game(settings) {
        game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&script);
        game.StartNewGame(1);
    }

    /// Steps until the shape is loaded and switches its referee off.
    LevelShape* Load() {
        shape = game.StepUntilShapeLoaded();
        if (shape)
            shape->GetGameObject().FindChild("Referee")->SetActive(false);
        return shape;
    }

    /// Steps until a shape is hosted (created, not yet drawn).
    LevelShape* StepUntilHosted() {
        game.StepUntil([&] { return !game.HostedShapes().empty(); });
        return game.HostedShapes().empty() ? nullptr : game.HostedShapes().front();
    }

    Vector3 Outline(int index) const { return shape->ShapeCreator->GetPoints()[static_cast<size_t>(index)]; }
    /// The point at fraction t along outline edge from → from + 1 (t may lie outside 0..1).
    Vector3 Along(int from, float t) const { return Outline(from) + (Outline(from + 1) - Outline(from)) * t; }

    static Vector2 Screen(const Vector3& world) {
        Vector3 pixel = Camera::Main()->WorldToScreenPoint(world);
        return {pixel.x, pixel.y};
    }
    /// Press, move or release the finger at a world point, then run one frame.
    void Press(const Vector3& world) {
        script.Press(Screen(world));
        game.Step();
    }
    void MoveTo(const Vector3& world) {
        script.MoveTo(Screen(world));
        game.Step();
    }
    void Release() {
        script.Release();
        game.Step();
    }
};

} // namespace quill::testing_tracing
