/*
 * Holds the player's accessibility choices, answers static queries about them and keeps them in a
 * JSON file. Awake() loads the file and then registers the toggle actions. Setters and toggles
 * both go through Change() to SetChoices(), which stores, saves and then announces a real
 * difference. One key table drives both reading and writing, so the two cannot disagree on names.
 * Members the table does not know are kept in extraMembers and written back on the next save.
 */
#include "game/persistence/AccessibilitySettings.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "game/persistence/StoredDataController.h"

#include <array>

namespace quill {

namespace {

namespace fs = std::filesystem;
using Options = AccessibilitySettings::Options;

// Ties a JSON name to the option it stores through a member pointer. A new option needs an entry
// in Keys with the array size raised, and its own setter and toggle if it is to be changed like
// the others.
struct Key {
    const char* name;
    bool Options::*choice;
};

// The file's keys, in the order they are written.
constexpr std::array<Key, 5> Keys{{
    {"reduceMotion", &Options::ReduceMotion},
    {"limitFlashes", &Options::LimitFlashes},
    {"highContrastTrails", &Options::HighContrastTrails},
    {"haptics", &Options::Haptics},
    {"leftHandedLayout", &Options::LeftHandedLayout},
}};
constexpr const char* VersionKey = "version";

// Separates the members this class writes itself from those it merely carries along. The version
// key counts as known, so an old version number is not kept as an extra.
bool IsKnown(std::string_view name) {
    if (name == VersionKey)
        return true;
    for (const Key& key : Keys)
        if (name == key.name)
            return true;
    return false;
}

// Current() returns a reference to this while no instance exists, so the static queries work
// before the component is created.
const Options Defaults{};

} // namespace

// ---- The choices in force -----------------------------------------------------------------

const Options& AccessibilitySettings::Current() { return Instance ? Instance->options : Defaults; }

float AccessibilitySettings::MotionAmplitude() { return Current().ReduceMotion ? ReducedMotionAmplitude : 1.0f; }

float AccessibilitySettings::ShakeAmplitude() { return Current().ReduceMotion ? 0.0f : 1.0f; }

// Moves the start toward the end and leaves the end alone, so a calmed animation still finishes in
// the right place. With an amplitude of 0.25, a start of 10 and an end of 2 give 2 + 8 * 0.25 = 4.
Vector3 AccessibilitySettings::CalmedStart(const Vector3& start, const Vector3& end) {
    return end + (start - end) * MotionAmplitude();
}

void AccessibilitySettings::SetReduceMotion(bool on) { Change(&Options::ReduceMotion, on); }
void AccessibilitySettings::SetLimitFlashes(bool on) { Change(&Options::LimitFlashes, on); }
void AccessibilitySettings::SetHighContrastTrails(bool on) { Change(&Options::HighContrastTrails, on); }
void AccessibilitySettings::SetHaptics(bool on) { Change(&Options::Haptics, on); }
void AccessibilitySettings::SetLeftHandedLayout(bool on) { Change(&Options::LeftHandedLayout, on); }

void AccessibilitySettings::Change(bool Options::*choice, bool on) {
    // Works on a copy because SetChoices() compares against options. Changing options directly
    // would make the two equal, and nothing would be saved or announced.
    Options changed = options;
    changed.*choice = on;
    SetChoices(changed);
}

void AccessibilitySettings::SetChoices(const Options& choices) {
    // Setting a choice to the value it already has writes no file and raises no event.
    if (choices == options)
        return;
    // Save() encodes options, so the assignment precedes it; the event comes last so that
    // listeners reading Current() see the new choices.
    options = choices;
    Save();
    onAccessibilityChanged.Raise();
}

// ---- Life cycle and actions ---------------------------------------------------------------

void AccessibilitySettings::Awake() {
    // Loading precedes binding, so a toggle flips the stored choice and not the default.
    Load();
    BindActions();
}

void AccessibilitySettings::BindActions() {
    BindToggle("ToggleReduceMotion", &Options::ReduceMotion);
    BindToggle("ToggleLimitFlashes", &Options::LimitFlashes);
    BindToggle("ToggleHighContrastTrails", &Options::HighContrastTrails);
    BindToggle("ToggleHaptics", &Options::Haptics);
    BindToggle("ToggleLeftHandedLayout", &Options::LeftHandedLayout);
}

// Without an argument the action flips the choice; with one, 0 is off and anything else on (the
// panel's switches pass their state).
void AccessibilitySettings::BindToggle(const char* operation, bool Options::*choice) {
    ActionRegistry::Bind(this, std::string("AccessibilitySettings.") + operation,
                         [this, choice](std::optional<int32_t> argument) {
                             Change(choice, argument ? *argument != 0 : !(options.*choice));
                         });
}

// ---- The file -----------------------------------------------------------------------------

fs::path AccessibilitySettings::FilePath() { return fs::path(DataFolder::Path().native() + std::string(FileName)); }

// Leaves options untouched unless decoding succeeds. A missing file is normal, whereas one that
// cannot be read or decoded is handed to MoveAside with the reason.
void AccessibilitySettings::Load() {
    const fs::path path = FilePath();
    DataFolder::RemoveStaleTemporaries(path);
    FileRead file = SaveWriter::Read(path, MaxFileSize);
    if (file.Status == FileRead::StatusEnum::NotFound)
        return; // a first run: the defaults hold
    if (file.Status != FileRead::StatusEnum::Read) {
        StoredDataController::MoveAside(path, file.Reason + "; the accessibility choices are the defaults");
        return;
    }
    std::string warning;
    std::optional<Options> read = Decode(file.Bytes, warning, extraMembers);
    if (!read) {
        StoredDataController::MoveAside(path, warning + "; the accessibility choices are the defaults");
        return;
    }
    // A warning alongside a result means that only some values were unusable: the others are
    // adopted, and the file stays where it is.
    options = *read;
    if (!warning.empty())
        Log::Warning(path.string() + ": " + warning);
}

void AccessibilitySettings::Save() { StoredDataController::SaveData(FilePath(), Encode(options, extraMembers)); }

// The ordered JSON type keeps insertion order, so the file lists the version, then the table's
// keys, then the carried extras.
std::string AccessibilitySettings::Encode(const Options& choices, std::string_view extra) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root[VersionKey] = FileVersion;
    for (const Key& key : Keys)
        root[key.name] = choices.*(key.choice);
    // Extras that do not parse to an object are dropped. The IsKnown() test keeps an extra from
    // overwriting a current choice.
    if (!extra.empty())
        if (auto parsed = JsonDocument::Parse(extra); parsed && parsed->Root().IsObject())
            for (const auto& [name, value] : parsed->Root().Members())
                if (!IsKnown(name))
                    root[name] = *value.Node();
    return root.dump(2) + "\n";
}

// Returns nothing only when the text is not a JSON object. Both outputs are cleared first, so a
// failed call leaves no extras from an earlier one.
std::optional<Options> AccessibilitySettings::Decode(std::string_view text, std::string& warning, std::string& extra) {
    warning.clear();
    extra.clear();
    Result<JsonDocument> document = JsonDocument::Parse(text);
    if (!document) {
        warning = "not JSON: " + document.Error();
        return std::nullopt;
    }
    const JsonValue root = document->Root();
    if (!root.IsObject()) {
        warning = "not a JSON object";
        return std::nullopt;
    }
    // Starts from the defaults, so an absent key or an unusable value simply leaves its default
    // standing.
    Options read;
    std::string wrong;
    for (const Key& key : Keys) {
        const JsonValue value = root.Get(key.name);
        if (!value.IsPresent())
            continue;
        // Unusable keys are collected in table order: if haptics and limitFlashes both fail, the
        // warning names "limitFlashes, haptics".
        if (std::optional<bool> on = value.AsBool())
            read.*(key.choice) = *on;
        else
            wrong += std::string(wrong.empty() ? "" : ", ") + key.name;
    }
    if (!wrong.empty())
        warning = "not true or false: " + wrong + "; using the default";
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();
    for (const auto& [name, value] : root.Members())
        if (!IsKnown(name))
            unknown[name] = *value.Node();
    // Kept as text, so it does not depend on the parsed document, which ends with this call. With
    // no unknown members it stays empty, and Encode() skips it.
    if (!unknown.empty())
        extra = unknown.dump();
    return read;
}

} // namespace quill
