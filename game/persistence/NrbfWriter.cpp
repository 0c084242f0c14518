/*
 * Encodes a class and its members into one complete stream held in a single string. Each Add call
 * only records a view of its value; nothing is encoded until Finish, which reserves the buffer,
 * writes the header and library, then walks the members again and again: names, type bytes, extra
 * type bytes, inline values, and last the int arrays. These walks pass nothing to each other, so
 * they agree only because they visit the members in the same order and count ids from the same
 * start.
 */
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
    // Taken after resize, which may move the buffer.
    char* out = bytes.data() + at;
    // The stream is little-endian, so a little-endian machine copies the block as it lies in
    // memory; others split each value, lowest byte first.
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
    // Seven bits go out per byte, lowest group first, with the high bit set while more follow: 300
    // leaves 0x2C and then 2, written as 0xAC 0x02. The test comes last so that an empty text
    // still writes its one zero byte.
    do {
        uint8_t part = length & 0x7F;
        length >>= 7;
        Byte(length ? part | 0x80 : part);
    } while (length);
    bytes.append(text);
}

// Writes the low `size` bytes of the value, lowest first; `size` is at most 8, the length of the
// buffer.
void NrbfWriter::Fixed(uint64_t value, int size) {
    char little[8];
    for (int i = 0; i < size; ++i)
        little[i] = char(uint8_t(value >> (8 * i)));
    bytes.append(little, size_t(size));
}

void NrbfClassWriter::Push(const Member& member) {
    assert(count < MaxMembers && "NrbfClassWriter: too many members");
    members[count++] = member;
}

void NrbfClassWriter::Add(std::string_view name, int32_t value) {
    Push({name, MemberKindEnum::Int32, value, 0.0f, {}, {}});
}

void NrbfClassWriter::Add(std::string_view name, float value) {
    Push({name, MemberKindEnum::Single, 0, value, {}, {}});
}

void NrbfClassWriter::Add(std::string_view name, const std::optional<std::string>& value) {
    // An empty string is still a String and takes an id; only an absent one becomes a null, which
    // takes none.
    if (value)
        Push({name, MemberKindEnum::String, 0, 0.0f, *value, {}});
    else
        Push({name, MemberKindEnum::NullString, 0, 0.0f, {}, {}});
}

void NrbfClassWriter::Add(std::string_view name, std::span<const int32_t> values) {
    Push({name, MemberKindEnum::Int32Array, 0, 0.0f, {}, values});
}

std::string NrbfClassWriter::Finish() const {
    NrbfWriter out;
    // Enough for every record and length prefix, so the stream is one allocation.
    size_t size = 128 + className.size() + LibraryName.size();
    // The 32 covers a member's fixed costs. The dearest is an array: up to 5 bytes of name prefix,
    // 2 type bytes, 5 for the reference and 10 before the elements, 22 in all.
    for (const Member& member : Members())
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
    out.Int32(int32_t(count));
    for (const Member& member : Members())
        out.String(member.name);
    for (const Member& member : Members()) {
        bool primitive = member.kind == MemberKindEnum::Int32 || member.kind == MemberKindEnum::Single;
        bool array = member.kind == MemberKindEnum::Int32Array;
        out.Byte(uint8_t(primitive ? B::Primitive : array ? B::PrimitiveArray : B::String));
    }
    // Only primitives and primitive arrays have this second byte, so strings, null or not, add
    // nothing here.
    for (const Member& member : Members()) {
        if (member.kind == MemberKindEnum::Int32 || member.kind == MemberKindEnum::Int32Array)
            out.Byte(uint8_t(P::Int32));
        else if (member.kind == MemberKindEnum::Single)
            out.Byte(uint8_t(P::Single));
    }
    out.Int32(libraryId);
}

void NrbfClassWriter::WriteValues(NrbfWriter& out) const {
    int32_t nextId = firstObjectId;
    // The arrays follow the class record in the order they were referenced, with the ids the
    // references gave them: the next ids after the strings and arrays met before.
    for (const Member& member : Members()) {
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
            out.Int32(nextId++);
            break;
        }
    }
    // Counts the ids afresh and must step exactly as the first walk did. For String, Int32Array,
    // NullString, Int32Array the first walk gave 3, 4, none, 5; here the string skips 3 and the
    // arrays take 4 and 5.
    nextId = firstObjectId;
    for (const Member& member : Members()) {
        if (member.kind == MemberKindEnum::String)
            ++nextId;
        if (member.kind != MemberKindEnum::Int32Array)
            continue;
        out.Record(R::ArraySinglePrimitive);
        out.Int32(nextId++);
        // An empty array still needs its record, with length 0, because a reference to its id is
        // already written.
        out.Int32(int32_t(member.array.size()));
        out.Byte(uint8_t(P::Int32));
        out.Int32s(member.array);
    }
}

} // namespace quill
