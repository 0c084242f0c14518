#include "engine/platform/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace quill {
namespace {

using L = SystemLanguage;

TEST(DeviceLanguageTest, LocaleStringsGiveTheLanguageValueAndTheCultureName) {
    struct Case {
        const char* locale;
        L language;
        const char* culture;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", L::French, "fr-FR"},
        {"fr-FR", L::French, "fr-FR"},
        {"FR_fr", L::French, "fr-FR"},
        {"de_DE@euro", L::German, "de-DE"},
        {"en", L::English, "en"},
        {"en-US-u-ca-gregory", L::English, "en-US"},
        {"pt_BR", L::Portuguese, "pt-BR"},
        {"es-419", L::Spanish, "es-419"},
        {"ja_JP.eucJP", L::Japanese, "ja-JP"},
        {"ar_EG.UTF-8", L::Arabic, "ar-EG"},
        {"zh", L::Chinese, "zh"},
        {"zh_CN.UTF-8", L::ChineseSimplified, "zh-CN"},
        {"zh-Hans", L::ChineseSimplified, "zh-Hans"},
        {"zh_TW", L::ChineseTraditional, "zh-TW"},
        {"zh-Hant-HK", L::ChineseTraditional, "zh-Hant-HK"},
        {"nb_NO", L::Norwegian, "nb-NO"},
        {"iw_IL", L::Hebrew, "iw-IL"},
        {"sr_RS@latin", L::SerboCroatian, "sr-RS"},
        {"hi_IN.UTF-8", L::Unknown, "hi-IN"},
        {"hi", L::Unknown, "hi-IN"},
        {"eo", L::Unknown, "eo"},
        {"C", L::Unknown, ""},
        {"C.UTF-8", L::Unknown, ""},
        {"POSIX", L::Unknown, ""},
        {"", L::Unknown, ""},
        {"english", L::Unknown, ""},
        {"_FR", L::Unknown, ""},
    };
    for (const Case& c : cases) {
        DeviceLocale locale = DeviceLanguage::FromLocaleString(c.locale);
        EXPECT_EQ(locale.language, c.language) << c.locale << " gave " << ToString(locale.language);
        EXPECT_EQ(locale.cultureName, c.culture) << c.locale;
    }
}

TEST(DeviceLanguageTest, NamesAreTheValuesNamesHindiOrALocale) {
    std::set<std::string> names;
    for (int value = 0; value <= static_cast<int>(L::Unknown); ++value) {
        auto language = static_cast<L>(value);
        names.insert(ToString(language));
        std::optional<DeviceLocale> named = DeviceLanguage::FromName(ToString(language));
        ASSERT_TRUE(named) << ToString(language);
        EXPECT_EQ(named->language, language);
    }
    EXPECT_EQ(names.size(), 43u);
    EXPECT_STREQ(ToString(static_cast<L>(43)), "Unknown");

    struct Case {
        const char* name;
        std::optional<DeviceLocale> expected;
    };
    const Case cases[] = {
        {"French", DeviceLocale{L::French, "fr"}},
        {"french", DeviceLocale{L::French, "fr"}},
        {"Hindi", DeviceLocale{L::Unknown, "hi-IN"}},
        {"ChineseTraditional", DeviceLocale{L::ChineseTraditional, "zh-Hant"}},
        {"Unknown", DeviceLocale{L::Unknown, ""}},
        {"pt_BR", DeviceLocale{L::Portuguese, "pt-BR"}},
        {"Frnch", std::nullopt},
        {"C", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceLanguage::FromName(c.name), c.expected) << c.name;
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* old = std::getenv(name))
                saved[name] = old;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~LocaleEnvironment() {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::map<std::string, std::string> saved;
};

TEST(DeviceLanguageTest, DetectionPrefersTheFirstRecognisedPreferredLocaleThenTheLocaleVariables) {
    struct Case {
        std::map<std::string, std::string> environment;
        DeviceLocale expected;
    };
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, {L::German, "de-DE"}},
        // An unsupported first choice gives way to the next one the platform knows.
        {{{"LANG", "eo"}, {"LANGUAGE", "eo:fr_CA"}}, {L::French, "fr-CA"}},
        // SDL names no locale for these; the C library's precedence decides.
        {{{"LC_ALL", "ru_RU.UTF-8"}}, {L::Russian, "ru-RU"}},
        {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, {L::Japanese, "ja-JP"}},
        {{{"LANG", "C.UTF-8"}}, {L::Unknown, ""}},
        {{}, {L::Unknown, ""}},
        {{{"LANG", "hi_IN"}}, {L::Unknown, "hi-IN"}},
    };
    for (const Case& c : cases) {
        LocaleEnvironment environment(c.environment);
        DeviceLocale detected = DeviceLanguage::Detect();
        EXPECT_EQ(detected, c.expected) << ToString(detected.language) << " " << detected.cultureName;
    }
}

TEST(DeviceLanguageTest, AnOverrideStandsUntilCleared) {
    LocaleEnvironment environment(std::map<std::string, std::string>{{"LANG", "de_DE.UTF-8"}});
    DeviceLanguage::SetOverride({L::Japanese, "ja-JP"});
    EXPECT_EQ(DeviceLanguage::Current(), (DeviceLocale{L::Japanese, "ja-JP"}));
    DeviceLanguage::ClearOverride();
    EXPECT_EQ(DeviceLanguage::Current(), (DeviceLocale{L::German, "de-DE"}));
}

} // namespace
} // namespace quill
