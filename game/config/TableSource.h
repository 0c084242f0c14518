// Where a table's JSON text comes from: the shipped text resource, or its replacement from the
// remote settings service when that replacement passes the key's acceptance rule. A remote text
// that does not parse is rejected with one log line and the shipped text is used instead; a
// shipped text that does not parse is the caller's (fatal) error.
//
// Remote settings stay out of here: callers pass the text RemoteSettings::GetJson(key, shipped)
// returned, so that choosing and parsing are pure and testable.
#pragma once

#include "engine/core/Result.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quill {

/// The text a table is built from and whether it is the remote replacement.
struct TableText {
    std::string text;
    bool fromRemote = false;
};

/// When a remote table text replaces the shipped one.
enum class RemoteTextRule {
    /// More than 10 characters, so that "{}", "[]" or a stray short value keep the shipped table.
    LongerThanTenCharacters,
    /// Any non-empty text.
    NonEmpty,
};

/// The rule of a remote table key: "Level_Biomes" takes any non-empty text; every other key
/// ("Level_Configs", "ChaserAI_Configs", "Level_Biomes_River") needs more than 10 characters.
RemoteTextRule RemoteTextRuleForKey(std::string_view key);

/// The remote text when it passes `rule` and differs from the shipped one (the remote settings
/// service returns the shipped text as the default for an absent key), else the shipped text.
/// Characters are counted as UTF-8 code points.
TableText ChooseTableText(std::string_view shippedText, std::string_view remoteText, RemoteTextRule rule);

/// Logs "Remote <key> rejected: <reason>; using the shipped table".
void LogRemoteTableRejected(std::string_view key, std::string_view reason);

/// Parses `chosen` with `parse` (a callable (text, tableName) -> Result<T>, such as
/// LevelConfigs::Parse). The table name passed is empty, so faults read "row 3 (id 4): ..."
/// and the line around them names the table: when the remote text fails, "Remote <key>
/// rejected: row 3 ..." is logged and `shippedText` parsed instead; a failing shipped text is
/// returned for the caller to name its resource.
template <class Parse>
auto ParseChosenTable(std::string_view key, const TableText& chosen, std::string_view shippedText, Parse&& parse)
    -> std::invoke_result_t<Parse&, std::string_view, std::string_view> {
    if (chosen.fromRemote) {
        auto remote = parse(std::string_view(chosen.text), std::string_view());
        if (remote)
            return remote;
        LogRemoteTableRejected(key, remote.Error());
    }
    return parse(shippedText, std::string_view());
}

/// ChooseTableText by the key's rule, then ParseChosenTable: the whole choice for one table.
template <class Parse>
auto LoadTable(std::string_view key, std::string_view shippedText, std::string_view remoteText, Parse&& parse)
    -> std::invoke_result_t<Parse&, std::string_view, std::string_view> {
    TableText chosen = ChooseTableText(shippedText, remoteText, RemoteTextRuleForKey(key));
    return ParseChosenTable(key, chosen, shippedText, std::forward<Parse>(parse));
}

/// One document of a table made of two (the biome table and its river table).
struct TableDocument {
    /// The remote settings key that may replace it ("Level_Biomes").
    std::string_view key;
    /// The shipped resource's name ("JSON/LevelBiomes").
    std::string_view resource;
    std::string_view shippedText;
    /// What the remote settings service returned for `key` with `shippedText` as the default.
    std::string_view remoteText;
};

/// The same for a table of two documents read together, each with its own key and rule.
/// `parse` takes (text, pairedText, tableName, pairedTableName); faults name the document at
/// fault, by its key for the remote attempt and by its resource for the shipped one. If the
/// chosen pair fails while either text is remote, one line names the remote key(s) and both
/// shipped texts are used: one remote document may not fit the other shipped one, so the shipped
/// pair is the only combination known to belong together.
template <class Parse>
auto LoadTablePair(const TableDocument& main, const TableDocument& paired, Parse&& parse)
    -> std::invoke_result_t<Parse&, std::string_view, std::string_view, std::string_view, std::string_view> {
    TableText chosen = ChooseTableText(main.shippedText, main.remoteText, RemoteTextRuleForKey(main.key));
    TableText pairedChosen = ChooseTableText(paired.shippedText, paired.remoteText, RemoteTextRuleForKey(paired.key));
    if (chosen.fromRemote || pairedChosen.fromRemote) {
        auto remote = parse(std::string_view(chosen.text), std::string_view(pairedChosen.text), main.key, paired.key);
        if (remote)
            return remote;
        std::string keys = chosen.fromRemote ? std::string(main.key) : std::string();
        if (pairedChosen.fromRemote)
            keys += (keys.empty() ? "" : " and ") + std::string(paired.key);
        LogRemoteTableRejected(keys, remote.Error());
    }
    return parse(main.shippedText, paired.shippedText, main.resource, paired.resource);
}

} // namespace quill
