/*
 * Turns a waypoint's role into its name, with "?" for a value outside the enumeration.
 */
#include "game/tracing/Waypoint.h"

#include <string>

namespace quill {

const char* ToString(Waypoint::RoleTypeEnum role) {
    switch (role) {
    case Waypoint::RoleTypeEnum::None: return "None";
    case Waypoint::RoleTypeEnum::Start: return "Start";
    case Waypoint::RoleTypeEnum::End: return "End";
    }
    return "?";
}

} // namespace quill
