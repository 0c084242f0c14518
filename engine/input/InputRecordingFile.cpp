/*
 * Turns a recorded run into the bytes of one file and back. Write lays the fields out in a fixed
 * order and patches the total size in at the end. ReadHeader, ReadFixed and Read take them in that
 * same order, so a change to one side needs its match on the other. Read stops at the first fault
 * and returns the reason, and it decodes the whole input stream once before it accepts the file.
 */
#include "engine/input/InputRecordingFile.h"

#include "engine/core/ByteCodec.h"
#include "engine/input/InputRecording.h"

#include <cassert>
#include <cstring>

namespace quill {

// With two sections of one name the first wins. The pointer leads into sections, so it does not
// outlast a change to that vector.
const std::string* InputRecording::Section(std::string_view name) const {
    for (const auto& [sectionName, bytes] : sections)
        if (sectionName == name)
            return &bytes;
    return nullptr;
}

namespace InputRecordingFile {

namespace {

using RecordingResult = Result<InputRecording>;

// The size follows four bytes of magic and two of version. Write patches it here, and Read
// continues four bytes further on.
constexpr size_t SizeOffset = 4 + 2;

RecordingResult Refuse(std::string reason) { return RecordingResult::Failure(std::move(reason)); }

// Success carries an empty recording for the caller to fill. The size field must equal the real
// length, so a file cut short and one with extra bytes are each refused with their own reason.
RecordingResult ReadHeader(std::string_view bytes) {
    if (bytes.size() > MaxBytes)
        return Refuse("it is too large (" + std::to_string(bytes.size()) + " bytes, at most " +
                      std::to_string(MaxBytes) + ")");
    ByteReader in(bytes);
    char magic[4] = {};
    uint16_t version = 0;
    if (!in.Raw(magic, sizeof magic) || std::memcmp(magic, Magic, sizeof magic) != 0)
        return Refuse("it is not a replay");
    if (!in.U16(version) || version == 0)
        return Refuse("it is truncated or damaged: no version");
    if (version > Version)
        return Refuse("it is from a newer version of the game (format " + std::to_string(version) +
                      "; this one reads up to " + std::to_string(Version) + ")");
    uint32_t size = 0;
    if (!in.U32(size))
        return Refuse("it is truncated: no size");
    if (size > bytes.size())
        return Refuse("it is truncated (" + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes)");
    if (size < bytes.size())
        return Refuse("it has " + std::to_string(bytes.size() - size) + " bytes beyond its end");
    return InputRecording{};
}

bool ReadFixed(ByteReader& in, InputRecording& run) {
    std::string_view build;
    uint32_t seed = 0;
    uint64_t start = 0;
    if (!in.Blob(build, MaxBuildBytes) || !in.U32(seed) || !in.U64(run.settingsHash) || !in.U64(start) ||
        !in.U16(run.screenWidth) || !in.U16(run.screenHeight) || !in.U32(run.readyFrame) || !in.U32(run.frames) ||
        !in.U64(run.traceHash))
        return false;
    run.build = std::string(build);
    // Write stores the seed and the start time as unsigned numbers, and the casts bring the sign
    // back: a seed of -1 travels as 0xFFFFFFFF.
    run.seed = static_cast<int32_t>(seed);
    run.startUtcTicks = static_cast<int64_t>(start);
    return true;
}

} // namespace

std::string Write(const InputRecording& run) {
    assert(run.build.size() <= MaxBuildBytes && run.sections.size() <= MaxSections);
    ByteWriter out;
    for (char c : Magic)
        out.U8(static_cast<uint8_t>(c));
    out.U16(Version);
    out.U32(0); // the size, filled in below
    out.Blob(run.build);
    out.U32(static_cast<uint32_t>(run.seed));
    out.U64(run.settingsHash);
    out.U64(static_cast<uint64_t>(run.startUtcTicks));
    out.U16(run.screenWidth);
    out.U16(run.screenHeight);
    out.U32(run.readyFrame);
    out.U32(run.frames);
    out.U64(run.traceHash);
    out.Varint(run.sections.size());
    for (const auto& [name, bytes] : run.sections) {
        assert(name.size() <= MaxNameBytes);
        out.Blob(name);
        out.Blob(bytes);
    }
    out.Blob(run.input);
    std::string& bytes = out.Bytes();
    const auto size = static_cast<uint32_t>(bytes.size());
    // Lowest byte first, and the count includes the header itself: a file of 300 bytes gets 0x2C
    // 0x01 0x00 0x00.
    for (size_t i = 0; i < 4; ++i)
        bytes[SizeOffset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    // bytes is a reference to the writer's string, so without the move the return would copy the
    // whole file.
    return std::move(bytes);
}

Result<InputRecording> Read(std::string_view bytes) {
    RecordingResult run = ReadHeader(bytes);
    if (!run)
        return run;
    // ReadHeader has already read these ten bytes, so substr cannot start beyond the end and
    // throw.
    ByteReader in(bytes.substr(SizeOffset + 4));
    if (!ReadFixed(in, *run))
        return Refuse("it is truncated inside its header");
    uint64_t count = 0;
    if (!in.Varint(count, MaxSections))
        return Refuse("it has a bad section count");
    for (uint64_t i = 0; i < count; ++i) {
        std::string_view name, section;
        if (!in.Blob(name, MaxNameBytes) || !in.Blob(section, MaxBytes))
            return Refuse("it is truncated inside section " + std::to_string(i + 1));
        run->sections.emplace_back(std::string(name), std::string(section));
    }
    std::string_view input;
    if (!in.Blob(input, MaxBytes) || in.Left() != 0)
        return Refuse("its input does not end where the file does");
    // Decoded once here, so that a replay that starts also plays to its end.
    InputStreamReader frames(input, run->frames);
    RecordedFrame frame;
    while (frames.Next(frame)) {
    }
    // Without an error the reader has reached its count, so what is wrong must be a surplus. A
    // lone hold code 0x04 stands for five frames; with a count of 3, two are left over.
    if (!frames.AtCleanEnd())
        return Refuse("its input is damaged: " + (frames.Error().empty() ? std::string("it holds more than its ") +
                                                                               std::to_string(run->frames) + " frames"
                                                                         : frames.Error()));
    run->input = std::string(input);
    return run;
}

} // namespace InputRecordingFile

} // namespace quill
