// Images as quads for the backend: shapes with room for their glow, fills that keep the right
// part of a meter, nine-sliced sprites, group alphas, and batches that break only where the
// sprite texture changes.
#include "engine/ui/Image.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill {
namespace {

// Screens of 1080 × 1920: one pixel per canvas unit, so expected pixels read as layout units.
class ImageRig : public UiRig {
public:
    UiDrawList list;
    ImageRig() : UiRig({1080.0f, 1920.0f}) {}
    const UiDrawList& Draw() {
        ui->BuildDrawList(list);
        return list;
    }
    /// The pixels the quad `index` covers.
    UiRect Quad(size_t index) const {
        const std::vector<UiVertex>& v = list.Vertices();
        return UiRect::FromMinMax(v[index * 4].position, v[index * 4 + 2].position);
    }
};

SpriteTexturePtr Picture(int width, int height) {
    auto texture = std::make_shared<SpriteTexture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(static_cast<size_t>(width * height * 4), 255);
    return texture;
}

constexpr float Margin = 1.5f; // the antialiased rim beyond a shape's edge

TEST(ImageTest, AShapeIsOneQuadWithRoomForItsGlowAndItsLooksInPixels) {
    UiRig rig; // two thirds of a pixel per unit
    Image* panel = rig.AddImage("Panel", {600, 300});
    panel->cornerRadius = 30.0f;
    panel->borderWidth = 6.0f;
    panel->glowSize = 45.0f;
    panel->color = {0.2f, 0.4f, 1.0f, 1.0f};
    UiDrawList list;
    rig.ui->BuildDrawList(list);
    ASSERT_EQ(list.QuadCount(), 1u);
    const UiVertex& corner = list.Vertices()[0];
    EXPECT_EQ(corner.halfSize, Vector2(200.0f, 100.0f));
    EXPECT_NEAR(corner.shape.x, 20.0f, 1e-4f);
    EXPECT_NEAR(corner.shape.y, 4.0f, 1e-4f);
    EXPECT_NEAR(corner.shape.z, 30.0f, 1e-4f);
    EXPECT_NEAR(corner.local.x, -200.0f - 30.0f - Margin, 1e-3f);
    EXPECT_EQ(corner.color[2], 255);
    EXPECT_EQ(corner.color[1], 102);
}

struct FillCase {
    const char* name;
    Image::FillMethodEnum method;
    int origin;
    float amount;
    Vector2 min, max; // the quad kept, in pixels; empty: nothing drawn
};

TEST(ImageTest, AFillKeepsItsFractionFromItsOrigin) {
    using Fill = Image::FillMethodEnum;
    // A 400 × 100 bar centred at (540, 960): x 340..740, y 910..1010.
    const FillCase cases[] = {
        {"none", Fill::None, 0, 0.25f, {340 - Margin, 910 - Margin}, {740 + Margin, 1010 + Margin}},
        {"a quarter from the left", Fill::Horizontal, 0, 0.25f, {340 - Margin, 910 - Margin}, {440, 1010 + Margin}},
        {"a quarter from the right", Fill::Horizontal, 1, 0.25f, {640, 910 - Margin}, {740 + Margin, 1010 + Margin}},
        {"half from the bottom", Fill::Vertical, 0, 0.5f, {340 - Margin, 910 - Margin}, {740 + Margin, 960}},
        {"a tenth from the top", Fill::Vertical, 1, 0.1f, {340 - Margin, 1000}, {740 + Margin, 1010 + Margin}},
        {"full", Fill::Horizontal, 0, 1.0f, {340 - Margin, 910 - Margin}, {740 + Margin, 1010 + Margin}},
        {"empty", Fill::Horizontal, 0, 0.0f, {0, 0}, {0, 0}},
    };
    for (const FillCase& c : cases) {
        ImageRig rig;
        Image* bar = rig.AddImage("Bar", {400, 100});
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        const UiDrawList& list = rig.Draw();
        if (c.max == c.min) {
            EXPECT_EQ(list.QuadCount(), 0u) << c.name;
            continue;
        }
        ASSERT_EQ(list.QuadCount(), 1u) << c.name;
        EXPECT_EQ(rig.Quad(0), UiRect::FromMinMax(c.min, c.max)) << c.name;
        // The shape stays the whole bar, so its rounded ends do not move with the fill.
        EXPECT_EQ(list.Vertices()[0].halfSize, Vector2(200, 50)) << c.name;
    }

    // A radial fill keeps the whole quad and leaves the sweep to the shader.
    ImageRig rig;
    Image* dial = rig.AddImage("Dial", {200, 200});
    dial->fillMethod = Image::FillMethodEnum::Radial;
    dial->fillAmount = 0.3f;
    dial->fillOrigin = 2;
    dial->fillClockwise = false;
    const UiDrawList& list = rig.Draw();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.Vertices()[0].radialFill, Vector4(0.3f, 2.0f, 0.0f, 1.0f));
}

TEST(ImageTest, ASlicedSpriteKeepsItsBordersAndStretchesItsMiddle) {
    ImageRig rig;
    Image* frame = rig.AddImage("Frame", {400, 200});
    frame->sprite.texture = Picture(64, 32);
    frame->sprite.position = {0, 0};
    frame->sprite.size = {32, 32}; // the left half of the picture
    frame->sprite.border = {8, 8, 8, 8};
    frame->type = Image::TypeEnum::Sliced;
    const UiDrawList& list = rig.Draw();
    ASSERT_EQ(list.QuadCount(), 9u);
    EXPECT_EQ(rig.Quad(0), UiRect::FromMinMax({340, 860}, {348, 868})) << "bottom-left corner";
    EXPECT_EQ(rig.Quad(4), UiRect::FromMinMax({348, 868}, {732, 1052})) << "the middle";
    EXPECT_EQ(rig.Quad(8), UiRect::FromMinMax({732, 1052}, {740, 1060})) << "top-right corner";
    // The top-left vertex of the top-right corner samples 8 texels in from the region's right edge.
    const UiVertex& topLeft = list.Vertices()[8 * 4 + 3];
    EXPECT_NEAR(topLeft.uv.x, 24.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(topLeft.uv.y, 0.0f, 1e-6f);
    EXPECT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, frame->sprite.texture);
}

TEST(ImageTest, GroupsFadeTheirSubtreeAndBatchesBreakOnlyWhereTheSpriteTextureChanges) {
    ImageRig rig;
    const SpriteTexturePtr first = Picture(4, 4), second = Picture(4, 4);
    RectTransform* panel = rig.Add("Panel", {1000, 1000});
    auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    GameObject* inside = &panel->GetGameObject();
    rig.AddImage("Shape", {100, 100}, {-300, 0}, inside);
    rig.AddImage("SpriteA", {100, 100}, {-100, 0}, inside)->sprite.texture = first;
    rig.AddImage("Shape2", {100, 100}, {100, 0}, inside);
    rig.AddImage("SpriteA2", {100, 100}, {300, 0}, inside)->sprite.texture = first;
    rig.AddImage("SpriteB", {100, 100}, {0, 300}, inside)->sprite.texture = second;
    const UiDrawList& list = rig.Draw();
    ASSERT_EQ(list.QuadCount(), 5u);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].quadCount, 4u);
    EXPECT_EQ(list.Batches()[1].texture, second);
    EXPECT_EQ(list.Vertices()[0].color[3], 128) << "half the group's alpha";
    group->alpha = 0.0f;
    EXPECT_EQ(rig.Draw().QuadCount(), 0u);
}

} // namespace
} // namespace quill
