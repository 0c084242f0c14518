/*
 * Builds the game's common interface pieces, from bare rects up to buttons, sliders and switches,
 * in one shared style. Composite pieces are layered from the simple ones: MakeRect places an
 * object, MakeShape and MakeLabel put an image or text on it, and the rest combine these. Callers
 * get back the component they are likely to adjust and parent further children to its object. In
 * the slider and the switch, one clear image on the outer object takes the presses, while the
 * visible parts let them through. Localize attaches a text code to a label, which is otherwise
 * created empty.
 */
#include "game/scene/UiKit.h"

#include "game/scene/BadgeTemplates.h"
#include "game/screens/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiParticles.h"
#include "game/config/ScreenText.h"
#include "game/scene/ScreenStyle.h"

#include <algorithm>

namespace quill::UiKit {

namespace {

namespace Style = ScreenStyle;

// The dim reaches this far past the safe area, so that it also covers a notch or a gesture bar.
constexpr float DimOverhang = 600.0f;
// A button's gradient runs from its colour down to this share of it.
constexpr float ButtonShade = 0.62f;
constexpr float ButtonGlow = 22.0f;
constexpr float ButtonLabelInset = 48.0f;
constexpr float SliderTrackHeight = 22.0f;
constexpr float SliderHandleSize = 76.0f;
constexpr float SliderTouchHeight = 110.0f;
// Slices of the stepped triangles in the play sign and the heart's point.
constexpr int IconSteps = 16;
// The heart picture is a little wider than tall.
constexpr float HeartAspect = 0.92f;
// The on/off switch: a pill track with a round knob inside it.
constexpr Vector2 SwitchTrackSize{150.0f, 84.0f};
// Space between the knob and the track on each side; it also sets the knob's size, 84 - 2 × 9 =
// 66.
constexpr float SwitchKnobInset = 9.0f;
constexpr float SwitchGap = 36.0f;
constexpr float ToggleLabelSize = 60.0f;
constexpr float ToggleBodySize = 38.0f;

// Darkens the colour channels only and keeps the alpha, so a translucent colour stays equally
// translucent. With a share of 0.62, (1, 0.5, 0) becomes (0.62, 0.31, 0).
Color Shaded(const Color& color, float share) { return {color.r * share, color.g * share, color.b * share, color.a}; }

// Sets the alpha outright, whatever the colour had before; the caller's colour is untouched.
Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

} // namespace

Canvas* MakeCanvas(Scene& scene, std::string name, GameObject* parent, int32_t sortOrder) {
    GameObject* object = &RectTransform::Create(scene, std::move(name), parent)->GetGameObject();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->respectSafeArea = true;
    canvas->sortOrder = sortOrder;
    return canvas;
}

// The base of nearly every piece here. `position` is an offset from `anchor`, a point given as a
// share of the parent's size: {0, 0} is its lower left corner and {1, 0.5} the middle of its right
// edge.
RectTransform* MakeRect(Scene& scene, std::string name, GameObject* parent, Vector2 size, Vector2 position,
                        Vector2 anchor) {
    RectTransform* rect = RectTransform::Create(scene, std::move(name), parent);
    rect->Place(anchor, size, position);
    return rect;
}

// Fills its parent and follows its size, but has no image, so by itself it draws nothing.
RectTransform* MakeScreen(Scene& scene, std::string name, GameObject* parent) {
    RectTransform* rect = RectTransform::Create(scene, std::move(name), parent);
    rect->Stretch();
    return rect;
}

Image* MakeDim(Scene& scene, GameObject* parent, float opacity) {
    RectTransform* rect = RectTransform::Create(scene, "Dim", parent);
    // Negative insets push each edge outward beyond the parent; the switch's knob area uses
    // positive ones to shrink inward.
    rect->Stretch({-DimOverhang, -DimOverhang, -DimOverhang, -DimOverhang});
    auto* image = rect->GetGameObject().AddComponent<Image>();
    // `opacity` scales the style's alpha, so 1 gives the normal dim and 0.35 about a third of it.
    // The image still takes presses at a low opacity, which keeps them from what lies behind.
    image->color = WithAlpha(Style::Dim, Style::Dim.a * opacity);
    return image;
}

Image* MakePanel(Scene& scene, std::string name, GameObject* parent, Vector2 size, Vector2 position) {
    auto* image = MakeRect(scene, std::move(name), parent, size, position)->GetGameObject().AddComponent<Image>();
    image->color = Style::PanelFillTop;
    image->gradient = true;
    // The image's own colour is the top of the gradient and this is the bottom. To change a
    // panel's colour or alpha evenly, set both.
    image->gradientBottomColor = Style::PanelFill;
    image->cornerRadius = Style::PanelCornerRadius;
    image->borderWidth = Style::PanelRimWidth;
    image->borderColor = Style::PanelRim;
    image->glowSize = Style::PanelGlowRadius;
    image->glowColor = Style::PanelGlow;
    return image;
}

Button* MakeButton(Scene& scene, std::string name, GameObject* parent, std::string_view textCode, Color color,
                   Vector2 position, Vector2 size) {
    // If either side is zero or negative, both are replaced: {500, 0} gives the default width as
    // well, not 500.
    if (size.x <= 0.0f || size.y <= 0.0f)
        size = {Style::ButtonWidth, Style::ButtonHeight};
    GameObject* object = &MakeRect(scene, std::move(name), parent, size, position)->GetGameObject();
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->gradient = true;
    image->gradientBottomColor = Shaded(color, ButtonShade);
    // Half the height as radius rounds the ends fully into a pill.
    image->cornerRadius = size.y * 0.5f;
    image->glowSize = ButtonGlow;
    image->glowColor = WithAlpha(color, 0.35f);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = image;
    // Leaves 48 units free at each end, so a 400 wide button has a 304 wide label. The lower bound
    // of 1 keeps the width positive for buttons of 96 or less.
    const Vector2 labelSize{std::max(size.x - 2.0f * ButtonLabelInset, 1.0f), size.y};
    Text* label = Localize(
        MakeLabel(scene, "Label", object, "", Style::HeadingFont, Style::ButtonTextSize, Style::ButtonText, labelSize),
        std::string(textCode));
    // One line: a long label shrinks rather than breaks.
    TextStyle style = label->Style();
    style.wrap = false;
    label->SetStyle(style);
    return button;
}

// Comes without an icon; the caller adds one under the returned button's object, for example with
// MakePauseIcon. A diameter of zero or less selects the default size.
Button* MakeRoundButton(Scene& scene, std::string name, GameObject* parent, Color color, Vector2 position,
                        Vector2 anchor, float diameter) {
    if (diameter <= 0.0f)
        diameter = Style::IconButtonSize;
    GameObject* object =
        &MakeRect(scene, std::move(name), parent, {diameter, diameter}, position, anchor)->GetGameObject();
    auto* image = object->AddComponent<Image>();
    image->color = Style::PanelFillTop;
    image->gradient = true;
    image->gradientBottomColor = Style::PanelFill;
    // With equal sides, half the diameter as radius makes a circle.
    image->cornerRadius = diameter * 0.5f;
    image->borderWidth = Style::PanelRimWidth * 1.5f;
    image->borderColor = color;
    image->glowSize = ButtonGlow;
    image->glowColor = WithAlpha(color, 0.5f);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

Text* Localize(Text* label, std::string code) {
    // The labels are built before the localization controller has loaded its language, so they
    // are filled before their first frame, as every fixed label is.
    if (!label)
        return label;
    // Returns the same label, and null for null, so that calls can be nested around MakeLabel.
    GameObject& object = label->GetGameObject();
    auto* localized = object.GetComponent<LocalizedText>();
    // One component per object is enough: a second call on the same label adds another entry to
    // the existing one and doesn't replace the first.
    if (!localized)
        localized = object.AddComponent<LocalizedText>();
    localized->LocalizedObjects.push_back({Ref<Text>(label), std::move(code)});
    return label;
}

Text* MakeLabel(Scene& scene, std::string name, GameObject* parent, std::string_view text, const char* fontRole,
                float fontSize, Color color, Vector2 size, Vector2 position, TextAlignH align) {
    auto* label = MakeRect(scene, std::move(name), parent, size, position)->GetGameObject().AddComponent<Text>();
    TextStyle style;
    style.fontName = fontRole;
    style.fontSize = fontSize;
    // The text may shrink from `fontSize` to half of it to fit the box, so 60 can go down to 30.
    // The size passed in is therefore an upper limit, and the box must be large enough for the
    // longest translation at half size.
    style.bestFit = true;
    style.minFontSize = fontSize * 0.5f;
    style.alignH = align;
    style.alignV = TextAlignV::Middle;
    label->SetStyle(style);
    label->SetText(text);
    label->color = color;
    return label;
}

Slider* MakeSlider(Scene& scene, std::string name, GameObject* parent, Vector2 position, float width) {
    // The slider's own rect is taller than its track, so that a finger finds it easily.
    GameObject* object =
        &MakeRect(scene, std::move(name), parent, {width, SliderTouchHeight}, position)->GetGameObject();
    auto* touch = object->AddComponent<Image>();
    // Invisible, but needed: it takes the presses across the whole 110 units of height, where the
    // track is only 22 high.
    touch->color = Color::Clear();
    Image* track = MakeShape(scene, "Track", object, {0.0f, SliderTrackHeight}, {}, Style::QuietButton);
    // Anchoring to both side edges makes the width of 0 mean "as wide as the slider", so the track
    // follows the slider's width.
    track->GetGameObject().GetComponent<RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    track->raycastTarget = false;
    // An empty frame with the track's extent. The slider drives the fill inside it, which keeps
    // the fill within the track.
    RectTransform* fillArea = MakeRect(scene, "FillArea", object, {0.0f, SliderTrackHeight});
    fillArea->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    Image* fill = MakeShape(scene, "Fill", &fillArea->GetGameObject(), {}, {}, Style::Cyan);
    fill->GetGameObject().GetComponent<RectTransform>()->Stretch();
    fill->gradient = true;
    fill->gradientBottomColor = Shaded(Style::Cyan, 0.7f);
    fill->glowSize = 14.0f;
    fill->glowColor = WithAlpha(Style::Cyan, 0.4f);
    fill->raycastTarget = false;
    Image* handle = MakeShape(scene, "Handle", object, {SliderHandleSize, SliderHandleSize}, {}, Style::Text);
    handle->borderWidth = 6.0f;
    handle->borderColor = Style::Cyan;
    handle->glowSize = 18.0f;
    handle->glowColor = WithAlpha(Style::Cyan, 0.5f);
    // Presses pass through the handle to the slider's own object, as they do through the track and
    // the fill.
    handle->raycastTarget = false;
    auto* slider = object->AddComponent<Slider>();
    // The slider moves the fill and the handle only through these two references; without them its
    // value would change with nothing to see.
    slider->fillRect = fill->GetGameObject().GetComponent<RectTransform>();
    slider->handleRect = handle->GetGameObject().GetComponent<RectTransform>();
    return slider;
}

Image* MakeShape(Scene& scene, std::string name, GameObject* parent, Vector2 size, Vector2 position, Color color,
                 float radius) {
    auto* image = MakeRect(scene, std::move(name), parent, size, position)->GetGameObject().AddComponent<Image>();
    image->color = color;
    // A negative radius means "as round as possible": half the shorter side, so 150 by 84 gets 42
    // and a square becomes a circle. Zero keeps sharp corners, and a positive value is used as it
    // is.
    image->cornerRadius = radius < 0.0f ? std::min(size.x, size.y) * 0.5f : radius;
    // Shapes are decoration, so they leave presses to what is under them.
    image->raycastTarget = false;
    return image;
}

// `size` is the width; the height follows from the aspect, so 220 gives 220 by 202.4.
GameObject* MakeHeart(Scene& scene, GameObject* parent, float size, Vector2 position, Color color) {
    RectTransform* rect = MakeRect(scene, "Heart", parent, {size, size * HeartAspect}, position);
    auto* heart = rect->GetGameObject().AddComponent<Image>();
    heart->sprite.texture = BadgeTemplates::HeartSprite();
    heart->color = color;
    heart->raycastTarget = false;
    return &rect->GetGameObject();
}

GameObject* MakePauseIcon(Scene& scene, GameObject* parent, float size, Color color) {
    GameObject* icon = &MakeRect(scene, "PauseIcon", parent, {size, size})->GetGameObject();
    // For a size of 100 the bars are 28 wide and centred at ±24, which leaves a gap of 20 between
    // them.
    const float bar = size * 0.28f;
    for (float side : {-1.0f, 1.0f})
        MakeShape(scene, "Bar", icon, {bar, size}, {side * size * 0.24f, 0.0f}, color, bar * 0.3f);
    return icon;
}

GameObject* MakePlayIcon(Scene& scene, GameObject* parent, float size, Color color) {
    GameObject* icon = &MakeRect(scene, "PlayIcon", parent, {size, size})->GetGameObject();
    // Columns shrinking to the right make a triangle pointing right; it sits a little right of
    // centre, as a play sign's weight does.
    const float width = size * 0.86f;
    const float column = width / IconSteps;
    for (int i = 0; i < IconSteps; ++i) {
        // The height falls in equal steps from the full size at the first column to a sixteenth of
        // it at the last. For a size of 100 that is 100 down to 6.25.
        const float share = 1.0f - static_cast<float>(i) / IconSteps;
        // Each column is 5 percent wider than its step, so neighbours overlap and no seams show.
        // The radius of 0 matters: rounded columns would break up the triangle's edge.
        MakeShape(scene, "Step", icon, {column * 1.05f, size * share},
                  {-width * 0.5f + size * 0.08f + column * (static_cast<float>(i) + 0.5f), 0.0f}, color, 0.0f);
    }
    return icon;
}

Toggle* MakeToggleRow(Scene& scene, std::string name, GameObject* parent, std::string_view labelCode,
                      std::string_view bodyCode, Vector2 size, Vector2 position) {
    GameObject* row = &MakeRect(scene, std::move(name), parent, size, position)->GetGameObject();
    // Clear, but it catches the press: the whole row is the switch's to take.
    row->AddComponent<Image>()->color = Color::Clear();
    // The text takes what the track and the gap leave. In an 800 wide row it is 614 wide and
    // centred at x = -93, so it spans -400 to 214, while the track spans 250 to 400.
    const float textWidth = size.x - SwitchTrackSize.x - SwitchGap;
    const float textX = -(SwitchTrackSize.x + SwitchGap) * 0.5f;
    const bool withBody = !bodyCode.empty();
    // With a body, the label takes the top 55 percent and the body the rest: a 160 high row splits
    // into 88 and 72, meeting at y = -8. Without one, the label fills the height and is centred.
    const float labelHeight = withBody ? size.y * 0.55f : size.y;
    Text* label =
        MakeLabel(scene, "Label", row, "", Style::HeadingFont, ToggleLabelSize, Style::Text, {textWidth, labelHeight},
                  {textX, withBody ? size.y * 0.5f - labelHeight * 0.5f : 0.0f}, TextAlignH::Left);
    Localize(label, std::string(labelCode));
    // Text would otherwise take the press before the row does.
    label->raycastTarget = false;
    if (withBody) {
        Text* body = MakeLabel(scene, "Body", row, "", Style::BodyFont, ToggleBodySize, Style::TextDim,
                               {textWidth, size.y - labelHeight}, {textX, -labelHeight * 0.5f}, TextAlignH::Left);
        body->raycastTarget = false;
        Localize(body, std::string(bodyCode));
    }
    Image* track = MakeShape(scene, "Track", row, SwitchTrackSize, {(size.x - SwitchTrackSize.x) * 0.5f, 0.0f},
                             Style::QuietButton);
    track->borderWidth = Style::PanelRimWidth;
    track->borderColor = Style::PanelRim;
    RectTransform* area = MakeRect(scene, "KnobArea", &track->GetGameObject(), {});
    // The inset frame is 132 wide and the knob 66, so half of the frame is left for the knob to
    // travel.
    area->Stretch({SwitchKnobInset, SwitchKnobInset, SwitchKnobInset, SwitchKnobInset});
    const float knobSize = SwitchTrackSize.y - 2.0f * SwitchKnobInset;
    Image* knob = MakeShape(scene, "Knob", &area->GetGameObject(), {knobSize, knobSize}, {}, Style::Text);
    knob->glowSize = 14.0f;
    knob->glowColor = WithAlpha(Style::Cyan, 0.45f);
    // Sits on the row, beside the clear image, so a press on the text or the gap also counts as
    // one on the switch.
    auto* toggle = row->AddComponent<Toggle>();
    toggle->knobRect = knob->GetGameObject().GetComponent<RectTransform>();
    toggle->trackGraphic = track;
    toggle->onColor = Style::Cyan;
    toggle->offColor = Style::QuietButton;
    return toggle;
}

ParticleSystem* MakeBurst(Scene& scene, std::string name, GameObject* parent, float unitsPerParticleUnit) {
    GameObject& object = MakeScreen(scene, std::move(name), parent)->GetGameObject();
    auto* burst = object.AddComponent<ParticleSystem>();
    // Without a steady rate nothing is emitted by itself; the caller has to trigger the particles.
    burst->emissionRate = 0.0f;
    // Sets the scale between the particle system's units and those of the interface, so one effect
    // can be made larger or smaller here without changing its own values.
    object.AddComponent<UiParticles>()->unitsPerParticleUnit = unitsPerParticleUnit;
    return burst;
}

} // namespace quill::UiKit
