/*
 * Turns the five record types into bytes for the local files and back, with one set of templates
 * shared by them all. Encoding walks VisitMembers and hands each name and value to an
 * NrbfClassWriter; decoding parses the bytes to an NrbfStream, views its root as the record's
 * class and walks the same VisitMembers to fill a fresh record. The member names are therefore
 * both what is written and what is looked up, so renaming one affects files already on disk. A
 * failure at any stage comes back as a failed Result carrying that stage's error text.
 */
#include "game/persistence/StoredRecords.h"

#include "game/persistence/NrbfClassView.h"
#include "game/persistence/NrbfReader.h"
#include "game/persistence/NrbfWriter.h"

namespace quill {

namespace {

template <class Record>
std::string EncodeRecord(const Record& record) {
    NrbfClassWriter writer(Record::ClassName);
    // The generic lambda passes each value with its declared type, so a float member such as
    // Volume reaches Add as a float.
    Record::VisitMembers(record, [&writer](std::string_view name, const auto& value) { writer.Add(name, value); });
    return writer.Finish();
}

// Reads one member into `field` with the view getter for its type; the first failure sticks.
class MemberReader {
public:
    explicit MemberReader(const NrbfClassView& view) : view(view) {}

    // The overload is chosen by the field's type, so a record member of a new type needs its own
    // overload here.
    void operator()(std::string_view name, int32_t& field) { Take(view.Int32(name), field); }
    void operator()(std::string_view name, float& field) { Take(view.Single(name), field); }
    void operator()(std::string_view name, std::optional<std::string>& field) { Take(view.String(name), field); }
    void operator()(std::string_view name, std::vector<int32_t>& field) { Take(view.Int32Array(name), field); }

    const std::string& Error() const { return error; }

private:
    template <class T>
    void Take(Result<T>&& value, T& field) {
        // VisitMembers cannot be stopped early, so members after a failure are still looked up but
        // their results are dropped.
        if (!error.empty())
            return;
        if (value)
            field = std::move(*value);
        else
            error = value.Error();
    }

    // Held by reference: the view must outlive the reader, as the local one in RecordFromStream
    // does.
    const NrbfClassView& view;
    std::string error;
};

template <class Record>
Result<Record> RecordFromStream(const NrbfStream& stream) {
    auto view = NrbfClassView::Root(stream, Record::ClassName);
    if (!view)
        return Result<Record>::Failure(view.Error());
    Record record;
    MemberReader reader(*view);
    Record::VisitMembers(record, reader);
    // Members read before the failure are already in the record, so it is discarded whole, not
    // returned half filled.
    if (!reader.Error().empty())
        return Result<Record>::Failure(reader.Error());
    return record;
}

template <class Record>
Result<Record> DecodeRecord(std::string_view bytes) {
    auto stream = NrbfReader::Decode(bytes);
    if (!stream)
        return Result<Record>::Failure(stream.Error());
    return RecordFromStream<Record>(*stream);
}

} // namespace

std::string PlayerData::Encode() const { return EncodeRecord(*this); }
Result<PlayerData> PlayerData::Decode(std::string_view bytes) { return DecodeRecord<PlayerData>(bytes); }
Result<PlayerData> PlayerData::FromStream(const NrbfStream& stream) { return RecordFromStream<PlayerData>(stream); }

std::string MusicData::Encode() const { return EncodeRecord(*this); }
Result<MusicData> MusicData::Decode(std::string_view bytes) { return DecodeRecord<MusicData>(bytes); }
Result<MusicData> MusicData::FromStream(const NrbfStream& stream) { return RecordFromStream<MusicData>(stream); }

std::string SFXData::Encode() const { return EncodeRecord(*this); }
Result<SFXData> SFXData::Decode(std::string_view bytes) { return DecodeRecord<SFXData>(bytes); }
Result<SFXData> SFXData::FromStream(const NrbfStream& stream) { return RecordFromStream<SFXData>(stream); }

std::string AchievementData::Encode() const { return EncodeRecord(*this); }
Result<AchievementData> AchievementData::Decode(std::string_view bytes) { return DecodeRecord<AchievementData>(bytes); }
Result<AchievementData> AchievementData::FromStream(const NrbfStream& stream) {
    return RecordFromStream<AchievementData>(stream);
}

std::string SavedGameData::Encode() const { return EncodeRecord(*this); }
Result<SavedGameData> SavedGameData::Decode(std::string_view bytes) { return DecodeRecord<SavedGameData>(bytes); }
Result<SavedGameData> SavedGameData::FromStream(const NrbfStream& stream) {
    return RecordFromStream<SavedGameData>(stream);
}

} // namespace quill
