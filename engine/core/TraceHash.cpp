/*
 * Adds itself to EventTrace as a sink and folds each record it is handed into one running hash
 * until Stop, which the destructor also calls, removes the sink.
 */
#include "engine/core/TraceHash.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Time.h"

#include <charconv>

namespace quill {

TraceHasher::TraceHasher()
    : sinkId(EventTrace::AddSink([this](std::string_view name, std::string_view arguments) { Add(name, arguments); })) {
}

TraceHasher::~TraceHasher() { Stop(); }

void TraceHasher::Stop() {
    // Zero marks a removed sink, so the destructor removes nothing after an explicit Stop.
    if (sinkId != 0)
        EventTrace::RemoveSink(sinkId);
    sinkId = 0;
}

void TraceHasher::Add(std::string_view name, std::string_view arguments) {
    char frame[24];
    const auto written = std::to_chars(frame, frame + sizeof frame, Time::frameCount());
    // FNV-1a works byte by byte, so chaining the pieces equals hashing the joined line.
    hash = Fnv1a64(std::string_view(frame, static_cast<size_t>(written.ptr - frame)), hash);
    hash = Fnv1a64(" ", hash);
    hash = Fnv1a64(name, hash);
    hash = Fnv1a64("(", hash);
    hash = Fnv1a64(arguments, hash);
    hash = Fnv1a64(")\n", hash);
    ++records;
}

std::string TraceHasher::ToHex(uint64_t value) {
    char digits[17];
    for (int i = 15; i >= 0; --i) {
        digits[i] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    }
    return "0x" + std::string(digits, 16);
}

} // namespace quill
