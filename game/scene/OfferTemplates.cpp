/*
 * Creates the controllers of the level-cleared flow and the panels they show, and ties the two
 * together. Build makes the controllers first and then the panels, each of which starts inactive
 * and ends up in a controller's field. The helpers give the panels the same make-up: a root with
 * an animator, a dim if wanted, a window and its contents. Buttons hold no pointer to a
 * controller; a press runs an action by name through ActionRegistry, so the names here must match
 * the registered ones. The life badge controllers share one container under the lives chip.
 */
#include "game/scene/OfferTemplates.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/BadgeTemplates.h"
#include "game/scene/OfferIcons.h"
#include "game/scene/PowerUpIcons.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/UiKit.h"
#include "game/screens/LevelClearedController.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/LoseLifeBadgeController.h"
#include "game/screens/UpsellBuyLivesController.h"
#include "game/screens/VideoRewardController.h"

#include <array>
#include <string>

namespace quill::OfferTemplates {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;
using PowerUpTypeEnum = PowerUp::PowerUpTypeEnum;

// Layout, canvas units from the centre of the safe area (y up). The level-cleared panel sits
// above the sun and level 1's sub panel below it, so the sun's celebration stays in view.
constexpr Vector2 ClearedSize{860.0f, 560.0f};
constexpr Vector2 ClearedPosition{0.0f, 500.0f};
// Centred at -520, this window covers y from -840 to -200, and the cleared window, centred at 500,
// covers 220 to 780. The 420 units between them stay free for the sun.
constexpr Vector2 ClearedSubSize{860.0f, 640.0f};
constexpr Vector2 ClearedSubPosition{0.0f, -520.0f};
// The world shows through while the level is celebrated; the offers dim it as any dialog does.
constexpr float ClearedDimOpacity = 0.35f;
constexpr Vector2 EarnRateSize{880.0f, 1320.0f};
constexpr Vector2 DoorOfferSize{900.0f, 1300.0f};
constexpr Vector2 DoorSize{240.0f, 460.0f};
// Centre to centre: doors 240 wide leave gaps of 30, and the row of three measures 2 * 270 + 240 =
// 780, which leaves 60 units on each side of the 900 wide window.
constexpr float DoorSpacing = 270.0f;
constexpr Vector2 PowerUpPopupSize{760.0f, 900.0f};
constexpr Vector2 LivesPopupSize{760.0f, 800.0f};
constexpr Vector2 SkipButtonSize{420.0f, 120.0f};
constexpr float HeaderInset = 120.0f;
// Both sides together, so 60 units each; headers use it as well.
constexpr float BodyWidthInset = 120.0f;
// The life badges float just under the lives chip.
constexpr Vector2 LifeBadgeContainerSize{300.0f, 140.0f};
constexpr Vector2 LifeBadgeContainerPosition{0.0f, -160.0f};

struct PowerUpLook {
    PowerUpTypeEnum type;
    const char* pictureName;
    const char* nameCode;
    Color color;
};
// The order matters: BuildPowerUpPopup assigns the pictures to the controller's fields by index,
// and the earn-rate offer centres its row on the middle one of three.
const std::array<PowerUpLook, 3> PowerUpLooks{{
    {PowerUpTypeEnum::SlowAI, "PopUp_PowerUp_SlowAI", "powerup_slowai", Style::Lime},
    {PowerUpTypeEnum::FreezeAI, "PopUp_PowerUp_FreezeAI", "powerup_freezeai", Style::Cyan},
    {PowerUpTypeEnum::SimplifyShape, "PopUp_PowerUp_SimplifyShape", "powerup_simplifyshape", Style::Magenta},
}};

GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

Color Faded(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// For example, "ClosePanel" becomes "LevelClearedUpsellController.ClosePanel", the name a button
// hands to ActionRegistry.
std::string Offers(const char* operation) { return std::string("LevelClearedUpsellController.") + operation; }

// The dim is added before the caller adds its window, so it is drawn behind it. An opacity of 0
// means no dim at all. The panel is inactive when returned, so what the caller adds to it doesn't
// show until the panel is activated.
GameObject* MakePanelRoot(Scene& scene, const std::string& name, GameObject* canvas, float dimOpacity) {
    GameObject* root = ObjectOf(MakeScreen(scene, name, canvas));
    root->AddComponent<PanelAnimator>()->duration = Style::PanelShowSeconds;
    if (dimOpacity > 0.0f)
        MakeDim(scene, root, dimOpacity);
    root->SetActive(false);
    return root;
}

// An opaque glass window rimmed in `rim`: the offers open over the world and over each other.
GameObject* MakeWindow(Scene& scene, GameObject* panel, Vector2 size, Vector2 position, Color rim) {
    Image* window = MakePanel(scene, "Window", panel, size, position);
    window->color.a = 1.0f;
    window->gradientBottomColor.a = 1.0f;
    window->borderColor = rim;
    window->glowColor = Faded(rim, 0.45f);
    return ObjectOf(window);
}

// Takes width and height from the window: one of 880 by 1320 gets a header 760 wide, centred at
// 660 - 120 = 540. The label starts empty, and Localize ties it to its text code.
Text* MakeHeader(Scene& scene, GameObject* window, Vector2 windowSize, const char* code, Color color) {
    Text* header =
        Localize(MakeLabel(scene, "Header", window, "", Style::HeadingFont, Style::HeadingSize, color,
                           {windowSize.x - BodyWidthInset, 130.0f}, {0.0f, windowSize.y * 0.5f - HeaderInset}),
                 code);
    TextStyle style = header->Style();
    style.wrap = false;
    header->SetStyle(style);
    return header;
}

// Ignores size.x: the width is the window's width less 120, so callers pass 0 there.
Text* MakeBody(Scene& scene, GameObject* window, float width, const char* code, Vector2 size, Vector2 position) {
    return Localize(MakeLabel(scene, "Body", window, "", Style::BodyFont, Style::BodySize, Style::TextDim,
                              {width - BodyWidthInset, size.y}, position),
                    code);
}

// The listener keeps the action's name and runs it by that name at each press, so a controller may
// register the action after the button is built.
Button* MakeActionButton(Scene& scene, const std::string& name, GameObject* parent, const char* code, Color color,
                         Vector2 position, std::string action, Vector2 size = {0.0f, 0.0f}) {
    Button* button = MakeButton(scene, name, parent, code, color, position, size);
    button->onClick.AddListener([action = std::move(action)] { ActionRegistry::Run(action); });
    return button;
}

Image* MakePicture(Scene& scene, const char* name, GameObject* parent, SpriteTexturePtr sprite, float size,
                   Vector2 position, Color color) {
    Image* picture = MakeShape(scene, name, parent, {size, size}, position, color, 0.0f);
    picture->sprite.texture = std::move(sprite);
    return picture;
}

// A picture on a dark disc with a glowing rim in its colour.
GameObject* MakeMedallion(Scene& scene, const char* name, GameObject* parent, SpriteTexturePtr sprite, float size,
                          Vector2 position, Color color) {
    Image* disc = MakeShape(scene, name, parent, {size, size}, position, Style::PanelFill);
    disc->borderWidth = Style::PanelRimWidth * 2.0f;
    disc->borderColor = color;
    disc->glowSize = size * 0.22f;
    disc->glowColor = Faded(color, 0.55f);
    // Takes 0.64 of the disc, so 192 units on a disc of 300. BuildPowerUpPopup looks this child up
    // by the name "Picture", so the two must change together.
    MakePicture(scene, "Picture", ObjectOf(disc), std::move(sprite), size * 0.64f, {}, color);
    return ObjectOf(disc);
}

// ---- Level cleared ------------------------------------------------------------------------

void BuildLevelClearedPanels(Scene& scene, GameObject* canvas, LevelClearedController& controller) {
    GameObject* panel = MakePanelRoot(scene, "LevelClearedPanel", canvas, ClearedDimOpacity);
    GameObject* window = MakeWindow(scene, panel, ClearedSize, ClearedPosition, Style::Lime);
    MakeMedallion(scene, "LevelClearedPanel_Check", window, OfferIcons::CheckSprite(), 220.0f, {0.0f, 100.0f},
                  Style::Lime);
    Text* header = MakeHeader(scene, window, ClearedSize, "levelcleared_header", Style::Lime);
    // MakeHeader puts the header at 280 - 120 = 160, where the check mark's disc is (from -10 to
    // 210). This moves it under the disc, to a box from -205 to -75.
    header->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -140.0f});
    controller.LevelClearedPanel = panel;

    // No dim of its own, so it doesn't darken the world a second time when it shows along with the
    // cleared panel.
    GameObject* sub = MakePanelRoot(scene, "LevelClearedSubPanel", canvas, 0.0f);
    GameObject* subWindow = MakeWindow(scene, sub, ClearedSubSize, ClearedSubPosition, Style::PanelRim);
    MakeBody(scene, subWindow, ClearedSubSize.x, "levelcleared_firstlevel_body", {0.0f, 300.0f}, {0.0f, 110.0f});
    MakeActionButton(scene, "LevelClearedContinueButton", subWindow, "common_continue", Style::PrimaryButton,
                     {0.0f, -190.0f}, "LevelClearedController.LevelClearedContinueButtonAction");
    controller.LevelClearedSubPanel = sub;
}

// ---- Offers -------------------------------------------------------------------------------

void MakeSkipButton(Scene& scene, const std::string& panelName, GameObject* window, Vector2 windowSize) {
    // Sits 120 units above the window's lower edge, which is y = -540 in the earn-rate offer and
    // -530 in the door offer. Both run the same ClosePanel action, which isn't told which offer it
    // came from.
    MakeActionButton(scene, panelName + "_SkipButton", window, "upsell_skip", Style::QuietButton,
                     {0.0f, -windowSize.y * 0.5f + 120.0f}, Offers("ClosePanel"), SkipButtonSize);
}

// Stacks the contents downwards from the header at 540: the bolt's disc from 440 to 160, the
// pictures from 145 to 35, the body from 10 to -190, then the two buttons. The pictures are 110
// wide at x = -150, 0 and 150, so 40 units lie between them.
GameObject* BuildEarnRateOffer(Scene& scene, GameObject* canvas) {
    const std::string name = "UpsellPanel_PowerUpEarnRate";
    GameObject* panel = MakePanelRoot(scene, name, canvas, 1.0f);
    GameObject* window = MakeWindow(scene, panel, EarnRateSize, {}, Style::Gold);
    MakeHeader(scene, window, EarnRateSize, "upsell_earnrate_header", Style::Gold);
    MakeMedallion(scene, "Bolt", window, OfferIcons::BoltSprite(), 280.0f, {0.0f, 300.0f}, Style::Gold);
    // What earns faster: each power-up's picture.
    for (size_t i = 0; i < PowerUpLooks.size(); ++i)
        // The power-ups' own icons, as the slots and panels show them (already in their colours).
        MakePicture(scene, "PowerUp", window, PowerUpIcons::IconTexture(PowerUpLooks[i].type), 110.0f,
                    {(static_cast<float>(i) - 1.0f) * 150.0f, 90.0f}, Color::White());
    MakeBody(scene, window, EarnRateSize.x, "upsell_earnrate_body", {0.0f, 200.0f}, {0.0f, -90.0f});
    MakeActionButton(scene, name + "_WatchButton", window, "common_watchvideo", Style::PrimaryButton, {0.0f, -330.0f},
                     Offers("PowerUpEarnRate_WatchRewardedAd"));
    MakeSkipButton(scene, name, window, EarnRateSize);
    return panel;
}

// A closed door in `color`: a "?" where the prize hides, a knob, and a play sign for its video.
void MakeDoor(Scene& scene, GameObject* window, int index, Color color, float x) {
    const std::string name = "UpsellPanel_ChooseDoor_Door" + std::to_string(index + 1);
    GameObject* door = ObjectOf(MakeRect(scene, name, window, DoorSize, {x, -40.0f}));
    auto* image = door->AddComponent<Image>();
    image->color = Faded(color, 0.30f);
    image->gradient = true;
    image->gradientBottomColor = Faded(color, 0.10f);
    image->cornerRadius = 36.0f;
    image->borderWidth = Style::PanelRimWidth * 2.0f;
    image->borderColor = color;
    image->glowSize = 30.0f;
    image->glowColor = Faded(color, 0.5f);
    auto* button = door->AddComponent<Button>();
    button->targetGraphic = image;
    // The listener captures nothing and the doors share one action, so the handler isn't told
    // which door was pressed.
    button->onClick.AddListener([] { ActionRegistry::Run(Offers("ChooseDoor_WatchRewardedAd")); });
    MakeLabel(scene, "Label", door, "?", Style::HeadingFont, 170.0f, color, {DoorSize.x, 220.0f}, {0.0f, 40.0f});
    // Measured from the door's middle: the knob is at 120 - 40 = 80, near the right edge, and the
    // play sign at -230 + 70 = -160, so its disc ends 30 units above the door's lower edge.
    MakeShape(scene, "Knob", door, {30.0f, 30.0f}, {DoorSize.x * 0.5f - 40.0f, -20.0f}, color);
    Image* play = MakeShape(scene, "Play", door, {80.0f, 80.0f}, {0.0f, -DoorSize.y * 0.5f + 70.0f}, Style::Gold);
    MakePlayIcon(scene, ObjectOf(play), 36.0f, Style::ButtonText);
}

GameObject* BuildDoorOffer(Scene& scene, GameObject* canvas) {
    const std::string name = "UpsellPanel_ChooseDoor";
    GameObject* panel = MakePanelRoot(scene, name, canvas, 1.0f);
    GameObject* window = MakeWindow(scene, panel, DoorOfferSize, {}, Style::Magenta);
    MakeHeader(scene, window, DoorOfferSize, "upsell_door_header", Style::Text);
    MakeBody(scene, window, DoorOfferSize.x, "upsell_door_body", {0.0f, 220.0f}, {0.0f, 350.0f});
    const std::array<Color, 3> colors{Style::Cyan, Style::Magenta, Style::Orange};
    for (int i = 0; i < 3; ++i)
        MakeDoor(scene, window, i, colors[static_cast<size_t>(i)], (static_cast<float>(i) - 1.0f) * DoorSpacing);
    MakeSkipButton(scene, name, window, DoorOfferSize);
    return panel;
}

// ---- Pop-ups ------------------------------------------------------------------------------

void BuildPowerUpPopup(Scene& scene, GameObject* canvas, LevelClearedUpsellController& offers) {
    GameObject* panel = MakePanelRoot(scene, "UpsellPopup_PowerUp", canvas, 1.0f);
    GameObject* window = MakeWindow(scene, panel, PowerUpPopupSize, {}, Style::Lime);
    MakeHeader(scene, window, PowerUpPopupSize, "upsell_popup_powerup", Style::Lime);
    // One picture per type, with its name; the controller shows the won one.
    std::array<GameObject*, 3> pictures{};
    // The three pictures lie on the same spot and each is made inactive, so showing one has to go
    // with hiding the one shown before.
    for (size_t i = 0; i < PowerUpLooks.size(); ++i) {
        const PowerUpLook& look = PowerUpLooks[i];
        GameObject* picture = ObjectOf(MakeRect(scene, look.pictureName, window, {600.0f, 480.0f}, {0.0f, 20.0f}));
        GameObject* medallion = MakeMedallion(scene, "Medallion", picture, PowerUpIcons::IconTexture(look.type), 300.0f,
                                              {0.0f, 70.0f}, look.color);
        // MakeMedallion tints its picture with the rim's colour, which would tint an already
        // coloured icon again. If the child's name changes, the check passes over it silently and
        // the icon keeps that tint.
        if (GameObject* icon = medallion->FindChild("Picture"))
            icon->GetComponent<Image>()->color = Color::White(); // the icon comes in its colour
        Localize(MakeLabel(scene, "Name", picture, "", Style::HeadingFont, Style::ButtonTextSize, look.color,
                           {600.0f, 110.0f}, {0.0f, -170.0f}),
                 look.nameCode);
        picture->SetActive(false);
        pictures[i] = picture;
    }
    offers.PopUp_PowerUp_SlowAI = pictures[0];
    offers.PopUp_PowerUp_FreezeAI = pictures[1];
    offers.PopUp_PowerUp_SimplifyShape = pictures[2];
    MakeActionButton(scene, "UpsellPopup_PowerUp_ContinueButton", window, "common_continue", Style::PrimaryButton,
                     {0.0f, -PowerUpPopupSize.y * 0.5f + 130.0f}, Offers("CloseUpsellPopUp_PowerUp"));
    offers.UpsellPopup_PowerUp = panel;
}

// The heart, 230 wide around -95, and the amount's box, 260 wide around 115, together cover x from
// -210 to 245, so the pair is roughly centred. The amount starts as a fixed "+3"; the controller
// gets the label and can rewrite it.
void BuildLivesPopup(Scene& scene, GameObject* canvas, LevelClearedUpsellController& offers) {
    GameObject* panel = MakePanelRoot(scene, "UpsellPopup_Lives", canvas, 1.0f);
    GameObject* window = MakeWindow(scene, panel, LivesPopupSize, {}, Style::Red);
    MakeHeader(scene, window, LivesPopupSize, "upsell_popup_lives", Style::Text);
    MakeHeart(scene, window, 230.0f, {-95.0f, 30.0f}, Style::Red);
    offers.PopUp_Lives_AmountText = MakeLabel(scene, "PopUp_Lives_AmountText", window, "+3", Style::HeadingFont, 150.0f,
                                              Style::Lime, {260.0f, 200.0f}, {115.0f, 30.0f});
    MakeActionButton(scene, "UpsellPopup_Lives_ContinueButton", window, "common_continue", Style::PrimaryButton,
                     {0.0f, -LivesPopupSize.y * 0.5f + 130.0f}, Offers("CloseUpsellPopUp_Lives"));
    offers.UpsellPopup_Lives = panel;
}

// ---- Badges -------------------------------------------------------------------------------

void BuildBadgeControllers(Scene& scene, GameObject* parent) {
    // Under the lives chip, which is part of the gameplay overlay: a badge waits while the overlay
    // is hidden and plays once it shows.
    GameObject* lives = scene.FindObject("LivesPanel");
    GameObject* container =
        lives
            ? ObjectOf(MakeRect(scene, "LifeBadgeContainer", lives, LifeBadgeContainerSize, LifeBadgeContainerPosition))
            : nullptr;
    auto* won = scene.CreateObject("VideoRewardController", parent)->AddComponent<VideoRewardController>();
    won->ContainerObject = container;
    won->VideoRewardLifeBadgeTemplate = BadgeTemplates::VideoRewardLifeBadgeTemplate();
    auto* lost = scene.CreateObject("LoseLifeBadgeController", parent)->AddComponent<LoseLifeBadgeController>();
    lost->ContainerObject = container;
    lost->LoseLifeBadgeTemplate = BadgeTemplates::LoseLifeBadgeTemplate();
}

} // namespace

// Takes two parents: panels go under canvas and controllers under parent, so hiding a panel
// doesn't switch off the controller that has to show it again.
void Build(Scene& scene, GameObject* canvas, GameObject* parent) {
    // Created before the panels, because the builders below write into the fields of these two
    // controllers.
    auto* cleared = scene.CreateObject("LevelClearedController", parent)->AddComponent<LevelClearedController>();
    auto* offers =
        scene.CreateObject("LevelClearedUpsellController", parent)->AddComponent<LevelClearedUpsellController>();
    scene.CreateObject("UpsellBuyLivesController", parent)->AddComponent<UpsellBuyLivesController>();
    BuildBadgeControllers(scene, parent);
    // Child order is draw order: the pop-ups open over the offer they came from.
    BuildLevelClearedPanels(scene, canvas, *cleared);
    // The braces evaluate from left to right, so the earn-rate panel is the earlier child of the
    // canvas as well as the first entry in the list.
    offers->UpsellPanels = {BuildEarnRateOffer(scene, canvas), BuildDoorOffer(scene, canvas)};
    BuildPowerUpPopup(scene, canvas, *offers);
    BuildLivesPopup(scene, canvas, *offers);
}

} // namespace quill::OfferTemplates
