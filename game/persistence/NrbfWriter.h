// NrbfWriter: the bytes of MS-NRBF streams. NrbfWriter appends the format's building blocks
// (little-endian integers, floats, length-prefixed strings); NrbfClassWriter writes the ordinary
// stream of one root class with Int32, Single, String and Int32-array members: header, library,
// class record with member types, values, the referenced arrays, MessageEnd. The same members
// give the same bytes every time.
#pragma once

#include "game/persistence/Nrbf.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class NrbfWriter {
public:
    void Byte(uint8_t value) { bytes.push_back(char(value)); }
    void Record(NrbfRecordTypeEnum type) { Byte(uint8_t(type)); }
    void Int32(int32_t value) { Fixed(uint32_t(value), 4); }
    void Int64(int64_t value) { Fixed(uint64_t(value), 8); }
    /// The values one after another, as the elements of a primitive array.
    void Int32s(std::span<const int32_t> values);
    void Single(float value);
    void Double(double value);
    /// A LengthPrefixedString: the UTF-8 byte count as a 7-bit variable-length integer, then the
    /// bytes. Valid for texts shorter than 2^31 bytes.
    void String(std::string_view text);
    /// Bytes exactly as given.
    void Raw(std::string_view raw) { bytes.append(raw); }
    void Reserve(size_t size) { bytes.reserve(size); }

    const std::string& Bytes() const { return bytes; }
    std::string Take() { return std::move(bytes); }

private:
    void Fixed(uint64_t value, int size);
    std::string bytes;
};

class NrbfClassWriter {
public:
    /// The name written in the BinaryLibrary record: the game's own code library.
    static constexpr std::string_view LibraryName = "Quillrun, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// More members than any record of ours has.
    static constexpr size_t MaxMembers = 16;

    /// A root class `className` (written without namespace).
    explicit NrbfClassWriter(std::string_view className) : className(className) {}

    // Members in stream order, at most MaxMembers. Names, texts and arrays are referenced, not
    // copied (a save allocates only its bytes): they must outlive Finish().
    void Add(std::string_view name, int32_t value);
    void Add(std::string_view name, float value);
    /// A String member; none is written as a null.
    void Add(std::string_view name, const std::optional<std::string>& value);
    void Add(std::string_view name, std::optional<std::string>&&) = delete;
    void Add(std::string_view name, std::span<const int32_t> values);
    void Add(std::string_view name, const std::vector<int32_t>& values) { Add(name, std::span<const int32_t>(values)); }
    void Add(std::string_view name, std::vector<int32_t>&&) = delete;

    /// The whole stream.
    std::string Finish() const;

private:
    enum class MemberKindEnum : uint8_t { Int32, Single, String, NullString, Int32Array };
    struct Member {
        std::string_view name;
        MemberKindEnum kind = MemberKindEnum::Int32;
        int32_t int32 = 0;
        float single = 0.0f;
        std::string_view text;
        std::span<const int32_t> array;
    };

    void Push(const Member& member);
    std::span<const Member> Members() const { return {members.data(), count}; }
    void WriteClassRecord(NrbfWriter& out) const;
    void WriteValues(NrbfWriter& out) const;

    std::string_view className;
    std::array<Member, MaxMembers> members{};
    size_t count = 0;
};

} // namespace quill
