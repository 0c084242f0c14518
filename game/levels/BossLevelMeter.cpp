/*
 * Counts finished chains of shapes against a total taken once in Start, and shows the ratio as a
 * fill. Each counted success updates the fill, and the first time it reaches 1 the burst and sound
 * play. Start also draws the level's preview outline, so CurrentLevel has to be set before it
 * runs.
 */
#include "game/levels/BossLevelMeter.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SFXController.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelShape.h"
#include "game/shapes/ProceduralShapeCreator.h"

namespace quill {

void BossLevelMeter::Awake() {
    shapeCreator = GetGameObject().GetComponentInChildren<ProceduralShapeCreator>();
    ActionRegistry::Bind(this, "BossLevelMeter.LevelMeterButtonAction", [this](auto) { LevelMeterButtonAction(); });
    if (auto* button = GetGameObject().GetComponent<Button>())
        button->onClick.AddListener([this] { LevelMeterButtonAction(); });
}

void BossLevelMeter::OnEnable() { Listen(ShapeReferee::onLevelShapeSuccess, &BossLevelMeter::OnLevelShapeSuccess); }

void BossLevelMeter::Start() {
    Level* level = CurrentLevel.Get();
    // The total is built from the lists that Level::Start fills, so the level has to start first;
    // without a level it is 0 and the meter stays empty.
    numStartingShapes = level ? level->CalculateTotalBossAndUnderlingShapes() : 0;
    UpdateFill();
    if (level)
        DrawPreview(level->ID);
}

float BossLevelMeter::GetFillFraction() const {
    if (numStartingShapes == 0)
        return 0.0f;
    // With 3 of 12 shapes done this is 0.25. The clamp holds the meter at 1 if more shapes succeed
    // than were expected.
    return Math::Clamp01(static_cast<float>(numShapesCompleted) / static_cast<float>(numStartingShapes));
}

void BossLevelMeter::UpdateFill() {
    if (Fill)
        Fill->fillAmount = GetFillFraction();
}

void BossLevelMeter::DrawPreview(int32_t levelID) {
    if (!shapeCreator)
        return;
    shapeCreator->PointsCount =
        LevelController::Instance ? LevelController::Instance->GetNumMaxPointsForLevelID(levelID) : 2;
    shapeCreator->DrawShapeOnly(levelID);
    if (!PreviewImage)
        return;
    // The generator coloured its renderer's own material; the preview takes that hue.
    ShapeRenderer* renderer = shapeCreator->GetShapeRenderer();
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    const Color hue = material ? material->GetColor("MainColor") : Color::White();
    // The outline is painted white and the hue is set on the image instead, so the texture itself
    // carries no colour of the level.
    PreviewImage->sprite.texture =
        LevelMeterOutline::PaintPolyline(shapeCreator->GetPoints(), Color::White(), PreviewStyle);
    PreviewImage->color = LevelMeterOutline::DisplayColor(hue);
}

void BossLevelMeter::OnLevelShapeSuccess(LevelShape* levelShape) {
    // A closed or filled shape is an earlier link of a chain; counting it too would fill the meter
    // ahead of the total.
    if (!levelShape || levelShape->LevelShapeType != LevelShapeTypeEnum::Open)
        return;
    ++numShapesCompleted;
    UpdateFill();
    // The fraction stays at 1 for further shapes, so without isFull each of them would replay the
    // effect.
    if (!isFull && GetFillFraction() >= 1.0f) {
        isFull = true;
        StartSequence(ExecuteFullEffect());
    }
}

Sequence BossLevelMeter::ExecuteFullEffect() {
    if (LevelCompleteEffect)
        LevelCompleteEffect->Emit(FullEffectParticles);
    PlayBossMeterSound();
    co_await Wait(FullEffectSeconds);
}

void BossLevelMeter::LevelMeterButtonAction() { OpenSelectLevelPanel(); }

void BossLevelMeter::PlayBossMeterSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayBossLevelMeter();
    // Grows even when there is no sound controller, since it counts requests and not sounds
    // played.
    ++bossMeterSoundCount;
}

void BossLevelMeter::OpenSelectLevelPanel() {
    // The screens sit above the levels: run their action by name, as the button would.
    ActionRegistry::Run("UIController.OpenSelectLevelPanel");
}

} // namespace quill
