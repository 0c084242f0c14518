// The meters and the banner drawn by the GL backend over a running level, offscreen: the banner's
// texts and bar show at full opacity and the meter's fill shows its share. With
// QUILLRUN_METERS_PNG set, the frame (level meter, a boss meter below it for the picture, the
// banner of a wormhole level) is written there as a PNG.
#include "engine/core/GameObject.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlTestWindow.h"
#include "engine/render/gl/PngFile.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/BossLevelMeter.h"
#include "game/levels/Level.h"
#include "game/levels/LevelMeter.h"
#include "game/levels/LevelMeterController.h"
#include "game/levels/LevelNumberPanel.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/scene/MeterTemplates.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quill {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;

TEST(MeterPictureTest, TheMetersAndTheBannerDrawOverALevel) {
    std::string whyNot;
    std::unique_ptr<GlWindow> window = OpenTestWindow(Width, Height, whyNot);
    if (!window)
        GTEST_SKIP() << whyNot;
    TextEngine text;
    TextLayouter::SetCurrent(&text);
    {
        GameFixture game;
        Scene& scene = game.Fixture().GetScene();
        scene.AddSystem<GlRenderSystem>(*window);
        GameObject* overlay = MeterTemplates::BuildOverlay(scene);
        game.StartNewGame(9); // a wormhole biome: the banner flashes its arrows
        LevelShape* shape = game.StepUntilShapeLoaded();
        ASSERT_NE(shape, nullptr);
        // Only an open line moves the meter; the draws that pick the type follow the sun's reseed.
        shape->LevelShapeType = LevelShapeTypeEnum::Open;
        ShapeReferee::onLevelShapeSuccess.Raise(shape);
        game.Step();

        // A boss meter of the same level below the level meter, only for the picture.
        RectTransform* bossPlace = RectTransform::Create(scene, "PictureBossPanel", overlay);
        bossPlace->Place({0.5f, 1.0f}, {820.0f, 150.0f}, {0.0f, -250.0f});
        GameObject* boss = scene.Instantiate(MeterTemplates::BossLevelMeterTemplate(), &bossPlace->GetGameObject());
        boss->GetComponent<BossLevelMeter>()->CurrentLevel = game.CurrentLevel();
        boss->GetComponent<BossLevelMeter>()->numShapesCompleted = 3;

        // Replay the banner over the level that is now on screen.
        GameObject* banner = scene.FindObject("LevelNumberPanel");
        banner->SetActive(false);
        banner->SetActive(true);
        game.StepSeconds(LevelNumberPanel::ShowDelay + LevelNumberPanel::FadeInSeconds + 0.2);
        ASSERT_FLOAT_EQ(banner->GetComponent<LevelNumberPanel>()->GetOpacity(), 1.0f);
        LevelMeter* meter = LevelMeterController::Instance->CurrentLevelMeter.Get();
        ASSERT_NE(meter, nullptr);
        EXPECT_GT(meter->Fill->fillAmount, 0.0f);

        game.Step();
        const std::vector<uint8_t> image = window->ReadPixels();
        // The banner sits 240 canvas units above the centre and its cyan middle bar 185 above the
        // banner's centre (rows run from the top).
        const int row = Height / 2 - static_cast<int>((240.0f + 185.0f) * Width / 1080.0f);
        const size_t at = (static_cast<size_t>(row) * Width + Width / 2) * 4;
        EXPECT_GT(image[at + 1] + image[at + 2], 300);
        if (const char* path = std::getenv("QUILLRUN_METERS_PNG")) {
            Result<std::string> written = WritePng(path, Width, Height, image);
            EXPECT_TRUE(written) << (written ? "" : written.Error());
        }
    }
    TextLayouter::SetCurrent(nullptr);
}

} // namespace
} // namespace quill
