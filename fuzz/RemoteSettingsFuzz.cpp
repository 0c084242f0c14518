// Fuzzes the remote settings document as a fetch or the cache delivers it: any text must be
// accepted as an object or refused with a reason, an accepted document must survive its own
// JSON text, and every table it carries goes through the game's own choice of table text, which
// always ends with a table (the remote one, or the shipped one after one rejection line).
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/ChaserAIConfigs.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/config/LevelConfigs.h"
#include "game/config/TableSource.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using quill::JsonValue;

constexpr size_t MaxDocumentBytes = 1024 * 1024; // the service's default limit

// Small tables that build, standing in for the shipped ones.
constexpr std::string_view ShippedLevels = R"([{"id": 1, "s": ["3,1"]}])";
constexpr std::string_view ShippedChaser = R"([{"id": 1, "c": "2,1,2"}])";
constexpr std::string_view ShippedBiomes =
    R"([{"l": 1, "b": "2", "t": "0,0,0,0,0,0,0,0,0,0,0", "m": "0,0,0,0,0,0,0,0"}])";
constexpr std::string_view ShippedRiver = R"([{"r": "0,0,0,0,0,0,0,0,0,0,0,0,0"}])";

int logLines = 0;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// RemoteSettings::GetJson's answer for `key` with `fallback` as the default.
std::string JsonText(JsonValue root, std::string_view key, std::string_view fallback) {
    JsonValue value = root.Get(key);
    if (value.IsString())
        return *value.AsString();
    if (value.IsObject() || value.IsArray())
        return value.Text();
    return std::string(fallback);
}

void ReadEveryMember(JsonValue root) {
    for (const auto& [name, value] : root.Members()) {
        Require(root.Get(name).IsPresent());
        (void)value.AsNumber();
        (void)value.AsInt();
        (void)value.AsBool();
        (void)value.AsString();
        (void)value.TextUnquoted();
    }
}

// The remote attempt may be rejected, with exactly one line; the shipped fallback always builds.
template <class Load>
void LoadLikeTheGame(Load&& load) {
    logLines = 0;
    auto table = load();
    Require(table.Ok());
    Require(logLines <= 1);
}

void LoadTables(JsonValue root) {
    std::string levels = JsonText(root, "Level_Configs", ShippedLevels);
    LoadLikeTheGame(
        [&] { return quill::LoadTable("Level_Configs", ShippedLevels, levels, &quill::LevelConfigs::Parse); });
    std::string chaser = JsonText(root, "ChaserAI_Configs", ShippedChaser);
    LoadLikeTheGame(
        [&] { return quill::LoadTable("ChaserAI_Configs", ShippedChaser, chaser, &quill::ChaserAIConfigs::Parse); });
    std::string biomes = JsonText(root, "Level_Biomes", ShippedBiomes);
    std::string river = JsonText(root, "Level_Biomes_River", ShippedRiver);
    LoadLikeTheGame([&] {
        return quill::LoadTablePair({"Level_Biomes", "JSON/LevelBiomes", ShippedBiomes, biomes},
                                    {"Level_Biomes_River", "JSON/LevelBiomesRiver", ShippedRiver, river},
                                    &quill::LevelBiomeConfigs::Parse);
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quill::Log::SetConsoleEnabled(false);
    quill::Log::AddSink([](quill::LogLevel, std::string_view) { ++logLines; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto document = quill::RemoteSettings::ParseDocument(text, MaxDocumentBytes);
    if (!document) {
        Require(!document.Error().empty());
        return 0;
    }
    Require(document->is_object());
    JsonValue root(&*document);
    // What the cache stores is the fetched bytes, but what getters hand out is the tree's text:
    // that text must read back as the same tree.
    auto again = quill::JsonDocument::Parse(root.Text());
    Require(again.Ok() && *again->Root().Node() == *document);
    ReadEveryMember(root);
    LoadTables(root);
    return 0;
}
