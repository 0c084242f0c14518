/*
 * Builds the canvas of menus, overlays, dialogs and story screens in code and fills the
 * UIController's fields with pointers to them. Build makes the controller and the canvas first,
 * then runs the builders in turn; their order is the draw order, and some need what an earlier one
 * made, such as the gameplay panel. Panels that come from MakePanelRoot start hidden. Buttons
 * wired through RunOnClick hold only an action's name, which ActionRegistry gets at each press, so
 * a panel needs no pointer to the code it starts.
 */
#include "game/scene/ScreenTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/screens/AnimatedTyping.h"
#include "game/screens/AttractClipPlayer.h"
#include "game/screens/PreferenceToggle.h"
#include "game/screens/RewardedVideoPanel.h"
#include "game/screens/SFXSlider.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/ScreenText.h"
#include "game/persistence/PreferencesController.h"
#include "game/scene/AccessibilityTemplates.h"
#include "game/scene/HelpTemplates.h"
#include "game/scene/OfferTemplates.h"
#include "game/scene/PowerUpTemplates.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/SelectLevelTemplates.h"
#include "game/scene/TutorialTemplates.h"
#include "game/scene/UiKit.h"
#include "game/screens/TutorialController.h"
#include "game/screens/UIController.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace quill::ScreenTemplates {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;

// Layout of the panels, canvas units from the centre of the safe area (y up).
constexpr float ButtonStep = Style::ButtonHeight + 34.0f;
constexpr float TitleY = 520.0f;
constexpr float TitleSize = 210.0f;
constexpr Vector2 DialogSize{860.0f, 1000.0f};
// Just tall enough for its three buttons, and below the title so that the game's name still shows.
constexpr Vector2 DifficultySize{860.0f, 860.0f};
// The window's top edge lands at -160 + 430 = 270, under the title's line at 520 - 150 = 370.
// Moving the window up or making it taller uses up that gap.
constexpr Vector2 DifficultyPosition{0.0f, -160.0f};
// Measured from the window's top edge to the centre of the first button: 430 - 320 = 110. The
// others follow a ButtonStep of 184 apart, at -74 and -258, so the last one ends at -333, 97 above
// the window's foot.
constexpr float DifficultyFirstButtonFromTop = 320.0f;
// Room at the foot for the accessibility button and the usage-statistics switch (ServicesAssembly).
constexpr Vector2 SettingsSize{900.0f, 1920.0f};
// The ghost run's switch at the right end of its row, under the volume sliders.
constexpr Vector2 SwitchSize{170.0f, 84.0f};
constexpr float SwitchKnobSize = 64.0f;
// How far the knob's centre moves from the middle to either side: (170 - 84) / 2 = 43. At the end
// its edge is at 43 + 32 = 75 of the track's 85, the same 10 units of rim that it has above and
// below.
constexpr float SwitchKnobTravel = (SwitchSize.x - SwitchSize.y) * 0.5f;
constexpr Vector2 ConfirmationSize{860.0f, 640.0f};
// Room for six lines of the longest translation of either story, and its button.
constexpr Vector2 StorySize{940.0f, 1000.0f};
// Runs from the window's top edge to the header's centre, not to the top of its text.
constexpr float HeaderInset = 120.0f;
// MakeHeader takes this off the header's width twice, once for each side, so a larger close button
// also leaves less room for every header made there.
constexpr float CloseButtonSize = 104.0f;
constexpr float SliderWidth = 700.0f;
constexpr Vector2 ChipSize{270.0f, 116.0f};
// Between the lives chip and the pause button.
constexpr Vector2 MeterPanelSize{480.0f, 120.0f};
// Shifted right of the middle because the lives chip is wider than the pause button. On a
// 1080-wide screen the panel spans 360 to 840, between the chip's end at 318 and the button's
// start at 900.
constexpr float MeterPanelX = 60.0f;
constexpr Vector2 LevelNumberPanelSize{900.0f, 420.0f};
// Above the sun, so that the biome's name never sits on its glow.
constexpr Vector2 LevelNumberPanelPosition{0.0f, 240.0f};
// The story types itself out at about 28 letters a second, after a short breath.
constexpr float StoryTypingSpeed = 0.965f;
constexpr float StoryTypingStartDelay = 0.4f;
constexpr float StoryCursorBlinkSeconds = 0.4f;
// The story panels dim the world almost away: they are read, not played over.
constexpr float StoryDimOpacity = 1.45f;

// The component must not be null, since it is dereferenced. The builders lean on this to go from
// what a UiKit call returns to the object that further children are hung on.
GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

// Dialogs that open over another panel hide it fully behind their own glass.
Image* Opaque(Image* window) {
    // Both ends of the fill's gradient need full alpha; with only one set, the panel underneath
    // would still show through toward the other end. Returns the same image so that the call can
    // wrap MakePanel.
    window->color.a = 1.0f;
    window->gradientBottomColor.a = 1.0f;
    return window;
}

// The listener owns a copy of the name, so callers may pass a temporary string. The name goes to
// the registry at each press and not here, so a misspelt one does not show while the scene is
// built. Without an argument the action gets nullopt, which differs from getting 0.
void RunOnClick(Button* button, std::string action, std::optional<int32_t> argument = std::nullopt) {
    button->onClick.AddListener([action = std::move(action), argument] { ActionRegistry::Run(action, argument); });
}

// Gives the full registry name, so Ui("PauseButtonAction") is "UIController.PauseButtonAction".
// Actions of other classes are passed to RunOnClick written out in full.
std::string Ui(const char* operation) { return std::string("UIController.") + operation; }

// A panel root that fills the screen, fades and scales as one, and starts hidden.
GameObject* MakePanelRoot(Scene& scene, const char* name, GameObject* canvas, bool dim, float dimOpacity = 1.0f) {
    // The animator sits on the root, above both the dim and the window, so that they move
    // together. When `dim` is false `dimOpacity` has no effect.
    GameObject* root = ObjectOf(MakeScreen(scene, name, canvas));
    root->AddComponent<PanelAnimator>()->duration = Style::PanelShowSeconds;
    // The dim has to be made before the caller adds its window, because later children draw over
    // earlier ones.
    if (dim)
        MakeDim(scene, root, dimOpacity);
    // Callers go on adding children to the hidden root; they stay out of sight with it until the
    // panel is activated.
    root->SetActive(false);
    return root;
}

// The header is centred, so it gives up the close button's width on both sides to stay clear of it
// on the right. For an 860-wide window it gets 860 - 208 - 120 = 532 units and ends at 266, while
// the button starts at 290.
Text* MakeHeader(Scene& scene, GameObject* window, Vector2 windowSize, const char* code, Color color = Style::Text) {
    Text* header = Localize(MakeLabel(scene, "Header", window, "", Style::HeadingFont, Style::HeadingSize, color,
                                      {windowSize.x - 2.0f * CloseButtonSize - 120.0f, 130.0f},
                                      {0.0f, windowSize.y * 0.5f - HeaderInset}),
                            code);
    // Style is changed as a copy and set back whole, which keeps the font, size and colour from
    // MakeLabel. With wrapping off, a long translation stays on one line instead of growing down
    // into the window's content.
    TextStyle style = header->Style();
    style.wrap = false;
    header->SetStyle(style);
    return header;
}

// A round "X" at the window's top-right corner.
Button* MakeCloseButton(Scene& scene, const char* name, GameObject* window, Vector2 windowSize, const char* action) {
    // Centre of the button, counted from the window's centre, so that its edges keep 36 units from
    // the window's. For an 860-wide window x is 430 - 52 - 36 = 342.
    const Vector2 corner{windowSize.x * 0.5f - CloseButtonSize * 0.5f - 36.0f,
                         windowSize.y * 0.5f - CloseButtonSize * 0.5f - 36.0f};
    Button* button = MakeRoundButton(scene, name, window, Style::QuietButton, corner, {0.5f, 0.5f}, CloseButtonSize);
    MakeLabel(scene, "Label", ObjectOf(button), "X", Style::HeadingFont, 64.0f, Style::TextDim,
              {CloseButtonSize, CloseButtonSize});
    // `action` is the bare operation here, and Ui adds the controller's prefix. MakeActionButton
    // differs: it wants the full name.
    RunOnClick(button, Ui(action));
    return button;
}

// `action` is the full registry name, from Ui or written out for another class. A `size` of zero
// is handed on to MakeButton as it is, and the buttons that need their own measure pass one.
Button* MakeActionButton(Scene& scene, const char* name, GameObject* parent, const char* code, Color color,
                         Vector2 position, const std::string& action, Vector2 size = {0.0f, 0.0f}) {
    Button* button = MakeButton(scene, name, parent, code, color, position, size);
    RunOnClick(button, action);
    return button;
}

// ---- Main menu ----------------------------------------------------------------------------

void MakeTitle(Scene& scene, GameObject* menu) {
    // The shape's own fill is nearly invisible at 5% alpha; it is there to carry the wide glow set
    // below. It is made first so that the title's texts draw over it.
    Image* halo = MakeShape(scene, "TitleGlow", menu, {880.0f, 250.0f}, {0.0f, TitleY}, {0.2f, 0.9f, 1.0f, 0.05f});
    halo->glowSize = 140.0f;
    halo->glowColor = {0.2f, 0.7f, 1.0f, 0.30f};
    // A magenta echo under the cyan title gives it the shapes' neon double line.
    MakeLabel(scene, "TitleEcho", menu, "QUILLRUN", Style::HeadingFont, TitleSize, {1.0f, 0.25f, 0.75f, 0.85f},
              {1000.0f, 280.0f}, {8.0f, TitleY - 8.0f});
    MakeLabel(scene, "Title", menu, "QUILLRUN", Style::HeadingFont, TitleSize, {0.80f, 0.98f, 1.0f, 1.0f},
              {1000.0f, 280.0f}, {0.0f, TitleY});
    // Lies at 520 - 150 = 370, just under the foot of the title's 280-unit box at 380.
    Image* line = MakeShape(scene, "TitleLine", menu, {620.0f, 8.0f}, {0.0f, TitleY - 150.0f}, Style::Cyan);
    line->glowSize = 24.0f;
    line->glowColor = {0.2f, 0.9f, 1.0f, 0.6f};
}

// Does not use MakePanelRoot because this screen is the one to see at the start: it stays active,
// and its dim must let presses through.
void BuildMainMenu(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* menu = ObjectOf(MakeScreen(scene, "MainMenuPanel", canvas));
    menu->AddComponent<PanelAnimator>()->duration = Style::PanelShowSeconds;
    // No level lies behind the menu, so its dim need not catch presses.
    MakeDim(scene, menu, 0.5f)->raycastTarget = false;
    MakeTitle(scene, menu);
    const float firstY = -380.0f;
    ui.MainMenuPanel = menu;
    // Play and Resume share one place, so just one of them may be active at a time. Restart
    // belongs with Resume, one step lower at -380 - 184 = -564.
    ui.MainMenu_PlayButton = ObjectOf(MakeActionButton(scene, "MainMenu_PlayButton", menu, "mainmenu_play",
                                                       Style::PrimaryButton, {0.0f, firstY}, Ui("PlayButtonAction")));
    ui.MainMenu_ResumeButton =
        ObjectOf(MakeActionButton(scene, "MainMenu_ResumeButton", menu, "mainmenu_resume", Style::PrimaryButton,
                                  {0.0f, firstY}, Ui("MainMenu_ResumeButtonAction")));
    ui.MainMenu_RestartButton =
        ObjectOf(MakeActionButton(scene, "MainMenu_RestartButton", menu, "mainmenu_restart", Style::SecondaryButton,
                                  {0.0f, firstY - ButtonStep}, Ui("MainMenu_RestartButtonAction")));
    // The scene starts in the state with no game to go back to: Play alone is shown.
    ui.MainMenu_ResumeButton->SetActive(false);
    ui.MainMenu_RestartButton->SetActive(false);
}

// The window is made opaque since it opens over the main menu, whose buttons lie behind it.
void BuildDifficultyPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "DifficultyPanel", canvas, true);
    GameObject* window = ObjectOf(Opaque(MakePanel(scene, "Window", panel, DifficultySize, DifficultyPosition)));
    MakeHeader(scene, window, DifficultySize, "difficulty_header");
    struct Choice {
        const char* name;
        const char* code;
        Color color;
    };
    // The order is part of the meaning: the index of a row is the number its button hands to the
    // action, so easy is 0, normal 1 and hard 2. Reordering the rows for looks would change what
    // each button chooses.
    const Choice choices[] = {{"Difficulty_EasyButton", "difficulty_easy", Style::Lime},
                              {"Difficulty_NormalButton", "difficulty_normal", Style::Cyan},
                              {"Difficulty_HardButton", "difficulty_hard", Style::Magenta}};
    // The bound is written out, so it has to change together with the number of rows in `choices`.
    for (int32_t i = 0; i < 3; ++i) {
        Button* button = MakeButton(
            scene, choices[i].name, window, choices[i].code, choices[i].color,
            {0.0f, DifficultySize.y * 0.5f - DifficultyFirstButtonFromTop - ButtonStep * static_cast<float>(i)});
        RunOnClick(button, Ui("ChooseDifficultyButtonAction"), i);
    }
    MakeCloseButton(scene, "Difficulty_ExitButton", window, DifficultySize, "DifficultyExitButtonAction");
    ui.DifficultyPanel = panel;
}

// ---- Gameplay overlay ---------------------------------------------------------------------

Image* MakeChip(Scene& scene, const char* name, GameObject* parent, Vector2 position) {
    // Anchored to the top-left corner, so `position` has a positive x and a negative y to lie
    // inside the screen.
    Image* chip = ObjectOf(MakeRect(scene, name, parent, ChipSize, position, {0.0f, 1.0f}))->AddComponent<Image>();
    chip->color = Style::PanelFillTop;
    chip->gradient = true;
    chip->gradientBottomColor = Style::PanelFill;
    // Half the height rounds the ends fully: 58 of 116 makes a pill.
    chip->cornerRadius = ChipSize.y * 0.5f;
    chip->borderWidth = Style::PanelRimWidth;
    chip->borderColor = Style::PanelRim;
    chip->glowSize = 18.0f;
    chip->glowColor = Style::PanelGlow;
    // The chip only shows a value; a press on it goes on to whatever lies below.
    chip->raycastTarget = false;
    return chip;
}

// The text box spans -20 to 120 about the chip's centre, right of the icon, whose centre is at
// -65. Left alignment keeps the first digit in place when the number grows. It starts as "0" until
// it is given a value.
Text* MakeChipValue(Scene& scene, const char* name, GameObject* chip) {
    return MakeLabel(scene, name, chip, "0", Style::HeadingFont, Style::ButtonTextSize, Style::Text,
                     {ChipSize.x - 130.0f, ChipSize.y}, {50.0f, 0.0f}, TextAlignH::Left);
}

// Pause and Resume lie on the same spot in the top-right corner, so one must be hidden whenever
// the other is shown. Resume is made hidden, which matches a game that is running.
void BuildOverlayButtons(Scene& scene, GameObject* panel, UIController& ui) {
    const Vector2 corner{-Style::ScreenMargin, -Style::ScreenMargin};
    Button* pause = MakeRoundButton(scene, "PauseButton", panel, Style::Cyan, corner, {1.0f, 1.0f});
    MakePauseIcon(scene, ObjectOf(pause), Style::IconButtonSize * 0.4f, Style::Text);
    RunOnClick(pause, Ui("PauseButtonAction"));
    Button* resume = MakeRoundButton(scene, "ResumeButton", panel, Style::Lime, corner, {1.0f, 1.0f});
    MakePlayIcon(scene, ObjectOf(resume), Style::IconButtonSize * 0.42f, Style::Text);
    RunOnClick(resume, Ui("ResumeButtonAction"));
    ObjectOf(resume)->SetActive(false);
    ui.PauseButton = ObjectOf(pause);
    ui.ResumeButton = ObjectOf(resume);
}

// This root has no dim, because the play itself is what the player has to see under it.
void BuildGameplayPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "GameplayPanel", canvas, false);
    const float left = Style::ScreenMargin;
    Image* lives = MakeChip(scene, "LivesPanel", panel, {left, -Style::ScreenMargin});
    MakeHeart(scene, ObjectOf(lives), 62.0f, {-ChipSize.x * 0.5f + 70.0f, 0.0f}, Style::Red);
    ui.LivesText = MakeChipValue(scene, "LivesText", ObjectOf(lives));
    // One chip's height and a gap of 24 below the lives: -48 - 116 - 24 = -188.
    Image* board = MakeChip(scene, "LeaderboardPanel", panel, {left, -Style::ScreenMargin - ChipSize.y - 24.0f});
    MakeLabel(scene, "Hash", ObjectOf(board), "#", Style::HeadingFont, Style::ButtonTextSize, Style::Gold,
              {80.0f, ChipSize.y}, {-ChipSize.x * 0.5f + 70.0f, 0.0f});
    ui.LeaderboardText = MakeChipValue(scene, "LeaderboardText", ObjectOf(board));
    // Replaces the "0" of MakeChipValue, which would read as a rank before there is one.
    ui.LeaderboardText->SetText("-");
    // Filled by the level meters: the level's progress, and the boss rounds' in their place.
    MakeRect(scene, "LevelMeterPanel", panel, MeterPanelSize, {MeterPanelX, -Style::ScreenMargin}, {0.5f, 1.0f});
    // The two meter panels cover exactly the same area, so they are meant to be filled in turn and
    // not together.
    MakeRect(scene, "BossLevelMeterPanel", panel, MeterPanelSize, {MeterPanelX, -Style::ScreenMargin}, {0.5f, 1.0f});
    BuildOverlayButtons(scene, panel, ui);
    // Called when the chips, the meter areas and the corner buttons are already the panel's
    // children. The power-up slots' faces join the overlay later, from PowerUpTemplates::Build.
    AccessibilityTemplates::AddLeftHandedLayout(*panel);
    ui.GameplayPanel = panel;
}

// ---- Pause panel --------------------------------------------------------------------------

Slider* MakeVolumeRow(Scene& scene, GameObject* window, const char* name, const char* code, float y) {
    // `y` is the slider's centre and the label sits 70 above it, so a row reaches from the slider
    // up to y + 105. The label has the slider's width and left alignment, which lines up their
    // left edges.
    Localize(MakeLabel(scene, std::string(name) + "Label", window, "", Style::HeadingFont, Style::BodySize,
                       Style::TextDim, {SliderWidth, 70.0f}, {0.0f, y + 70.0f}, TextAlignH::Left),
             code);
    return MakeSlider(scene, name, window, {0.0f, y}, SliderWidth);
}

// A labelled on/off switch for the preference that `read` and `write` reach.
PreferenceToggle* MakeToggleRow(Scene& scene, GameObject* window, const char* name, const char* code, float y,
                                std::function<bool()> read, std::function<void(bool)> write) {
    // Puts the switch's right edge on the sliders' right edge: (700 - 170) / 2 = 265, and 265 + 85
    // = 350. The label takes the rest less a gap of 30, from -350 to 150, while the switch starts
    // at 180.
    const float switchX = (SliderWidth - SwitchSize.x) * 0.5f;
    Localize(MakeLabel(scene, std::string(name) + "Label", window, "", Style::HeadingFont, Style::BodySize,
                       Style::TextDim, {SliderWidth - SwitchSize.x - 30.0f, SwitchSize.y},
                       {-(SwitchSize.x + 30.0f) * 0.5f, y}, TextAlignH::Left),
             code);
    Image* track = MakeShape(scene, name, window, SwitchSize, {switchX, y}, Style::QuietButton);
    track->raycastTarget = true; // the switch is pressed as a whole
    track->glowSize = 14.0f;
    track->glowColor = {Style::Cyan.r, Style::Cyan.g, Style::Cyan.b, 0.3f};
    Image* knob = MakeShape(scene, "Knob", ObjectOf(track), {SwitchKnobSize, SwitchKnobSize}, {}, Style::Text);
    // A press on the knob must fall through to the track, which carries the button.
    knob->raycastTarget = false;
    auto* button = ObjectOf(track)->AddComponent<Button>();
    button->targetGraphic = track;
    // The toggle asks and sets the preference through the two functions, so the same row serves
    // any on/off preference. The button, the track's image and the toggle share one object.
    auto* toggle = ObjectOf(track)->AddComponent<PreferenceToggle>();
    toggle->Read = std::move(read);
    toggle->Write = std::move(write);
    toggle->Track = track;
    toggle->Knob = knob->GetGameObject().GetComponent<RectTransform>();
    toggle->OnColor = Style::Cyan;
    toggle->OffColor = Style::QuietButton;
    toggle->KnobOnX = SwitchKnobTravel;
    toggle->KnobOffX = -SwitchKnobTravel;
    // The raw pointer is enough because the button holding this listener sits on the toggle's own
    // object and goes away with it.
    button->onClick.AddListener([toggle] { toggle->Flip(); });
    return toggle;
}

// Unlike the dialogs, this window keeps its translucent glass. The content is placed from the top
// down in fixed positions, so a new row means moving what follows it.
void BuildSettingsPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "SettingsPanel", canvas, true);
    GameObject* window = ObjectOf(MakePanel(scene, "Window", panel, SettingsSize));
    MakeHeader(scene, window, SettingsSize, "settings_header");
    // From the top: the two volumes, the ghost run's switch, the buttons; the foot is the
    // usage-statistics switch's (ServicesAssembly).
    ui.MusicVolumeSlider = MakeVolumeRow(scene, window, "MusicVolumeSlider", "settings_music", 660.0f);
    // Its label reaches up to 500 + 105 = 605, below the music slider's centre at 660.
    ui.SFXVolumeSlider = MakeVolumeRow(scene, window, "SFXVolumeSlider", "settings_sfx", 500.0f);
    // Letting go of the effects slider plays a click at the new level.
    ui.SFXVolumeSlider->GetGameObject().AddComponent<SFXSlider>();
    // Both functions look up the controller when they are called, not while the panel is built, so
    // it may be created later. Without a controller the switch reads as on, and a change is
    // dropped.
    MakeToggleRow(
        scene, window, "GhostRunToggle", "settings_ghost", 385.0f,
        [] { return !PreferencesController::Instance || PreferencesController::Instance->GhostRun(); },
        [](bool on) {
            if (PreferencesController::Instance)
                PreferencesController::Instance->SetGhostRun(on);
        });
    // A running position: each button after the first lowers `y` by 184 inside its own call, which
    // gives 230, 46, -138, -322 and -506. The calls must stay in display order, and taking one out
    // moves up all that come after it.
    float y = 230.0f;
    MakeActionButton(scene, "Settings_ResumeButton", window, "settings_resume", Style::PrimaryButton, {0.0f, y},
                     Ui("ResumeButtonAction"));
    MakeActionButton(scene, "Settings_RestartButton", window, "settings_restart", Style::SecondaryButton,
                     {0.0f, y -= ButtonStep}, Ui("RestartButtonAction"));
    MakeActionButton(scene, "Settings_SelectLevelButton", window, "settings_selectlevel", Style::Orange,
                     {0.0f, y -= ButtonStep}, Ui("SelectLevelButtonAction"));
    MakeActionButton(scene, "Settings_AccessibilityButton", window, "settings_accessibility", Style::Lime,
                     {0.0f, y -= ButtonStep}, Ui("AccessibilityButtonAction"));
    MakeActionButton(scene, "Settings_MainMenuButton", window, "common_mainmenu", Style::QuietButton,
                     {0.0f, y -= ButtonStep}, Ui("MainMenuButtonAction"));
    const Vector2 small{310.0f, 120.0f};
    // The extra 10 sets the pair apart from the column: -506 - 194 = -700. Being 120 tall, they
    // end at -760, which leaves 200 units above the window's foot at -960.
    y -= ButtonStep + 10.0f;
    ui.LeaderboardButton = ObjectOf(MakeActionButton(scene, "LeaderboardButton", window, "settings_leaderboard",
                                                     Style::Gold, {-165.0f, y}, Ui("LeaderboardButtonAction"), small));
    ui.AchievementButton = ObjectOf(MakeActionButton(scene, "AchievementButton", window, "settings_achievements",
                                                     Style::Lime, {165.0f, y}, Ui("AchievementsButtonAction"), small));
    ui.SettingsPanel = panel;
}

// One panel serves every yes/no question, so its text and its confirm button are handed to the
// controller, while the refusing button has a fixed action. The window is opaque, since a question
// may open over another panel.
void BuildConfirmationPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "ConfirmationPanel", canvas, true);
    GameObject* window = ObjectOf(Opaque(MakePanel(scene, "Window", panel, ConfirmationSize)));
    ui.ConfirmationText =
        MakeLabel(scene, "ConfirmationText", window, "", Style::HeadingFont, Style::HeadingSize * 0.8f, Style::Text,
                  {ConfirmationSize.x - 120.0f, 260.0f}, {0.0f, 110.0f});
    // Two of these at x = -190 and 190 leave 40 units between them and 70 to each side of the
    // 860-wide window.
    const Vector2 half{340.0f, Style::ButtonHeight};
    // The confirm button's listeners are set by each question.
    ui.ConfirmationButton =
        MakeButton(scene, "ConfirmationButton", window, "confirmation_yes", Style::Magenta, {-190.0f, -170.0f}, half);
    MakeActionButton(scene, "ConfirmationCloseButton", window, "confirmation_no", Style::QuietButton, {190.0f, -170.0f},
                     Ui("ConfirmationCloseButtonAction"), half);
    ui.ConfirmationPanel = panel;
}

// ---- Game over and the lives offers -------------------------------------------------------

void BuildGameOverPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "GameOverPanel", canvas, true);
    Image* frame = MakePanel(scene, "Window", panel, {860.0f, 900.0f});
    // Rim and glow are recoloured after MakePanel has given the window the common look, which sets
    // this panel apart from the others without a second panel maker.
    frame->borderColor = Style::Red;
    frame->glowColor = {1.0f, 0.2f, 0.25f, 0.45f};
    GameObject* window = ObjectOf(frame);
    Localize(MakeLabel(scene, "Header", window, "", Style::HeadingFont, 120.0f, Style::Red, {760.0f, 160.0f},
                       {0.0f, 300.0f}),
             "gameover_header");
    // A dark, dull heart stands for the lost lives; the lives offers use the same shape in bright
    // red.
    MakeHeart(scene, window, 170.0f, {0.0f, 90.0f}, {0.45f, 0.12f, 0.16f, 1.0f});
    MakeActionButton(scene, "GameOver_RetryButton", window, "gameover_retry", Style::PrimaryButton, {0.0f, -130.0f},
                     Ui("RetryButtonAction"));
    MakeActionButton(scene, "GameOver_MainMenuButton", window, "common_mainmenu", Style::QuietButton,
                     {0.0f, -130.0f - ButtonStep}, Ui("GameOverExitButtonAction"));
    ui.GameOverPanel = panel;
}

// The names, text codes and actions in which one lives offer differs from another. All fields have
// the same type, so the compiler does not notice two that are swapped in an initializer. The
// strings are literals, and the struct itself is needed only during the call.
struct LivesOffer {
    const char* panel;
    const char* header;
    const char* watchName;
    const char* watchCode;
    const char* watchAction;
    const char* amountName;
    const char* closeName;
    const char* closeAction;
};

// A video button with the lives it gives in a gold badge at its end; returns the badge's text.
Text* MakeVideoButton(Scene& scene, GameObject* window, const LivesOffer& offer) {
    // Inside the 680-wide button the label is moved to span -290 to 130 and the badge spans 165 to
    // 315, so they stay 35 apart. Both are derived from this size, but the label's shift of -80 is
    // fixed and needs a look if the width changes.
    const Vector2 size{680.0f, 170.0f};
    Button* watch = MakeActionButton(scene, offer.watchName, window, offer.watchCode, Style::PrimaryButton,
                                     {0.0f, -110.0f}, Ui(offer.watchAction), size);
    // The label leaves the badge its room.
    if (GameObject* label = ObjectOf(watch)->FindChild("Label")) {
        RectTransform* rect = label->GetComponent<RectTransform>();
        rect->SetSizeDelta({size.x - 260.0f, size.y});
        rect->SetAnchoredPosition({-80.0f, 0.0f});
    }
    Image* badge =
        MakeShape(scene, "Badge", ObjectOf(watch), {150.0f, 124.0f}, {size.x * 0.5f - 100.0f, 0.0f}, Style::Gold);
    // The "+3" is the text the badge is built with; the controller gets the field, so the number
    // can follow the real reward.
    return MakeLabel(scene, offer.amountName, ObjectOf(badge), "+3", Style::HeadingFont, Style::ButtonTextSize,
                     Style::ButtonText, {140.0f, 120.0f});
}

// Builds what the offers have in common: header, heart, video button and close button.
// `amountText` is set to the badge's text. `windowOut` may be null; an offer that adds a button of
// its own passes it to get the window.
GameObject* BuildLivesOffer(Scene& scene, GameObject* canvas, const LivesOffer& offer, Text*& amountText,
                            GameObject** windowOut = nullptr) {
    GameObject* panel = MakePanelRoot(scene, offer.panel, canvas, true);
    GameObject* window = ObjectOf(Opaque(MakePanel(scene, "Window", panel, DialogSize)));
    MakeHeader(scene, window, DialogSize, offer.header);
    MakeHeart(scene, window, 200.0f, {0.0f, 150.0f}, Style::Red);
    amountText = MakeVideoButton(scene, window, offer);
    MakeCloseButton(scene, offer.closeName, window, DialogSize, offer.closeAction);
    if (windowOut)
        *windowOut = window;
    return panel;
}

void BuildLivesOffers(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* continueWindow = nullptr;
    ui.GameOverBuyLivesPanel = BuildLivesOffer(
        scene, canvas,
        {"GameOverBuyLivesPanel", "gameoverbuylives_header", "GameOverBuyLives_WatchButton", "common_watchvideo",
         "GameOver_WatchRewardedVideoAction", "GameOver_RewardedAdLivesButtonAmountText",
         "GameOverBuyLives_CloseButton", "GameOverBuyLivesExitButtonAction"},
        ui.GameOver_RewardedAdLivesButtonAmountText, &continueWindow);
    // The extra button sits at -110 - 184 - 20 = -314. The 20 makes up for the video button, which
    // at 170 is taller than a common one, and leaves a gap of 44.
    MakeActionButton(scene, "GameOverBuyLives_StartOverButton", continueWindow, "gameoverbuylives_startover",
                     Style::SecondaryButton, {0.0f, -110.0f - ButtonStep - 20.0f}, Ui("StartOverAction"));
    GameObject* buyWindow = nullptr;
    ui.BuyMoreLivesPanel =
        BuildLivesOffer(scene, canvas,
                        {"BuyMoreLivesPanel", "buylives_header", "BuyLives_WatchButton", "common_watchvideo",
                         "BuyLives_WatchRewardedVideoAction", "RewardedAdLivesButtonAmountText", "BuyLives_CloseButton",
                         "BuyMoreLivesExitButtonAction"},
                        ui.RewardedAdLivesButtonAmountText, &buyWindow);
    // Runs the same action as the "X" in the corner, so both ways of refusing do the same thing.
    MakeActionButton(scene, "BuyLives_NoThanksButton", buyWindow, "common_nothanks", Style::QuietButton,
                     {0.0f, -110.0f - ButtonStep - 20.0f}, Ui("BuyMoreLivesExitButtonAction"));
    // This offer has no second button, so it does not ask for the window.
    ui.UpsellBuyMoreLivesPanel = BuildLivesOffer(
        scene, canvas,
        {"UpsellBuyMoreLivesPanel", "upsellbuylives_header", "UpsellBuyLives_WatchButton", "common_watchvideo",
         "UpsellBuyLives_WatchRewardedVideoAction", "UpsellRewardedAdLivesButtonAmountText",
         "UpsellBuyLives_CloseButton", "UpsellBuyMoreLivesExitButtonAction"},
        ui.UpsellRewardedAdLivesButtonAmountText);
}

// ---- Story --------------------------------------------------------------------------------

GameObject* BuildStoryPanel(Scene& scene, GameObject* canvas, const char* name, const char* storyCode,
                            const char* buttonCode, const std::string& action, Text*& text) {
    // The panel's name also gives its children theirs, such as "GameIntroPanel_Text" and
    // "GameIntroPanel_Button".
    GameObject* panel = MakePanelRoot(scene, name, canvas, true, StoryDimOpacity);
    GameObject* window = ObjectOf(MakePanel(scene, "Window", panel, StorySize));
    const std::string prefix(name);
    text = MakeLabel(scene, prefix + "_Text", window, "", Style::BodyFont, Style::BodySize, Style::Text,
                     {StorySize.x - 140.0f, StorySize.y - 420.0f}, {0.0f, 110.0f}, TextAlignH::Left);
    // Top alignment holds the first line still while the story is typed; a vertically centred text
    // would shift with each new line.
    TextStyle style = text->Style();
    style.alignV = TextAlignV::Top;
    style.lineSpacing = 1.2f;
    text->SetStyle(style);
    // The story's code goes to the typing component and not through Localize, so the label is left
    // empty for the letters to appear one by one.
    auto* typing = ObjectOf(text)->AddComponent<AnimatedTyping>();
    typing->TextField = Ref<Text>(text);
    typing->LocalizedCode = storyCode;
    typing->TypingSpeed = StoryTypingSpeed;
    typing->StartDelay = StoryTypingStartDelay;
    typing->BlinkCursor = true;
    typing->BlinkingCursorSpeed = StoryCursorBlinkSeconds;
    // The name is a temporary string whose characters live until the call ends. `action` is a full
    // registry name because the two stories report to different classes.
    MakeActionButton(scene, (prefix + "_Button").c_str(), window, buttonCode, Style::PrimaryButton,
                     {0.0f, -StorySize.y * 0.5f + 150.0f}, action);
    return panel;
}

// ---- The house videos' clip ---------------------------------------------------------------

// The attract loop: a stepped outline, as the levels' shapes are, traced by a bright dot.
Color Faded(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Corners in drawing order, relative to the loop's centre; the closing edge from the last back to
// the first is implied. Neighbours must share an x or a y, because MakeOutlineSegments can draw
// only level and upright edges.
constexpr std::array<Vector2, 8> AttractOutline{{{-300.0f, 300.0f},
                                                 {100.0f, 300.0f},
                                                 {100.0f, 160.0f},
                                                 {300.0f, 160.0f},
                                                 {300.0f, -300.0f},
                                                 {-100.0f, -300.0f},
                                                 {-100.0f, -160.0f},
                                                 {-300.0f, -160.0f}}};
constexpr float AttractLineWidth = 12.0f;
constexpr float AttractDotSize = 56.0f;
constexpr float ClipCornerButtonSize = 132.0f;
constexpr Vector2 AttractLoopPosition{0.0f, 120.0f};
constexpr Vector2 AttractLabelPosition{0.0f, -400.0f};
// Over the recording the title and the label sit in the band above the play, below the corners.
constexpr Vector2 ClipTitlePosition{0.0f, 700.0f};
// Title and label each have two places: inside and under the drawn loop, or here above the
// recorded play. With the screen's top at 960, the corner buttons end at 780, which is where the
// title's 160-unit box at 700 begins.
constexpr Vector2 ClipLabelPosition{0.0f, 590.0f};
constexpr Vector2 ReferenceScreen{1080.0f, 1920.0f};
// Polylines for the recording's strokes: well above the busiest frame of the clips made.
constexpr size_t ClipStrokePool = 96;

template <size_t N>
void MakeOutlineSegments(Scene& scene, GameObject* parent, const std::array<Vector2, N>& corners, Color color) {
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 from = corners[i];
        // The modulo closes the shape: with eight corners, the last edge runs from corner 7 to
        // corner 0.
        const Vector2 to = corners[(i + 1) % corners.size()];
        // One side of the box is the edge's length and the other is 0, each grown by the line
        // width so that neighbours meet in a filled corner. From (-300, 300) to (100, 300) gives
        // 412 × 12, centred on (-100, 300). A slanted edge would come out as a solid block.
        const Vector2 size{std::abs(to.x - from.x) + AttractLineWidth, std::abs(to.y - from.y) + AttractLineWidth};
        Image* segment = MakeShape(scene, "Segment", parent, size, (from + to) * 0.5f, color);
        segment->glowSize = 30.0f;
        segment->glowColor = Faded(color, 0.55f);
    }
}

// The drawn loop, shown when there is no recording to play.
RectTransform* BuildAttractLoop(Scene& scene, GameObject* panel) {
    GameObject* loop =
        ObjectOf(MakeRect(scene, "RewardedVideoPanel_Attract", panel, {700.0f, 700.0f}, AttractLoopPosition));
    // A magenta echo under the cyan line, as the title has.
    std::array<Vector2, AttractOutline.size()> echo = AttractOutline;
    for (Vector2& corner : echo)
        corner += Vector2{10.0f, -10.0f};
    MakeOutlineSegments(scene, loop, echo, Faded(Style::Magenta, 0.6f));
    MakeOutlineSegments(scene, loop, AttractOutline, Style::Cyan);
    // Made after both outlines so that it draws over them, and placed on the first corner, where
    // the trace can start.
    Image* dot = MakeShape(scene, "RewardedVideoPanel_Dot", loop, {AttractDotSize, AttractDotSize},
                           AttractOutline.front(), Color::White());
    dot->glowSize = 60.0f;
    dot->glowColor = {0.6f, 1.0f, 1.0f, 0.9f};
    // Only the dot is returned; the caller reaches the loop as the dot's parent, so the dot must
    // stay its direct child.
    return dot->GetGameObject().GetComponent<RectTransform>();
}

// The recording's strokes: a pool of polylines on a rect as large as the reference screen and
// centred on it, since the recording's points are units from the screen's centre.
AttractClipPlayer* BuildClipPlayer(Scene& scene, GameObject* panel) {
    GameObject* area = ObjectOf(MakeRect(scene, "RewardedVideoPanel_Recording", panel, ReferenceScreen, {0.0f, 0.0f}));
    auto* player = area->AddComponent<AttractClipPlayer>();
    // The pool's size is known, so the list is allocated once.
    player->Strokes.reserve(ClipStrokePool);
    for (size_t i = 0; i < ClipStrokePool; ++i) {
        GameObject* stroke = ObjectOf(MakeRect(scene, "Stroke", area, ReferenceScreen, {0.0f, 0.0f}));
        auto* line = stroke->AddComponent<Polyline>();
        // Each polyline starts disabled, so an unused part of the pool draws nothing.
        line->SetEnabled(false);
        player->Strokes.push_back(line);
    }
    return player;
}

// Puts together the backdrop, the recording's strokes, the drawn loop, the texts and the corner
// controls, in that draw order. The recording and the loop are two ways to fill the same screen,
// which is why the component gets both and two positions for each text.
void BuildRewardedVideoPanel(Scene& scene, GameObject* canvas, GameObject* parent, UIController& ui) {
    GameObject* panel = MakePanelRoot(scene, "RewardedVideoPanel", canvas, false);
    // Black, and it catches every press: the clip owns the screen.
    Image* backdrop = MakeDim(scene, panel);
    // Replaces the translucent dim colour with full alpha, so that nothing of the game shows
    // behind the clip.
    backdrop->color = {0.0f, 0.0f, 0.02f, 1.0f};
    // The component lives on an object of its own outside the panel, so hiding the panel does not
    // switch off the code that runs the clip.
    auto* clip = scene.CreateObject("RewardedVideo", parent)->AddComponent<RewardedVideoPanel>();
    clip->Panel = panel;
    clip->ClipPlayer = BuildClipPlayer(scene, panel);
    clip->TracerDot = BuildAttractLoop(scene, panel);
    clip->AttractLoop = clip->TracerDot->GetGameObject().Parent();
    // The component gets its own copy of the corners the cyan line was drawn from, so the dot's
    // path and the line agree. The shifted echo is left out.
    clip->OutlineCorners.assign(AttractOutline.begin(), AttractOutline.end());
    Text* title = MakeLabel(scene, "RewardedVideoPanel_Title", panel, "QUILLRUN", Style::HeadingFont, 120.0f,
                            {0.80f, 0.98f, 1.0f, 1.0f}, {560.0f, 160.0f}, AttractLoopPosition);
    // At the loop's centre the 560-wide title fits between the outline's sides at -300 and 300.
    clip->Title = title->GetGameObject().GetComponent<RectTransform>();
    clip->LoopTitlePosition = AttractLoopPosition;
    clip->ClipTitlePosition = ClipTitlePosition;
    Text* label = MakeLabel(scene, "RewardedVideoPanel_Label", panel, "", Style::HeadingFont, Style::HeadingSize,
                            Style::Gold, {900.0f, 130.0f}, AttractLabelPosition);
    Localize(label, "video_playing");
    clip->Label = label->GetGameObject().GetComponent<RectTransform>();
    clip->LoopLabelPosition = AttractLabelPosition;
    clip->ClipLabelPosition = ClipLabelPosition;
    const Vector2 corner{Style::ScreenMargin, -Style::ScreenMargin};
    Image* countdown = ObjectOf(MakeRect(scene, "RewardedVideoPanel_CountdownRing", panel,
                                         {ClipCornerButtonSize, ClipCornerButtonSize}, corner, {0.0f, 1.0f}))
                           ->AddComponent<Image>();
    countdown->color = Style::PanelFillTop;
    countdown->cornerRadius = ClipCornerButtonSize * 0.5f;
    countdown->borderWidth = Style::PanelRimWidth * 1.5f;
    countdown->borderColor = Style::Gold;
    // The ring only shows the time left; a press there goes on to the backdrop, which catches it.
    countdown->raycastTarget = false;
    clip->CountdownText =
        MakeLabel(scene, "RewardedVideoPanel_Countdown", ObjectOf(countdown), "15", Style::HeadingFont, 64.0f,
                  Style::Text, {ClipCornerButtonSize, ClipCornerButtonSize});
    Button* close = MakeRoundButton(scene, "RewardedVideoPanel_CloseButton", panel, Style::QuietButton,
                                    {-Style::ScreenMargin, -Style::ScreenMargin}, {1.0f, 1.0f}, ClipCornerButtonSize);
    clip->CloseButtonIcon = MakeLabel(scene, "Label", ObjectOf(close), "X", Style::HeadingFont, 64.0f, Style::Text,
                                      {ClipCornerButtonSize, ClipCornerButtonSize});
    // The only button here whose action belongs to the clip's component and not to the
    // UIController, so its name is written out in full.
    RunOnClick(close, "RewardedVideoPanel.CloseButtonAction");
    clip->CloseButton = close;
    ui.RewardedVideoPanel = panel;
}

} // namespace

// Stands outside the anonymous namespace so that other builders can use the common window. It
// returns the window, for adding content; the hidden panel to show and hide is the window's
// parent. The header and the close button are already there, so content added later draws over
// them.
GameObject* MakeClosableWindow(Scene& scene, GameObject* canvas, const char* panelName, Vector2 size, Vector2 position,
                               const char* headerCode, const char* closeName, const char* closeAction) {
    GameObject* panel = MakePanelRoot(scene, panelName, canvas, true);
    GameObject* window = ObjectOf(MakePanel(scene, "Window", panel, size, position));
    MakeHeader(scene, window, size, headerCode);
    MakeCloseButton(scene, closeName, window, size, closeAction);
    return window;
}

// Returns the controller with its fields set by the builders. Moving a call changes which panel
// covers which, and may take away an object that a later builder needs.
UIController* Build(Scene& scene, GameObject* parent) {
    // The controller comes first because the builders write into its fields as they go.
    auto* ui = scene.CreateObject("UIController", parent)->AddComponent<UIController>();
    GameObject* canvas = ObjectOf(MakeCanvas(scene, "Screens", parent));
    // Child order is draw order: what opens over other panels comes later.
    BuildMainMenu(scene, canvas, *ui);
    // Must run before the power-up and tutorial builders, which both work with the gameplay panel.
    BuildGameplayPanel(scene, canvas, *ui);
    // The level banner plays here when a level starts; the meters fill it.
    GameObject* levelNumber =
        ObjectOf(MakeRect(scene, "LevelNumberPanel", canvas, LevelNumberPanelSize, LevelNumberPanelPosition));
    // Created between the overlay and the power-up panels, so the banner draws over the chips and
    // under whatever opens. Its place also serves as the mark for the two moves below.
    levelNumber->SetActive(false);
    PowerUpTemplates::Build(scene, canvas, *ui);
    TutorialController* tutorials = TutorialTemplates::Build(scene, canvas, ui->GameplayPanel, parent);
    // The first shape's explanation and its start-point arrow belong to play: under every panel that
    // opens during it (the power-up panels, pause), where the other explanations open over them.
    if (tutorials && tutorials->FirstShapePanel && tutorials->ContainerObject) {
        // The order of the two moves matters. With the banner at 2, the explanation goes to 3 and
        // the arrow then to 4, right behind it. Done the other way round, the explanation's move
        // to 3 would push the arrow on to 5 and let a power-up panel in between.
        tutorials->FirstShapePanel->SetSiblingIndex(levelNumber->SiblingIndex() + 1);
        tutorials->ContainerObject->SetSiblingIndex(levelNumber->SiblingIndex() + 2);
    }
    // From here on come the panels that may cover play, its banner and the first shape's
    // explanation.
    BuildSettingsPanel(scene, canvas, *ui);
    SelectLevelTemplates::BuildSelectLevelPanel(scene, canvas, *ui);
    BuildGameOverPanel(scene, canvas, *ui);
    BuildLivesOffers(scene, canvas, *ui);
    OfferTemplates::Build(scene, canvas, parent);
    BuildDifficultyPanel(scene, canvas, *ui);
    // The text field is filled through a reference parameter, while the return value is the panel.
    // This story's button goes to the LevelController; the ending's goes to the UIController.
    ui->GameIntroPanel = BuildStoryPanel(scene, canvas, "GameIntroPanel", "intro_story", "intro_start",
                                         "LevelController.GameIntroButtonAction", ui->GameIntroPanel_Text);
    ui->GameEndingPanel = BuildStoryPanel(scene, canvas, "GameEndingPanel", "ending_story", "common_mainmenu",
                                          Ui("GameEndingPanelButtonAction"), ui->GameEndingPanel_Text);
    // The help panel opens over the choose-power-up panel.
    HelpTemplates::Build(scene, canvas, parent);
    // The full power-up panel shows the help's power-up pages too.
    if (GameObject* pages = scene.FindObject("PowerUpPanel_Pages"))
        HelpTemplates::BuildPowerUpPages(scene, pages);
    // Opened from a button in the settings panel, so it has to come after that one to draw over
    // it.
    AccessibilityTemplates::BuildPanel(scene, canvas, *ui);
    // Comes after the panels whose choices it may have to confirm; otherwise the question would
    // open hidden behind them.
    BuildConfirmationPanel(scene, canvas, *ui);
    // The house videos' clip covers everything, dialogs included.
    BuildRewardedVideoPanel(scene, canvas, parent, *ui);
    return ui;
}

} // namespace quill::ScreenTemplates
