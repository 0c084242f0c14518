// The biome table: one LevelBiomeConfig per level, built from two documents read in parallel,
// the main table and the river table, whose entries line up by position. Built once and
// read-only afterwards; rows are handed out by const pointer and live as long as the table.
#pragma once

#include "engine/core/Result.h"
#include "game/config/LevelBiomeConfig.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quill {

class LevelBiomeConfigs {
public:
    std::vector<LevelBiomeConfig> Configs;

    /// Builds one row per entry of `jsonString` (object member values or array elements, in
    /// document order) with the entry at the same position of `riverJsonString`; extra river
    /// entries are ignored. Fails, naming the table, the row and the fault, on bad JSON, a
    /// malformed entry, a missing river entry, no rows, or "l" values other than 1 to the row
    /// count each once. Never logs: the caller writes the line.
    static Result<LevelBiomeConfigs> Parse(std::string_view jsonString, std::string_view riverJsonString,
                                           std::string_view tableName = "LevelBiomes",
                                           std::string_view riverTableName = "LevelBiomesRiver");

    /// The first row whose id is `levelID`, or nullptr. Valid while this table lives.
    const LevelBiomeConfig* GetLevelBiomeConfigForLevelID(int32_t levelID) const;
};

} // namespace quill
