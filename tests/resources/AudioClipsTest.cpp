// The game's sound clips are generated files committed under resources/Audio: every clip the
// music and effects controllers load must be there, complete, and a Vorbis stream the decoder
// will take. The pages are walked and checked here directly, so no decoder is needed.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

// The resource is the name the game loads by, without root folder or extension. The flag chooses
// which limits on length and channels the clip has to meet.
struct ClipName {
    const char* resource;
    bool music;
};

// Every clip the game plays: the effects by their holders' names, the rockets by the resource
// pattern "Audio/SFX/firework_rocket_{0}" for 1 to 3, and the playlist.
const ClipName kClips[] = {
    {"Audio/SFX/LevelSuccess1", false},
    {"Audio/SFX/LevelSuccess2", false},
    {"Audio/SFX/LevelSuccess3", false},
    {"Audio/SFX/LevelFail2", false},
    {"Audio/SFX/ShapeExit", false},
    {"Audio/SFX/Electricty", false},
    {"Audio/SFX/ReadyGo", false},
    {"Audio/SFX/GameOver", false},
    {"Audio/SFX/ButtonClick", false},
    {"Audio/SFX/PowerUp1", false},
    {"Audio/SFX/Timer", false},
    {"Audio/SFX/Bell", false},
    {"Audio/SFX/LevelMeter", false},
    {"Audio/SFX/BossLevelMeter", false},
    {"Audio/SFX/TypingShort", false},
    {"Audio/SFX/WormHoleAlarm", false},
    {"Audio/SFX/WormHoleEnter", false},
    {"Audio/SFX/WormHoleExit", false},
    {"Audio/SFX/SunInOut", false},
    {"Audio/SFX/SunRotate", false},
    {"Audio/SFX/SunGradient", false},
    {"Audio/SFX/SunCoil", false},
    {"Audio/SFX/SunShake", false},
    {"Audio/SFX/SunFresnel", false},
    {"Audio/SFX/SunFresnelShort", false},
    {"Audio/SFX/SunShrink", false},
    {"Audio/SFX/PreExplosion", false},
    {"Audio/SFX/Explosion", false},
    {"Audio/SFX/PostExplosion2", false},
    {"Audio/SFX/PanelExplosion", false},
    {"Audio/SFX/FireWorks", false},
    {"Audio/SFX/firework_rocket_1", false},
    {"Audio/SFX/firework_rocket_2", false},
    {"Audio/SFX/firework_rocket_3", false},
    {"Audio/Music/NeonSkyline", true},
    {"Audio/Music/GridRunner", true},
    {"Audio/Music/SunriseCircuit", true},
    {"Audio/Music/QuadrantChase", true},
};

// The extension is joined to the name before the path is built, so it ends up on the last part:
// "Audio/SFX/Bell" becomes Audio/SFX/Bell.ogg under the resources folder.
fs::path ClipPath(const std::string& resource) { return fs::path(QUILLRUN_RESOURCES_DIR) / (resource + ".ogg"); }

uint32_t ReadLe32(const uint8_t* p) {
    // Each byte is widened before the shift, so the top one cannot run into the sign bit of an
    // int. The bytes 80 bb 00 00 in hex give 0xbb80, which is 48000. The caller must make sure
    // that four bytes can be read.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, initial value 0, taken
// over the page with its checksum field zeroed.
uint32_t PageCrc(const std::vector<uint8_t>& bytes, size_t begin, size_t end) {
    uint32_t crc = 0;
    for (size_t i = begin; i < end; ++i) {
        // Bytes 22 to 25 hold the checksum itself. Reading them as zero here leaves the caller's
        // buffer unchanged.
        const uint8_t byte = (i >= begin + 22 && i < begin + 26) ? 0 : bytes[i];
        crc ^= uint32_t(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            // The top bit is tested before it is shifted out; when it is set the polynomial is
            // folded in.
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
    }
    return crc;
}

// The header packets are kept as raw bytes, joined across pages, so they can be checked after the
// walk. The duration comes from the position on the last page and not from decoding.
struct VorbisStream {
    int channels = 0;
    uint32_t rate = 0;
    double seconds = 0;
    std::vector<std::vector<uint8_t>> headers; // the first three packets
};

// Walks every page of a single logical stream; an empty result carries the reason.
std::optional<VorbisStream> ReadStream(const std::vector<uint8_t>& bytes, std::string& error) {
    VorbisStream stream;
    // Lives outside the page loop because a packet may begin on one page and end on a later one.
    std::vector<uint8_t> packet;
    size_t at = 0;
    // The expected number is also the count of pages read so far, so zero means that this is the
    // first page.
    uint32_t serial = 0, expectedSequence = 0;
    bool ended = false;
    int64_t lastGranule = 0;
    while (at < bytes.size()) {
        // Anything after the final page is refused, including a second stream appended to the
        // first.
        if (ended) {
            error = "data after the end-of-stream page";
            return std::nullopt;
        }
        // The length is tested first, so the later reads stay inside the 27 bytes of the fixed
        // page header.
        if (bytes.size() - at < 27 || std::string(bytes.begin() + at, bytes.begin() + at + 4) != "OggS" ||
            bytes[at + 4] != 0) {
            error = "no Ogg page at byte " + std::to_string(at);
            return std::nullopt;
        }
        const uint8_t flags = bytes[at + 5];
        const size_t segments = bytes[at + 26];
        size_t bodySize = 0;
        // The bound keeps the read inside the file when the segment table itself is cut. The sum
        // is then too small, but the table alone already takes the end past the file, so the next
        // check still refuses the page.
        for (size_t s = 0; s < segments && at + 27 + s < bytes.size(); ++s) {
            bodySize += bytes[at + 27 + s];
        }
        const size_t end = at + 27 + segments + bodySize;
        if (end > bytes.size()) {
            error = "truncated page at byte " + std::to_string(at);
            return std::nullopt;
        }
        // Checked before the serial number, the sequence number and the packets are used.
        if (PageCrc(bytes, at, end) != ReadLe32(&bytes[at + 22])) {
            error = "bad checksum on page " + std::to_string(expectedSequence);
            return std::nullopt;
        }
        const uint32_t pageSerial = ReadLe32(&bytes[at + 14]);
        if (expectedSequence == 0) {
            serial = pageSerial;
        }
        // The begin flag must be set on the first page and on no other. One serial number and
        // unbroken numbering from 0 rule out mixed streams and lost pages.
        if (((flags & 0x02) != 0) != (expectedSequence == 0) || pageSerial != serial ||
            ReadLe32(&bytes[at + 18]) != expectedSequence) {
            error = "page " + std::to_string(expectedSequence) + " out of its stream";
            return std::nullopt;
        }
        size_t body = at + 27 + segments;
        for (size_t s = 0; s < segments; ++s) {
            const uint8_t lacing = bytes[at + 27 + s];
            // After three packets the rest is audio, which is stepped over without copying.
            if (stream.headers.size() < 3) {
                packet.insert(packet.end(), bytes.begin() + body, bytes.begin() + body + lacing);
                // A segment of 255 bytes means that the packet goes on, and a shorter one ends it.
                // A packet of 600 bytes is stored as 255, 255, 90, and one of 510 needs a closing
                // 0.
                if (lacing < 255) {
                    stream.headers.push_back(std::move(packet));
                    // A moved-from vector has no promised content, so it is emptied before the
                    // next packet is collected.
                    packet.clear();
                }
            }
            body += lacing;
        }
        // A 64-bit position stored low half first. Each page overwrites the last, so the final
        // page's value remains.
        lastGranule = int64_t(ReadLe32(&bytes[at + 6])) | int64_t(ReadLe32(&bytes[at + 10])) << 32;
        ended = (flags & 0x04) != 0;
        ++expectedSequence;
        at = end;
    }
    // Catches a file cut exactly between two pages, where each remaining page is intact. An empty
    // file ends here too, since the loop does not run.
    if (!ended) {
        error = "no end-of-stream page: the file is cut short";
        return std::nullopt;
    }
    if (stream.headers.size() < 3) {
        error = "fewer than three Vorbis headers";
        return std::nullopt;
    }
    const std::vector<uint8_t>& id = stream.headers[0];
    // The size comes first, so the reads at 7 and 29 are within the packet. The escape ends after
    // 01 because v is not a hex digit.
    if (id.size() != 30 || std::string(id.begin(), id.begin() + 7) != "\x01vorbis" || ReadLe32(&id[7]) != 0 ||
        id[29] != 1) {
        error = "no Vorbis identification header";
        return std::nullopt;
    }
    // The comment header has type 3 and the setup header type 5, and they must come in this order.
    for (const auto& [index, type] : {std::pair{1, '\x03'}, std::pair{2, '\x05'}}) {
        const auto& header = stream.headers[index];
        if (header.size() < 7 || header[0] != uint8_t(type) ||
            std::string(header.begin() + 1, header.begin() + 7) != "vorbis") {
            error = "Vorbis header " + std::to_string(index) + " missing";
            return std::nullopt;
        }
    }
    stream.channels = id[11];
    stream.rate = ReadLe32(&id[12]);
    // A rate of zero gives zero seconds instead of a division by zero, and the caller's check of
    // the rate then fails. At 48000, a final position of 2880000 is 60 seconds.
    stream.seconds = stream.rate ? double(lastGranule) / stream.rate : 0;
    return stream;
}

// A file that cannot be opened gives an empty vector and no error, so callers check the path or
// the result. Binary mode keeps the bytes from being translated as text.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AudioClipsTest, EveryClipIsACompleteVorbisStream) {
    for (const ClipName& clip : kClips) {
        // Adds the clip's name to each failure below, which would otherwise not say which file it
        // concerns.
        SCOPED_TRACE(clip.resource);
        const fs::path path = ClipPath(clip.resource);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        std::string error;
        const auto stream = ReadStream(ReadFile(path), error);
        // A missing or broken clip ends the whole test at once, while the limits below let the
        // loop go on to the next clip.
        ASSERT_TRUE(stream) << error;
        EXPECT_TRUE(stream->rate == 48000 || stream->rate == 44100) << stream->rate;
        if (clip.music) {
            // The playlist cross-fades over the last five seconds: a track must be well longer.
            EXPECT_EQ(stream->channels, 2);
            EXPECT_GE(stream->seconds, 60.0);
            EXPECT_LE(stream->seconds, 120.0);
        } else {
            EXPECT_TRUE(stream->channels == 1 || stream->channels == 2) << stream->channels;
            EXPECT_GT(stream->seconds, 0.02);
            EXPECT_LT(stream->seconds, 10.0);
        }
    }
}

// A clip the generator renamed would sit unused while the game's name finds nothing.
TEST(AudioClipsTest, NoClipOutsideTheGamesList) {
    std::set<fs::path> known;
    for (const ClipName& clip : kClips) {
        known.insert(ClipPath(clip.resource));
    }
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUILLRUN_RESOURCES_DIR) / "Audio")) {
        if (entry.is_regular_file() && entry.path().extension() == ".ogg") {
            // Paths are compared as written. Both sides start from the same resources folder, so
            // equal files have equal paths, and a difference in letter case counts as unknown.
            EXPECT_TRUE(known.count(entry.path())) << entry.path() << " is not a clip the game plays";
        }
    }
}

// The reader itself must refuse what a broken commit would leave: a cut file, a flipped byte,
// something that is not Ogg at all.
TEST(AudioClipsTest, ReaderRejectsDamagedStreams) {
    const std::vector<uint8_t> good = ReadFile(ClipPath("Audio/SFX/ButtonClick"));
    ASSERT_FALSE(good.empty());
    std::string error;
    // The undamaged clip must pass first, so that the refusals below can be put down to the
    // damage.
    ASSERT_TRUE(ReadStream(good, error)) << error;

    std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() * 2 / 3);
    std::vector<uint8_t> flipped = good;
    // One changed bit leaves the length as it was, so this case does not depend on the file being
    // short.
    flipped[flipped.size() / 2] ^= 0x10;
    // These 32 bytes are more than a page header needs, so it is the missing OggS mark and not the
    // length that refuses them.
    const std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W',  'A',  'V', 'E', 'f', 'm', 't', ' ',
                                       16,  0,   0,   0,   1,    0, 1, 0, 0x80, 0xbb, 0,   0,   0,   0,   0,   0};
    for (const auto& damaged : {cut, flipped, wave}) {
        EXPECT_FALSE(ReadStream(damaged, error));
        EXPECT_FALSE(error.empty());
        // Emptied so that each damaged input has to supply its own reason and cannot pass on the
        // text of the one before.
        error.clear();
    }
}

} // namespace
} // namespace quill
