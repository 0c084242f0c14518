// High-contrast trails in the game scene: the player's trail grows wider and brighter, the
// chaser's is dashed, the outline is lifted and cased in a dark border that follows it; off
// again, every line is as the template made it. The cased outline keeps 3:1 against any
// background, from black to the sun's white heat.
#include "game/shapes/HighContrastLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/levels/LevelShape.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/ChaserDrawController.h"
#include "game/tracing/PlayerDrawController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quill {
namespace {

// Only changes the setting. The tests step one frame after calling it, before they read the lines
// again.
void SetHighContrast(bool on) { AccessibilitySettings::Instance->SetHighContrastTrails(on); }

// The component is dereferenced unchecked, so the line must carry one. That holds for the player's
// line and the outline, the two it is called with.
HighContrastLook& LookOf(ShapeRenderer& line) { return *line.GetGameObject().GetComponent<HighContrastLook>(); }

// Plain pointers into the loaded shape, usable only as long as that shape exists.
struct Lines {
    ShapeRenderer* outline;
    ShapeRenderer* player;
    ShapeRenderer* chaser;
};

Lines LinesOf(LevelShape& shape) {
    return {shape.ShapeCreator->GetShapeRenderer(), shape.PlayerDrawController->playerShapeRenderer,
            shape.ChaserDrawController->ChaserShapeRenderer};
}

// Records the lines as loaded, turns the choice on and compares against those values, then turns
// it off and expects exactly the same values back.
TEST(HighContrastLookTest, EachLineTakesItsLookAndGivesItBack) {
    GameFixture game;
    game.StartNewGame(1);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    const Lines lines = LinesOf(*shape);
    // Copied by value before the switch, since the look changes these same fields in place.
    const Vector3 playerWidth = lines.player->shapeScale, outlineWidth = lines.outline->shapeScale;
    const Vector3 playerJoint = lines.player->jointScale;
    const Color playerColor = lines.player->ShapeMaterial->GetColor("MainColor");
    const Color outlineColor = lines.outline->ShapeMaterial->GetColor("MainColor");
    HighContrastLook& player = LookOf(*lines.player);
    HighContrastLook& outline = LookOf(*lines.outline);
    EXPECT_EQ(outline.Casing(), nullptr) << "nothing extra exists while the choice is off";

    SetHighContrast(true);
    game.Step();
    EXPECT_FLOAT_EQ(lines.player->shapeScale.x, playerWidth.x * player.TrailWidthFactor);
    EXPECT_FLOAT_EQ(lines.player->jointScale.x, playerJoint.x * player.TrailWidthFactor);
    const float brighter = player.TrailBrightnessFactor;
    // The factor multiplies red, green and blue and leaves alpha alone, so the trail brightens
    // without becoming more or less transparent.
    EXPECT_EQ(lines.player->ShapeMaterial->GetColor("MainColor"),
              Color(playerColor.r * brighter, playerColor.g * brighter, playerColor.b * brighter, playerColor.a));
    // The width checks above would also pass with a factor of 1, so this one demands a visible
    // widening.
    EXPECT_GT(player.TrailWidthFactor, 1.5f);
    EXPECT_GT(lines.chaser->dashLength, 0.0f);
    EXPECT_GT(lines.chaser->dashGap, 0.0f);
    EXPECT_GT(lines.outline->shapeScale.x, outlineWidth.x);
    const Color lifted = lines.outline->ShapeMaterial->GetColor("MainColor");
    // The expected colour comes from the colour recorded before the switch. Lifting an already
    // lifted colour a second time would not match it.
    EXPECT_EQ(lifted,
              HighContrastLook::LiftedTowardsWhite(outlineColor, outline.OutlineWhiteness, outline.OutlineBrightness));
    GameObject* casing = outline.Casing();
    ASSERT_NE(casing, nullptr);
    EXPECT_TRUE(casing->ActiveInHierarchy());
    auto* casingLine = casing->GetComponent<ShapeRenderer>();
    // Identical points keep the border under the outline along its whole length; the greater width
    // is what shows.
    EXPECT_EQ(casingLine->GetPoints(), lines.outline->GetPoints());
    EXPECT_GT(casingLine->shapeScale.x, lines.outline->shapeScale.x) << "a border shows either side";
    EXPECT_GT(casing->GetTransform().Position().z, lines.outline->GetTransform().Position().z)
        << "behind the outline, away from the camera";
    EXPECT_LT(HighContrastLook::RelativeLuminance(casingLine->ShapeMaterial->GetColor("MainColor")), 0.01f);

    SetHighContrast(false);
    game.Step();
    EXPECT_EQ(lines.player->shapeScale, playerWidth);
    EXPECT_EQ(lines.player->ShapeMaterial->GetColor("MainColor"), playerColor);
    // Zero is the solid line the chaser starts with, and the comparison is exact because the value
    // must be put back, not approximated.
    EXPECT_EQ(lines.chaser->dashLength, 0.0f);
    EXPECT_EQ(lines.outline->shapeScale, outlineWidth);
    EXPECT_EQ(lines.outline->ShapeMaterial->GetColor("MainColor"), outlineColor);
    // The casing is deactivated, not destroyed, so the pointer taken while it was shown is still
    // valid here.
    EXPECT_FALSE(casing->ActiveSelf());
}

// Works on luminance figures alone, without rendering: it takes the worst contrast over a grid of
// about 40 hues by 100 backgrounds.
TEST(HighContrastLookTest, ACasedOutlineKeepsThreeToOneAgainstAnyBackground) {
    GameFixture game;
    game.StartNewGame(1);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    const HighContrastLook& look = LookOf(*shape->ShapeCreator->GetShapeRenderer());
    const float intensity = shape->ShapeCreator->shapeColorIntensity;
    // The display's tone curve (the renderer's composite pass) over a colour in the scene.
    auto shown = [](Color c) {
        // Black stays 0, while a scene value of 1 gives 2.54 / 3.16, about 0.80. Values above
        // roughly 7.2 reach the clamp at 1, so contrast has to be judged after this curve.
        auto curve = [](float x) {
            return std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
        };
        return Color(curve(c.r), curve(c.g), curve(c.b), 1.0f);
    };
    const float casing = HighContrastLook::RelativeLuminance(shown(look.CasingColor));
    // Starts far above the 21:1 between pure black and white, so the first background tried
    // replaces it.
    float worst = 100.0f;
    // Every hue the generator draws (up to 0.4), on every background from black to white.
    for (float hue = 0.0f; hue <= 0.4f; hue += 0.01f) {
        const Color outline = HighContrastLook::LiftedTowardsWhite(Math::HSVToRGB(hue, 1.0f, 1.0f, true) * intensity,
                                                                   look.OutlineWhiteness, look.OutlineBrightness);
        const float luminance = HighContrastLook::RelativeLuminance(shown(outline));
        // A background between two colours 7:1 apart can be as little as √7, about 2.6:1, from
        // both. This bound alone therefore doesn't give 3:1, and the sweep below has to.
        EXPECT_GE(HighContrastLook::ContrastRatio(luminance, casing), 7.0f) << hue;
        // The background is stepped as a luminance, 0 to 1, so colours need no loop of their own.
        for (float background = 0.0f; background <= 1.0f; background += 0.01f)
            worst = std::min(worst, HighContrastLook::ContrastAgainst(luminance, casing, background));
    }
    EXPECT_GE(worst, 3.0f);
}

} // namespace
} // namespace quill
