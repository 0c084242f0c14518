/*
 * Starts the fetch of the remote settings and turns its completion into the announcement that the
 * game is ready. Awake subscribes and fetches, OnFetchCompleted sets the state, raises
 * onGameStateReady and then reads the multipliers, and the two getters pick among those by
 * difficulty. Until that read, the getters return the values built into the class.
 */
#include "game/frame/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace quill {

const char* ToString(GameManager::GameStateEnum state) {
    switch (state) {
    case GameManager::GameStateEnum::NotReady: return "NotReady";
    case GameManager::GameStateEnum::Ready: return "Ready";
    case GameManager::GameStateEnum::Paused: return "Paused";
    case GameManager::GameStateEnum::Playing: return "Playing";
    }
    return "?";
}

const char* ToString(GameManager::DifficultyEnum difficulty) {
    switch (difficulty) {
    case GameManager::DifficultyEnum::Easy: return "Easy";
    case GameManager::DifficultyEnum::Normal: return "Normal";
    case GameManager::DifficultyEnum::Hard: return "Hard";
    }
    return "?";
}

void GameManager::Awake() {
    // The manager is the one owner of the start-up fetch; its completion arrives in a later frame.
    RemoteSettings& settings = RemoteSettings::Current();
    // Subscribed before the fetch is asked for, so its completion cannot be missed.
    fetchSubscription.Add(settings.onFetchCompleted, [this](ConfigOrigin origin) { OnFetchCompleted(origin); });
    settings.FetchConfigs(UserAttributes{}, AppAttributes{});
    GetGameObject().SetSurvivesSceneChange(true);
}

void GameManager::Start() { Application::SetTargetFrameRate(TargetFrameRate); }

// The handler captures this object, so it must not outlive it.
void GameManager::OnDestroy() { fetchSubscription.Clear(); }

void GameManager::OnFetchCompleted(ConfigOrigin origin) {
    if (fetchCompleted)
        return; // expected once; a second completion would re-run every ready handler
    fetchCompleted = true;
    switch (origin) {
    case ConfigOrigin::Remote: Log::Info("New settings loaded this session; update values accordingly."); break;
    case ConfigOrigin::Cached:
        Log::Info("No settings loaded this session; using cached values from a previous session.");
        break;
    case ConfigOrigin::Default: Log::Info("No settings loaded this session; using default values."); break;
    }
    // Reached for every origin, so a session without fresh settings still becomes ready. The state
    // is set before the raise, so handlers already see Ready.
    GameState = GameStateEnum::Ready;
    onGameStateReady.Raise();
    // Read after the raise: no ready handler uses the multipliers, which first matter when a
    // shape is loaded.
    ReadRemoteSettings();
}

void GameManager::ReadRemoteSettings() {
    const RemoteSettings& settings = RemoteSettings::Current();
    // Each field is passed as its own fallback, so a setting that is absent leaves the built-in
    // number, such as 0.5 for Easy.
    difficultyModifierEasy = settings.GetFloat("DifficultyModifierEasy", difficultyModifierEasy);
    difficultyModifierNormal = settings.GetFloat("DifficultyModifierNormal", difficultyModifierNormal);
    difficultyModifierHard = settings.GetFloat("DifficultyModifierHard", difficultyModifierHard);
    difficultyRangeModifierEasy = settings.GetFloat("DifficultyRangeModifierEasy", difficultyRangeModifierEasy);
    difficultyRangeModifierNormal = settings.GetFloat("DifficultyRangeModifierNormal", difficultyRangeModifierNormal);
    difficultyRangeModifierHard = settings.GetFloat("DifficultyRangeModifierHard", difficultyRangeModifierHard);
}

float GameManager::GetCurrentDifficultyModifier() const {
    switch (DifficultyLevel) {
    case DifficultyEnum::Hard: return difficultyModifierHard;
    case DifficultyEnum::Easy: return difficultyModifierEasy;
    default: return difficultyModifierNormal;
    }
}

// Runs opposite to the speed multiplier: with the built-in values Hard gives speed 1.5 and delay
// 0.5, Easy speed 0.5 and delay 1.5.
float GameManager::GetCurrentDifficultyRangeModifier() const {
    switch (DifficultyLevel) {
    case DifficultyEnum::Hard: return difficultyRangeModifierHard;
    case DifficultyEnum::Easy: return difficultyRangeModifierEasy;
    default: return difficultyRangeModifierNormal;
    }
}

} // namespace quill
