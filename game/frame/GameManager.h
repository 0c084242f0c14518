// Game frame: the game manager holds the global game state and the chosen difficulty with its
// two chaser multipliers, makes the start-up fetch of the remote settings and announces, once,
// that the game is ready. Every other part reads tuning values and tables in its handler of
// onGameStateReady. Depends on the engine's core and remote settings service. The folder also
// holds what the folders above share downwards: the events heard below their raisers
// (GameEvents.h) and the level and level-shape handles (LevelHandles.h).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/RemoteSettings.h"

#include <cstdint>

namespace quill {

class GameManager : public SingleInstance<GameManager> {
public:
    enum class GameStateEnum : int32_t { NotReady = 0, Ready = 1, Paused = 2, Playing = 3 };
    enum class DifficultyEnum : int32_t { Easy = 0, Normal = 1, Hard = 2 };
    friend const char* ToString(GameStateEnum state);
    friend const char* ToString(DifficultyEnum difficulty);

    /// Raised once, when the remote settings fetch has completed and the state became Ready.
    static inline Event<> onGameStateReady{"onGameStateReady"};

    GameStateEnum GameState = GameStateEnum::NotReady;
    DifficultyEnum DifficultyLevel = DifficultyEnum::Normal;

    // Chaser speed multipliers and start-delay ("range") multipliers per difficulty.
    float difficultyModifierEasy = 0.5f;
    float difficultyModifierNormal = 1.0f;
    float difficultyModifierHard = 1.5f;
    float difficultyRangeModifierEasy = 1.5f;
    float difficultyRangeModifierNormal = 1.0f;
    float difficultyRangeModifierHard = 0.5f;

    void Pause() { GameState = GameStateEnum::Paused; }
    void Play() { GameState = GameStateEnum::Playing; }
    bool IsPaused() const { return GameState == GameStateEnum::Paused; }
    bool IsPlaying() const { return GameState == GameStateEnum::Playing; }

    void SetDifficulty(DifficultyEnum difficulty) { DifficultyLevel = difficulty; }
    bool IsDifficulty(DifficultyEnum difficulty) const { return DifficultyLevel == difficulty; }
    /// The chaser speed multiplier of the current difficulty (Normal's for unknown values).
    float GetCurrentDifficultyModifier() const;
    /// The chaser start-delay multiplier of the current difficulty (Normal's for unknown values).
    float GetCurrentDifficultyRangeModifier() const;

    static constexpr int TargetFrameRate = 60;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnFetchCompleted(ConfigOrigin origin);
    void ReadRemoteSettings();

    Subscriptions fetchSubscription; // held from creation to destruction, not per activation
    bool fetchCompleted = false;
};

} // namespace quill
