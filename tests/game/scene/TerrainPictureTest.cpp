// The ground drawn by the GL backend, offscreen: once a level's blend has run its two seconds,
// the ground near the viewer shows that biome's colour (held dark, its hue kept), and a second
// biome's ground replaces the first's. With QUILLRUN_TERRAIN_PNG set, the last frame is written
// there as a PNG.
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlTestWindow.h"
#include "engine/render/gl/PngFile.h"
#include "game/world/TerrainController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quill {
namespace {

constexpr int Width = 270;
constexpr int Height = 480;
// The ground's brightest channel, and its shade on the flat near the viewer (lit from low over
// the horizon: 0.3 + 0.7 × the light's height 0.55).
constexpr float GroundCeiling = 0.05f;
constexpr float NearShade = 0.685f;

// The darkest pixel of a patch at the lower left: bare ground between the grid lines.
Color DarkestGround(const std::vector<uint8_t>& image) {
    Color darkest{255.0f, 255.0f, 255.0f, 255.0f};
    for (int y = Height - 40; y < Height - 10; ++y)
        for (int x = 5; x < 35; ++x) {
            const size_t at = (static_cast<size_t>(y) * Width + x) * 4;
            const Color c{float(image[at]), float(image[at + 1]), float(image[at + 2]), 255.0f};
            if (c.r + c.g + c.b < darkest.r + darkest.g + darkest.b)
                darkest = c;
        }
    return darkest;
}

Color ExpectedGround(const Color& terrainColor) {
    const float brightest = std::max({terrainColor.r, terrainColor.g, terrainColor.b});
    const float scale = brightest > GroundCeiling ? GroundCeiling / brightest : 1.0f;
    return GlRenderSystem::DisplayColor(terrainColor * (scale * NearShade));
}

TEST(TerrainPictureTest, AfterTheBlendTheGroundShowsTheBiomesColour) {
    std::string whyNot;
    std::unique_ptr<GlWindow> window = OpenTestWindow(Width, Height, whyNot);
    if (!window)
        GTEST_SKIP() << whyNot;
    GameFixture game;
    game.Fixture().GetScene().AddSystem<GlRenderSystem>(*window);
    for (int level : {5, 14}) { // grassland, then desert
        game.StartNewGame(level);
        game.SkipOffer();
        ASSERT_TRUE(game.StepUntil([] { return TerrainController::Instance->Terrain->ActiveSelf(); }));
        game.StepSeconds(0.5 + 2.2);
        const Color biome = TerrainController::Instance->GetCurrentLevelBiomeConfig()->terrainColor;
        const std::vector<uint8_t> image = window->ReadPixels();
        const Color shown = DarkestGround(image);
        const Color expected = ExpectedGround(biome);
        EXPECT_NEAR(shown.r, expected.r, 10.0f) << "level " << level;
        EXPECT_NEAR(shown.g, expected.g, 10.0f) << "level " << level;
        EXPECT_NEAR(shown.b, expected.b, 10.0f) << "level " << level;
        if (const char* path = std::getenv("QUILLRUN_TERRAIN_PNG")) {
            Result<std::string> written = WritePng(path, Width, Height, image);
            EXPECT_TRUE(written) << (written ? "" : written.Error());
        }
    }
}

} // namespace
} // namespace quill
