// The effects-volume slider clicks once when the player lets go of it, not while dragging.
#include "game/screens/SFXSlider.h"

#include "engine/ui/Slider.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Presses, drags and releases a real slider in a small UI scene, while this subclass replaces the
// click sound with a counter so that the number of plays can be checked.
class CountingSFXSlider : public SFXSlider {
public:
    int clicks = 0;

private:
    void PlayClickSound() override { ++clicks; }
};

TEST(SFXSliderTest, LettingGoOfTheSliderPlaysTheClickOnce) {
    UiRig rig;
    GameObject& object = rig.AddImage("SFXVolumeSlider", {600, 60})->GetGameObject();
    auto* slider = object.AddComponent<Slider>();
    auto* sample = object.AddComponent<CountingSFXSlider>();
    rig.fixture.Step();
    const UiRect track = object.GetComponent<RectTransform>()->ScreenRect();
    // Points at 20% and 80% of the track, so a drag ending on the second should leave the value
    // near 0.8.
    const Vector2 left{track.min.x + 0.2f * track.size.x, track.Center().y};
    const Vector2 right{track.min.x + 0.8f * track.size.x, track.Center().y};

    rig.script.Press(left);
    rig.fixture.Step();
    rig.script.MoveTo(right);
    rig.fixture.Step(3);
    EXPECT_EQ(sample->clicks, 0) << "not while held";
    rig.script.Release();
    rig.fixture.Step();
    EXPECT_EQ(sample->clicks, 1);
    EXPECT_NEAR(slider->Value(), 0.8f, 1e-3f);
    // A plain tap also ends in a release, so the running total goes from 1 to 2.
    rig.TapByName("SFXVolumeSlider");
    EXPECT_EQ(sample->clicks, 2);
}

} // namespace
} // namespace quill
