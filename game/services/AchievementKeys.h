// The achievement keys and the counter bands that pick them. A counter below its family's first
// band picks nothing; every key here has one row in the key table ("JSON/Achievements").
#pragma once

#include "game/player/PowerUp.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quill::AchievementKeys {

inline constexpr std::string_view GameCompleted = "game_completed";

/// Shapes completed in all: 10, 100, … 1,000,000 and above.
std::string_view ForShapesCompleted(int32_t count);
/// Shapes completed since the chaser last won: 5, 15, 30, 50 and 100 to 109; none from 110.
std::string_view ForShapesWithoutDying(int32_t count);
/// Power-ups of `type` used or earned: 5, 15, 30, 50 and above; none for an unknown type.
std::string_view ForPowerUpUsed(PowerUpTypeEnum type, int32_t count);
std::string_view ForPowerUpEarned(PowerUpTypeEnum type, int32_t count);

/// Every key, in the key table's order.
std::span<const std::string> All();
bool IsKnown(std::string_view key);

} // namespace quill::AchievementKeys
