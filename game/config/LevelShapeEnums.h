// The enumerations of a level shape, declared with the tables (which name the shape types a
// level draws from) rather than with the LevelShape component one folder up; LevelShape
// re-exports them as LevelShape::LevelShapeTypeEnum and LevelShape::LevelShapeClassEnum.
#pragma once

#include <cstdint>

namespace quill {

enum class LevelShapeTypeEnum : int32_t { Open = 0, Closed = 1, Filled = 2 };
enum class LevelShapeClassEnum : int32_t { None = 0, Standard = 1, Boss = 2, BossUnderling = 3 };

const char* ToString(LevelShapeTypeEnum type);
const char* ToString(LevelShapeClassEnum shapeClass);

} // namespace quill
