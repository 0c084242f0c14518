/*
 * Gives names to the format's enumerations and unpacks the raw bits of decoded values. The
 * ToString overloads supply the words for the failure texts that NrbfReader and NrbfClassView
 * build. The value accessors reinterpret Bits without checking the type, so a caller tests
 * IsPrimitive first. LibraryName is a binary search and relies on the order by id that the reader
 * establishes at the end of decoding.
 */
#include "game/persistence/Nrbf.h"

#include <algorithm>
#include <bit>

namespace quill {

// The returned pointers are string literals, so they stay valid and nobody frees them. A value
// cast from a byte that matches no enumerator leaves the switch and gets the text behind it.
const char* ToString(NrbfRecordTypeEnum type) {
    using R = NrbfRecordTypeEnum;
    switch (type) {
    case R::SerializedStreamHeader: return "SerializedStreamHeader";
    case R::ClassWithId: return "ClassWithId";
    case R::SystemClassWithMembers: return "SystemClassWithMembers";
    case R::ClassWithMembers: return "ClassWithMembers";
    case R::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case R::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case R::BinaryObjectString: return "BinaryObjectString";
    case R::BinaryArray: return "BinaryArray";
    case R::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case R::MemberReference: return "MemberReference";
    case R::ObjectNull: return "ObjectNull";
    case R::MessageEnd: return "MessageEnd";
    case R::BinaryLibrary: return "BinaryLibrary";
    case R::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case R::ObjectNullMultiple: return "ObjectNullMultiple";
    case R::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case R::ArraySingleObject: return "ArraySingleObject";
    case R::ArraySingleString: return "ArraySingleString";
    case R::MethodCall: return "MethodCall";
    case R::MethodReturn: return "MethodReturn";
    }
    return "unknown record";
}

const char* ToString(NrbfBinaryTypeEnum type) {
    using B = NrbfBinaryTypeEnum;
    switch (type) {
    case B::Primitive: return "Primitive";
    case B::String: return "String";
    case B::Object: return "Object";
    case B::SystemClass: return "SystemClass";
    case B::Class: return "Class";
    case B::ObjectArray: return "ObjectArray";
    case B::StringArray: return "StringArray";
    case B::PrimitiveArray: return "PrimitiveArray";
    }
    return "unknown binary type";
}

// Code 4 has no enumerator, so a value cast from it ends in the fallback text.
const char* ToString(NrbfPrimitiveTypeEnum type) {
    using P = NrbfPrimitiveTypeEnum;
    switch (type) {
    case P::None: return "None";
    case P::Boolean: return "Boolean";
    case P::Byte: return "Byte";
    case P::Char: return "Char";
    case P::Decimal: return "Decimal";
    case P::Double: return "Double";
    case P::Int16: return "Int16";
    case P::Int32: return "Int32";
    case P::Int64: return "Int64";
    case P::SByte: return "SByte";
    case P::Single: return "Single";
    case P::TimeSpan: return "TimeSpan";
    case P::DateTime: return "DateTime";
    case P::UInt16: return "UInt16";
    case P::UInt32: return "UInt32";
    case P::UInt64: return "UInt64";
    case P::Null: return "Null";
    case P::String: return "String";
    }
    return "unknown primitive type";
}

const char* ToString(NrbfBinaryArrayTypeEnum type) {
    using A = NrbfBinaryArrayTypeEnum;
    switch (type) {
    case A::Single: return "Single";
    case A::Jagged: return "Jagged";
    case A::Rectangular: return "Rectangular";
    case A::SingleOffset: return "SingleOffset";
    case A::JaggedOffset: return "JaggedOffset";
    case A::RectangularOffset: return "RectangularOffset";
    }
    return "unknown array type";
}

// The narrowing cast keeps the low 32 bits, where the reader put the four bytes. Bits 0x3F800000
// give 1.0f; a numeric conversion instead of bit_cast would give 1065353216.
float NrbfValue::AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(Bits)); }

// Uses all 64 bits: 0x3FF0000000000000 gives 1.0.
double NrbfValue::AsDouble() const { return std::bit_cast<double>(Bits); }

std::string_view NrbfStream::LibraryName(int32_t id) const {
    // Finds the first library whose id is not below the wanted one, which is correct only while
    // Libraries is sorted by id.
    auto found = std::lower_bound(Libraries.begin(), Libraries.end(), id,
                                  [](const NrbfLibrary& library, int32_t wanted) { return library.Id < wanted; });
    // With ids 2 and 5, asking for 3 lands on 5, so the id must be compared as well as the end.
    // The view points into this stream's own string and is valid only as long as that is.
    return found != Libraries.end() && found->Id == id ? std::string_view(found->Name) : std::string_view();
}

} // namespace quill
