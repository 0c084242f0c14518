// The level table: one LevelConfig per level, in document order. Built once from the JSON text
// the level controller chose (shipped or remote) and read-only afterwards; rows are handed out
// by const pointer and live as long as the table.
#pragma once

#include "engine/core/Result.h"
#include "game/config/LevelConfig.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quill {

class LevelConfigs {
public:
    std::vector<LevelConfig> Configs;

    /// Builds the table from a JSON object (member values, names ignored) or array of rows.
    /// Fails, naming `tableName` (left out when empty), the row and the fault, on bad JSON, a
    /// malformed row, no rows, ids other than 1 to the row count each once, or more than 100,000
    /// shapes in all. Never logs: the caller writes the one line.
    static Result<LevelConfigs> Parse(std::string_view jsonText, std::string_view tableName = "Levels");

    /// The first row whose id is `levelID`, or nullptr. Valid while this table lives.
    const LevelConfig* GetLevelConfigForLevelID(int32_t levelID) const;
    /// GetNumMaxPoints() of that row, or 2 (a line) when there is no row.
    int32_t GetNumMaxPointsForLevelID(int32_t levelID) const;
};

} // namespace quill
