/*
 * Fills the dictionary that text lookups read, first from a language file and later, when the game
 * state is ready, from a remote JSON object if a usable one exists. Awake tries the device's
 * language and then the default one. Each source is parsed into a separate dictionary and moved in
 * only on success, so a bad document never half-fills the strings in use. Limits on document size,
 * text size and member count bound what either source can put there.
 */
#include "game/config/LocalizationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/TableSource.h"
#include "game/frame/GameManager.h"

#include <filesystem>

namespace quill {

namespace {

constexpr const char* LogPrefix = "Localization: ";
constexpr const char* TranslationsKey = "Translations";
// The remote default: an empty object, which the more-than-10-characters rule ignores.
constexpr std::string_view NoTranslations = "{}";

// The extensions Resources tries for a text resource, in its order.
std::optional<std::filesystem::path> LocateLanguageFile(std::string_view resourcePath) {
    return Resources::Locate(resourcePath, {".json", ".txt"});
}

// A file of exactly the limit passes. A failed size query counts as not too large, which leaves it
// to the read that follows to succeed or fail.
bool IsLargerThanDocumentLimit(const std::filesystem::path& file) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size > LocalizationController::MaxDocumentBytes;
}

std::string TooLarge() {
    return " is larger than " + std::to_string(LocalizationController::MaxDocumentBytes) + " bytes";
}

// Objects, arrays and null give nothing, and the caller counts them as skipped.
std::optional<std::string> MemberText(const JsonValue& value) {
    if (value.IsString())
        return value.AsString();
    // Taken as a string: a bare number or boolean shows as it is written.
    if (value.IsNumber() || value.IsBool())
        return value.Text();
    return std::nullopt;
}

// Puts both counts on one line, with "; " between them only when both are above zero. Callers make
// sure that at least one is, or the line would end after the source.
void LogSkippedMembers(std::string_view source, size_t skipped, size_t ignored) {
    std::string line = LogPrefix + std::string(source) + ": ";
    if (skipped > 0)
        line += std::to_string(skipped) + " members skipped (not text, or a code or text over " +
                std::to_string(LocalizationController::MaxTextBytes) + " bytes)";
    if (ignored > 0)
        line += std::string(skipped > 0 ? "; " : "") + std::to_string(ignored) + " members beyond the first " +
                std::to_string(LocalizationController::MaxMembers) + " ignored";
    Log::Warning(line);
}

} // namespace

// A code without an entry comes back as its own text, so a missing translation shows up as its
// code and not as a blank.
std::string LocalizationController::Get(std::string_view code) const {
    auto found = localizedStrings.find(code);
    return found == localizedStrings.end() ? std::string(code) : found->second;
}

// The name returned becomes the last part of the language file's path, so it has to match the
// file's name. Hindi is told by its culture name when the language value is Unknown.
std::string LocalizationController::GetSystemLanguage() {
    DeviceLocale device = DeviceLanguage::Current();
    if (device.language == SystemLanguage::Unknown && device.cultureName == "hi-IN")
        return "Hindi";
    return ToString(device.language);
}

std::string LocalizationController::GetLocalizationFilePathForLanguage(std::string_view language) {
    return std::string(LocalizationFolder) + std::string(language);
}

// Null stands for a missing and for an oversized file alike; TryLoadLanguage works out which it
// was for its message.
std::shared_ptr<const std::string> LocalizationController::GetLocalizationFileForLanguage(std::string_view language) {
    std::string path = GetLocalizationFilePathForLanguage(language);
    std::optional<std::filesystem::path> file = LocateLanguageFile(path);
    // Checked before reading, so that a huge file is never read into memory.
    if (!file || IsLargerThanDocumentLimit(*file))
        return nullptr;
    return Resources::LoadSharedText(path);
}

LocalizationController::Dictionary LocalizationController::GetLocalizedStrings(const JsonValue& root,
                                                                               std::string_view source) {
    Dictionary strings;
    size_t read = 0, skipped = 0;
    for (const auto& [code, value] : root.Members()) {
        if (read == MaxMembers)
            break;
        // Skipped members count too, so the limit bounds the members examined and not just the
        // strings kept.
        ++read;
        std::optional<std::string> text = MemberText(value);
        if (!text || code.size() > MaxTextBytes || text->size() > MaxTextBytes) {
            ++skipped;
            continue;
        }
        // If a code occurs twice, the later usable text replaces the earlier one.
        strings.insert_or_assign(code, std::move(*text));
    }
    // What is left are the members past the limit, which the loop did not examine: 3 for an object
    // of MaxMembers + 3.
    size_t ignored = root.Size() - read;
    if (skipped > 0 || ignored > 0)
        LogSkippedMembers(source, skipped, ignored);
    return strings;
}

Result<LocalizationController::Dictionary> LocalizationController::ParseLocalizedStrings(std::string_view text,
                                                                                         std::string_view source) {
    using Strings = Result<Dictionary>;
    // Remote text has no file to measure, so this check before parsing is what bounds it; language
    // files were already measured on disk.
    if (text.size() > MaxDocumentBytes)
        return Strings::Failure(std::string(source) + TooLarge());
    Result<JsonDocument> document = JsonDocument::Parse(text);
    if (!document)
        return Strings::Failure(std::string(source) + " is " + document.Error());
    if (!document->Root().IsObject())
        return Strings::Failure(std::string(source) + " is not a JSON object");
    return GetLocalizedStrings(document->Root(), source);
}

void LocalizationController::Awake() {
    // Lets the loaded strings outlast the scene they were loaded in, so later scenes can look them
    // up without a reload.
    GetGameObject().SetSurvivesSceneChange(true);
    LoadLocalizedStrings();
}

void LocalizationController::OnEnable() {
    // The remote strings are not asked for until this event arrives; the file's strings serve up
    // to then.
    Listen(GameManager::onGameStateReady, &LocalizationController::OnGameStateReady);
}

void LocalizationController::LoadLocalizedStrings() {
    std::string language = GetSystemLanguage();
    if (TryLoadLanguage(language))
        return;
    // The comparison keeps the default file from being tried, and its failure logged, a second
    // time.
    if (language != DefaultLanguage && TryLoadLanguage(DefaultLanguage))
        return;
    // All three are reset together, so that no file or language stays recorded without its
    // strings.
    localizedStrings.clear();
    localizationFile = nullptr;
    loadedLanguage.clear();
    Log::Error(std::string(LogPrefix) + "no usable language file; texts show their codes");
}

bool LocalizationController::IsRightToLeftLanguage(std::string_view language) {
    // The device-language names of the scripts written right to left.
    for (std::string_view name : {"Arabic", "Hebrew", "Persian", "Urdu"})
        if (language == name)
            return true;
    return false;
}

bool LocalizationController::TryLoadLanguage(std::string_view language) {
    std::string path = GetLocalizationFilePathForLanguage(language);
    // Empty for the default language, since nothing is left to fall back on.
    const std::string fallback = language == DefaultLanguage ? "" : "; using " + std::string(DefaultLanguage);
    std::optional<std::filesystem::path> file = LocateLanguageFile(path);
    if (!file) {
        // Expected for every device language the game has no translation for.
        Log::Info(LogPrefix + ("no " + path) + fallback);
        return false;
    }
    std::shared_ptr<const std::string> text = GetLocalizationFileForLanguage(language);
    // Starts out as a failure that stands only when no text came back. The size is tested again
    // here because the null result does not say why.
    Result<Dictionary> strings = Result<Dictionary>::Failure(
        path + (IsLargerThanDocumentLimit(*file) ? TooLarge() : std::string(" could not be read")));
    if (text)
        strings = ParseLocalizedStrings(*text, path);
    if (!strings) {
        Log::Warning(LogPrefix + strings.Error() + fallback);
        return false;
    }
    // Nothing is changed before this point, so a failed attempt leaves the strings, the file and
    // the language as they were.
    localizedStrings = std::move(*strings);
    localizationFile = std::move(text);
    loadedLanguage = std::string(language);
    return true;
}

// Replaces the strings only: localizationFile and loadedLanguage go on describing the language
// file loaded earlier.
void LocalizationController::OnGameStateReady() {
    std::string remote = RemoteSettings::Current().GetJson(TranslationsKey, NoTranslations);
    // Shorter values ("{}", a stray word) keep the file's strings.
    if (!ChooseTableText(NoTranslations, remote, RemoteTextRule::LongerThanTenCharacters).fromRemote)
        return;
    Result<Dictionary> strings = ParseLocalizedStrings(remote, std::string("remote ") + TranslationsKey);
    if (!strings) {
        Log::Warning(LogPrefix + strings.Error() + "; the strings in use are kept");
        return;
    }
    // The whole dictionary goes: codes the remote object lacks show as themselves.
    localizedStrings = std::move(*strings);
}

} // namespace quill
