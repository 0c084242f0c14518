// Bot: plays the game through the input layer as a player would. It looks only at what is on
// screen (which shapes are drawn and where, whether a fill is showing, how far the player's own
// trace got), puts a scripted finger on a shape's start point, moves it along the outline at its
// finger speed with a small wobble, taps fills, and goes on to the next shape. Its own random
// source keeps its wobble and choices off the game's shared sequence.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <random>
#include <vector>

namespace quill {

class LevelShape;

struct BotSettings {
    /// 0 (clumsy and slow) to 1 (fast and precise); sets the three values below.
    float skill = 1.0f;
    /// Finger speed along the outline, world units per second.
    float fingerSpeed = 10.0f;
    /// Seconds between seeing a shape (or a fill) and acting on it.
    float reactionDelay = 0.15f;
    /// Largest sideways wander of the finger off the outline, world units.
    float wobble = 0.03f;
    uint32_t seed = 1;

    /// The settings of a bot of `skill` (clamped to 0..1).
    static BotSettings ForSkill(float skill, uint32_t seed);
};

class Bot : public Component {
public:
    BotSettings Settings;
    /// The finger; the scene's InputSystem reads it.
    ScriptedInput Finger;

protected:
    void Update() override;

private:
    enum class Phase { Idle, Reacting, Tracing, Finishing, WaitingForFill, Tapping, Watching };

    LevelShape* ChooseShape() const;
    /// The target, if it is still on screen and playable (found by identity, not by address).
    LevelShape* FindTarget() const;
    void BeginStroke();
    void Trace(float deltaTime);
    void TapFill();
    bool TraceWasReset() const;
    Vector2 ToScreen(const Vector3& world) const;
    void ToPhase(Phase next, float delay = 0.0f);

    Phase phase = Phase::Idle;
    LevelShape* target = nullptr;
    uint32_t targetId = 0;
    std::vector<Vector3> path; // the outline being traced, world space
    size_t segment = 0;
    float along = 0.0f; // distance covered on the current segment
    float travelled = 0.0f;
    float wait = 0.0f;
    float wobblePhase = 0.0f;
    std::mt19937 random;
    bool seeded = false;
};

} // namespace quill
