// The interface drawn by the GL backend, offscreen and checked by pixels: a rounded panel shows
// its colour inside its rounded rect and nothing outside; the interface lies over the scene in
// display colours, untouched by bloom and tone mapping; a radial meter shows only its sweep; a
// glow fades out beyond a panel; glyphs sample the text engine's atlas. With QUILLRUN_UI_DEMO_PNG set, the demo overlay
// (a glowing panel, buttons, a slider and meters over a glowing scene) is written there as a PNG.
#include "engine/render/gl/GlUiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlTestWindow.h"
#include "engine/render/gl/PngFile.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FakeTextLayouter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quill {
namespace {

// At this size one pixel covers three canvas units, so offsets in the tests stay several units
// clear of an edge. A margin of 15 units is only 5 pixels.
constexpr int Width = 360;
constexpr int Height = 640; // a third of the reference
// Allowed difference per channel, in steps of the 0 to 255 pixel range.
constexpr float Tolerance = 3.0f;

/// An offscreen window with the renderer, the interface and a canvas; the window outlives the scene.
class GlUiRig {
public:
    const int width;
    const int height;
    // Declared before `window` because the window's initializer passes it to OpenTestWindow to be
    // written. Members are built in declaration order, so moving it below would hand over a string
    // not yet constructed.
    std::string whyNot;
    std::unique_ptr<GlWindow> window;
    SceneFixture fixture;
    // Stays null, like `canvas`, when no window could be opened, so users of the rig check
    // `window` first.
    GlRenderSystem* renderer = nullptr;
    Canvas* canvas = nullptr;
    // The pixels of the last Frame(), four bytes each; empty until the first one.
    std::vector<uint8_t> image;

    GlUiRig(int width, int height) : width(width), height(height), window(OpenTestWindow(width, height, whyNot)) {
        if (!window)
            return;
        Scene& scene = fixture.GetScene();
        scene.AddSystem<UiSystem>();
        renderer = &scene.AddSystem<GlRenderSystem>(*window);
        GameObject* eye = fixture.CreateObject("Camera");
        eye->GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
        eye->AddComponent<Camera>()->isMain = true;
        canvas = fixture.CreateObject("Canvas")->AddComponent<Canvas>();
    }

    // Anchors the image at the centre of its parent, or of the canvas when `parent` is null. For a
    // direct child of the canvas, `position` is therefore in the same coordinates that AtCanvas
    // takes.
    Image* AddImage(const std::string& name, Vector2 size, Vector2 position, const Color& colour,
                    GameObject* parent = nullptr) {
        RectTransform* rect =
            RectTransform::Create(fixture.GetScene(), name, parent ? parent : &canvas->GetGameObject());
        rect->Place({0.5f, 0.5f}, size, position);
        auto* drawn = rect->GetGameObject().AddComponent<Image>();
        drawn->color = colour;
        return drawn;
    }
    /// A square in the 3D scene at the origin, facing the camera.
    void AddSceneSquare(float size, const Color& colour) {
        const float h = size * 0.5f;
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        // Each of the two triangles is listed in both windings, so the square shows whichever side
        // counts as the front.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
        auto material = std::make_shared<Material>("UnlitGlow");
        material->SetColor("MainColor", colour);
        GameObject* object = fixture.CreateObject("Square");
        object->AddComponent<MeshFilter>()->SetMesh(mesh);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // Steps the scene once and keeps a copy of the window's pixels. AtCanvas reads that copy, so a
    // change to the scene shows up in the checks only after another Frame().
    void Frame() {
        fixture.Step();
        image = window->ReadPixels();
    }
    /// The pixel at canvas point (x, y) from the screen's centre, in canvas units.
    Color AtCanvas(float x, float y) const {
        const float pixelsPerUnit = canvas->ScaleFactor();
        // Clamping makes a point off the screen read the nearest border pixel instead of indexing
        // outside the image. At 360 pixels wide, x = -300 gives 180 - 100 = column 80.
        const int column = std::clamp(static_cast<int>(width / 2.0f + x * pixelsPerUnit), 0, width - 1);
        // Canvas y grows upwards while the image rows run from the top down, hence the flip. At
        // 640 pixels high, y = -700 gives 86 from the bottom, which is row 553.
        const int row = height - 1 - std::clamp(static_cast<int>(height / 2.0f + y * pixelsPerUnit), 0, height - 1);
        const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4;
        // Channels stay in the 0 to 255 range, unlike the 0 to 1 colours given to images. Alpha is
        // a constant here, so it says nothing about the window's own alpha.
        return {float(image[i]), float(image[i + 1]), float(image[i + 2]), 255.0f};
    }
};

class GlUiTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // window, scene and canvas.
    GlUiRig rig{Width, Height};
    GlRenderSystem* renderer = nullptr;

    void SetUp() override {
        // A skip or a fatal failure in SetUp keeps the test body from running, which is why the
        // bodies use the rig's pointers without checking them.
        if (!rig.window)
            GTEST_SKIP() << rig.whyNot;
        renderer = rig.renderer;
        ASSERT_TRUE(renderer->IsReady());
    }
    Image* AddImage(const std::string& name, Vector2 size, Vector2 position, const Color& colour) {
        return rig.AddImage(name, size, position, colour);
    }
    void AddSceneSquare(float size, const Color& colour) { rig.AddSceneSquare(size, colour); }
    void Frame() { rig.Frame(); }
    Color AtCanvas(float x, float y) const { return rig.AtCanvas(x, y); }
};

void ExpectDisplay(const Color& pixel, const Color& display, const std::string& where) {
    EXPECT_NEAR(pixel.r, display.r * 255.0f, Tolerance) << where;
    EXPECT_NEAR(pixel.g, display.g * 255.0f, Tolerance) << where;
    EXPECT_NEAR(pixel.b, display.b * 255.0f, Tolerance) << where;
}

TEST_F(GlUiTest, ARoundedPanelShowsItsColourInsideItsRoundedRectAndNothingOutside) {
    const Color colour{0.2f, 0.6f, 0.9f, 1.0f};
    Image* panel = AddImage("Panel", {600, 420}, {0, 0}, colour);
    panel->cornerRadius = 90.0f;
    Frame();
    // The rounding costs no extra geometry: one image counts as one quad.
    EXPECT_EQ(renderer->LastFrameStats().interfaceQuads, 1);
    // The panel reaches 300 units sideways and 210 up and down, and its top-left rounding is
    // centred on (-210, 120) with radius 90. The point (-230, 150) is about 36 from that centre,
    // so inside. The point (-294, 204) below is about 119 away, so outside although the plain rect
    // contains it.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {290.0f, 0.0f}, {0.0f, -200.0f}, {-230.0f, 150.0f}})
        ExpectDisplay(AtCanvas(x, y), colour, "inside at " + std::to_string(x) + ", " + std::to_string(y));
    // Outside the rect, and inside the rect's corner but beyond the rounding.
    for (auto [x, y] : {std::pair{312.0f, 0.0f}, {0.0f, 225.0f}, {-294.0f, 204.0f}, {294.0f, -204.0f}})
        ExpectDisplay(AtCanvas(x, y), Color::Black(), "outside at " + std::to_string(x) + ", " + std::to_string(y));
}

TEST_F(GlUiTest, TheInterfaceLiesOverTheSceneInDisplayColoursUntouchedByBloom) {
    AddSceneSquare(3.0f, {12.0f, 12.0f, 12.0f, 1.0f}); // far above 1: it blooms
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    AddImage("Cover", {300, 300}, {0, 0}, grey);              // over the square
    AddImage("White", {240, 240}, {0, -700}, Color::White()); // far from it, on black
    Frame();
    // Tone mapping would have made the grey much lighter, and the square behind shows nowhere.
    ASSERT_GT(GlRenderSystem::DisplayColor(grey).r, 160.0f);
    // Grey passes only between about 124 and 131, while the assertion above puts its tone-mapped
    // value over 160. A tone-mapped cover could not pass by accident.
    ExpectDisplay(AtCanvas(0, 0), grey, "the cover");
    EXPECT_GT(AtCanvas(0, 220).r, 200.0f) << "the square and its bloom around the cover";
    // A white panel has no glow of its own: black right beside it.
    ExpectDisplay(AtCanvas(0, -700), Color::White(), "the white panel");
    // The panel ends 120 units from its centre, so this point and the next lie 15 units, or 5
    // pixels, past an edge, where a bloom would be strong.
    ExpectDisplay(AtCanvas(135, -700), Color::Black(), "beside the white panel");
    ExpectDisplay(AtCanvas(0, -835), Color::Black(), "below the white panel");
}

TEST_F(GlUiTest, ARadialMeterShowsItsSweepAndAGlowFadesOutBeyondThePanel) {
    const Color green{0.1f, 0.8f, 0.2f, 1.0f};
    Image* dial = AddImage("Dial", {300, 300}, {-250, 300}, green);
    // Half of the 300 side, so the rounded rect becomes a circle.
    dial->cornerRadius = 150.0f; // a disc
    dial->fillMethod = Image::FillMethodEnum::Radial;
    dial->fillAmount = 0.25f; // from the top, clockwise: the top-right quarter
    Image* glowing = AddImage("Glowing", {300, 200}, {200, -400}, {0.1f, 0.1f, 0.3f, 1.0f});
    glowing->glowSize = 90.0f;
    glowing->glowColor = {1.0f, 0.6f, 0.1f, 1.0f};
    Frame();
    // These three points lie about 85 units from the dial's centre, well within its radius of 150.
    // The black ones are therefore cut by the sweep and not by the rounding.
    ExpectDisplay(AtCanvas(-250 + 60, 300 + 60), green, "top-right quarter");
    ExpectDisplay(AtCanvas(-250 - 60, 300 + 60), Color::Black(), "top-left quarter");
    ExpectDisplay(AtCanvas(-250 + 60, 300 - 60), Color::Black(), "bottom-right quarter");
    // The panel's right edge is 150 units from its centre. The samples at 165, 230 and 255 lie 15,
    // 80 and 105 units beyond it, and the last is past the glow's reach of 90.
    const Color nearEdge = AtCanvas(200 + 165, -400);
    EXPECT_GT(nearEdge.r, 60.0f) << "glow just beyond the edge";
    // The panel itself has more blue than red, so red above blue can only come from the glow.
    EXPECT_GT(nearEdge.r, nearEdge.b) << "in the glow's colour";
    EXPECT_LT(AtCanvas(200 + 230, -400).r, nearEdge.r) << "fading";
    ExpectDisplay(AtCanvas(200 + 255, -400), Color::Black(), "beyond the glow");
}

TEST_F(GlUiTest, ADiagonalPolylineDrawsAlongItsSegmentsOnly) {
    RectTransform* rect = RectTransform::Create(rig.fixture.GetScene(), "Line", &rig.canvas->GetGameObject());
    rect->Place({0.5f, 0.5f}, {600, 600});
    auto* line = rect->GetGameObject().AddComponent<Polyline>();
    const Color cyan{0.1f, 0.9f, 1.0f, 1.0f};
    line->color = cyan;
    line->width = 30.0f;
    // The rect is centred on the canvas, so these points can be compared directly with the
    // AtCanvas positions below.
    const std::vector<Vector2> points{{-300.0f, -300.0f}, {300.0f, 300.0f}, {300.0f, -300.0f}};
    line->SetPoints(points);
    // The picture is drawn with a glow and a closing segment, which would light points expected to
    // be black. Both are reset afterwards, and the Frame() that follows replaces the image before
    // the checks.
    if (const char* path = std::getenv("QUILLRUN_POLYLINE_PNG")) {
        line->glowSize = 24.0f;
        line->glowColor = {0.1f, 0.6f, 1.0f, 0.8f};
        line->closed = true;
        Frame();
        EXPECT_TRUE(WritePng(path, rig.width, rig.height, rig.image));
        line->glowSize = 0.0f;
        line->closed = false;
    }
    Frame();
    ExpectDisplay(AtCanvas(0, 0), cyan, "on the diagonal");
    ExpectDisplay(AtCanvas(150, 150), cyan, "on the diagonal further up");
    ExpectDisplay(AtCanvas(300, 0), cyan, "on the upright segment");
    // About 85 units from the diagonal, where the line reaches only 15 to each side.
    ExpectDisplay(AtCanvas(60, -60), Color::Black(), "across the diagonal");
    ExpectDisplay(AtCanvas(0, -300), Color::Black(), "where a closing segment would run");
    // About 42 units past the first point; a round cap reaches half the width, 15.
    ExpectDisplay(AtCanvas(-330, -330), Color::Black(), "beyond the round cap");
}

TEST_F(GlUiTest, GlyphsSampleTheAtlasWhichIsUploadedAgainOnlyWhenItsVersionChanges) {
    FakeTextLayouter layouter;
    // Declared after the layouter it is given, so it is destroyed first.
    InstalledLayouter installed(layouter);
    RectTransform* rect = RectTransform::Create(rig.fixture.GetScene(), "Label", &rig.canvas->GetGameObject());
    rect->Place({0.5f, 0.5f}, {600, 120});
    Text* label = rect->GetGameObject().AddComponent<Text>();
    TextStyle style;
    style.fontSize = 120.0f; // boxes of 60 × 120 from the rect's top-left corner
    label->SetStyle(style);
    label->SetText("AB");
    label->color = {1.0f, 0.8f, 0.0f, 1.0f};
    Frame();
    // The text starts at the rect's left edge, x = -300, and each box is 60 wide. Its glyph
    // centres are at 30 and 90 from there, and 150 is where a third would be.
    ExpectDisplay(AtCanvas(-300 + 30, 0), label->color, "the first glyph");
    ExpectDisplay(AtCanvas(-300 + 90, 0), label->color, "the second glyph");
    ExpectDisplay(AtCanvas(-300 + 150, 0), Color::Black(), "after the text");

    // Pixels changed without a new version are not seen; with one they are.
    std::fill(layouter.atlas.pixels.begin(), layouter.atlas.pixels.end(), 0);
    Frame();
    // The atlas pixels are already zero here, so the label's colour can only come from the texture
    // uploaded earlier.
    ExpectDisplay(AtCanvas(-300 + 30, 0), label->color, "the old upload");
    // The version is what tells the renderer to upload again, so it is raised after the pixels are
    // changed and before the next frame.
    ++layouter.atlas.version;
    Frame();
    ExpectDisplay(AtCanvas(-300 + 30, 0), Color::Black(), "the new upload");

    // A distance atlas: full inside (above the outline's 0.5), empty outside.
    std::fill(layouter.atlas.pixels.begin(), layouter.atlas.pixels.end(), 200);
    layouter.atlas.signedDistance = true;
    layouter.atlas.distanceRange = 4.0f;
    ++layouter.atlas.version;
    Frame();
    // The full colour shows that 200 is read as a distance. Taken as plain coverage, about 0.78,
    // it would leave the glyph partly see-through and darker over black.
    ExpectDisplay(AtCanvas(-300 + 30, 0), label->color, "inside a distance glyph");
}

// The demo overlay: what the game's panels are made of, over a glowing scene.
void BuildDemo(Scene& scene, GameObject& root) {
    // Positions count from the parent's centre, so nested offsets add up: the first button, at 330
    // inside a panel at 80, sits at 410 on the canvas.
    auto add = [&](const std::string& name, GameObject& parent, Vector2 size, Vector2 position) {
        RectTransform* rect = RectTransform::Create(scene, name, &parent);
        rect->Place({0.5f, 0.5f}, size, position);
        return rect->GetGameObject().AddComponent<Image>();
    };
    Image* panel = add("Panel", root, {860, 1100}, {0, 80});
    panel->color = {0.10f, 0.13f, 0.30f, 0.92f};
    panel->gradient = true;
    panel->gradientBottomColor = {0.04f, 0.05f, 0.14f, 0.92f};
    panel->cornerRadius = 60.0f;
    panel->borderWidth = 6.0f;
    panel->borderColor = {0.45f, 0.75f, 1.0f, 1.0f};
    panel->glowSize = 70.0f;
    panel->glowColor = {0.3f, 0.6f, 1.0f, 0.8f};
    GameObject& inside = panel->GetGameObject();
    const char* labels[] = {"Resume", "Restart", "Menu"};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at 330, 140 and -50. With buttons 140 high that leaves gaps of 50.
        Image* button = add(labels[i], inside, {600, 140}, {0, 330.0f - 190.0f * static_cast<float>(i)});
        button->color = i == 0 ? Color{1.0f, 0.62f, 0.15f, 1.0f} : Color{0.25f, 0.45f, 0.9f, 1.0f};
        button->gradient = true;
        button->gradientBottomColor = button->color * 0.7f;
        // Set outright, so the darker end of the gradient is opaque whatever the scaling does to
        // alpha.
        button->gradientBottomColor.a = 1.0f;
        button->cornerRadius = 70.0f;
        button->GetGameObject().AddComponent<Button>()->interactable = i != 2;
    }
    Image* track = add("Volume", inside, {600, 24}, {0, -260});
    track->color = {0.2f, 0.25f, 0.45f, 1.0f};
    track->cornerRadius = 12.0f;
    // The zero size is only a placeholder: Stretch on the next line ties the rect to the track.
    Image* fill = add("Fill", track->GetGameObject(), {0, 0}, {0, 0});
    fill->GetGameObject().GetComponent<RectTransform>()->Stretch();
    fill->color = {0.4f, 0.85f, 1.0f, 1.0f};
    fill->cornerRadius = 12.0f;
    Image* handle = add("Handle", track->GetGameObject(), {70, 70}, {0, 0});
    handle->cornerRadius = 35.0f;
    handle->borderWidth = 5.0f;
    handle->borderColor = {0.4f, 0.85f, 1.0f, 1.0f};
    auto* slider = track->GetGameObject().AddComponent<Slider>();
    // The slider moves rects it does not create, so the fill and the handle have to exist before
    // they are assigned.
    slider->fillRect = fill->GetGameObject().GetComponent<RectTransform>();
    slider->handleRect = handle->GetGameObject().GetComponent<RectTransform>();
    slider->SetValue(0.65f);
    Image* bar = add("Meter", inside, {600, 40}, {0, -380});
    bar->color = {0.3f, 1.0f, 0.5f, 1.0f};
    bar->cornerRadius = 20.0f;
    bar->fillMethod = Image::FillMethodEnum::Horizontal;
    bar->fillAmount = 0.4f;
    // A child of the root and not of the panel, so its position counts from the canvas centre. It
    // spans 270 to 490 across and 710 to 930 up, inside the 540 by 960 half-extents.
    Image* dial = add("Dial", root, {220, 220}, {380, 820});
    dial->color = {1.0f, 0.85f, 0.2f, 1.0f};
    dial->cornerRadius = 110.0f;
    dial->fillMethod = Image::FillMethodEnum::Radial;
    dial->fillAmount = 0.7f;
    dial->borderWidth = 8.0f;
    dial->borderColor = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The game's own fonts through the real text engine: a label's area shows ink, the area beside
// it none, in Latin and in shaped Devanagari alike.
TEST_F(GlUiTest, LabelsOfTheGameFontsDrawInkInsideTheirRectsOnly) {
    TextEngine engine;
    if (!engine.HasFonts())
        GTEST_SKIP() << "no game fonts in this build";
    InstalledLayouter installed(engine);
    struct Case {
        const char* text;
        float y;
    };
    // The labels sit 600 units apart and are 160 high, so ink of one cannot be counted for the
    // other.
    for (const Case& c : {Case{"PLAY", 300.0f}, Case{"\u0916\u0947\u0932\u0947\u0902", -300.0f}}) {
        RectTransform* rect = RectTransform::Create(rig.fixture.GetScene(), c.text, &rig.canvas->GetGameObject());
        rect->Place({0.5f, 0.5f}, {500, 160}, {0.0f, c.y});
        Text* label = rect->GetGameObject().AddComponent<Text>();
        TextStyle style;
        style.fontSize = 120.0f;
        style.alignH = TextAlignH::Center;
        style.alignV = TextAlignV::Middle;
        label->SetStyle(style);
        label->SetText(c.text);
        label->color = Color::White();
    }
    Frame();
    // Counts lit samples on a grid with a step of 6 units, which is 2 pixels here. The label's own
    // area gives 81 columns by 21 rows, 1701 samples.
    auto inkIn = [&](float y, float x0, float x1) {
        int lit = 0;
        for (float x = x0; x <= x1; x += 6.0f)
            for (float dy = -60.0f; dy <= 60.0f; dy += 6.0f)
                lit += AtCanvas(x, y + dy).r > 128.0f ? 1 : 0;
        return lit;
    };
    for (float y : {300.0f, -300.0f}) {
        // A low bar on purpose: it shows that glyphs are drawn, not that their shapes are right.
        EXPECT_GT(inkIn(y, -240.0f, 240.0f), 20) << "label at " << y;
        // The rect ends at 250, so the strip from 280 to 520 begins just beyond it and stays
        // within the canvas half-width of 540.
        EXPECT_EQ(inkIn(y, 280.0f, 520.0f), 0) << "beside the label at " << y;
    }
}

TEST(GlUiDemoTest, TheDemoOverlayDrawsItsPanelButtonsSliderAndMeters) {
    GlUiRig rig(540, 960); // half the reference
    if (!rig.window)
        GTEST_SKIP() << rig.whyNot;
    rig.AddSceneSquare(4.0f, {3.0f, 0.6f, 0.1f, 1.0f});
    BuildDemo(rig.fixture.GetScene(), rig.canvas->GetGameObject());
    rig.fixture.Step(); // the slider places its handle in its first LateUpdate
    rig.Frame();
    // BuildDemo makes nine images, so this asks for at least one quad per image on average.
    EXPECT_GT(rig.renderer->LastFrameStats().interfaceQuads, 8);
    // The first button runs from orange at its top to a darker orange below.
    const Color top = rig.AtCanvas(0, 80 + 330 + 60), bottom = rig.AtCanvas(0, 80 + 330 - 60);
    // The sample is 10 units below the top of a button 140 high. Red falls from 1.0 to 0.7 over
    // that height, giving about 0.98 here and 0.72 at the lower sample, or roughly 250 and 184.
    EXPECT_NEAR(top.r, 255.0f * 0.97f, 8.0f);
    EXPECT_LT(bottom.r, top.r - 30.0f);
    EXPECT_GT(top.r, top.b + 150.0f);
    // The handle, white, sits at 65 % of the track.
    const Color handle = rig.AtCanvas(-300 + 0.65f * 600, 80 - 260);
    // The smallest channel is tested because the fill and the track have a red far below 240, so
    // neither could pass for the handle.
    EXPECT_GT(std::min({handle.r, handle.g, handle.b}), 240.0f);
    if (const char* path = std::getenv("QUILLRUN_UI_DEMO_PNG")) {
        Result<std::string> written = WritePng(path, rig.width, rig.height, rig.image);
        EXPECT_TRUE(written) << (written ? "" : written.Error());
    }
}

TEST(GlUiEsTest, TheInterfaceShadersBuildAndDrawUnderOpenGlEs) {
    std::string whyNot;
    // Opened directly because GlUiRig asks for a window without preferring ES. It is declared
    // before the fixture so that it outlives the renderer that refers to it.
    std::unique_ptr<GlWindow> window = OpenEsTestWindow(Width, Height, whyNot);
    if (!window)
        GTEST_SKIP() << whyNot;
    SceneFixture fixture;
    fixture.GetScene().AddSystem<UiSystem>();
    auto& renderer = fixture.GetScene().AddSystem<GlRenderSystem>(*window);
    ASSERT_TRUE(renderer.IsReady());
    // This test adds no camera: the interface has to draw without one.
    auto* canvas = fixture.CreateObject("Canvas")->AddComponent<Canvas>();
    RectTransform* rect = RectTransform::Create(fixture.GetScene(), "Panel", &canvas->GetGameObject());
    rect->Place({0.5f, 0.5f}, {600, 600});
    Image* panel = rect->GetGameObject().AddComponent<Image>();
    panel->color = {0.0f, 0.4f, 0.8f, 1.0f};
    panel->cornerRadius = 50.0f;
    fixture.Step();
    const std::vector<uint8_t> pixels = window->ReadPixels();
    // The index of the middle pixel. No row flip is needed, since the panel covers 200 by 200
    // pixels around the centre.
    const size_t centre = (static_cast<size_t>(Height / 2) * Width + Width / 2) * 4;
    // Green and blue are checked, about 102 and 204. Red is zero in the panel and would look the
    // same on an empty black frame.
    EXPECT_NEAR(pixels[centre + 1], 0.4f * 255.0f, Tolerance);
    EXPECT_NEAR(pixels[centre + 2], 0.8f * 255.0f, Tolerance);
}

} // namespace
} // namespace quill
