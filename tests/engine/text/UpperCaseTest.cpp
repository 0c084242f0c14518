#include "engine/text/UpperCase.h"

#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

TEST(UpperCaseTest, MapsOneToOneWithoutLocaleRules) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"straße", "STRAßE"},             // no one-to-one capital: ß stays
        {"ǆemal ǉ", "ǄEMAL Ǉ"},           // digraphs to their capital forms
        {"istanbul ıi", "ISTANBUL II"},   // dotless ı and i both to I: no Turkish tailoring
        {"άλφα ωμέγα ς", "ΆΛΦΑ ΩΜΈΓΑ Σ"}, // Greek with tonos keeps it; final sigma
        {"ΐ ᾳ", "ΐ ᾼ"},                   // no single capital for ΐ; iota subscript takes the title form
        {"привет ёж ґ", "ПРИВЕТ ЁЖ Ґ"},   // Cyrillic, with Russian and Ukrainian letters
        {"ա ⴀ ｚ", "Ա Ⴀ Ｚ"},             // Armenian, Georgian, full-width Latin
        {"ÿ ǅ Ǆ 1!", "Ÿ Ǆ Ǆ 1!"},         // ÿ leaves Latin-1; already capital and caseless stay
        {"नमस्ते 日本", "नमस्ते 日本"},       // scripts without case
    };
    for (const Case& c : cases) {
        std::u32string text = Decode(c.text);
        UpperCaseInPlace(text);
        EXPECT_EQ(text, Decode(c.expected)) << c.text;
    }
}

TEST(UpperCaseTest, LeavesCodePointsOutsideEveryRangeAlone) {
    for (char32_t code : {char32_t{0}, char32_t{0x10FFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}})
        EXPECT_EQ(UpperCase(code), code);
    // Between the two letters of an alternating capital/small range, the capitals map to themselves.
    EXPECT_EQ(UpperCase(0x0100), 0x0100u);
    EXPECT_EQ(UpperCase(0x0101), 0x0100u);
}

TEST(Utf8Test, ReplacesEachInvalidSequenceOnce) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a\xC3\xA9z", U"a\u00E9z"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xFF", U"\uFFFD"},                               // never a lead byte
        {"\x80\x80", U"\uFFFD\uFFFD"},                     // stray continuation bytes
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong lead
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE2\x82", U"\uFFFD"},                           // truncated at the end
        {"\xE2\x82z", U"\uFFFDz"},                         // truncated before an ASCII byte, which survives
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        std::u32string out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(out, c.expected) << testing::PrintToString(c.bytes);
    }
}

} // namespace
} // namespace quill
