#include "engine/services/GameServices.h"

#include "engine/core/ProcessState.h"

#include <memory>
#include <utility>

namespace quill {

namespace {

// The built-in platform: there is none. Sign-in fails (in a later frame, as a real answer would),
// so the game keeps leaderboards and achievements off; everything else is refused quietly.
class UnavailableGameServices final : public GameServices {
public:
    void Activate(const GameServicesConfig&) override {}
    void SignIn(SignInCallback done) override {
        queued.push_back([done = std::move(done)] {
            if (done)
                done(false, "Game services are not available on this device");
        });
    }
    bool IsSignedIn() const override { return false; }
    std::string LocalUserName() const override { return {}; }
    void LoadScores(std::shared_ptr<Leaderboard>, DoneCallback done) override { QueueFailure(std::move(done)); }
    void ReportScore(int64_t, const std::string&, DoneCallback done) override { QueueFailure(std::move(done)); }
    void ReportProgress(const std::string&, double, DoneCallback done) override { QueueFailure(std::move(done)); }
    void ShowLeaderboardScreen(const std::string&) override {}
    void ShowAchievementsScreen() override {}
    void Advance() override {
        std::vector<std::function<void()>> due;
        due.swap(queued);
        for (auto& answer : due)
            answer();
    }

private:
    void QueueFailure(DoneCallback done) {
        queued.push_back([done = std::move(done)] {
            if (done)
                done(false);
        });
    }

    std::vector<std::function<void()>> queued;
};

GameServices*& CurrentService() {
    static GameServices* current = nullptr;
    return current;
}

// Its queued answers belong to the scene that asked, so every scene starts with a fresh one.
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

void GameServicesSystem::OnInput(Scene&) { GameServices::Current().Advance(); }

} // namespace quill
