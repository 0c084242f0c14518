// Fuzzes typed loading of the five records: any input loads or fails cleanly, and a record that
// loads encodes to a stream that loads back to the same bytes. Short inputs also go through the
// round-trip date parser, whose dates must survive formatting and parsing again.
#include "game/persistence/RoundTripDate.h"
#include "game/persistence/StoredRecords.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class Record>
void CheckRecord(std::string_view bytes) {
    auto record = Record::Decode(bytes);
    if (!record)
        return;
    std::string encoded = record->Encode();
    auto again = Record::Decode(encoded);
    if (!again || again->Encode() != encoded)
        std::abort();
}

void CheckDate(std::string_view text) {
    auto date = quill::RoundTripDate::Parse(text);
    if (!date)
        return;
    auto again = quill::RoundTripDate::Parse(date->ToRoundTripString());
    if (!again || !(*again == *date))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckRecord<quill::PlayerData>(bytes);
    CheckRecord<quill::MusicData>(bytes);
    CheckRecord<quill::SFXData>(bytes);
    CheckRecord<quill::AchievementData>(bytes);
    CheckRecord<quill::SavedGameData>(bytes);
    if (size <= 40)
        CheckDate(bytes);
    return 0;
}
