#include "engine/platform/Clock.h"

#include <chrono>

namespace quill {

namespace {

std::function<int64_t()>& Override() {
    static std::function<int64_t()> source;
    return source;
}

} // namespace

int64_t Clock::UtcNow() {
    if (const auto& source = Override())
        return source();
    // system_clock counts Unix time (leap seconds excluded), as the tick count does.
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>>(sinceEpoch);
    return UnixEpochTicks + ticks.count();
}

void Clock::SetOverride(std::function<int64_t()> source) { Override() = std::move(source); }

} // namespace quill
