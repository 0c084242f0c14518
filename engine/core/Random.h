// Random: the one shared, seedable generator of the game (Xorshift128). The same seed always
// gives the same sequence, which makes whole runs reproducible from --seed.
#pragma once

#include <cstdint>

namespace quill {

class Random {
public:
    /// Reseeds the generator.
    static void InitState(int32_t seed);
    /// A float in [a, b], both ends included; a > b is swapped.
    static float Range(float a, float b);
    /// An integer in [a, b); a when a == b; for a > b the result lies in (b, a].
    static int32_t Range(int32_t a, int32_t b);
    /// A float in [0, 1], both ends included.
    static float value();

    struct State {
        uint32_t x, y, z, w;
    };
    static State GetState() { return state; }
    static void SetState(State s) { state = s; }

private:
    static uint32_t Next();
    static inline State state{1, 1812433254u, 3713081631u, 1548785475u};
};

} // namespace quill
