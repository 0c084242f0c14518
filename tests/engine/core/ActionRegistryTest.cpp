// Named actions: run by name with their argument, replaced by a later bind, and gone with the
// component that bound them.
#include "engine/core/ActionRegistry.h"

#include "engine/core/GameObject.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

class Owner : public Component {};

TEST(ActionRegistryTest, AnActionRunsByNameWithItsArgumentUntilItsOwnerIsDestroyed) {
    SceneFixture fixture;
    GameObject* object = fixture.CreateObject("Panel");
    Owner* owner = object->AddComponent<Owner>();
    // The bound lambdas write to this local vector by reference, and a run without an argument is
    // recorded as -1 through value_or. The runs below with 2, with nothing and with 1 therefore
    // leave 2, -1 and 7.
    std::vector<int32_t> seen;
    ActionRegistry::Bind(owner, "Panel.Choose",
                         [&](std::optional<int32_t> value) { seen.push_back(value.value_or(-1)); });
    ActionRegistry::Bind(owner, "Panel.Close", [&](std::optional<int32_t>) { seen.push_back(100); });

    EXPECT_TRUE(ActionRegistry::Run("Panel.Choose", 2));
    EXPECT_TRUE(ActionRegistry::Run("Panel.Choose"));
    EXPECT_FALSE(ActionRegistry::Run("Panel.Missing"));
    EXPECT_THAT(ActionRegistry::Names(), testing::ElementsAre("Panel.Choose", "Panel.Close"));

    // Binding the same name again replaces the earlier handler instead of adding to it, so the
    // next run records 7 and not its argument 1.
    ActionRegistry::Bind(owner, "Panel.Choose", [&](std::optional<int32_t>) { seen.push_back(7); });
    EXPECT_TRUE(ActionRegistry::Run("Panel.Choose", 1));
    EXPECT_THAT(seen, testing::ElementsAre(2, -1, 7));

    fixture.GetScene().Destroy(object);
    // Destroy waits for the end of the frame, so the step is needed before the owner's bindings
    // can be gone.
    fixture.Step(1);
    EXPECT_EQ(ActionRegistry::Find("Panel.Close"), nullptr);
    EXPECT_TRUE(ActionRegistry::Names().empty());
}

} // namespace
} // namespace quill
