// Component-wise vector comparison with a tolerance, printing both vectors on failure.
#pragma once

#include "engine/math/Math.h"

#include <gtest/gtest.h>

namespace quill {

inline testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    Vector3 gap = glm::abs(actual - expected);
    if (gap.x <= tolerance && gap.y <= tolerance && gap.z <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Math::ToText(actual) << " is not within " << tolerance << " of "
                                       << Math::ToText(expected);
}

} // namespace quill
