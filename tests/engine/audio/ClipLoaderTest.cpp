// Clips decoded on the loader's worker: they join the cache, come out the same however far the
// worker has got, and bad or missing files behave as AudioClip::Load's do.
#include "AudioTestRig.h"

#include "engine/audio/ClipLoader.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr int ClipCount = 12;

class ClipLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(root.Path());
        fs::create_directories(root.Path() / "Audio" / "SFX");
        // Each clip its own level and length, so a mix-up shows.
        for (int i = 0; i < ClipCount; ++i) {
            const std::vector<float> tone = Sine(0.05f * static_cast<float>(i + 1), 440.0f, 0.2f + 0.05f * i, 48000);
            ASSERT_TRUE(WriteOggFile(root.Path() / "Audio" / "SFX" / (Name(i) + ".ogg"), tone, 48000));
        }
    }
    void TearDown() override { Resources::SetRoot({}); }

    static std::string Name(int i) { return "Tone" + std::to_string(i); }
    static std::string Resource(int i) { return "Audio/SFX/" + Name(i); }

    TempFolder root;
    Scene scene; // a fresh clip cache
};

TEST_F(ClipLoaderTest, ClipsComeInOnTheWorkerAndJoinTheCache) {
    ClipLoader loader;
    std::vector<ClipLoader::Ticket> tickets;
    for (int i = 0; i < ClipCount; ++i)
        tickets.push_back(loader.Request(Resource(i)));
    EXPECT_EQ(loader.Untaken(), static_cast<size_t>(ClipCount));
    // The worker takes them in order, so the last one ready means all are.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!loader.IsReady(tickets.back()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < ClipCount; ++i) {
        ASSERT_TRUE(loader.IsReady(tickets[static_cast<size_t>(i)])) << i;
        auto clip = loader.Take(tickets[static_cast<size_t>(i)]);
        ASSERT_TRUE(clip) << i;
        EXPECT_EQ(clip->Name(), Resource(i));
        EXPECT_NEAR(clip->Length(), 0.2f + 0.05f * i, 1e-4f) << i;
        EXPECT_EQ(AudioClip::Load(Resource(i)), clip) << "shared through the cache, not decoded again";
    }
    EXPECT_EQ(loader.Untaken(), 0u);
    // A clip in the cache already is ready at once, and is that clip.
    const ClipLoader::Ticket again = loader.Request(Resource(3));
    EXPECT_TRUE(loader.IsReady(again));
    EXPECT_EQ(loader.Take(again), AudioClip::Load(Resource(3)));
}

TEST_F(ClipLoaderTest, TakingAClipBeforeTheWorkerHasItGivesTheSameClipAtOnce) {
    std::vector<std::vector<float>> expected;
    for (int i = 0; i < ClipCount; ++i)
        expected.push_back(AudioClip::Load(Resource(i))->Samples()); // decoded the ordinary way
    ASSERT_EQ(AudioClip::UnloadUnused(), ClipCount) << "the loader starts from an empty cache";
    ClipLoader loader;
    std::vector<ClipLoader::Ticket> tickets;
    for (int i = 0; i < ClipCount; ++i)
        tickets.push_back(loader.Request(Resource(i)));
    // Last first: most likely the worker has not begun it; then the first, which it may be in.
    for (int i : {ClipCount - 1, 0, ClipCount / 2}) {
        auto clip = loader.Take(tickets[static_cast<size_t>(i)]);
        ASSERT_TRUE(clip) << i;
        EXPECT_EQ(clip->Samples(), expected[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(ClipLoaderTest, MissingAndBrokenClipsLogOnceAndGiveNothing) {
    std::ofstream(root.Path() / "Audio" / "SFX" / "Broken.ogg") << "OggS and then nothing of the kind";
    LogCapture log;
    ClipLoader loader;
    const ClipLoader::Ticket missing = loader.Request("Audio/SFX/Missing");
    const ClipLoader::Ticket broken = loader.Request("Audio/SFX/Broken");
    EXPECT_TRUE(loader.IsReady(missing)) << "nothing to decode";
    EXPECT_EQ(loader.Take(missing), nullptr);
    EXPECT_EQ(loader.Take(broken), nullptr);
    EXPECT_EQ(log.Count("\"Audio/SFX/Missing\" was not found"), 1);
    EXPECT_EQ(log.Count("\"Audio/SFX/Broken\" cannot be decoded"), 1);
    // The failures are remembered as AudioClip::Load remembers its own: no second line.
    EXPECT_EQ(AudioClip::Load("Audio/SFX/Missing"), nullptr);
    EXPECT_EQ(AudioClip::Load("Audio/SFX/Broken"), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(ClipLoaderTest, ALoaderGoesAwayWithClipsStillQueued) {
    for (int round = 0; round < 3; ++round) {
        ClipLoader loader;
        for (int i = 0; i < ClipCount; ++i)
            loader.Request(Resource(i));
        if (round == 1)
            loader.Take(0);
    } // each waits for the clip its worker is on and drops the rest
    ClipLoader unused;
}

} // namespace
} // namespace quill
