/*
 * Pins the byte format of the save records. A table pairs each golden file with type-erased
 * functions for its record, so one loop can compare fresh encodings with the files and another can
 * decode the files and encode them back. The remaining tests build records in memory to cover null
 * strings, long arrays and negative values, and hand the decoders payloads they must turn down
 * with an exact message.
 */
#include "game/persistence/StoredRecords.h"

#include "GoldenRecords.h"
#include "NrbfTestSupport.h"
#include "game/persistence/NrbfReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace quill {
namespace {

using namespace nrbftest;
namespace fs = std::filesystem;

// Hides the record class behind two functions, so that records of unrelated types can share one
// table.
struct Golden {
    const char* file;
    std::function<std::string()> encode;
    std::function<std::string(std::string_view)> roundTrip; // decode, then encode again
};

// The first closure keeps its own copy of the record, so the temporary passed in may go away. The
// second needs no state: the record type alone picks the decoder.
template <class Record>
Golden Make(const char* file, Record record) {
    return {file, [record] { return record.Encode(); },
            [](std::string_view bytes) {
                auto decoded = Record::Decode(bytes);
                EXPECT_TRUE(decoded.Ok()) << decoded.Error();
                // A failed decode gives an empty string, so the caller's comparison fails as well
                // and the loop goes on to the next file.
                return decoded.Ok() ? decoded->Encode() : std::string();
            }};
}

std::vector<Golden> Goldens() {
    return {
        Make("player-fresh.data", golden::FreshPlayer()),
        Make("player-progress.data", golden::PlayerWithProgress()),
        Make("savedgame-second-slot-empty.data", golden::SavedGameSecondSlotEmpty()),
        Make("music.data", golden::Music()),
        Make("sfx.data", golden::Effects()),
        Make("achievement.data", golden::Achievements()),
    };
}

// QUILLRUN_UPDATE_GOLDEN=1 rewrites the files from the code; check the new bytes by hand.
TEST(StoredRecordsTest, EncodesEachRecordByteForByteAsTheGoldenFile) {
    // Being set is enough: a value of 0 or an empty one also turns the update on.
    bool update = std::getenv("QUILLRUN_UPDATE_GOLDEN") != nullptr;
    for (const Golden& golden : Goldens()) {
        fs::path path = golden::SavesFolder() / golden.file;
        std::string bytes = golden.encode();
        if (update) {
            fs::create_directories(path.parent_path());
            // The stream is a temporary that closes at the end of this statement, so the bytes are
            // on disk when ReadFile opens the file below.
            std::ofstream(path, std::ios::binary) << bytes;
        }
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(HexDump(bytes), HexDump(golden::ReadFile(path))) << golden.file;
        // A second encoding of the same captured record must match the first, which catches output
        // that depends on earlier calls.
        EXPECT_EQ(golden.encode(), bytes) << golden.file << ": encoding is not deterministic";
    }
}

TEST(StoredRecordsTest, GoldenFilesDecodeToTheirRecordsAndEncodeBackUnchanged) {
    for (const Golden& golden : Goldens()) {
        std::string bytes = golden::ReadFile(golden::SavesFolder() / golden.file);
        EXPECT_EQ(golden.roundTrip(bytes), bytes) << golden.file;
    }
    auto fresh = PlayerData::Decode(golden::ReadFile(golden::SavesFolder() / "player-fresh.data"));
    ASSERT_TRUE(fresh.Ok()) << fresh.Error();
    EXPECT_EQ(*fresh, golden::FreshPlayer());
    EXPECT_TRUE(fresh->completedLevels.empty());
    // A prize that was never earned is stored as the text of the minimum date, not as a null
    // string.
    EXPECT_TRUE(RoundTripDate::Parse(*fresh->lastEarnedPowerUpPrize)->IsMinValue());
}

TEST(StoredRecordsTest, RecordsRoundTripTheirValues) {
    PlayerData player = golden::PlayerWithProgress();
    player.numLives = -1;
    player.lastReviewPrompt.reset(); // a null string stays null
    // Growing the vector appends zeros, which gives a long array with many equal entries.
    player.completedLevels.resize(500);
    auto decodedPlayer = PlayerData::Decode(player.Encode());
    ASSERT_TRUE(decodedPlayer.Ok()) << decodedPlayer.Error();
    EXPECT_EQ(*decodedPlayer, player);

    SavedGameData saved = golden::SavedGameSecondSlotEmpty();
    saved.slotTwoPowerUp = 1;
    // 0.125 is a power of two and exact in a float, so plain equality is a fair test.
    saved.slotTwoPowerUpEarnAmount = 0.125f;
    EXPECT_EQ(*SavedGameData::Decode(saved.Encode()), saved);
    EXPECT_EQ(*AchievementData::Decode(golden::Achievements().Encode()), golden::Achievements());
    EXPECT_EQ(SFXData::Decode(SFXData{-0.0f}.Encode())->Volume, -0.0f);
}

TEST(StoredRecordsTest, ARecordOfAnotherClassOrShapeIsRefused) {
    std::string music = golden::Music().Encode();
    auto asEffects = SFXData::Decode(music);
    ASSERT_FALSE(asEffects.Ok());
    EXPECT_EQ(asEffects.Error(), "the root object is a MusicData, not a SFXData");

    // A PlayerData whose numLives is a Single, and one that lacks numReviewPrompts.
    NrbfClassWriter wrongType("PlayerData");
    // The other members are missing too, yet the expected error is about the type of numLives:
    // that member is judged before the gaps are noticed.
    wrongType.Add("numLives", 3.0f);
    auto wrong = PlayerData::Decode(wrongType.Finish());
    ASSERT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.Error(), "PlayerData.numLives is a Single, not Int32");

    const std::vector<int32_t> noLevels;
    // This text is no date. The error expected below still names the missing member, so the
    // string's content is not what gets the record refused.
    const std::optional<std::string> date("x");
    NrbfClassWriter partial("PlayerData");
    partial.Add("numLives", int32_t(3));
    partial.Add("completedLevels", noLevels);
    partial.Add("powerUps", noLevels);
    partial.Add("lastEarnedPowerUpPrize", date);
    partial.Add("lastReviewPrompt", date);
    auto missing = PlayerData::Decode(partial.Finish());
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error(), "PlayerData has no member numReviewPrompts");
}

} // namespace
} // namespace quill
