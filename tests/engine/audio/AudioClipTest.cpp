// Clips by resource name: WAV and Ogg Vorbis, decoded once or streamed, and what bad files do.
#include "AudioTestRig.h"

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace quill {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream does not make them and its failed open
// would go unnoticed here. Binary mode keeps the bytes as they are on platforms that translate
// line ends. The stream is a temporary, so the file is flushed and closed when the statement ends,
// before a test loads it.
void WriteBytes(const fs::path& file, std::span<const uint8_t> bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A WAV file of `channels` × `bits` with a format `tag`, holding `data` as its sample bytes.
std::vector<uint8_t> WavBytes(uint16_t tag, int channels, int bits, int rate, std::vector<uint8_t> data) {
    // With no samples, EncodeWav gives a bare header, so the fields can be patched at fixed
    // offsets and the data appended at the end.
    std::vector<uint8_t> bytes = EncodeWav({}, 1, rate); // the header's shape, then patched
    auto put16 = [&](size_t at, int value) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    put16(20, tag);
    put16(22, channels);
    // The block size is in whole bytes: 2 channels of 16 bits give 4, while the 4-bit mono ADPCM
    // case gives 4 / 8 = 0.
    put16(32, channels * bits / 8);
    put16(34, bits);
    put32(40, static_cast<uint32_t>(data.size()));
    // The RIFF size leaves out its own 8-byte prefix, so the 44-byte header counts as 36.
    put32(4, static_cast<uint32_t>(36 + data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Points the resource root at a temporary folder for each test. TearDown runs before the fixture's
// members are destroyed, so the root is replaced while the folder object still exists.
class AudioClipTest : public testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(root.Path()); }
    void TearDown() override { Resources::SetRoot({}); }

    // The folders here must match the "Audio/SFX/" prefix of the names given to Load, which leave
    // out the file extension.
    fs::path Sfx(const std::string& file) const { return root.Path() / "Audio" / "SFX" / file; }

    TempFolder root;
};

TEST_F(AudioClipTest, WavEncodingsDecodeToTheSameSamples) {
    struct Case {
        const char* name;
        uint16_t tag;
        int bits;
        std::vector<uint8_t> data; // +0.5 then -0.5, mono
    };
    float half = 0.5f, minusHalf = -0.5f;
    // The floats are copied in host byte order, which matches the WAV layout on a little-endian
    // machine.
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minusHalf, 4);
    // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5. The wider
    // integers are signed and little-endian: 0x4000 gives 16384 / 32768 = 0.5 and 0xC000 gives
    // -0.5, with the same top bytes at 24 and 32 bits.
    const std::vector<Case> cases = {
        {"8-bit", 1, 8, {192, 64}},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0xC0}},
        {"24-bit", 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}},
        {"32-bit", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}},
        {"float", 3, 32, floats},
    };
    for (const Case& c : cases) {
        Result<DecodedAudio> decoded = DecodeWav(WavBytes(c.tag, 1, c.bits, 22050, c.data));
        ASSERT_TRUE(decoded) << c.name << ": " << decoded.Error();
        EXPECT_EQ(decoded->sampleRate, 22050) << c.name;
        ASSERT_EQ(decoded->samples.size(), 2u) << c.name;
        EXPECT_FLOAT_EQ(decoded->samples[0], 0.5f) << c.name;
        EXPECT_FLOAT_EQ(decoded->samples[1], -0.5f) << c.name;
    }
}

TEST_F(AudioClipTest, BrokenWavFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = WavBytes(1, 2, 16, 48000, std::vector<uint8_t>(8));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Cutting at byte 30 leaves 10 of the 16 format bytes, which start at byte 20. The good file's
    // block size is 4, so 3 contradicts its 2 channels of 16 bits. Clearing byte 22 turns the
    // channel count from 2 to 0.
    std::vector<uint8_t> wrongAlign = good, noChannels = good, truncated(good.begin(), good.begin() + 30);
    wrongAlign[32] = 3;
    noChannels[22] = 0;
    // The text is 12 bytes, as long as a RIFF/WAVE header, so it has to fail on content and not on
    // length. The ADPCM file also has a block size of 0, yet the format is the reason expected, so
    // the order of the decoder's checks matters here.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
        {"truncated format", truncated, "format chunk is too short"},
        {"block size", wrongAlign, "block size"},
        {"no channels", noChannels, "out of range"},
        {"ADPCM", WavBytes(2, 1, 4, 48000, std::vector<uint8_t>(8)), "not PCM"},
        {"no samples", WavBytes(1, 1, 16, 48000, {}), "no samples"},
    };
    for (const Case& c : cases) {
        Result<DecodedAudio> decoded = DecodeWav(c.bytes);
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_NE(decoded.Error().find(c.reason), std::string::npos) << c.name << ": " << decoded.Error();
    }
}

TEST_F(AudioClipTest, ClipsLoadByResourceNameOnceAndShared) {
    // 24 kHz mono: the clip is resampled to the mix's 48 kHz stereo and keeps its length.
    const std::vector<float> tone = Sine(0.5f, 300.0f, 0.25f, 24000);
    WriteBytes(Sfx("firework_rocket_1.wav"), EncodeWav(tone, 1, 24000));
    auto clip = AudioClip::Load("Audio/SFX/firework_rocket_1");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->IsStreamed());
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-6f);
    // 0.25 s is 6000 frames at 24 kHz and 12000 at 48 kHz.
    EXPECT_EQ(clip->Frames(), 12000);
    // Indexes 200 and 201 are the left and right samples of frame 100.
    EXPECT_EQ(clip->Samples()[200], clip->Samples()[201]) << "mono plays on both sides";
    // The first clip is still held, so the second load must return the same object and not an
    // equal copy.
    EXPECT_EQ(AudioClip::Load("Audio/SFX/firework_rocket_1"), clip);

    AudioRig rig;
    rig.source->PlayOneShot(clip);
    rig.Frames(1);
    // A game frame of 1/60 s holds five whole cycles of 300 Hz, so the RMS is the amplitude over
    // the root of 2, about 0.354.
    EXPECT_NEAR(Rms(rig.Last()), 0.5f / std::sqrt(2.0f), 0.01f);
}

TEST_F(AudioClipTest, MissingAndCorruptClipsLogOneLineAndStaySilent) {
    // The bytes begin with the Ogg page mark but are far too short for a page, and they are not
    // RIFF either, so both broken files fail in decoding.
    const std::vector<uint8_t> noise = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    WriteBytes(Sfx("Broken.ogg"), noise);
    WriteBytes(Sfx("Broken2.wav"), noise);
    LogCapture log;
    AudioRig rig;
    for (const char* name : {"Audio/SFX/Missing", "Audio/SFX/Broken", "Audio/SFX/Broken2"}) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto clip = AudioClip::Load(name);
            EXPECT_FALSE(clip) << name;
            // The clip is null here, and PlayOneShot has to accept that without starting a voice.
            rig.source->PlayOneShot(clip);
        }
        // The quotes are part of the search: without the closing one, "Broken" would also match
        // the line about "Broken2".
        EXPECT_EQ(log.Count(std::string("\"") + name + "\""), 1) << name;
    }
    // A streamed load of the same name logs a line of its own, which takes the count below from
    // one to two.
    EXPECT_EQ(AudioClip::Load("Audio/SFX/Broken", AudioClip::LoadEnum::Stream), nullptr);
    EXPECT_EQ(log.Count("\"Audio/SFX/Broken\" cannot be decoded: it is not Ogg Vorbis"), 2);
    rig.Frames(2);
    EXPECT_EQ(Rms(rig.All()), 0.0f);
}

TEST_F(AudioClipTest, AStreamedOggPlaysToItsEndAndReportsIt) {
    // 1.5 s at 44.1 kHz: streamed through the resampler, longer than the ring ahead of it.
    const std::vector<float> tone = Sine(0.4f, 330.0f, 1.5f, 44100);
    const fs::path file = root.Path() / "Audio" / "Music" / "Theme.ogg";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(WriteOggFile(file, tone, 44100));

    auto clip = AudioClip::Load("Audio/Music/Theme", AudioClip::LoadEnum::Stream);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_TRUE(clip->Samples().empty()) << "not decoded into memory";
    EXPECT_NEAR(clip->Length(), 1.5f, 1e-4f);

    AudioSystemOptions options;
    // The stream reads 0.25 s ahead, a sixth of the clip, so it has to be refilled during
    // playback.
    options.streamAheadSeconds = 0.25;
    AudioRig rig(options);
    rig.source->outputGroup = "MusicSub1";
    rig.source->clip = clip;
    rig.source->Play();
    int frames = 0;
    float timeNearEnd = 0.0f;
    // The cap of 200 frames ends the loop if the player never reports its end.
    while (rig.source->IsPlaying() && frames < 200) {
        // The time is read before the tick, so the last value kept is the one after 89 frames;
        // once the 90th has run, the loop ends.
        timeNearEnd = rig.source->Time();
        rig.Frames(1);
        ++frames;
        if (frames == 45) {
            EXPECT_NEAR(Rms(rig.Last()), 0.4f / std::sqrt(2.0f), 0.03f) << "the tone, half way";
        }
    }
    EXPECT_EQ(frames, 90) << "1.5 s is 90 frames";
    EXPECT_NEAR(timeNearEnd, 89.0f / 60.0f, 1e-3f);
    rig.Frames(1);
    EXPECT_EQ(Rms(rig.Last()), 0.0f);

    // The same file decoded whole gives the same length, and the stream can be played again.
    auto decoded = AudioClip::Load("Audio/Music/Theme");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Frames(), clip->Frames());
    // The stream has run to its end, so this Play has to start it from the beginning again. The
    // full tone has an RMS of about 0.283, well above the 0.2 asked for below.
    rig.source->Play();
    rig.Frames(2);
    EXPECT_TRUE(rig.source->IsPlaying());
    EXPECT_GT(Rms(rig.Last()), 0.2f);
}

TEST_F(AudioClipTest, TheWavWriterWritesAStandardHeader) {
    const fs::path file = root.Path() / "out.wav";
    {
        // The inner scope destroys the writer before the file is read back. Append counts stereo
        // frames, so the six floats are passed as 3.
        auto writer = WavWriter::Create(file);
        ASSERT_TRUE(writer) << writer.Error();
        const std::vector<float> frames = {0.5f, -0.5f, 1.5f, -2.0f, 0.0f, 0.25f};
        (*writer)->Append(frames.data(), 3);
        EXPECT_TRUE((*writer)->Close());
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 12u);
    auto read32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    auto read16 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The file is 56 bytes, and the RIFF size is that less 8.
    EXPECT_EQ(read32(4), 36 + 12);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(read32(16), 16);
    EXPECT_EQ(read16(20), 1) << "PCM";
    EXPECT_EQ(read16(22), 2);
    EXPECT_EQ(read32(24), 48000);
    EXPECT_EQ(read32(28), 48000 * 4);
    EXPECT_EQ(read16(32), 4);
    EXPECT_EQ(read16(34), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(read32(40), 12);
    Result<DecodedAudio> back = DecodeWav(bytes);
    ASSERT_TRUE(back);
    const std::vector<float> expected = {0.5f, -0.5f, 1.0f, -1.0f, 0.0f, 0.25f}; // clamped to full scale
    // The tolerance is one 16-bit step: full scale is stored as at most 32767, which reads back as
    // 32767 / 32768, one step below 1.0.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(back->samples[i], expected[i], 1.0f / 32768) << i;
}

} // namespace
} // namespace quill
