// Fuzzes the replay reader: any bytes must read as a replay whose input plays to its end, with
// every frame inside the recording's limits, or fail with a reason; the ghost's paces in it the
// same. A replay that reads writes back to the very same bytes.
#include "engine/input/InputRecording.h"
#include "engine/input/InputRecordingFile.h"
#include "game/replay/GhostPace.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto replay = quill::InputRecordingFile::Read(bytes);
    if (!replay) {
        Require(!replay.Error().empty());
        return 0;
    }
    Require(quill::InputRecordingFile::Write(*replay) == bytes);
    quill::InputStreamReader input(replay->input, replay->frames);
    quill::RecordedFrame frame;
    uint32_t frames = 0;
    while (input.Next(frame)) {
        Require(frame.ticks <= quill::FrameTicks::Max && frame.fingerCount <= quill::RecordedFrame::MaxFingers);
        ++frames;
    }
    Require(input.AtCleanEnd() && frames == replay->frames);
    if (const std::string* levels = replay->Section(quill::GhostPaceSection::Name)) {
        auto paces = quill::GhostPaceSection::Read(*levels);
        Require(paces || !paces.Error().empty());
        if (paces)
            for (const quill::LevelPace& level : *paces)
                for (const quill::ShapePace& shape : level.shapes)
                    Require(shape.CornersAt(1e9f) == static_cast<float>(shape.cornerMs.size()));
    }
    return 0;
}
