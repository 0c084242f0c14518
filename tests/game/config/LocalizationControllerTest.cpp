/*
 * Tests how a language file is chosen, parsed into a dictionary and queried by code, and how a
 * remote value can replace that dictionary. Most tests write small files into a temporary
 * resources root, override the device language and only then add a controller, because the strings
 * are already loaded when the component has been added. The resources root and the device override
 * are shared by the whole process, so tear-down resets both. The tests near the end read the
 * shipped language files, the README and the font subset from the default root instead, and one
 * runs the command-line parser.
 */
#include "game/config/LocalizationController.h"

#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/resources/Resources.h"
#include "game/config/LevelBiomeConfig.h"
#include "game/frame/GameManager.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

#include <iterator>

#include <fstream>
#include <set>
#include <sstream>

namespace quill {
namespace {

// Two codes on purpose: dictionaries that hold only "greeting" can be told from this one by asking
// for "farewell".
constexpr const char* EnglishFile = R"({"greeting": "Hello", "farewell": "Goodbye"})";

DeviceLocale Device(SystemLanguage language, std::string culture = "") { return {language, std::move(culture)}; }

// The temporary stream is closed at the end of its statement, so the whole text is on disk when
// this returns. Binary mode keeps the bytes as given on every platform.
void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Language files in a resources root of their own, and the device language the test chose.
class LocalizationControllerTest : public testing::Test {
protected:
    // googletest builds a new fixture object for each test, so no files pass from one test to the
    // next. The member outlives TearDown, which means the root has stopped pointing here by the
    // time the folder object is destroyed.
    TempFolder resources;

    void SetUp() override { Resources::SetRoot(resources.Path()); }
    // An empty path selects the default root again, the one the shipped-file tests read. Without
    // the two resets, the next test in the process would inherit this test's folder and language.
    void TearDown() override {
        Resources::SetRoot({});
        DeviceLanguage::ClearOverride();
    }

    // Must run before the controller is added. The text is written unchecked, so a case can plant
    // broken JSON: "French" and "nope" give Localization/French.json holding just those four
    // bytes.
    void WriteLanguage(std::string_view language, std::string_view text) {
        WriteText(resources.Path() / "Localization" / (std::string(language) + ".json"), text);
    }

    // Returns the controller through Instance, not the component just added. If another controller
    // were alive, this would hand back that older one, since a second controller does not take
    // Instance over.
    static LocalizationController& AddController(SceneFixture& fixture) {
        fixture.CreateObject("LocalizationController")->AddComponent<LocalizationController>();
        return *LocalizationController::Instance;
    }
};

// Walks the fallback chain: the device language's file, then English, then no strings at all, in
// which case Get answers with the code itself. Each step down the chain logs its reason.
TEST_F(LocalizationControllerTest, TheDeviceLanguageChoosesTheFileAndEnglishStandsInForAMissingOrBrokenOne) {
    struct Case {
        const char* name;
        DeviceLocale device;
        const char* frenchFile; // null: no French file
        const char* englishFile;
        const char* greeting;    // Get("greeting") after start-up
        const char* logFragment; // in the first line logged, if any
        int lines;               // lines logged
    };
    const Case cases[] = {
        {"French file used", Device(SystemLanguage::French, "fr-FR"), R"({"greeting": "Bonjour"})", EnglishFile,
         "Bonjour", nullptr, 0},
        {"no French file", Device(SystemLanguage::French, "fr-FR"), nullptr, EnglishFile, "Hello",
         "no Localization/French; using English", 1},
        {"Hindi by culture", Device(SystemLanguage::Unknown, "hi-IN"), nullptr, EnglishFile, "Namaste", nullptr, 0},
        {"unknown language", Device(SystemLanguage::Unknown, "eo"), nullptr, EnglishFile, "Hello",
         "no Localization/Unknown; using English", 1},
        {"French not JSON", Device(SystemLanguage::French), R"({"greeting": "Bonj)", EnglishFile, "Hello",
         "Localization/French is not valid JSON at byte", 1},
        {"French not an object", Device(SystemLanguage::French), R"(["Bonjour"])", EnglishFile, "Hello",
         "Localization/French is not a JSON object; using English", 1},
        // Each broken file has its line, and one more says that no strings are left.
        {"English broken too", Device(SystemLanguage::French), "nope", "[]", "greeting",
         "Localization/French is not valid JSON", 3},
        {"English missing", Device(SystemLanguage::English, "en-GB"), nullptr, nullptr, "greeting",
         "no Localization/English", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the case before must go, or a null frenchFile would still find the French file
        // written earlier. On the first pass there is no folder yet, which remove_all accepts.
        std::filesystem::remove_all(resources.Path() / "Localization");
        Resources::SetRoot(resources.Path()); // empties the text cache between cases
        if (c.frenchFile)
            WriteLanguage("French", c.frenchFile);
        if (c.englishFile)
            WriteLanguage("English", c.englishFile);
        // Present in every case, so that only the "hi-IN" culture, and not the mere existence of
        // the file, makes the difference.
        WriteLanguage("Hindi", R"({"greeting": "Namaste"})");
        DeviceLanguage::SetOverride(c.device);
        // Scoped to one case: a controller still alive from the case before would keep Instance,
        // and the new one would be the one destroyed.
        SceneFixture fixture;
        // Has to exist before the controller, since the lines to be counted are logged while it
        // starts.
        LogCapture log;
        LocalizationController& controller = AddController(fixture);
        EXPECT_EQ(controller.Get("greeting"), c.greeting);
        // The invariant holds both ways: there is a source text exactly when there are strings.
        EXPECT_EQ(controller.localizationFile == nullptr, controller.localizedStrings.empty());
        // An assertion that ends the test, because front() below needs at least one captured line.
        ASSERT_EQ(log.Count("Localization: "), c.lines);
        if (c.logFragment) {
            EXPECT_NE(log.Lines().front().find(c.logFragment), std::string::npos) << log.Lines().front();
        }
        if (c.lines > 1) {
            EXPECT_TRUE(log.Contains("no usable language file; texts show their codes"));
        }
    }
}

// The device asks for Arabic in both rounds and only the file comes and goes. A direction taken
// from the device would pass the first round and fail the second, where English texts are shown.
TEST_F(LocalizationControllerTest, TheDirectionIsTheLoadedLanguagesNotTheDevices) {
    for (bool arabicFile : {true, false}) {
        SCOPED_TRACE(arabicFile ? "Arabic file" : "no Arabic file: English");
        std::filesystem::remove_all(resources.Path() / "Localization");
        Resources::SetRoot(resources.Path());
        WriteLanguage("English", EnglishFile);
        if (arabicFile)
            WriteLanguage("Arabic", R"({"greeting": "\u0645\u0631\u062d\u0628\u0627"})");
        DeviceLanguage::SetOverride(Device(SystemLanguage::Arabic, "ar-EG"));
        SceneFixture fixture;
        LocalizationController& controller = AddController(fixture);
        // Holds the language whose file was really used, so after a fallback it differs from the
        // device language.
        EXPECT_EQ(controller.loadedLanguage, arabicFile ? "Arabic" : "English");
        EXPECT_EQ(controller.IsRightToLeft(), arabicFile);
    }
}

TEST_F(LocalizationControllerTest, CodesThatNoStringHasComeBackUnchanged) {
    WriteLanguage("English", EnglishFile);
    DeviceLanguage::SetOverride(Device(SystemLanguage::English));
    SceneFixture fixture;
    LocalizationController& controller = AddController(fixture);
    EXPECT_EQ(controller.Get("farewell"), "Goodbye");
    EXPECT_EQ(controller.Get("help_header"), "help_header");
    EXPECT_EQ(controller.Get(""), "");
}

// Seven distinct codes, one of them repeated. Numbers and booleans become their text; the object,
// the array and the null are dropped. The repeated "a" overwrites and is not counted as skipped,
// hence 3 in the log line.
TEST_F(LocalizationControllerTest, ScalarsAreTakenAsTextAndOtherValuesAreSkippedWithOneLine) {
    WriteLanguage("English", R"({"a": "A", "n": 3, "f": 1.5, "b": true, "o": {"x": "y"}, "l": ["z"], "z": null,
                                 "a": "A again"})");
    DeviceLanguage::SetOverride(Device(SystemLanguage::English));
    SceneFixture fixture;
    LogCapture log;
    LocalizationController& controller = AddController(fixture);
    EXPECT_EQ(controller.Get("a"), "A again"); // a repeated code: the later text wins
    EXPECT_EQ(controller.Get("n"), "3");
    EXPECT_EQ(controller.Get("f"), "1.5");
    EXPECT_EQ(controller.Get("b"), "true");
    // A skipped member looks just like an absent one to callers: Get returns the code. Only the
    // log tells them apart.
    for (const char* skipped : {"o", "l", "z"})
        EXPECT_EQ(controller.Get(skipped), skipped);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Localization/English: 3 members skipped")) << log.Lines()[0];
}

TEST_F(LocalizationControllerTest, OverLongTextsTooManyMembersAndHugeFilesAreBounded) {
    using C = LocalizationController;
    // One byte over the limit, the smallest length that must be refused. It serves once as a text
    // and once as a code, since both are bounded.
    std::string tooLong(C::MaxTextBytes + 1, 'x');
    std::ostringstream many;
    many << R"({"long": ")" << tooLong << R"(", ")" << tooLong << R"(": "long code")";
    // Writes code0 to code4095 after the two long members, 4098 in all. The first 4096 end with
    // code4093, so code4094 and code4095 are ignored and 4094 strings remain.
    for (size_t i = 0; i < C::MaxMembers; ++i)
        many << ", \"code" << i << "\": \"text\"";
    many << "}";
    LogCapture log;
    // Parsing needs no controller or file; the second argument is the name that starts the log
    // message.
    Result<C::Dictionary> strings = C::ParseLocalizedStrings(many.str(), "test");
    ASSERT_TRUE(strings);
    // The two over-long members count among the first MaxMembers, so two short ones fall beyond.
    EXPECT_EQ(strings->size(), C::MaxMembers - 2);
    EXPECT_FALSE(strings->contains("long"));
    EXPECT_FALSE(strings->contains("code" + std::to_string(C::MaxMembers - 1)));
    // Skipped and ignored members are counted apart but reported together in a single line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("test: 2 members skipped")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("2 members beyond the first 4096 ignored")) << log.Lines()[0];

    // A file over the size limit is never read; English stands in.
    WriteLanguage("French", "{\"greeting\": \"" + std::string(C::MaxDocumentBytes, 'x') + "\"}");
    WriteLanguage("English", EnglishFile);
    DeviceLanguage::SetOverride(Device(SystemLanguage::French));
    SceneFixture fixture;
    // Drops the line from the parse above, leaving only what start-up logs.
    log.Clear();
    LocalizationController& controller = AddController(fixture);
    EXPECT_EQ(controller.Get("greeting"), "Hello");
    // The size limit is applied where the file is fetched, so a caller sees an oversized file as
    // null, just like a missing one.
    EXPECT_EQ(C::GetLocalizationFileForLanguage("French"), nullptr);
    EXPECT_TRUE(log.Contains("Localization/French is larger than 1048576 bytes; using English"));
    EXPECT_FALSE(C::ParseLocalizedStrings(std::string(C::MaxDocumentBytes + 1, ' '), "big"));
}

TEST_F(LocalizationControllerTest, ASecondControllerIsDestroyedAndTheFirstSurvivesSceneChanges) {
    WriteLanguage("English", EnglishFile);
    DeviceLanguage::SetOverride(Device(SystemLanguage::English));
    SceneFixture fixture;
    LocalizationController& first = AddController(fixture);
    GameObject* second = fixture.CreateObject("Another");
    // Taken before the component is added, because adding it is what dooms the object. The raw
    // pointer must not be used after the step; this reference turns false instead.
    Ref<GameObject> secondRef(second);
    second->AddComponent<LocalizationController>();
    fixture.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LocalizationController::Instance, &first);
    EXPECT_TRUE(first.GetGameObject().SurvivesSceneChange());
}

// The path carries no extension; WriteLanguage adds ".json" on disk.
TEST_F(LocalizationControllerTest, PathsAndTheSystemLanguageName) {
    EXPECT_EQ(LocalizationController::GetLocalizationFilePathForLanguage("French"), "Localization/French");
    struct Case {
        DeviceLocale device;
        const char* name;
    };
    // The culture is consulted only when the language is Unknown: "hi-IN" then gives Hindi, while
    // English with the same culture stays English. The bare "hi" is not recognised.
    for (const Case& c : {Case{Device(SystemLanguage::Unknown, "hi-IN"), "Hindi"},
                          Case{Device(SystemLanguage::Unknown, "hi"), "Unknown"},
                          Case{Device(SystemLanguage::English, "hi-IN"), "English"},
                          Case{Device(SystemLanguage::ChineseSimplified, "zh-CN"), "ChineseSimplified"}}) {
        DeviceLanguage::SetOverride(c.device);
        EXPECT_EQ(LocalizationController::GetSystemLanguage(), c.name) << c.device.cultureName;
    }
}

// The remote "Translations" value, delivered through a settings file, once the game is ready.
class RemoteTranslationsTest : public LocalizationControllerTest {
protected:
    TempFolder settings;

    // `member` is the JSON text of "Translations" in the settings document; empty: no member.
    LocalizationController& StartWithRemote(std::optional<SceneFixture>& fixture, const std::string& member) {
        // These strings are loaded first and stay in use unless the remote value is accepted, so
        // "Goodbye" marks a value that was turned down.
        WriteLanguage("English", EnglishFile);
        DeviceLanguage::SetOverride(Device(SystemLanguage::English));
        auto file = settings.Path() / "settings.json";
        // The member is pasted in as raw JSON, so a case decides its type: an object, a string, a
        // number or an array.
        WriteText(file, member.empty() ? "{}" : R"({"Translations": )" + member + "}");
        RemoteSettingsOptions options;
        // A file URL lets the settings service run its normal path without a network.
        options.url = "file://" + file.string();
        options.cacheFolder = settings.Path() / "cache";
        // The caller holds the optional because the returned reference points into this fixture's
        // scene and must not outlive it.
        fixture.emplace(1, options);
        fixture->CreateObject("GameManager")->AddComponent<GameManager>();
        LocalizationController& controller = AddController(*fixture);
        // The remote value is applied by the time the game reports Ready, so checking earlier
        // could still see English. EXPECT is used since googletest's ASSERT macros cannot appear
        // in a function that returns a value.
        EXPECT_TRUE(fixture->StepUntil(
            [] { return GameManager::Instance->GameState == GameManager::GameStateEnum::Ready; }, 2000, true));
        return controller;
    }
};

// The length rule counts characters, not bytes, and needs at least 11. Too short or absent values
// are passed over silently; long enough text that is not a JSON object costs one log line. Either
// way the strings in use stay.
TEST_F(RemoteTranslationsTest, AnObjectOfMoreThanTenCharactersReplacesEveryString) {
    struct Case {
        const char* member;
        bool replaces;
        const char* logFragment;
    };
    const Case cases[] = {
        {R"({"greeting": "Hola"})", true, nullptr},
        {R"("{\"greeting\": \"Hola\"}")", true, nullptr}, // JSON text inside a string value
        {R"({"abc":"d"})", true, nullptr},                // 11 characters
        {R"({"ab":"c"})", false, nullptr},                // 10 characters
        {R"({"éé":"ü"})", false, nullptr},                // 10 characters in 13 bytes
        {R"({})", false, nullptr},
        {"", false, nullptr},
        {"12345678901234", false, nullptr}, // not text: the service answers with the default
        {R"(["one", "two", "three"])", false, "remote Translations is not a JSON object; the strings in use are kept"},
        {R"("hello there, world")", false, "remote Translations is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        std::optional<SceneFixture> fixture;
        LogCapture log;
        LocalizationController& controller = StartWithRemote(fixture, c.member);
        // No remote object here holds "farewell", so getting the code back proves that the
        // dictionary was replaced whole and not merged with English.
        EXPECT_EQ(controller.Get("farewell"), c.replaces ? "farewell" : "Goodbye");
        EXPECT_EQ(log.Count("Localization: "), c.logFragment ? 1 : 0);
        if (c.logFragment) {
            EXPECT_TRUE(log.Contains(c.logFragment));
        }
    }
    std::optional<SceneFixture> fixture;
    LocalizationController& controller = StartWithRemote(fixture, R"({"greeting": "Hola"})");
    EXPECT_EQ(controller.Get("greeting"), "Hola");
    EXPECT_EQ(controller.localizedStrings.size(), 1u);
}

// Every shipped language file: the same codes as English, each a non-empty string, loadable
// without a log line; and the codes other parts of the game ask for by name are there.
TEST(ShippedLocalizationTest, EveryLanguageFileHasTheSameCodesAndOnlyNonEmptyTexts) {
    // There is no fixture here to set the root, so the test selects the shipped resources itself.
    Resources::SetRoot({});
    const char* languages[] = {"English", "French", "German", "Spanish", "Portuguese",
                               "Russian", "Hindi",  "Arabic", "Japanese"};
    // Returns an empty set when the file is missing or malformed, so the comparison with English
    // fails with a message and the remaining languages are still checked.
    auto codesOf = [](const char* language) {
        std::set<std::string> codes;
        auto text = LocalizationController::GetLocalizationFileForLanguage(language);
        EXPECT_NE(text, nullptr) << language;
        if (!text)
            return codes;
        // Read as plain JSON first, because the game's own parser would turn a number into text
        // and so hide a value that is not a string.
        Result<JsonDocument> document = JsonDocument::Parse(*text);
        EXPECT_TRUE(document) << language << ": " << document.Error();
        if (!document)
            return codes;
        for (const auto& [code, value] : document->Root().Members()) {
            EXPECT_TRUE(value.IsString() && !value.AsString()->empty()) << language << " " << code;
            codes.insert(code);
        }
        LogCapture log;
        EXPECT_TRUE(LocalizationController::ParseLocalizedStrings(*text, language));
        // googletest evaluates the streamed message only on failure, when there is at least one
        // line for front() to return.
        EXPECT_TRUE(log.Lines().empty()) << language << ": " << log.Lines().front();
        return codes;
    };
    // Comparing whole sets catches both a code a translation lacks and one that English does not
    // have.
    const std::set<std::string> english = codesOf("English");
    for (const char* language : languages)
        EXPECT_EQ(codesOf(language), english) << language;

    std::set<std::string> named = {"confirmation_areyousure", "help_header", "help_gameplay_header",
                                   "help_powerup_header", "levelnumber"};
    // The names of the 21 biome types, 0 to 20, double as text codes, so a new type needs a string
    // in every language file.
    for (int type = 0; type <= 20; ++type)
        named.insert(ToString(static_cast<LevelBiomeConfig::LevelBiomeTypeEnum>(type)));
    for (const std::string& code : named)
        EXPECT_TRUE(english.contains(code)) << code;

    // The panel map in the folder's README names every code.
    std::ifstream readme(Resources::Root() / "Localization" / "README.md");
    // The extra parentheses keep this from being parsed as a function declaration. An unreadable
    // README leaves the map empty, and every code is then reported.
    std::string map((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    // The backquotes make the match exact, so a code that is only part of a longer one does not
    // count.
    for (const std::string& code : english)
        EXPECT_NE(map.find("`" + code + "`"), std::string::npos) << code << " is missing from the README";
}

// A result of -1 means the options were accepted, and 2 that the value was refused.
TEST(LanguageOptionTest, TheCommandLineTakesLanguageNamesAndLocalesAndRefusesOthers) {
    struct Case {
        const char* value;
        int result;
    };
    for (Case c : {Case{"French", -1}, Case{"Hindi", -1}, Case{"pt_BR", -1}, Case{"Frnch", 2}}) {
        AppOptions options;
        // argv needs writable characters, so the literals are copied into strings that live
        // through the call.
        std::string program = "quillrun", flag = "--language", value = c.value;
        char* argv[] = {program.data(), flag.data(), value.data()};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int result = ParseCommandLine(3, argv, options);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result) << c.value;
        if (result == -1) {
            // The value is stored as typed: "pt_BR" is not turned into a language name here.
            EXPECT_EQ(options.language, c.value);
        }
    }
}

// The build cuts the CJK font down to the characters listed; one missing would show as a box.
TEST(LanguageFilesTest, EveryCjkCharacterOfTheJapaneseTextsIsInTheFontSubset) {
    auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    std::u32string subset, japanese;
    DecodeUtf8(read(Resources::Root() / "Fonts" / "cjk-subset.txt"), subset);
    DecodeUtf8(read(Resources::Root() / "Localization" / "Japanese.json"), japanese);
    // Without this stop, an unreadable subset file would report every character of the Japanese
    // texts as missing.
    ASSERT_FALSE(subset.empty());
    std::string missing;
    // The whole file is scanned, codes and punctuation included; code points below 0x2E80, such as
    // Latin letters and digits, are not checked.
    for (char32_t code : japanese)
        if (code >= 0x2E80 && subset.find(code) == std::u32string::npos)
            missing += "U+" + std::to_string(static_cast<uint32_t>(code)) + " ";
    EXPECT_EQ(missing, "") << "add them to resources/Fonts/cjk-subset.txt (tools/fonts/charset.py lists them)";
}

} // namespace
} // namespace quill
