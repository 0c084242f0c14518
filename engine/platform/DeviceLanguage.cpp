/*
 * Works out the player's language and culture name from an override, SDL's preferred locales or
 * the environment, in that order. Locale text from each of the last two sources goes through one
 * parser, which splits it into parts, normalises their case, looks the language code up in a table
 * and rebuilds a culture name such as "zh-Hant-TW". The same table serves lookups by language name
 * and the conversion of a language to text. Hindi has no language value, so it travels as Unknown
 * with a fixed culture name, and code that tests for a known language has to check that name too.
 */
#include "engine/platform/DeviceLanguage.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace quill {

namespace {

// One row serves three lookups: by position for the name, by code when a locale is parsed, and by
// name when a language is chosen. The first code listed is also the culture used for a choice by
// name, so the order of codes matters.
struct LanguageEntry {
    SystemLanguage language;
    const char* name;
    // ISO 639 codes that mean this language, space-separated; legacy codes ("iw", "in") included
    // because older systems still report them.
    const char* codes;
};

// In the enumeration's order, so that ToString can index it.
constexpr std::array<LanguageEntry, 43> Languages{{
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he iw"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id in"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no nb nn"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro mo"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh sr hr bs"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    // Reached from "zh" with a script or region, never by code alone.
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Unknown, "Unknown", ""},
}};

// The platform has no value for Hindi; its players are recognised by this culture instead.
constexpr const char* HindiName = "Hindi";
constexpr const char* HindiCulture = "hi-IN";

// Empty means that no override is set and the language is detected.
std::optional<DeviceLocale>& Override() {
    static std::optional<DeviceLocale> locale;
    return locale;
}

// ASCII only: locale names are ASCII, and the C library's classes would follow the process locale.
bool IsLetters(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    // Empty text would pass the loop unchecked, so it is refused here.
    return !text.empty();
}

bool IsDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = LowerAscii(c);
    return lower;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

// Compares whole codes, never parts of them. For "no nb nn" and the code "nb", the first pass
// rejects "no", the second sees "nb nn" and matches. An entry without codes matches nothing, since
// the loop never starts.
bool HasCode(const LanguageEntry& entry, std::string_view code) {
    std::string_view codes = entry.codes;
    while (!codes.empty()) {
        size_t end = codes.find(' ');
        if (codes.substr(0, end) == code)
            return true;
        codes = end == std::string_view::npos ? std::string_view{} : codes.substr(end + 1);
    }
    return false;
}

// Expects the casing that ParseSubtags produces, as the comparisons are exact. The region settles
// the matter when no script is given: "zh-TW" is Traditional and "zh-SG" Simplified, while a bare
// "zh" stays plain Chinese.
SystemLanguage ChineseFor(std::string_view script, std::string_view region) {
    if (script == "Hans" || region == "CN" || region == "SG")
        return SystemLanguage::ChineseSimplified;
    if (script == "Hant" || region == "TW" || region == "HK" || region == "MO")
        return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
}

// `code` must be lower case already. Chinese is decided before the table is searched, because the
// table's "zh" row would lose the script and region.
SystemLanguage LanguageFor(std::string_view code, std::string_view script, std::string_view region) {
    if (code == "zh")
        return ChineseFor(script, region);
    for (const LanguageEntry& entry : Languages)
        if (HasCode(entry, code))
            return entry.language;
    return SystemLanguage::Unknown;
}

// The parts of a locale after its language: "_FR", "-Hant-TW", BCP 47 variants and extensions.
struct Subtags {
    std::string script; // title case, "Hant"
    std::string region; // upper case, "FR" or "419"
};

// Reads from index 1, as part 0 is the language. Parts that fit neither form, such as variants or
// empty parts from doubled separators, are skipped.
Subtags ParseSubtags(const std::vector<std::string_view>& parts) {
    Subtags subtags;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        if (part.size() == 1)
            break; // an extension ("-u-…") or private use ("-x-…"): nothing more for us
        // A script counts only before the region and only once. So "zh-hant-tw" gives "Hant" and
        // then "TW", and "es-419" gives just the region "419".
        if (part.size() == 4 && subtags.script.empty() && subtags.region.empty() && IsLetters(part)) {
            subtags.script = Lower(part);
            subtags.script[0] = UpperAscii(subtags.script[0]);
        } else if (subtags.region.empty() &&
                   ((part.size() == 2 && IsLetters(part)) || (part.size() == 3 && IsDigits(part)))) {
            subtags.region = Upper(part);
        }
    }
    return subtags;
}

// The parts are views into the caller's text, which must outlive them. "sr_RS.UTF-8@latin" becomes
// "sr" and "RS"; a trailing separator adds no empty part.
std::vector<std::string_view> SplitLocale(std::string_view locale) {
    // POSIX appends ".codeset" and "@modifier"; neither says anything about the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string_view> parts;
    while (!locale.empty()) {
        size_t end = locale.find_first_of("_-");
        parts.push_back(locale.substr(0, end));
        locale = end == std::string_view::npos ? std::string_view{} : locale.substr(end + 1);
    }
    return parts;
}

// Hindi carries the language Unknown, so its culture name is what tells it from a locale that the
// table does not know.
bool IsRecognised(const DeviceLocale& locale) {
    return locale.language != SystemLanguage::Unknown || locale.cultureName == HindiCulture;
}

// Takes the first locale in SDL's order of preference that is recognised, passing over the others.
// The list ends at an entry with a null language.
std::optional<DeviceLocale> FromSdlPreferredLocales() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales)
        return std::nullopt;
    std::optional<DeviceLocale> found;
    for (const SDL_Locale* entry = locales; entry->language && !found; ++entry) {
        std::string tag = entry->language;
        // The country is optional in SDL's entries and may be null.
        if (entry->country)
            tag += std::string("-") + entry->country;
        DeviceLocale locale = DeviceLanguage::FromLocaleString(tag);
        if (IsRecognised(locale))
            found = std::move(locale);
    }
    // The array is ours to free, once. `found` holds its own copy of the text, so it stays valid
    // afterwards.
    SDL_free(locales);
    return found;
}

// The first variable that is set and not empty decides alone: with LC_ALL="C", LANG is not
// consulted even if it names a language.
DeviceLocale FromEnvironment() {
    // The precedence of the C library's message category.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return DeviceLanguage::FromLocaleString(value);
    return {};
}

} // namespace

// A value outside the table reads as "Unknown" instead of indexing past its end.
const char* ToString(SystemLanguage language) {
    auto index = static_cast<size_t>(language);
    return index < Languages.size() ? Languages[index].name : "Unknown";
}

// Traced for "zh_TW.UTF-8": the parts are "zh" and "TW", the language is ChineseTraditional and
// the culture name "zh-TW".
DeviceLocale DeviceLanguage::FromLocaleString(std::string_view locale) {
    std::vector<std::string_view> parts = SplitLocale(locale);
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !IsLetters(parts[0]))
        return {}; // "C", "POSIX", empty or garbage: no language named
    std::string code = Lower(parts[0]);
    // Any region is dropped here, so "hi" and "hi_IN" both give the one culture name that
    // IsRecognised compares with.
    if (code == "hi")
        return {SystemLanguage::Unknown, HindiCulture};
    Subtags subtags = ParseSubtags(parts);
    // The culture starts from the code as given, not the table's first one: "nb_NO" is Norwegian
    // with the culture "nb-NO". A code outside the table keeps its culture too, with the language
    // Unknown.
    DeviceLocale result{LanguageFor(code, subtags.script, subtags.region), code};
    if (!subtags.script.empty())
        result.cultureName += "-" + subtags.script;
    if (!subtags.region.empty())
        result.cultureName += "-" + subtags.region;
    return result;
}

// Names are tried before locale text, ignoring ASCII case, so "french" and "fr_CA" are both
// accepted.
std::optional<DeviceLocale> DeviceLanguage::FromName(std::string_view nameOrLocale) {
    std::string lower = Lower(nameOrLocale);
    if (lower == Lower(HindiName))
        return DeviceLocale{SystemLanguage::Unknown, HindiCulture};
    for (const LanguageEntry& entry : Languages) {
        if (lower != Lower(entry.name))
            continue;
        // A language chosen by name gets its neutral culture ("fr"); Unknown has none.
        std::string_view codes = entry.codes;
        // Norwegian, listed as "no nb nn", gets "no". The two Chinese variants have no codes and
        // would end up with an empty culture, hence the cases below.
        std::string culture(codes.substr(0, codes.find(' ')));
        if (entry.language == SystemLanguage::ChineseSimplified)
            culture = "zh-Hans";
        else if (entry.language == SystemLanguage::ChineseTraditional)
            culture = "zh-Hant";
        return DeviceLocale{entry.language, culture};
    }
    DeviceLocale locale = FromLocaleString(nameOrLocale);
    // An empty culture name means that the text named no language. "klingon" is too long for a
    // code and is refused, while an unlisted code such as "xyz" passes with the language Unknown.
    if (locale.cultureName.empty())
        return std::nullopt;
    return locale;
}

// The environment is read only when SDL offers no recognised locale, and its result is returned
// even if the table does not know the language.
DeviceLocale DeviceLanguage::Detect() {
    if (std::optional<DeviceLocale> preferred = FromSdlPreferredLocales())
        return *preferred;
    return FromEnvironment();
}

// Nothing is cached: without an override, each call detects afresh.
DeviceLocale DeviceLanguage::Current() {
    if (const std::optional<DeviceLocale>& locale = Override())
        return *locale;
    return Detect();
}

void DeviceLanguage::SetOverride(DeviceLocale locale) { Override() = std::move(locale); }

void DeviceLanguage::ClearOverride() { Override().reset(); }

} // namespace quill
