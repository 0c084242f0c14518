// The power-ups that the saved game keeps for the two slots, as a handle. PowerUp and the slots
// belong to game/player, which builds on this folder, so the saved game cannot see them: it holds
// power-ups by pointer and makes and reads them only through these functions, which game/player
// defines next to PowerUp and PowerUpsController.
#pragma once

#include <cstdint>
#include <memory>

namespace quill {

class PowerUp;

namespace SavedPowerUps {
/// PowerUp::IsKnownType: true for the stored types of SlowAI, FreezeAI and SimplifyShape.
bool IsKnownType(int32_t type);
/// A new power-up of the known stored `type` with `earnedAmount` progress.
std::shared_ptr<PowerUp> Make(int32_t type, float earnedAmount);
/// The stored form of the power-up's PowerUpType.
int32_t StoredType(const PowerUp& powerUp);
/// The power-up's EarnedAmount.
float EarnedAmount(const PowerUp& powerUp);
/// The power-up loaded in PowerUpsController's SlotOne (1) or SlotTwo (2) now; null for an empty
/// or missing slot and without a controller.
std::shared_ptr<PowerUp> InSlot(int32_t slotNumber);
} // namespace SavedPowerUps

} // namespace quill
