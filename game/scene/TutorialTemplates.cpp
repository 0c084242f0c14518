/*
 * Assembles the tutorial screens from the UI kit's parts and hands their references to one
 * TutorialController. Build is the entry: it makes the controller, then each panel as a stretched
 * screen with a dim, a window, text, buttons and in most cases a picture. Positions are counted
 * from the window's centre, so a panel, its picture and its buttons must be given the same window
 * size. Buttons hold only an action name, which goes to ActionRegistry on a click. The order of
 * calls in Build also decides which screen draws over which.
 */
#include "game/scene/TutorialTemplates.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/UiKit.h"
#include "game/screens/TutorialArrow.h"
#include "game/screens/TutorialController.h"

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

namespace quill::TutorialTemplates {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;

// ---- Scene values -------------------------------------------------------------------------

constexpr Vector2 WindowSize{860.0f, 1040.0f};
// The first shape's panel sits low and dims little: the shape and its arrow stay in view above.
constexpr Vector2 FirstShapeWindowSize{900.0f, 640.0f};
// At 640 high and centred on y = -440, the window covers y from -760 to -120, so it stays wholly
// below its anchor.
constexpr Vector2 FirstShapeWindowPosition{0.0f, -440.0f};
// A share of the dim's own alpha, not an alpha in itself: MakeDim multiplies the two.
constexpr float FirstShapeDimOpacity = 0.35f;
constexpr float HeaderInset = 110.0f;
constexpr Vector2 PictureSize{560.0f, 300.0f};
// A panel with two buttons is taller; the picture and the text keep their places from the top.
constexpr Vector2 TwoButtonWindowSize{860.0f, 1220.0f};
// Distances from the window's top edge to an element's centre. In the 1040 high window the
// picture's centre lands at 520 - 370 = 150 and the body's at 520 - 670 = -150. The picture then
// spans 0 to 300 and the body -260 to -40, which leaves 40 units between them.
constexpr float PictureFromTop = 370.0f;
constexpr float BodyFromTop = 670.0f;
constexpr float BodyHeight = 220.0f;
constexpr float ButtonGap = 24.0f;
constexpr float LineWidth = 12.0f;
constexpr float LineGlow = 26.0f;
constexpr float DotSize = 48.0f;

// The start-point arrow, canvas units: its tip stops short of the point, which stays visible.
constexpr Vector2 ArrowSize{300.0f, 96.0f};
constexpr float ArrowTipGap = 46.0f;
constexpr float ArrowHeadLength = 52.0f;
constexpr float ArrowShaftHeight = 22.0f;
constexpr float ArrowSpeed = 1.2f;

// The arrow at the power-up slots: over the bottom of the overlay, pointing down.
constexpr Vector2 SlotArrowSize{420.0f, 260.0f};
constexpr Vector2 SlotArrowPosition{0.0f, 330.0f};

// Dereferences without a check, so the component must not be null.
GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

// Replaces the alpha rather than scaling it. The colour comes in by value, so the shared style
// colour stays as it is.
Color Faded(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Gives the full registry name, for example "TutorialController.HideLivesTutorialPanel"; the
// builders pass only the part after the dot.
std::string Tutorials(const char* operation) { return std::string("TutorialController.") + operation; }

// ---- Pictures -----------------------------------------------------------------------------

Polyline* MakeLine(Scene& scene, const char* name, GameObject* parent, std::initializer_list<Vector2> points,
                   Color color, bool closed = false, float width = LineWidth) {
    // Each line's rect has the size of the whole picture, so its points share one coordinate
    // system with the dots and the other lines, with the origin in the picture's middle.
    auto* line = ObjectOf(MakeRect(scene, name, parent, PictureSize))->AddComponent<Polyline>();
    line->SetPoints(std::vector<Vector2>(points));
    line->color = color;
    line->width = width;
    line->glowSize = LineGlow;
    line->glowColor = Faded(color, 0.5f);
    line->closed = closed;
    return line;
}

void MakeDot(Scene& scene, const char* name, GameObject* parent, Vector2 position, Color color, float size = DotSize) {
    Image* dot = MakeShape(scene, name, parent, {size, size}, position, color);
    dot->glowSize = 30.0f;
    dot->glowColor = Faded(color, 0.7f);
}

GameObject* MakePicture(Scene& scene, GameObject* window, Vector2 windowSize = WindowSize) {
    // `windowSize` must be the size the window was made with. The picture's centre lands at y =
    // 150 in the 1040 high window and at 610 - 370 = 240 in the 1220 high one, the same distance
    // from the top in both.
    return ObjectOf(MakeRect(scene, "Picture", window, PictureSize, {0.0f, windowSize.y * 0.5f - PictureFromTop}));
}

// The trace slides off the line.
void DrawShapeExit(Scene& scene, GameObject* picture) {
    // The trace follows the outline up to (-40, 0) and then leaves it for (60, 110), where the
    // finger's dot sits; move the two together. Later children draw on top, so the wider gold line
    // hides the cyan one as far as they agree.
    MakeLine(scene, "Outline", picture, {{-240, 0}, {240, 0}}, Style::Cyan);
    MakeLine(scene, "Trace", picture, {{-240, 0}, {-40, 0}, {60, 110}}, Style::Gold, false, LineWidth * 1.4f);
    MakeDot(scene, "Finger", picture, {60.0f, 110.0f}, Style::Red);
}

// The chaser's red trail has reached the end before the player's.
void DrawChaserWon(Scene& scene, GameObject* picture) {
    MakeLine(scene, "Outline", picture, {{-240, -100}, {-240, 100}, {240, 100}, {240, -100}}, Style::Cyan);
    // Same points as the outline but narrower, 9.6 units against 12, so a cyan rim stays visible
    // on both sides of the red.
    MakeLine(scene, "Chaser", picture, {{-240, -100}, {-240, 100}, {240, 100}, {240, -100}}, Style::Red, false,
             LineWidth * 0.8f);
    // Stops at y = 60 on the first edge, short of even the first corner at y = 100, while the
    // chaser's line already ends at the big dot.
    MakeLine(scene, "Trace", picture, {{-240, -100}, {-240, 60}}, Style::Gold, false, LineWidth * 1.4f);
    MakeDot(scene, "End", picture, {240.0f, -100.0f}, Style::Red, DotSize * 1.3f);
}

// Two slots, the first one full.
void DrawSlots(Scene& scene, GameObject* picture) {
    const float size = 190.0f;
    // The sign of x tells the slots apart: the left one gets the gold border and a glow, the right
    // one a quiet border and a glow size of 0. At 190 wide the slots span -215 to -25 and 25 to
    // 215.
    for (float x : {-120.0f, 120.0f}) {
        Image* slot = MakeShape(scene, "Slot", picture, {size, size}, {x, 0.0f}, Style::PanelFillTop);
        slot->borderWidth = 8.0f;
        slot->borderColor = x < 0.0f ? Style::Gold : Style::QuietButton;
        slot->glowSize = x < 0.0f ? 40.0f : 0.0f;
        slot->glowColor = Faded(Style::Gold, 0.5f);
    }
    MakeLabel(scene, "Plus", picture, "+", Style::HeadingFont, 110.0f, Style::TextDim, {size, size}, {120.0f, 0.0f});
    // The bolt's points run from x = -140 to -100, centred on the left slot at -120; moving the
    // slots means moving these points and the plus sign as well.
    MakeLine(scene, "Bolt", picture, {{-100, 60}, {-140, 0}, {-100, 0}, {-140, -60}}, Style::Gold, false,
             LineWidth * 1.2f);
}

// A big many-cornered boss shape.
void DrawBoss(Scene& scene, GameObject* picture) {
    MakeLine(scene, "Boss", picture,
             {{0, 140},
              {60, 50},
              {170, 60},
              {100, -20},
              {150, -130},
              {0, -70},
              {-150, -130},
              {-100, -20},
              {-170, 60},
              {-60, 50}},
             Style::Orange, true);
}

// The boss and the small shapes of its round.
void DrawBossRound(Scene& scene, GameObject* picture) {
    // The boss keeps to x = 40 and below and the small shapes to x = 90 and above, so they don't
    // overlap. Only the boss is closed; the small shapes stay open lines.
    MakeLine(scene, "Boss", picture, {{-60, 120}, {40, 40}, {-20, -120}, {-160, -60}, {-190, 60}}, Style::Orange, true);
    MakeLine(scene, "Underling", picture, {{90, 110}, {220, 110}}, Style::Magenta);
    MakeLine(scene, "Underling", picture, {{100, -20}, {230, 10}, {170, -110}}, Style::Magenta);
}

// A filled shape and the finger's tap inside it.
void DrawFilledShape(Scene& scene, GameObject* picture) {
    // The fill measures 360 by 220 to match the outline's corners at ±180 and ±110, so a change to
    // one needs the same change to the other.
    Image* fill = MakeShape(scene, "Fill", picture, {360.0f, 220.0f}, {}, Faded(Style::Lime, 0.35f), 30.0f);
    fill->glowSize = 40.0f;
    fill->glowColor = Faded(Style::Lime, 0.3f);
    MakeLine(scene, "Outline", picture, {{-180, -110}, {-180, 110}, {180, 110}, {180, -110}}, Style::Lime, true);
    MakeDot(scene, "Tap", picture, {}, Style::Text, DotSize * 1.4f);
}

// The trace goes all the way round.
void DrawClosedShape(Scene& scene, GameObject* picture) {
    MakeLine(scene, "Outline", picture, {{-200, -110}, {0, 130}, {200, -110}}, Style::Cyan, true);
    // The trace is left open and ends at x = -120 on the bottom edge, 80 units before the start
    // point. That leaves the green start dot, about 31 units in radius, clear of the gold line's
    // end.
    MakeLine(scene, "Trace", picture, {{-200, -110}, {0, 130}, {200, -110}, {-120, -110}}, Style::Gold, false,
             LineWidth * 1.4f);
    MakeDot(scene, "StartPoint", picture, {-200.0f, -110.0f}, Style::Lime, DotSize * 1.3f);
}

// ---- Panels -------------------------------------------------------------------------------

struct PanelParts {
    // The full-screen object, which is the one shown and hidden; the dim and the window are its
    // children.
    GameObject* panel = nullptr;
    // The parent for everything inside the frame: header, body, picture and buttons.
    GameObject* window = nullptr;
};

// Makes the frame the panels have in common and returns it for the caller to fill. The dim is
// created before the window so that it draws behind it. A null `body` leaves the body out. The
// panel comes back inactive, and what is added to its window afterwards stays hidden with it.
PanelParts MakeTutorialPanel(Scene& scene, GameObject* canvas, const char* name, const char* header, const char* body,
                             Vector2 size = WindowSize, Vector2 position = {}, float dimOpacity = 1.0f) {
    PanelParts parts;
    parts.panel = ObjectOf(MakeScreen(scene, name, canvas));
    parts.panel->AddComponent<PanelAnimator>()->duration = Style::PanelShowSeconds;
    MakeDim(scene, parts.panel, dimOpacity);
    Image* window = MakePanel(scene, "Window", parts.panel, size, position);
    // Both ends of the gradient need full alpha; with only one set, the window could still let the
    // game show through toward its other edge.
    window->color.a = window->gradientBottomColor.a = 1.0f;
    parts.window = ObjectOf(window);
    Text* title = Localize(MakeLabel(scene, "Header", parts.window, "", Style::HeadingFont, Style::HeadingSize,
                                     Style::Gold, {size.x - 100.0f, 120.0f}, {0.0f, size.y * 0.5f - HeaderInset}),
                           header);
    // Styles are read, changed and set back. With wrapping off, a long header stays on one line
    // and best fit shrinks it, down to half its font size as MakeLabel sets it.
    TextStyle style = title->Style();
    style.wrap = false;
    title->SetStyle(style);
    parts.panel->SetActive(false);
    // The body's place suits windows of 1040 and up. In the 640 high window its centre would fall
    // at 320 - 670 = -350, below the bottom edge at -320, so that panel passes null and places its
    // own text.
    if (body)
        Localize(MakeLabel(scene, "Body", parts.window, "", Style::BodyFont, Style::BodySize, Style::Text,
                           {size.x - 120.0f, BodyHeight}, {0.0f, size.y * 0.5f - BodyFromTop}),
                 body);
    return parts;
}

// Buttons from the bottom of the window up: the last one given is the lowest.
void MakeButtons(Scene& scene, const PanelParts& parts, Vector2 windowSize,
                 std::initializer_list<std::tuple<const char*, const char*, Color, const char*>> buttons) {
    // Starts at the highest button. The lowest one's centre sits 40 units plus half a button above
    // the window's bottom edge, and each further button in the list raises the start by one button
    // height and one gap.
    float y = -windowSize.y * 0.5f + 40.0f + Style::ButtonHeight * 0.5f +
              static_cast<float>(buttons.size() - 1) * (Style::ButtonHeight + ButtonGap);
    for (const auto& [name, code, color, action] : buttons) {
        Button* button = MakeButton(scene, name, parts.window, code, color, {0.0f, y});
        // The listener owns the built string, so nothing in it points back to the caller's list.
        // The name is handed to the registry only on a click, so the action need not be registered
        // while the panels are being built.
        button->onClick.AddListener([action = Tutorials(action)] { ActionRegistry::Run(action); });
        y -= Style::ButtonHeight + ButtonGap;
    }
}

// The shape shared by panels with one OK button. `draw` fills the picture and `action` is the
// controller operation the button runs.
GameObject* BuildSimplePanel(Scene& scene, GameObject* canvas, const char* name, const char* header, const char* body,
                             void (*draw)(Scene&, GameObject*), const char* action) {
    PanelParts parts = MakeTutorialPanel(scene, canvas, name, header, body);
    draw(scene, MakePicture(scene, parts.window));
    // The temporary strings behind `c_str()` live until this statement ends, and MakeButton takes
    // the name as its own std::string, so no pointer outlives them. "BossTutorialPanel" gives
    // "BossTutorialPanel_ExitButton".
    MakeButtons(scene, parts, WindowSize,
                {{(std::string(name) + "_ExitButton").c_str(), "common_ok", Style::PrimaryButton, action}});
    return parts.panel;
}

// Has no picture, since the shape in play is the illustration. It therefore passes null for the
// body and builds one to fit the smaller window.
GameObject* BuildFirstShapePanel(Scene& scene, GameObject* canvas) {
    PanelParts parts = MakeTutorialPanel(scene, canvas, "FirstShapePanel", "tutorial_firstshape_header", nullptr,
                                         FirstShapeWindowSize, FirstShapeWindowPosition, FirstShapeDimOpacity);
    // Centred at y = 40 and 200 high, the text spans -60 to 140. The header, 120 high around y =
    // 210, begins at 150, so they stay 10 units apart.
    Localize(MakeLabel(scene, "Body", parts.window, "", Style::BodyFont, Style::BodySize, Style::Text,
                       {FirstShapeWindowSize.x - 120.0f, 200.0f}, {0.0f, 40.0f}),
             "tutorial_firstshape_body");
    MakeButtons(scene, parts, FirstShapeWindowSize,
                {{"FirstShapePanel_ExitButton", "common_ok", Style::PrimaryButton, "FirstShapePanelExitButtonAction"}});
    return parts.panel;
}

// Returns the panel and also fills `livesText`, a reference to the caller's pointer, so that the
// number can be reached after building.
GameObject* BuildLivesPanel(Scene& scene, GameObject* canvas, Text*& livesText) {
    PanelParts parts = MakeTutorialPanel(scene, canvas, "LivesTutorialPanel", "tutorial_lives_header",
                                         "tutorial_lives_body", TwoButtonWindowSize);
    GameObject* picture = MakePicture(scene, parts.window, TwoButtonWindowSize);
    // The heart is 220 wide around x = -90 and the number's box 220 wide around x = 130, so they
    // meet at x = 20 without overlapping.
    MakeHeart(scene, picture, 220.0f, {-90.0f, 0.0f}, Style::Red);
    // A plain number that isn't localized; "3" is only its starting text.
    livesText = MakeLabel(scene, "LivesText", picture, "3", Style::HeadingFont, 180.0f, Style::Text, {220.0f, 220.0f},
                          {130.0f, 0.0f});
    MakeButtons(scene, parts, TwoButtonWindowSize,
                {{"LivesTutorialPanel_BuyLivesButton", "tutorial_lives_getmore", Style::Gold, "OpenBuyLivesAction"},
                 {"LivesTutorialPanel_ExitButton", "common_ok", Style::PrimaryButton, "HideLivesTutorialPanel"}});
    return parts.panel;
}

// An announcement whose confirm button explains more and whose exit button leaves it for later.
GameObject* BuildAnnouncement(Scene& scene, GameObject* canvas, const char* name, const char* header, const char* body,
                              void (*draw)(Scene&, GameObject*), const char* confirmCode, const char* confirmAction,
                              const char* exitAction) {
    // Uses the taller window for the panel, the picture and the buttons alike; mixing sizes would
    // shift the picture or the buttons against the frame.
    PanelParts parts = MakeTutorialPanel(scene, canvas, name, header, body, TwoButtonWindowSize);
    draw(scene, MakePicture(scene, parts.window, TwoButtonWindowSize));
    const std::string prefix(name);
    // The confirm button comes first and so ends up above the exit button.
    MakeButtons(scene, parts, TwoButtonWindowSize,
                {{(prefix + "_ConfirmButton").c_str(), confirmCode, Style::PrimaryButton, confirmAction},
                 {(prefix + "_ExitButton").c_str(), "common_later", Style::QuietButton, exitAction}});
    return parts.panel;
}

// ---- The arrows ---------------------------------------------------------------------------

GameObject* MakeArrow(Scene& scene, GameObject* parent) {
    RectTransform* rect = MakeRect(scene, "TutorialArrow", parent, ArrowSize, {}, {0.0f, 0.0f});
    // The pivot is the middle of the right edge, the end the head points to. Placing the arrow on
    // a point and turning it then keeps that edge on the point, where a centre pivot would swing
    // it away.
    rect->SetPivot({1.0f, 0.5f});
    GameObject* object = ObjectOf(rect);
    auto* arrow = object->AddComponent<TutorialArrow>();
    arrow->speed = ArrowSpeed;
    // The shaft runs from the arrow's far end to the head's base.
    const float shaftLength = ArrowSize.x - ArrowTipGap - ArrowHeadLength * 0.6f;
    // The shaft is 300 - 46 - 31.2 = 222.8 units long. Only 0.6 of the head's length is taken off,
    // so a change to the arrow's size, gap or head carries over to the shaft.
    RectTransform* shaft =
        MakeRect(scene, "ArrowSlider", object, {shaftLength, ArrowShaftHeight}, {0.0f, 0.0f}, {0.0f, 0.5f});
    auto* slider = ObjectOf(shaft)->AddComponent<Slider>();
    // The slider only displays a value here: its filled part is the visible shaft, and the player
    // can't drag it.
    slider->interactable = false;
    RectTransform* fill = RectTransform::Create(scene, "Fill", ObjectOf(shaft));
    fill->Stretch();
    auto* bar = ObjectOf(fill)->AddComponent<Image>();
    bar->color = Style::Gold;
    bar->cornerRadius = ArrowShaftHeight * 0.5f;
    bar->glowSize = 26.0f;
    bar->glowColor = Faded(Style::Gold, 0.6f);
    // Lets presses through to what lies under the arrow.
    bar->raycastTarget = false;
    // The slider drives this rect, so the gold bar shows only as much of the shaft as the slider's
    // value gives.
    slider->fillRect = fill;
    arrow->ArrowSlider = slider;
    // A chevron whose point is the tip.
    RectTransform* head = MakeRect(scene, "ArrowHead", object, {ArrowHeadLength * 2.0f, ArrowSize.y},
                                   {-ArrowTipGap - ArrowHeadLength, 0.0f}, {1.0f, 0.5f});
    auto* chevron = ObjectOf(head)->AddComponent<Polyline>();
    // The point lies at x = 52 and both arms reach back to x = -20.8, 52 units above and below the
    // axis. The middle entry has to stay the point, because the line is drawn in this order.
    const std::vector<Vector2> points{{-ArrowHeadLength * 0.4f, ArrowHeadLength},
                                      {ArrowHeadLength, 0.0f},
                                      {-ArrowHeadLength * 0.4f, -ArrowHeadLength}};
    chevron->SetPoints(points);
    chevron->width = ArrowShaftHeight;
    chevron->color = Style::Gold;
    chevron->glowSize = 26.0f;
    chevron->glowColor = Faded(Style::Gold, 0.6f);
    arrow->ArrowHead = ObjectOf(head);
    return object;
}

// Anchored to the middle of the gameplay panel's bottom edge, so it keeps its distance from the
// slots at any screen height.
GameObject* BuildSlotArrow(Scene& scene, GameObject* gameplayPanel) {
    GameObject* arrow = ObjectOf(
        MakeRect(scene, "PowerUpTutorialArrow", gameplayPanel, SlotArrowSize, SlotArrowPosition, {0.5f, 0.0f}));
    Localize(MakeLabel(scene, "Label", arrow, "", Style::HeadingFont, Style::ButtonTextSize, Style::Gold,
                       {SlotArrowSize.x, 100.0f}, {0.0f, 70.0f}),
             "powerup_header");
    auto* chevron = ObjectOf(MakeRect(scene, "Chevron", arrow, {SlotArrowSize.x, 140.0f}, {0.0f, -50.0f}))
                        ->AddComponent<Polyline>();
    // The middle point is the lowest, at y = -40 against 30 for the arms, which makes the chevron
    // point down. The label sits above it, at y = 70.
    const std::vector<Vector2> points{{-70.0f, 30.0f}, {0.0f, -40.0f}, {70.0f, 30.0f}};
    chevron->SetPoints(points);
    chevron->width = 24.0f;
    chevron->color = Style::Gold;
    chevron->glowSize = 30.0f;
    chevron->glowColor = Faded(Style::Gold, 0.6f);
    return arrow;
}

} // namespace

ObjectTemplate ArrowTemplate() {
    // Nothing is built here; the arrow is made when the template's function runs with a scene and
    // a parent.
    return {"TutorialArrow", [](Scene& scene, GameObject* parent) { return MakeArrow(scene, parent); }};
}

// Creates the controller before the panels because each result goes straight into one of its
// fields. Panels become children of `canvas` in call order, so reordering these calls changes what
// covers what.
TutorialController* Build(Scene& scene, GameObject* canvas, GameObject* gameplayPanel, GameObject* parent) {
    auto* tutorials = scene.CreateObject("TutorialController", parent)->AddComponent<TutorialController>();
    tutorials->ArrowTemplate = ArrowTemplate();
    // Child order is draw order: the start-point arrow shows over the first shape's light dim.
    tutorials->FirstShapePanel = BuildFirstShapePanel(scene, canvas);
    // A stretched rect with no image of its own. The panels made after it are later siblings and
    // draw over whatever it holds.
    tutorials->ContainerObject = ObjectOf(MakeScreen(scene, "TutorialArrowContainer", canvas));
    tutorials->ShapeExitTutorialPanel =
        BuildSimplePanel(scene, canvas, "ShapeExitTutorialPanel", "tutorial_shapeexit_header",
                         "tutorial_shapeexit_body", DrawShapeExit, "ShapeExitTutorialExitButtonAction");
    tutorials->AIWonTutorialPanel =
        BuildSimplePanel(scene, canvas, "AIWonTutorialPanel", "tutorial_aiwon_header", "tutorial_aiwon_body",
                         DrawChaserWon, "AIWonTutorialExitButtonAction");
    // Fills two fields at once: the panel through the return value and LivesText through the
    // reference argument.
    tutorials->LivesTutorialPanel = BuildLivesPanel(scene, canvas, tutorials->LivesText);
    tutorials->EarnedFirstPowerUpPanel =
        BuildAnnouncement(scene, canvas, "EarnedFirstPowerUpPanel", "tutorial_firstpowerup_header",
                          "tutorial_firstpowerup_body", DrawSlots, "tutorial_firstpowerup_show",
                          "EarnedFirstPowerUpConfirmButtonAction", "EarnedFirstTutorialExitButtonAction");
    // Shares its picture with the announcement above, so a change to DrawSlots shows in both
    // panels.
    tutorials->PowerUpTutorialPanel = BuildSimplePanel(scene, canvas, "PowerUpTutorialPanel", "powerup_header",
                                                       "tutorial_powerups_body", DrawSlots, "HidePowerUpTutorialPanel");
    tutorials->FirstBossEncounterPanel = BuildAnnouncement(
        scene, canvas, "FirstBossEncounterPanel", "tutorial_firstboss_header", "tutorial_firstboss_body", DrawBoss,
        "tutorial_firstboss_more", "FirstBossEncounterConfirmButtonAction", "FirstBossEncounterExitButtonAction");
    tutorials->BossTutorialPanel =
        BuildSimplePanel(scene, canvas, "BossTutorialPanel", "tutorial_boss_header", "tutorial_boss_body",
                         DrawBossRound, "BossTutorialPanelExitButtonAction");
    tutorials->FilledShapePanel =
        BuildSimplePanel(scene, canvas, "FilledShapePanel", "tutorial_filledshape_header", "tutorial_filledshape_body",
                         DrawFilledShape, "FilledShapePanelExitButtonAction");
    tutorials->ClosedShapePanel =
        BuildSimplePanel(scene, canvas, "ClosedShapePanel", "tutorial_closedshape_header", "tutorial_closedshape_body",
                         DrawClosedShape, "ClosedShapePanelExitButtonAction");
    // A null `gameplayPanel` is allowed and leaves the slot arrow null, so users of this field
    // have to check it.
    tutorials->PowerUpTutorialArrow = gameplayPanel ? BuildSlotArrow(scene, gameplayPanel) : nullptr;
    return tutorials;
}

} // namespace quill::TutorialTemplates
