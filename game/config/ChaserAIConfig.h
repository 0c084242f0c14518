// One row of the chaser table: the chaser's speed and the range of its random start delay for
// one level, before the difficulty multipliers.
#pragma once

#include "engine/core/Result.h"
#include "engine/json/Json.h"

#include <cstdint>

namespace quill {

class ChaserAIConfig {
public:
    /// Level number; -1 when the row has no "id".
    int32_t id = -1;
    /// Scene units per second along the outline.
    float movementSpeed = 0.0f;
    /// Seconds; the lower and upper ends of the random start delay.
    float minStartDelay = 0.0f;
    float maxStartDelay = 0.0f;

    /// Builds a row from one entry of the chaser table: "id" and "c", a string of three decimal
    /// numbers (speed, min delay, max delay; point decimals in any locale). Fails with the fault
    /// on a malformed entry, including a missing or short "c", a speed of 0 or less, or delays
    /// that are not 0 <= min <= max.
    static Result<ChaserAIConfig> Parse(JsonValue row);
};

} // namespace quill
