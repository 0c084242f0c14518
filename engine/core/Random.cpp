#include "engine/core/Random.h"

namespace quill {

void Random::InitState(int32_t seed) {
    // Each word follows from the previous one as s(k+1) = s(k) * 1812433253 + 1 (mod 2^32).
    uint32_t s = static_cast<uint32_t>(seed);
    state.x = s;
    state.y = state.x * 1812433253u + 1u;
    state.z = state.y * 1812433253u + 1u;
    state.w = state.z * 1812433253u + 1u;
}

uint32_t Random::Next() {
    uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

float Random::value() { return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF); }

float Random::Range(float a, float b) {
    if (a > b) {
        float swap = a;
        a = b;
        b = swap;
    }
    float result = a + (b - a) * value();
    // Rounding may step just past b; the range is closed, so keep it inside.
    return result < a ? a : (result > b ? b : result);
}

int32_t Random::Range(int32_t a, int32_t b) {
    if (a == b)
        return a;
    // The span is taken in 64 bits so that extreme bounds cannot overflow.
    int64_t span = static_cast<int64_t>(b) - static_cast<int64_t>(a);
    if (span > 0)
        return static_cast<int32_t>(a + static_cast<int64_t>(Next() % static_cast<uint64_t>(span)));
    return static_cast<int32_t>(a - static_cast<int64_t>(Next() % static_cast<uint64_t>(-span)));
}

} // namespace quill
