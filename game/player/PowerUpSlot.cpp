#include "game/player/PowerUpSlot.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PowerUpsController.h"

#include <string>

namespace quill {

void PowerUpSlot::OnEnable() {
    Listen(ShapeRefereeEvents::onLevelShapeSuccess, &PowerUpSlot::OnLevelShapeSuccess);
    Listen(PowerUp::onPowerUpUsed, &PowerUpSlot::OnPowerUpUsed);
}

void PowerUpSlot::Update() {
    CloseSelectPowerUpPanelOutsideClick();
    // While freezing the slot shows the freeze fill, so the earning fill is left alone.
    if (freezeTimerEnabled)
        CheckFreezeTimer();
    else
        UpdateSlotUI();
}

void PowerUpSlot::SetSlot(std::shared_ptr<PowerUp> powerUp, int32_t, float earnedAmount) {
    ClearSlot();
    if (!powerUp)
        return;
    earningPowerUp = std::move(powerUp);
    earningPowerUp->EarnedAmount = earnedAmount;
    AddIconShown = false;
    PowerUpIconShown = true;
    PowerUpIconSprite = earningPowerUp->Sprite();
    PowerUpBadgeShown = true;
    UpdateSlotUI();
}

void PowerUpSlot::ClearSlot() {
    earningPowerUp.reset();
    PowerUpIconShown = false;
    PowerUpIconSprite.clear();
    AddIconShown = true;
    PowerUpBadgeShown = false;
    UpdateSlotUI();
}

int32_t PowerUpSlot::GetNumPowerUpsAvailable() const {
    if (!earningPowerUp || !Player::Instance)
        return 0;
    return Player::Instance->GetNumPowerUpsOfType(earningPowerUp->PowerUpType);
}

void PowerUpSlot::UpdateSlotUI() {
    FillAmount = earningPowerUp ? earningPowerUp->EarnedAmount : 0.0f;
    PowerUpQuantityText = std::to_string(GetNumPowerUpsAvailable());
}

void PowerUpSlot::OnLevelShapeSuccess(LevelShape*) { CheckEarnPowerUp(); }

void PowerUpSlot::CheckEarnPowerUp() {
    if (!earningPowerUp)
        return;
    // Held locally: a handler of onPowerUpEarned may reload this slot.
    std::shared_ptr<PowerUp> powerUp = earningPowerUp;
    powerUp->UpdateEarnAmount();
    if (powerUp->HasEarnedPowerUp()) {
        // Progress beyond 1 is not carried over: the next one starts from nothing.
        powerUp->EarnedAmount = 0.0f;
        if (EarnedPowerUpEffect)
            EarnedPowerUpEffect->Emit(numEarnedEffectParticlesToEmit);
        // The added-power-up sound plays here.
    }
    UpdateSlotUI();
}

void PowerUpSlot::SlotButtonAction() {
    // The tutorials sit above the player: their arrow at the slots goes by its action's name.
    ActionRegistry::Run("TutorialController.HidePowerUpTutorialArrow");
    if (GetNumPowerUpsAvailable() <= 0) {
        SwapButtonAction();
        return;
    }
    std::shared_ptr<PowerUp> powerUp = earningPowerUp;
    powerUp->Use();
    if (powerUp->PowerUpType == PowerUpTypeEnum::FreezeAI)
        StartFreezeTimer();
    UpdateSlotUI();
}

void PowerUpSlot::SwapButtonAction() {
    // The button click plays here, then the choose-power-up panel closes if it is open or else
    // opens for this slot (pausing the game and showing DownArrow).
}

void PowerUpSlot::MoreButtonAction() {
    // The choose panel closes here and the full power-up panel opens for this slot, with a click.
}

void PowerUpSlot::OnPowerUpUsed(PowerUp*) { UpdateSlotUI(); }

float PowerUpSlot::FreezeDuration() {
    return PowerUpsController::Instance ? PowerUpsController::Instance->powerUpDurationFreezeAI
                                        : PowerUpsController::DefaultDurationFreezeAI;
}

void PowerUpSlot::StartFreezeTimer() {
    freezeTimer = FreezeDuration();
    freezeT = 0.0f;
    FreezeAIFillAmount = 1.0f;
    FillAmount = 0.0f;
    freezeTimerEnabled = true;
    // The freeze-timer sound plays here.
}

void PowerUpSlot::CheckFreezeTimer() {
    // A pause holds the countdown, so a freeze lasts its seconds of play.
    if (!freezeTimerEnabled || !GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    float frameTime = Time::deltaTime();
    freezeTimer -= frameTime;
    FreezeAIFillAmount = Math::Lerp(1.0f, 0.0f, freezeT);
    float duration = FreezeDuration();
    freezeT = duration > 0.0f ? freezeT + frameTime / duration : 1.0f;
    if (freezeTimer <= 0.0f) {
        freezeTimerEnabled = false;
        onPowerUpFreezeAITimerComplete.Raise();
        // The freeze bell sound plays here.
    }
}

void PowerUpSlot::CloseSelectPowerUpPanelOutsideClick() {
    // Closes the choose-power-up panel on a press (first touch began, else the primary mouse
    // button went down) that is not over an interface element. The panel comes with the menus;
    // until then it is never open and there is nothing to close.
}

} // namespace quill
