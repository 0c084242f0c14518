// The accessibility choices' own file: a first run has the defaults and writes nothing; every
// change is saved at once and comes back after a restart; a file that cannot be used gives the
// defaults with one log line and is set aside; a value of the wrong type falls back alone, and
// keys this build does not know are kept.
#include "game/persistence/AccessibilitySettings.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveWriter.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace quill {
namespace {

namespace fs = std::filesystem;
using Options = AccessibilitySettings::Options;

// The data folder outlives a run: Run() rebuilds the fixture on the same folder, so what one run
// leaves for the next is what reached the disk.
class AccessibilitySettingsTest : public testing::Test {
protected:
    // gtest calls this before the members are destroyed, so pending saves finish while the folder
    // object still exists.
    void TearDown() override { SaveWriter::Flush(); }

    /// A run of the program on the test's data folder, with the settings controller alone.
    AccessibilitySettings& Run() {
        // The previous run's save has to be on disk before the new controller loads the file.
        SaveWriter::Flush();
        // Assigning alone would build the new fixture while the old one was still alive; the reset
        // ends the old run first.
        fixture.reset();
        fixture = std::make_unique<SceneFixture>(1, RemoteSettingsOptions{}, folder.Path());
        // The component belongs to the fixture, so a reference from one Run() must not be used
        // after the next.
        return *fixture->CreateObject("AccessibilitySettings")->AddComponent<AccessibilitySettings>();
    }
    fs::path File() const { return folder.Path() / "Accessibility.json"; }
    void Write(const std::string& bytes) const {
        fs::create_directories(folder.Path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Run() looks for it.
        std::ofstream(File(), std::ios::binary) << bytes;
    }
    std::string Read() const {
        SaveWriter::Flush();
        std::ifstream in(File(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int SetAside() const {
        int count = 0;
        // Counts by prefix, so whatever follows "corrupt-" may vary. The folder must exist, or the
        // iterator throws.
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            count += entry.path().filename().string().starts_with("Accessibility.json.corrupt-") ? 1 : 0;
        return count;
    }

    // Declared first so that it is destroyed last, after the fixture that works in it.
    TempFolder folder;
    std::unique_ptr<SceneFixture> fixture;
    LogCapture log;
};

TEST_F(AccessibilitySettingsTest, AFirstRunHasTheDefaultsAndWritesNothing) {
    AccessibilitySettings& settings = Run();
    EXPECT_EQ(settings.Choices(), Options{});
    // Compares addresses: Current() must give the live controller's own options, not an equal
    // copy.
    EXPECT_EQ(&AccessibilitySettings::Current(), &settings.Choices());
    EXPECT_TRUE(settings.Choices().LimitFlashes);
    EXPECT_TRUE(settings.Choices().Haptics);
    EXPECT_FALSE(settings.Choices().ReduceMotion || settings.Choices().HighContrastTrails ||
                 settings.Choices().LeftHandedLayout);
    EXPECT_TRUE(log.Lines().empty());
    // Without the flush a queued write could still be on its way and the check below would pass
    // too early.
    SaveWriter::Flush();
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(AccessibilitySettingsTest, EveryChoiceIsSavedAtOnceAndSurvivesARestart) {
    struct Case {
        const char* action;
        bool Options::*choice;
    };
    const Case cases[] = {
        {"AccessibilitySettings.ToggleReduceMotion", &Options::ReduceMotion},
        {"AccessibilitySettings.ToggleLimitFlashes", &Options::LimitFlashes},
        {"AccessibilitySettings.ToggleHighContrastTrails", &Options::HighContrastTrails},
        {"AccessibilitySettings.ToggleHaptics", &Options::Haptics},
        {"AccessibilitySettings.ToggleLeftHandedLayout", &Options::LeftHandedLayout},
    };
    for (const Case& c : cases) {
        AccessibilitySettings& settings = Run();
        const bool before = settings.Choices().*c.choice;
        int changes = 0;
        // Stays subscribed through the restarts below, so the count is checked before them.
        Subscriptions watch;
        watch.Add(AccessibilitySettings::onAccessibilityChanged, [&] { ++changes; });
        ASSERT_TRUE(ActionRegistry::Run(c.action)) << c.action;
        EXPECT_EQ(settings.Choices().*c.choice, !before) << c.action << " flips without an argument";
        // Sets the value the toggle just produced: LimitFlashes starts true, flips to false, and
        // argument 0 asks for false again, so the count stays at 1.
        ActionRegistry::Run(c.action, before ? 0 : 1);
        EXPECT_EQ(changes, 1) << c.action << ": setting the same value again is no change";

        AccessibilitySettings& restarted = Run();
        EXPECT_EQ(restarted.Choices().*c.choice, !before) << c.action;
        // Puts the default back. The next line compares the whole Options, so an action that also
        // touched another choice would show, and the next case starts from the defaults.
        ActionRegistry::Run(c.action, before ? 1 : 0);
        EXPECT_EQ(Run().Choices(), Options{}) << c.action << " back to the default, and saved so";
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AccessibilitySettingsTest, AnUnusableFileGivesTheDefaultsWithOneLineAndIsSetAside) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The garbage case passes its length, 10, because a plain C string would end at the leading
    // zero byte. The too large case is valid JSON nine bytes over MaxFileSize, so size alone can
    // reject it.
    const Case cases[] = {
        {"not JSON", "{\"reduceMotion\": tru", "not JSON"},
        {"garbage", std::string("\x00\xff\xfe binary", 10), "not JSON"},
        {"an array", "[true, false]", "not a JSON object"},
        {"too large", "{\"x\": \"" + std::string(AccessibilitySettings::MaxFileSize, 'a') + "\"}", "bytes"},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        log.Clear();
        AccessibilitySettings& settings = Run();
        EXPECT_EQ(settings.Choices(), Options{}) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("defaults"), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(fs::exists(File())) << c.name << ": set aside, so the next save loses nothing";
        settings.SetReduceMotion(true);
        EXPECT_TRUE(Run().Choices().ReduceMotion) << c.name;
        // Run() has flushed the new file, so removing it leaves just the set-aside copies for the
        // count below.
        fs::remove(File());
    }
    // One for each case: a reused name would overwrite an earlier copy and lower the count.
    EXPECT_EQ(SetAside(), 4);
}

TEST_F(AccessibilitySettingsTest, AWrongValueFallsBackAloneAndUnknownKeysAreKept) {
    Write(R"({"version": 7, "reduceMotion": true, "haptics": "yes", "leftHandedLayout": 1,
              "ghostRun": false, "future": {"a": [1, 2]}})");
    AccessibilitySettings& settings = Run();
    EXPECT_TRUE(settings.Choices().ReduceMotion);
    EXPECT_TRUE(settings.Choices().Haptics) << "the default";
    EXPECT_FALSE(settings.Choices().LeftHandedLayout) << "the default";
    ASSERT_EQ(log.Lines().size(), 1u);
    // Both keys share one line. Haptics defaults to true, which "yes" might also be taken for, so
    // this line is what shows that it was rejected.
    EXPECT_NE(log.Lines()[0].find("haptics, leftHandedLayout"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(SetAside(), 0) << "a file that is mostly right stays";

    settings.SetHighContrastTrails(true);
    const std::string saved = Read();
    EXPECT_NE(saved.find("\"ghostRun\": false"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"future\""), std::string::npos) << saved;
    // The save replaces "yes" with the value in use, which is why the reload below has nothing to
    // log.
    EXPECT_NE(saved.find("\"haptics\": true"), std::string::npos) << saved;
    log.Clear();
    const Options reread = Run().Choices();
    EXPECT_TRUE(reread.ReduceMotion && reread.HighContrastTrails && reread.Haptics);
    // The streamed Lines()[0] is evaluated only when the check fails, that is, when a line exists.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}

} // namespace
} // namespace quill
