// HighContrastLook: the high-contrast look of one of a level shape's three lines, on while the
// player's high-contrast choice is (AccessibilitySettings). The player's trail grows wider and
// brighter and the chaser's trail is dashed, so the two never rely on hue alone. The outline's
// colour is lifted towards white, and a dark casing (a wider, flat copy of the outline just behind
// it) borders it: a bright line on a dark border stands out against any background, dark biomes
// and the bright sun alike (see ContrastAgainst). Off, everything is as the template made it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace quill {

class GameObject;
class Material;
class ShapeRenderer;

class HighContrastLook : public Component {
public:
    enum class RoleEnum : int32_t { Outline = 0, PlayerTrail = 1, ChaserTrail = 2 };

    // Scene values ------------------------------------------------------------------------------
    RoleEnum Role = RoleEnum::Outline;
    /// The player's trail: thickness (segments and joints) and colour multiplied by these.
    float TrailWidthFactor = 1.0f;
    float TrailBrightnessFactor = 1.0f;
    /// The chaser's trail: dashes and gaps, in the shape's units.
    float DashLength = 0.0f;
    float DashGap = 0.0f;
    /// The outline: the share of the way to white its colour is lifted, and its thickness factor.
    float OutlineWhiteness = 0.0f;
    float OutlineWidthFactor = 1.0f;
    /// The lifted colour is multiplied by this: a paler line needs less glow to read, and less
    /// glow leaves its casing dark.
    float OutlineBrightness = 1.0f;
    /// The casing: colour, thickness across the line (x) and front to back (z), and how far behind
    /// the outline it lies (away from the camera).
    Color CasingColor{0.0f, 0.0f, 0.0f, 1.0f};
    float CasingWidth = 0.0f;
    float CasingJointSize = 0.0f;
    float CasingDepth = 0.02f;
    float CasingOffset = 0.06f;

    /// True while the look is applied.
    bool IsApplied() const { return applied; }
    /// The casing object (made the first time the look is applied to an outline), or null.
    GameObject* Casing() const { return casingObject.Get(); }

    /// `color` lifted `whiteness` of the way towards the white of its own brightest channel (the
    /// same hue, paler), then times `brightness` (alpha kept).
    static Color LiftedTowardsWhite(const Color& color, float whiteness, float brightness = 1.0f);
    /// The WCAG contrast ratio of two relative luminances (1 to 21).
    static float ContrastRatio(float luminanceA, float luminanceB);
    /// Relative luminance of a display colour (linear, 0..1 per channel).
    static float RelativeLuminance(const Color& color);
    /// The better of the outline's and the casing's contrast against `backgroundLuminance`: what
    /// keeps the cased line visible on that background.
    static float ContrastAgainst(float outlineLuminance, float casingLuminance, float backgroundLuminance);

protected:
    void Awake() override;
    void OnEnable() override;
    /// The casing goes with its outline.
    void OnDisable() override;
    /// Outlines: keeps the lifted colour over each new shape colour and the casing on the outline.
    void LateUpdate() override;

private:
    void Apply();
    void ApplyTrail(bool on);
    void ApplyOutline(bool on);
    void LiftOutlineColour(Material& material);
    void RestoreOutlineColour();
    void EnsureCasing();
    void FollowOutline();
    void Redraw();

    ShapeRenderer* line = nullptr;
    bool applied = false;
    // The template's look, put back when the look goes off.
    Vector3 baseShapeScale{1.0f};
    Vector3 baseJointScale{1.0f};
    Vector3 baseStartJointScale{1.0f};
    Color baseMainColor = Color::White();
    Color baseGlowColor = Color::White();
    // The outline's colour as the generator set it, and as lifted.
    Color shapeColor = Color::White();
    Color liftedColor = Color::White();
    Ref<GameObject> casingObject;
    ShapeRenderer* casing = nullptr;
    std::vector<Vector3> casedPoints;
};

} // namespace quill
