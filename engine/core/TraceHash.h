// TraceHash: one number for a whole event trace, the determinism check of seeded runs and of
// replays. It is FNV-1a (64 bits) over the trace's text with one line per record,
// "<frame> <name>(<arguments>)\n", as EventRecorder::Dump writes it: a stable hash, the same on
// every machine and standard library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

inline constexpr uint64_t Fnv1a64Offset = 14695981039346656037ull;

/// FNV-1a over `text`, continuing from `hash` (the offset basis starts a new hash).
constexpr uint64_t Fnv1a64(std::string_view text, uint64_t hash = Fnv1a64Offset) {
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

/// Hashes every record traced while it lives (events and actions, as EventTrace hands them to
/// its sinks), frame by frame; formatting allocates nothing. Main thread only.
class TraceHasher {
public:
    TraceHasher();
    ~TraceHasher();
    TraceHasher(const TraceHasher&) = delete;
    TraceHasher& operator=(const TraceHasher&) = delete;

    /// The hash of the records so far (the offset basis when there were none).
    uint64_t Hash() const { return hash; }
    uint64_t Records() const { return records; }
    /// Stops hashing: later records leave the hash as it is.
    void Stop();

    /// "0x" and sixteen hexadecimal digits.
    static std::string ToHex(uint64_t hash);

private:
    void Add(std::string_view name, std::string_view arguments);

    uint64_t hash = Fnv1a64Offset;
    uint64_t records = 0;
    int sinkId = 0;
};

} // namespace quill
