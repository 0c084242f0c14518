// Device language and culture: the player's preferred locale as one of the platform's language
// values (English, French, ..., ChineseSimplified, Unknown) and a culture name ("fr-FR"). Read
// from SDL's preferred locales, else from LC_ALL / LC_MESSAGES / LANG; no display is needed.
// Headless runs (--language) and tests set an override instead. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

/// The platform's device-language values, in its order.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

/// The value's name ("English", "ChineseSimplified"); "Unknown" for values out of range.
const char* ToString(SystemLanguage language);

struct DeviceLocale {
    SystemLanguage language = SystemLanguage::Unknown;
    /// Language, optional script and region joined by hyphens ("fr-FR", "zh-Hant-TW", "hi-IN");
    /// empty when the system names no language (the "C" locale).
    std::string cultureName;

    bool operator==(const DeviceLocale&) const = default;
};

class DeviceLanguage {
public:
    /// The override when one is set, else Detect().
    static DeviceLocale Current();
    /// The system's preferred locale, read afresh: the first of SDL's preferred locales whose
    /// language is recognised, else the first of LC_ALL, LC_MESSAGES, LANG that is set.
    static DeviceLocale Detect();

    /// Parses a POSIX locale ("fr_FR.UTF-8", "sr_RS@latin", "C") or a BCP 47 tag ("fr-FR",
    /// "zh-Hant-TW"). Languages the platform has no value for are Unknown with their culture;
    /// Hindi ("hi", any region) is Unknown with the culture "hi-IN".
    static DeviceLocale FromLocaleString(std::string_view locale);
    /// A language value's name ("French", "ChineseSimplified", "Unknown"), "Hindi", or a locale
    /// string as FromLocaleString takes it; names ignore case. Empty when it is none of these.
    static std::optional<DeviceLocale> FromName(std::string_view nameOrLocale);

    /// Makes Current() return `locale` until ClearOverride.
    static void SetOverride(DeviceLocale locale);
    static void ClearOverride();
};

} // namespace quill
