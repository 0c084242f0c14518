/*
 * Reads WAV bytes into float samples, and writes float samples as 16-bit PCM, either to a file
 * piece by piece or into memory. DecodeWav walks the chunks, lets ParseFormat reject whatever
 * SampleAt cannot convert, and converts only after the walk, so the order of the format and data
 * chunks does not matter. A WavWriter starts with a header that claims no data, appends samples,
 * and goes back in Close to write the real sizes. Write errors collect in one flag that Close
 * reports. Both writing paths share PcmHeader and ToPcm16.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace quill {

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;
constexpr size_t HeaderBytes = 44;
constexpr int MaxSampleRate = 384000;

uint32_t Read32(const uint8_t* at) {
    // Each byte is widened to unsigned first, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}
uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

struct WavFormat {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

Result<WavFormat> ParseFormat(std::span<const uint8_t> chunk) {
    if (chunk.size() < 16)
        return Result<WavFormat>::Failure("its format chunk is too short");
    WavFormat format;
    format.tag = Read16(chunk.data());
    format.channels = Read16(chunk.data() + 2);
    // Capped at one above the limit before the cast, so a huge rate such as 0xFFFFFFFF cannot turn
    // negative and still fails the range check below.
    format.sampleRate = static_cast<int>(std::min<uint32_t>(Read32(chunk.data() + 4), MaxSampleRate + 1));
    format.blockAlign = Read16(chunk.data() + 12);
    format.bits = Read16(chunk.data() + 14);
    if (format.tag == FormatExtensible && chunk.size() >= 26)
        format.tag = Read16(chunk.data() + 24); // the sub-format GUID starts with the plain tag
    const bool pcm =
        format.tag == FormatPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floats = format.tag == FormatFloat && format.bits == 32;
    if (!pcm && !floats)
        return Result<WavFormat>::Failure("its encoding is not PCM or 32-bit float (format " +
                                          std::to_string(format.tag) + ", " + std::to_string(format.bits) + " bits)");
    if (format.channels < 1 || format.sampleRate < 1 || format.sampleRate > MaxSampleRate)
        return Result<WavFormat>::Failure("its channel count or sample rate is out of range");
    // Samples must be packed without padding, because DecodeWav steps by bits / 8 alone: 16-bit
    // stereo needs exactly 4. This also keeps the divisor of its frame count above zero.
    if (format.blockAlign != format.channels * format.bits / 8)
        return Result<WavFormat>::Failure("its block size does not match its channels and bits");
    return format;
}

float SampleAt(const uint8_t* at, const WavFormat& format) {
    switch (format.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0 and 255 about 0.992.
    case 8: return (static_cast<float>(at[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<int16_t>(Read16(at))) / 32768.0f;
    case 24: {
        // The three bytes fill the top of a 32-bit integer, so its sign is the sample's.
        const auto value = static_cast<int32_t>(static_cast<uint32_t>(at[0]) << 8 | static_cast<uint32_t>(at[1]) << 16 |
                                                static_cast<uint32_t>(at[2]) << 24);
        // Bytes FF FF FF give 0xFFFFFF00, which is -256, and so -1/8388608.
        return static_cast<float>(value) / 2147483648.0f;
    }
    default:
        if (format.tag == FormatFloat) {
            float value;
            // Copied bytewise because the sample need not be aligned for a float.
            std::memcpy(&value, at, sizeof value);
            // NaN and infinities become silence; a NaN would otherwise spread to everything mixed
            // with it.
            return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        }
        return static_cast<float>(static_cast<int32_t>(Read32(at))) / 2147483648.0f;
    }
}

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// The 44-byte header of a 16-bit PCM file with `dataBytes` of samples.
std::array<uint8_t, HeaderBytes> PcmHeader(int channels, int sampleRate, uint32_t dataBytes) {
    std::array<uint8_t, HeaderBytes> header{};
    std::memcpy(header.data(), "RIFF", 4);
    // The RIFF size counts everything after its own field: 36 more header bytes plus the data.
    // dataBytes must be at most UINT32_MAX - 36, or the sum wraps.
    Put32(header.data() + 4, 36 + dataBytes);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    Put32(header.data() + 16, 16);
    Put16(header.data() + 20, FormatPcm);
    Put16(header.data() + 22, static_cast<uint16_t>(channels));
    Put32(header.data() + 24, static_cast<uint32_t>(sampleRate));
    Put32(header.data() + 28, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(header.data() + 32, static_cast<uint16_t>(channels * 2));
    Put16(header.data() + 34, 16);
    std::memcpy(header.data() + 36, "data", 4);
    Put32(header.data() + 40, dataBytes);
    return header;
}

int16_t ToPcm16(float sample) {
    // Rounding a NaN to an integer has no defined result, so non-finite input is made 0 first.
    // Scaling by 32767 keeps 1.0 in range, and -1.0 gives -32767.
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    return static_cast<int16_t>(std::lrint(clamped * 32767.0f));
}

} // namespace

Result<DecodedAudio> DecodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Result<DecodedAudio>::Failure("it is not a RIFF/WAVE file");
    std::optional<WavFormat> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    // The bound leaves room for a whole 8-byte chunk header, so bytes.size() - body below cannot
    // wrap.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Read32(bytes.data() + at + 4);
        const size_t body = at + 8;
        // A truncated last chunk keeps what is there (writers that died before fixing the sizes).
        const size_t length = std::min<size_t>(size, bytes.size() - body);
        std::span<const uint8_t> chunk = bytes.subspan(body, length);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            Result<WavFormat> parsed = ParseFormat(chunk);
            if (!parsed)
                return Result<DecodedAudio>::Failure(parsed.Error());
            // A later format chunk replaces an earlier one, whereas the first data chunk is kept.
            format = *parsed;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && !haveData) {
            data = chunk;
            haveData = true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
        at = body + length + (length & 1);
    }
    if (!format)
        return Result<DecodedAudio>::Failure("it has no format chunk");
    // Rounds down, so a partial frame at the end of a cut-off file is dropped: 10 bytes at 4 per
    // frame give 2 frames.
    const size_t frames = haveData ? data.size() / static_cast<size_t>(format->blockAlign) : 0;
    if (frames == 0)
        return Result<DecodedAudio>::Failure("it has no samples");
    DecodedAudio audio;
    audio.channels = format->channels;
    audio.sampleRate = format->sampleRate;
    audio.samples.resize(frames * static_cast<size_t>(format->channels));
    const size_t sampleBytes = static_cast<size_t>(format->bits / 8);
    for (size_t i = 0; i < audio.samples.size(); ++i)
        audio.samples[i] = SampleAt(data.data() + i * sampleBytes, *format);
    return audio;
}

Result<std::unique_ptr<WavWriter>> WavWriter::Create(const std::filesystem::path& path, int sampleRate, int channels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Result<std::unique_ptr<WavWriter>>::Failure("cannot create " + path.string() + ": " +
                                                           std::strerror(errno));
    std::unique_ptr<WavWriter> writer(new WavWriter());
    writer->file = file;
    writer->channels = channels;
    const auto header = PcmHeader(channels, sampleRate, 0);
    // A failed header write does not fail Create; it shows up in the result of Close.
    writer->failed = std::fwrite(header.data(), 1, header.size(), file) != header.size();
    writer->sampleRate = sampleRate;
    return writer;
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::Append(const float* interleaved, size_t frameCount) {
    if (!file || frameCount == 0)
        return;
    const size_t count = frameCount * static_cast<size_t>(channels);
    if (scratch.size() < count)
        scratch.resize(count);
    for (size_t i = 0; i < count; ++i)
        scratch[i] = ToPcm16(interleaved[i]);
    // Samples are little-endian in the file, as on every machine the game runs on.
    failed |= std::fwrite(scratch.data(), sizeof(int16_t), count, file) != count;
    frames += static_cast<int64_t>(frameCount);
}

bool WavWriter::Close() {
    if (!file)
        return !failed;
    // The header's sizes hold 32 bits, so the count is capped, leaving room for the 36 that
    // PcmHeader adds. Samples beyond the cap are still in the file but not counted.
    const auto dataBytes = static_cast<uint32_t>(std::min<int64_t>(frames * channels * 2, UINT32_MAX - 36));
    const auto header = PcmHeader(channels, sampleRate, dataBytes);
    failed |= std::fseek(file, 0, SEEK_SET) != 0;
    failed |= std::fwrite(header.data(), 1, header.size(), file) != header.size();
    failed |= std::fclose(file) != 0;
    // Null marks the file as closed, so a second Close, such as the destructor's, only repeats the
    // result, and Append does nothing.
    file = nullptr;
    return !failed;
}

std::vector<uint8_t> EncodeWav(std::span<const float> interleaved, int channels, int sampleRate) {
    // Drops an incomplete last frame: 7 samples in stereo become 6. The channel count must not be
    // zero.
    const size_t count = interleaved.size() - interleaved.size() % static_cast<size_t>(channels);
    const auto header = PcmHeader(channels, sampleRate, static_cast<uint32_t>(count * 2));
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.resize(HeaderBytes + count * 2);
    for (size_t i = 0; i < count; ++i)
        Put16(bytes.data() + HeaderBytes + i * 2, static_cast<uint16_t>(ToPcm16(interleaved[i])));
    return bytes;
}

} // namespace quill
