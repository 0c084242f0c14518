/*
 * Switches one shape line between the look recorded in Awake and a high-contrast one. Apply runs
 * on enable and on each accessibility event, and compares the setting with `applied`, so work is
 * done only when the choice changes. Widths and trail colours are computed from the recorded
 * values, so switching back and forth never accumulates. An outline also needs LateUpdate, which
 * lifts a newly set colour, then creates the casing and keeps it matched to the outline. Without a
 * ShapeRenderer on the object, `line` stays null and the look does nothing.
 */
#include "game/shapes/HighContrastLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/shapes/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quill {

namespace {

constexpr const char* MainColorProperty = "MainColor";
constexpr const char* GlowColorProperty = "GlowColor";

Color Scaled(Color color, float factor) {
    color.r *= factor;
    color.g *= factor;
    color.b *= factor;
    return color;
}

// y is kept, so a segment gets thicker in x and z without changing its extent along y.
Vector3 Thicker(const Vector3& scale, float factor) { return {scale.x * factor, scale.y, scale.z * factor}; }

} // namespace

// ---- Contrast -----------------------------------------------------------------------------

Color HighContrastLook::LiftedTowardsWhite(const Color& color, float whiteness, float brightness) {
    // Towards the white of the colour's own peak: it keeps its hue.
    const float peak = std::max({color.r, color.g, color.b});
    // The peak channel stays put while the others approach it. With (1, 0.2, 0), whiteness 0.5 and
    // brightness 0.8, the peak is 1, the lifted colour (1, 0.6, 0.5) and the result (0.8, 0.48,
    // 0.4).
    const Color lifted = Math::Lerp(color, Color(peak, peak, peak, color.a), whiteness);
    return {lifted.r * brightness, lifted.g * brightness, lifted.b * brightness, color.a};
}

float HighContrastLook::ContrastRatio(float luminanceA, float luminanceB) {
    const float lighter = std::max(luminanceA, luminanceB), darker = std::min(luminanceA, luminanceB);
    // The 0.05 keeps the divisor above zero for black: luminances 1 and 0 give 1.05 / 0.05 = 21,
    // equal ones give 1.
    return (lighter + 0.05f) / (darker + 0.05f);
}

float HighContrastLook::RelativeLuminance(const Color& color) {
    // Glowing colours may exceed 1. Clamping them keeps the sum within 0..1, since the weights add
    // up to 1, and so keeps the contrast ratio at 21 or below.
    auto channel = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return 0.2126f * channel(color.r) + 0.7152f * channel(color.g) + 0.0722f * channel(color.b);
}

float HighContrastLook::ContrastAgainst(float outlineLuminance, float casingLuminance, float backgroundLuminance) {
    // For an outline of 0.8, a casing of 0 and a background of 0.9, the outline alone gives about
    // 1.1 but the casing gives 19, so the result is 19.
    return std::max(ContrastRatio(outlineLuminance, backgroundLuminance),
                    ContrastRatio(casingLuminance, backgroundLuminance));
}

// ---- Life cycle ---------------------------------------------------------------------------

void HighContrastLook::Awake() {
    line = GetGameObject().GetComponent<ShapeRenderer>();
    if (!line)
        return;
    // These must be read before the look is first applied: later widths are multiples of them, and
    // a reading taken from a widened line would widen it again.
    baseShapeScale = line->shapeScale;
    baseJointScale = line->jointScale;
    baseStartJointScale = line->startJointScale;
    if (Material* material = line->ShapeMaterial.get()) {
        baseMainColor = material->GetColor(MainColorProperty);
        baseGlowColor = material->GetColor(GlowColorProperty);
    }
}

void HighContrastLook::OnEnable() {
    Listen(AccessibilitySettings::onAccessibilityChanged, [this] { Apply(); });
    Apply();
}

void HighContrastLook::OnDisable() {
    // The line's width and colour and `applied` stay as they are. If the setting is unchanged on
    // the next enable, Apply returns early and LateUpdate shows the casing again.
    if (GameObject* object = casingObject.Get(); object && object->ActiveSelf())
        object->SetActive(false);
}

void HighContrastLook::Apply() {
    const bool on = AccessibilitySettings::Current().HighContrastTrails;
    // A repeated "on" must not get through: LiftOutlineColour would then save the lifted colour as
    // the shape's own, and the original could not be restored.
    if (!line || on == applied)
        return;
    applied = on;
    if (Role == RoleEnum::Outline)
        ApplyOutline(on);
    else
        ApplyTrail(on);
    Redraw();
}

void HighContrastLook::Redraw() {
    // Handing the renderer its own list again marks it for a rebuild without a copy.
    line->SetPoints(line->GetPointList());
}

// ---- Trails -------------------------------------------------------------------------------

void HighContrastLook::ApplyTrail(bool on) {
    if (Role == RoleEnum::ChaserTrail) {
        // The chaser's width and colours are left alone. Switching off writes 0 to both dash
        // values, not a recorded value.
        line->dashLength = on ? DashLength : 0.0f;
        line->dashGap = on ? DashGap : 0.0f;
        return;
    }
    const float width = on ? TrailWidthFactor : 1.0f;
    line->shapeScale = Thicker(baseShapeScale, width);
    line->jointScale = baseJointScale * width;
    line->startJointScale = baseStartJointScale * width;
    if (Material* material = line->ShapeMaterial.get()) {
        const float brightness = on ? TrailBrightnessFactor : 1.0f;
        material->SetColor(MainColorProperty, Scaled(baseMainColor, brightness));
        material->SetColor(GlowColorProperty, Scaled(baseGlowColor, brightness));
    }
}

// ---- Outlines -----------------------------------------------------------------------------

void HighContrastLook::ApplyOutline(bool on) {
    const float width = on ? OutlineWidthFactor : 1.0f;
    line->shapeScale = Thicker(baseShapeScale, width);
    line->jointScale = baseJointScale * width;
    line->startJointScale = baseStartJointScale * width;
    if (on) {
        if (Material* material = line->ShapeMaterial.get())
            LiftOutlineColour(*material);
    } else {
        RestoreOutlineColour();
    }
    // The casing is made and shown at the end of the frame (never while the shape is being built).
    if (GameObject* object = casingObject.Get(); object && !on && object->ActiveSelf())
        object->SetActive(false);
}

void HighContrastLook::LiftOutlineColour(Material& material) {
    // The material must hold the shape's own colour here, not the lifted one. ApplyOutline calls
    // this only on a change to on, and LateUpdate only when the colour differs from `liftedColor`.
    shapeColor = material.GetColor(MainColorProperty);
    liftedColor = LiftedTowardsWhite(shapeColor, OutlineWhiteness, OutlineBrightness);
    material.SetColor(MainColorProperty, liftedColor);
}

void HighContrastLook::RestoreOutlineColour() {
    Material* material = line->ShapeMaterial.get();
    // A colour that no longer equals the lifted one was set by someone else since then. It is
    // newer than `shapeColor`, so it stays.
    if (material && material->GetColor(MainColorProperty) == liftedColor)
        material->SetColor(MainColorProperty, shapeColor);
}

void HighContrastLook::LateUpdate() {
    if (!applied || Role != RoleEnum::Outline || !line)
        return;
    // The generator gives every new shape a colour of its own: lift that one too.
    if (Material* material = line->ShapeMaterial.get();
        material && material->GetColor(MainColorProperty) != liftedColor)
        LiftOutlineColour(*material);
    // Creation comes first so that a new casing is placed and given its points in the same frame.
    EnsureCasing();
    FollowOutline();
}

void HighContrastLook::EnsureCasing() {
    // An outline without a parent gets no casing, as there is nowhere to put a sibling. The test
    // runs again next frame, so one that gains a parent later is still served.
    if (casingObject || !GetGameObject().Parent())
        return;
    // Beside the outline, not under it: merging the outline's pieces never takes the casing along.
    GameObject* object = GetScene().CreateObject("OutlineCasing", GetGameObject().Parent());
    auto material = std::make_shared<Material>("UnlitGlow");
    material->name = "OutlineCasing";
    material->SetColor(MainColorProperty, CasingColor);
    material->SetColor(GlowColorProperty, Color::Clear());
    object->AddComponent<MeshFilter>();
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    casing = object->AddComponent<ShapeRenderer>();
    casing->LineSegmentTemplate = line->LineSegmentTemplate;
    casing->JointTemplate = line->JointTemplate;
    casing->ShapeMaterial = material;
    // Flat, so that its front stays behind the round outline it borders.
    casing->shapeScale = {CasingWidth, baseShapeScale.y, CasingDepth};
    casing->jointScale = {CasingJointSize, CasingJointSize, CasingDepth};
    // The casing's margin over the recorded joint is added to the widened start joint. With a
    // start joint of 0.3, a width factor of 1.5, a casing joint of 0.25 and a base joint of 0.1,
    // this is 0.45 + 0.15 = 0.6.
    const float startSize = baseStartJointScale.x * OutlineWidthFactor + (CasingJointSize - baseJointScale.x);
    casing->startJointScale = {startSize, startSize, CasingDepth};
    casingObject = object;
}

void HighContrastLook::FollowOutline() {
    GameObject* object = casingObject.Get();
    if (!object || !casing)
        return;
    const std::vector<GameObject*>& joints = line->GetJointObjects();
    // The first joint stands for the whole outline: while it is missing or inactive, the casing is
    // hidden too.
    const bool drawn = !joints.empty() && joints.front() && joints.front()->ActiveSelf();
    if (object->ActiveSelf() != drawn)
        object->SetActive(drawn);
    if (!drawn)
        return;
    // Both objects share a parent, so local positions can be compared directly. Rotation and scale
    // are not copied.
    Vector3 behind = GetTransform().LocalPosition();
    behind.z += CasingOffset;
    if (object->GetTransform().LocalPosition() != behind)
        object->GetTransform().SetLocalPosition(behind);
    // A list of its own, rewritten in place: sharing the outline's would make the generator copy
    // its list at every step of the growing animation.
    const std::vector<Vector3>& points = line->GetPoints();
    // A changed count replaces the whole list. With equal counts just the points that differ are
    // written, so a finished outline at rest costs comparisons but no SetPoint calls.
    if (casing->GetNumPoints() != static_cast<int>(points.size())) {
        casing->SetPoints(points);
        return;
    }
    for (int i = 0; i < casing->GetNumPoints(); ++i)
        if (casing->GetPoint(i) != points[static_cast<size_t>(i)])
            casing->SetPoint(i, points[static_cast<size_t>(i)]);
}

} // namespace quill
