/*
 * Connects the two slots to the rest of the game: buttons reach them by named actions, a new or
 * resumed game loads them, and a used power-up gets a badge. Remote settings replace the rates and
 * the freeze time once the game state is ready. The daily prize takes two steps, with
 * RedeemedPowerUpPrize holding it in between: the draw after the profile has loaded, and the
 * redeeming, which adds it to the inventory.
 */
#include "game/player/PowerUpsController.h"

#include "engine/core/ActionRegistry.h"
#include "game/audio/SFXController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/Image.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/persistence/SavedGameController.h"
#include "game/persistence/SavedPowerUps.h"
#include "game/player/Player.h"
#include "game/player/PowerUpSlot.h"

#include <memory>

namespace quill {

void PowerUpsController::Awake() {
    // The slots' buttons run these by name, with the slot's number (1 or 2); the More button of
    // the choose panel acts on the slot the panel is open for when no number is given.
    auto bind = [this](const char* operation, void (PowerUpSlot::*action)()) {
        // The lambda outlives this function and keeps only the pointer to the name, which stays
        // valid because the names passed in are string literals.
        ActionRegistry::Bind(this, std::string("PowerUpSlot.") + operation,
                             [this, action, operation](std::optional<int32_t> slotNumber) {
                                 // A given number wins over the selection: 3 yields no slot and a
                                 // warning, even while a panel is open for slot 1. Without a
                                 // number, a missing SelectedSlot link also ends in the warning.
                                 PowerUpSlot* slot = slotNumber            ? SlotNumbered(*slotNumber)
                                                     : Panels.SelectedSlot ? Panels.SelectedSlot()
                                                                           : nullptr;
                                 if (!slot) {
                                     Log::Warning(std::string("PowerUpSlot.") + operation + ": no slot " +
                                                  (slotNumber ? std::to_string(*slotNumber) : "selected"));
                                     return;
                                 }
                                 (slot->*action)();
                             });
    };
    bind("SlotButtonAction", &PowerUpSlot::SlotButtonAction);
    bind("SwapButtonAction", &PowerUpSlot::SwapButtonAction);
    bind("MoreButtonAction", &PowerUpSlot::MoreButtonAction);
    // Not on a button: lets scripts put a prize of a given type on offer, for a look at its panel.
    ActionRegistry::Bind(this, "PowerUpsController.OfferDailyPowerUp", [](std::optional<int32_t> type) {
        // Checked before the cast, so neither 0 (None) nor a number outside the known types
        // becomes a prize.
        if (!type || !PowerUp::IsKnownType(*type)) {
            Log::Warning("PowerUpsController.OfferDailyPowerUp: " + (type ? std::to_string(*type) : std::string("no")) +
                         " power-up type; nothing is offered");
            return;
        }
        // Replaces a prize still on offer and does not ask whether the daily one is due. Redeeming
        // it takes the same path as a drawn prize, so that restarts the daily clock too.
        Instance->RedeemedPowerUpPrize = PowerUp(static_cast<PowerUpTypeEnum>(*type));
        ActionRegistry::Run("UIController.OpenPrizePowerUpPanel");
    });
}

void PowerUpsController::OnEnable() {
    Listen(Player::onSavedDataLoaded, &PowerUpsController::OnSavedDataLoaded);
    Listen(PowerUp::onPowerUpUsed, &PowerUpsController::OnPowerUpUsed);
    Listen(UIControllerEvents::onResumeSavedGame, &PowerUpsController::OnResumeSavedGame);
    Listen(UIControllerEvents::onStartNewGame, &PowerUpsController::OnStartNewGame);
    Listen(GameManager::onGameStateReady, &PowerUpsController::OnGameStateReady);
}

void PowerUpsController::OnGameStateReady() {
    const RemoteSettings& settings = RemoteSettings::Current();
    // Each current value is handed in as its own fallback, so a setting without a remote entry
    // keeps the number from the scene or from an earlier pass.
    powerUpEarnRateSlowAI = settings.GetFloat("PowerUp_EarnRate_SlowAI", powerUpEarnRateSlowAI);
    powerUpEarnRateFreezeAI = settings.GetFloat("PowerUp_EarnRate_FreezeAI", powerUpEarnRateFreezeAI);
    powerUpEarnRateSimplifyShape = settings.GetFloat("PowerUp_EarnRate_SimplifyShape", powerUpEarnRateSimplifyShape);
    temporaryPowerUpEarnRateIncrease =
        settings.GetFloat("PowerUp_EarnRate_TemporaryIncrease", temporaryPowerUpEarnRateIncrease);
    powerUpDurationFreezeAI = settings.GetFloat("PowerUp_FreezeAIDuration", powerUpDurationFreezeAI);
    earningMultiplier = settings.GetFloat("PowerUp_EarningMultiplier", earningMultiplier);
}

float PowerUpsController::EarnRateFor(PowerUpTypeEnum type) const {
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return powerUpEarnRateSlowAI;
    case PowerUpTypeEnum::FreezeAI: return powerUpEarnRateFreezeAI;
    case PowerUpTypeEnum::SimplifyShape: return powerUpEarnRateSimplifyShape;
    default: return 0.0f;
    }
}

// Reads only the constants, so neither scene values nor remote settings change the result.
float PowerUpsController::BuiltInEarnRateFor(PowerUpTypeEnum type) {
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return DefaultEarnRateSlowAI;
    case PowerUpTypeEnum::FreezeAI: return DefaultEarnRateFreezeAI;
    case PowerUpTypeEnum::SimplifyShape: return DefaultEarnRateSimplifyShape;
    default: return 0.0f;
    }
}

float PowerUpsController::GetTemporaryEarnRateIncrease() const {
    // The result is a factor, so "off" has to be 1, which leaves a rate unchanged; 0 would stop
    // the earning.
    return temporaryPowerUpEarnRateEnabled ? temporaryPowerUpEarnRateIncrease : 1.0f;
}

// Over the 99 draws from 1 to 99 this gives SlowAI 60, SimplifyShape 30 (61 to 90) and FreezeAI 9
// (91 to 99), so roughly 61, 30 and 9 percent. The two tests do not overlap, so their order does
// not matter.
PowerUpTypeEnum PowerUpsController::DailyPrizeForDraw(int32_t draw) {
    if (draw >= 91)
        return PowerUpTypeEnum::FreezeAI;
    if (draw <= 60)
        return PowerUpTypeEnum::SlowAI;
    return PowerUpTypeEnum::SimplifyShape;
}

// The prize is stored before the panel's action runs, so it is already there when the panel opens.
// Nothing reaches the inventory yet. A prize that was not redeemed is not kept for the next load:
// while one is due, each load draws again.
void PowerUpsController::CheckEarnedDailyPowerUp() {
    if (!Player::Instance || !Player::Instance->HasEarnedDailyPowerUp())
        return;
    // 1..99: the upper end of the range is excluded.
    RedeemedPowerUpPrize = PowerUp(DailyPrizeForDraw(Random::Range(1, 100)));
    // The screens sit above the player: their prize panel opens by its named action.
    ActionRegistry::Run("UIController.OpenPrizePowerUpPanel");
}

void PowerUpsController::RedeemedDailyPowerUp() {
    // The prize is emptied further down, so a repeated call stops here and adds nothing more.
    if (!RedeemedPowerUpPrize)
        return;
    if (Player* player = Player::Instance) {
        player->AddPowerUpOfType(RedeemedPowerUpPrize->PowerUpType);
        // Giving the prize restarts the daily clock, so the next one is due only after the
        // whole days have passed again. A declined prize stays due.
        player->RedeemedDailyPowerUp();
    }
    RedeemedPowerUpPrize.reset();
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayAddedPowerUp();
}

void PowerUpsController::OnSavedDataLoaded() {
    if (SlotTwo)
        SlotTwo->GetGameObject().SetActive(true);
    // Asks the player whether a prize is due, so it has to wait for the profile's data.
    CheckEarnedDailyPowerUp();
}

Sprite PowerUpsController::IconOf(const PowerUp& powerUp) const {
    return LoadSprite ? LoadSprite(powerUp.Sprite()) : Sprite{};
}

PowerUpSlot* PowerUpsController::SlotNumbered(int32_t slotNumber) const {
    return slotNumber == 1 ? SlotOne : slotNumber == 2 ? SlotTwo : nullptr;
}

void PowerUpsController::OnPowerUpUsed(PowerUp* powerUp) {
    if (!UsePowerUpBadgeTemplate || !powerUp)
        return;
    GameObject* badge = GetScene().Instantiate(UsePowerUpBadgeTemplate, ContainerObject);
    // The badge's picture is its first image (its ActionBadge's Image, a screen class this folder
    // does not see).
    quill::Image* icon = badge ? badge->GetComponentInChildren<quill::Image>() : nullptr;
    // Without a loader, or for a path the loader does not know, the sprite has no texture and the
    // badge keeps the template's own picture, tint and corners.
    if (Sprite sprite = IconOf(*powerUp); icon && sprite.texture) {
        icon->sprite = std::move(sprite);
        icon->color = Color::White();
        icon->cornerRadius = 0.0f;
    }
}

// Whatever the slots held before, a new game begins with SlowAI at no progress in slot one and
// nothing in slot two.
void PowerUpsController::OnStartNewGame(int32_t) {
    if (SlotOne)
        SlotOne->ClearSlot();
    if (SlotTwo)
        SlotTwo->ClearSlot();
    // A new object rather than the old one set back: SetSlot writes the progress into the object
    // it is given, which a saved game may still share. The first 0 is the quantity, which SetSlot
    // ignores.
    if (SlotOne)
        SlotOne->SetSlot(std::make_shared<PowerUp>(PowerUpTypeEnum::SlowAI), 0, 0.0f);
}

void PowerUpsController::OnResumeSavedGame() {
    SavedGameController* saved = SavedGameController::Instance;
    if (!saved)
        return;
    // A slot without a saved power-up is left as it is.
    auto restore = [](PowerUpSlot* slot, const std::shared_ptr<PowerUp>& powerUp) {
        if (!slot || !powerUp)
            return;
        int32_t owned = Player::Instance ? Player::Instance->GetNumPowerUpsOfType(powerUp->PowerUpType) : 0;
        // The slot takes the saved object itself, so progress earned in play also appears in the
        // one SavedGameController points to. Its own EarnedAmount is passed back in because
        // SetSlot overwrites that field with its argument.
        slot->SetSlot(powerUp, owned, powerUp->EarnedAmount);
    };
    restore(SlotOne, saved->SlotOnePowerUp);
    restore(SlotTwo, saved->SlotTwoPowerUp);
}

// Null has three causes that the caller cannot tell apart: no controller, no such slot, or an
// empty slot. Otherwise the result is the live object, whose progress goes on changing, not a
// snapshot.
std::shared_ptr<PowerUp> SavedPowerUps::InSlot(int32_t slotNumber) {
    PowerUpsController* controller = PowerUpsController::Instance;
    if (!controller)
        return nullptr;
    PowerUpSlot* slot = controller->SlotNumbered(slotNumber);
    return slot ? slot->GetPowerUpInSlot() : nullptr;
}

} // namespace quill
