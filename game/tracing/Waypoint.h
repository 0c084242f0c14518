// Waypoint: a marker on one outline point of a level shape, in outline order; the chaser runs
// from marker to marker, and the first and last carry the Start and End roles. The level shape
// places them; they live here, with the chaser and the edge that read them.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace quill {

class Waypoint : public Component {
public:
    enum class RoleTypeEnum : int32_t { None = 0, Start = 1, End = 2 };
    friend const char* ToString(RoleTypeEnum role);

    /// 1-based position along the outline.
    int32_t ID = 0;
    RoleTypeEnum RoleType = RoleTypeEnum::None;
};

} // namespace quill
