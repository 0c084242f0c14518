/*
 * Builds the leaderboard and achievements windows on the screens' canvas and wires each to the
 * controller that runs it. Build finds the canvas, runs the two panel builders, then sets the
 * panels' drawing order and adds the platform's presenter. Each panel builder makes a window with
 * its close button, then gives its controller an item template, item sizes, a scrolling list and a
 * callback that reads the service's singleton when it is called. One row builder serves both the
 * leaderboard's template and its pinned row, so the two share one layout. Row and tile texts start
 * empty.
 */
#include "game/scene/ServicesScreensAssembly.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/ScreenTemplates.h"
#include "game/scene/UiKit.h"
#include "game/screens/AchievementItem.h"
#include "game/screens/AchievementsScreenController.h"
#include "game/screens/LeaderboardItem.h"
#include "game/screens/LeaderboardScreenController.h"
#include "game/screens/PlatformScreens.h"
#include "game/services/AchievementController.h"
#include "game/services/LeaderboardController.h"

#include <string>

namespace quill::ServicesScreensAssembly {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;

// Both windows: the size of level select's.
constexpr Vector2 WindowSize{920.0f, 1500.0f};
constexpr float TileCornerRadius = 28.0f;
constexpr Color TileRim{0.35f, 0.85f, 1.0f, 0.45f};
constexpr Color TileFill{0.07f, 0.09f, 0.20f, 0.94f};
constexpr Color TileFillBottom{0.035f, 0.045f, 0.11f, 0.92f};
// Replaces the blue fill on the local player's row; nearly opaque like TileFill, so the row
// differs by hue and not by how much shows through.
constexpr Color LocalFill{0.30f, 0.24f, 0.08f, 0.96f};
constexpr Color BarTrack{0.16f, 0.19f, 0.30f, 1.0f};

// The leaderboard: column heads, the list, and the pinned row of the player's own entry.
constexpr Vector2 RowSize{840.0f, 96.0f};
// A row and its gap take 96 + 10 = 106 units, so nine rows (9 × 96 + 8 × 10 = 944) fit whole in
// the 980-unit list.
constexpr float RowSpacing = 10.0f;
constexpr float ColumnHeadY = 530.0f;
constexpr Vector2 BoardListSize{860.0f, 980.0f};
constexpr Vector2 BoardListPosition{0.0f, -10.0f};
// Heads, list and pinned row are stacked without overlap: the heads span y 578 to 482, the list
// 480 to -500, the pinned row -542 to -638. Changing one height or centre means checking its
// neighbours.
constexpr float PinnedRowY = -590.0f;
// Columns of a row, x of their centres and their widths: rank, name, level reached, day.
constexpr float RankX = -370.0f, RankWidth = 90.0f;
// Each column covers its centre plus or minus half its width, within the row's ±420: rank -415 to
// -325, name -315 to 105, level 115 to 235, day 235 to 415. Level and day already touch, so
// neither can widen without moving the other.
constexpr float NameX = -105.0f, NameWidth = 420.0f;
constexpr float LevelX = 175.0f, LevelWidth = 120.0f;
constexpr float DayX = 325.0f, DayWidth = 180.0f;

// The achievements: tiles of a title line, a bar with its percentage, and the unlock day.
constexpr Vector2 TileSize{840.0f, 170.0f};
constexpr float TileSpacing = 14.0f;
constexpr Vector2 TileListSize{860.0f, 1200.0f};
constexpr Vector2 TileListPosition{0.0f, -80.0f};
constexpr Vector2 TitleSize{780.0f, 60.0f};
constexpr Vector2 TitlePosition{-10.0f, 42.0f};
constexpr Vector2 BarSize{650.0f, 24.0f};
// The title, bar and day line share a left edge at x = -400: here -75 - 650 / 2, for the title -10
// - 780 / 2. The bar ends at 250, and the percentage takes 275 to 405 beside it.
constexpr Vector2 BarPosition{-75.0f, -14.0f};
constexpr Vector2 PercentSize{130.0f, 60.0f};
constexpr Vector2 PercentPosition{340.0f, -14.0f};
constexpr Vector2 DaySize{780.0f, 44.0f};
constexpr Vector2 DayPosition{-10.0f, -56.0f};
constexpr float LockedAlpha = 0.5f;

// Shortens the way from a component back to its object, which the UiKit makers' results need here;
// `component` must not be null.
GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

// Works on its own copy, so the shared style colour passed in keeps its alpha.
Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// A rounded glass fill over the whole of `parent`.
Image* MakeTileBackground(Scene& scene, GameObject* parent, Color rim) {
    // Size and position are left empty because the stretch below makes the fill follow its parent;
    // the same code therefore serves 96-unit rows and 170-unit tiles.
    Image* image = MakeShape(scene, "Background", parent, {}, {}, TileFill, TileCornerRadius);
    ObjectOf(image)->GetComponent<RectTransform>()->Stretch();
    image->gradient = true;
    image->gradientBottomColor = TileFillBottom;
    image->borderWidth = Style::PanelRimWidth;
    image->borderColor = rim;
    return image;
}

// Makes one column's text for a row or for the column heads. The cell is as tall as the row and
// centred on it vertically, so only x and width vary and heads line up with the cells below them.
Text* MakeCell(Scene& scene, const char* name, GameObject* row, const char* font, float size, Color color, float x,
               float width, TextAlignH align = TextAlignH::Center) {
    Text* text = MakeLabel(scene, name, row, "", font, size, color, {width, RowSize.y}, {x, 0.0f}, align);
    // The style is a copy, so the change has no effect until SetStyle hands it back. Without
    // wrapping, a long player name stays on one line instead of breaking inside the fixed row
    // height.
    TextStyle style = text->Style();
    style.wrap = false;
    text->SetStyle(style);
    return text;
}

// Builds a row with both its ordinary and its local-player colours, so LeaderboardItem can switch
// looks without a second template. Used through LeaderboardItemTemplate for the list and called
// directly for the pinned row.
GameObject* BuildLeaderboardRow(Scene& scene, GameObject* parent) {
    GameObject* row = ObjectOf(MakeRect(scene, "LeaderboardItem", parent, RowSize));
    auto* item = row->AddComponent<LeaderboardItem>();
    // Made before the cells, which makes it the row's first child and puts the texts over it.
    item->Background = MakeTileBackground(scene, row, TileRim);
    item->Fill = TileFill;
    item->Rim = TileRim;
    item->LocalFill = LocalFill;
    item->LocalRim = Style::Gold;
    item->RankColor = Style::TextDim;
    item->TopRankColor = Style::Gold;
    item->RankText = MakeCell(scene, "RankText", row, Style::HeadingFont, 60.0f, Style::TextDim, RankX, RankWidth);
    item->NameText =
        MakeCell(scene, "NameText", row, Style::BodyFont, 46.0f, Style::Text, NameX, NameWidth, TextAlignH::Left);
    item->ValueText = MakeCell(scene, "ValueText", row, Style::HeadingFont, 60.0f, Style::Cyan, LevelX, LevelWidth);
    item->DateText = MakeCell(scene, "DateText", row, Style::BodyFont, 34.0f, Style::TextDim, DayX, DayWidth);
    return row;
}

// Builds a tile holding the locked and unlocked looks side by side: cyan bar and blue rim, or gold
// for both. AchievementItem gets references to every part it has to change.
GameObject* BuildAchievementTile(Scene& scene, GameObject* parent) {
    GameObject* tile = ObjectOf(MakeRect(scene, "AchievementItem", parent, TileSize));
    auto* item = tile->AddComponent<AchievementItem>();
    // The group sits on the tile's root, so a single alpha dims background, texts and bar
    // together.
    item->Group = tile->AddComponent<CanvasGroup>();
    item->Background = MakeTileBackground(scene, tile, TileRim);
    item->Rim = TileRim;
    item->UnlockedRim = Style::Gold;
    item->BarColor = Style::Cyan;
    item->UnlockedBarColor = Style::Gold;
    item->LockedAlpha = LockedAlpha;
    item->TitleText = MakeLabel(scene, "TitleText", tile, "", Style::BodyFont, 46.0f, Style::Text, TitleSize,
                                TitlePosition, TextAlignH::Left);
    Image* track = MakeShape(scene, "Bar", tile, BarSize, BarPosition, BarTrack);
    Image* fill = MakeShape(scene, "Fill", ObjectOf(track), {}, {}, Style::Cyan);
    // The fill always covers the whole track; progress shows through the horizontal fill method,
    // which reveals part of the image, not through a change of its size.
    ObjectOf(fill)->GetComponent<RectTransform>()->Stretch();
    fill->fillMethod = Image::FillMethodEnum::Horizontal;
    fill->glowSize = 12.0f;
    fill->glowColor = WithAlpha(Style::Cyan, 0.35f);
    item->ProgressFill = fill;
    item->PercentText = MakeLabel(scene, "PercentText", tile, "", Style::HeadingFont, 56.0f, Style::Text, PercentSize,
                                  PercentPosition, TextAlignH::Right);
    item->DateText = MakeLabel(scene, "DateText", tile, "", Style::BodyFont, 34.0f, Style::Gold, DaySize, DayPosition,
                               TextAlignH::Left);
    return tile;
}

// The scrolling list: a viewport that catches drags between the rows too, and its content.
ScrollArea* BuildList(Scene& scene, const char* name, GameObject* window, Vector2 size, Vector2 position,
                      GameObject*& content) {
    Image* viewport = ObjectOf(MakeRect(scene, name, window, size, position))->AddComponent<Image>();
    viewport->color = Color::Clear();
    auto* scroll = ObjectOf(viewport)->AddComponent<ScrollArea>();
    RectTransform* rect = MakeRect(scene, std::string(name) + "Content", ObjectOf(viewport), {0.0f, 0.0f});
    // Anchored across the viewport's top edge with the pivot at top centre, so the content takes
    // the viewport's width and a change of height extends it downwards, leaving the first item in
    // place.
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    // With stretched horizontal anchors the 0 means no difference from the viewport's width; the
    // height starts equal to the viewport's, so an empty list has nothing to scroll.
    rect->SetSizeDelta({0.0f, size.y});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    scroll->content = rect;
    // Written through the reference: callers pass the controller's ContentContainer directly, so
    // it is set before the returned scroll area is stored.
    content = ObjectOf(rect);
    return scroll;
}

// A window of level select's make whose close button runs `closeAction` (a full action name).
GameObject* MakeWindow(Scene& scene, GameObject* canvas, const char* panelName, const char* headerCode,
                       const char* closeName, std::string closeAction) {
    GameObject* window =
        ScreenTemplates::MakeClosableWindow(scene, canvas, panelName, WindowSize, {}, headerCode, closeName, "");
    // The window's maker names the screen flow's operations; these screens have their own.
    if (GameObject* close = window->FindChild(closeName))
        if (auto* button = close->GetComponent<Button>()) {
            // The listener that came with the window goes first, otherwise a click would run that
            // one as well as the screen's own action.
            button->onClick.RemoveAllListeners();
            // The lambda owns the action's name and looks it up at the click, so the action need
            // not be registered while the window is being built.
            button->onClick.AddListener([action = std::move(closeAction)] { ActionRegistry::Run(action); });
        }
    return window;
}

// Makes the message for a list without entries. It starts inactive, so nothing claims the list is
// empty before the controller decides so.
Text* MakeEmptyText(Scene& scene, GameObject* parent, const char* code) {
    Text* text =
        MakeLabel(scene, "EmptyText", parent, "", Style::BodyFont, Style::BodySize, Style::TextDim, {700.0f, 300.0f});
    Localize(text, code);
    ObjectOf(text)->SetActive(false);
    return text;
}

// Lays the heads out in a rect of the row's size, with the row's own column constants, so a moved
// column takes its head along.
GameObject* BuildColumnHeads(Scene& scene, GameObject* window) {
    GameObject* heads = ObjectOf(MakeRect(scene, "ColumnHeads", window, RowSize, {0.0f, ColumnHeadY}));
    struct Head {
        const char* name;
        const char* code;
        float x, width;
        TextAlignH align;
    };
    const Head columns[] = {{"RankHead", "", RankX, RankWidth, TextAlignH::Center},
                            {"NameHead", "leaderboard_player", NameX, NameWidth, TextAlignH::Left},
                            {"LevelHead", "leaderboard_level", LevelX, LevelWidth, TextAlignH::Center},
                            {"DayHead", "leaderboard_date", DayX, DayWidth, TextAlignH::Center}};
    for (const Head& head : columns) {
        Text* text = MakeCell(scene, head.name, heads, Style::HeadingFont, Style::SmallSize, Style::TextDim, head.x,
                              head.width, head.align);
        // An empty code marks a head that needs no translation: the rank column shows a plain "#".
        if (*head.code)
            Localize(text, head.code);
        else
            text->SetText("#");
    }
    return heads;
}

// Creates the window under the canvas but the controller under `root`, so the controller stays
// outside the panel that is shown and hidden.
void BuildLeaderboardPanel(Scene& scene, GameObject* canvas, GameObject* root) {
    GameObject* window = MakeWindow(scene, canvas, "LeaderboardScreenPanel", "settings_leaderboard",
                                    "Leaderboard_CloseButton", "LeaderboardScreen.CloseButtonAction");
    auto* screen = scene.CreateObject("LeaderboardScreenController", root)->AddComponent<LeaderboardScreenController>();
    // The window's parent is the panel as a whole; handing over the window alone would leave the
    // rest of the panel out of showing and hiding.
    screen->Panel = window->Parent();
    // The board of the difficulty in force; "normal" when there is no leaderboards' controller.
    screen->DefaultLeaderboardId = "normal";
    screen->SetLeaderboardSource([] {
        // The singleton is looked up at each call, so a change of difficulty is picked up and a
        // missing controller gives an empty id, which leaves DefaultLeaderboardId to apply.
        return LeaderboardController::Instance ? LeaderboardController::Instance->GetLeaderboardID() : std::string();
    });
    screen->ItemTemplate = LeaderboardItemTemplate();
    screen->ItemSize = RowSize;
    screen->ItemSpacing = RowSpacing;
    screen->ColumnHeads = BuildColumnHeads(scene, window);
    screen->ScrollView =
        BuildList(scene, "LeaderboardItems", window, BoardListSize, BoardListPosition, screen->ContentContainer);
    // Parented to the viewport and not to the scrolling content, so it keeps its place; this needs
    // ScrollView to be set first.
    screen->EmptyText = ObjectOf(MakeEmptyText(scene, ObjectOf(screen->ScrollView.Get()), "leaderboard_empty"));
    GameObject* pinned = BuildLeaderboardRow(scene, window);
    pinned->name = "LeaderboardLocalPlayerItem";
    // The row builder gives no position, so the row is placed here, centred in the window below
    // the list.
    pinned->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, RowSize, {0.0f, PinnedRowY});
    pinned->SetActive(false);
    screen->LocalPlayerItem = pinned->GetComponent<LeaderboardItem>();
}

// Follows the leaderboard's pattern, without column heads or a pinned row, which leaves room for a
// list 1200 units tall.
void BuildAchievementsPanel(Scene& scene, GameObject* canvas, GameObject* root) {
    GameObject* window = MakeWindow(scene, canvas, "AchievementsScreenPanel", "settings_achievements",
                                    "Achievements_CloseButton", "AchievementsScreen.CloseButtonAction");
    auto* screen =
        scene.CreateObject("AchievementsScreenController", root)->AddComponent<AchievementsScreenController>();
    screen->Panel = window->Parent();
    screen->ItemTemplate = AchievementItemTemplate();
    screen->ItemSize = TileSize;
    screen->ItemSpacing = TileSpacing;
    screen->ScrollView =
        BuildList(scene, "AchievementItems", window, TileListSize, TileListPosition, screen->ContentContainer);
    screen->EmptyText = ObjectOf(MakeEmptyText(scene, ObjectOf(screen->ScrollView.Get()), "achievements_empty"));
    // Every achievement of the table for the difficulty in force, locked ones too.
    screen->SetCatalogue([] {
        // Rebuilt at each call from the controller's current table; without a controller the list
        // comes back empty.
        std::vector<AchievementTile> tiles;
        if (AchievementController::Instance)
            for (const auto& [id, key] : AchievementController::Instance->CurrentDifficultyAchievements())
                tiles.push_back({id, AchievementsScreenController::TitleForKey(key)});
        return tiles;
    });
}

} // namespace

// Wraps the builder instead of a finished object, so each instance is built afresh with its own
// component references.
ObjectTemplate LeaderboardItemTemplate() { return {"LeaderboardItem", BuildLeaderboardRow}; }

ObjectTemplate AchievementItemTemplate() { return {"AchievementItem", BuildAchievementTile}; }

// Without a root or its "Screens" child it logs an error and builds nothing, PlatformScreens
// included.
void Build(Scene& scene, GameObject* root) {
    GameObject* canvas = root ? root->FindChild("Screens") : nullptr;
    if (!canvas) {
        Log::Error("The game services' screens need the screens' canvas");
        return;
    }
    BuildLeaderboardPanel(scene, canvas, root);
    BuildAchievementsPanel(scene, canvas, root);
    // Right above the pause panel they open from, under the dialogs and the video clip.
    if (GameObject* settings = canvas->FindChild("SettingsPanel")) {
        // Both panels are given the same index, the one after the settings panel. They are looked
        // up by the names used in the panel builders, so those must have run. Without a settings
        // panel the order stays as built.
        const int above = settings->SiblingIndex() + 1;
        canvas->FindChild("AchievementsScreenPanel")->SetSiblingIndex(above);
        canvas->FindChild("LeaderboardScreenPanel")->SetSiblingIndex(above);
    }
    // Added last, when both screen controllers it presents through already exist.
    scene.CreateObject("PlatformScreens", root)->AddComponent<PlatformScreens>();
}

} // namespace quill::ServicesScreensAssembly
