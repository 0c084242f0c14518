/*
 * Builds the level select panel and the template its grid tiles are made from.
 * BuildSelectLevelPanel gets a window from ScreenTemplates, puts a SelectLevelController beside
 * it, gives that controller the tile template and the grid measures, and lets BuildList connect
 * the scroll area. The template runs BuildTile, which puts a tile together from the Make helpers
 * and hands the parts that change to its SelectLevelItem. No level number, outline or click action
 * is set here: a tile comes out blank and inactive, with its padlock, current-level fill and glow
 * switched off.
 */
#include "game/scene/SelectLevelTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/ScreenTemplates.h"
#include "game/scene/UiKit.h"
#include "game/screens/CurrentLevelGlow.h"
#include "game/screens/SelectLevelController.h"
#include "game/screens/SelectLevelItem.h"
#include "game/screens/UIController.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"

#include <memory>

namespace quill::SelectLevelTemplates {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;

// The window, and the scrolling list below its header.
constexpr Vector2 WindowSize{920.0f, 1500.0f};
constexpr Vector2 ListSize{860.0f, 1230.0f};
constexpr Vector2 ListPosition{0.0f, -95.0f};

// The grid: four tiles a row, about five rows in view.
constexpr int32_t Columns = 4;
// With the spacing below, one row takes 216 + 20 = 236 units, so the list's 1230 units show 1230 /
// 236 = 5.2 rows; the cut-off row hints that there is more to scroll to.
constexpr Vector2 ItemSize{184.0f, 216.0f};
constexpr Vector2 ItemSpacing{20.0f, 20.0f};
// Across, four tiles, three gaps and the padding on both sides need 4 * 184 + 3 * 20 + 2 * 22 =
// 840 of the list's 860 units. That leaves 20 spare, so a tile can grow by at most 5 units before
// a row no longer fits.
constexpr float ContentPadding = 22.0f;

// A tile: the number at the top, the preview under it.
constexpr float TileCornerRadius = 30.0f;
constexpr Vector2 NumberSize{164.0f, 84.0f};
constexpr Vector2 NumberPosition{0.0f, 58.0f};
constexpr float NumberFontSize = 72.0f;
constexpr Vector2 PreviewSize{112.0f, 112.0f};
// Around the tile's centre the number's box spans y 16 to 100 and the preview's -90 to 22. The
// boxes overlap by 6 units, so a larger font or preview soon makes the two touch.
constexpr Vector2 PreviewPosition{0.0f, -34.0f};
constexpr float PreviewLineWidth = 6.0f;
constexpr float PreviewGlow = 10.0f;
constexpr float PreviewGlowAlpha = 0.55f;
constexpr Color TileRim{0.35f, 0.85f, 1.0f, 0.45f};
constexpr Color CurrentFillTop{0.22f, 0.20f, 0.36f, 0.98f};
constexpr Color CurrentFill{0.10f, 0.08f, 0.20f, 0.98f};
constexpr Color PadlockColor{0.46f, 0.52f, 0.68f, 1.0f};
constexpr Color KeyholeColor{0.05f, 0.06f, 0.14f, 1.0f};

// The level being played: a breathing gold halo and three sparks round the rim.
constexpr int SparkCount = 3;
constexpr float SparkSize = 14.0f;
constexpr float HaloGlow = 30.0f;

// The preview generator has the level shapes' own look, so a tile shows the level's outline.
const Vector2 PreviewShapeScale{1.5f, 1.5f};
// A range from lowest to highest offset, not a point: MakePreviewGenerator uses the same pair for
// X and for Y.
const Vector2 PreviewCornerJitter{-0.25f, 0.25f};
const Vector3 PreviewStartingPoint{0.0f, 1.4f, 0.0f};

// Takes the colour by value, so the shared style constants passed in stay as they are.
Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Dereferences its argument, so the component must not be null.
GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

// A shape filling its parent.
Image* MakeFill(Scene& scene, const char* name, GameObject* parent, Color top, Color bottom, Color rim) {
    // The zero size is a placeholder: Stretch on the next line ties the fill to its parent's
    // edges, so it follows the tile's size.
    Image* image = MakeShape(scene, name, parent, {0.0f, 0.0f}, {}, top, TileCornerRadius);
    ObjectOf(image)->GetComponent<RectTransform>()->Stretch();
    image->gradient = true;
    image->gradientBottomColor = bottom;
    image->borderWidth = Style::PanelRimWidth;
    image->borderColor = rim;
    image->glowSize = 14.0f;
    image->glowColor = WithAlpha(rim, 0.3f);
    // The tile's button takes presses through its background.
    image->raycastTarget = true;
    return image;
}

// A closed padlock: a thick shackle ring half hidden behind the body, a keyhole in the body.
GameObject* MakePadlock(Scene& scene, GameObject* tile) {
    // The parts are placed around this rect's origin. The shackle spans y -16 to 64 and the body
    // -58 to 14, so the body, built second, covers the shackle's lowest 30 units and the closed
    // ring reads as a bow going into the lock.
    GameObject* padlock = ObjectOf(MakeRect(scene, "PadlockClosed", tile, {100.0f, 120.0f}, {0.0f, 0.0f}));
    // The clear fill leaves just the 12-unit border, which makes the ring. The radius of 31 is
    // half the width of 62, so the ends are full half circles; change the two together.
    Image* shackle = MakeShape(scene, "Shackle", padlock, {62.0f, 80.0f}, {0.0f, 24.0f}, Color::Clear(), 31.0f);
    shackle->borderWidth = 12.0f;
    shackle->borderColor = PadlockColor;
    Image* body = MakeShape(scene, "Body", padlock, {96.0f, 72.0f}, {0.0f, -22.0f}, PadlockColor, 14.0f);
    body->gradient = true;
    // Darkens the colour for the foot of the gradient, then sets alpha back to 1 so that scaling
    // the colour can't leave the body see-through.
    body->gradientBottomColor = WithAlpha(PadlockColor * 0.7f, 1.0f);
    MakeShape(scene, "Keyhole", ObjectOf(body), {20.0f, 20.0f}, {0.0f, 6.0f}, KeyholeColor);
    // Overlaps the round hole above it (y -19 to 3 against -4 to 16), so the two shapes read as
    // one keyhole.
    MakeShape(scene, "KeyholeSlot", ObjectOf(body), {8.0f, 22.0f}, {0.0f, -8.0f}, KeyholeColor, 4.0f);
    for (Image* part : {shackle, body})
        part->raycastTarget = false;
    padlock->SetActive(false);
    return padlock;
}

// Hands the halo and the sparks' rects to a CurrentLevelGlow on the same object. The sparks are
// all created at the same spot, so their places round the rim have to come from that component.
// The root's name keeps the spelling of the SelectLevelItem field it is stored in.
GameObject* MakeCurrentLevelGlow(Scene& scene, GameObject* tile) {
    RectTransform* rect = MakeRect(scene, "CurrentlLevelParticle", tile, {0.0f, 0.0f});
    rect->Stretch();
    GameObject* object = ObjectOf(rect);
    auto* glow = object->AddComponent<CurrentLevelGlow>();
    Image* halo = MakeShape(scene, "Halo", object, {0.0f, 0.0f}, {}, Color::Clear(), TileCornerRadius);
    ObjectOf(halo)->GetComponent<RectTransform>()->Stretch();
    // The halo's own fill is clear, so nothing but this glow around the tile's rounded outline is
    // seen.
    halo->glowSize = HaloGlow;
    halo->glowColor = WithAlpha(Style::Gold, 0.6f);
    halo->raycastTarget = false;
    glow->Halo = halo;
    for (int i = 0; i < SparkCount; ++i) {
        Image* spark = MakeShape(scene, "Spark", object, {SparkSize, SparkSize}, {}, Color::White());
        spark->glowSize = 16.0f;
        spark->glowColor = WithAlpha(Style::Gold, 0.9f);
        spark->raycastTarget = false;
        glow->Sparks.emplace_back(ObjectOf(spark)->GetComponent<RectTransform>());
    }
    object->SetActive(false);
    return object;
}

// Sets the line's looks and leaves it without points; BuildTile gives it to the item as
// ShapeLineRenderer.
Polyline* MakePreviewLine(Scene& scene, GameObject* tile) {
    auto* line = MakeRect(scene, "ShapeLineRenderer", tile, PreviewSize, PreviewPosition)
                     ->GetGameObject()
                     .AddComponent<Polyline>();
    line->normalized = true;
    line->width = PreviewLineWidth;
    line->glowSize = PreviewGlow;
    line->glowColor = WithAlpha(Color::White(), PreviewGlowAlpha);
    return line;
}

// The renderers go on before the creator, so they are already there when it is added. The creator
// isn't stored on the item; it is found as the tile's child "PreviewShapeCreator".
ProceduralShapeCreator* MakePreviewGenerator(Scene& scene, GameObject* tile, const MaterialPtr& colourCarrier) {
    GameObject* object = scene.CreateObject("PreviewShapeCreator", tile);
    // Only the colour carrier: without a mesh filter nothing is drawn in the 3D scene.
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(colourCarrier);
    object->AddComponent<ShapeRenderer>();
    auto* creator = object->AddComponent<ProceduralShapeCreator>();
    creator->ShapeScale = PreviewShapeScale;
    creator->shapeVariationRangeX = PreviewCornerJitter;
    creator->shapeVariationRangeY = PreviewCornerJitter;
    creator->StartingPoint = PreviewStartingPoint;
    return creator;
}

// Children are built from back to front: the two fills, the number, the preview, the padlock, then
// the glow. Keep that order, or a fill can end up covering what should lie on it.
GameObject* BuildTile(Scene& scene, GameObject* parent, const MaterialPtr& colourCarrier) {
    GameObject* tile = ObjectOf(MakeRect(scene, "SelectLevelItem", parent, ItemSize));
    auto* item = tile->AddComponent<SelectLevelItem>();
    Image* background = MakeFill(scene, "BackgroundImage", tile, Style::PanelFillTop, Style::PanelFill, TileRim);
    Image* current = MakeFill(scene, "CurrentLevelBackgroundImage", tile, CurrentFillTop, CurrentFill, Style::Gold);
    // Replaces the rim width set by MakeFill, so the level being played also has a rim half as
    // thick again as its neighbours'.
    current->borderWidth = Style::PanelRimWidth * 1.5f;
    ObjectOf(current)->SetActive(false);
    auto* button = tile->AddComponent<Button>();
    // The button sits on the tile's root, while its press feedback goes to the ordinary
    // background. No listener is added to it here.
    button->targetGraphic = background;
    item->BackgroundImage = ObjectOf(background);
    item->CurrentLevelBackgroundImage = ObjectOf(current);
    item->LevelIDText = MakeLabel(scene, "LevelIDText", tile, "", Style::HeadingFont, NumberFontSize, Style::Text,
                                  NumberSize, NumberPosition);
    item->LevelIDText->raycastTarget = false;
    item->ShapeLineRenderer = MakePreviewLine(scene, tile);
    item->PadlockClosed = MakePadlock(scene, tile);
    item->CurrentlLevelParticle = MakeCurrentLevelGlow(scene, tile);
    MakePreviewGenerator(scene, tile, colourCarrier);
    // The list shows a tile once it is in view.
    tile->SetActive(false);
    return tile;
}

// The scrolling list: a viewport that catches drags between the tiles too, and its content.
GameObject* BuildList(Scene& scene, GameObject* window, SelectLevelController& controller) {
    Image* viewport =
        ObjectOf(MakeRect(scene, "SelectLevelItems", window, ListSize, ListPosition))->AddComponent<Image>();
    // Clear, so the window shows through; the image is there to give drags something to land on.
    viewport->color = Color::Clear();
    auto* scroll = ObjectOf(viewport)->AddComponent<ScrollArea>();
    RectTransform* content = MakeRect(scene, "SelectLevelContent", ObjectOf(viewport), {0.0f, 0.0f});
    // Anchored along the viewport's top edge with the pivot at its top centre, so added height
    // grows downwards and the first row stays at the top. A width delta of 0 means exactly as wide
    // as the viewport; the height starts at one full view, 1230 units.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, ListSize.y});
    content->SetAnchoredPosition({0.0f, 0.0f});
    scroll->content = content;
    controller.ScrollView = scroll;
    controller.ContentContainer = ObjectOf(content);
    return ObjectOf(viewport);
}

} // namespace

// The lambda holds its own reference to the material, which therefore lives as long as any copy of
// the template. Each call makes a new material, so tiles share one just when they come from the
// same template.
ObjectTemplate SelectLevelItemTemplate() {
    // One colour carrier for all tiles; each tile's generator colours its own instance of it.
    auto colourCarrier = std::make_shared<Material>("UnlitGlow");
    return {"SelectLevelItem",
            [colourCarrier](Scene& scene, GameObject* parent) { return BuildTile(scene, parent, colourCarrier); }};
}

GameObject* BuildSelectLevelPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* window =
        ScreenTemplates::MakeClosableWindow(scene, canvas, "SelectLevelPanel", WindowSize, {}, "settings_selectlevel",
                                            "SelectLevel_CloseButton", "SelectLevelExitButtonAction");
    // The window's parent is the panel root, the object that is shown and hidden. The controller
    // is created under it, not inside the window, and the root is what the UIController gets and
    // the caller receives.
    GameObject* panel = window->Parent();
    auto* controller = scene.CreateObject("SelectLevelController", panel)->AddComponent<SelectLevelController>();
    controller->SelectLevelItemTemplate = SelectLevelItemTemplate();
    controller->Columns = Columns;
    // The same ItemSize sizes the tile in BuildTile. Passing the constant on keeps the
    // controller's grid cells and the tiles equal.
    controller->ItemSize = ItemSize;
    controller->ItemSpacing = ItemSpacing;
    controller->ContentPadding = ContentPadding;
    BuildList(scene, window, *controller);
    ui.SelectLevelPanel = panel;
    return panel;
}

} // namespace quill::SelectLevelTemplates
