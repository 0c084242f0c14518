// SelectLevelItem: one tile of level select. It shows its level's number and a preview of the
// level's largest outline when the player may see the level (the first level, a completed one,
// or the one after a completed one), a closed padlock otherwise, and marks the level being played
// with its own background and a glow. Tapping a tile the player may play jumps there: the panels
// close, a new game starts when none is loaded, the level loads and onTeleportToLevel is raised.
// The tile refreshes its look every time it becomes active. Its preview is drawn by its own
// generator, seeded with the level number, the first time it is needed, and kept.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/frame/GameEvents.h"

#include <cstdint>
#include <vector>

namespace quill {

class GameObject;
class Polyline;
class ProceduralShapeCreator;
class Text;

/// onTeleportToLevel comes from SelectLevelItemEvents.
class SelectLevelItem : public Component, public SelectLevelItemEvents {
public:
    /// The level of this tile, 1 upward; set before the tile first becomes active.
    int32_t LevelID = 0;

    // Set in the template.
    Ref<Text> LevelIDText;
    GameObject* PadlockClosed = nullptr;
    /// Draws the preview outline.
    Ref<Polyline> ShapeLineRenderer;
    GameObject* CurrentlLevelParticle = nullptr;
    /// Exactly one shows: the normal background, or the one of the level being played.
    GameObject* BackgroundImage = nullptr;
    GameObject* CurrentLevelBackgroundImage = nullptr;

    /// The player completed this level or the one before it.
    bool IsLevelUnlocked() const;
    /// The player has not completed this level.
    bool IsLevelLocked() const;
    /// This tile's level is the one loaded (shown highlighted), or it is level 1 or unlocked and
    /// in the level table. Sets the highlight either way.
    bool CanPlayLevel();
    /// CanPlayLevel(), or the level before it was completed; never for a level the table lacks.
    bool CanSeeLevel();
    /// HideAll, then ShowAvailable or ShowLocked.
    void Reset();
    void HideAll();
    void ShowAvailable();
    void ShowLocked();
    /// Shows the preview of the level's largest outline, drawing it the first time.
    void DrawShape();
    /// The tile's tap: jumps to this level when it may be played.
    void SelectLevelButtonAction();

    /// The level has a row in the level table (a level without one cannot run).
    bool IsLevelInTable() const;
    /// The level loaded now is this tile's.
    bool IsLoadedLevel() const;
    /// How often the generator ran for this tile (once, when the preview is first needed).
    int32_t PreviewDrawCount() const { return previewDrawCount; }
    ProceduralShapeCreator* GetShapeCreator() const { return shapeCreator; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static bool HasCompleted(int32_t levelID);
    void ShowCurrentLevelLook(bool current);
    /// Runs the generator and keeps its outline, fitted to the tile, and its colour.
    void DrawPreview(int32_t pointsCount);

    ProceduralShapeCreator* shapeCreator = nullptr;
    std::vector<Vector2> previewPoints;
    Color previewColor = Color::White();
    /// What the kept preview was drawn for; 0 points: nothing kept.
    int32_t previewLevelID = 0;
    int32_t previewPointsCount = 0;
    int32_t previewDrawCount = 0;
};

} // namespace quill
