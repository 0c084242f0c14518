// Fixed labels: filled with their upper-case texts before the first frame, skipped when their
// text is gone, and not touched again afterwards.
#include "game/screens/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/config/ScreenText.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(LocalizedTextTest, LabelsAreFilledOnceBeforeTheFirstFrame) {
    SceneFixture fixture;
    GameObject* panel = fixture.CreateObject("SettingsPanel");
    auto* header = fixture.CreateObject("Header", panel)->AddComponent<Text>();
    auto* music = fixture.CreateObject("MusicLabel", panel)->AddComponent<Text>();
    GameObject* gone = fixture.CreateObject("Gone", panel);
    auto* labels = panel->AddComponent<LocalizedText>();
    labels->LocalizedObjects = {
        {header, "settings_header"}, {gone->AddComponent<Text>(), "settings_sfx"}, {music, "settings_music"}};
    fixture.GetScene().Destroy(gone);
    fixture.Step(); // the destroyed label's entry is skipped, not a crash
    ASSERT_EQ(header->GetText(), ScreenText::Upper("settings_header"));
    EXPECT_EQ(music->GetText(), ScreenText::Upper("settings_music"));
    EXPECT_EQ(header->GetText(), "SETTINGS_HEADER") << "while no language file defines it";

    header->SetText("changed by the panel");
    panel->SetActive(false);
    panel->SetActive(true);
    fixture.Step(3);
    EXPECT_EQ(header->GetText(), "changed by the panel") << "filled once";
}

} // namespace
} // namespace quill
