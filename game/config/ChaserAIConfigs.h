// The chaser table: one ChaserAIConfig per level, in document order. Built once and read-only
// afterwards; rows are handed out by const pointer and live as long as the table.
#pragma once

#include "engine/core/Result.h"
#include "game/config/ChaserAIConfig.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quill {

class ChaserAIConfigs {
public:
    std::vector<ChaserAIConfig> Configs;

    /// Builds the table from a JSON object (member values, names ignored) or array of rows.
    /// Fails, naming `tableName` (left out when empty), the row and the fault, on bad JSON, a
    /// malformed row, no rows, or an id that is missing, below 1 or repeated (levels may be left
    /// out). Never logs: the caller writes the one line.
    static Result<ChaserAIConfigs> Parse(std::string_view jsonText, std::string_view tableName = "ChaserAI");

    /// The first row whose id is `levelID`, or nullptr (the chaser then keeps its template's
    /// values). Valid while this table lives.
    const ChaserAIConfig* GetChaserAIConfigForLevelID(int32_t levelID) const;
};

} // namespace quill
