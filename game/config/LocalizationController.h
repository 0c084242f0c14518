// Screens: the localization controller turns text codes ("confirmation_areyousure",
// "help_header") into the player's language. At creation it picks one language file from the
// device language (English when there is none), keeps its strings for the whole run, and lets the
// remote setting "Translations" replace them all once the game is ready. Depends on the game
// frame, the engine's resources, JSON reader, remote settings and device language.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/SingleInstance.h"
#include "engine/json/Json.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quill {

class LocalizationController : public SingleInstance<LocalizationController> {
public:
    /// Text code -> text; ordered and with lookups by string_view.
    using Dictionary = std::map<std::string, std::string, std::less<>>;

    /// The language loaded when the device's has no usable file.
    static constexpr std::string_view DefaultLanguage = "English";
    /// Language names follow this in resource paths ("Localization/French").
    static constexpr std::string_view LocalizationFolder = "Localization/";

    // Bounds on outside text. The shipped files are about 10 KB with ~150 codes; these leave ample
    // room for longer languages and remote texts while keeping a broken or hostile input small.
    /// A language file or remote "Translations" text larger than this is not loaded.
    static constexpr size_t MaxDocumentBytes = 1024 * 1024;
    /// Members after this many are ignored.
    static constexpr size_t MaxMembers = 4096;
    /// A member whose code or text is longer than this (in bytes) is skipped.
    static constexpr size_t MaxTextBytes = 2048;

    /// The current strings, keyed by text code; empty until loaded (and when no file was usable).
    Dictionary localizedStrings;
    /// The language file that was loaded; null when none was usable.
    std::shared_ptr<const std::string> localizationFile;
    /// The language whose file was loaded ("English"); empty when none was usable.
    std::string loadedLanguage;

    /// The loaded language is written right to left (tracks and rows then start at the right).
    bool IsRightToLeft() const { return IsRightToLeftLanguage(loadedLanguage); }
    static bool IsRightToLeftLanguage(std::string_view language);

    /// The text for `code`, or `code` itself when no string has that code.
    std::string Get(std::string_view code) const;

    /// The device language's name ("English", "ChineseSimplified", "Unknown"), or "Hindi" for an
    /// unrecognised language with the culture "hi-IN".
    static std::string GetSystemLanguage();
    /// "Localization/" + `language`.
    static std::string GetLocalizationFilePathForLanguage(std::string_view language);
    /// The language file's text; null when there is none or it is larger than MaxDocumentBytes.
    static std::shared_ptr<const std::string> GetLocalizationFileForLanguage(std::string_view language);
    /// The members of `root` (an object) in document order as code -> text. Strings are taken as
    /// they are, numbers and booleans as their JSON text; other values and over-long members are
    /// skipped, and members beyond MaxMembers ignored, with one log line naming `source`.
    static Dictionary GetLocalizedStrings(const JsonValue& root, std::string_view source = "strings");
    /// Parses `text` (a language file or a remote value) into strings; fails with a reason when it
    /// is too large, not JSON or not a JSON object.
    static Result<Dictionary> ParseLocalizedStrings(std::string_view text, std::string_view source);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void LoadLocalizedStrings();
    /// The language's file and strings; empty with one log line when the file is missing or broken.
    bool TryLoadLanguage(std::string_view language);
    void OnGameStateReady();
};

} // namespace quill
