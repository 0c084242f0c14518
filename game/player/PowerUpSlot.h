// PowerUpSlot: one of the two on-screen slots from which the player fires power-ups. A slot holds
// one power-up type (or none): tapping it uses one owned power-up of that type, and every
// completed shape advances its earning progress toward one more. A used FreezeAI counts down
// here, only while the game is playing.
//
// The slot's face is kept as plain values (shown flags, fill amounts, the count text), which the
// slot copies onto its widgets in the gameplay overlay when the scene has given it some.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/player/PowerUp.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quill {

class GameObject;
class Image;
class LevelShape;
class ParticleSystem;
class Text;

class PowerUpSlot : public Component {
public:
    /// Raised when the FreezeAI countdown of a slot runs out.
    static inline Event<> onPowerUpFreezeAITimerComplete{"onPowerUpFreezeAITimerComplete"};

    // The slot's face.
    bool PowerUpIconShown = false;
    /// Resource path of the loaded type's icon; empty while the slot is empty.
    std::string PowerUpIconSprite;
    bool AddIconShown = true;
    bool PowerUpBadgeShown = false;
    /// Earning progress of the loaded power-up, 0..1.
    float FillAmount = 0.0f;
    std::string PowerUpQuantityText = "0";
    /// Remaining freeze time, 1 = full, 0 = over.
    float FreezeAIFillAmount = 0.0f;
    // Set in the scene: the widgets showing the face above (each may be empty).
    /// The slot's button in the overlay; shown while the slot is switched on.
    Ref<GameObject> SlotButton;
    Ref<quill::Image> PowerUpIcon;
    Ref<quill::Image> AddIcon;
    Ref<quill::Image> Fill;
    Ref<quill::Image> PowerUpBadge;
    Ref<Text> PowerUpQuantityLabel;
    Ref<quill::Image> FreezeAIFill;
    GameObject* DownArrow = nullptr;
    ParticleSystem* EarnedPowerUpEffect = nullptr;
    int32_t numEarnedEffectParticlesToEmit = 3;

    /// Loads `powerUp` (shared, not copied) with `earnedAmount` progress; `quantity` is not used,
    /// the count always comes from the inventory.
    void SetSlot(std::shared_ptr<PowerUp> powerUp, int32_t quantity, float earnedAmount);
    void ClearSlot();
    const std::shared_ptr<PowerUp>& GetPowerUpInSlot() const { return earningPowerUp; }
    bool SlotHasEarningPowerUp() const { return earningPowerUp != nullptr; }
    /// The owned count of the loaded type; 0 when empty.
    int32_t GetNumPowerUpsAvailable() const;
    bool SlotHasEarnedPowerUp() const { return GetNumPowerUpsAvailable() > 0; }
    void UpdateSlotUI();
    /// One completed shape's progress for the loaded power-up.
    void CheckEarnPowerUp();

    /// Tap on the slot: uses one owned power-up of the loaded type, else opens the choose panel.
    void SlotButtonAction();
    void SwapButtonAction();
    void MoreButtonAction();

    /// Starts (or restarts from full) the freeze countdown.
    void StartFreezeTimer();
    /// One frame of the freeze countdown; does nothing unless the game is playing.
    void CheckFreezeTimer();
    void CloseSelectPowerUpPanelOutsideClick();

    bool IsFreezeTimerEnabled() const { return freezeTimerEnabled; }
    /// Seconds of freeze left.
    float FreezeTimer() const { return freezeTimer; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Copies the shown flags and the icon onto the widgets.
    void ShowFace();
    /// Copies the fills and the count onto the widgets.
    void ShowProgress();
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void OnPowerUpUsed(PowerUp* powerUp);
    static float FreezeDuration();
    /// The effects controller's button click.
    static void PlayButtonClick();

    std::shared_ptr<PowerUp> earningPowerUp;
    bool freezeTimerEnabled = false;
    float freezeTimer = 0.0f;
    float freezeT = 0.0f;
};

} // namespace quill
