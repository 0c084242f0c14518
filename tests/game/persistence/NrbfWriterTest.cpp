/*
 * Pins the exact bytes that the low-level writer and the class writer produce. The first tests
 * feed single values to NrbfWriter; the later ones add members to an NrbfClassWriter, call Finish,
 * and compare the result with a stream put together by hand from hex text. Dumps are compared
 * rather than raw bytes where a failure needs to be readable.
 */
#include "game/persistence/NrbfWriter.h"

#include "NrbfTestSupport.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using namespace nrbftest;

TEST(NrbfWriterTest, LengthPrefixesAreSevenBitGroupsLeastSignificantFirst) {
    struct Case {
        size_t length;
        const char* prefix;
    };
    // The high bit of a prefix byte says that another follows. 300 is 2 * 128 + 44, so it gives 44
    // | 0x80 = ac and then 02; 16384 is 128 * 128, so two empty groups come before the 01. 127 is
    // the last length that fits one byte.
    for (Case c : {Case{0, "00"}, Case{127, "7f"}, Case{128, "80 01"}, Case{300, "ac 02"}, Case{16384, "80 80 01"}}) {
        NrbfWriter out;
        std::string text(c.length, 'a');
        out.String(text);
        EXPECT_EQ(out.Bytes(), Hex(c.prefix) + text) << c.length;
    }
}

TEST(NrbfWriterTest, IntegersAndFloatsAreLittleEndian) {
    NrbfWriter out;
    out.Int32(-2);
    out.Int64(0x0102030405060708);
    out.Single(1.0f);
    out.Double(-2.0);
    EXPECT_EQ(HexDump(out.Bytes()), HexDump(Hex("feffffff 0807060504030201 0000803f 00000000000000c0")));
}

// A class with one Int32 array and four Int32 members, as an ordinary stream lays it out.
TEST(NrbfWriterTest, WritesTheOrdinaryStreamOfAClassWithAnArrayAndInts) {
    std::vector<int32_t> cells{10, 20, 30, 40};
    NrbfClassWriter writer("Grid");
    writer.Add("cells", cells);
    writer.Add("a", int32_t(1));
    writer.Add("b", int32_t(2));
    writer.Add("c", int32_t(-1));
    writer.Add("d", int32_t(0x7fffffff));

    NrbfWriter expected;
    expected.Raw(Hex("00 01000000 ffffffff 01000000 00000000"));
    expected.Raw(Hex("0c 02000000"));
    expected.String(NrbfClassWriter::LibraryName);
    expected.Raw(Hex("05 01000000"));
    expected.String("Grid");
    expected.Raw(Hex("05000000"));
    for (const char* name : {"cells", "a", "b", "c", "d"})
        expected.String(name);
    expected.Raw(Hex("07 00 00 00 00  08 08 08 08 08  02000000"));
    // The array member is just a reference to object 3, as ids 1 and 2 went to the root and the
    // library. Its contents come after the class's last value, in the 0f record below.
    expected.Raw(Hex("09 03000000  01000000 02000000 ffffffff ffffff7f"));
    expected.Raw(Hex("0f 03000000 04000000 08  0a000000 14000000 1e000000 28000000"));
    expected.Raw(Hex("0b"));
    EXPECT_EQ(HexDump(writer.Finish()), HexDump(expected.Bytes()));
}

TEST(NrbfWriterTest, StringsAndArraysTakeIdsInMemberOrderAndNullsTakeNone) {
    std::vector<int32_t> first{1}, second;
    const std::optional<std::string> x("x"), none, y("y");
    NrbfClassWriter writer("Mixed");
    writer.Add("s1", x);
    writer.Add("a1", first);
    writer.Add("none", none);
    writer.Add("a2", second);
    writer.Add("s2", y);
    writer.Add("v", 0.5f);
    std::string bytes = writer.Finish();

    NrbfWriter values;
    // Strings are written in place and arrays by reference, yet both draw on one counter: s1 is 3,
    // a1 is 4, a2 is 5 and s2 is 6, while the null is a bare 0a.
    values.Raw(Hex("06 03000000 01 78  09 04000000  0a  09 05000000  06 06000000 01 79  0000003f"));
    values.Raw(Hex("0f 04000000 01000000 08 01000000  0f 05000000 00000000 08  0b"));
    ASSERT_GE(bytes.size(), values.Bytes().size());
    // Compares the tail alone, from the first member value to the end record, so the header and
    // class description play no part here.
    EXPECT_EQ(HexDump(bytes.substr(bytes.size() - values.Bytes().size())), HexDump(values.Bytes()));
    EXPECT_EQ(writer.Finish(), bytes) << "the same members give the same bytes";
}

} // namespace
} // namespace quill
