/*
 * Takes one slot through earning, firing and freezing, and draws the result. A completed shape
 * adds progress to the loaded power-up; a tap fires an owned one or, with none owned, opens the
 * choose panel. Changes go into the plain face values first and from there onto the widgets, so
 * the logic also works with no widgets set. Counts come from the player, and panels, icons and the
 * freeze length from the controller; these singletons may be absent, so they are tested before
 * use.
 */
#include "game/player/PowerUpSlot.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/PointerEvents.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXController.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PowerUpsController.h"

#include <string>

namespace quill {

namespace {

// Null while no controller exists, so callers fetch the links afresh on each use instead of
// keeping the pointer.
const PowerUpPanelLinks* Links() {
    return PowerUpsController::Instance ? &PowerUpsController::Instance->Panels : nullptr;
}

bool IsSelectPowerUpPanelOpen() {
    const PowerUpPanelLinks* links = Links();
    // Calling an empty std::function throws, so the link is tested as well as the controller; with
    // either one missing the panel counts as closed.
    return links && links->IsSelectPowerUpPanelOpen && links->IsSelectPowerUpPanelOpen();
}

void CloseSelectPowerUpPanel() {
    if (const PowerUpPanelLinks* links = Links(); links && links->CloseSelectPowerUpPanel)
        links->CloseSelectPowerUpPanel();
}

void SetShown(Component* widget, bool shown) {
    if (widget)
        widget->GetGameObject().SetActive(shown);
}

// A press this frame: the first finger touching down, else the mouse button going down.
bool PressBeganThisFrame() {
    // The count is tested first because front() needs at least one touch. A finger that is merely
    // held down falls through to the pointer test.
    if (Input::touchCount() > 0 && Input::touches().front().phase == TouchPhase::Began)
        return true;
    return Input::GetPointerDown();
}

} // namespace

void PowerUpSlot::OnEnable() {
    Listen(ShapeRefereeEvents::onLevelShapeSuccess, &PowerUpSlot::OnLevelShapeSuccess);
    Listen(PowerUp::onPowerUpUsed, &PowerUpSlot::OnPowerUpUsed);
    if (SlotButton)
        SlotButton->SetActive(true);
    ShowFace();
}

void PowerUpSlot::OnDisable() {
    if (SlotButton)
        SlotButton->SetActive(false);
}

void PowerUpSlot::Update() {
    CloseSelectPowerUpPanelOutsideClick();
    // While freezing the slot shows the freeze fill, so the earning fill is left alone.
    if (freezeTimerEnabled)
        CheckFreezeTimer();
    else
        UpdateSlotUI();
}

// Writes earnedAmount into the shared object, so its other holders see the new progress too. A
// null power-up leaves the slot empty, with the add icon showing.
void PowerUpSlot::SetSlot(std::shared_ptr<PowerUp> powerUp, int32_t, float earnedAmount) {
    // The by-value argument keeps the power-up alive through this call, even when it is the one
    // the slot already holds.
    ClearSlot();
    if (!powerUp)
        return;
    earningPowerUp = std::move(powerUp);
    earningPowerUp->EarnedAmount = earnedAmount;
    AddIconShown = false;
    PowerUpIconShown = true;
    PowerUpIconSprite = earningPowerUp->Sprite();
    PowerUpBadgeShown = true;
    ShowFace();
    UpdateSlotUI();
}

void PowerUpSlot::ClearSlot() {
    // Reset before the redraw: UpdateSlotUI reads this pointer and, finding none, sets both the
    // fill and the count to 0.
    earningPowerUp.reset();
    PowerUpIconShown = false;
    PowerUpIconSprite.clear();
    AddIconShown = true;
    PowerUpBadgeShown = false;
    ShowFace();
    UpdateSlotUI();
}

void PowerUpSlot::ShowFace() {
    SetShown(PowerUpIcon.Get(), PowerUpIconShown);
    SetShown(AddIcon.Get(), AddIconShown);
    SetShown(PowerUpBadge.Get(), PowerUpBadgeShown);
    if (quill::Image* icon = PowerUpIcon.Get(); icon && earningPowerUp && PowerUpsController::Instance)
        icon->sprite = PowerUpsController::Instance->IconOf(*earningPowerUp);
    ShowProgress();
}

void PowerUpSlot::ShowProgress() {
    if (quill::Image* fill = Fill.Get())
        fill->fillAmount = FillAmount;
    if (quill::Image* freeze = FreezeAIFill.Get()) {
        freeze->fillAmount = FreezeAIFillAmount;
        freeze->GetGameObject().SetActive(freezeTimerEnabled);
    }
    if (Text* label = PowerUpQuantityLabel.Get())
        label->SetText(PowerUpQuantityText);
}

int32_t PowerUpSlot::GetNumPowerUpsAvailable() const {
    if (!earningPowerUp || !Player::Instance)
        return 0;
    return Player::Instance->GetNumPowerUpsOfType(earningPowerUp->PowerUpType);
}

void PowerUpSlot::UpdateSlotUI() {
    FillAmount = earningPowerUp ? earningPowerUp->EarnedAmount : 0.0f;
    // Counted by type from the inventory, so two slots holding the same type show the same number.
    // Outside a freeze Update comes here every frame, which picks up changes made elsewhere
    // without an event.
    PowerUpQuantityText = std::to_string(GetNumPowerUpsAvailable());
    ShowProgress();
}

void PowerUpSlot::OnLevelShapeSuccess(LevelShape*) { CheckEarnPowerUp(); }

void PowerUpSlot::CheckEarnPowerUp() {
    if (!earningPowerUp)
        return;
    // Held locally: a handler of onPowerUpEarned may reload this slot.
    std::shared_ptr<PowerUp> powerUp = earningPowerUp;
    // onPowerUpEarned is raised inside this call, so its handlers still see a progress of 1. The
    // reset below comes after they return and applies to the object that was earned, whatever the
    // slot holds by then.
    powerUp->UpdateEarnAmount();
    if (powerUp->HasEarnedPowerUp()) {
        // Progress beyond 1 is not carried over: the next one starts from nothing.
        powerUp->EarnedAmount = 0.0f;
        if (EarnedPowerUpEffect)
            EarnedPowerUpEffect->Emit(numEarnedEffectParticlesToEmit);
        if (SFXController* sfx = SFXController::Instance)
            sfx->PlayAddedPowerUp();
    }
    UpdateSlotUI();
}

void PowerUpSlot::SlotButtonAction() {
    // The tutorials sit above the player: their arrow at the slots goes by its action's name.
    ActionRegistry::Run("TutorialController.HidePowerUpTutorialArrow");
    // An empty slot counts 0 as well, so tapping it also leads to the choose panel.
    if (GetNumPowerUpsAvailable() <= 0) {
        SwapButtonAction();
        return;
    }
    // A count above 0 proves that the slot is loaded, so the pointer is not null. The copy keeps
    // the object alive if a handler of onPowerUpUsed reloads the slot, and its type can still be
    // read afterwards.
    std::shared_ptr<PowerUp> powerUp = earningPowerUp;
    powerUp->Use();
    if (powerUp->PowerUpType == PowerUpTypeEnum::FreezeAI)
        StartFreezeTimer();
    UpdateSlotUI();
}

void PowerUpSlot::SwapButtonAction() {
    PlayButtonClick();
    // Works as a toggle: a press while the panel is open closes it, whichever slot it was opened
    // for.
    if (IsSelectPowerUpPanelOpen()) {
        CloseSelectPowerUpPanel();
        return;
    }
    // The screens pause the game and show this slot's DownArrow.
    if (const PowerUpPanelLinks* links = Links(); links && links->OpenSelectPowerUpPanel)
        links->OpenSelectPowerUpPanel(this);
}

void PowerUpSlot::MoreButtonAction() {
    // Closed first; the slot then passes itself on, so the next panel does not depend on the
    // selection of the one just closed.
    CloseSelectPowerUpPanel();
    if (const PowerUpPanelLinks* links = Links(); links && links->OpenPowerUpPanel)
        links->OpenPowerUpPanel(this);
    PlayButtonClick();
}

void PowerUpSlot::OnPowerUpUsed(PowerUp*) { UpdateSlotUI(); }

float PowerUpSlot::FreezeDuration() {
    return PowerUpsController::Instance ? PowerUpsController::Instance->powerUpDurationFreezeAI
                                        : PowerUpsController::DefaultDurationFreezeAI;
}

void PowerUpSlot::StartFreezeTimer() {
    // Overwrites the time left instead of adding to it: with 2 of 5 seconds remaining, another
    // freeze gives 5, not 7.
    freezeTimer = FreezeDuration();
    freezeT = 0.0f;
    FreezeAIFillAmount = 1.0f;
    FillAmount = 0.0f;
    freezeTimerEnabled = true;
    ShowProgress();
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayFreezeTimer();
}

void PowerUpSlot::CheckFreezeTimer() {
    // A pause holds the countdown, so a freeze lasts its seconds of play.
    if (!freezeTimerEnabled || !GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    float frameTime = Time::deltaTime();
    freezeTimer -= frameTime;
    // Uses the fraction from before this frame, so the fill trails the timer by one frame. With 5
    // seconds and frames of 0.5, the first frame shows 1 with 4.5 seconds left, the second 0.9
    // with 4 left.
    FreezeAIFillAmount = Math::Lerp(1.0f, 0.0f, freezeT);
    // Read anew each frame: a changed setting alters the speed of the fill, while the end stays
    // with freezeTimer, fixed at the start. A duration of 0 or less skips the division and takes
    // the fraction straight to 1.
    float duration = FreezeDuration();
    freezeT = duration > 0.0f ? freezeT + frameTime / duration : 1.0f;
    if (freezeTimer <= 0.0f) {
        // Cleared before the event goes out, so handlers find the freeze over, and a handler that
        // starts a new one does not have it switched off again.
        freezeTimerEnabled = false;
        onPowerUpFreezeAITimerComplete.Raise();
        if (SFXController* sfx = SFXController::Instance)
            sfx->PlayFreezeBell();
    }
    ShowProgress();
}

void PowerUpSlot::CloseSelectPowerUpPanelOutsideClick() {
    // The choose panel's overlay lets presses through, so a press beside the panel lands on no
    // interface element; a press on the panel, its items or a slot is the widgets' to handle.
    if (!PressBeganThisFrame() || PointerOverInterface::IsPointerOverInterface() || !IsSelectPowerUpPanelOpen())
        return;
    CloseSelectPowerUpPanel();
}

void PowerUpSlot::PlayButtonClick() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

} // namespace quill
