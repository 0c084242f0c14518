// The switch: a tap anywhere on its row flips it and tells its listeners; a press released
// elsewhere, a switch that is not interactable and code setting it quietly change nothing else;
// the knob slides to the end of its state (the other end right to left) and the track takes the
// state's colour.
#include "engine/ui/Toggle.h"

#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

class ToggleRig : public UiRig {
public:
    Toggle* toggle = nullptr;
    Image* track = nullptr;
    RectTransform* area = nullptr;
    RectTransform* knob = nullptr;
    std::vector<bool> changes;

    ToggleRig() {
        GameObject& row = AddImage("Row", {800, 150})->GetGameObject();
        AddImage("Label", {600, 150}, {-100, 0}, &row)->raycastTarget = false;
        track = AddImage("Track", {150, 84}, {325, 0}, &row);
        track->raycastTarget = false;
        area = Add("KnobArea", {0, 0}, {0, 0}, &track->GetGameObject());
        area->Stretch({9, 9, 9, 9});
        knob = Add("Knob", {66, 66}, {0, 0}, &area->GetGameObject());
        toggle = row.AddComponent<Toggle>();
        toggle->knobRect = knob;
        toggle->trackGraphic = track;
        toggle->onColor = {0, 1, 0, 1};
        toggle->offColor = {0.5f, 0.5f, 0.5f, 1};
        toggle->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
        fixture.Step();
    }
    float KnobCentreX() {
        ui->Layout();
        return knob->ScreenRect().Center().x;
    }
    float AreaX(float fraction) {
        ui->Layout();
        const UiRect rect = area->ScreenRect();
        const float knobWidth = knob->ScreenRect().size.x;
        return rect.min.x + knobWidth * 0.5f + fraction * (rect.size.x - knobWidth);
    }
    void Settle() { fixture.StepSeconds(0.3); }
};

TEST(ToggleTest, ATapOnTheRowFlipsItAndTheKnobAndTrackFollow) {
    ToggleRig rig;
    EXPECT_FALSE(rig.toggle->IsOn());
    EXPECT_NEAR(rig.KnobCentreX(), rig.AreaX(0.0f), 0.5f) << "off rests at the start";
    EXPECT_EQ(rig.track->color, rig.toggle->offColor);

    rig.TapByName("Label"); // the label is part of the row
    EXPECT_EQ(rig.changes, std::vector<bool>{true});
    EXPECT_TRUE(rig.toggle->IsOn());
    EXPECT_LT(rig.toggle->KnobPosition(), 1.0f) << "the knob slides over a few frames";
    rig.Settle();
    EXPECT_NEAR(rig.KnobCentreX(), rig.AreaX(1.0f), 0.5f);
    EXPECT_EQ(rig.track->color, rig.toggle->onColor);

    rig.TapByName("Track");
    EXPECT_EQ(rig.changes, (std::vector<bool>{true, false}));
    rig.Settle();
    EXPECT_NEAR(rig.KnobCentreX(), rig.AreaX(0.0f), 0.5f);
}

TEST(ToggleTest, NothingFlipsWithoutACompleteTapOnAnInteractableSwitch) {
    ToggleRig rig;
    // Released away from the row.
    rig.script.Press(rig.CentreOf("Row"));
    rig.fixture.Step();
    rig.script.MoveTo({5.0f, 5.0f});
    rig.fixture.Step();
    rig.script.Release();
    rig.fixture.Step();
    EXPECT_FALSE(rig.toggle->IsOn());

    rig.toggle->interactable = false;
    rig.TapByName("Row");
    EXPECT_FALSE(rig.toggle->IsOn());

    // Code mirroring a setting: no listener hears it, the knob still goes.
    rig.toggle->SetIsOnWithoutNotify(true);
    rig.Settle();
    EXPECT_TRUE(rig.changes.empty());
    EXPECT_NEAR(rig.KnobCentreX(), rig.AreaX(1.0f), 0.5f);
    rig.toggle->SetIsOn(true);
    EXPECT_TRUE(rig.changes.empty()) << "no change, no notice";
    rig.toggle->SetIsOn(false);
    EXPECT_EQ(rig.changes, std::vector<bool>{false});
}

TEST(ToggleTest, RightToLeftOnIsAtTheLeftEnd) {
    ToggleRig rig;
    rig.toggle->rightToLeft = true;
    rig.fixture.Step();
    EXPECT_NEAR(rig.KnobCentreX(), rig.AreaX(1.0f), 0.5f);
    rig.toggle->SetIsOn(true);
    rig.toggle->SnapToState();
    EXPECT_NEAR(rig.KnobCentreX(), rig.AreaX(0.0f), 0.5f) << "snapped, without waiting a frame";
}

} // namespace
} // namespace quill
