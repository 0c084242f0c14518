// Helpers for the MS-NRBF tests: bytes from hex text, a hex dump for failure messages, and the
// start of hand-built streams.
#pragma once

#include "game/persistence/NrbfWriter.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace quill::nrbftest {

/// "00 01 ff" -> the three bytes; spaces are ignored.
inline std::string Hex(std::string_view text) {
    std::string bytes;
    // Holds the first digit of a pair until its partner comes, and -1 between pairs. Spaces may
    // therefore fall even inside a pair, and a lone digit at the end gives no byte.
    int high = -1;
    for (char c : text) {
        int nibble = c >= '0' && c <= '9'   ? c - '0'
                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                            : -1;
        // Anything that is not a hex digit lands here, not just a space, so a mistyped letter
        // drops out silently.
        if (nibble < 0)
            continue;
        if (high < 0) {
            high = nibble;
        } else {
            // "ac" becomes 10 << 4 | 12, which is 0xac.
            bytes.push_back(char(high << 4 | nibble));
            high = -1;
        }
    }
    return bytes;
}

inline std::string HexDump(std::string_view bytes) {
    std::string text;
    char part[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Going through uint8_t stops a byte such as 0xff from being sign-extended where char is
        // signed; it would then format as ffffffff and be cut to fit `part`.
        std::snprintf(part, sizeof part, "%02x", unsigned(uint8_t(bytes[i])));
        text += part;
        // A line break after sixteen bytes makes a mismatch between two dumps show up as a few
        // differing lines.
        text += (i % 16 == 15) ? '\n' : ' ';
    }
    return text;
}

/// SerializedStreamHeader with `rootId`, header id -1, version 1.0.
inline void Header(NrbfWriter& out, int32_t rootId = 1) {
    out.Record(NrbfRecordTypeEnum::SerializedStreamHeader);
    out.Int32(rootId);
    out.Int32(-1);
    out.Int32(1);
    out.Int32(0);
}

inline void Library(NrbfWriter& out, int32_t id = 2, std::string_view name = "Quillrun") {
    out.Record(NrbfRecordTypeEnum::BinaryLibrary);
    out.Int32(id);
    out.String(name);
}

/// ClassInfo: id, name, member count and names.
inline void ClassInfo(NrbfWriter& out, int32_t id, std::string_view name,
                      std::initializer_list<std::string_view> members) {
    out.Int32(id);
    out.String(name);
    out.Int32(int32_t(members.size()));
    for (std::string_view member : members)
        out.String(member);
}

inline void ObjectString(NrbfWriter& out, int32_t id, std::string_view text) {
    out.Record(NrbfRecordTypeEnum::BinaryObjectString);
    out.Int32(id);
    out.String(text);
}

inline void Reference(NrbfWriter& out, int32_t id) {
    out.Record(NrbfRecordTypeEnum::MemberReference);
    out.Int32(id);
}

inline void Int32Array(NrbfWriter& out, int32_t id, std::initializer_list<int32_t> values) {
    out.Record(NrbfRecordTypeEnum::ArraySinglePrimitive);
    out.Int32(id);
    out.Int32(int32_t(values.size()));
    // The element type is given once, so the values that follow carry no tags of their own.
    out.Byte(uint8_t(NrbfPrimitiveTypeEnum::Int32));
    for (int32_t value : values)
        out.Int32(value);
}

} // namespace quill::nrbftest
