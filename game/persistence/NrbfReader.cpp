/*
 * Decodes a byte string into an NrbfStream in one forward pass and then resolves the references.
 * After the header, Run takes a top-level record when no object is open, and otherwise the next
 * value of the innermost open object, so nesting uses an explicit stack instead of recursion.
 * Objects are stored in stream order and linked by index; a map leads from their ids to these
 * indices. The first failure is kept, later reads yield zeros, and Run returns it as a failed
 * Result. Resolving comes last because a reference may name an object that appears later.
 */
#include "game/persistence/NrbfReader.h"

#include <algorithm>
#include <unordered_map>

namespace quill {

namespace {

using R = NrbfRecordTypeEnum;
using B = NrbfBinaryTypeEnum;
using P = NrbfPrimitiveTypeEnum;

// The records that start an object (a class, a string or an array), wherever they stand.
bool IsObjectRecord(R type) {
    // ReadObject must be able to read every kind listed here: one that it does not name goes to
    // its default branch, which reads a class.
    switch (type) {
    case R::ClassWithId:
    case R::SystemClassWithMembers:
    case R::ClassWithMembers:
    case R::SystemClassWithMembersAndTypes:
    case R::ClassWithMembersAndTypes:
    case R::BinaryObjectString:
    case R::BinaryArray:
    case R::ArraySinglePrimitive:
    case R::ArraySingleObject:
    case R::ArraySingleString: return true;
    default: return false;
    }
}

// Bytes of a fixed-size primitive; 0 for Char and Decimal, whose size depends on the content.
size_t FixedSize(P type) {
    // A fixed-size type missing from this switch would consume no bytes in Primitive, and
    // everything after it would be read from the wrong place.
    switch (type) {
    case P::Boolean:
    case P::Byte:
    case P::SByte: return 1;
    case P::Int16:
    case P::UInt16: return 2;
    case P::Int32:
    case P::UInt32:
    case P::Single: return 4;
    case P::Int64:
    case P::UInt64:
    case P::Double:
    case P::TimeSpan:
    case P::DateTime: return 8;
    default: return 0;
    }
}

// Accepts 1 to 16 without 4, which has no enumerator. None, Null and String are refused, so
// Primitive gets only types that it has a way to read.
bool IsValueType(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// Mirrors the gaps in the record enumeration: 18 to 20 and everything above 22 have no name and
// are reported by number.
bool IsKnownRecord(uint8_t code) { return code <= 17 || code == 21 || code == 22; }

std::string RecordName(uint8_t code) {
    if (IsKnownRecord(code))
        return ToString(static_cast<R>(code));
    return "unknown record type " + std::to_string(code);
}

// One object whose members or elements are still being read.
struct Frame {
    // An index in stream.Objects and not a pointer, because adding a nested object may move the
    // vector's elements.
    uint32_t object;
    // Counts logical elements: a null run lowers it by the whole length of the run.
    int64_t remaining;
    uint32_t next; // member index of the next value (classes)
};

// A MemberReference to be looked up in Resolve, with the offset of its record for the failure
// text.
struct PendingReference {
    uint32_t object;
    // Position in the object's Values, where a null run takes one entry. After a run of 3 nulls at
    // the start of an array, a reference has position 1, although it is the fourth element.
    size_t value;
    size_t offset;
};

// The state of a single decode. Run moves the stream out at the end, so each Parser is good for
// one call.
class Parser {
public:
    // The bytes are viewed, not copied, and must stay alive while Run works.
    explicit Parser(std::string_view bytes) : bytes(bytes) {
        stream.Objects.reserve(8); // a saved record has a handful of objects
    }

    Result<NrbfStream> Run() {
        ReadHeader();
        bool ended = false;
        // Every turn fails, consumes at least one byte or pops a finished frame, so the loop ends
        // for any input. Input that stops before MessageEnd fails in the read that runs out of
        // bytes.
        while (!Failed() && !ended) {
            if (stack.empty())
                ended = ReadTopLevelRecord();
            else
                ReadNextValue();
        }
        // MessageEnd has to be the last byte; anything behind it makes the whole stream fail.
        if (!Failed() && position != bytes.size())
            Fail(position, std::to_string(bytes.size() - position) + " bytes after MessageEnd");
        // Needs the complete maps of objects and libraries, so it waits until all input is read.
        // It can fail too, which is why the error is tested again below.
        if (!Failed())
            Resolve();
        if (Failed())
            return Result<NrbfStream>::Failure(error);
        return std::move(stream);
    }

private:
    // --- Bytes -------------------------------------------------------------------------------

    bool Failed() const { return !error.empty(); }

    // Keeps the first failure only. Later ones often follow from the zeros that reads return after
    // it, and would hide the cause.
    void Fail(size_t at, const std::string& what) {
        if (!Failed())
            error = what + " at offset " + std::to_string(at);
    }

    // Cannot wrap below zero, because each place that advances position has compared the step with
    // the bytes left.
    size_t Left() const { return bytes.size() - position; }

    // After a failure every read yields zeros and consumes nothing, so callers check Failed()
    // only before they allocate or loop.
    bool Need(size_t count, const char* what) {
        if (Failed())
            return false;
        // Compares with what is left instead of adding count to position, so a huge count cannot
        // overflow the sum.
        if (count > Left()) {
            Fail(position, std::string("unexpected end of stream (") + what + ")");
            return false;
        }
        return true;
    }

    uint64_t Fixed(size_t size, const char* what) {
        if (!Need(size, what))
            return 0;
        // Builds the value from little-endian bytes, whatever the machine's own order: 2C 01 gives
        // 0x2C + (0x01 << 8) = 300. Unused upper bits stay zero.
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= uint64_t(uint8_t(bytes[position + i])) << (8 * i);
        position += size;
        return value;
    }

    uint8_t U8(const char* what) { return static_cast<uint8_t>(Fixed(1, what)); }
    // The step through uint32_t drops the upper half before the sign is applied: FF FF FF FF
    // becomes -1.
    int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4, what))); }

    // A count or length that must not be negative and that the bytes left can back at
    // `minBytesEach` bytes per item.
    int32_t Count(const char* what, size_t minBytesEach) {
        // Remembered before the read, so that a failure points at the count itself and not at the
        // bytes after it.
        size_t at = position;
        int32_t count = I32(what);
        // With minBytesEach 1, a count of 5 with 3 bytes left fails here, before a caller loops or
        // allocates for it. With 0 this test is off and the caller has to bound the count itself.
        if (count < 0)
            Fail(at, std::string("negative ") + what + " " + std::to_string(count));
        else if (minBytesEach > 0 && size_t(count) > Left() / minBytesEach)
            Fail(at, std::string(what) + " " + std::to_string(count) + " exceeds the " + std::to_string(Left()) +
                         " bytes left");
        // A failed count becomes 0, so a loop over it does nothing.
        return Failed() ? 0 : count;
    }

    // The length comes first in groups of 7 bits, lowest group first, where a set top bit
    // announces another byte: AC 02 gives 0x2C + (2 << 7) = 300.
    std::string String(const char* what) {
        size_t at = position;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t part = U8(what);
            if (Failed())
                return {};
            // The fifth byte may add only bits 28 to 30. A larger value would pass 2^31-1, and a
            // set top bit would ask for a sixth byte, so the loop ends here at the latest.
            if (shift == 28 && part > 0x07) {
                Fail(at, std::string("string length over 2^31-1 (") + what + ")");
                return {};
            }
            length |= uint32_t(part & 0x7F) << shift;
            if ((part & 0x80) == 0)
                break;
        }
        // Needed before the copy, because substr would quietly return a shorter text when the
        // length runs past the end.
        if (length > Left()) {
            Fail(at, std::string("string length ") + std::to_string(length) + " exceeds the " + std::to_string(Left()) +
                         " bytes left (" + what + ")");
            return {};
        }
        std::string text(bytes.substr(position, length));
        position += length;
        return text;
    }

    // --- Primitives ----------------------------------------------------------------------------

    P PrimitiveType(const char* what) {
        size_t at = position;
        uint8_t code = U8(what);
        if (Failed())
            return P::None;
        if (!IsValueType(code))
            Fail(at, "invalid primitive type " + std::to_string(code) + " (" + what + ")");
        // An invalid code is returned as well, but the failure just recorded makes the reads that
        // follow consume nothing.
        return static_cast<P>(code);
    }

    // One UTF-8 encoded character, checked to be well formed.
    uint64_t Char() {
        size_t at = position;
        uint8_t lead = U8("Char");
        // The top bits of the first byte tell how many bytes follow. A byte of the form 10xxxxxx
        // can only be a continuation, so as a first byte it gives -1.
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0) {
            Fail(at, "invalid UTF-8 Char");
            return 0;
        }
        // Masks off the length marker: the first byte keeps 5, 4 or 3 bits for 1, 2 or 3 following
        // bytes. C3 A9 gives 3, then (3 << 6) + 0x29 = 0xE9.
        uint32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t next = U8("Char");
            if ((next & 0xC0) != 0x80)
                Fail(at, "invalid UTF-8 Char");
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The least code point that needs each length. C0 80 decodes to 0, which is below 0x80, so
        // this overlong form is refused, as are surrogates and values above 0x10FFFF.
        static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!Failed() &&
            (codePoint < smallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
            Fail(at, "invalid UTF-8 Char");
        return codePoint;
    }

    NrbfValue Primitive(P type, const char* what) {
        NrbfValue value;
        value.Kind = NrbfValue::KindEnum::Primitive;
        value.Type = type;
        if (size_t size = FixedSize(type); size > 0) {
            value.Bits = Fixed(size, what);
        } else if (type == P::Char) {
            value.Bits = Char();
        } else if (type == P::Decimal) {
            // The size before the push is the index that the new text will get: with two texts
            // stored, the third gets index 2.
            value.Bits = stream.Texts.size();
            stream.Texts.push_back(String(what));
        }
        return value;
    }

    // --- Structure -----------------------------------------------------------------------------

    void ReadHeader() {
        // Gives empty input a reason of its own instead of an unexpected end of stream.
        if (bytes.empty()) {
            Fail(0, "empty stream");
            return;
        }
        uint8_t type = U8("record type");
        // Tested before the other header fields, so a file of another kind is named as such and
        // not blamed for a strange version.
        if (type != uint8_t(R::SerializedStreamHeader)) {
            Fail(0, "not an MS-NRBF stream: first record is " + RecordName(type) + ", expected SerializedStreamHeader");
            return;
        }
        stream.RootId = I32("SerializedStreamHeader");
        stream.HeaderId = I32("SerializedStreamHeader");
        int32_t major = I32("SerializedStreamHeader");
        int32_t minor = I32("SerializedStreamHeader");
        if (!Failed() && (major != 1 || minor != 0))
            Fail(1, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    // Returns true at MessageEnd.
    bool ReadTopLevelRecord() {
        size_t at = position;
        uint8_t type = U8("record type");
        if (Failed())
            return false;
        // Casting an arbitrary byte is well defined, since the enumeration has uint8_t as its
        // underlying type; codes without an enumerator reach the default branch below.
        if (IsObjectRecord(static_cast<R>(type))) {
            ReadObject(static_cast<R>(type), at);
            return false;
        }
        switch (static_cast<R>(type)) {
        case R::MessageEnd: return true;
        case R::BinaryLibrary: ReadLibrary(at); return false;
        // Nulls, references and typed primitives end up here because there is no open object with
        // a slot to put them in.
        default: RejectRecord(type, at, "outside a class or array"); return false;
        }
    }

    // Every branch fails; the method only chooses the wording, telling apart remoting records,
    // unknown codes and known records in the wrong place.
    void RejectRecord(uint8_t type, size_t at, const char* where) {
        if (type == uint8_t(R::MethodCall) || type == uint8_t(R::MethodReturn))
            Fail(at, "remoting record " + RecordName(type) + " is not supported");
        else if (!IsKnownRecord(type))
            Fail(at, RecordName(type));
        else
            Fail(at, RecordName(type) + " is not allowed " + where);
    }

    void ReadLibrary(size_t at) {
        NrbfLibrary library;
        library.Id = I32("BinaryLibrary id");
        library.Name = String("BinaryLibrary name");
        if (Failed())
            return;
        // Emplacing leaves an existing entry alone and reports false, so a repeated id is refused
        // and the first library stays registered.
        if (!libraries.emplace(library.Id, uint32_t(stream.Libraries.size())).second) {
            Fail(at, "duplicate library id " + std::to_string(library.Id));
            return;
        }
        stream.Libraries.push_back(std::move(library));
    }

    // The next member or element of the innermost object being read.
    void ReadNextValue() {
        Frame& frame = stack.back();
        // A finished frame is removed on the turn after its last value. If that value is itself an
        // object with members, the frame stays below it until then and still counts towards the
        // depth limit.
        if (frame.remaining == 0) {
            stack.pop_back();
            return;
        }
        const NrbfObject& object = stream.Objects[frame.object];
        const NrbfMemberType* slot = SlotType(object, frame.next);
        // Values declared as primitives stand in the stream as bare bytes without a record type,
        // so only the declared type tells how many to read.
        if (slot && slot->BinaryType == B::Primitive) {
            NrbfValue value = Primitive(slot->Primitive, "member value");
            Consume(stack.size() - 1, 1);
            stream.Objects[frame.object].Values.push_back(value);
            return;
        }
        ReadValueRecord(stack.size() - 1);
    }

    // The declared type of a class member, or null when values are full records.
    const NrbfMemberType* SlotType(const NrbfObject& object, uint32_t member) const {
        // The element type of an array with a frame is not Primitive, because ReadBinaryArray and
        // ReadArraySinglePrimitive read such elements at once. Array elements therefore arrive as
        // records.
        if (object.Kind == NrbfObject::KindEnum::Array)
            return &object.Element;
        const NrbfClassLayout& layout = stream.Layouts[object.Layout];
        // The index is in range: a class frame starts with as many values as there are members,
        // and each value moves it on by one.
        return layout.MemberTypes.empty() ? nullptr : &layout.MemberTypes[member];
    }

    // Keeps both counters in step. Member counts and array totals stay within INT32_MAX, so next
    // cannot overflow.
    void Consume(size_t frameIndex, int64_t count) {
        stack[frameIndex].remaining -= count;
        stack[frameIndex].next += uint32_t(count);
    }

    // For a value that fills exactly one slot; NullRun does its own accounting because it stores
    // one value for many slots.
    void Append(size_t frameIndex, const NrbfValue& value) {
        uint32_t object = stack[frameIndex].object;
        Consume(frameIndex, 1);
        stream.Objects[object].Values.push_back(value);
    }

    // An inline object knows its index first and gets its id afterwards; a MemberReference knows
    // its id and gets its index in Resolve.
    static NrbfValue Reference(int32_t id, uint32_t index) {
        NrbfValue value;
        value.Kind = NrbfValue::KindEnum::Object;
        value.Id = id;
        value.Index = index;
        return value;
    }

    // Takes the frame's index rather than a reference, because reading an inline object may push a
    // frame and move the stack's storage.
    void ReadValueRecord(size_t frameIndex) {
        size_t at = position;
        uint8_t type = U8("record type");
        if (Failed())
            return;
        if (IsObjectRecord(static_cast<R>(type))) {
            // The inline object lands at the next index; the parent's slot is taken before the
            // child's frame goes on the stack.
            uint32_t index = uint32_t(stream.Objects.size());
            Append(frameIndex, Reference(0, index));
            ReadObject(static_cast<R>(type), at);
            // The child's id is known only after its record was read. The parent's last value is
            // still the slot taken above, since ReadObject opens the child's frame but does not
            // read its members yet.
            if (!Failed())
                stream.Objects[stack[frameIndex].object].Values.back().Id = stream.Objects[index].Id;
            return;
        }
        switch (static_cast<R>(type)) {
        // No slot is used up, so the next turn of Run reads the value that this place is still
        // waiting for.
        case R::BinaryLibrary: ReadLibrary(at); return; // a library may precede the value it serves
        case R::ObjectNull: Append(frameIndex, NrbfValue{}); return;
        // This form holds its count in one byte, the next one in four. NullRun checks both in the
        // same way.
        case R::ObjectNullMultiple256: NullRun(frameIndex, U8("ObjectNullMultiple256 count"), at); return;
        case R::ObjectNullMultiple: NullRun(frameIndex, I32("ObjectNullMultiple count"), at); return;
        case R::MemberPrimitiveTyped: {
            P primitive = PrimitiveType("MemberPrimitiveTyped type");
            NrbfValue value = Primitive(primitive, "MemberPrimitiveTyped value");
            if (!Failed())
                Append(frameIndex, value);
            return;
        }
        case R::MemberReference: {
            int32_t id = I32("MemberReference id");
            if (Failed())
                return;
            // Has to come before Append: the current size of Values is the position that Append is
            // about to fill.
            references.push_back(
                {stack[frameIndex].object, stream.Objects[stack[frameIndex].object].Values.size(), at});
            Append(frameIndex, Reference(id, NrbfValue::Unresolved));
            return;
        }
        // The stream may end only when no object is waiting for values. The message says how many
        // the innermost one lacks.
        case R::MessageEnd: {
            const NrbfObject& object = stream.Objects[stack[frameIndex].object];
            Fail(at, "MessageEnd inside object " + std::to_string(object.Id) + " with " +
                         std::to_string(stack[frameIndex].remaining) + " values missing");
            return;
        }
        default: RejectRecord(type, at, "as a member value"); return;
        }
    }

    // A run stays one value, so a few bytes cannot make a huge array. Runs belong to arrays
    // only: in a class every value then costs at least one byte of input.
    void NullRun(size_t frameIndex, int64_t count, size_t at) {
        if (Failed())
            return;
        Frame& frame = stack[frameIndex];
        NrbfObject& object = stream.Objects[frame.object];
        if (object.Kind != NrbfObject::KindEnum::Array) {
            Fail(at, "a null run is only allowed in an array");
            return;
        }
        // Zero and negative counts are refused, and so is a run past the end: in an array of 5
        // with 2 elements read, a run of 3 fits and a run of 4 fails.
        if (count < 1 || count > frame.remaining) {
            Fail(at, "null run of " + std::to_string(count) + " where " + std::to_string(frame.remaining) +
                         " elements are left");
            return;
        }
        NrbfValue run;
        run.Kind = NrbfValue::KindEnum::NullRun;
        run.Bits = uint64_t(count);
        object.Values.push_back(run);
        Consume(frameIndex, count);
    }

    // --- Objects -------------------------------------------------------------------------------

    uint32_t NewObject(NrbfObject::KindEnum kind, R record, int32_t id, size_t at) {
        uint32_t index = uint32_t(stream.Objects.size());
        // Ids must be unique in the stream, since references, ClassWithId and the root are all
        // found through this map.
        auto [existing, added] = ids.emplace(id, index);
        if (!added) {
            Fail(at, "duplicate object id " + std::to_string(id) + " (first at offset " +
                         std::to_string(stream.Objects[existing->second].Offset) + ")");
            // After a duplicate this index belongs to no new object, so callers test Failed()
            // before they use it.
            return index;
        }
        NrbfObject& object = stream.Objects.emplace_back();
        object.Kind = kind;
        object.Record = record;
        object.Id = id;
        object.Offset = at;
        return index;
    }

    // Values of a class or record array are read one by one after this point, and nested
    // records could each claim a large count before any value backs it; reserving only a little
    // keeps memory proportional to the bytes actually read.
    static size_t ReserveFor(int64_t count) { return size_t(std::min<int64_t>(count, 64)); }

    void Push(uint32_t object, int64_t count, size_t at) {
        // An object without values is complete already and needs no frame.
        if (Failed() || count == 0)
            return;
        if (stack.size() >= NrbfReader::MaxDepth) {
            Fail(at, "records nested deeper than " + std::to_string(NrbfReader::MaxDepth));
            return;
        }
        // From here on Run reads the values of this object until its count is used up, so callers
        // push last, when type and length are set.
        stack.push_back({object, count, 0});
    }

    void ReadObject(R type, size_t at) {
        switch (type) {
        case R::ClassWithId: ReadClassWithId(at); return;
        case R::BinaryObjectString: ReadObjectString(at); return;
        case R::BinaryArray: ReadBinaryArray(at); return;
        case R::ArraySinglePrimitive: ReadArraySinglePrimitive(at); return;
        case R::ArraySingleObject: ReadArraySingleRecords(type, B::Object, at); return;
        case R::ArraySingleString: ReadArraySingleRecords(type, B::String, at); return;
        // Covers the four class records that carry their own member names.
        default: ReadClass(type, at); return;
        }
    }

    void ReadObjectString(size_t at) {
        int32_t id = I32("BinaryObjectString id");
        std::string text = String("BinaryObjectString value");
        if (Failed())
            return;
        // Registered only after the text was read in full; a string has no values to wait for, so
        // no frame is pushed.
        uint32_t index = NewObject(NrbfObject::KindEnum::String, R::BinaryObjectString, id, at);
        if (!Failed())
            stream.Objects[index].Text = std::move(text);
    }

    void ReadClass(R type, size_t at) {
        // The two flags tell which parts follow in the record: types only for the typed kinds, a
        // library id only for classes outside the system library.
        bool system = type == R::SystemClassWithMembers || type == R::SystemClassWithMembersAndTypes;
        bool typed = type == R::ClassWithMembersAndTypes || type == R::SystemClassWithMembersAndTypes;
        int32_t id = I32("ClassInfo object id");
        NrbfClassLayout layout;
        layout.IsSystemClass = system;
        layout.Name = String("ClassInfo name");
        // Each name needs at least its length byte, so a count above the number of bytes left
        // cannot be honest and fails before the loop.
        int32_t count = Count("member count", 1);
        for (int32_t i = 0; i < count && !Failed(); ++i)
            layout.MemberNames.push_back(String("member name"));
        if (typed)
            ReadMemberTypes(layout, count);
        // System classes have no library id in the stream. Reading one for them would swallow the
        // first four bytes of their values.
        if (!system)
            layout.LibraryId = KnownLibrary("class library id");
        if (Failed())
            return;
        uint32_t index = NewObject(NrbfObject::KindEnum::Class, type, id, at);
        if (Failed())
            return;
        // The index that the layout gets from the push below. ClassWithId records find the layout
        // again through this object.
        stream.Objects[index].Layout = uint32_t(stream.Layouts.size());
        stream.Objects[index].Values.reserve(ReserveFor(count));
        stream.Layouts.push_back(std::move(layout));
        Push(index, count, at);
    }

    int32_t KnownLibrary(const char* what) {
        size_t at = position;
        int32_t id = I32(what);
        // The class's own library must already have been declared, unlike the library of a
        // member's class, which Resolve checks at the end.
        if (!Failed() && !libraries.contains(id))
            Fail(at, "library id " + std::to_string(id) + " not declared before its use");
        return id;
    }

    void ReadMemberTypes(NrbfClassLayout& layout, int32_t count) {
        // Each member has one type byte. The names have used up input since the count was checked,
        // so this tests again before memory is taken for the types.
        if (!Need(size_t(count), "member types"))
            return;
        layout.MemberTypes.resize(size_t(count));
        // Two passes, because the stream holds the type bytes of all members first and their
        // additional information after them, in the same order.
        for (NrbfMemberType& type : layout.MemberTypes)
            type.BinaryType = BinaryType("member binary type");
        for (NrbfMemberType& type : layout.MemberTypes)
            ReadAdditionalInfo(type);
    }

    B BinaryType(const char* what) {
        size_t at = position;
        uint8_t code = U8(what);
        // The codes run from 0 to 7 without a gap, so an upper limit is enough.
        if (!Failed() && code > uint8_t(B::PrimitiveArray))
            Fail(at, "invalid binary type " + std::to_string(code));
        return static_cast<B>(code);
    }

    void ReadAdditionalInfo(NrbfMemberType& type) {
        switch (type.BinaryType) {
        case B::Primitive:
        case B::PrimitiveArray: type.Primitive = PrimitiveType("member primitive type"); break;
        case B::SystemClass: type.ClassName = String("member class name"); break;
        case B::Class: {
            type.ClassName = String("member class name");
            size_t at = position;
            type.LibraryId = I32("member library id");
            // Only noted here with its offset, because the library may be declared later in the
            // stream.
            memberLibraries.emplace_back(at, type.LibraryId);
            break;
        }
        // String, Object and the arrays of either carry no further information, so nothing is read
        // for them.
        default: break;
        }
    }

    void ReadClassWithId(size_t at) {
        int32_t id = I32("ClassWithId object id");
        size_t metadataAt = position;
        int32_t metadata = I32("ClassWithId metadata id");
        if (Failed())
            return;
        auto found = ids.find(metadata);
        // Looked up before the new object is registered, so a record cannot name itself. The
        // earlier object may itself be a ClassWithId, as that has a layout too.
        if (found == ids.end() || stream.Objects[found->second].Kind != NrbfObject::KindEnum::Class) {
            Fail(metadataAt, "ClassWithId names no earlier class (metadata id " + std::to_string(metadata) + ")");
            return;
        }
        // Both objects share one layout by index; nothing is copied.
        uint32_t layout = stream.Objects[found->second].Layout;
        uint32_t index = NewObject(NrbfObject::KindEnum::Class, R::ClassWithId, id, at);
        if (Failed())
            return;
        size_t count = stream.Layouts[layout].MemberNames.size();
        stream.Objects[index].Layout = layout;
        stream.Objects[index].Values.reserve(ReserveFor(int64_t(count)));
        Push(index, int64_t(count), at);
    }

    // --- Arrays --------------------------------------------------------------------------------

    void ReadArraySinglePrimitive(size_t at) {
        int32_t id = I32("ArraySinglePrimitive id");
        // The element size is still unknown, so Count tests only the sign and
        // ReadPrimitiveElements compares the length with the input.
        int32_t length = Count("array length", 0);
        NrbfMemberType element{B::Primitive, PrimitiveType("array element type"), {}, 0};
        if (Failed())
            return;
        uint32_t index = NewObject(NrbfObject::KindEnum::Array, R::ArraySinglePrimitive, id, at);
        if (!Failed())
            ReadPrimitiveElements(index, element, length, at);
    }

    // Raw elements are read in one go: they contain no records, so no frame is needed.
    void ReadPrimitiveElements(uint32_t index, const NrbfMemberType& element, int64_t length, size_t at) {
        // This reference stays valid to the end of the method, because nothing below adds to
        // stream.Objects.
        NrbfObject& array = stream.Objects[index];
        array.Element = element;
        array.Length = length;
        // Char and Decimal count as 1, the least they can take: one byte for a character, or the
        // length byte of a text.
        size_t size = std::max<size_t>(FixedSize(element.Primitive), 1);
        // Must come before the resize, so a false length cannot claim memory. Three Int32 need 12
        // bytes; with 11 left, 11 / 4 = 2 is less than 3 and the array fails.
        if (uint64_t(length) > Left() / size) {
            Fail(at, "array of " + std::to_string(length) + " " + ToString(element.Primitive) + " exceeds the " +
                         std::to_string(Left()) + " bytes left");
            return;
        }
        array.Values.resize(size_t(length));
        if (size_t fixed = FixedSize(element.Primitive); fixed > 0) {
            // The bytes are known to be there: read them without a check per element.
            const char* in = bytes.data() + position;
            for (NrbfValue& value : array.Values) {
                value.Kind = NrbfValue::KindEnum::Primitive;
                value.Type = element.Primitive;
                uint64_t bits = 0;
                for (size_t i = 0; i < fixed; ++i)
                    bits |= uint64_t(uint8_t(in[i])) << (8 * i);
                value.Bits = bits;
                in += fixed;
            }
            // The loop moved only its own pointer, so position catches up here in one step.
            position += fixed * array.Values.size();
            return;
        }
        for (NrbfValue& value : array.Values) {
            // Sizes differ from element to element here, so the check above was only a lower bound
            // and every read can still fail.
            value = Primitive(element.Primitive, "array element");
            if (Failed())
                return;
        }
    }

    void ReadArraySingleRecords(R type, B elementType, size_t at) {
        int32_t id = I32("array id");
        // The length may exceed the bytes left, since a single null run can stand for many
        // elements. It is therefore not checked against the input.
        int32_t length = Count("array length", 0);
        if (Failed())
            return;
        uint32_t index = NewObject(NrbfObject::KindEnum::Array, type, id, at);
        if (Failed())
            return;
        NrbfObject& array = stream.Objects[index];
        array.Element.BinaryType = elementType;
        array.Length = length;
        array.Values.reserve(ReserveFor(length));
        Push(index, length, at);
    }

    void ReadBinaryArray(size_t at) {
        int32_t id = I32("BinaryArray id");
        size_t kindAt = position;
        uint8_t kind = U8("BinaryArray type");
        if (!Failed() && kind > uint8_t(NrbfBinaryArrayTypeEnum::RectangularOffset))
            Fail(kindAt, "invalid binary array type " + std::to_string(kind));
        size_t rankAt = position;
        int32_t rank = I32("BinaryArray rank");
        // Bounds the two loops below, which read one length, and for some kinds one lower bound,
        // per rank.
        if (!Failed() && (rank < 1 || rank > NrbfReader::MaxRank))
            Fail(rankAt,
                 "BinaryArray rank " + std::to_string(rank) + " outside 1.." + std::to_string(NrbfReader::MaxRank));
        if (Failed())
            return;
        std::vector<int32_t> dimensions, lowerBounds;
        int64_t total = 1;
        for (int32_t i = 0; i < rank && !Failed(); ++i) {
            dimensions.push_back(Count("BinaryArray length", 0));
            // Capping after each step keeps the next product within 64 bits. Lengths 65536 and
            // 65536 give 2^32, which is capped at 2^31 and refused below; a later length of 0
            // still brings the total to 0, an empty array.
            total = std::min<int64_t>(total * dimensions.back(), int64_t(INT32_MAX) + 1); // saturate; checked below
        }
        auto arrayType = static_cast<NrbfBinaryArrayTypeEnum>(kind);
        bool offset = arrayType == NrbfBinaryArrayTypeEnum::SingleOffset ||
                      arrayType == NrbfBinaryArrayTypeEnum::JaggedOffset ||
                      arrayType == NrbfBinaryArrayTypeEnum::RectangularOffset;
        // Lower bounds are present only for the three offset kinds and follow the complete list of
        // lengths.
        for (int32_t i = 0; offset && i < rank && !Failed(); ++i)
            lowerBounds.push_back(I32("BinaryArray lower bound"));
        NrbfMemberType element;
        element.BinaryType = BinaryType("BinaryArray element type");
        if (!Failed())
            ReadAdditionalInfo(element);
        // Tested only after the element type was read, so a fault in the type is reported first.
        if (!Failed() && total > INT32_MAX)
            Fail(at, "BinaryArray of " + std::to_string(total) + " elements");
        if (Failed())
            return;
        uint32_t index = NewObject(NrbfObject::KindEnum::Array, R::BinaryArray, id, at);
        if (Failed())
            return;
        NrbfObject& array = stream.Objects[index];
        array.ArrayType = arrayType;
        array.Dimensions = std::move(dimensions);
        array.LowerBounds = std::move(lowerBounds);
        // Primitive elements follow as raw bytes, so they are read now. Other elements are records
        // and get a frame at the end.
        if (element.BinaryType == B::Primitive) {
            ReadPrimitiveElements(index, element, total, at);
            return;
        }
        array.Element = std::move(element);
        array.Length = total;
        array.Values.reserve(ReserveFor(total));
        Push(index, total, at);
    }

    // --- Resolution ----------------------------------------------------------------------------

    void Resolve() {
        for (const PendingReference& reference : references) {
            // The stored position still fits, because Values only grows at its end while the
            // stream is read.
            NrbfValue& value = stream.Objects[reference.object].Values[reference.value];
            auto found = ids.find(value.Id);
            if (found == ids.end()) {
                Fail(reference.offset, "reference to object " + std::to_string(value.Id) + ", which never appears");
                return;
            }
            value.Index = found->second;
        }
        // By now all libraries are known, so an id that is missing here was not declared anywhere
        // in the stream.
        for (const auto& [at, id] : memberLibraries) {
            if (!libraries.contains(id)) {
                Fail(at, "member class names library id " + std::to_string(id) + ", which never appears");
                return;
            }
        }
        auto root = ids.find(stream.RootId);
        if (root == ids.end()) {
            // The root id is the first header field, right after the record type byte, hence
            // offset 1.
            Fail(1, "root object " + std::to_string(stream.RootId) + " never appears");
            return;
        }
        stream.RootIndex = root->second;
        // Establishes the order by id that NrbfStream::LibraryName needs for its search.
        std::sort(stream.Libraries.begin(), stream.Libraries.end(),
                  [](const NrbfLibrary& a, const NrbfLibrary& b) { return a.Id < b.Id; });
    }

    std::string_view bytes;
    size_t position = 0;
    // Empty means that nothing has failed yet; every failure text is non-empty, so no separate
    // flag is needed.
    std::string error;
    NrbfStream stream;
    // Objects still waiting for values, the innermost at the back.
    std::vector<Frame> stack;
    std::unordered_map<int32_t, uint32_t> ids;       // object id -> index in Objects
    std::unordered_map<int32_t, uint32_t> libraries; // library id -> index in Libraries
    std::vector<PendingReference> references;
    std::vector<std::pair<size_t, int32_t>> memberLibraries; // offset, id named by a member's class
};

} // namespace

// The result owns copies of its texts and keeps no view of the input, so the bytes may be released
// after the call.
Result<NrbfStream> NrbfReader::Decode(std::string_view bytes) { return Parser(bytes).Run(); }

} // namespace quill
