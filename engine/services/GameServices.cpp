#include "engine/services/GameServices.h"

#include "engine/core/ProcessState.h"
#include "engine/services/UnavailableGameServices.h"

namespace quill {

namespace {

GameServices*& CurrentService() {
    static GameServices* current = nullptr;
    return current;
}

// The built-in service holds the screens and the answers of the scene that used it, so every
// scene starts with a fresh one.
std::unique_ptr<UnavailableGameServices>& BuiltInService() {
    static std::unique_ptr<UnavailableGameServices> builtIn = std::make_unique<UnavailableGameServices>();
    return builtIn;
}

[[maybe_unused]] const bool resetWithEachScene = ProcessState::ResetWithEachScene(
    "built-in game services", [] { BuiltInService() = std::make_unique<UnavailableGameServices>(); });

} // namespace

GameServices::~GameServices() {
    if (CurrentService() == this)
        CurrentService() = nullptr;
}

std::shared_ptr<Leaderboard> GameServices::CreateLeaderboard(const std::string& id) {
    auto board = std::make_shared<Leaderboard>();
    board->id = id;
    return board;
}

void GameServices::RemoveScreens(const GameServicesScreens* oldScreens) {
    if (screens == oldScreens)
        screens = nullptr;
}

GameServices& GameServices::Current() {
    GameServices* current = CurrentService();
    return current ? *current : *BuiltInService();
}

void GameServices::SetCurrent(GameServices* service) { CurrentService() = service; }

void GameServices::QueueAnswer(std::function<void()> answer) {
    std::lock_guard lock(answersMutex);
    queuedAnswers.push_back(std::move(answer));
}

void GameServices::DeliverAnswers() {
    {
        std::lock_guard lock(answersMutex);
        if (queuedAnswers.empty())
            return;
        deliveringAnswers.swap(queuedAnswers);
    }
    // Run unlocked: an answer may ask for more work, whose answer then waits for the next frame.
    for (std::function<void()>& answer : deliveringAnswers)
        if (answer)
            answer();
    deliveringAnswers.clear();
}

void GameServicesSystem::OnInput(Scene&) { GameServices::Current().Advance(); }

} // namespace quill
