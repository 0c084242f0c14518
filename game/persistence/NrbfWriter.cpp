#include "game/persistence/NrbfWriter.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace quill {

namespace {

using R = NrbfRecordTypeEnum;
using B = NrbfBinaryTypeEnum;
using P = NrbfPrimitiveTypeEnum;

// Ids of an ordinary stream: the root is 1, the library 2, and every string or array gets the
// next id in the order its member is met.
constexpr int32_t rootId = 1;
constexpr int32_t libraryId = 2;
constexpr int32_t firstObjectId = 3;

} // namespace

void NrbfWriter::Single(float value) { Fixed(std::bit_cast<uint32_t>(value), 4); }

void NrbfWriter::Double(double value) { Fixed(std::bit_cast<uint64_t>(value), 8); }

void NrbfWriter::Int32s(std::span<const int32_t> values) {
    if (values.empty())
        return; // an empty vector's data() may be null, which memcpy must not see
    size_t at = bytes.size();
    bytes.resize(at + 4 * values.size());
    char* out = bytes.data() + at;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, values.data(), 4 * values.size());
    } else {
        for (int32_t value : values)
            for (int i = 0; i < 4; ++i)
                *out++ = char(uint8_t(uint32_t(value) >> (8 * i)));
    }
}

void NrbfWriter::String(std::string_view text) {
    assert(text.size() <= size_t(INT32_MAX) && "LengthPrefixedString too long");
    auto length = uint32_t(text.size());
    do {
        uint8_t part = length & 0x7F;
        length >>= 7;
        Byte(length ? part | 0x80 : part);
    } while (length);
    bytes.append(text);
}

void NrbfWriter::Fixed(uint64_t value, int size) {
    char little[8];
    for (int i = 0; i < size; ++i)
        little[i] = char(uint8_t(value >> (8 * i)));
    bytes.append(little, size_t(size));
}

void NrbfClassWriter::Add(std::string_view name, int32_t value) {
    members.push_back({std::string(name), MemberKindEnum::Int32, value, 0.0f, {}, {}});
}

void NrbfClassWriter::Add(std::string_view name, float value) {
    members.push_back({std::string(name), MemberKindEnum::Single, 0, value, {}, {}});
}

void NrbfClassWriter::Add(std::string_view name, const std::optional<std::string>& value) {
    if (value)
        members.push_back({std::string(name), MemberKindEnum::String, 0, 0.0f, *value, {}});
    else
        members.push_back({std::string(name), MemberKindEnum::NullString, 0, 0.0f, {}, {}});
}

void NrbfClassWriter::Add(std::string_view name, std::span<const int32_t> values) {
    members.push_back({std::string(name), MemberKindEnum::Int32Array, 0, 0.0f, {}, {values.begin(), values.end()}});
}

std::string NrbfClassWriter::Finish() const {
    NrbfWriter out;
    size_t size = 128 + className.size() + LibraryName.size();
    for (const Member& member : members)
        size += 32 + member.name.size() + member.text.size() + 4 * member.array.size();
    out.Reserve(size);
    out.Record(R::SerializedStreamHeader);
    out.Int32(rootId);
    out.Int32(-1); // header id
    out.Int32(1);  // major version
    out.Int32(0);  // minor version
    out.Record(R::BinaryLibrary);
    out.Int32(libraryId);
    out.String(LibraryName);
    WriteClassRecord(out);
    WriteValues(out);
    out.Record(R::MessageEnd);
    return out.Take();
}

void NrbfClassWriter::WriteClassRecord(NrbfWriter& out) const {
    out.Record(R::ClassWithMembersAndTypes);
    out.Int32(rootId);
    out.String(className);
    out.Int32(int32_t(members.size()));
    for (const Member& member : members)
        out.String(member.name);
    for (const Member& member : members) {
        bool primitive = member.kind == MemberKindEnum::Int32 || member.kind == MemberKindEnum::Single;
        bool array = member.kind == MemberKindEnum::Int32Array;
        out.Byte(uint8_t(primitive ? B::Primitive : array ? B::PrimitiveArray : B::String));
    }
    for (const Member& member : members) {
        if (member.kind == MemberKindEnum::Int32 || member.kind == MemberKindEnum::Int32Array)
            out.Byte(uint8_t(P::Int32));
        else if (member.kind == MemberKindEnum::Single)
            out.Byte(uint8_t(P::Single));
    }
    out.Int32(libraryId);
}

void NrbfClassWriter::WriteValues(NrbfWriter& out) const {
    int32_t nextId = firstObjectId;
    std::vector<std::pair<int32_t, const std::vector<int32_t>*>> arrays;
    for (const Member& member : members) {
        switch (member.kind) {
        case MemberKindEnum::Int32: out.Int32(member.int32); break;
        case MemberKindEnum::Single: out.Single(member.single); break;
        case MemberKindEnum::NullString: out.Record(R::ObjectNull); break;
        case MemberKindEnum::String:
            out.Record(R::BinaryObjectString);
            out.Int32(nextId++);
            out.String(member.text);
            break;
        case MemberKindEnum::Int32Array:
            out.Record(R::MemberReference);
            out.Int32(nextId);
            arrays.emplace_back(nextId++, &member.array);
            break;
        }
    }
    for (const auto& [id, values] : arrays) {
        out.Record(R::ArraySinglePrimitive);
        out.Int32(id);
        out.Int32(int32_t(values->size()));
        out.Byte(uint8_t(P::Int32));
        out.Int32s(*values);
    }
}

} // namespace quill
