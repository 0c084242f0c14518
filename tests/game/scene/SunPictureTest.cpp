// The game's sun drawn by the GL backend, offscreen: its rim glows brighter at a low
// "FresnelPower" than at the resting one, and "DimBackFace" darkens the inside of its shell (seen
// here from the sun's own centre) to a quarter, while without it the inside shows in full; all its
// panels go in one draw. With
// QUILLRUN_SUN_PNG set, the sun at rest is written there as a PNG.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlTestWindow.h"
#include "engine/render/gl/PngFile.h"
#include "game/scene/SunTemplates.h"
#include "game/world/SunController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quill {
namespace {

constexpr int Width = 270;
constexpr int Height = 480;
// 8-bit rounding and the driver's arithmetic.
constexpr float Tolerance = 3.0f;

Color At(const std::vector<uint8_t>& image, const Vector3& screen) {
    const int column = std::clamp(static_cast<int>(screen.x), 0, Width - 1);
    const int row = Height - 1 - std::clamp(static_cast<int>(screen.y), 0, Height - 1);
    const size_t i = (static_cast<size_t>(row) * Width + static_cast<size_t>(column)) * 4;
    return {float(image[i]), float(image[i + 1]), float(image[i + 2]), 255.0f};
}

float Brightness(const Color& pixel) { return pixel.r + pixel.g + pixel.b; }

class SunPictureTest : public testing::Test {
protected:
    std::string whyNot;
    std::unique_ptr<GlWindow> window = OpenTestWindow(Width, Height, whyNot); // outlives the game
    std::unique_ptr<GameFixture> game;
    Material* sun = nullptr;

    void SetUp() override {
        if (!window)
            GTEST_SKIP() << whyNot;
        game = std::make_unique<GameFixture>();
        game->Fixture().GetScene().AddSystem<GlRenderSystem>(*window);
        game->StartNewGame(1); // a whole sun: no panel blown off
        game->StepSeconds(1.0);
        sun = SunController::Instance->currentSunMaterial;
        ASSERT_NE(sun, nullptr);
    }

    GameObject& SunObject() const { return *SunController::Instance->CurrentSunObject; }
    float SunRadius() const {
        const MeshPtr& sphere = SunObject().GetComponent<MeshFilter>()->GetSharedMesh();
        return sphere->BoundsMax().x * SunObject().GetTransform().LocalScale().x;
    }
    std::vector<uint8_t> Frame() {
        game->Step();
        return window->ReadPixels();
    }
};

TEST_F(SunPictureTest, TheRimGlowsBrighterAtALowFresnelPower) {
    // Nine tenths of the way out on the horizontal through the centre: clear of every shape.
    const Vector3 limb = Camera::Main()->WorldToScreenPoint(SunObject().GetTransform().Position() +
                                                            Vector3(0.9f * SunRadius(), 0.0f, 0.0f));
    const Vector3 middle = Camera::Main()->WorldToScreenPoint(SunObject().GetTransform().Position());
    sun->SetFloat("FresnelPower", SunController::RestFresnelPower);
    const std::vector<uint8_t> resting = Frame();
    if (const char* path = std::getenv("QUILLRUN_SUN_PNG")) {
        Result<std::string> written = WritePng(path, Width, Height, resting);
        EXPECT_TRUE(written) << (written ? "" : written.Error());
    }
    // The thousand panels of the whole sun go in one draw, both faces of each (one is culled).
    const GlRenderSystem::FrameStats& stats = game->Fixture().GetScene().GetSystem<GlRenderSystem>()->LastFrameStats();
    EXPECT_EQ(stats.sunTriangles, 2 * SunTemplates::SunPanelCount());
    EXPECT_LT(stats.drawCalls, 50) << "a level's frame, sky, ground, sun, shapes and bloom";
    sun->SetFloat("FresnelPower", 0.5f);
    const std::vector<uint8_t> glowing = Frame();
    EXPECT_GT(Brightness(At(glowing, limb)), Brightness(At(resting, limb)) + 60.0f);
    // At rest the disc keeps its colours: red over green over blue, nothing washed out to white.
    const Color disc = At(resting, middle);
    EXPECT_GT(disc.r, disc.g + 40.0f);
    EXPECT_LT(std::min({disc.r, disc.g, disc.b}), 160.0f);
}

TEST_F(SunPictureTest, DimBackFaceDarkensTheInsideOfTheShell) {
    // The sun around the camera: the middle of the screen shows the inside of its far wall,
    // straight on, where the rim is nothing and the gradient is half way.
    SunObject().GetTransform().SetPosition(Camera::Main()->GetTransform().Position());
    // The shader's own colour, without the glow a screenful of sun adds under the bloom.
    SunController::Instance->Volume->bloom.active = false;
    const Vector3 middle{Width * 0.5f, Height * 0.5f, 0.0f};
    const Color half = Math::Lerp(sun->GetColor("MainColor"), sun->GetColor("SecondaryColor"), 0.5f);
    struct Case {
        int dimBackFace;
        float shade;
    };
    for (const Case& c : {Case{1, 0.25f}, Case{0, 1.0f}}) {
        sun->SetInt("DimBackFace", c.dimBackFace);
        const Color shown = At(Frame(), middle);
        const Color expected = GlRenderSystem::DisplayColor(half * c.shade);
        EXPECT_NEAR(shown.r, expected.r, Tolerance) << "DimBackFace " << c.dimBackFace;
        EXPECT_NEAR(shown.g, expected.g, Tolerance) << "DimBackFace " << c.dimBackFace;
        EXPECT_NEAR(shown.b, expected.b, Tolerance) << "DimBackFace " << c.dimBackFace;
    }
}

} // namespace
} // namespace quill
