/*
 * Keeps one on/off choice in memory and mirrors it to a JSON file. Load must come before the first
 * change: Save starts from the document Load kept, and without it would write a file holding this
 * choice alone.
 */
#include "game/persistence/PreferencesController.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "game/persistence/StoredDataController.h"

namespace quill {

namespace {

constexpr std::string_view GhostRunKey = "GhostRun";

} // namespace

std::filesystem::path PreferencesController::FilePath() { return DataFolder::Path() / FileName; }

void PreferencesController::Awake() { Load(); }

void PreferencesController::SetGhostRun(bool on) {
    if (ghostRun == on)
        return;
    ghostRun = on;
    Save();
}

void PreferencesController::Load() {
    const std::filesystem::path path = FilePath();
    FileRead file = SaveWriter::Read(path, MaxFileSize);
    // A missing file leaves the defaults, with nothing to move aside.
    if (file.Status == FileRead::StatusEnum::NotFound)
        return;
    if (file.Status != FileRead::StatusEnum::Read) {
        StoredDataController::MoveAside(path, "preferences: " + file.Reason);
        return;
    }
    Result<JsonDocument> parsed = JsonDocument::Parse(file.Bytes);
    if (!parsed || !parsed->Root().IsObject()) {
        StoredDataController::MoveAside(path, "preferences: " + (parsed ? "it is not a JSON object" : parsed.Error()));
        return;
    }
    document = *parsed->Root().Node();
    // Without a boolean here the current value stays, while the document is already kept for the
    // next Save.
    if (std::optional<bool> on = parsed->Root().Get(GhostRunKey).AsBool())
        ghostRun = *on;
}

void PreferencesController::Save() const {
    // An existing key is replaced in its place, a new one goes to the end.
    nlohmann::ordered_json written = document;
    written[std::string(GhostRunKey)] = ghostRun;
    SaveWriter::Write(FilePath(), written.dump(4) + "\n");
}

} // namespace quill
