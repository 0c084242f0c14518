/*
 * Counts completed shapes, finished games and power-ups from game events, keeps the counts in the
 * stored achievement record and reports achievements to the game services. A handler updates its
 * counter, asks AchievementKeys for the key that fits the new count and passes it to
 * ReportAchievementKey, which looks up the identifier and calls ReportAchievement. Loading the
 * record comes first, in Awake, while the key table arrives only with the game-state-ready event.
 * Reports go out only while the player is signed in; counting goes on regardless.
 */
#include "game/services/AchievementController.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/services/GameServices.h"
#include "engine/services/RemoteSettings.h"
#include "game/frame/GameManager.h"
#include "game/levels/EndGameController.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/ShapeReferee.h"
#include "game/persistence/StoredDataController.h"
#include "game/services/AchievementKeys.h"
#include "game/services/LeaderboardController.h"

#include <limits>
#include <sstream>

namespace quill {

namespace {

constexpr double Completed = 100.0;

// False without a GameManager, so the counters chosen through it are then the ones that are not
// Easy's.
bool IsEasy() {
    return GameManager::Instance && GameManager::Instance->IsDifficulty(GameManager::DifficultyEnum::Easy);
}

bool IsSignedIn() { return LeaderboardController::Instance && LeaderboardController::Instance->HasAuthenticated; }

// Counters run for years of play; they stop at the top instead of wrapping negative.
void Increment(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max())
        ++counter;
}

// Stream formatting drops trailing zeros: 100.0 gives "100" and 12.5 gives "12.5", where
// std::to_string would give "100.000000".
std::string PercentText(double percent) {
    std::ostringstream text;
    text << percent;
    return text.str();
}

} // namespace

// Must run before the first save: a save writes the whole record, so counters that were not loaded
// would replace the stored ones with their starting values.
void AchievementController::Awake() { LoadAchievementData(); }

void AchievementController::OnEnable() {
    Listen(GameManager::onGameStateReady, &AchievementController::OnGameStateReady);
    Listen(ShapeReferee::onLevelShapeSuccess, &AchievementController::OnLevelShapeSuccess);
    Listen(ShapeReferee::onLevelShapeFailed, &AchievementController::OnLevelShapeFailed);
    Listen(LevelReferee::onLevelSuccess, &AchievementController::OnLevelSuccess);
    Listen(EndGameController::onGameWon, &AchievementController::OnGameWon);
    Listen(PowerUp::onPowerUpUsed, &AchievementController::OnPowerUpUsed);
    Listen(PowerUp::onPowerUpEarned, &AchievementController::OnPowerUpEarned);
}

void AchievementController::OnGameStateReady() {
    // A missing resource becomes empty text, which Load turns into an empty table with a logged
    // error. The remote default "{}" has 2 characters, below the more than 10 that a replacement
    // needs, so without a remote value the shipped table stays.
    const std::string shipped = Resources::LoadText(AchievementConfigs::Resource).value_or("");
    const std::string remote = RemoteSettings::Current().GetJson(AchievementConfigs::RemoteKey, "{}");
    achievementConfigs = AchievementConfigs::Load(shipped, remote);
}

// ---- Counters -----------------------------------------------------------------------------

int32_t& AchievementController::ShapesCompletedCounter() {
    // Returned by reference so that the caller changes the field itself. Easy has its own counter;
    // any other difficulty uses the second one.
    return IsEasy() ? NumShapesCompletedAllTimeEasy : NumShapesCompletedAllTime;
}

int32_t& AchievementController::WithoutDyingCounter() {
    return IsEasy() ? NumShapesCompletedWithoutDyingEasy : NumShapesCompletedWithoutDying;
}

// Null stands for a type that is not counted, None included; the handlers then skip both the count
// and the report.
int32_t* AchievementController::UsedCounter(PowerUpTypeEnum type) {
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return &NumUsedSlowAIPowerUp;
    case PowerUpTypeEnum::FreezeAI: return &NumUsedFreezePowerUp;
    case PowerUpTypeEnum::SimplifyShape: return &NumUsedSimplifyPowerUp;
    default: return nullptr;
    }
}

int32_t* AchievementController::EarnedCounter(PowerUpTypeEnum type) {
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return &NumEarnedSlowAIPowerUp;
    case PowerUpTypeEnum::FreezeAI: return &NumEarnedFreezePowerUp;
    case PowerUpTypeEnum::SimplifyShape: return &NumEarnedSimplifyPowerUp;
    default: return nullptr;
    }
}

// ---- Handlers -----------------------------------------------------------------------------

void AchievementController::OnLevelShapeSuccess(LevelShape*) {
    // Changes memory only. The counts reach the stored record with the next save, for instance
    // when the level is won.
    Increment(ShapesCompletedCounter());
    Increment(WithoutDyingCounter());
}

void AchievementController::OnLevelShapeFailed(LevelShape*, LevelFailureReason reason) {
    // Only a win by the AI ends the run, and only for the counter of the current difficulty; other
    // failure reasons leave the run as it was.
    if (reason == LevelFailureReason::AIWon)
        WithoutDyingCounter() = 0;
}

void AchievementController::OnLevelSuccess(Level*) {
    // Stores what the shape handlers have counted since the last save, as they do not save
    // themselves.
    SaveAchievementData();
    // Both families follow the Normal counters whatever the difficulty.
    ReportAchievementKey(AchievementKeys::ForShapesCompleted(NumShapesCompletedAllTime));
    ReportAchievementKey(AchievementKeys::ForShapesWithoutDying(NumShapesCompletedWithoutDying));
}

void AchievementController::OnGameWon() {
    if (IsEasy())
        CompletedGameEasy = true;
    else if (GameManager::Instance && GameManager::Instance->IsDifficulty(GameManager::DifficultyEnum::Hard))
        CompletedGameHard = true;
    else
        CompletedGame = true;
    // One key serves every difficulty, because GetID picks the identifier that belongs to the
    // current one.
    ReportAchievementKey(AchievementKeys::GameCompleted);
}

void AchievementController::OnPowerUpUsed(PowerUp* powerUp) {
    // A null power-up is treated as None, which has no counter.
    const PowerUpTypeEnum type = powerUp ? powerUp->PowerUpType : PowerUpTypeEnum::None;
    if (int32_t* counter = UsedCounter(type)) {
        // Counted before the key is chosen, so the key reflects this use as well: the first use
        // asks for the key of 1, not of 0.
        Increment(*counter);
        ReportAchievementKey(AchievementKeys::ForPowerUpUsed(type, *counter));
    }
    SaveAchievementData();
}

void AchievementController::OnPowerUpEarned(PowerUp* powerUp) {
    const PowerUpTypeEnum type = powerUp ? powerUp->PowerUpType : PowerUpTypeEnum::None;
    if (int32_t* counter = EarnedCounter(type)) {
        Increment(*counter);
        // Uses the count that includes the power-up just earned, as for used ones.
        ReportAchievementKey(AchievementKeys::ForPowerUpEarned(type, *counter));
    }
    SaveAchievementData();
}

// ---- Reports ------------------------------------------------------------------------------

void AchievementController::ReportAchievementKey(std::string_view key) {
    // An empty key means there is nothing to report, so it leaves quietly, without the warning
    // meant for keys that have no row.
    if (key.empty())
        return;
    const AchievementConfig* config = achievementConfigs.Get(key);
    // Happens when the row was skipped while the table was read, or when the table has not been
    // loaded yet.
    if (!config) {
        Log::Warning("No achievement identifier for \"" + std::string(key) + "\"; nothing reported");
        return;
    }
    // Reports by key are always for the full 100 percent; there is no partial progress on this
    // path.
    ReportAchievement(config->GetID(), Completed);
}

void AchievementController::ReportAchievement(const std::string& achievementID, double progress) {
    // A report made while signed out is logged and dropped, not queued for a later sign-in.
    if (!IsSignedIn()) {
        Log::Info("Attempted to report " + achievementID + " but not authenticated!");
        return;
    }
    // The callback holds its own copies of the identifier and the progress, since it may run after
    // this method has returned and the caller's string is gone.
    GameServices::Current().ReportProgress(achievementID, progress, [achievementID, progress](bool success) {
        Log::Info(achievementID + " of " + PercentText(progress) + "% " +
                  (success ? "reported successfully!" : "reporting failed!"));
    });
}

void AchievementController::OpenAchievements() { GameServices::Current().ShowAchievementsScreen(); }

// Pairs hold the identifier first and the key second, in table order. They are copies, so they
// outlive a reload of the table, but the identifiers are those of the difficulty at the time of
// the call.
std::vector<std::pair<std::string, std::string>> AchievementController::CurrentDifficultyAchievements() const {
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(achievementConfigs.Configs.size());
    for (const AchievementConfig& config : achievementConfigs.Configs)
        rows.emplace_back(config.GetID(), config.Key);
    return rows;
}

// ---- The achievement record ---------------------------------------------------------------

AchievementData AchievementController::ToAchievementData() const {
    // The without-dying counters are not copied, so a run in progress is not part of the record.
    AchievementData data;
    data.numShapesCompletedAllTimeEasy = NumShapesCompletedAllTimeEasy;
    data.numShapesCompletedAllTime = NumShapesCompletedAllTime;
    data.numShapesCompletedAllTimeHard = NumShapesCompletedAllTimeHard;
    // The record keeps the flags as numbers, 1 for completed and 0 for not; LoadAchievementData
    // reads them back the same way. A counter added here needs its line there too.
    data.completedGameEasy = CompletedGameEasy ? 1 : 0;
    data.completedGame = CompletedGame ? 1 : 0;
    data.completedGameHard = CompletedGameHard ? 1 : 0;
    data.numUsedSlowAIPowerUp = NumUsedSlowAIPowerUp;
    data.numUsedSimplifyPowerUp = NumUsedSimplifyPowerUp;
    data.numUsedFreezePowerUp = NumUsedFreezePowerUp;
    data.numEarnedSlowAIPowerUp = NumEarnedSlowAIPowerUp;
    data.numEarnedSimplifyPowerUp = NumEarnedSimplifyPowerUp;
    data.numEarnedFreezePowerUp = NumEarnedFreezePowerUp;
    return data;
}

void AchievementController::SaveAchievementData() { StoredDataController::SaveAchievementData(ToAchievementData()); }

void AchievementController::LoadAchievementData() {
    const std::optional<AchievementData> data = StoredDataController::LoadAchievementData();
    // Without a stored record the counters keep the values they have.
    if (!data)
        return;
    NumShapesCompletedAllTimeEasy = data->numShapesCompletedAllTimeEasy;
    NumShapesCompletedAllTime = data->numShapesCompletedAllTime;
    NumShapesCompletedAllTimeHard = data->numShapesCompletedAllTimeHard;
    // Exactly 1 means completed, so any other stored number, such as 0 or 2, reads as not
    // completed.
    CompletedGameEasy = data->completedGameEasy == 1;
    CompletedGame = data->completedGame == 1;
    CompletedGameHard = data->completedGameHard == 1;
    NumUsedSlowAIPowerUp = data->numUsedSlowAIPowerUp;
    NumUsedSimplifyPowerUp = data->numUsedSimplifyPowerUp;
    NumUsedFreezePowerUp = data->numUsedFreezePowerUp;
    NumEarnedSlowAIPowerUp = data->numEarnedSlowAIPowerUp;
    NumEarnedSimplifyPowerUp = data->numEarnedSimplifyPowerUp;
    NumEarnedFreezePowerUp = data->numEarnedFreezePowerUp;
}

} // namespace quill
