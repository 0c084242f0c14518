#include "game/screens/SelectLevelItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelMeterOutline.h"
#include "game/player/Player.h"
#include "game/screens/UIController.h"
#include "game/shapes/ProceduralShapeCreator.h"

#include <algorithm>
#include <string>

namespace quill {

namespace {

void SetShown(GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown)
        object->SetActive(shown);
}

void SetShown(Component* component, bool shown) {
    if (component)
        SetShown(&component->GetGameObject(), shown);
}

} // namespace

void SelectLevelItem::Awake() {
    shapeCreator = GetGameObject().GetComponentInChildren<ProceduralShapeCreator>(true);
    if (auto* button = GetGameObject().GetComponent<Button>())
        button->onClick.AddListener([this] { SelectLevelButtonAction(); });
}

// Every activation refreshes the tile, so each opening of the panel shows the profile as it is.
void SelectLevelItem::OnEnable() { Reset(); }

// ---- What the player may do -----------------------------------------------------------------

bool SelectLevelItem::HasCompleted(int32_t levelID) {
    return Player::Instance && Player::Instance->HasCompletedLevel(levelID);
}

bool SelectLevelItem::IsLevelUnlocked() const { return HasCompleted(LevelID) || HasCompleted(LevelID - 1); }

bool SelectLevelItem::IsLevelLocked() const { return !HasCompleted(LevelID); }

bool SelectLevelItem::IsLevelInTable() const {
    const LevelController* levels = LevelController::Instance;
    return levels && levels->levelConfigs && levels->levelConfigs->GetLevelConfigForLevelID(LevelID) != nullptr;
}

bool SelectLevelItem::IsLoadedLevel() const {
    const LevelController* levels = LevelController::Instance;
    return levels && levels->CurrentLevel && levels->currentLevelID == LevelID;
}

bool SelectLevelItem::CanPlayLevel() {
    const bool current = IsLoadedLevel();
    ShowCurrentLevelLook(current);
    if (current)
        return true;
    return (LevelID == 1 || IsLevelUnlocked()) && IsLevelInTable();
}

bool SelectLevelItem::CanSeeLevel() { return CanPlayLevel() || (HasCompleted(LevelID - 1) && IsLevelInTable()); }

void SelectLevelItem::ShowCurrentLevelLook(bool current) {
    SetShown(CurrentLevelBackgroundImage, current);
    SetShown(CurrentlLevelParticle, current);
    SetShown(BackgroundImage, !current);
}

// ---- Looks ------------------------------------------------------------------------------------

void SelectLevelItem::Reset() {
    HideAll();
    if (CanSeeLevel())
        ShowAvailable();
    else
        ShowLocked();
}

void SelectLevelItem::HideAll() {
    SetShown(LevelIDText.Get(), false);
    SetShown(PadlockClosed, false);
    if (Polyline* line = ShapeLineRenderer.Get()) {
        line->SetPoints({});
        SetShown(line, false);
    }
}

void SelectLevelItem::ShowAvailable() {
    if (Text* number = LevelIDText.Get()) {
        number->SetText(std::to_string(LevelID));
        SetShown(number, true);
    }
    SetShown(ShapeLineRenderer.Get(), true);
    DrawShape();
}

void SelectLevelItem::ShowLocked() { SetShown(PadlockClosed, true); }

void SelectLevelItem::DrawShape() {
    const int32_t pointsCount =
        LevelController::Instance ? LevelController::Instance->GetNumMaxPointsForLevelID(LevelID) : 2;
    // The outline depends on the level and its point count only, so it is drawn once and kept:
    // scrolling through a long list must not run the generator for tiles seen before.
    if (previewLevelID != LevelID || previewPointsCount != pointsCount)
        DrawPreview(pointsCount);
    if (Polyline* line = ShapeLineRenderer.Get()) {
        line->SetPoints(previewPoints);
        // Three corners or more read as a shape when closed; two are a line either way.
        line->closed = previewPoints.size() >= 3;
        line->color = previewColor;
        line->glowColor = Color{previewColor.r, previewColor.g, previewColor.b, line->glowColor.a};
    }
}

void SelectLevelItem::DrawPreview(int32_t pointsCount) {
    previewLevelID = LevelID;
    previewPointsCount = pointsCount;
    previewPoints.clear();
    if (!shapeCreator)
        return;
    ++previewDrawCount;
    shapeCreator->PointsCount = pointsCount;
    shapeCreator->DrawShapeOnly(LevelID);
    const std::vector<Vector3>& points = shapeCreator->GetPoints();
    if (points.empty())
        return;
    // Fitted into [-0.5, 0.5] about the outline's centre: the line scales with its tile.
    Vector2 low(points.front().x, points.front().y), high = low;
    for (const Vector3& p : points) {
        low = glm::min(low, Vector2(p.x, p.y));
        high = glm::max(high, Vector2(p.x, p.y));
    }
    const float extent = std::max(high.x - low.x, high.y - low.y);
    const float scale = extent > 0.0f ? 1.0f / extent : 0.0f;
    const Vector2 centre = (low + high) * 0.5f;
    previewPoints.reserve(points.size());
    for (const Vector3& p : points)
        previewPoints.push_back((Vector2(p.x, p.y) - centre) * scale);
    // The generator coloured its renderer's own material; the interface shows that hue.
    ShapeRenderer* renderer = shapeCreator->GetShapeRenderer();
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    previewColor = LevelMeterOutline::DisplayColor(material ? material->GetColor("MainColor") : Color::White());
}

// ---- The jump ---------------------------------------------------------------------------------

void SelectLevelItem::SelectLevelButtonAction() {
    // A level without a row cannot run; its tile shows a padlock and the list said why.
    if (!IsLevelInTable() || (!CanPlayLevel() && !IsLevelUnlocked()))
        return;
    LevelController* levels = LevelController::Instance;
    if (!levels)
        return;
    UIController* ui = UIController::Instance;
    if (ui) {
        ui->CloseSelectLevelPanel();
        ui->CloseSettingsPanel();
        // It comes back when the level banner has played.
        ui->CloseGameplayPanel();
    }
    if (!levels->CurrentLevel) {
        // Chosen outside a game: this is a new game, with its lives, slots and saved game.
        if (ui)
            PanelAnimator::Hide(ui->MainMenuPanel);
        UIController::onStartNewGame.Raise(LevelID);
    }
    levels->LoadLevelWithLevelID(LevelID);
    onTeleportToLevel.Raise(LevelID);
}

} // namespace quill
