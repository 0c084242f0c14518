/*
 * Gives the shape enumerations printable names equal to their enumerators, and "?" for a value
 * outside them; a new enumerator needs its own case here or it prints as "?" too.
 */
#include "game/config/LevelShapeEnums.h"

namespace quill {

const char* ToString(LevelShapeTypeEnum type) {
    switch (type) {
    case LevelShapeTypeEnum::Open: return "Open";
    case LevelShapeTypeEnum::Closed: return "Closed";
    case LevelShapeTypeEnum::Filled: return "Filled";
    }
    return "?";
}

const char* ToString(LevelShapeClassEnum shapeClass) {
    switch (shapeClass) {
    case LevelShapeClassEnum::None: return "None";
    case LevelShapeClassEnum::Standard: return "Standard";
    case LevelShapeClassEnum::Boss: return "Boss";
    case LevelShapeClassEnum::BossUnderling: return "BossUnderling";
    }
    return "?";
}

} // namespace quill
