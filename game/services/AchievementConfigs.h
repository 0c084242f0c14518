// The achievement key table: the rows of "JSON/Achievements", or of the remote "AchievementConfig"
// that replaces it, in document order. A row that cannot be used (malformed, an unknown or
// repeated key, an identifier not in the platform's form) is left out with one log line, so only
// that achievement goes unreported; a document that cannot be read at all, or that is too large,
// fails as a whole.
#pragma once

#include "engine/core/Result.h"
#include "game/services/AchievementConfig.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class AchievementConfigs {
public:
    /// The shipped table's resource and the remote key that may replace it.
    static constexpr const char* Resource = "JSON/Achievements";
    static constexpr const char* RemoteKey = "AchievementConfig";
    /// Bounds on a document: far above the shipped table (12 KB, 36 rows).
    static constexpr size_t MaxTextBytes = 256 * 1024;
    static constexpr size_t MaxRows = 256;

    std::vector<AchievementConfig> Configs;

    /// The first row whose key is `key`; null when there is none. Valid while the table lives.
    const AchievementConfig* Get(std::string_view key) const;

    /// Builds the table from an object (member values, names ignored) or array of rows. Rows
    /// that fail are left out, each with one log line naming `tableName`, the row and the
    /// fault. Fails, without logging, on bad JSON, a root that is no container, and a document
    /// over MaxTextBytes or MaxRows.
    static Result<AchievementConfigs> Parse(std::string_view jsonText, std::string_view tableName);
    /// The shipped table, replaced by `remoteText` when that is longer than 10 characters and
    /// can be read (else one log line and the shipped table). An unusable shipped table gives an
    /// empty one, with one log line.
    static AchievementConfigs Load(std::string_view shippedText, std::string_view remoteText);
};

} // namespace quill
