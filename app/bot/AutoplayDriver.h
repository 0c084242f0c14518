// AutoplayDriver: runs a bot through a number of levels from level 1. It starts the new game
// through the menus as a player does, tapping the buttons it sees on screen with the bot's
// finger (Play, or Restart over a saved game; the difficulty; the story intro's button). Between
// levels it taps on the same way: level 1's continue button, and the skip button of every offer
// panel and the close button of the last-life offer (it never watches a video, so a seeded run
// stays the same). It reports one line per level and a summary. It quits once its levels are cleared, but lets an
// ending play out first: the game-won sequence after the table's last level (also when asked for more levels than the
// table has), and after a game over, until the game-over panel has opened.
#pragma once

#include "app/bot/Bot.h"
#include "app/bot/TutorialDismisser.h"
#include "engine/core/Component.h"
#include "game/frame/GameManager.h"
#include "game/levels/ShapeReferee.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quill {

class Level;

class AutoplayDriver : public Component {
public:
    struct LevelResult {
        int32_t level = 0;
        int shapesCompleted = 0;
        int livesLost = 0;
        uint64_t frames = 0;
        bool cleared = false;
    };
    enum class Ending { None, GameWon, GameOver };

    int levelsToPlay = 1;
    GameManager::DifficultyEnum difficulty = GameManager::DifficultyEnum::Normal;
    /// Seconds the bot looks at a panel between levels before it taps on.
    float continueDelay = 1.0f;
    /// Receives each report line; stdout when empty.
    std::function<void(const std::string&)> report;

    bool IsFinished() const { return finished; }
    Ending GetEnding() const { return ending; }
    const std::vector<LevelResult>& Results() const { return results; }
    int LevelsCleared() const;
    /// True when the bot cleared its levels, or the whole table (the game is won) when that has fewer.
    bool Succeeded() const;
    /// "autoplay: 10 of 10 levels cleared, 43 shapes completed, 2 lives lost, 23456 frames", with
    /// ", game won" or ", game over" after "cleared" when the game ended, and "(the table has N)"
    /// when the table ran out first.
    std::string Summary() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnLevelLoaded(Level* level);
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void OnPlayerRemoveLives(int32_t numLives);
    void OnLevelSuccess(Level* level);
    void OnGameOver(Level* level);
    void OnGameWon();
    /// True when the level just cleared is the table's last, so the game-won sequence follows;
    /// then remembers the table's length for the summary.
    bool GameWonFollows();
    void Finish();
    void Report(const std::string& line) const;
    /// Without the screens nothing loads the next level: the bot does, as the continue button would.
    Sequence PressOn();
    /// Taps on past a panel between levels once it has shown for continueDelay; true while it
    /// has the finger.
    bool StepPastPanels();
    /// The panel between levels showing now and the button that goes on from it, if any.
    std::pair<GameObject*, std::string> PanelToPass() const;
    /// One step of the way through the menus; true once the game is under way.
    bool StepThroughMenus();
    /// Presses the finger on the named widget once it shows, fully shown; it lifts next frame.
    bool TapWhenShown(const char* panel, const char* button);
    const char* DifficultyButtonName() const;

    enum class MenuStep { MainMenu, Difficulty, Intro, Lift, Done };

    LevelResult current;
    uint64_t levelStartFrame = 0;
    std::vector<LevelResult> results;
    Ending ending = Ending::None;
    int32_t tableLevels = 0; // rows of the level table, known once the table's last level is cleared
    MenuStep menuStep = MenuStep::MainMenu;
    GameObject* panelSeen = nullptr; // the panel between levels being looked at
    float panelSeenSeconds = 0.0f;
    bool panelTapped = false; // the finger is down on a panel's button
    Bot* bot = nullptr;
    TutorialDismisser tutorials;
    bool finished = false;
};

} // namespace quill
