// ByteCodec: the little-endian integers, varints and zigzag signs of the game's own binary files.
// ByteWriter appends to a string; ByteReader reads a view and trusts nothing: every read says
// whether the bytes were there, and a varint longer than its type is refused.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quill {

/// Maps small signed numbers to small unsigned ones: 0, −1, 1, −2 … become 0, 1, 2, 3 …
inline uint64_t ZigZag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}
inline int64_t UnZigZag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

class ByteWriter {
public:
    void U8(uint8_t value) { out.push_back(static_cast<char>(value)); }
    void U16(uint16_t value) { Fixed(value, 2); }
    void U32(uint32_t value) { Fixed(value, 4); }
    void U64(uint64_t value) { Fixed(value, 8); }
    void Varint(uint64_t value) {
        while (value >= 0x80) {
            U8(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        U8(static_cast<uint8_t>(value));
    }
    void Signed(int64_t value) { Varint(ZigZag(value)); }
    /// A varint length, then the bytes.
    void Blob(std::string_view bytes) {
        Varint(bytes.size());
        out.append(bytes);
    }
    std::string& Bytes() { return out; }

private:
    void Fixed(uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            U8(static_cast<uint8_t>(value >> (8 * i)));
    }
    std::string out;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes(bytes) {}
    size_t Left() const { return bytes.size() - at; }
    size_t Offset() const { return at; }
    bool U8(uint8_t& value) {
        if (Left() < 1)
            return false;
        value = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool U16(uint16_t& value) { return Fixed(value, 2); }
    bool U32(uint32_t& value) { return Fixed(value, 4); }
    bool U64(uint64_t& value) { return Fixed(value, 8); }
    /// At most ten bytes, and none beyond 64 bits.
    bool Varint(uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t byte = 0;
            if (!U8(byte) || (shift == 63 && byte > 1))
                return false;
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    /// A varint no larger than `limit`.
    bool Varint(uint64_t& value, uint64_t limit) { return Varint(value) && value <= limit; }
    bool Signed(int64_t& value) {
        uint64_t raw = 0;
        if (!Varint(raw))
            return false;
        value = UnZigZag(raw);
        return true;
    }
    /// A blob of at most `limit` bytes; `view` points into the reader's bytes.
    bool Blob(std::string_view& view, uint64_t limit) {
        uint64_t size = 0;
        if (!Varint(size, limit) || size > Left())
            return false;
        view = bytes.substr(at, size);
        at += size;
        return true;
    }
    bool Raw(void* data, size_t size) {
        if (Left() < size)
            return false;
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        return true;
    }

private:
    template <class T>
    bool Fixed(T& value, int size) {
        if (Left() < static_cast<size_t>(size))
            return false;
        uint64_t result = 0;
        for (int i = 0; i < size; ++i)
            result |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at++])) << (8 * i);
        value = static_cast<T>(result);
        return true;
    }
    std::string_view bytes;
    size_t at = 0;
};

} // namespace quill
