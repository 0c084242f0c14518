#include "game/config/ChaserAIConfig.h"

#include "game/config/TableParsing.h"

namespace quill {

Result<ChaserAIConfig> ChaserAIConfig::Parse(JsonValue row) {
    if (!row.IsObject())
        return Result<ChaserAIConfig>::Failure("the row is not a JSON object: " + row.Text());
    auto id = TableParsing::ReadInteger(row, "id", -1);
    if (!id)
        return Result<ChaserAIConfig>::Failure(id.Error());
    auto numbers = TableParsing::ReadNumberList(row, "c", 3);
    if (!numbers)
        return Result<ChaserAIConfig>::Failure(numbers.Error());
    ChaserAIConfig config;
    config.id = *id;
    config.movementSpeed = (*numbers)[0];
    config.minStartDelay = (*numbers)[1];
    config.maxStartDelay = (*numbers)[2];
    return config;
}

} // namespace quill
