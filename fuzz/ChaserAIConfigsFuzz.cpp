// Fuzzes the chaser table reader: any text must build a table or fail with a reason. A table that
// builds numbers its rows from 1, each once, with a running chaser and a sane delay range.
#include "game/config/ChaserAIConfigs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto table = quill::ChaserAIConfigs::Parse(text, "");
    if (!table) {
        Require(!table.Error().empty());
        return 0;
    }
    Require(!table->Configs.empty());
    std::set<int32_t> ids;
    for (const quill::ChaserAIConfig& row : table->Configs) {
        Require(row.id >= 1 && ids.insert(row.id).second);
        Require(std::isfinite(row.movementSpeed) && row.movementSpeed > 0.0f);
        Require(std::isfinite(row.maxStartDelay) && row.minStartDelay >= 0.0f &&
                row.minStartDelay <= row.maxStartDelay);
        Require(table->GetChaserAIConfigForLevelID(row.id) == &row);
    }
    return 0;
}
