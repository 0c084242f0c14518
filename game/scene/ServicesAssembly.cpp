/*
 * Creates the game's service controllers, each on an object of its own under one root, and adds
 * their controls to screens that already exist. Build makes the controllers first, then a row of
 * social link buttons in the main menu and a usage statistics switch in the settings window. The
 * social buttons reach their controller by action name through the ActionRegistry, while the
 * switch calls its own component directly. The screens must be built before Build runs: if a panel
 * isn't found, its controls are left out with a warning and the rest carries on.
 */
#include "game/scene/ServicesAssembly.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/SocialIcons.h"
#include "game/scene/UiKit.h"
#include "game/screens/UsageStatisticsToggle.h"
#include "game/services/AchievementController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AnalyticsSdkStarter.h"
#include "game/services/LeaderboardController.h"
#include "game/services/ReviewController.h"
#include "game/services/SocialMediaController.h"
#include "game/services/SocialSdkStarter.h"
#include "game/services/UsageStatisticsController.h"

#include <array>

namespace quill::ServicesAssembly {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;

// The social links: a row of round buttons at the foot of the main menu, below its buttons.
constexpr float SocialButtonSize = 120.0f;
// Centre to centre: 170 less the button size of 120 leaves a gap of 50 units between neighbours.
constexpr float SocialButtonStep = 170.0f;
constexpr float SocialRowY = -800.0f;
constexpr float SocialIconSize = SocialButtonSize * 0.5f;

// The usage-statistics switch: a row at the foot of the settings panel's window.
constexpr float ToggleRowY = -845.0f;
constexpr Vector2 ToggleRowSize{760.0f, 110.0f};
constexpr Vector2 ToggleLabelSize{540.0f, 100.0f};
constexpr float ToggleLabelX = -100.0f;
constexpr Vector2 ToggleTrackSize{170.0f, 90.0f};
// Within the row, the label spans x -370 to 170 and the track 205 to 375. That leaves 35 units
// between them and keeps the track inside the row's half width of 380.
constexpr float ToggleTrackX = 290.0f;
constexpr float ToggleKnobSize = 70.0f;
// How far the knob's centre moves to either side of the track's. At 40 its outer edge is 40 + 35 =
// 75 from the middle of a track that ends at 85, so 10 units stay free, the same as above and
// below it (90 - 70, halved).
constexpr float ToggleKnobTravel = 40.0f;
constexpr Color ToggleOffColor = Style::QuietButton;
constexpr Color ToggleOnColor = Style::Lime;

GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

// The object carries the given name and the scene keeps it, so callers may ignore the returned
// pointer, as Build does.
template <class T>
T* AddController(Scene& scene, GameObject* root, const char* name) {
    return scene.CreateObject(name, root)->AddComponent<T>();
}

// The listener owns its copy of the name, so the caller's string may go away. The name is passed
// to the registry at the press, not here, so the action needs to be registered by then and not
// when the button is built.
void RunOnClick(Button* button, std::string action) {
    button->onClick.AddListener([action = std::move(action)] { ActionRegistry::Run(action); });
}

void BuildSocialButtons(Scene& scene) {
    GameObject* menu = scene.FindObject("MainMenuPanel");
    if (!menu) {
        Log::Warning("No main menu for the social links");
        return;
    }
    struct Link {
        const char* name;
        const char* action;
        // A function rather than a texture, so a sprite is asked for as its button is built, and
        // not at all when the menu is missing.
        SpriteTexturePtr (*icon)();
        Color color;
    };
    const std::array<Link, 3> links{{
        {"MainMenu_FacebookButton", "SocialMediaController.OpenFacebook", &SocialIcons::FacebookSprite, Style::Cyan},
        {"MainMenu_InstagramButton", "SocialMediaController.OpenInstagram", &SocialIcons::InstagramSprite,
         Style::Magenta},
        {"MainMenu_TwitterButton", "SocialMediaController.OpenTwitter", &SocialIcons::TwitterSprite, Style::Cyan},
    }};
    for (size_t i = 0; i < links.size(); ++i) {
        // Centres the row: indexes 0, 1 and 2 give x -170, 0 and 170. The cast comes before the
        // subtraction because i is unsigned and 0 - 1 would wrap to a huge number. The 1.0 is the
        // middle index of three links, so it has to change if links are added or removed.
        const Vector2 position{(static_cast<float>(i) - 1.0f) * SocialButtonStep, SocialRowY};
        Button* button =
            MakeRoundButton(scene, links[i].name, menu, links[i].color, position, {0.5f, 0.5f}, SocialButtonSize);
        Image* icon = MakeShape(scene, "Icon", ObjectOf(button), {SocialIconSize, SocialIconSize}, {0.0f, 0.0f},
                                Style::Text, 0.0f);
        icon->sprite.texture = links[i].icon();
        // Lets a press on the icon through to the round button beneath it.
        icon->raycastTarget = false;
        RunOnClick(button, links[i].action);
    }
}

void BuildUsageStatisticsToggle(Scene& scene) {
    GameObject* panel = scene.FindObject("SettingsPanel");
    // A missing panel and a panel without a "Window" child both end up as null here and share the
    // warning below.
    GameObject* window = panel ? panel->FindChild("Window") : nullptr;
    if (!window) {
        Log::Warning("No settings panel for the usage statistics switch");
        return;
    }
    GameObject* row = ObjectOf(MakeRect(scene, "UsageStatisticsToggle", window, ToggleRowSize, {0.0f, ToggleRowY}));
    // The whole row takes the press, so the label is part of the switch.
    auto* hitArea = row->AddComponent<Image>();
    hitArea->color = Color::Clear();
    Localize(MakeLabel(scene, "Label", row, "", Style::HeadingFont, Style::SmallSize, Style::TextDim, ToggleLabelSize,
                       {ToggleLabelX, 0.0f}, TextAlignH::Left),
             "settings_usagestatistics");
    Image* track = MakeShape(scene, "Track", row, ToggleTrackSize, {ToggleTrackX, 0.0f}, ToggleOffColor);
    // Track and knob ignore presses, so these land on the row's clear image and reach the button
    // on the row.
    track->raycastTarget = false;
    // Starts on the off side, matching the track's off colour. The knob is a child of the track,
    // so its x counts from the track's centre, as do KnobOffX and KnobOnX below.
    Image* knob = MakeShape(scene, "Knob", ObjectOf(track), {ToggleKnobSize, ToggleKnobSize}, {-ToggleKnobTravel, 0.0f},
                            Style::Text);
    knob->raycastTarget = false;
    auto* toggle = row->AddComponent<UsageStatisticsToggle>();
    toggle->Track = track;
    toggle->Knob = knob->GetGameObject().GetComponent<RectTransform>();
    toggle->OffColor = ToggleOffColor;
    toggle->OnColor = ToggleOnColor;
    toggle->KnobOffX = -ToggleKnobTravel;
    toggle->KnobOnX = ToggleKnobTravel;
    auto* button = row->AddComponent<Button>();
    // Press feedback shows on the track, since the row's own image is clear and a tint on it would
    // be hard to see.
    button->targetGraphic = track;
    // Captures a plain pointer: the toggle and the button are components of the same row, so they
    // go away together.
    button->onClick.AddListener([toggle] { toggle->ToggleButtonAction(); });
}

} // namespace

void Build(Scene& scene, GameObject* root) {
    // First: the starters and the analytics read the player's choice as they come up.
    AddController<UsageStatisticsController>(scene, root, "UsageStatisticsController");
    AddController<AnalyticsController>(scene, root, "AnalyticsController");
    AddController<LeaderboardController>(scene, root, "LeaderboardController");
    AddController<AchievementController>(scene, root, "AchievementController");
    AddController<ReviewController>(scene, root, "ReviewController");
    AddController<SocialMediaController>(scene, root, "SocialMediaController");
    AddController<AnalyticsSdkStarter>(scene, root, "AnalyticsSdkStarter");
    AddController<SocialSdkStarter>(scene, root, "SocialSdkStarter");
    // These two come last and depend on panels built elsewhere; the controllers above are created
    // whether or not the panels are found.
    BuildSocialButtons(scene);
    BuildUsageStatisticsToggle(scene);
}

} // namespace quill::ServicesAssembly
