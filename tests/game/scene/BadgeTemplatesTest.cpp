// The badge templates: each spawns where it is asked, carries a working ActionBadge wired to its
// picture and amount, and removes itself; the heart is a real heart shape.
#include "game/scene/BadgeTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestRig.h"
#include "game/screens/ActionBadge.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Spawns badges into a small interface scene and inspects them through their ActionBadge, whose
// fields lead to the picture and the text. The first test runs one table of cases, with a new rig
// for each so that no badge carries over, and steps until the badge is gone. The second reads
// single pixels of the heart's texture without stepping, so the badge is still there while its
// texture is in use.
TEST(BadgeTemplatesTest, EachBadgeSpawnsAtItsPositionShowsItsAmountAndRemovesItself) {
    struct Case {
        ObjectTemplate badgeTemplate;
        const char* name;
        const char* amount;
        bool heart;
    };
    const Case cases[] = {
        {BadgeTemplates::VideoRewardLifeBadgeTemplate(), "VideoRewardLifeBadge", "+3", true},
        {BadgeTemplates::LoseLifeBadgeTemplate(), "LoseLifeBadge", "-1", true},
        {BadgeTemplates::UsePowerUpBadgeTemplate(), "UsePowerUpBadge", "-1", false},
    };
    for (const Case& c : cases) {
        UiRig rig;
        GameObject* container = &rig.Add("ContainerObject", {1080, 1920})->GetGameObject();
        GameObject* spawned =
            BadgeTemplates::SpawnBadge(rig.fixture.GetScene(), c.badgeTemplate, container, {-200.0f, 350.0f});
        ASSERT_NE(spawned, nullptr) << c.name;
        EXPECT_EQ(spawned->name, c.name);
        EXPECT_EQ(spawned->Parent(), container);
        const auto* badge = spawned->GetComponent<ActionBadge>();
        ASSERT_NE(badge, nullptr) << c.name;
        EXPECT_EQ(badge->LocalPosition(), Vector3(-200.0f, 350.0f, 0.0f)) << c.name;
        ASSERT_TRUE(badge->Image) << c.name;
        ASSERT_TRUE(badge->MinusOneText) << c.name;
        EXPECT_EQ(badge->MinusOneText->GetText(), c.amount) << c.name;
        // Compared both ways: the heart badges must have a texture, and the power-up badge must
        // have none when it spawns.
        EXPECT_EQ(badge->Image->sprite.texture != nullptr, c.heart) << c.name;

        // The Ref turns false once the object is destroyed, which the raw pointer could not show.
        // The wait is limited to 180.
        Ref<GameObject> object(spawned);
        ASSERT_TRUE(rig.fixture.StepUntil([&] { return !object; }, 180)) << c.name << " removes itself";
    }
}

TEST(BadgeTemplatesTest, TheHeartIsOpaqueInItsLobesAndCentreAndClearAtTheTopMiddleAndCorners) {
    UiRig rig;
    GameObject* badge = BadgeTemplates::SpawnBadge(rig.fixture.GetScene(),
                                                   BadgeTemplates::VideoRewardLifeBadgeTemplate(), rig.Root(), {});
    const SpriteTexturePtr& heart = badge->GetComponent<ActionBadge>()->Image->sprite.texture;
    ASSERT_TRUE(heart && heart->IsValid());
    auto alphaAt = [&](float u, float v) { // fractions of the image, v down from the top
        // Scaling by width - 1 puts u = 1 on the last column instead of one past it.
        const int x = static_cast<int>(u * static_cast<float>(heart->width - 1));
        const int y = static_cast<int>(v * static_cast<float>(heart->height - 1));
        // Four bytes a pixel, alpha last: in a texture 64 wide, x = 3 and y = 2 read byte (2 * 64
        // + 3) * 4 + 3 = 527.
        return heart->rgba[static_cast<size_t>(y * heart->width + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(0.5f, 0.5f), 255);
    EXPECT_EQ(alphaAt(0.28f, 0.3f), 255) << "left lobe";
    EXPECT_EQ(alphaAt(0.72f, 0.3f), 255) << "right lobe";
    EXPECT_EQ(alphaAt(0.5f, 0.8f), 255) << "above the point";
    EXPECT_EQ(alphaAt(0.5f, 0.05f), 0) << "the notch between the lobes";
    // Sampled in the same row as the notch, so the pair proves a dip between two lobes. The bound
    // of 200 leaves room for a softened edge where 255 would not.
    EXPECT_GT(alphaAt(0.25f, 0.05f), 200) << "left lobe's top, as high as the notch";
    EXPECT_GT(alphaAt(0.75f, 0.05f), 200) << "right lobe's top";
    EXPECT_EQ(alphaAt(0.0f, 0.0f), 0);
    EXPECT_EQ(alphaAt(1.0f, 0.0f), 0);
    EXPECT_EQ(alphaAt(0.05f, 0.95f), 0);
    EXPECT_EQ(alphaAt(0.95f, 0.95f), 0);
}

} // namespace
} // namespace quill
