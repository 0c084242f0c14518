/*
 * Renders save data as key-ordered JSON along two routes. Dump decodes one file with NrbfReader
 * and StreamToJson lists its objects flat; Show decodes each file of a folder into its typed
 * record and RecordToJson walks the members. In the flat listing a reference is an id with a short
 * description, not the nested object, so a cycle between objects cannot cause endless recursion.
 * Both routes read under StoredDataController's size limit and share Number and Print, which keep
 * odd floats and broken text printable.
 */
#include "game/persistence/SaveViewer.h"

#include "engine/platform/DataFolder.h"
#include "game/persistence/NrbfReader.h"
#include "game/persistence/RoundTripDate.h"
#include "game/persistence/StoredDataController.h"
#include "game/persistence/StoredRecords.h"

#include <cmath>
#include <ostream>
#include <unordered_set>

namespace quill {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using P = NrbfPrimitiveTypeEnum;

// Takes `file` by value so that the bytes can be moved out instead of copied; any status but Read
// becomes a failure that names the path.
Result<std::string> BytesOf(const fs::path& path, FileRead file) {
    if (file.Status == FileRead::StatusEnum::Read)
        return std::move(file.Bytes);
    if (file.Status == FileRead::StatusEnum::NotFound)
        return Result<std::string>::Failure("cannot read " + path.string() + ": no such file");
    return Result<std::string>::Failure("cannot read " + path.string() + ": " + file.Reason);
}

Result<std::string> ReadFile(const fs::path& path) {
    return BytesOf(path, DataFolder::ReadFile(path, StoredDataController::MaxFileSize));
}

// Encodes by size: up to 7 bits take one byte, 11 bits two, 16 bits three, the rest four. 0xE9
// gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
std::string Utf8(uint32_t codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text += char(codePoint);
    } else if (codePoint < 0x800) {
        text += char(0xC0 | codePoint >> 6), text += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += char(0xE0 | codePoint >> 12), text += char(0x80 | (codePoint >> 6 & 0x3F));
        text += char(0x80 | (codePoint & 0x3F));
    } else {
        text += char(0xF0 | codePoint >> 18), text += char(0x80 | (codePoint >> 12 & 0x3F));
        text += char(0x80 | (codePoint >> 6 & 0x3F)), text += char(0x80 | (codePoint & 0x3F));
    }
    return text;
}

// JSON has no literal for NaN or infinity and the library would print null for them, so they
// become strings that stay distinct from a real null.
Json Number(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// DateTime: 62 bits of ticks and the kind in the top two bits.
Json DateTime(uint64_t bits) {
    int64_t ticks = int64_t(bits & ((uint64_t(1) << 62) - 1));
    // Two bits can only give 0 to 3, so the four entries cover every index.
    static constexpr const char* kinds[] = {"Unspecified", "Utc", "Local", "invalid"};
    Json date = {{"ticks", ticks}, {"kind", kinds[bits >> 62]}};
    // 62 bits reach about 4.6e18, beyond MaxTicks at about 3.2e18, so the range must be tested
    // before a RoundTripDate is built. Ticks past it are shown as a number without text. The text
    // has no "Z" even for a Utc date, since the kind has its own key.
    if (ticks <= RoundTripDate::MaxTicks)
        date["text"] = RoundTripDate(ticks, RoundTripDate::KindEnum::Unspecified).ToRoundTripString();
    return date;
}

// `Bits` holds the raw value, and the narrowing casts bring back the sign: low bits 0xFF read as
// SByte give -1. Unsigned types stay 64-bit unsigned, so a UInt64 above the signed range prints
// correctly.
Json Primitive(const NrbfStream& stream, const NrbfValue& value) {
    uint64_t bits = value.Bits;
    switch (value.Type) {
    case P::Boolean: return bits != 0;
    case P::Byte:
    case P::UInt16:
    case P::UInt32:
    case P::UInt64: return bits;
    case P::SByte: return int8_t(bits);
    case P::Int16: return int16_t(bits);
    case P::Int32: return value.AsInt32();
    case P::Int64: return value.AsInt64();
    case P::TimeSpan: return Json{{"timeSpanTicks", value.AsInt64()}};
    case P::Single: return Number(value.AsSingle());
    case P::Double: return Number(value.AsDouble());
    case P::Char: return Utf8(uint32_t(bits));
    // For a decimal the bits are an index into the stream's Texts, not the number itself.
    case P::Decimal: return Json{{"decimal", stream.Texts[bits]}};
    case P::DateTime: return DateTime(bits);
    default: return nullptr;
    }
}

std::string TypeName(const NrbfMemberType& type) {
    std::string name = ToString(type.BinaryType);
    if (type.BinaryType == NrbfBinaryTypeEnum::Primitive || type.BinaryType == NrbfBinaryTypeEnum::PrimitiveArray)
        name += std::string(" ") + ToString(type.Primitive);
    if (!type.ClassName.empty())
        name += " " + type.ClassName;
    return name;
}

// An array's element type: a primitive by its own name ("Int32"), anything else by its kind.
std::string ElementName(const NrbfMemberType& type) {
    return type.BinaryType == NrbfBinaryTypeEnum::Primitive ? ToString(type.Primitive) : TypeName(type);
}

Json Value(const NrbfStream& stream, const NrbfValue& value) {
    switch (value.Kind) {
    case NrbfValue::KindEnum::Null: return nullptr;
    // A run of nulls stays one entry with its count, so an array can print fewer elements than its
    // "length" says.
    case NrbfValue::KindEnum::NullRun: return Json{{"nulls", value.Bits}};
    case NrbfValue::KindEnum::Primitive: return Primitive(stream, value);
    case NrbfValue::KindEnum::Object: break;
    }
    // Only object references get here. The target is described, never expanded; its own entry in
    // the "objects" list has the contents.
    const NrbfObject& target = stream.Target(value);
    Json reference = {{"ref", value.Id}};
    if (target.Kind == NrbfObject::KindEnum::String)
        reference["string"] = target.Text;
    else if (target.Kind == NrbfObject::KindEnum::Class)
        reference["class"] = stream.LayoutOf(target).Name;
    else
        reference["array"] = ElementName(target.Element) + "[" + std::to_string(target.Length) + "]";
    return reference;
}

void AddClass(const NrbfStream& stream, const NrbfObject& object, Json& json) {
    const NrbfClassLayout& layout = stream.LayoutOf(object);
    json["class"] = layout.Name;
    if (!layout.IsSystemClass)
        json["library"] = std::string(stream.LibraryName(layout.LibraryId));
    // A ClassWithId record reuses the layout of an earlier object and carries no types itself, so
    // they are printed only with the record that brought them.
    if (object.Record != NrbfRecordTypeEnum::ClassWithId && !layout.MemberTypes.empty()) {
        Json types = Json::array();
        for (const NrbfMemberType& type : layout.MemberTypes)
            types.push_back(TypeName(type));
        json["memberTypes"] = std::move(types);
    }
    // Appended straight to the ordered object: its own insert searches the keys one by one,
    // which a class with very many members would make quadratic.
    Json members = Json::object();
    // ordered_json keeps its object in a vector, and emplace_back on it does not look for an equal
    // key. `seen` does that job with a hash lookup for each member.
    auto& entries = members.get_ref<Json::object_t&>();
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < layout.MemberNames.size(); ++i) {
        std::string name = layout.MemberNames[i];
        if (!seen.insert(name).second) { // the format allows a name twice; keep both
            // Two members named "a" at indexes 0 and 1 print as "a" and "a#1". The new name goes
            // into `seen` as well, so a later member really called "a#1" gets a suffix too.
            name += "#" + std::to_string(i);
            seen.insert(name);
        }
        // Values are matched to names by position, so the object must hold a value for each name
        // of its layout.
        entries.emplace_back(std::move(name), Value(stream, object.Values[i]));
    }
    json["members"] = std::move(members);
}

void AddArray(const NrbfStream& stream, const NrbfObject& object, Json& json) {
    json["elementType"] = ElementName(object.Element);
    json["length"] = object.Length;
    // Only a BinaryArray record spells out its shape; the other array records are one-dimensional,
    // and their length says it all.
    if (object.Record == NrbfRecordTypeEnum::BinaryArray) {
        json["arrayType"] = ToString(object.ArrayType);
        json["dimensions"] = object.Dimensions;
        if (!object.LowerBounds.empty())
            json["lowerBounds"] = object.LowerBounds;
    }
    Json elements = Json::array();
    for (const NrbfValue& element : object.Values)
        elements.push_back(Value(stream, element));
    json["elements"] = std::move(elements);
}

// Works for any record type with a ClassName and a static VisitMembers that calls back with name
// and value. The branches are `if constexpr` because each must compile only for its own member
// type. A float is widened to double, so 0.1f prints as 0.10000000149011612.
template <class Record>
Json RecordToJson(const Record& record) {
    Json members = Json::object();
    Record::VisitMembers(record, [&members](std::string_view name, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::optional<std::string>>)
            members[std::string(name)] = value ? Json(*value) : Json(nullptr);
        else if constexpr (std::is_same_v<T, float>)
            members[std::string(name)] = Number(value);
        else
            members[std::string(name)] = value;
    });
    return Json{{"record", Record::ClassName}, {"members", std::move(members)}};
}

// One file of the folder: its record, null when missing, or the reason it is unusable.
template <class Record>
Json ShowFile(const fs::path& folder, std::string_view name, std::ostream& err, bool& allGood) {
    // The name is appended as plain text with no separator added: the constant's first character,
    // which Show strips for its keys, has to supply it.
    fs::path path = folder.string() + std::string(name);
    FileRead file = DataFolder::ReadFile(path, StoredDataController::MaxFileSize);
    if (file.Status == FileRead::StatusEnum::NotFound)
        return nullptr;
    auto bytes = BytesOf(path, std::move(file));
    // A read failure is carried over into the record's Result, so read and decode errors share the
    // one report below.
    auto record = bytes ? Record::Decode(*bytes) : Result<Record>::Failure(bytes.Error());
    if (record)
        return RecordToJson(*record);
    err << path.string() << ": " << record.Error() << "\n";
    allGood = false;
    // The reason goes into the JSON as well, so `out` still gets a complete document with an entry
    // for this file.
    return Json{{"error", record.Error()}};
}

// Text that is not valid UTF-8 prints with replacement characters; the library's default handler
// would throw instead.
std::string Print(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

} // namespace

Json SaveViewer::StreamToJson(const NrbfStream& stream) {
    Json libraries = Json::array();
    for (const NrbfLibrary& library : stream.Libraries)
        libraries.push_back({{"id", library.Id}, {"name", library.Name}});
    Json objects = Json::array();
    for (const NrbfObject& object : stream.Objects) {
        // The common keys go in first and the kind's own keys follow, an order that ordered_json
        // keeps in the output.
        Json json = {{"id", object.Id}, {"offset", object.Offset}, {"record", ToString(object.Record)}};
        switch (object.Kind) {
        case NrbfObject::KindEnum::String: json["string"] = object.Text; break;
        case NrbfObject::KindEnum::Class: AddClass(stream, object, json); break;
        case NrbfObject::KindEnum::Array: AddArray(stream, object, json); break;
        }
        objects.push_back(std::move(json));
    }
    return Json{{"rootId", stream.RootId},
                {"headerId", stream.HeaderId},
                {"libraries", std::move(libraries)},
                {"objects", std::move(objects)}};
}

int SaveViewer::Dump(const fs::path& file, std::ostream& out, std::ostream& err) {
    // Nothing reaches `out` until both reading and decoding have succeeded, so a failed dump
    // leaves it empty.
    auto bytes = ReadFile(file);
    if (!bytes) {
        err << bytes.Error() << "\n";
        return ExitBadFile;
    }
    auto stream = NrbfReader::Decode(*bytes);
    if (!stream) {
        err << file.string() << ": " << stream.Error() << "\n";
        return ExitBadFile;
    }
    out << Print(StreamToJson(*stream)) << "\n";
    return ExitOk;
}

int SaveViewer::Show(const fs::path& folder, std::ostream& out, std::ostream& err) {
    // Without this test a missing folder would look like five missing files, print five nulls and
    // return ExitOk.
    if (!DataFolder::IsFolder(folder)) {
        err << "no data folder at " << folder.string() << "\n";
        return ExitBadFile;
    }
    using C = StoredDataController;
    // ShowFile only ever clears this flag, so one unusable file decides the exit code while the
    // remaining files are still shown.
    bool allGood = true;
    Json files = Json::object();
    files[std::string(C::PlayerDataFile.substr(1))] = ShowFile<PlayerData>(folder, C::PlayerDataFile, err, allGood);
    files[std::string(C::MusicDataFile.substr(1))] = ShowFile<MusicData>(folder, C::MusicDataFile, err, allGood);
    files[std::string(C::SFXDataFile.substr(1))] = ShowFile<SFXData>(folder, C::SFXDataFile, err, allGood);
    files[std::string(C::AchievementDataFile.substr(1))] =
        ShowFile<AchievementData>(folder, C::AchievementDataFile, err, allGood);
    files[std::string(C::SavedGameDataFile.substr(1))] =
        ShowFile<SavedGameData>(folder, C::SavedGameDataFile, err, allGood);
    out << Print(Json{{"folder", folder.string()}, {"files", std::move(files)}}) << "\n";
    return allGood ? ExitOk : ExitBadFile;
}

} // namespace quill
