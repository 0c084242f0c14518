/*
 * Builds the power-up screens in code: the two slot faces on the gameplay overlay, the small
 * choose panel, the full panel and the daily prize. Build creates the objects, leaves the panels
 * hidden and stores their roots in the UIController; buttons hold only the name of an action,
 * which ActionRegistry runs on a click. Link comes afterwards: it finds the slot faces by object
 * name, hands their parts to the PowerUpsController's slots and gives the controller its callbacks
 * into the screens. The object names are therefore a contract between the two steps, and renaming
 * a part on one side leaves its pointer null.
 */
#include "game/scene/PowerUpTemplates.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/scene/BadgeTemplates.h"
#include "game/scene/PowerUpIcons.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/UiKit.h"
#include "game/screens/PowerUpBurst.h"
#include "game/screens/PowerUpPanelItem.h"
#include "game/screens/PrizePowerUpPanel.h"
#include "game/screens/UIController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quill::PowerUpTemplates {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;

// One row of the table that the panels are built from. The two codes are keys passed to Localize,
// not text to show.
struct TypeEntry {
    PowerUpTypeEnum type;
    const char* name;        // in object names
    const char* nameCode;    // the type's name
    const char* explanation; // what it does
};
// The order counts: it sets the tiles from left to right and the rows from top to bottom, and
// BuildPrizePanel picks its entries by index 0, 1 and 2. The layouts also assume three entries, as
// in the i - 1 that centres the tiles and the three row steps above the starter pack text.
constexpr std::array<TypeEntry, 3> Types{{
    {PowerUpTypeEnum::SlowAI, "SlowAI", "powerup_slowai", "powerup_slowai_description"},
    {PowerUpTypeEnum::FreezeAI, "FreezeAI", "powerup_freezeai", "powerup_freezeai_description"},
    {PowerUpTypeEnum::SimplifyShape, "SimplifyShape", "powerup_simplifyshape", "powerup_simplifyshape_description"},
}};

// Panels, canvas units from the centre of the safe area (y up).
constexpr float HeaderInset = 120.0f;
constexpr float CloseButtonSize = 104.0f;
constexpr Vector2 ChooseSize{900.0f, 760.0f};
// Low on the screen, just above the slots it was opened from.
constexpr Vector2 ChoosePosition{0.0f, -150.0f};
constexpr Vector2 ChooseTileSize{250.0f, 330.0f};
// Tiles 250 wide at -280, 0 and 280 leave gaps of 30 and reach from -405 to 405, inside the
// window's -450 to 450.
constexpr float ChooseTileStep = 280.0f;
constexpr float ChooseIconSize = 150.0f;
constexpr Vector2 MoreSize{520.0f, 130.0f};
constexpr Vector2 FullSize{920.0f, 1720.0f};
// The help's power-up pages on top (they explain each type), compact rows to choose one below.
constexpr Vector2 PagesSize{820.0f, 720.0f};
// The pages cover y from 670 down to -50, which leaves 20 above the first row, whose top edge is
// at -100 + 70 = -30.
constexpr float PagesY = 310.0f;
constexpr Vector2 RowSize{820.0f, 140.0f};
constexpr float FirstRowY = -100.0f;
// Rows 140 high at a step of 150 leave 10 between them; their centres are at -100, -250 and -400.
constexpr float RowStep = 150.0f;
constexpr float RowIconSize = 116.0f;
constexpr Vector2 SelectSize{210.0f, 110.0f};
constexpr Vector2 PrizeSize{860.0f, 1240.0f};
constexpr float PrizeIconSize = 300.0f;
// An entry's owned count sits in a small gold disc at its icon's top-right.
constexpr float CountBadgeSize = 66.0f;
constexpr float CountTextSize = 44.0f;
// Sparks of an entry's burst.
constexpr int32_t BurstSparks = 10;
constexpr float SparkSize = 22.0f;
constexpr int32_t ChooseBurstParticles = 8;
constexpr int32_t PrizeBurstParticles = 10;

// The slots, low at the bottom of the gameplay overlay: the lower quadrants' shapes (and a finger
// tracing just outside them) end above them.
constexpr float SlotSize = 150.0f;
// The slots' centres are 220 apart, so discs of 150 leave 70 between them. The second slot's swap
// button juts into that gap, so check it when moving the slots closer.
constexpr float SlotX = 110.0f;
constexpr float SlotY = 30.0f;
constexpr float SlotIconSize = 94.0f;
constexpr float SlotFillSize = 136.0f;
constexpr float SlotBadgeSize = 56.0f;
constexpr float SlotCountSize = 38.0f;
constexpr float SwapButtonSize = 64.0f;
constexpr Vector2 DownArrowSize{80.0f, 80.0f};
constexpr float DownArrowGap = 30.0f;
// The sparks a slot gives off as it earns, in units of 100 canvas units: they fly out of the
// slot's face and die at its rim.
constexpr Color EarnedSparkColor{0.55f, 0.95f, 1.0f, 1.0f};
// Speed times lifetime sets the reach: 1.4 * 0.6 = 0.84 units, or 84 canvas units at constant
// speed, against a slot radius of 75. Change the two together.
constexpr float EarnedSparkSpeed = 1.4f;
constexpr float EarnedSparkSize = 0.14f;
constexpr float EarnedSparkLifetime = 0.6f;
// Use badges rise from just above the slots.
constexpr Vector2 BadgeContainerSize{600.0f, 140.0f};
constexpr float BadgeContainerY = SlotY + SlotSize + 120.0f;

// Shortens the many places that need the object behind a component just made. It dereferences its
// argument, so never pass null.
GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

// Replaces the alpha and does not multiply it; the colour is a copy, so the style's constant stays
// as it is.
Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// The listener owns a copy of the action's name and argument, so callers may pass temporaries. The
// name is looked up at the click, not here: a misspelt one goes unnoticed while the panels are
// built. Without an argument the action receives nullopt.
void RunOnClick(Button* button, std::string action, std::optional<int32_t> argument = std::nullopt) {
    button->onClick.AddListener([action = std::move(action), argument] { ActionRegistry::Run(action, argument); });
}

// Ui("OpenHelpPanel") gives "UIController.OpenHelpPanel", the full name under which the action is
// run.
std::string Ui(const char* operation) { return std::string("UIController.") + operation; }

// Actions take an int32_t, so a type travels as its enum value.
int32_t ValueOf(PowerUpTypeEnum type) { return static_cast<int32_t>(type); }

// The common root of the panels: a screen with a show animation, switched off once it is set up so
// that nothing appears during building. Pass dim as false when the darkening is made separately,
// as the choose panel does.
GameObject* MakePanelRoot(Scene& scene, const char* name, GameObject* canvas, bool dim) {
    GameObject* root = ObjectOf(MakeScreen(scene, name, canvas));
    root->AddComponent<PanelAnimator>()->duration = Style::PanelShowSeconds;
    if (dim)
        MakeDim(scene, root);
    root->SetActive(false);
    return root;
}

// Makes the framed window with its heading and returns the window's object, the parent for the
// panel's content. Positions inside it count from its centre, so a window 760 high has its heading
// at 380 - 120 = 260.
GameObject* MakeWindow(Scene& scene, GameObject* panel, Vector2 size, Vector2 position, const char* headerCode) {
    Image* frame = MakePanel(scene, "Window", panel, size, position);
    // Over the game, the panels' glass is solid: the shapes behind would read through the texts.
    frame->color.a = 1.0f;
    frame->gradientBottomColor.a = 1.0f;
    GameObject* window = ObjectOf(frame);
    // The width keeps the heading between two corner buttons: in a window 900 wide it is 900 - 208
    // - 120 = 572, so it ends at 286 while the button begins at 310.
    Text* header =
        Localize(MakeLabel(scene, "Header", window, "", Style::HeadingFont, Style::HeadingSize, Style::Text,
                           {size.x - 2.0f * CloseButtonSize - 120.0f, 130.0f}, {0.0f, size.y * 0.5f - HeaderInset}),
                 headerCode);
    TextStyle style = header->Style();
    // Kept on one line, since a second would leave the heading's band and run towards the content
    // below.
    style.wrap = false;
    header->SetStyle(style);
    return window;
}

// side must be 1 for the right corner or -1 for the left; it scales the x position, and its sign
// also picks the glyph's colour. The button stays 36 from both edges: in a 900 by 760 window the
// right one is centred at (362, 292).
Button* MakeCornerButton(Scene& scene, const char* name, GameObject* window, Vector2 windowSize, float side,
                         const char* glyph, Color color, const std::string& action) {
    const Vector2 corner{side * (windowSize.x * 0.5f - CloseButtonSize * 0.5f - 36.0f),
                         windowSize.y * 0.5f - CloseButtonSize * 0.5f - 36.0f};
    Button* button = MakeRoundButton(scene, name, window, color, corner, {0.5f, 0.5f}, CloseButtonSize);
    MakeLabel(scene, "Label", ObjectOf(button), glyph, Style::HeadingFont, 64.0f, side > 0.0f ? Style::TextDim : color,
              {CloseButtonSize, CloseButtonSize});
    RunOnClick(button, action);
    return button;
}

Image* MakeIcon(Scene& scene, const char* name, GameObject* parent, float size, Vector2 position,
                PowerUpTypeEnum type) {
    Image* icon = ObjectOf(MakeRect(scene, name, parent, {size, size}, position))->AddComponent<Image>();
    icon->sprite.texture = PowerUpIcons::IconTexture(type);
    // Icons take no presses, so that a tap on one reaches the tile or button it decorates. The
    // discs, sparks and badges follow the same rule.
    icon->raycastTarget = false;
    return icon;
}

// A round glass disc in the type's colour behind its icon.
Image* MakeIconDisc(Scene& scene, GameObject* parent, float size, Vector2 position, PowerUpTypeEnum type) {
    const Color color = PowerUpIcons::TypeColor(type);
    Image* disc = MakeShape(scene, "IconDisc", parent, {size, size}, position, WithAlpha(color, 0.10f));
    disc->borderWidth = Style::PanelRimWidth;
    disc->borderColor = WithAlpha(color, 0.8f);
    disc->glowSize = 26.0f;
    disc->glowColor = WithAlpha(color, 0.35f);
    disc->raycastTarget = false;
    return disc;
}

// Makes the sparks of an entry's burst once, all at the origin and hidden, and lists them in the
// PowerUpBurst, so an effect has its images ready. This is not UiKit::MakeBurst, which makes a
// ParticleSystem and is called with its namespace in GiveFace.
PowerUpBurst* MakeBurst(Scene& scene, GameObject* parent, Vector2 position, float travel, PowerUpTypeEnum type) {
    GameObject* origin = ObjectOf(MakeRect(scene, "Burst", parent, {1.0f, 1.0f}, position));
    auto* burst = origin->AddComponent<PowerUpBurst>();
    // How far the sparks fly, in canvas units; callers scale it to their icon, from 110 in a row
    // to 240 for the prize.
    burst->travel = travel;
    const Color color = PowerUpIcons::TypeColor(type);
    for (int32_t i = 0; i < BurstSparks; ++i) {
        Image* spark = MakeShape(scene, "Spark", origin, {SparkSize, SparkSize}, {0.0f, 0.0f}, Color::White());
        spark->glowSize = 18.0f;
        spark->glowColor = WithAlpha(color, 0.9f);
        spark->raycastTarget = false;
        ObjectOf(spark)->SetActive(false);
        burst->Sparks.emplace_back(spark);
    }
    return burst;
}

// Returns the text and not the disc, because the number is what the panel item has to update. The
// "0" is only a start value.
Text* MakeCountBadge(Scene& scene, GameObject* parent, Vector2 position) {
    Image* badge = MakeShape(scene, "CountBadge", parent, {CountBadgeSize, CountBadgeSize}, position, Style::Gold);
    badge->raycastTarget = false;
    return MakeLabel(scene, "QuantityText", ObjectOf(badge), "0", Style::HeadingFont, CountTextSize, Style::ButtonText,
                     {CountBadgeSize, CountBadgeSize});
}

// Ties an entry's parts together on its root object. count may be null, as for the prize; the
// other pointers come from the builder that has just made them.
PowerUpPanelItem* AddItem(GameObject* object, PowerUpTypeEnum type, Text* count, PowerUpBurst* burst, int32_t sparks) {
    auto* item = object->AddComponent<PowerUpPanelItem>();
    item->PowerUpType = type;
    item->QuantityText = count;
    item->PowerUpEffect = burst;
    item->numAddedPowerUpParticlesToEmit = sparks;
    return item;
}

// ---- The choose panel -----------------------------------------------------------------------

// One tile per type, tapped as a whole: the icon with its count, the name under it.
void MakeChooseTile(Scene& scene, GameObject* window, const TypeEntry& entry, float x) {
    const std::string name = std::string("SelectPowerUpPanel_") + entry.name;
    Image* tile = ObjectOf(MakeRect(scene, name, window, ChooseTileSize, {x, 10.0f}))->AddComponent<Image>();
    tile->color = WithAlpha(Style::PanelFillTop, 1.0f);
    tile->cornerRadius = 40.0f;
    tile->borderWidth = Style::PanelRimWidth;
    tile->borderColor = WithAlpha(PowerUpIcons::TypeColor(entry.type), 0.7f);
    auto* button = ObjectOf(tile)->AddComponent<Button>();
    // The tile's own image serves as the button's graphic, so the whole tile answers a tap and not
    // just the icon.
    button->targetGraphic = tile;
    // Runs the same action as the full panel's select buttons, told apart by the type's value
    // alone.
    RunOnClick(button, "PowerUpPanelItem.SelectButtonAction", ValueOf(entry.type));
    GameObject* object = ObjectOf(tile);
    const Vector2 iconAt{0.0f, 50.0f};
    MakeIconDisc(scene, object, ChooseIconSize + 30.0f, iconAt, entry.type);
    MakeIcon(scene, "Icon", object, ChooseIconSize, iconAt, entry.type);
    PowerUpBurst* burst = MakeBurst(scene, object, iconAt, 130.0f, entry.type);
    // The offset puts the badge on the icon's corner: the icon reaches 75 from its centre, the
    // badge's centre lies at 70 both ways.
    Text* count = MakeCountBadge(scene, object, iconAt + Vector2{70.0f, 70.0f});
    Localize(MakeLabel(scene, "Name", object, "", Style::HeadingFont, Style::SmallSize + 4.0f, Style::Text,
                       {ChooseTileSize.x - 24.0f, 70.0f}, {0.0f, -115.0f}),
             entry.nameCode);
    AddItem(object, entry.type, count, burst, ChooseBurstParticles);
}

// Makes two roots, the darkening and the panel, and stores both in the UIController, which
// therefore has to show and hide them as a pair. The overlay is created before the panel.
void BuildChoosePanel(Scene& scene, GameObject* canvas, UIController& ui) {
    // The overlay dims the game but lets presses through: a press beside the panel closes it.
    GameObject* overlay = MakePanelRoot(scene, "PowerUpOverlay", canvas, false);
    Image* dim = MakeDim(scene, overlay, 0.7f);
    dim->raycastTarget = false;
    GameObject* choose = MakePanelRoot(scene, "SelectPowerUpPanel", canvas, false);
    GameObject* window = MakeWindow(scene, choose, ChooseSize, ChoosePosition, "selectpowerup_header");
    MakeCornerButton(scene, "SelectPowerUp_CloseButton", window, ChooseSize, 1.0f, "X", Style::QuietButton,
                     Ui("CloseSelectPowerUpPanel"));
    Button* help =
        MakeCornerButton(scene, "HelpButton", window, ChooseSize, -1.0f, "?", Style::Gold, Ui("OpenHelpPanel"));
    for (size_t i = 0; i < Types.size(); ++i)
        MakeChooseTile(scene, window, Types[i], ChooseTileStep * (static_cast<float>(i) - 1.0f));
    // Centred at -380 + 100 = -280, its top edge is at -215, which leaves 60 below the tiles,
    // whose bottom is at 10 - 165 = -155.
    Button* more = MakeButton(scene, "SelectPowerUp_MoreButton", window, "selectpowerup_more", Style::SecondaryButton,
                              {0.0f, -ChooseSize.y * 0.5f + 100.0f}, MoreSize);
    // The slot the panel is open for.
    RunOnClick(more, "PowerUpSlot.MoreButtonAction");
    ui.PowerUpOverlay = overlay;
    ui.SelectPowerUpPanel = choose;
    ui.HelpButton = ObjectOf(help);
}

// ---- The full panel -------------------------------------------------------------------------

// A row: icon with its count, name and what it does, and a select button.
void MakeFullRow(Scene& scene, GameObject* window, const TypeEntry& entry, float y) {
    const std::string name = std::string("PowerUpPanel_") + entry.name;
    Image* row = ObjectOf(MakeRect(scene, name, window, RowSize, {0.0f, y}))->AddComponent<Image>();
    row->color = WithAlpha(Style::PanelFillTop, 1.0f);
    row->cornerRadius = 36.0f;
    row->borderWidth = 2.0f;
    row->borderColor = WithAlpha(PowerUpIcons::TypeColor(entry.type), 0.5f);
    row->raycastTarget = false;
    GameObject* object = ObjectOf(row);
    // Rows are placed from their centre, so the icon sits 95 in from the left edge, at -410 + 95 =
    // -315.
    const Vector2 iconAt{-RowSize.x * 0.5f + 95.0f, 0.0f};
    MakeIconDisc(scene, object, RowIconSize + 20.0f, iconAt, entry.type);
    MakeIcon(scene, "Icon", object, RowIconSize, iconAt, entry.type);
    PowerUpBurst* burst = MakeBurst(scene, object, iconAt, 110.0f, entry.type);
    Text* count = MakeCountBadge(scene, object, iconAt + Vector2{54.0f, 46.0f});
    // The text runs between the icon's count badge and the select button.
    const float textWidth = RowSize.x - 2.0f * 95.0f - SelectSize.x - 60.0f;
    // With these sizes the text is 820 - 190 - 210 - 60 = 360 wide and centred at -315 + 125 + 180
    // = -10. It runs from -190 to 170, between the badge, which ends at -228, and the button,
    // which starts at 176. A wider button or a larger icon needs this sum done again.
    const float textX = iconAt.x + 125.0f + textWidth * 0.5f;
    Localize(MakeLabel(scene, "Name", object, "", Style::HeadingFont, Style::BodySize,
                       PowerUpIcons::TypeColor(entry.type), {textWidth, 60.0f}, {textX, 30.0f}, TextAlignH::Left),
             entry.nameCode);
    Localize(MakeLabel(scene, "Explanation", object, "", Style::BodyFont, Style::SmallSize - 6.0f, Style::TextDim,
                       {textWidth, 76.0f}, {textX, -28.0f}, TextAlignH::Left),
             entry.explanation);
    // The button's object name begins with the row's name, which keeps it distinct between the
    // rows.
    Button* select = MakeButton(scene, name + "_SelectButton", object, "powerup_select", Style::PrimaryButton,
                                {RowSize.x * 0.5f - SelectSize.x * 0.5f - 24.0f, 0.0f}, SelectSize);
    RunOnClick(select, "PowerUpPanelItem.SelectButtonAction", ValueOf(entry.type));
    AddItem(object, entry.type, count, burst, ChooseBurstParticles);
}

// Stacks its content from the top: heading, pages, one row per type, the starter pack texts and
// the video button. The positions are fixed, so a taller row or a fourth type pushes into what is
// below it.
void BuildFullPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "PowerUpPanel", canvas, true);
    GameObject* window = MakeWindow(scene, panel, FullSize, {}, "powerup_header");
    MakeCornerButton(scene, "PowerUp_CloseButton", window, FullSize, 1.0f, "X", Style::QuietButton,
                     Ui("PowerUpExitButtonAction"));
    // The carousel of animated power-up pages goes here.
    MakeRect(scene, "PowerUpPanel_Pages", window, PagesSize, {0.0f, PagesY});
    for (size_t i = 0; i < Types.size(); ++i)
        MakeFullRow(scene, window, Types[i], FirstRowY - RowStep * static_cast<float>(i));
    // One step past the last row plus 10 more: -100 - 450 - 10 = -560. The second text is 70
    // lower, at -630, and the video button is centred at -860 + 108 = -752.
    const float packY = FirstRowY - RowStep * 3.0f - 10.0f;
    Localize(MakeLabel(scene, "StarterPack", window, "", Style::HeadingFont, Style::BodySize, Style::Gold,
                       {RowSize.x, 70.0f}, {0.0f, packY}),
             "powerup_starterpack");
    Localize(MakeLabel(scene, "StarterPackBody", window, "", Style::BodyFont, Style::SmallSize, Style::TextDim,
                       {RowSize.x, 70.0f}, {0.0f, packY - 70.0f}),
             "powerup_starterpack_body");
    Button* watch = MakeButton(scene, "PowerUp_WatchButton", window, "common_watchvideo", Style::PrimaryButton,
                               {0.0f, -FullSize.y * 0.5f + 108.0f});
    RunOnClick(watch, Ui("PowerUp_WatchRewardedVideoAction"));
    ui.PowerUpPanel = panel;
}

// ---- The daily prize ------------------------------------------------------------------------

PowerUpPanelItem* MakePrizeEntry(Scene& scene, GameObject* window, const TypeEntry& entry) {
    GameObject* object = ObjectOf(
        MakeRect(scene, std::string("PrizePowerUpPanel_") + entry.name, window, {600.0f, 480.0f}, {0.0f, 70.0f}));
    const Vector2 iconAt{0.0f, 20.0f};
    MakeIconDisc(scene, object, PrizeIconSize + 60.0f, iconAt, entry.type);
    MakeIcon(scene, "Icon", object, PrizeIconSize, iconAt, entry.type);
    PowerUpBurst* burst = MakeBurst(scene, object, iconAt, 240.0f, entry.type);
    Localize(MakeLabel(scene, "Name", object, "", Style::HeadingFont, Style::HeadingSize * 0.8f,
                       PowerUpIcons::TypeColor(entry.type), {600.0f, 110.0f}, {0.0f, -215.0f}),
             entry.nameCode);
    // The prize shows no count: it is one power-up.
    return AddItem(object, entry.type, nullptr, burst, PrizeBurstParticles);
}

void BuildPrizePanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "PrizePowerUpPanel", canvas, true);
    GameObject* window = MakeWindow(scene, panel, PrizeSize, {}, "dailyprize_header");
    MakeCornerButton(scene, "Prize_CloseButton", window, PrizeSize, 1.0f, "X", Style::QuietButton,
                     Ui("DailyPowerUp_ExitButtonAction"));
    Localize(MakeLabel(scene, "Body", window, "", Style::BodyFont, Style::BodySize, Style::TextDim,
                       {PrizeSize.x - 140.0f, 110.0f}, {0.0f, PrizeSize.y * 0.5f - 260.0f}),
             "dailyprize_body");
    // The component sits on the panel's root, and its three fields are filled by index from Types,
    // so the table's order must match the field names here.
    auto* prize = panel->AddComponent<PrizePowerUpPanel>();
    prize->SlowAIPowerUp = MakePrizeEntry(scene, window, Types[0]);
    prize->FreezePowerUp = MakePrizeEntry(scene, window, Types[1]);
    prize->SimplifyPowerUp = MakePrizeEntry(scene, window, Types[2]);
    // Placed from the decline button upwards: the centres are ButtonHeight + 50 apart, so a change
    // of the common button height moves this one along.
    Button* redeem = MakeButton(scene, "Prize_RedeemButton", window, "dailyprize_redeem", Style::Gold,
                                {0.0f, -PrizeSize.y * 0.5f + 150.0f + Style::ButtonHeight + 30.0f});
    RunOnClick(redeem, Ui("RedeemPowerUpPrizeButtonAction"));
    // Runs the same action as the corner's close button, so declining and closing have one
    // outcome.
    Button* decline = MakeButton(scene, "Prize_NoThanksButton", window, "common_nothanks", Style::QuietButton,
                                 {0.0f, -PrizeSize.y * 0.5f + 130.0f});
    RunOnClick(decline, Ui("DailyPowerUp_ExitButtonAction"));
    ui.PrizePowerUpPanel = panel;
}

// ---- The slots' faces -----------------------------------------------------------------------

Image* MakeRoundFill(Scene& scene, const char* name, GameObject* parent, Color color) {
    Image* fill = MakeShape(scene, name, parent, {SlotFillSize, SlotFillSize}, {0.0f, 0.0f}, color);
    fill->fillMethod = Image::FillMethodEnum::Radial;
    fill->fillOrigin = 0;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    return fill;
}

// Builds one slot in its empty state: the plus and the swap button are on, while the freeze fill,
// icon, count badge and down arrow are off. The child names are those that GiveFace looks up, so
// change them in both places. slotNumber is the argument both of the slot's actions receive, 1 or
// 2.
void BuildSlotFace(Scene& scene, GameObject* overlay, const char* name, int32_t slotNumber, float x) {
    Button* slot =
        MakeRoundButton(scene, std::string(name) + "_Button", overlay, Style::Cyan, {x, SlotY}, {0.5f, 0.0f}, SlotSize);
    GameObject* face = ObjectOf(slot);
    RunOnClick(slot, "PowerUpSlot.SlotButtonAction", slotNumber);
    // The earning fill sweeps clockwise from the top; the freeze fill runs back over it.
    MakeRoundFill(scene, "Fill", face, WithAlpha(Style::Cyan, 0.35f));
    MakeRoundFill(scene, "FreezeAIFill", face, {0.75f, 0.95f, 1.0f, 0.55f})->GetGameObject().SetActive(false);
    Image* icon = ObjectOf(MakeRect(scene, "PowerUpIcon", face, {SlotIconSize, SlotIconSize}))->AddComponent<Image>();
    icon->raycastTarget = false;
    ObjectOf(icon)->SetActive(false);
    // A plus sign while the slot is empty.
    Image* plus = MakeShape(scene, "AddIcon", face, {64.0f, 14.0f}, {0.0f, 0.0f}, Style::Cyan);
    // The upright bar is a child of the other one, so switching AddIcon on or off handles the
    // whole plus sign.
    MakeShape(scene, "Bar", ObjectOf(plus), {14.0f, 64.0f}, {0.0f, 0.0f}, Style::Cyan)->raycastTarget = false;
    plus->raycastTarget = false;
    Image* badge = MakeShape(scene, "PowerUpBadge", face, {SlotBadgeSize, SlotBadgeSize},
                             {SlotSize * 0.36f, SlotSize * 0.36f}, Style::Gold);
    badge->raycastTarget = false;
    ObjectOf(badge)->SetActive(false);
    MakeLabel(scene, "PowerUpQuantityText", ObjectOf(badge), "0", Style::HeadingFont, SlotCountSize, Style::ButtonText,
              {SlotBadgeSize, SlotBadgeSize});
    // Centred 60 left and 54 below the slot's middle, it reaches 92 to the left, 17 past the rim.
    // It is a button of its own on top of the slot's, with its own action.
    Button* swap = MakeRoundButton(scene, std::string(name) + "_SwapButton", face, Style::Magenta,
                                   {-SlotSize * 0.40f, -SlotSize * 0.36f}, {0.5f, 0.5f}, SwapButtonSize);
    Image* swapIcon = ObjectOf(MakeRect(scene, "Icon", ObjectOf(swap), {SwapButtonSize * 0.6f, SwapButtonSize * 0.6f}))
                          ->AddComponent<Image>();
    swapIcon->sprite.texture = PowerUpIcons::SwapTexture();
    swapIcon->raycastTarget = false;
    RunOnClick(swap, "PowerUpSlot.SwapButtonAction", slotNumber);
    // The arrow's centre is at (150 + 80) / 2 + 30 = 145, so its lower edge, at 105, is 30 above
    // the slot's rim at 75.
    Image* arrow = ObjectOf(MakeRect(scene, "DownArrow", face, DownArrowSize,
                                     {0.0f, (SlotSize + DownArrowSize.y) * 0.5f + DownArrowGap}))
                       ->AddComponent<Image>();
    arrow->sprite.texture = PowerUpIcons::DownArrowTexture();
    arrow->color = Style::Gold;
    arrow->raycastTarget = false;
    ObjectOf(arrow)->SetActive(false);
}

void BuildSlotFaces(Scene& scene, GameObject* overlay) {
    BuildSlotFace(scene, overlay, "SlotOne", 1, -SlotX);
    BuildSlotFace(scene, overlay, "SlotTwo", 2, SlotX);
    // An empty rectangle that Link finds by this name and gives to the controller as its
    // ContainerObject.
    MakeRect(scene, "PowerUpBadgeContainer", overlay, BadgeContainerSize, {0.0f, BadgeContainerY}, {0.5f, 0.0f});
}

// Looks up a named child's component and gives null when the face, the child or the component is
// missing, so a lookup that fails shows only as a null field in the slot.
template <class T>
T* Part(GameObject* face, const char* name) {
    GameObject* part = face ? face->FindChild(name) : nullptr;
    return part ? part->GetComponent<T>() : nullptr;
}

// Connects a slot of the controller to the face built for it: "SlotOne" finds "SlotOne_Button". If
// either is missing, nothing changes. The fields are filled first and the slot is refreshed last,
// so the refresh already has the face's parts. Each call makes another spark effect, so call it
// once per face.
void GiveFace(Scene& scene, PowerUpSlot* slot, const std::string& name) {
    GameObject* face = scene.FindObject(name + "_Button");
    if (!slot || !face)
        return;
    slot->SlotButton = face;
    slot->Fill = Part<Image>(face, "Fill");
    slot->FreezeAIFill = Part<Image>(face, "FreezeAIFill");
    slot->PowerUpIcon = Part<Image>(face, "PowerUpIcon");
    slot->AddIcon = Part<Image>(face, "AddIcon");
    slot->PowerUpBadge = Part<Image>(face, "PowerUpBadge");
    if (GameObject* badge = face->FindChild("PowerUpBadge"))
        slot->PowerUpQuantityLabel = Part<Text>(badge, "PowerUpQuantityText");
    slot->DownArrow = face->FindChild("DownArrow");
    // Made here and not in BuildSlotFace, because only the slot needs a pointer to it. The
    // namespace picks the particle version over the MakeBurst above.
    ParticleSystem* sparks = UiKit::MakeBurst(scene, "EarnedPowerUpEffect", face);
    sparks->startColor = EarnedSparkColor;
    sparks->startSpeed = EarnedSparkSpeed;
    sparks->startSize = EarnedSparkSize;
    sparks->startLifetime = EarnedSparkLifetime;
    slot->EarnedPowerUpEffect = sparks;
    // The face shows whether the slot is switched on.
    face->SetActive(slot->GetGameObject().ActiveInHierarchy());
    // Shows what the slot holds already on its new face.
    if (std::shared_ptr<PowerUp> held = slot->GetPowerUpInSlot())
        slot->SetSlot(held, 0, held->EarnedAmount);
    else
        slot->ClearSlot();
}

// Gives the controller its way to the screens as plain callbacks. They capture nothing and read
// UIController::Instance at each call, so they hold no pointer that could go stale. Without an
// instance the panel counts as closed, opening and closing do nothing, and the selected slot is
// null.
PowerUpPanelLinks ScreensLinks() {
    PowerUpPanelLinks links;
    links.IsSelectPowerUpPanelOpen = [] {
        UIController* ui = UIController::Instance;
        return ui && UIController::IsShowing(ui->SelectPowerUpPanel);
    };
    links.OpenSelectPowerUpPanel = [](PowerUpSlot* slot) {
        if (UIController* ui = UIController::Instance)
            ui->OpenSelectPowerUpPanel(slot);
    };
    links.CloseSelectPowerUpPanel = [] {
        if (UIController* ui = UIController::Instance)
            ui->CloseSelectPowerUpPanel();
    };
    links.OpenPowerUpPanel = [](PowerUpSlot* slot) {
        if (UIController* ui = UIController::Instance)
            ui->OpenPowerUpPanel(slot);
    };
    links.SelectedSlot = []() -> PowerUpSlot* {
        UIController* ui = UIController::Instance;
        return ui ? ui->SelectedSlot : nullptr;
    };
    return links;
}

} // namespace

// Set ui.GameplayPanel before this call: without it the slot faces and the badge container are
// skipped, and Link then finds no face to give. The three panels are built on the canvas in either
// case.
void Build(Scene& scene, GameObject* canvas, UIController& ui) {
    if (ui.GameplayPanel)
        BuildSlotFaces(scene, ui.GameplayPanel);
    BuildChoosePanel(scene, canvas, ui);
    BuildFullPanel(scene, canvas, ui);
    BuildPrizePanel(scene, canvas, ui);
}

// Call after Build, since it searches the scene for the objects made there, and once the
// PowerUpsController exists; without a controller it does nothing.
void Link(Scene& scene) {
    PowerUpsController* controller = PowerUpsController::Instance;
    if (!controller)
        return;
    // The loader and the panel links are set before the faces are given, so they are in place when
    // GiveFace has a slot show what it already holds.
    controller->LoadSprite = [](const std::string& path) { return PowerUpIcons::LoadIcon(path); };
    controller->Panels = ScreensLinks();
    controller->UsePowerUpBadgeTemplate = BadgeTemplates::UsePowerUpBadgeTemplate();
    controller->ContainerObject = scene.FindObject("PowerUpBadgeContainer");
    GiveFace(scene, controller->SlotOne, "SlotOne");
    GiveFace(scene, controller->SlotTwo, "SlotTwo");
}

} // namespace quill::PowerUpTemplates
