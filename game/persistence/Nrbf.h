// Persistence: the game's local files are MS-NRBF streams (the .NET Remoting Binary Format).
// This header holds the format's enumerations and the decoded form of a stream: its objects
// (classes, arrays, strings) in stream order, each member or element a value that is a
// primitive, a null, a run of nulls or a reference to an object by id. NrbfReader builds it,
// NrbfClassView reads it by member name and type, NrbfWriter writes ordinary streams.
// Depends on engine/core only.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class NrbfRecordTypeEnum : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfBinaryTypeEnum : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitiveTypeEnum : uint8_t {
    None = 0, // not in the format: "no primitive type"
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfBinaryArrayTypeEnum : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* ToString(NrbfRecordTypeEnum type);
const char* ToString(NrbfBinaryTypeEnum type);
const char* ToString(NrbfPrimitiveTypeEnum type);
const char* ToString(NrbfBinaryArrayTypeEnum type);

/// The type of one member or array element, with the additional information its binary type
/// carries (a primitive type, a class name, a library id).
struct NrbfMemberType {
    NrbfBinaryTypeEnum BinaryType = NrbfBinaryTypeEnum::Object;
    NrbfPrimitiveTypeEnum Primitive = NrbfPrimitiveTypeEnum::None; // Primitive and PrimitiveArray
    std::string ClassName;                                         // SystemClass and Class
    int32_t LibraryId = 0;                                         // Class
};

/// One class layout: shared by the class record that declared it and every ClassWithId that
/// reuses it.
struct NrbfClassLayout {
    std::string Name;
    std::vector<std::string> MemberNames;
    /// Empty for the record kinds without type information (every value is then a record).
    std::vector<NrbfMemberType> MemberTypes;
    bool IsSystemClass = false;
    int32_t LibraryId = 0; // 0 for system classes, which name no library
};

struct NrbfLibrary {
    int32_t Id = 0;
    std::string Name;
};

struct NrbfValue {
    enum class KindEnum : uint8_t { Null, NullRun, Primitive, Object };
    static constexpr uint32_t Unresolved = std::numeric_limits<uint32_t>::max();

    KindEnum Kind = KindEnum::Null;
    NrbfPrimitiveTypeEnum Type = NrbfPrimitiveTypeEnum::None; // Primitive
    /// Primitive: the little-endian value bits, zero-extended (Char: the code point; Decimal: the
    /// index of its text in NrbfStream::Texts). NullRun: how many nulls.
    uint64_t Bits = 0;
    int32_t Id = 0;              // Object: the id referred to
    uint32_t Index = Unresolved; // Object: the index in NrbfStream::Objects

    bool IsNull() const { return Kind == KindEnum::Null; }
    bool IsPrimitive(NrbfPrimitiveTypeEnum type) const { return Kind == KindEnum::Primitive && Type == type; }
    /// The value reinterpreted as the primitive it holds; valid when IsPrimitive(that type).
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(Bits)); }
    int64_t AsInt64() const { return static_cast<int64_t>(Bits); }
    float AsSingle() const;
    double AsDouble() const;
};

struct NrbfObject {
    enum class KindEnum : uint8_t { Class, Array, String };

    KindEnum Kind = KindEnum::Class;
    NrbfRecordTypeEnum Record = NrbfRecordTypeEnum::ClassWithMembersAndTypes; // the record that defined it
    int32_t Id = 0;
    size_t Offset = 0;   // of its record in the stream
    uint32_t Layout = 0; // Class: index in NrbfStream::Layouts

    // Array: the element type, the total element count and, for BinaryArray, its shape.
    NrbfMemberType Element;
    int64_t Length = 0;
    NrbfBinaryArrayTypeEnum ArrayType = NrbfBinaryArrayTypeEnum::Single;
    std::vector<int32_t> Dimensions;  // BinaryArray only: one length per rank
    std::vector<int32_t> LowerBounds; // BinaryArray of an …Offset kind only

    /// Class: the member values in layout order. Array: the elements, where runs of nulls stay
    /// one NullRun value each (so a short stream cannot make a huge array).
    std::vector<NrbfValue> Values;
    std::string Text; // String
};

/// A whole decoded stream. References are resolved: every Object value's Index is valid.
struct NrbfStream {
    int32_t RootId = 0;
    int32_t HeaderId = 0;
    std::vector<NrbfLibrary> Libraries; // sorted by id
    std::vector<NrbfClassLayout> Layouts;
    std::vector<NrbfObject> Objects; // in stream order
    std::vector<std::string> Texts;  // of Decimal values
    uint32_t RootIndex = 0;

    const NrbfObject& Root() const { return Objects[RootIndex]; }
    const NrbfObject& Target(const NrbfValue& reference) const { return Objects[reference.Index]; }
    const NrbfClassLayout& LayoutOf(const NrbfObject& object) const { return Layouts[object.Layout]; }
    /// The library's name, or "" when the id names none.
    std::string_view LibraryName(int32_t id) const;
};

} // namespace quill
