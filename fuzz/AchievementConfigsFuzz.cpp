// Fuzzes the achievement key table reader: any text must build a table or fail with a reason. A
// table that builds holds only known keys, each once, with identifiers in the platform's forms,
// and finds each row by its key.
#include "engine/core/Log.h"
#include "game/services/AchievementConfigs.h"
#include "game/services/AchievementKeys.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quill::Log::SetConsoleEnabled(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto table = quill::AchievementConfigs::Parse(text, "AchievementConfig");
    if (!table) {
        Require(!table.Error().empty());
        return 0;
    }
    Require(table->Configs.size() <= quill::AchievementConfigs::MaxRows);
    std::set<std::string> keys;
    for (const quill::AchievementConfig& row : table->Configs) {
        Require(quill::AchievementKeys::IsKnown(row.Key) && keys.insert(row.Key).second);
        Require(table->Get(row.Key) == &row);
        for (const std::string* id : {&row.easyAndroid, &row.normalAndroid, &row.hardAndroid})
            Require(quill::AchievementConfig::IsAndroidIdentifier(*id));
        for (const std::string* id : {&row.easyiOS, &row.normaliOS, &row.hardiOS})
            Require(quill::AchievementConfig::IsTextIdentifier(*id));
    }
    return 0;
}
