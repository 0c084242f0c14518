// The clip recording's byte format: what is written reads back the same, and a foreign, cut or
// hostile file is refused with one reason and nothing reserved on its say-so.
#include "engine/render/ClipFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quill {
namespace {

using Clip = ClipRecording;

// Two frames: a still outline in both (referenced, not repeated), a moving dot, a closed triangle.
Clip TwoFrames() {
    Clip clip;
    clip.framesPerSecond = 30;
    clip.styles = {{{255, 200, 0, 255}, {255, 100, 0, 180}, 32}, {{10, 20, 30, 40}, {50, 60, 70, 80}, 65535}};
    clip.points = {{-4000, 3000}, {4000, -3000}, {0, 0}, {12, -12}, {100, 0}, {0, 100}, {-100, -32768}};
    clip.outlines = {{0, 2, false}, {2, 1, false}, {3, 1, false}, {4, 3, true}};
    clip.strokes = {{0, 0}, {1, 1}, {0, 0}, {3, 1}, {2, 1}};
    clip.frames = {{0, 2}, {2, 3}};
    return clip;
}

std::string Patched(std::string bytes, size_t at, uint32_t value, size_t size = 4) {
    for (size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(ClipFileTest, AWrittenClipReadsBackFrameForFrame) {
    const Clip clip = TwoFrames();
    const std::string bytes = ClipFile::Write(clip);
    Result<Clip> read = ClipFile::Read(bytes);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->framesPerSecond, 30u);
    ASSERT_EQ(read->styles.size(), clip.styles.size());
    for (size_t i = 0; i < clip.styles.size(); ++i)
        EXPECT_EQ(read->styles[i], clip.styles[i]);
    EXPECT_EQ(read->points, clip.points);
    ASSERT_EQ(read->frames.size(), 2u);
    // Every stroke of every frame: the same outline (points and closure) in the same style.
    for (size_t f = 0; f < clip.frames.size(); ++f) {
        ASSERT_EQ(read->frames[f].strokeCount, clip.frames[f].strokeCount);
        for (uint32_t s = 0; s < clip.frames[f].strokeCount; ++s) {
            const Clip::Stroke& want = clip.strokes[clip.frames[f].firstStroke + s];
            const Clip::Stroke& got = read->strokes[read->frames[f].firstStroke + s];
            EXPECT_EQ(got.outline, want.outline);
            EXPECT_EQ(got.style, want.style);
            EXPECT_EQ(read->outlines[got.outline].pointCount, clip.outlines[want.outline].pointCount);
            EXPECT_EQ(read->outlines[got.outline].closed, clip.outlines[want.outline].closed);
            EXPECT_EQ(read->outlines[got.outline].firstPoint, clip.outlines[want.outline].firstPoint);
        }
    }
    EXPECT_EQ(ClipFile::Write(*read), bytes) << "reading keeps everything writing wrote";
}

TEST(ClipFileTest, AnEmptyClipRoundTrips) {
    Result<Clip> read = ClipFile::Read(ClipFile::Write(Clip{}));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_TRUE(read->frames.empty());
}

TEST(ClipFileTest, ForeignCutAndHostileFilesAreRefusedWithOneReason) {
    const std::string good = ClipFile::Write(TwoFrames());
    // Header offsets: magic 0, version 4, frame rate 6, then the counts of styles 8, outlines 12,
    // points 16, strokes 20, frames 24; the styles start at 28.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a clip file"},
        {"foreign", "GIF89a" + good.substr(6), "not a clip file"},
        {"newer version", Patched(good, 4, 2, 2), "version 2"},
        {"no frame rate", Patched(good, 6, 0, 2), "frame rate"},
        {"header cut", good.substr(0, 20), "header is cut"},
        {"huge style count", Patched(good, 8, 0xFFFFFFFFu), "beyond its limit"},
        {"huge point count", Patched(good, 16, ClipFile::MaxPoints), "shorter than its counts"},
        {"huge frame count", Patched(good, 24, 0x7FFFFFFFu), "beyond its limit"},
        {"outlines past the points", Patched(good, 16, 6), "more points than the file"},
        {"strokes past the frames", Patched(good, 20, 4), "more strokes than the file"},
        {"a stroke off the styles", Patched(good, good.size() - 1, 7, 1), "style that is not there"},
        {"a stroke off the outlines", Patched(good, good.size() - 2, 20, 1), "outline that is not there"},
        {"trailing bytes", good + "x", "past its last frame"},
    };
    for (const Case& c : cases) {
        Result<Clip> read = ClipFile::Read(c.bytes);
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.Error().find(c.reason), std::string::npos) << c.name << ": " << read.Error();
        EXPECT_EQ(read.Error().find('\n'), std::string::npos) << c.name;
    }
    // Cut anywhere, the file is refused (never read past its end: the sanitizers watch).
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(ClipFile::Read(good.substr(0, length))) << length;
}

TEST(ClipFileTest, MalformedVarintsAreRefused) {
    const std::string good = ClipFile::Write(TwoFrames());
    // The first outline's size varint sits right after the styles: make it run on for six bytes.
    const size_t outlinesAt = 28 + 2 * 10;
    std::string endless = good;
    endless.replace(outlinesAt, 1, std::string(6, '\xFF'));
    EXPECT_FALSE(ClipFile::Read(endless));
    std::string empty = good;
    empty[outlinesAt] = 0; // no points, not closed
    Result<Clip> read = ClipFile::Read(empty);
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error().find("no points"), std::string::npos) << read.Error();
}

} // namespace
} // namespace quill
