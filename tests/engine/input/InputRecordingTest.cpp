// The input stream of replays: every kind of frame reads back as it was written, a minute of
// tracing stays small, a malformed stream stops where it breaks, the tick clock keeps a steady
// display rate as one value, and a recorder's game sees exactly what its replay will give.
#include "engine/input/InputRecording.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quill {
namespace {

// Copies the listed fingers into the front of the frame and counts them as it goes. There is no
// bound check, so the list must fit the frame's finger array. Back presses and trips keep their
// defaults.
RecordedFrame Fingers(std::initializer_list<RecordedFinger> fingers, uint32_t ticks = FrameTicks::FixedStep) {
    RecordedFrame frame;
    frame.ticks = ticks;
    for (const RecordedFinger& finger : fingers)
        frame.fingers[frame.fingerCount++] = finger;
    return frame;
}

bool Same(const RecordedFrame& a, const RecordedFrame& b) {
    // The counts have to agree before the loop, which reads both finger arrays up to the count of
    // a. Entries beyond the count are leftovers and are not compared.
    if (a.ticks != b.ticks || a.backPresses != b.backPresses || a.trips != b.trips || a.fingerCount != b.fingerCount)
        return false;
    for (size_t i = 0; i < a.fingerCount; ++i)
        if (a.fingers[i].fingerId != b.fingers[i].fingerId || a.fingers[i].x != b.fingers[i].x ||
            a.fingers[i].y != b.fingers[i].y)
            return false;
    return true;
}

// Writes the frames with a limit of 1 MiB, far above what the tests here need, so a refused frame
// counts as a failure. It also checks the writer's own counters against the frames given and the
// bytes produced.
std::string Encode(const std::vector<RecordedFrame>& frames) {
    InputStreamWriter writer(1 << 20);
    for (const RecordedFrame& frame : frames)
        EXPECT_TRUE(writer.Append(frame));
    EXPECT_EQ(writer.Frames(), frames.size());
    EXPECT_EQ(writer.ByteCount(), writer.Bytes().size());
    return writer.Bytes();
}

void ExpectReadsBack(const std::vector<RecordedFrame>& frames, const char* name) {
    const std::string bytes = Encode(frames);
    // The reader is told the frame count separately, because the bytes alone do not say how many
    // frames were meant.
    InputStreamReader reader(bytes, static_cast<uint32_t>(frames.size()));
    RecordedFrame frame;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(reader.Next(frame)) << name << ": frame " << i + 1 << " " << reader.Error();
        EXPECT_TRUE(Same(frame, frames[i])) << name << ": frame " << i + 1;
    }
    // One more read has to fail. Next returns false both at the end and on a fault, so AtCleanEnd
    // is needed to tell the two apart.
    EXPECT_FALSE(reader.Next(frame)) << name;
    EXPECT_TRUE(reader.AtCleanEnd()) << name << ": " << reader.Error();
}

// A finger tracing a circle at a steady speed with a small wobble, in quarter units.
std::vector<RecordedFrame> Tracing(int frames) {
    std::vector<RecordedFrame> out;
    for (int i = 0; i < frames; ++i) {
        const double t = i / 60.0;
        // At 60 frames a second the finger moves about 1200 / 60 = 20 steps a frame, plus the
        // wobble, so successive frames differ by small amounts. Frame 0 is at (3200, 3806).
        const auto x = static_cast<int32_t>(std::lround(2000 + 1200 * std::cos(t) + 6 * std::sin(9 * t)));
        const auto y = static_cast<int32_t>(std::lround(3800 + 1200 * std::sin(t) + 6 * std::cos(7 * t)));
        out.push_back(Fingers({{0, x, y}}));
    }
    return out;
}

// A source with fingers at positions off the grid.
class RawFingers : public InputSource {
public:
    std::vector<Finger> down;
    int presses = 0;
    void ReadFingers(std::vector<Finger>& out) override { out = down; }
    // Hands over the presses and resets them to zero, so a second call in the same frame gives
    // none.
    int TakeBackPresses() override { return std::exchange(presses, 0); }
};

TEST(InputRecordingTest, EveryKindOfFrameReadsBackAsItWasWritten) {
    struct Case {
        const char* name;
        std::vector<RecordedFrame> frames;
    };
    RecordedFrame back = Fingers({{0, 40, 50}});
    back.backPresses = 2;
    RecordedFrame away = Fingers({});
    // Both flags are set in one frame, as when the game leaves and returns between two frames.
    away.trips = WentToBackground | CameToForeground;
    // Long runs of equal frames make the writer hold, and the reader has to give back the exact
    // number of them.
    std::vector<RecordedFrame> held(300, Fingers({{0, 4000, -12}}));
    std::vector<RecordedFrame> idle(200, Fingers({}));
    const Case cases[] = {
        {"nothing down for 200 frames (two hold codes)", idle},
        {"a finger held still for 300 frames", held},
        {"a smooth trace (glides)", Tracing(240)},
        {"jumps beyond a glide", {Fingers({{0, 0, 0}}), Fingers({{0, 900, -700}}), Fingers({{0, -20000, 3}})}},
        {"fingers down and up, ids that change",
         {Fingers({{0, 1, 1}}), Fingers({{0, 1, 1}, {7, 500, 600}}), Fingers({{7, 505, 590}}),
          Fingers({{-3, 505, 590}}), Fingers({})}},
        {"ten fingers moving",
         {Fingers({{0, 0, 0},
                   {1, 10, 0},
                   {2, 20, 0},
                   {3, 30, 0},
                   {4, 40, 0},
                   {5, 50, 0},
                   {6, 60, 0},
                   {7, 70, 0},
                   {8, 80, 0},
                   {9, 90, 0}}),
          Fingers({{0, 1, 0},
                   {1, 12, 0},
                   {2, 23, 0},
                   {3, 34, 0},
                   {4, 45, 0},
                   {5, 56, 0},
                   {6, 67, 0},
                   {7, 78, 0},
                   {8, 89, 0},
                   {9, 99, 0}})}},
        {"frame times that change",
         {Fingers({}, 16), Fingers({}, 17), Fingers({}, 96), Fingers({}, 0), Fingers({}, 16)}},
        {"back presses and trips", {Fingers({{0, 40, 50}}), back, away, Fingers({{0, 40, 50}})}},
    };
    for (const Case& c : cases)
        ExpectReadsBack(c.frames, c.name);
}

TEST(InputRecordingTest, AMinuteOfTracingCostsUnderTenKilobytesAndAStillMinuteAlmostNothing) {
    const size_t tracing = Encode(Tracing(3600)).size();
    // 10240 bytes over 3600 frames is about 2.8 bytes a frame, which leaves no room for storing
    // full positions each time.
    EXPECT_LT(tracing, 10u * 1024) << tracing << " bytes";
    const size_t still = Encode(std::vector<RecordedFrame>(3600, Fingers({{0, 100, 100}}))).size();
    // 40 bytes for 3600 frames means one byte has to stand for 90 or more still frames on average.
    EXPECT_LE(still, 40u) << still << " bytes";
}

TEST(InputRecordingTest, TheWriterStopsAtItsLimitAndKeepsWhatItHas) {
    InputStreamWriter writer(2048);
    size_t appended = 0;
    std::vector<RecordedFrame> jumps;
    // x alternates between 0 and 100000, so no frame equals the one before it and none can be
    // folded into a hold. That fills the 2048 bytes long before 2000 frames.
    for (int i = 0; i < 2000; ++i)
        jumps.push_back(Fingers({{0, (i % 2) * 100000, (i % 3) * 90000}}));
    for (const RecordedFrame& frame : jumps)
        appended += writer.Append(frame) ? 1 : 0;
    EXPECT_LT(appended, jumps.size());
    EXPECT_LE(writer.ByteCount(), 2048u);
    // A refused frame must not be counted, or a reader given this count would look for input that
    // was never written.
    EXPECT_EQ(writer.Frames(), appended);
    const std::string bytes = writer.Bytes();
    InputStreamReader reader(bytes, writer.Frames());
    RecordedFrame frame;
    while (reader.Next(frame)) {
    }
    // A clean end shows that the writer stopped between frames and left no half-written one
    // behind.
    EXPECT_TRUE(reader.AtCleanEnd()) << reader.Error();
}

TEST(InputRecordingTest, ARecorderIsFullBeforeTheFrameThatWouldNotFitAndStillPassesInputOn) {
    RawFingers raw;
    // The limit is only a little more than the largest single frame, so the recorder fills up well
    // within the 200 passes.
    InputRecorder recorder(InputStreamWriter::LargestFrameBytes + 64);
    recorder.SetInner(&raw);
    std::vector<InputSource::Finger> down;
    uint32_t framesWhenFull = 0;
    for (int i = 0; i < 200 && !recorder.IsFull(); ++i) {
        raw.down = {{0, {static_cast<float>((i % 2) * 700), static_cast<float>((i % 3) * 900)}}};
        recorder.BeginFrame(FrameTicks::FixedStep, 0, 1.0f);
        // Taken between BeginFrame and EndFrame. If the pass that finds the recorder full still
        // added its frame in EndFrame, the count compared after the loop would be one higher.
        framesWhenFull = recorder.FramesRecorded();
        recorder.ReadFingers(down);
        recorder.EndFrame();
    }
    ASSERT_TRUE(recorder.IsFull());
    EXPECT_EQ(recorder.FramesRecorded(), framesWhenFull) << "the frame begun full is not recorded";
    EXPECT_GT(framesWhenFull, 0u);
    // This is the result of the last pass, read while the recorder was already full.
    ASSERT_EQ(down.size(), 1u) << "the game still gets its input";
    recorder.BeginFrame(FrameTicks::FixedStep, 0, 1.0f);
    recorder.EndFrame();
    // Once full, the recorder stays full; later frames do not start recording again, which would
    // leave a gap in the stream.
    EXPECT_EQ(recorder.FramesRecorded(), framesWhenFull);
}

TEST(InputRecordingTest, AMalformedStreamStopsWhereItBreaks) {
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t frames;
        const char* fault;
    };
    // Frame numbers in the faults start at 1. The byte 01 holds two frames, so asking for three
    // fails at frame 3. Eleven fingers is one more than the ten the round trip uses, and explicit
    // lengths keep zero bytes in the strings.
    const Case cases[] = {
        {"a glide with no finger down", std::string(1, '\x80'), 1, "a glide without one finger down at frame 1"},
        {"an unknown code", std::string(1, '\xF0'), 1, "an unknown code at frame 1"},
        {"fewer frames than it says", std::string(1, '\x01'), 3, "the input ends early at frame 3"},
        {"a frame time out of range", std::string("\xC1\x7F", 2), 1, "a frame time out of range at frame 1"},
        {"eleven fingers", std::string("\xC8\x0B", 2), 1, "a bad count of fingers at frame 1"},
        {"a change cut short", std::string("\xC8\x01\x00", 3), 1, "a bad finger at frame 1"},
    };
    for (const Case& c : cases) {
        InputStreamReader reader(c.bytes, c.frames);
        RecordedFrame frame;
        while (reader.Next(frame)) {
        }
        EXPECT_EQ(reader.Error(), c.fault) << c.name;
        EXPECT_FALSE(reader.AtCleanEnd()) << c.name;
    }
    // A hold longer than the frames it is given: the bytes say more than the count.
    const std::string sixHeld(1, '\x05');
    // The byte 05 holds six frames and the reader is asked for two, so it stops with four left
    // over. That sets no error text, so an empty Error alone does not prove that a stream was read
    // whole.
    InputStreamReader reader(sixHeld, 2);
    RecordedFrame frame;
    while (reader.Next(frame)) {
    }
    EXPECT_TRUE(reader.Error().empty());
    EXPECT_FALSE(reader.AtCleanEnd());
}

TEST(InputRecordingTest, TheTickClockKeepsASteadyRateAsOneValueAndFollowsTheWallClock) {
    // A 60 Hz display measured with a scheduler's jitter.
    FrameTickClock steady;
    // The measured times cycle through about 16.27, 16.67 and 17.07 ms. The deviations cancel over
    // three frames, so a steady value does not drift away from the wall clock.
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(steady.Next(1.0 / 60 + ((i % 3) - 1) * 0.0004), FrameTicks::FixedStep) << "frame " << i;
    // A 144 Hz display: the game clock stays within two ticks of the wall clock.
    FrameTickClock fast;
    double wall = 0.0, game = 0.0;
    // These are ten seconds of frames. A rounding error of the same sign in each frame would add
    // up over 1440 of them, so the clock has to carry the remainder forward to stay within two
    // ticks.
    for (int i = 0; i < 1440; ++i) {
        wall += 1.0 / 144;
        game += FrameTicks::ToSeconds(fast.Next(1.0 / 144));
        ASSERT_LT(std::abs(wall - game), 2.0 / FrameTicks::PerSecond) << "frame " << i;
    }
    // A stall is one longest frame, and the time beyond it is lost as the game loses it.
    FrameTickClock stalled;
    EXPECT_EQ(stalled.Next(2.0), FrameTicks::Max);
    // If the rest of the stall were carried over, this frame would come out longer than a fixed
    // step.
    EXPECT_EQ(stalled.Next(1.0 / 60), FrameTicks::FixedStep);
}

TEST(InputRecordingTest, TheRecordedGameSeesExactlyWhatItsReplayGivesIt) {
    const float scale = 0.4166667f; // a 450-pixel-wide window over the 1080-unit reference
    RawFingers raw;
    InputRecorder recorder(1 << 20);
    recorder.SetInner(&raw);
    std::vector<std::vector<InputSource::Finger>> seen;
    std::vector<int> pressesSeen;
    for (int i = 0; i < 120; ++i) {
        raw.down.clear();
        // Finger 0 is down for frames 10 to 99 and finger 3 joins for 40 to 49, so the run covers
        // touching, lifting and a second finger. The fractional positions do not fall on the grid
        // by themselves.
        if (i >= 10 && i < 100)
            raw.down.push_back({0, {101.37f + i * 1.713f, 640.91f - i * 0.29f}});
        if (i >= 40 && i < 50)
            raw.down.push_back({3, {300.0f, 200.0f}});
        raw.presses = i == 70 ? 1 : 0;
        // The calls follow a fixed order: BeginFrame opens the frame, the game reads its fingers
        // and back presses from the recorder, and EndFrame closes it. What those reads return is
        // kept as what the game saw.
        recorder.BeginFrame(FrameTicks::FixedStep, 0, scale);
        std::vector<InputSource::Finger> down;
        recorder.ReadFingers(down);
        pressesSeen.push_back(recorder.TakeBackPresses());
        recorder.EndFrame();
        seen.push_back(down);
    }
    // The game saw positions on the grid, within half a step of the raw ones.
    EXPECT_NEAR(seen[20][0].position.x, 101.37f + 20 * 1.713f, 0.5f * scale / ReferenceGrid::StepsPerUnit);

    InputPlayer player(recorder.Stream().Bytes(), recorder.FramesRecorded());
    for (size_t i = 0; i < seen.size(); ++i) {
        // The same scale as in the recording is passed, since positions are stored in reference
        // units and turned back into pixels; another scale would give other floats.
        ASSERT_TRUE(player.BeginFrame(scale)) << "frame " << i;
        std::vector<InputSource::Finger> down;
        player.ReadFingers(down);
        // The sizes have to match before the loop indexes both lists.
        ASSERT_EQ(down.size(), seen[i].size()) << "frame " << i;
        for (size_t f = 0; f < down.size(); ++f) {
            EXPECT_EQ(down[f].fingerId, seen[i][f].fingerId);
            // Bit for bit: the replay's game computes with the very same floats.
            EXPECT_EQ(down[f].position.x, seen[i][f].position.x) << "frame " << i;
            EXPECT_EQ(down[f].position.y, seen[i][f].position.y) << "frame " << i;
        }
        EXPECT_EQ(player.TakeBackPresses(), pressesSeen[i]) << "frame " << i;
        // The first call took the frame's presses, so a second one in the same frame must find
        // none, as with a live source.
        EXPECT_EQ(player.TakeBackPresses(), 0);
        EXPECT_EQ(player.FrameSeconds(), 1.0 / 60);
    }
    // After the 120 recorded frames BeginFrame returns false, which is how a caller learns that
    // the replay has ended.
    EXPECT_FALSE(player.BeginFrame(scale));
}

} // namespace
} // namespace quill
