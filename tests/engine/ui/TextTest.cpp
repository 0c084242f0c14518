// Texts: laid out through the installed text engine into glyph quads at the rect's top-left
// corner, laid out again only when the string, the style or the rect's size changes, and drawn
// not at all while no text engine is installed.
#include "engine/ui/Text.h"

#include "engine/ui/FakeTextLayouter.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace quill {
namespace {

class TextRig : public UiRig {
public:
    Text* text = nullptr;
    UiDrawList list;
    TextRig() : UiRig({1080.0f, 1920.0f}) {
        text = Add("Title", {400, 100})->GetGameObject().AddComponent<Text>();
        TextStyle style;
        style.fontSize = 40.0f;
        text->SetStyle(style);
        text->SetText("Hello");
        text->color = {1.0f, 0.5f, 0.0f, 1.0f};
    }
    const UiDrawList& Draw() {
        ui->BuildDrawList(list);
        return list;
    }
};

TEST(TextTest, GlyphsAreDrawnFromTheRectsTopLeftWithTheAtlasOnlyWhenATextEngineIsInstalled) {
    TextRig rig;
    EXPECT_EQ(rig.Draw().QuadCount(), 0u) << "no text engine";
    FakeTextLayouter layouter;
    InstalledLayouter installed(layouter);
    const UiDrawList& list = rig.Draw();
    ASSERT_EQ(list.QuadCount(), 5u);
    EXPECT_TRUE(list.UsesGlyphAtlas());
    // The rect spans x 340..740, y 910..1010; the second glyph is 20 wide, one em below the top.
    const UiVertex& bottomLeft = list.Vertices()[4];
    EXPECT_EQ(bottomLeft.position, Vector2(360.0f, 970.0f));
    EXPECT_EQ(list.Vertices()[6].position, Vector2(380.0f, 1010.0f));
    EXPECT_EQ(bottomLeft.uv, Vector2(0.0f, 1.0f)) << "the glyph's bottom samples the atlas's last row";
    EXPECT_EQ(bottomLeft.shape.w, static_cast<float>(UiQuadMode::Glyph));
    EXPECT_EQ(bottomLeft.color[1], 128);
    layouter.atlas.signedDistance = true;
    EXPECT_EQ(rig.Draw().Vertices()[0].shape.w, static_cast<float>(UiQuadMode::GlyphDistance));
}

TEST(TextTest, TheLayoutIsMadeAgainOnlyWhenTheStringStyleOrSizeChanges) {
    TextRig rig;
    FakeTextLayouter layouter;
    InstalledLayouter installed(layouter);
    rig.Draw();
    rig.fixture.Step(3);
    rig.Draw();
    EXPECT_EQ(layouter.layouts, 1);
    rig.text->SetText("Hello");
    rig.text->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({50, 50}); // moved, same size
    rig.Draw();
    EXPECT_EQ(layouter.layouts, 1);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"string", [&] { rig.text->SetText("Goodbye"); }},
        {"style",
         [&] {
             TextStyle style = rig.text->Style();
             style.alignH = TextAlignH::Center;
             rig.text->SetStyle(style);
         }},
        {"size",
         [&] {
             rig.text->GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({500, 100});
         }},
        {"atlas resized", [&] { layouter.atlas.width = 16; }},
    };
    int expected = 1;
    for (const Change& change : changes) {
        change.apply();
        rig.Draw();
        rig.Draw();
        EXPECT_EQ(layouter.layouts, ++expected) << change.name;
    }
    EXPECT_EQ(rig.Draw().QuadCount(), 7u);
}

} // namespace
} // namespace quill
