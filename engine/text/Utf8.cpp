#include "engine/text/Utf8.h"

#include <cstdint>

namespace quill {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The valid range of the second byte depends on the first (no overlongs, no surrogates, nothing
// above U+10FFFF); later continuation bytes are always 0x80..0xBF.
bool SecondByteFits(uint8_t lead, uint8_t second) {
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
    }
}

int SequenceLength(uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0; // a continuation byte, an overlong lead (C0, C1) or beyond U+10FFFF
}

} // namespace

void DecodeUtf8(std::string_view text, std::u32string& out) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = bytes[i];
        const int length = SequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0) {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        char32_t code = lead & (0xFF >> (length + 1));
        size_t next = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++next) {
            const bool fits = next < size && (k == 1 ? SecondByteFits(lead, bytes[next]) : IsContinuation(bytes[next]));
            if (!fits) {
                complete = false;
                break;
            }
            code = (code << 6) | (bytes[next] & 0x3F);
        }
        out.push_back(complete ? code : Replacement);
        i = next; // an incomplete sequence is replaced once; the byte that broke it starts afresh
    }
}

} // namespace quill
