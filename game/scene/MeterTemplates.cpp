/*
 * Assembles the level meters and the level banner from rects, images and texts, then hands them to
 * the components that run them. The two meter templates share BuildMeter for the common parts and
 * add their own badge content; they build nothing until they are run. BuildInto fills the banner's
 * panel and gives a new LevelMeterController the templates and the panels for the meters.
 * BuildOverlay first makes a canvas with those panels, then goes the same way. The scene holds the
 * built objects, and the raw pointers passed around here just refer to them.
 */
#include "game/scene/MeterTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/BossLevelMeter.h"
#include "game/levels/LevelAlertPanel.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelMeter.h"
#include "game/levels/LevelMeterController.h"
#include "game/levels/LevelMeterOutline.h"
#include "game/levels/LevelNumberPanel.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/UiKit.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"

#include <string>

namespace quill::MeterTemplates {

namespace {

namespace Style = ScreenStyle;

// Meters: a round badge on the left, the bar to its right, both as tall as the panel allows.
constexpr float BadgeSize = 140.0f;
constexpr float BarGap = 18.0f;
constexpr float BarHeight = 64.0f;
constexpr float BarRim = 4.0f;
constexpr float BarInset = 9.0f; // the fill inside the rim
constexpr float BarGlow = 26.0f;
constexpr float BadgeGlow = 30.0f;
constexpr float BadgeNumberSize = 76.0f;
const Color LevelMeterFillTop = Style::Cyan;
const Color LevelMeterFillBottom{0.10f, 0.55f, 0.95f, 1.0f};
const Color BossMeterFillTop = Style::Magenta;
const Color BossMeterFillBottom{0.75f, 0.10f, 0.45f, 1.0f};
const Color BossRim{1.0f, 0.35f, 0.80f, 0.9f};
const Color BossGlow{1.0f, 0.20f, 0.60f, 0.45f};
// The full burst: quick bright sparks.
constexpr float BurstLifetime = 0.6f;
constexpr float BurstSpeed = 3.0f;
constexpr float BurstSize = 0.08f;
const Color BurstColor{2.0f, 2.0f, 2.4f, 1.0f};

// The boss meter's preview: an outline like a level shape's, at unit size, painted into the badge.
constexpr float PreviewSize = 104.0f;
const Vector2 PreviewShapeScale{1.0f, 1.0f};
const Vector2 PreviewCornerJitter{-0.17f, 0.17f};
const Vector3 PreviewStartingPoint{0.0f, 0.93f, 0.0f};
const LevelMeterOutline::PaintStyle PreviewPaint{128, 7.0f, 6.0f};

// Banner: the number above a bar, the biome below, around the screen's upper middle.
constexpr float BannerNumberY = 300.0f;
// Positions are box middles, y up from the screen's centre: the number's box reaches from 205 to
// 395, the bar from 180 to 190 and the biome's box from 60 to 160, so none overlap. A change to
// one height or position has to be checked against its neighbours.
constexpr float BannerBarY = 185.0f;
constexpr float BannerBiomeY = 110.0f;
const Vector2 BannerNumberBox{1000.0f, 190.0f};
const Vector2 BannerBiomeBox{1000.0f, 100.0f};
const Vector2 BannerBarSize{640.0f, 10.0f};
constexpr float BannerBiomeSize = 64.0f;
constexpr float BannerNumberGlow = 70.0f;
const UiInsets BannerNumberGlowInsets{150.0f, 55.0f, 150.0f, 55.0f};
const Color BannerNumberGlowColor{0.20f, 0.85f, 1.0f, 0.30f};
const Color BannerBarGlowColor{0.20f, 0.85f, 1.0f, 0.65f};
constexpr float BannerBarGlow = 30.0f;
// Alert chevrons point in at the bar from both ends; the inner pair sits close, the outer pair wider.
const Vector2 ChevronSize{64.0f, 96.0f};
// With the bar's half width of 320 and chevrons 64 wide, the inner pair covers 343 to 407 from the
// middle and the outer pair 423 to 487, which leaves gaps of 23 and 16 units.
constexpr float InnerChevronX = 375.0f;
constexpr float OuterChevronX = 455.0f;
const LevelMeterOutline::PaintStyle ChevronPaint{96, 12.0f, 8.0f};
const Color ChevronColor = Style::Red;

// The overlay used while no gameplay overlay exists: the meter along the top, the banner over
// the whole screen.
const Vector2 OverlayMeterSize{820.0f, 150.0f};
constexpr float OverlayMeterTop = 80.0f;

RectTransform* AddRect(Scene& scene, const char* name, GameObject* parent) {
    return RectTransform::Create(scene, name, parent);
}

Image* AddImage(Scene& scene, const char* name, GameObject* parent, const Color& color) {
    Image* image = AddRect(scene, name, parent)->GetGameObject().AddComponent<Image>();
    image->color = color;
    // Pictures made here don't take presses, so a press on the bar or badge reaches the button on
    // the meter's root. The root's own image is added without this helper and stays pressable.
    image->raycastTarget = false;
    return image;
}

// Makes a centred label with no words yet. Wrapping is off and best fit on, so a long biome name
// is sized to its box instead of breaking into a second line.
Text* AddText(Scene& scene, const char* name, GameObject* parent, const char* font, float size, const Color& color) {
    Text* text = AddRect(scene, name, parent)->GetGameObject().AddComponent<Text>();
    TextStyle style;
    style.fontName = font;
    style.fontSize = size;
    style.alignH = TextAlignH::Center;
    style.alignV = TextAlignV::Middle;
    style.wrap = false;
    style.bestFit = true;
    text->SetStyle(style);
    text->color = color;
    return text;
}

// The colours in which the two meters differ. The templates fill it by position, so the order of
// the fields matters; fillTop also colours the badge's rim.
struct MeterLook {
    Color fillTop, fillBottom, rim, glow;
};

// The parts both meters share: the pressable root, the bar with its fill, the badge and the burst.
struct MeterParts {
    GameObject* root = nullptr;
    Image* fill = nullptr;
    Image* badge = nullptr;
    ParticleSystem* burst = nullptr;
};

// Builds the bar first and the badge second, since later children are drawn over earlier ones: the
// bar's glow reaches 26 units out, past the 18 unit gap, and so runs under the badge's edge. The
// caller still has to add the badge's content and the meter component.
MeterParts BuildMeter(Scene& scene, GameObject* parent, const char* name, const MeterLook& look) {
    MeterParts parts;
    RectTransform* rootRect = AddRect(scene, name, parent);
    rootRect->Stretch();
    parts.root = &rootRect->GetGameObject();
    // A clear image so the whole meter takes the press.
    parts.root->AddComponent<Image>()->color = Color::Clear();
    parts.root->AddComponent<Button>();

    Image* bar = AddImage(scene, "Bar", parts.root, Style::PanelFill);
    auto* barRect = bar->GetGameObject().GetComponent<RectTransform>();
    barRect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    barRect->SetPivot({0.0f, 0.5f});
    // The anchors span the parent's width, so the size is a difference from it: a panel 820 wide
    // gives a bar of 820 - 158 = 662. Pivot and position put its left end at 158, so the right end
    // meets the panel's edge. Both uses of BadgeSize + BarGap must stay equal.
    barRect->SetSizeDelta({-(BadgeSize + BarGap), BarHeight});
    barRect->SetAnchoredPosition({BadgeSize + BarGap, 0.0f});
    bar->cornerRadius = BarHeight * 0.5f;
    bar->borderWidth = BarRim;
    bar->borderColor = look.rim;
    bar->glowSize = BarGlow;
    bar->glowColor = look.glow;

    parts.fill = AddImage(scene, "Fill", &bar->GetGameObject(), look.fillTop);
    parts.fill->GetGameObject().GetComponent<RectTransform>()->Stretch({BarInset, BarInset, BarInset, BarInset});
    // An inset of 9 on each side leaves the fill 64 - 18 = 46 high, and its radius of 32 - 9 = 23
    // is exactly half of that, so its round ends run parallel to the bar's.
    parts.fill->cornerRadius = BarHeight * 0.5f - BarInset;
    parts.fill->gradient = true;
    parts.fill->gradientBottomColor = look.fillBottom;
    parts.fill->fillMethod = Image::FillMethodEnum::Horizontal;
    parts.fill->fillAmount = 0.0f;

    parts.badge = AddImage(scene, "Badge", parts.root, Style::PanelFillTop);
    parts.badge->GetGameObject().GetComponent<RectTransform>()->Place({0.0f, 0.5f}, {BadgeSize, BadgeSize});
    parts.badge->cornerRadius = BadgeSize * 0.5f;
    parts.badge->borderWidth = BarRim + 1.0f;
    parts.badge->borderColor = look.fillTop;
    parts.badge->glowSize = BadgeGlow;
    parts.badge->glowColor = look.glow;

    // From the badge, where the level's number is.
    GameObject* badgeObject = &parts.badge->GetGameObject();
    parts.burst = UiKit::MakeBurst(scene, "LevelCompleteEffect", badgeObject);
    parts.burst->startLifetime = BurstLifetime;
    parts.burst->startSpeed = BurstSpeed;
    parts.burst->startSize = BurstSize;
    parts.burst->startColor = BurstColor;
    return parts;
}

// Adds the generator for the boss's outline under the meter's root. The template drops the
// returned pointer and sets no field of the meter to it, so their place in the hierarchy is the
// one link made here. Each call makes a material of its own, so a colour set on one preview
// doesn't reach another.
ProceduralShapeCreator* AddPreviewGenerator(Scene& scene, GameObject* parent) {
    GameObject* object = scene.CreateObject("PreviewShapeCreator", parent);
    // Only the colour carrier: without a mesh filter nothing is drawn in the 3D scene.
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("UnlitGlow"));
    object->AddComponent<ShapeRenderer>();
    auto* creator = object->AddComponent<ProceduralShapeCreator>();
    creator->ShapeScale = PreviewShapeScale;
    creator->shapeVariationRangeX = PreviewCornerJitter;
    creator->shapeVariationRangeY = PreviewCornerJitter;
    creator->StartingPoint = PreviewStartingPoint;
    return creator;
}

Image* AddChevron(Scene& scene, GameObject* parent, const SpriteTexturePtr& texture, float x) {
    Image* chevron = AddImage(scene, x < 0.0f ? "ChevronLeft" : "ChevronRight", parent, ChevronColor);
    chevron->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, ChevronSize, {x, BannerBarY});
    chevron->sprite.texture = texture;
    return chevron;
}

// Takes x as a positive distance from the middle and negates it for the left chevron. A negative
// value would swap the places and leave the chevrons pointing outwards.
GameObject* BuildArrows(Scene& scene, GameObject* parent, const char* name, float x) {
    // Both point in at the bar: ">" on the left, "<" on the right.
    static const SpriteTexturePtr pointRight =
        LevelMeterOutline::PaintPolyline({{0, 1, 0}, {0.7f, 0, 0}, {0, -1, 0}}, Color::White(), ChevronPaint);
    // The same three points mirrored, each x turned into 0.7 - x. Both textures are painted once,
    // in white so the image's colour tints them, and are shared by the inner and outer pairs and
    // by later banners.
    static const SpriteTexturePtr pointLeft =
        LevelMeterOutline::PaintPolyline({{0.7f, 1, 0}, {0, 0, 0}, {0.7f, -1, 0}}, Color::White(), ChevronPaint);
    RectTransform* rect = AddRect(scene, name, parent);
    rect->Stretch();
    AddChevron(scene, &rect->GetGameObject(), pointRight, -x);
    AddChevron(scene, &rect->GetGameObject(), pointLeft, x);
    return &rect->GetGameObject();
}

GameObject* BuildAlertPanel(Scene& scene, GameObject* parent) {
    RectTransform* rect = AddRect(scene, "LevelAlertPanel", parent);
    rect->Stretch();
    auto* alert = rect->GetGameObject().AddComponent<LevelAlertPanel>();
    alert->InnerArrows = BuildArrows(scene, &rect->GetGameObject(), "InnerArrows", InnerChevronX);
    alert->OuterArrows = BuildArrows(scene, &rect->GetGameObject(), "OuterArrows", OuterChevronX);
    return &rect->GetGameObject();
}

// Expects a panel centred on the screen, since the positions are offsets from its middle. The
// component comes last, when its parts exist; BuildInto has made the panel inactive by then, so
// the fields are set before the banner first plays.
void BuildBanner(Scene& scene, GameObject* panel) {
    Text* number = AddText(scene, "LevelNumberText", panel, Style::HeadingFont, Style::TitleSize, Style::Text);
    number->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, BannerNumberBox, {0.0f, BannerNumberY});
    // A soft halo around the number, as if the letters lit the glass behind them.
    // Filled with the glow's own colour, so the light has no dark hole where the glow starts.
    Image* halo = AddImage(scene, "LevelNumberGlow", &number->GetGameObject(), BannerNumberGlowColor);
    halo->GetGameObject().GetComponent<RectTransform>()->Stretch(BannerNumberGlowInsets);
    halo->cornerRadius = BannerNumberBox.y;
    halo->glowSize = BannerNumberGlow;
    halo->glowColor = BannerNumberGlowColor;

    Image* bar = AddImage(scene, "MiddleBar", panel, Style::Cyan);
    bar->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, BannerBarSize, {0.0f, BannerBarY});
    bar->cornerRadius = BannerBarSize.y * 0.5f;
    bar->glowSize = BannerBarGlow;
    bar->glowColor = BannerBarGlowColor;

    Text* biome = AddText(scene, "LevelBiomeText", panel, Style::HeadingFont, BannerBiomeSize, Style::Cyan);
    biome->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, BannerBiomeBox, {0.0f, BannerBiomeY});

    auto* banner = panel->AddComponent<LevelNumberPanel>();
    banner->LevelNumberText = number;
    banner->LevelBiomeText = biome;
    banner->MiddleBar = bar;
    banner->LevelAlertPanel = BuildAlertPanel(scene, panel);
}

} // namespace

// Returns a name and a function; a meter comes into being when the template is run with a scene
// and a parent. The function captures nothing, so it can be stored and run repeatedly.
ObjectTemplate LevelMeterTemplate() {
    return {"LevelMeter", [](Scene& scene, GameObject* parent) {
                MeterParts parts =
                    BuildMeter(scene, parent, "LevelMeter",
                               {LevelMeterFillTop, LevelMeterFillBottom, Style::PanelRim, Style::PanelGlow});
                Text* number = AddText(scene, "LevelNumberText", &parts.badge->GetGameObject(), Style::HeadingFont,
                                       BadgeNumberSize, Style::Text);
                number->GetGameObject().GetComponent<RectTransform>()->Stretch();
                auto* meter = parts.root->AddComponent<LevelMeter>();
                meter->LevelNumberText = number;
                meter->Fill = parts.fill;
                meter->LevelCompleteEffect = parts.burst;
                return parts.root;
            }};
}

// Puts a picture in the badge in place of the number. At 104 units the preview leaves 18 free on
// each side, clear of the badge's 5 unit rim.
ObjectTemplate BossLevelMeterTemplate() {
    return {"BossLevelMeter", [](Scene& scene, GameObject* parent) {
                MeterParts parts = BuildMeter(scene, parent, "BossLevelMeter",
                                              {BossMeterFillTop, BossMeterFillBottom, BossRim, BossGlow});
                Image* preview = AddImage(scene, "ShapePreview", &parts.badge->GetGameObject(), Color::White());
                preview->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {PreviewSize, PreviewSize});
                AddPreviewGenerator(scene, parts.root);
                auto* meter = parts.root->AddComponent<BossLevelMeter>();
                meter->Fill = parts.fill;
                meter->LevelCompleteEffect = parts.burst;
                meter->PreviewImage = preview;
                meter->PreviewStyle = PreviewPaint;
                return parts.root;
            }};
}

// A null levelNumberPanel skips the banner, and the controller is still made. The two meter panels
// are stored as given, without a check.
LevelMeterController* BuildInto(Scene& scene, GameObject* levelMeterPanel, GameObject* bossLevelMeterPanel,
                                GameObject* levelNumberPanel, GameObject* controllerParent) {
    if (levelNumberPanel) {
        // Inactive before the banner is added, so it first plays when a level starts.
        levelNumberPanel->SetActive(false);
        BuildBanner(scene, levelNumberPanel);
        // Looked up once, now: a level controller created after this call isn't given the panel
        // here.
        if (LevelController::Instance)
            LevelController::Instance->LevelNumberPanel = levelNumberPanel;
    }
    auto* controller =
        scene.CreateObject("LevelMeterController", controllerParent)->AddComponent<LevelMeterController>();
    controller->LevelMeterTemplate = LevelMeterTemplate();
    controller->BossLevelMeterTemplate = BossLevelMeterTemplate();
    controller->LevelMeterPanel = levelMeterPanel;
    controller->BossLevelMeterPanel = bossLevelMeterPanel;
    return controller;
}

// Both meter panels get the same rect at the top, so a level meter and a boss meter shown together
// would cover each other.
GameObject* BuildOverlay(Scene& scene, GameObject* parent) {
    GameObject* canvas = scene.CreateObject("MeterOverlay", parent);
    canvas->AddComponent<Canvas>();
    const auto meterPanel = [&](const char* name) {
        RectTransform* rect = AddRect(scene, name, canvas);
        rect->Place({0.5f, 1.0f}, OverlayMeterSize, {0.0f, -OverlayMeterTop});
        return &rect->GetGameObject();
    };
    GameObject* levelMeterPanel = meterPanel("LevelMeterPanel");
    GameObject* bossLevelMeterPanel = meterPanel("BossLevelMeterPanel");
    RectTransform* banner = AddRect(scene, "LevelNumberPanel", canvas);
    banner->Stretch();
    // The controller goes under parent, beside the canvas and not inside it, so hiding the canvas
    // doesn't hide the controller.
    BuildInto(scene, levelMeterPanel, bossLevelMeterPanel, &banner->GetGameObject(), parent);
    return canvas;
}

} // namespace quill::MeterTemplates
