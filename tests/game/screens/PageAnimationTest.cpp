// The carousel's page animations, told of page selections through onSelectedItem as a carousel
// would: their timed steps, their end values and their bursts.
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PaginatedHorizontalSwipe.h"
#include "game/screens/PowerUpFillAnimation.h"
#include "game/screens/PowerUpFlagAnimation.h"
#include "game/screens/PowerUpRevealAnimation.h"
#include "game/screens/UnlockReveal.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Checks four components that each play a short animation when their own page is selected. A test
// puts one on the shared root, gives it this index, its visuals and a burst, then raises the
// selection event and samples the values as simulated time passes. Samples are taken clear of the
// moments when a step begins or ends, so that frame rounding does not decide a result. Index 2
// leaves room for a neighbour on either side, which stands for another page being selected.
constexpr int32_t Page = 2;

class Pages {
public:
    SceneFixture fixture;
    // Member initializers run in declaration order, so the fixture must stay declared above the
    // root that it creates.
    GameObject* root = fixture.CreateObject("Page");

    Image* AddImage(const char* name, Vector2 position = {0.0f, 0.0f}) {
        RectTransform* rect = RectTransform::Create(fixture.GetScene(), name, root);
        rect->SetAnchoredPosition(position);
        return rect->GetGameObject().AddComponent<Image>();
    }
    ParticleSystem* AddBurst() {
        auto* burst = fixture.CreateObject("Burst", root)->AddComponent<ParticleSystem>();
        burst->startLifetime = 100.0f; // still there when the test counts
        return burst;
    }
    // The event is static, so no carousel is needed in the scene; a listener tells its own page by
    // comparing the index.
    void Select(int32_t index) { PaginatedHorizontalSwipe::onSelectedItem.Raise(index); }
    void Seconds(double seconds) { fixture.StepSeconds(seconds); }
};

TEST(PageAnimationTest, FillsRunFromEmptyToTheirEndsAfterHalfASecondEachWithItsBurst) {
    Pages pages;
    auto* fill = pages.root->AddComponent<PowerUpFillAnimation>();
    fill->Index = Page;
    fill->Fill = pages.AddImage("Fill");
    fill->NewFill = pages.AddImage("NewFill");
    fill->VisualEffect = pages.AddBurst();

    pages.Select(Page + 1);
    pages.Seconds(0.1);
    EXPECT_FLOAT_EQ(fill->Fill->fillAmount, 1.0f) << "another page leaves it alone";
    pages.Select(Page);
    EXPECT_FLOAT_EQ(fill->Fill->fillAmount, 0.0f);
    // Samples fall at 0.45, 1.05 and 1.65 seconds after the selection: still in the half-second
    // hold, part way through the fill, and finished.
    pages.Seconds(0.45);
    EXPECT_FLOAT_EQ(fill->NewFill->fillAmount, 0.0f) << "still for half a second";
    pages.Seconds(0.6);
    EXPECT_GT(fill->Fill->fillAmount, 0.0f);
    EXPECT_LT(fill->Fill->fillAmount, PowerUpFillAnimation::FillEnd);
    EXPECT_TRUE(fill->VisualEffect->Particles().empty());
    pages.Seconds(0.6);
    EXPECT_FLOAT_EQ(fill->Fill->fillAmount, PowerUpFillAnimation::FillEnd);
    EXPECT_FLOAT_EQ(fill->NewFill->fillAmount, PowerUpFillAnimation::NewFillEnd);
    // Both fills burst through the same particle system, one burst each, and nothing was emitted
    // while they were still running.
    EXPECT_EQ(fill->VisualEffect->Particles().size(), 2u * PageAnimation::BurstParticles);
}

TEST(PageAnimationTest, TheFlagRisesIntoPlaceAndGoesBackToItsStartWhenAnotherPageIsSelected) {
    Pages pages;
    // The component is added while the root is inactive, so that its setup, which records
    // StartPos, runs on activation with FlagIcon already assigned.
    pages.root->SetActive(false);
    auto* flag = pages.root->AddComponent<PowerUpFlagAnimation>();
    flag->Index = Page;
    flag->FlagIcon = pages.AddImage("Flag", {0.0f, -80.0f});
    flag->VisualEffect = pages.AddBurst();
    pages.root->SetActive(true);
    RectTransform* rect = flag->FlagIcon->GetGameObject().GetComponent<RectTransform>();
    EXPECT_LT(Math::Distance(flag->StartPos, Vector2(0.0f, -80.0f)), 1e-4f);

    pages.Select(Page);
    pages.Seconds(1.0);
    EXPECT_GT(rect->AnchoredPosition().y, -80.0f);
    EXPECT_LT(rect->AnchoredPosition().y, 0.0f);
    pages.Seconds(0.6);
    EXPECT_LT(Math::Distance(rect->AnchoredPosition(), Vector2(0.0f, 0.0f)), 1e-4f);
    // Counted before the loop below selects the page again; with such long-lived particles, later
    // bursts would add to this number.
    EXPECT_EQ(flag->VisualEffect->Particles().size(), size_t{PageAnimation::BurstParticles});

    // Mid-rise or risen, another page puts it back, and it stays there.
    for (double risen : {0.8, 2.0}) {
        pages.Select(Page);
        pages.Seconds(risen);
        pages.Select(Page - 1);
        // The wait would expose a rise that was put back but not stopped, since it would move the
        // flag off its start again.
        pages.Seconds(1.0);
        EXPECT_LT(Math::Distance(rect->AnchoredPosition(), flag->StartPos), 1e-4f) << risen;
    }
}

TEST(PageAnimationTest, TheRevealVanishesAtOnceThenFadesBothInOverASecond) {
    Pages pages;
    auto* reveal = pages.root->AddComponent<PowerUpRevealAnimation>();
    reveal->Index = Page;
    reveal->Background = pages.AddImage("Background");
    reveal->AddIcon = pages.AddImage("AddIcon");
    reveal->VisualEffect = pages.AddBurst();

    pages.Select(Page);
    // No time has been stepped yet, so the selection handler itself must clear both alphas;
    // otherwise the finished look would flash before the fade.
    EXPECT_FLOAT_EQ(reveal->Background->tint.a, 0.0f);
    EXPECT_FLOAT_EQ(reveal->AddIcon->tint.a, 0.0f);
    // The flag is false in the hold at 0.45 seconds, true in the fade at 1.05, and false again by
    // 2.05, after the fade's end at about 1.5.
    pages.Seconds(0.45);
    EXPECT_FALSE(reveal->canAnimate);
    pages.Seconds(0.6);
    EXPECT_TRUE(reveal->canAnimate);
    EXPECT_GT(reveal->AddIcon->tint.a, 0.0f);
    EXPECT_LT(reveal->AddIcon->tint.a, 1.0f);
    pages.Seconds(1.0);
    EXPECT_FALSE(reveal->canAnimate);
    EXPECT_FLOAT_EQ(reveal->Background->tint.a, 1.0f);
    EXPECT_FLOAT_EQ(reveal->AddIcon->tint.a, 1.0f);
    EXPECT_EQ(reveal->VisualEffect->Particles().size(), size_t{PageAnimation::BurstParticles});
}

TEST(PageAnimationTest, TheUnlockShowsTheLockedLookThenSwapsItHalfASecondLater) {
    Pages pages;
    auto* unlock = pages.root->AddComponent<UnlockReveal>();
    unlock->Index = Page;
    unlock->Locked = pages.fixture.CreateObject("Locked", pages.root);
    unlock->Unlocked = pages.fixture.CreateObject("Unlocked", pages.root);
    unlock->VisualEffect = pages.AddBurst();

    pages.Select(Page);
    EXPECT_TRUE(unlock->Locked->ActiveSelf());
    EXPECT_FALSE(unlock->Unlocked->ActiveSelf());
    // A swap has no values in between, so one sample just past the half second is enough.
    pages.Seconds(0.6);
    EXPECT_FALSE(unlock->Locked->ActiveSelf());
    EXPECT_TRUE(unlock->Unlocked->ActiveSelf());
    EXPECT_EQ(unlock->VisualEffect->Particles().size(), size_t{PageAnimation::BurstParticles});
}

} // namespace
} // namespace quill
