#include "game/levels/LevelMeter.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXController.h"
#include "game/levels/Level.h"
#include "game/levels/LevelShape.h"

#include <string>

namespace quill {

void LevelMeter::Awake() {
    ActionRegistry::Bind(this, "LevelMeter.LevelMeterButtonAction", [this](auto) { LevelMeterButtonAction(); });
    if (auto* button = GetGameObject().GetComponent<Button>())
        button->onClick.AddListener([this] { LevelMeterButtonAction(); });
}

void LevelMeter::OnEnable() { Listen(ShapeReferee::onLevelShapeSuccess, &LevelMeter::OnLevelShapeSuccess); }

void LevelMeter::Start() {
    Level* level = CurrentLevel.Get();
    if (LevelNumberText && level)
        LevelNumberText->SetText(std::to_string(level->ID));
    // Created before the level's first shape is loaded, so every standard shape is still queued
    // (the controller counts them at creation; a meter made by hand counts them here).
    if (numStartingShapes == 0 && level)
        numStartingShapes = level->GetNumStandardShapes();
    UpdateFill();
}

float LevelMeter::GetFillFraction() const {
    Level* level = CurrentLevel.Get();
    if (!level || numStartingShapes == 0)
        return 0.0f;
    // A shape leaves the queue when it is loaded, so this counts the shapes begun.
    const int begun = numStartingShapes - level->GetNumStandardShapes();
    return Math::Clamp01(static_cast<float>(begun) / static_cast<float>(numStartingShapes));
}

void LevelMeter::UpdateFill() {
    if (Fill)
        Fill->fillAmount = GetFillFraction();
}

void LevelMeter::OnLevelShapeSuccess(LevelShape* levelShape) {
    // Only the open line that ends a chain of shrinking successors moves the meter.
    if (!levelShape || levelShape->LevelShapeType != LevelShapeTypeEnum::Open)
        return;
    UpdateFill();
    if (!isFull && GetFillFraction() >= 1.0f) {
        isFull = true; // one burst and one hand-over, however many lines follow
        StartSequence(ExecuteFullEffect());
    }
}

Sequence LevelMeter::ExecuteFullEffect() {
    if (LevelCompleteEffect)
        LevelCompleteEffect->Emit(FullEffectParticles);
    PlayLevelMeterSound();
    co_await Wait(FullEffectSeconds);
    onLevelMeterFull.Raise(CurrentLevel.Get());
}

void LevelMeter::LevelMeterButtonAction() { OpenSelectLevelPanel(); }

void LevelMeter::PlayLevelMeterSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayLevelMeter();
    ++levelMeterSoundCount;
}

void LevelMeter::OpenSelectLevelPanel() {
    // The screens sit above the levels: run their action by name, as the button would.
    ActionRegistry::Run("UIController.OpenSelectLevelPanel");
}

} // namespace quill
