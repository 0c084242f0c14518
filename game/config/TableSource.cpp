#include "game/config/TableSource.h"

#include "engine/core/Log.h"

#include <cstddef>

namespace quill {

namespace {

// Code points, not bytes, so that a short remote value in another script is judged by what an
// editor shows; continuation bytes (10xxxxxx) do not start a character.
size_t CountCharacters(std::string_view text) {
    size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            ++count;
    return count;
}

bool Accepts(RemoteTextRule rule, std::string_view remoteText) {
    switch (rule) {
    case RemoteTextRule::LongerThanTenCharacters: return CountCharacters(remoteText) > 10;
    case RemoteTextRule::NonEmpty: return !remoteText.empty();
    }
    return false;
}

} // namespace

RemoteTextRule RemoteTextRuleForKey(std::string_view key) {
    return key == "Level_Biomes" ? RemoteTextRule::NonEmpty : RemoteTextRule::LongerThanTenCharacters;
}

TableText ChooseTableText(std::string_view shippedText, std::string_view remoteText, RemoteTextRule rule) {
    if (remoteText != shippedText && Accepts(rule, remoteText))
        return {std::string(remoteText), true};
    return {std::string(shippedText), false};
}

void LogRemoteTableRejected(std::string_view key, std::string_view reason) {
    Log::Warning("Remote " + std::string(key) + " rejected: " + std::string(reason) + "; using the shipped table");
}

} // namespace quill
