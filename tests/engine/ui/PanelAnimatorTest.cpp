// Panels shown and hidden on game time: a fade and a scale in, a fade and a scale out ending in
// deactivation, widgets unusable while the panel leaves, and a change of mind mid-way.
#include "engine/ui/PanelAnimator.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

class PanelRig : public UiRig {
public:
    GameObject* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    int shown = 0;
    int hidden = 0;

    PanelRig() {
        panel = &AddImage("Pause", {800, 800})->GetGameObject();
        button = AddButton("Resume", clicks, {300, 120}, {0, 0}, panel);
        panel->SetActive(false);
        fixture.Step();
    }
    PanelAnimator* Animator() { return panel->GetComponent<PanelAnimator>(); }
    /// The alpha of the animator's own group.
    float Alpha() {
        float alpha = 1.0f;
        for (const auto& component : panel->Components())
            if (auto* group = dynamic_cast<CanvasGroup*>(component.get()))
                alpha *= group->alpha;
        return alpha;
    }
    float Scale() { return panel->GetTransform().LocalScale().x; }
};

TEST(PanelAnimatorTest, ShowFadesAndScalesThePanelInAndHideTakesItOutAndDeactivatesIt) {
    PanelRig rig;
    PanelAnimator::Show(rig.panel, [&] { ++rig.shown; });
    EXPECT_TRUE(rig.panel->ActiveSelf());
    EXPECT_EQ(rig.Alpha(), 0.0f);
    EXPECT_NEAR(rig.Scale(), rig.Animator()->hiddenScale, 1e-6f);
    rig.fixture.StepSeconds(rig.Animator()->duration * 0.5);
    EXPECT_GT(rig.Alpha(), 0.3f);
    EXPECT_LT(rig.Alpha(), 1.0f);
    EXPECT_GT(rig.Scale(), rig.Animator()->hiddenScale);
    rig.fixture.StepSeconds(rig.Animator()->duration);
    EXPECT_EQ(rig.Alpha(), 1.0f);
    EXPECT_EQ(rig.Scale(), 1.0f);
    EXPECT_EQ(rig.shown, 1);
    rig.TapByName("Resume");
    EXPECT_EQ(rig.clicks, 1);

    PanelAnimator::Hide(rig.panel, [&] { ++rig.hidden; });
    rig.fixture.Step();
    // Leaving, the panel still covers what is behind it but its buttons no longer work.
    rig.TapByName("Resume");
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_TRUE(rig.ui->ObjectAt(rig.CentreOf("Resume")) != nullptr);
    rig.fixture.StepSeconds(rig.Animator()->duration);
    EXPECT_FALSE(rig.panel->ActiveSelf());
    EXPECT_EQ(rig.hidden, 1);
    // Switched on plainly later, it rests as it was.
    rig.panel->SetActive(true);
    EXPECT_EQ(rig.Alpha(), 1.0f);
    EXPECT_EQ(rig.Scale(), 1.0f);
}

TEST(PanelAnimatorTest, HidingMidWayTurnsTheAnimationAroundAndInactiveParentsShowAtOnce) {
    PanelRig rig;
    PanelAnimator::Show(rig.panel);
    rig.fixture.StepSeconds(rig.Animator()->duration * 0.4);
    const float progress = rig.Animator()->Progress();
    ASSERT_GT(progress, 0.2f);
    ASSERT_LT(progress, 0.7f);
    PanelAnimator::Hide(rig.panel, [&] { ++rig.hidden; });
    EXPECT_TRUE(rig.Animator()->IsHiding());
    // Out from where it was: about the time it took to come in.
    rig.fixture.StepSeconds(rig.Animator()->duration * progress + 1.0 / 30.0);
    EXPECT_FALSE(rig.panel->ActiveSelf());
    EXPECT_EQ(rig.hidden, 1);

    // Hiding what is hidden does nothing; under an inactive parent, showing is immediate.
    PanelAnimator::Hide(rig.panel, [&] { ++rig.hidden; });
    EXPECT_EQ(rig.hidden, 1);
    rig.Root()->SetActive(false);
    PanelAnimator::Show(rig.panel, [&] { ++rig.shown; });
    EXPECT_EQ(rig.shown, 1);
    EXPECT_TRUE(rig.panel->ActiveSelf());
    rig.Root()->SetActive(true);
    EXPECT_EQ(rig.Alpha(), 1.0f);
}

} // namespace
} // namespace quill
