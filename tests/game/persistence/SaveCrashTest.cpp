// A save killed at any moment leaves the old or the new player file, never a torn one; a process
// that ends cleanly leaves the last save it asked for. The children save through the writer
// thread as the game does.
#include "game/persistence/StoredDataController.h"

#include "GoldenRecords.h"
#include "engine/platform/SaveWriter.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

// The record numbered `n`; its number is its numLives, so a decoded file names its record.
PlayerData NumberedRecord(int32_t n) {
    PlayerData data = golden::PlayerWithProgress();
    data.numLives = n;
    data.completedLevels.assign(size_t(n % 97), n);
    data.numReviewPrompts = n ^ 0x5a5a;
    return data;
}

class SaveCrashTest : public testing::Test {
protected:
    // A child of a process with a writer thread would have none, yet think it had one.
    void SetUp() override { SaveWriter::Shutdown(); }

    SceneFixture fixture;
};

TEST_F(SaveCrashTest, APlayerFileSavedInALoopAndKilledAtRandomAlwaysDecodesToAWrittenRecord) {
    ASSERT_TRUE(StoredDataController::SavePlayerData(NumberedRecord(0)));
    SaveWriter::Shutdown();
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> pause(0, 8000); // microseconds before the kill
    int32_t lastSeen = 0;
    int killsAfterASave = 0;
    for (int32_t round = 1; round <= 200; ++round) {
        int32_t first = round * 100'000; // each child numbers its records from its own range
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int32_t n = first;; ++n)
                StoredDataController::SavePlayerData(NumberedRecord(n));
        }
        ::usleep(useconds_t(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string bytes = golden::ReadFile(StoredDataController::PlayerDataPath());
        auto record = PlayerData::Decode(bytes);
        ASSERT_TRUE(record.Ok()) << "round " << round << ": " << record.Error();
        ASSERT_EQ(*record, NumberedRecord(record->numLives)) << "round " << round;
        ASSERT_GE(record->numLives, lastSeen) << "round " << round << ": an older file came back";
        killsAfterASave += record->numLives >= first;
        lastSeen = record->numLives;
    }
    EXPECT_GT(killsAfterASave, 0) << "no child lived long enough to save";
    std::cout << "[          ] " << killsAfterASave << " of 200 kills came after the child had saved\n";
}

TEST_F(SaveCrashTest, AProcessThatExitsCleanlyLeavesItsLastSave) {
    for (int32_t round = 1; round <= 20; ++round) {
        const int32_t last = round * 1'000 + 300;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves as fast as it can, so most wait behind one another, then leaves without a
            // flush of its own.
            for (int32_t n = round * 1'000; n <= last; ++n)
                StoredDataController::SavePlayerData(NumberedRecord(n));
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        auto record = PlayerData::Decode(golden::ReadFile(StoredDataController::PlayerDataPath()));
        ASSERT_TRUE(record.Ok()) << "round " << round << ": " << record.Error();
        EXPECT_EQ(*record, NumberedRecord(last)) << "round " << round;
    }
}

} // namespace
} // namespace quill
