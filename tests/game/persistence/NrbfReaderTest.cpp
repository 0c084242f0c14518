/*
 * Checks NrbfReader::Decode from both sides: well-formed streams must give the expected objects,
 * and damaged ones an error with the expected text. Streams are written record by record with
 * NrbfWriter or taken from the golden records, and results pass through Decoded() or Failure().
 * The builders of valid streams serve twice, once in their own test and again through
 * ValidStreams(), where they are cut at each length. Values refer to other objects through the
 * stream, so a test keeps its NrbfStream alive while it uses references into it.
 */
#include "game/persistence/NrbfReader.h"

#include "GoldenRecords.h"
#include "NrbfTestSupport.h"
#include "game/persistence/NrbfClassView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quill {
namespace {

using namespace nrbftest;
using R = NrbfRecordTypeEnum;
using B = NrbfBinaryTypeEnum;
using P = NrbfPrimitiveTypeEnum;

// In a class header the type bytes of all members come first and the details of those that need
// them follow in member order, so a Type() call is not always followed directly by its Prim().
void Type(NrbfWriter& out, B type) { out.Byte(uint8_t(type)); }
void Prim(NrbfWriter& out, P type) { out.Byte(uint8_t(type)); }

// A function that returns a value cannot use ASSERT, so a failed decode is reported here with a
// dump and the caller goes on with an empty stream.
NrbfStream Decoded(const std::string& bytes) {
    auto stream = NrbfReader::Decode(bytes);
    EXPECT_TRUE(stream.Ok()) << stream.Error() << "\n" << HexDump(bytes);
    return stream.Ok() ? std::move(*stream) : NrbfStream{};
}

// If the stream decodes after all, the empty string returned also fails the caller's search for
// the error text.
std::string Failure(const std::string& bytes) {
    auto stream = NrbfReader::Decode(bytes);
    EXPECT_FALSE(stream.Ok()) << HexDump(bytes);
    return stream.Ok() ? std::string() : stream.Error();
}

// Values run parallel to the layout's member names, which holds because null runs are refused in
// classes. An unknown name gives an index equal to the number of names; it is reported, and at()
// then throws instead of reading past the end.
const NrbfValue& MemberOf(const NrbfStream& stream, const NrbfObject& object, std::string_view name) {
    const auto& names = stream.LayoutOf(object).MemberNames;
    size_t index = size_t(std::find(names.begin(), names.end(), name) - names.begin());
    EXPECT_LT(index, names.size()) << name;
    return object.Values.at(index);
}

// --- Valid streams that other writers produce ------------------------------------------------

// A root "Box" whose two string members share one string object by reference and whose third
// member refers forward to an object array with a reference, a null and an inline string.
std::string SharedStringsAndForwardReferences() {
    NrbfWriter out;
    Header(out);
    Library(out);
    out.Record(R::ClassWithMembersAndTypes);
    ClassInfo(out, 1, "Box", {"name", "alias", "items"});
    // Strings and object arrays need no further type details, so the class's library id follows at
    // once.
    Type(out, B::String), Type(out, B::String), Type(out, B::ObjectArray);
    out.Int32(2);
    ObjectString(out, 3, "shared");
    Reference(out, 3);
    // Object 4 has not been written yet, so the reader cannot resolve this reference at the point
    // where it reads it.
    Reference(out, 4);
    out.Record(R::ArraySingleObject);
    // Object id 4, then a length of 3. With all of Box's members written, this array stands at the
    // top level of the stream.
    out.Int32(4), out.Int32(3);
    Reference(out, 3);
    out.Record(R::ObjectNull);
    ObjectString(out, 5, "x");
    out.Record(R::MessageEnd);
    return out.Take();
}

TEST(NrbfReaderTest, ResolvesSharedStringsAndForwardReferences) {
    NrbfStream stream = Decoded(SharedStringsAndForwardReferences());
    const NrbfObject& root = stream.Root();
    EXPECT_EQ(stream.LayoutOf(root).Name, "Box");
    EXPECT_EQ(stream.LibraryName(stream.LayoutOf(root).LibraryId), "Quillrun");
    const NrbfValue& name = MemberOf(stream, root, "name");
    const NrbfValue& alias = MemberOf(stream, root, "alias");
    // Equal indexes show that both members name one stored object, not two strings with the same
    // text.
    EXPECT_EQ(name.Index, alias.Index);
    EXPECT_EQ(stream.Target(alias).Text, "shared");
    const NrbfObject& items = stream.Target(MemberOf(stream, root, "items"));
    ASSERT_EQ(items.Values.size(), 3u);
    EXPECT_EQ(stream.Target(items.Values[0]).Text, "shared");
    EXPECT_TRUE(items.Values[1].IsNull());
    EXPECT_EQ(stream.Target(items.Values[2]).Text, "x");
    // The arrow binds tighter than the star, so the star unwraps the result of String(). What
    // remains is an optional, since a string member may be null.
    EXPECT_EQ(*NrbfClassView::Root(stream, "Box")->String("alias"), std::optional<std::string>("shared"));
}

// Linked nodes: the second node reuses the first one's layout through ClassWithId, inline, and
// a third, top-level ClassWithId is referred to before it appears.
std::string NodesWithClassWithId() {
    NrbfWriter out;
    Header(out);
    Library(out);
    out.Record(R::ClassWithMembersAndTypes);
    ClassInfo(out, 1, "Node", {"value", "next"});
    Type(out, B::Primitive), Type(out, B::Class);
    Prim(out, P::Int32);
    // Details for the "next" member: the class it is declared as and that class's library. The id
    // on the next line is the library of Node itself.
    out.String("Node"), out.Int32(2);
    out.Int32(2);
    out.Int32(10);
    out.Record(R::ClassWithId);
    // The object's own id, then the id of the object whose layout it borrows. No names or types
    // follow, just the values in that layout's order.
    out.Int32(3), out.Int32(1);
    out.Int32(20);
    Reference(out, 4);
    out.Record(R::ClassWithId);
    out.Int32(4), out.Int32(1);
    out.Int32(30);
    out.Record(R::ObjectNull);
    out.Record(R::MessageEnd);
    return out.Take();
}

TEST(NrbfReaderTest, ClassWithIdReusesAnEarlierLayout) {
    NrbfStream stream = Decoded(NodesWithClassWithId());
    std::vector<int32_t> values;
    const NrbfObject* node = &stream.Root();
    // The guard ends the walk after five nodes, so a wrongly resolved link that formed a cycle
    // would fail the comparison below and not hang.
    for (int guard = 0; node && guard < 5; ++guard) {
        EXPECT_EQ(stream.LayoutOf(*node).Name, "Node");
        values.push_back(MemberOf(stream, *node, "value").AsInt32());
        const NrbfValue& next = MemberOf(stream, *node, "next");
        node = next.IsNull() ? nullptr : &stream.Target(next);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{10, 20, 30}));
    // Objects are kept in stream order, so index 1 is the node written inline with id 3.
    EXPECT_EQ(stream.Objects[1].Record, R::ClassWithId);
}

// An array of 300 strings that is mostly nulls, written with both run-length records.
TEST(NrbfReaderTest, NullRunsStayCompactInArrays) {
    NrbfWriter out;
    Header(out);
    out.Record(R::ArraySingleString);
    // The 300 elements are one string, a run of 200 nulls, a run of 98 and a single null: 1 + 200
    // + 98 + 1.
    out.Int32(1), out.Int32(300);
    ObjectString(out, 2, "first");
    out.Record(R::ObjectNullMultiple256);
    out.Byte(200);
    out.Record(R::ObjectNullMultiple);
    out.Int32(98);
    out.Record(R::ObjectNull);
    out.Record(R::MessageEnd);
    NrbfStream stream = Decoded(out.Take());
    const NrbfObject& array = stream.Root();
    EXPECT_EQ(array.Length, 300);
    // Four entries stand for 300 elements, so a position in Values is not an element index once a
    // run occurs: the last element, 299, is Values[3]. A run keeps its length in Bits.
    ASSERT_EQ(array.Values.size(), 4u);
    EXPECT_EQ(array.Values[1].Kind, NrbfValue::KindEnum::NullRun);
    EXPECT_EQ(array.Values[1].Bits, 200u);
    EXPECT_EQ(array.Values[2].Bits, 98u);
    EXPECT_TRUE(array.Values[3].IsNull());
}

// A profile as an untyped writer might lay it out: ClassWithMembers (every value a record),
// members in another order, the arrays as BinaryArray of rank 1 with a library record inline.
std::string UntypedPlayerDataInAnotherOrder() {
    NrbfWriter out;
    Header(out);
    Library(out, 7, "Other, Version=2.0.0.0");
    out.Record(R::ClassWithMembers);
    // The values below must follow this order. ClassWithMembers stores no types, so an integer
    // comes wrapped in a MemberPrimitiveTyped record that names its type.
    ClassInfo(
        out, 1, "PlayerData",
        {"numReviewPrompts", "lastReviewPrompt", "powerUps", "lastEarnedPowerUpPrize", "completedLevels", "numLives"});
    out.Int32(7);
    out.Record(R::MemberPrimitiveTyped);
    Prim(out, P::Int32);
    out.Int32(4);
    out.Record(R::ObjectNull);
    Library(out, 9, "Interleaved"); // a library may come just before the value that needs it
    out.Record(R::BinaryArray);
    // Object id -5, a single-dimension array, rank 1, length 2. The negative id shows that ids
    // need not be positive.
    out.Int32(-5), out.Byte(uint8_t(NrbfBinaryArrayTypeEnum::Single)), out.Int32(1), out.Int32(2);
    Type(out, B::Primitive), Prim(out, P::Int32);
    out.Int32(3), out.Int32(1);
    ObjectString(out, 6, "2024-03-05T10:20:30.1234567Z");
    // completedLevels points ahead to object 8, while powerUps above was written in place; the
    // typed loader has to accept both.
    Reference(out, 8);
    out.Record(R::MemberPrimitiveTyped);
    Prim(out, P::Int32);
    out.Int32(2);
    out.Record(R::BinaryArray);
    // The SingleOffset form carries a lower bound after the length, here 0. A reader that skipped
    // it would take that 0 for the element type and lose its place.
    out.Int32(8), out.Byte(uint8_t(NrbfBinaryArrayTypeEnum::SingleOffset)), out.Int32(1), out.Int32(3), out.Int32(0);
    Type(out, B::Primitive), Prim(out, P::Int32);
    out.Int32(9), out.Int32(8), out.Int32(7);
    out.Record(R::MessageEnd);
    return out.Take();
}

TEST(NrbfReaderTest, TypedLoadingReadsMembersByNameFromAnyLayout) {
    auto player = PlayerData::Decode(UntypedPlayerDataInAnotherOrder());
    ASSERT_TRUE(player.Ok()) << player.Error();
    EXPECT_EQ(player->numLives, 2);
    // The levels keep their stored order and are not sorted.
    EXPECT_EQ(player->completedLevels, (std::vector<int32_t>{9, 8, 7}));
    EXPECT_EQ(player->powerUps, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(player->lastEarnedPowerUpPrize, std::optional<std::string>("2024-03-05T10:20:30.1234567Z"));
    // A null string record comes back as an empty optional, not as an empty string.
    EXPECT_FALSE(player->lastReviewPrompt.has_value());
    EXPECT_EQ(player->numReviewPrompts, 4);
}

// System classes with and without types, a rectangular array, jagged arrays and the primitive
// types that need care (Char, Decimal, DateTime, Boolean, Double).
std::string SystemClassesAndArrays() {
    NrbfWriter out;
    Header(out);
    out.Record(R::SystemClassWithMembersAndTypes);
    ClassInfo(out, 1, "System.Collections.Generic.List`1[[System.Int32]]",
              {"_items", "_size", "grid", "jagged", "box"});
    Type(out, B::PrimitiveArray), Type(out, B::Primitive), Type(out, B::Object), Type(out, B::Object);
    Type(out, B::SystemClass);
    // Details for the members that need them: Int32 for _items, Int32 for _size and a class name
    // for box. The two Object members add nothing, and a system class is named without a library
    // id.
    Prim(out, P::Int32), Prim(out, P::Int32), out.String("System.Box");
    Int32Array(out, 2, {5, 6, 0, 0});
    // _size was declared as an Int32, so its four bytes stand here with no record around them. It
    // is smaller than the four stored items, as in a list with spare capacity.
    out.Int32(2);
    out.Record(R::BinaryArray);
    // Rank 2 with lengths 2 and 3, so six elements follow. Each Int16 is written low byte first,
    // then a zero byte.
    out.Int32(3), out.Byte(uint8_t(NrbfBinaryArrayTypeEnum::Rectangular)), out.Int32(2), out.Int32(2), out.Int32(3);
    Type(out, B::Primitive), Prim(out, P::Int16);
    for (int16_t v : {1, 2, 3, 4, 5, 6})
        out.Byte(uint8_t(v)), out.Byte(0);
    out.Record(R::BinaryArray);
    out.Int32(4), out.Byte(uint8_t(NrbfBinaryArrayTypeEnum::Jagged)), out.Int32(1), out.Int32(2);
    Type(out, B::PrimitiveArray), Prim(out, P::Byte);
    out.Record(R::ArraySinglePrimitive);
    // The first inner array is written inline as object 5 with the bytes 7 and 8; the second is
    // the null after it.
    out.Int32(5), out.Int32(2), Prim(out, P::Byte), out.Byte(7), out.Byte(8);
    out.Record(R::ObjectNull);
    out.Record(R::SystemClassWithMembers);
    ClassInfo(out, 6, "System.Box", {"c", "m", "t", "b", "d"});
    // Two UTF-8 bytes that make one character, U+00E9, so a Char takes a varying number of bytes
    // and is kept as its code, 0xe9.
    out.Record(R::MemberPrimitiveTyped), Prim(out, P::Char), out.Raw("\xc3\xa9");
    out.Record(R::MemberPrimitiveTyped), Prim(out, P::Decimal), out.String("-12.50");
    // Sets bit 62 as well as low bits, so a reader that masked or sign-converted the value would
    // fail the comparison in the test.
    out.Record(R::MemberPrimitiveTyped), Prim(out, P::DateTime), out.Int64(int64_t(1) << 62 | 42);
    out.Record(R::MemberPrimitiveTyped), Prim(out, P::Boolean), out.Byte(1);
    out.Record(R::MemberPrimitiveTyped), Prim(out, P::Double), out.Double(0.25);
    out.Record(R::MessageEnd);
    return out.Take();
}

TEST(NrbfReaderTest, ReadsSystemClassesArraysOfEveryShapeAndAwkwardPrimitives) {
    NrbfStream stream = Decoded(SystemClassesAndArrays());
    const NrbfObject& root = stream.Root();
    EXPECT_TRUE(stream.LayoutOf(root).IsSystemClass);
    EXPECT_EQ(MemberOf(stream, root, "_size").AsInt32(), 2);
    const NrbfObject& grid = stream.Target(MemberOf(stream, root, "grid"));
    EXPECT_EQ(grid.Dimensions, (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(grid.Values.size(), 6u);
    // Rectangular elements are stored flat, so the last cell of the 2 by 3 grid is Values[5].
    EXPECT_EQ(grid.Values[5].Bits, 6u);
    const NrbfObject& jagged = stream.Target(MemberOf(stream, root, "jagged"));
    ASSERT_EQ(jagged.Values.size(), 2u);
    EXPECT_EQ(stream.Target(jagged.Values[0]).Values[1].Bits, 8u);
    const NrbfObject& box = stream.Target(MemberOf(stream, root, "box"));
    EXPECT_EQ(MemberOf(stream, box, "c").Bits, 0xe9u);
    // A Decimal is kept as text: Bits is an index into stream.Texts, not the number itself.
    EXPECT_EQ(stream.Texts.at(MemberOf(stream, box, "m").Bits), "-12.50");
    EXPECT_EQ(MemberOf(stream, box, "t").Bits, uint64_t(1) << 62 | 42);
    EXPECT_EQ(MemberOf(stream, box, "b").Bits, 1u);
    EXPECT_EQ(MemberOf(stream, box, "d").AsDouble(), 0.25);
}

// --- Malformed streams ------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> ValidStreams() {
    std::vector<std::pair<std::string, std::string>> streams = {
        {"shared-strings", SharedStringsAndForwardReferences()},
        {"class-with-id", NodesWithClassWithId()},
        {"untyped-player", UntypedPlayerDataInAnotherOrder()},
        {"system-classes", SystemClassesAndArrays()},
    };
    // ReadFile() returns an empty string for a file it cannot open, and an empty stream does not
    // decode, so a missing golden file fails the first assertion of the test below.
    for (const char* file : {"player-progress.data", "savedgame-second-slot-empty.data", "music.data"})
        streams.emplace_back(file, golden::ReadFile(golden::SavesFolder() / file));
    return streams;
}

TEST(NrbfReaderTest, EveryTruncationOfAValidStreamIsAnErrorWithAnOffset) {
    // QUILLRUN_FUZZ_SEED_DIR=<dir> also writes these streams as seeds for the fuzzers.
    const char* seeds = std::getenv("QUILLRUN_FUZZ_SEED_DIR");
    for (const auto& [name, bytes] : ValidStreams()) {
        // The whole stream must decode first, or the failures of its prefixes would prove nothing.
        ASSERT_TRUE(NrbfReader::Decode(bytes).Ok()) << name << ": " << NrbfReader::Decode(bytes).Error();
        if (seeds)
            std::ofstream(std::filesystem::path(seeds) / (name + ".nrbf"), std::ios::binary) << bytes;
        // Runs from the empty stream up to one byte short of the whole. That last cut removes just
        // MessageEnd, so a stream with complete data but no end record must fail too.
        for (size_t length = 0; length < bytes.size(); ++length) {
            auto truncated = NrbfReader::Decode(std::string_view(bytes).substr(0, length));
            ASSERT_FALSE(truncated.Ok()) << name << " cut at " << length;
            EXPECT_NE(truncated.Error().find(" at offset "), std::string::npos) << truncated.Error();
        }
    }
}

// Replaces `count` bytes at `at` with `bytes`.
std::string Patch(std::string stream, size_t at, std::string_view bytes, size_t count = std::string::npos) {
    // With the default count the bytes overwrite as many as they hold, so the length and all later
    // offsets stay the same. A marker that was not found gives npos as the position, and replace()
    // throws.
    return stream.replace(at, count == std::string::npos ? bytes.size() : count, bytes);
}

TEST(NrbfReaderTest, MalformedStreamsAreErrorsNamingTheFaultAndOffset) {
    std::string music = golden::Music().Encode(); // ... 05 <id> "MusicData" 01000000 "Volume" 00 0b <lib> <value> 0b
    // The class record's first byte; the offsets used below count from it. Id at 1, name length at
    // 5, "MusicData" at 6, member count at 15, "Volume" with its length at 19, binary type at 26,
    // primitive type at 27, library id at 28.
    size_t classAt = music.find('\x05');
    std::string player = golden::PlayerWithProgress().Encode();
    // The length 5 is passed because the pattern holds zero bytes. It matches the record byte and
    // object id 3, so the id is at arrayAt + 1 and the array length at arrayAt + 5.
    size_t arrayAt = player.find("\x0f\x03\x00\x00\x00", 0, 5);
    size_t stringAt = player.find("\x06\x05\x00\x00\x00", 0, 5);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Integers are little-endian: 00000010 is 0x10000000, or 268435456. String lengths carry seven
    // bits a byte, low bits first: ff ff 03 is 127 + 127 * 128 + 3 * 16384 = 65535. Music is 123
    // bytes long, so its last byte is at offset 122 and an added one at 123. The dangling case
    // renames the array to 9 and leaves the reference to 3 behind.
    const Case cases[] = {
        {"empty", "", "empty stream at offset 0"},
        {"no header", Hex("0b"), "first record is MessageEnd"},
        {"version", Patch(music, 9, Hex("02000000")), "unsupported format version 2.0"},
        {"trailing bytes", music + "\x0b", "1 bytes after MessageEnd at offset 123"},
        {"unknown record", Patch(music, music.size() - 1, Hex("13")), "unknown record type 19 at offset 122"},
        {"unknown value record", Patch(player, player.find("\x09\x03", 0, 2), Hex("ff")), "unknown record type 255"},
        {"remoting", Patch(music, music.size() - 1, Hex("15")), "remoting record MethodCall is not supported"},
        {"second header", Patch(music, music.size() - 1, Hex("00")), "SerializedStreamHeader is not allowed"},
        {"string past the end", Patch(player, stringAt + 5, Hex("ff ff 03")), "string length 65535 exceeds"},
        {"string length too long", Patch(player, stringAt + 5, Hex("ff ff ff ff 7f")), "string length over 2^31-1"},
        {"array past the end", Patch(player, arrayAt + 5, Hex("00000010")), "array of 268435456 Int32 exceeds"},
        {"negative array length", Patch(player, arrayAt + 5, Hex("ffffffff")), "negative array length -1"},
        {"member count past the end", Patch(music, classAt + 15, Hex("00000001")), "member count 16777216 exceeds"},
        {"invalid binary type", Patch(music, classAt + 26, Hex("09")), "invalid binary type 9"},
        {"invalid primitive type", Patch(music, classAt + 27, Hex("04")), "invalid primitive type 4"},
        {"string as primitive", Patch(music, classAt + 27, Hex("12")), "invalid primitive type 18"},
        {"library not declared", Patch(music, classAt + 28, Hex("05000000")), "library id 5 not declared"},
        {"duplicate object id", Patch(player, stringAt + 1, Hex("03000000")), "duplicate object id 3 (first at offset"},
        {"dangling reference", Patch(player, arrayAt + 1, Hex("09000000")), "reference to object 3, which never"},
        {"root never appears", Patch(music, 1, Hex("07000000")), "root object 7 never appears"},
        {"message end inside", player.substr(0, player.find("\x09\x03\x00\x00\x00", 0, 5)) + "\x0b",
         "MessageEnd inside object 1 with 5 values missing"},
    };
    for (const Case& c : cases) {
        std::string error = Failure(c.bytes);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(" at offset "), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NrbfReaderTest, StructuralFaultsInHandBuiltStreamsAreErrors) {
    // Wraps the given elements in an object array with id 1, so the cases number their own objects
    // from 2. MessageEnd is added even when a case leaves the array short; the expected error has
    // to come before that.
    auto objectArray = [](auto&& elements, int32_t length = 2) {
        NrbfWriter out;
        Header(out);
        out.Record(R::ArraySingleObject);
        out.Int32(1), out.Int32(length);
        elements(out);
        out.Record(R::MessageEnd);
        return out.Take();
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"null run too long", objectArray([](NrbfWriter& o) { o.Record(R::ObjectNullMultiple256), o.Byte(3); }),
         "null run of 3 where 2 elements are left"},
        {"empty null run", objectArray([](NrbfWriter& o) { o.Record(R::ObjectNullMultiple), o.Int32(0); }),
         "null run of 0"},
        {"invalid Char",
         objectArray([](NrbfWriter& o) { o.Record(R::MemberPrimitiveTyped), Prim(o, P::Char), o.Raw("\xc0\xaf"); }),
         "invalid UTF-8 Char"},
        {"typed String primitive",
         objectArray([](NrbfWriter& o) { o.Record(R::MemberPrimitiveTyped), Prim(o, P::String); }),
         "invalid primitive type 18"},
        {"forward ClassWithId", objectArray([](NrbfWriter& o) { o.Record(R::ClassWithId), o.Int32(2), o.Int32(3); }),
         "ClassWithId names no earlier class"},
        {"ClassWithId of a string", objectArray([](NrbfWriter& o) {
             // Id 2 does exist by the time it is named, but a string has no layout to lend.
             ObjectString(o, 2, "s");
             o.Record(R::ClassWithId), o.Int32(3), o.Int32(2);
         }),
         "ClassWithId names no earlier class"},
        {"duplicate library", objectArray([](NrbfWriter& o) { Library(o, 5), Library(o, 5); }),
         "duplicate library id 5"},
        {"reference outside",
         [] {
             NrbfWriter o;
             Header(o);
             Reference(o, 1);
             o.Record(R::MessageEnd);
             return o.Take();
         }(),
         "MemberReference is not allowed outside a class or array"},
        {"null run in a class",
         [] {
             NrbfWriter o;
             Header(o);
             o.Record(R::SystemClassWithMembers);
             ClassInfo(o, 1, "Pair", {"a", "b"});
             // The run of 2 would fill both members exactly, so it is refused for being in a class
             // and not for its length.
             o.Record(R::ObjectNullMultiple256), o.Byte(2);
             o.Record(R::MessageEnd);
             return o.Take();
         }(),
         "a null run is only allowed in an array"},
        {"rank 0", objectArray([](NrbfWriter& o) { o.Record(R::BinaryArray), o.Int32(2), o.Byte(0), o.Int32(0); }),
         "BinaryArray rank 0 outside 1..32"},
        {"huge rectangular array", objectArray([](NrbfWriter& o) {
             o.Record(R::BinaryArray), o.Int32(2), o.Byte(2), o.Int32(3);
             // The product is 2^48, yet the expected message gives 2147483648, which is 2^31: the
             // count stops one past the largest Int32 and is not carried further.
             o.Int32(0x10000), o.Int32(0x10000), o.Int32(0x10000);
             Type(o, B::Object);
         }),
         "BinaryArray of 2147483648 elements"},
        {"member class library never appears", objectArray([](NrbfWriter& o) {
             o.Record(R::SystemClassWithMembersAndTypes);
             ClassInfo(o, 2, "Holder", {"x"});
             // Declares x as class Thing from library 12, which no record defines.
             Type(o, B::Class), o.String("Thing"), o.Int32(12);
             // The first null is the value of x and the second is the array's other element. The
             // stream is then complete, which matters because a library may be declared late and
             // its absence is certain only at the end.
             o.Record(R::ObjectNull);
             o.Record(R::ObjectNull);
         }),
         "member class names library id 12, which never appears"},
    };
    for (const Case& c : cases) {
        std::string error = Failure(c.bytes);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NrbfReaderTest, NestingBombsStopAtTheDepthLimitWithoutRecursion) {
    // 100000 object arrays, each the only element of the one before: far deeper than any stack
    // frame per level could survive, and rejected at the limit.
    NrbfWriter out;
    Header(out);
    // Nothing closes these arrays and no MessageEnd follows: the reader must give up at the limit,
    // long before it reaches the end of the input.
    for (int32_t id = 1; id <= 100'000; ++id) {
        out.Record(R::ArraySingleObject);
        out.Int32(id), out.Int32(1);
    }
    std::string error = Failure(out.Take());
    EXPECT_NE(error.find("records nested deeper than 64"), std::string::npos) << error;

    // A chain of 64 levels is fine.
    NrbfWriter chain;
    Header(chain);
    for (int32_t id = 1; id <= 64; ++id) {
        chain.Record(R::ArraySingleObject);
        chain.Int32(id), chain.Int32(1);
    }
    // This null fills the innermost array, and as each array has one element, all 64 are complete
    // at once. Together with the case above it fixes the limit as inclusive: 64 levels pass.
    chain.Record(R::ObjectNull);
    chain.Record(R::MessageEnd);
    // The closing null is a value and not an object, so just the 64 arrays are counted.
    EXPECT_EQ(Decoded(chain.Take()).Objects.size(), 64u);
}

TEST(NrbfReaderTest, AHugeSparseArrayCostsNoMemory) {
    NrbfWriter out;
    Header(out);
    out.Record(R::ArraySingleObject);
    // The largest length an Int32 can hold. A reader that reserved room for Length entries would
    // ask for over two billion of them here.
    out.Int32(1), out.Int32(INT32_MAX);
    out.Record(R::ObjectNullMultiple);
    out.Int32(INT32_MAX);
    out.Record(R::MessageEnd);
    NrbfStream stream = Decoded(out.Take());
    EXPECT_EQ(stream.Root().Length, INT32_MAX);
    // The single null run covers the whole array, so one entry is stored while Length still
    // reports the full size.
    EXPECT_EQ(stream.Root().Values.size(), 1u);
}

} // namespace
} // namespace quill
