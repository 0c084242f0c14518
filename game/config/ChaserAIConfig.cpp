#include "game/config/ChaserAIConfig.h"

#include "game/config/TableParsing.h"

namespace quill {

Result<ChaserAIConfig> ChaserAIConfig::Parse(JsonValue row) {
    if (!row.IsObject())
        return Result<ChaserAIConfig>::Failure("the row is not a JSON object: " + TableParsing::Excerpt(row));
    auto id = TableParsing::ReadInteger(row, "id", -1);
    if (!id)
        return Result<ChaserAIConfig>::Failure(id.Error());
    auto numbers = TableParsing::ReadNumberList(row, "c", 3);
    if (!numbers)
        return Result<ChaserAIConfig>::Failure(numbers.Error());
    // A chaser that stands still or runs backwards can never win, and a delay range that is
    // negative or upside down is a typo rather than a design.
    const float speed = (*numbers)[0], minDelay = (*numbers)[1], maxDelay = (*numbers)[2];
    if (!(speed > 0.0f))
        return Result<ChaserAIConfig>::Failure("\"c\" speed " + TableParsing::NumberText(speed) + " is not above 0");
    if (!(minDelay >= 0.0f && minDelay <= maxDelay))
        return Result<ChaserAIConfig>::Failure("\"c\" delays " + TableParsing::NumberText(minDelay) + " to " +
                                               TableParsing::NumberText(maxDelay) + " are not 0 <= minimum <= maximum");
    ChaserAIConfig config;
    config.id = *id;
    config.movementSpeed = speed;
    config.minStartDelay = minDelay;
    config.maxStartDelay = maxDelay;
    return config;
}

} // namespace quill
