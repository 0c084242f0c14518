// The GL renderer, offscreen, checked by pixels: the clear colour, a shape where its corners
// project, glow around colours above 1 only with bloom on, per-object material copies, the
// piece batches (glow pieces and sun panels) and particles. Pixel values are compared with the tone curve's own result.
#include "engine/render/gl/GlRenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlTestWindow.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace quill {
namespace {

constexpr int Width = 90;
constexpr int Height = 160;
// 8-bit rounding and the driver's arithmetic.
constexpr float Tolerance = 3.0f;

// A flat square of side `size` at z = 0 around `centre`, seen from both sides.
MeshPtr Square(float size) {
    const float h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    return mesh;
}

MaterialPtr Glow(const Color& main, const Color& glow = Color::Black()) {
    auto material = std::make_shared<Material>("UnlitGlow");
    material->SetColor("MainColor", main);
    material->SetColor("GlowColor", glow);
    return material;
}

class GlRenderSystemTest : public testing::Test {
protected:
    std::string whyNot;
    std::unique_ptr<GlWindow> window = OpenTestWindow(Width, Height, whyNot); // outlives the scene
    SceneFixture fixture;
    GlRenderSystem* renderer = nullptr;
    Camera* camera = nullptr;
    std::map<float, MeshPtr> squares;

    void SetUp() override {
        if (!window)
            GTEST_SKIP() << whyNot;
        renderer = &fixture.GetScene().AddSystem<GlRenderSystem>(*window);
        ASSERT_TRUE(renderer->IsReady());
        GameObject* eye = fixture.CreateObject("Camera");
        eye->GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
        camera = eye->AddComponent<Camera>();
        camera->isMain = true;
        camera->SetPixelSize(Width, Height);
    }

    /// A square renderer; squares of one size share their mesh, as the outline pieces do.
    MeshRenderer* AddSquare(const Vector3& centre, float size, MaterialPtr material) {
        GameObject* object = fixture.CreateObject("Square");
        object->GetTransform().SetPosition(centre);
        MeshPtr& mesh = squares[size];
        if (!mesh)
            mesh = Square(size);
        object->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* drawn = object->AddComponent<MeshRenderer>();
        drawn->SetSharedMaterial(std::move(material));
        return drawn;
    }

    /// Renders one frame and returns it (top row first).
    std::vector<uint8_t> Frame() {
        fixture.Step();
        return window->ReadPixels();
    }
    /// The pixel of `image` at screen point (x, y), (0, 0) at the bottom left.
    static Color At(const std::vector<uint8_t>& image, float x, float y) {
        const int column = std::clamp(static_cast<int>(x), 0, Width - 1);
        const int row = Height - 1 - std::clamp(static_cast<int>(y), 0, Height - 1);
        const size_t i = (static_cast<size_t>(row) * Width + static_cast<size_t>(column)) * 4;
        return {float(image[i]), float(image[i + 1]), float(image[i + 2]), float(image[i + 3])};
    }
    Color AtWorld(const std::vector<uint8_t>& image, const Vector3& world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return At(image, screen.x, screen.y);
    }
};

void ExpectDisplays(const Color& pixel, const Color& linear, const char* where) {
    const Color expected = GlRenderSystem::DisplayColor(linear);
    EXPECT_NEAR(pixel.r, expected.r, Tolerance) << where;
    EXPECT_NEAR(pixel.g, expected.g, Tolerance) << where;
    EXPECT_NEAR(pixel.b, expected.b, Tolerance) << where;
}

float Brightness(const Color& pixel) { return std::max({pixel.r, pixel.g, pixel.b}); }

TEST_F(GlRenderSystemTest, AnEmptySceneShowsTheCamerasBackgroundEverywhere) {
    const Color background{0.05f, 0.2f, 0.45f, 1.0f};
    camera->backgroundColor = background;
    std::vector<uint8_t> image = Frame();
    for (auto [x, y] : {std::pair{0, 0}, {Width - 1, 0}, {0, Height - 1}, {Width - 1, Height - 1}, {45, 80}})
        ExpectDisplays(At(image, float(x), float(y)), background, "corner or centre");
    // Without a camera nothing is drawn but black.
    camera->GetGameObject().SetActive(false);
    ExpectDisplays(At(Frame(), 45, 80), Color::Black(), "no camera");
}

TEST_F(GlRenderSystemTest, AShapeShowsItsColourWhereItsCornersProjectAndNowhereElse) {
    // Up and to the right, so a mirrored or flipped image would miss every check.
    const Vector3 centre{1.5f, 3.0f, 0.0f};
    const Color colour{0.45f, 0.12f, 0.05f, 1.0f};
    AddSquare(centre, 1.0f, Glow(colour));
    std::vector<uint8_t> image = Frame();
    ExpectDisplays(AtWorld(image, centre), colour, "centre");
    for (const Vector3 corner : {Vector3(-0.4f, -0.4f, 0), Vector3(0.4f, 0.4f, 0), Vector3(-0.4f, 0.4f, 0)})
        ExpectDisplays(AtWorld(image, centre + corner), colour, "inside a corner");
    for (const Vector3 outside : {Vector3(-0.7f, 0, 0), Vector3(0, 0.7f, 0), -centre})
        ExpectDisplays(AtWorld(image, centre + outside), Color::Black(), "outside");
    EXPECT_GT(camera->WorldToScreenPoint(centre).x, Width / 2.0f);
    EXPECT_GT(camera->WorldToScreenPoint(centre).y, Height / 2.0f);
}

struct BloomCase {
    const char* name;
    bool defaultOn;
    int volume; // 0: none, 1: bloom active, -1: bloom switched off by the volume
    bool glows;
};
// gtest would otherwise print the case as a byte dump, pointer included.
void PrintTo(const BloomCase& c, std::ostream* out) { *out << c.name; }

class GlBloomTest : public GlRenderSystemTest, public testing::WithParamInterface<BloomCase> {};

TEST_P(GlBloomTest, AColourAboveOneSpreadsIntoItsNeighboursOnlyWithBloomOn) {
    const BloomCase& c = GetParam();
    renderer->defaultBloom.enabled = c.defaultOn;
    if (c.volume != 0)
        fixture.CreateObject("Volume")->AddComponent<PostProcessVolume>()->bloom.active = c.volume > 0;
    AddSquare({0, 0, 0}, 0.4f, Glow({12.0f, 12.0f, 12.0f, 1.0f}));
    std::vector<uint8_t> image = Frame();
    EXPECT_GT(Brightness(AtWorld(image, {0, 0, 0})), 240.0f) << c.name;
    // Half a unit beyond the square's edge: about ten pixels of plain background.
    const float near = Brightness(AtWorld(image, {0.7f, 0, 0}));
    if (c.glows)
        EXPECT_GT(near, 20.0f) << c.name;
    else
        EXPECT_LT(near, 1.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GlBloomTest,
                         testing::Values(BloomCase{"DefaultBloom", true, 0, true},
                                         BloomCase{"BloomOff", false, 0, false},
                                         BloomCase{"VolumeOverridesAnOffDefault", false, 1, true},
                                         BloomCase{"VolumeSwitchesItOff", true, -1, false}),
                         [](const testing::TestParamInfo<BloomCase>& info) { return std::string(info.param.name); });

TEST_F(GlRenderSystemTest, APerObjectMaterialChangeLeavesTheSharedMaterialsOtherUsersAlone) {
    const Color red{0.4f, 0.02f, 0.02f, 1.0f}, green{0.02f, 0.4f, 0.02f, 1.0f}, blue{0.02f, 0.02f, 0.4f, 1.0f};
    MaterialPtr shared = Glow(red);
    const Vector3 left{-2, 0, 0}, middle{0, 0, 0}, right{2, 0, 0};
    AddSquare(left, 1.0f, shared);
    MeshRenderer* own = AddSquare(middle, 1.0f, shared);
    AddSquare(right, 1.0f, shared);
    own->GetMaterial()->SetColor("MainColor", green);
    std::vector<uint8_t> image = Frame();
    ExpectDisplays(AtWorld(image, left), red, "left");
    ExpectDisplays(AtWorld(image, middle), green, "own copy");
    ExpectDisplays(AtWorld(image, right), red, "right");
    // Changing the shared material later reaches its users, not the copy.
    shared->SetColor("MainColor", blue);
    image = Frame();
    ExpectDisplays(AtWorld(image, left), blue, "left after");
    ExpectDisplays(AtWorld(image, middle), green, "own copy after");
    ExpectDisplays(AtWorld(image, right), blue, "right after");
    // One mesh and one shader: the three squares went in one instanced draw.
    EXPECT_EQ(renderer->LastFrameStats().instancedGroups, 1);
    EXPECT_EQ(renderer->LastFrameStats().instances, 3);
}

TEST_F(GlRenderSystemTest, ThousandsOfOneTrianglePiecesGoInOneDrawAndShowWhereTheyAre) {
    const Color colour{0.3f, 0.3f, 0.05f, 1.0f};
    MaterialPtr material = Glow(colour);
    constexpr int Pieces = 2000;
    for (int i = 0; i < Pieces; ++i) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{-0.15f, -0.15f, 0}, {0, 0.15f, 0}, {0.15f, -0.15f, 0}});
        mesh->SetTriangles({0, 1, 2, 2, 1, 0});
        GameObject* piece = fixture.CreateObject("Piece");
        // A block of 40 × 50 overlapping pieces, 0.1 apart, covering about −2..2 × −2.5..2.5.
        piece->GetTransform().SetPosition({-1.95f + 0.1f * float(i % 40), -2.45f + 0.1f * float(i / 40), 0.0f});
        piece->AddComponent<MeshFilter>()->SetMesh(mesh);
        piece->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    renderer->defaultBloom.enabled = false;
    std::vector<uint8_t> image = Frame();
    const GlRenderSystem::FrameStats& stats = renderer->LastFrameStats();
    EXPECT_EQ(stats.pieceTriangles, Pieces); // the batch shows both sides of one triangle
    EXPECT_EQ(stats.instancedGroups, 0);
    EXPECT_EQ(stats.drawCalls, 2); // the pieces and the tone mapping
    for (const Vector3 inside : {Vector3(-1.8f, -2.3f, 0), Vector3(1.8f, 2.3f, 0), Vector3(0.03f, 0.02f, 0)})
        ExpectDisplays(AtWorld(image, inside), colour, "inside the block");
    for (const Vector3 outside : {Vector3(3.0f, 0, 0), Vector3(0, -3.2f, 0)})
        ExpectDisplays(AtWorld(image, outside), Color::Black(), "beside the block");
}

// The sun's panels in their batch look exactly as the same triangles drawn as one sun mesh: the
// batch keeps each corner in its mesh's space (the sun's gradient) and its panel's placement.
TEST_F(GlRenderSystemTest, SunPanelsInOneDrawLookAsTheWholeSunMeshDoes) {
    auto sun = std::make_shared<Material>("Sun");
    sun->SetColor("MainColor", {0.6f, 0.3f, 0.05f, 1.0f});
    sun->SetColor("SecondaryColor", {0.2f, 0.05f, 0.3f, 1.0f});
    sun->SetColor("GlowColor", {0.5f, 0.5f, 0.0f, 1.0f});
    sun->SetFloat("FresnelPower", 2.0f);
    sun->SetFloat("Rotation", 30.0f);
    sun->SetInt("DimBackFace", 1);
    // A fan of triangles round the origin, tilted so facing and the rim vary across it.
    std::vector<Vector3> corners;
    constexpr int Triangles = 24;
    for (int i = 0; i < Triangles; ++i) {
        const float a = 2.0f * Math::Pi * float(i) / Triangles, b = 2.0f * Math::Pi * float(i + 1) / Triangles;
        corners.insert(corners.end(), {{0, 0, -0.5f}, {std::cos(b), std::sin(b), 0}, {std::cos(a), std::sin(a), 0}});
    }
    auto whole = std::make_shared<Mesh>();
    whole->SetVertices(corners);
    std::vector<int32_t> indices(corners.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int32_t>(i);
    whole->SetTriangles(indices);
    whole->RecalculateNormals();
    GameObject* sphere = fixture.CreateObject("Sun");
    GameObject* panels = fixture.CreateObject("Panels");
    for (GameObject* holder : {sphere, panels}) {
        holder->GetTransform().SetPosition({0.3f, -0.4f, 1.0f});
        holder->GetTransform().SetLocalScale(Vector3(2.0f));
        holder->GetTransform().SetLocalRotation(Math::Euler(25.0f, 10.0f, 0.0f));
    }
    sphere->AddComponent<MeshFilter>()->SetMesh(whole);
    sphere->AddComponent<MeshRenderer>()->SetSharedMaterial(sun);
    for (int i = 0; i < Triangles; ++i) {
        auto panel = std::make_shared<Mesh>();
        panel->SetVertices({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
        panel->SetNormals({whole->Normals()[3 * i], whole->Normals()[3 * i + 1], whole->Normals()[3 * i + 2]});
        panel->SetTriangles({0, 1, 2});
        GameObject* piece = fixture.CreateObject("SunPanel", panels);
        piece->AddComponent<MeshFilter>()->SetMesh(panel);
        piece->AddComponent<MeshRenderer>()->SetSharedMaterial(sun);
    }
    renderer->defaultBloom.enabled = false;
    panels->SetActive(false);
    const std::vector<uint8_t> asMesh = Frame();
    EXPECT_EQ(renderer->LastFrameStats().instancedGroups, 1);
    sphere->SetActive(false);
    panels->SetActive(true);
    const std::vector<uint8_t> asPanels = Frame();
    const GlRenderSystem::FrameStats& stats = renderer->LastFrameStats();
    EXPECT_EQ(stats.instancedGroups, 0);
    EXPECT_EQ(stats.pieceTriangles, Triangles);
    EXPECT_EQ(stats.drawCalls, 2); // the panels and the tone mapping
    int lit = 0, differing = 0;
    for (size_t i = 0; i < asMesh.size(); i += 4) {
        lit += asMesh[i] + asMesh[i + 1] + asMesh[i + 2] > 30;
        for (size_t c = 0; c < 3; ++c)
            differing += std::abs(int(asMesh[i + c]) - int(asPanels[i + c])) > Tolerance;
    }
    EXPECT_GT(lit, 500) << "the fan must cover part of the picture";
    EXPECT_EQ(differing, 0);
}

TEST_F(GlRenderSystemTest, ParticlesAddLightWhereTheyAreAndFadeWithAge) {
    GameObject* object = fixture.CreateObject("Sparks");
    object->GetTransform().SetPosition({-1.0f, 1.0f, 0.0f});
    auto* system = object->AddComponent<ParticleSystem>();
    system->startSpeed = 0.0f;
    system->startSize = 1.0f;
    system->startLifetime = 10.0f;
    system->startColor = {0.3f, 0.1f, 0.0f, 1.0f};
    object->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(std::make_shared<Material>("Particles"));
    AddSquare({-1.0f, 1.0f, 1.0f}, 2.0f, Glow({0.0f, 0.0f, 0.2f, 1.0f})); // behind the sparks
    renderer->defaultBloom.enabled = false;
    system->Emit(4);
    std::vector<uint8_t> image = Frame();
    EXPECT_EQ(renderer->LastFrameStats().particles, 4);
    const Color centre = AtWorld(image, {-1.0f, 1.0f, 0.0f});
    // Four overlapping spots add up to more than one, over the blue behind them.
    EXPECT_GT(centre.r, GlRenderSystem::DisplayColor({0.3f, 0, 0, 1}).r + 10.0f);
    EXPECT_GT(centre.b, 5.0f);
    ExpectDisplays(AtWorld(image, {-1.0f, 1.9f, 1.0f}), {0.0f, 0.0f, 0.2f, 1.0f}, "beyond the spots");
    fixture.StepSeconds(8.0);
    EXPECT_LT(AtWorld(Frame(), {-1.0f, 1.0f, 0.0f}).r, centre.r - 10.0f) << "old particles are dimmer";
}

TEST(GlShakeTest, TheViewShakesWithinTheNoiseAmplitudeAndRestsAtZero) {
    CameraNoise noise;
    const Vector4 origin(0, 0, 0, 1);
    EXPECT_EQ(GlRenderSystem::ShakeMatrix(noise, 3.0f), Matrix4(1.0f));
    noise.amplitudeGain = 3.0f;
    float largest = 0.0f;
    for (float t = 0.0f; t < 2.0f; t += 0.05f) {
        const Vector4 moved = GlRenderSystem::ShakeMatrix(noise, t) * origin;
        largest = std::max(largest, glm::length(Vector3(moved)));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LT(largest, 0.5f);
}

TEST(GlEsTest, TheShadersBuildAndDrawUnderOpenGlEs) {
    std::string whyNot;
    std::unique_ptr<GlWindow> window = OpenEsTestWindow(Width, Height, whyNot);
    if (!window)
        GTEST_SKIP() << whyNot;
    SceneFixture fixture;
    auto& renderer = fixture.GetScene().AddSystem<GlRenderSystem>(*window);
    ASSERT_TRUE(renderer.IsReady());
    GameObject* eye = fixture.CreateObject("Camera");
    eye->GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
    auto* camera = eye->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = {0.1f, 0.3f, 0.2f, 1.0f};
    fixture.Step();
    const std::vector<uint8_t> image = window->ReadPixels();
    const Color expected = GlRenderSystem::DisplayColor(camera->backgroundColor);
    EXPECT_NEAR(image[1], expected.g, Tolerance);
}

} // namespace
} // namespace quill
