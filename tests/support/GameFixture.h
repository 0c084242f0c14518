// GameFixture: the whole game scene headless, optionally with replacement level and chaser
// tables delivered as remote settings, stepped until Ready; helpers to start a level and find
// the shapes on screen.
#pragma once

#include "game/frame/GameManager.h"
#include "support/SceneFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace quill {

class Level;
class LevelShape;

struct GameSettings {
    GameSettings(std::string levels = "", std::string chaser = "", std::string extra = "")
        : levels(std::move(levels)), chaser(std::move(chaser)), extra(std::move(extra)) {}

    /// JSON text of the level table replacing the shipped one; empty keeps the shipped table.
    std::string levels;
    /// JSON text of the chaser table replacing the shipped one; empty keeps the shipped table.
    std::string chaser;
    /// Further remote settings as JSON members, e.g. R"("Level_MaxBossRounds": 1)".
    std::string extra;
    /// The tutorials run as for a new player; off, their controller is switched off, so that
    /// tests of other parts play a fresh profile without panels pausing the game.
    bool tutorials = false;
};

class GameFixture {
public:
    /// `sharedDataDir`: see SceneFixture; two fixtures on one folder are two runs of the program.
    explicit GameFixture(const GameSettings& settings = {}, int seed = 1, std::filesystem::path sharedDataDir = {});

    SceneFixture& Fixture() { return *fixture; }
    void Step(int frames = 1) { fixture->Step(frames); }
    void StepSeconds(double seconds) { fixture->StepSeconds(seconds); }
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 1200) {
        return fixture->StepUntil(condition, maxFrames);
    }

    /// Sets the difficulty and raises onStartNewGame(levelID), as the difficulty panel does, and
    /// presses on past the story intro (level 1) or the offer (levels above 2).
    void StartNewGame(int levelID, GameManager::DifficultyEnum difficulty = GameManager::DifficultyEnum::Normal);
    /// Closes the offer panel that holds back a level's creation, if one is open, as its skip
    /// button does.
    void SkipOffer();
    Level* CurrentLevel() const;
    /// Shapes hosted by the current level's quadrants, in quadrant order.
    std::vector<LevelShape*> HostedShapes() const;
    /// Steps until a hosted shape has its waypoints (it raised onLevelShapeLoaded).
    LevelShape* StepUntilShapeLoaded(int maxFrames = 1200);
    /// Switches the tutorials' controller on or off (GameSettings::tutorials at construction).
    void SetTutorialsActive(bool active);

private:
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<SceneFixture> fixture;
};

} // namespace quill
