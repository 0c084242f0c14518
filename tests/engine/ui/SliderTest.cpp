// The slider: pressed or dragged anywhere along it, it follows the pointer within its range, moves
// its fill and handle, tells its listeners each change, and tells them (and the IEndDragHandlers
// on its object) once when the press ends.
#include "engine/ui/Slider.h"

#include "engine/ui/UiPointer.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

class EndDragCounter : public Component, public IEndDragHandler {
public:
    int ends = 0;
    void OnEndDrag() override { ++ends; }
};

class SliderRig : public UiRig {
public:
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    EndDragCounter* endDrags = nullptr;
    std::vector<float> changes;
    int listenerEnds = 0;

    SliderRig() {
        GameObject& object = AddImage("Volume", {600, 60})->GetGameObject(); // the track catches the pointer
        slider = object.AddComponent<Slider>();
        endDrags = object.AddComponent<EndDragCounter>();
        fill = Add("Fill", {0, 0}, {0, 0}, &object);
        fill->Stretch();
        handle = Add("Handle", {40, 80}, {0, 0}, &object);
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float value) { changes.push_back(value); });
        slider->onEndDrag.AddListener([this] { ++listenerEnds; });
        fixture.Step();
    }
    /// The screen point at `fraction` along the slider.
    Vector2 At(float fraction) {
        const UiRect track = slider->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        return {track.min.x + fraction * track.size.x, track.Center().y};
    }
};

TEST(SliderTest, ADragMovesTheValueFillAndHandleAndItsEndIsToldOnce) {
    SliderRig rig;
    rig.Drag(rig.At(0.25f), rig.At(0.75f));
    ASSERT_FALSE(rig.changes.empty());
    EXPECT_NEAR(rig.changes.front(), 0.25f, 1e-3f) << "the press itself sets the value";
    EXPECT_NEAR(rig.slider->Value(), 0.75f, 1e-3f);
    for (size_t i = 1; i < rig.changes.size(); ++i)
        EXPECT_GT(rig.changes[i], rig.changes[i - 1]);
    EXPECT_EQ(rig.listenerEnds, 1);
    EXPECT_EQ(rig.endDrags->ends, 1);
    EXPECT_FALSE(rig.slider->IsDragging());
    EXPECT_NEAR(rig.fill->AnchorMax().x, 0.75f, 1e-3f);
    EXPECT_NEAR(rig.handle->AnchorMin().x, 0.75f, 1e-3f);
    EXPECT_NEAR(rig.handle->ScreenRect().Center().x, rig.At(0.75f).x, 0.5f);

    // Beyond the ends the value stays in range; a tap is a drag too.
    rig.Drag(rig.At(0.5f), rig.At(1.4f));
    EXPECT_EQ(rig.slider->Value(), 1.0f);
    rig.Tap(rig.At(0.02f));
    EXPECT_NEAR(rig.slider->Value(), 0.02f, 1e-3f);
    EXPECT_EQ(rig.endDrags->ends, 3);
}

TEST(SliderTest, RightToLeftTheMinimumIsAtTheRightAndTheFillGrowsFromThere) {
    SliderRig rig;
    rig.slider->rightToLeft = true;
    rig.Drag(rig.At(0.9f), rig.At(0.3f));
    EXPECT_NEAR(rig.slider->Value(), 0.7f, 1e-3f);
    rig.fixture.Step();
    EXPECT_NEAR(rig.fill->AnchorMin().x, 0.3f, 1e-3f);
    EXPECT_EQ(rig.fill->AnchorMax().x, 1.0f);
    EXPECT_NEAR(rig.handle->ScreenRect().Center().x, rig.At(0.3f).x, 0.5f);
}

TEST(SliderTest, ValuesSetFromCodeAreClampedSnappedAndNotifiedOnlyWhenTheyChange) {
    SliderRig rig;
    rig.slider->minValue = 1.0f;
    rig.slider->maxValue = 5.0f;
    rig.slider->SetValue(9.0f);
    rig.slider->SetValue(5.0f); // no change: no notification
    rig.slider->SetValueWithoutNotify(2.0f);
    rig.slider->wholeNumbers = true;
    rig.slider->SetValue(3.4f);
    EXPECT_EQ(rig.changes, (std::vector<float>{5.0f, 3.0f}));
    EXPECT_NEAR(rig.slider->NormalizedValue(), 0.5f, 1e-6f);
    rig.fixture.Step();
    EXPECT_NEAR(rig.fill->AnchorMax().x, 0.5f, 1e-6f);

    rig.slider->interactable = false;
    rig.Drag(rig.At(0.1f), rig.At(0.9f));
    EXPECT_EQ(rig.slider->Value(), 3.0f);
    EXPECT_EQ(rig.endDrags->ends, 0);
}

} // namespace
} // namespace quill
