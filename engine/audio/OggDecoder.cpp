/*
 * Decodes Ogg Vorbis files three ways: the format and length alone, a whole clip into interleaved
 * floats at the file's own rate, or a stream pulled through a resampler a packet at a time. All
 * three go through OpenVorbis, which checks the stream info so that its callers can use it without
 * a null test. Once a file is open, the one-shot functions clear the decoder themselves, while a
 * stream's Decoder does so in its destructor. OggStream::Read drives DecodeMore, which feeds the
 * resampler until the request is met or the source ends.
 */
#include "engine/audio/OggDecoder.h"

#include "engine/core/Log.h"

#include <vorbis/vorbisfile.h>

#include <string>

namespace quill {

namespace {

// Source frames asked of the decoder at a time; it returns at most one Vorbis packet anyway.
constexpr int DecodeChunkFrames = 4096;

std::string OpenError(int code) {
    switch (code) {
    case OV_ENOTVORBIS: return "it is not Ogg Vorbis";
    case OV_EREAD: return "it cannot be read";
    case OV_EVERSION: return "its Vorbis version is not supported";
    case OV_EBADHEADER: return "its Vorbis header is broken";
    default: return "it is not a readable Ogg Vorbis file (" + std::to_string(code) + ")";
    }
}

// Opens `file`; on failure `error` says why. The result must be cleared with ov_clear.
bool OpenVorbis(const std::filesystem::path& file, OggVorbis_File& vorbis, std::string& error) {
    const int code = ov_fopen(file.c_str(), &vorbis);
    if (code < 0) {
        error = OpenError(code);
        return false;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        ov_clear(&vorbis);
        error = "its channel count or sample rate is out of range";
        return false;
    }
    return true;
}

} // namespace

struct OggStream::Decoder {
    // Starts zeroed, so that the destructor's ov_clear finds nothing to free if no file was
    // opened.
    OggVorbis_File vorbis{};
    std::filesystem::path file;
    int bitstream = 0;
    ~Decoder() { ov_clear(&vorbis); }
};

Result<OggInfo> ReadOggInfo(const std::filesystem::path& file) {
    OggVorbis_File vorbis;
    std::string error;
    if (!OpenVorbis(file, vorbis, error))
        return Result<OggInfo>::Failure(error);
    const vorbis_info* info = ov_info(&vorbis, -1);
    // The info belongs to the decoder, so its fields are copied out before ov_clear. ov_pcm_total
    // gives a negative code for an unseekable file, which the frames <= 0 check turns into a
    // failure.
    OggInfo result{info->channels, static_cast<int>(info->rate), static_cast<int64_t>(ov_pcm_total(&vorbis, -1))};
    ov_clear(&vorbis);
    if (result.frames <= 0)
        return Result<OggInfo>::Failure("it has no samples");
    return result;
}

Result<DecodedAudio> DecodeOggFile(const std::filesystem::path& file, const std::atomic<bool>* stop) {
    OggVorbis_File vorbis;
    std::string error;
    if (!OpenVorbis(file, vorbis, error))
        return Result<DecodedAudio>::Failure(error);
    DecodedAudio audio;
    const vorbis_info* info = ov_info(&vorbis, -1);
    audio.channels = info->channels;
    audio.sampleRate = static_cast<int>(info->rate);
    // The total only sizes the reservation; the loop appends what really decodes, so the clip's
    // length does not depend on it.
    if (const ogg_int64_t total = ov_pcm_total(&vorbis, -1); total > 0)
        audio.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(audio.channels));
    int bitstream = 0;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            ov_clear(&vorbis);
            return Result<DecodedAudio>::Failure("decoding was given up");
        }
        float** planar = nullptr;
        const long frames = ov_read_float(&vorbis, &planar, DecodeChunkFrames, &bitstream);
        if (frames == OV_HOLE)
            continue; // a gap in the data; decoding goes on after it
        if (frames < 0) {
            error = "its data is broken (" + std::to_string(frames) + ")";
            break;
        }
        if (frames == 0)
            break;
        const size_t start = audio.samples.size();
        // The planar data is the library's own and lasts only until the next read. In stereo,
        // frame 2 of channel 1 lands at start + 5.
        audio.samples.resize(start + static_cast<size_t>(frames) * static_cast<size_t>(audio.channels));
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < audio.channels; ++c)
                audio.samples[start + static_cast<size_t>(i * audio.channels + c)] = planar[c][i];
    }
    ov_clear(&vorbis);
    if (audio.samples.empty())
        return Result<DecodedAudio>::Failure(error.empty() ? "it has no samples" : error);
    return audio; // what decoded before a break in the data plays
}

Result<std::unique_ptr<OggStream>> OggStream::Open(const std::filesystem::path& file) {
    auto decoder = std::make_unique<Decoder>();
    std::string error;
    if (!OpenVorbis(file, decoder->vorbis, error)) {
        // OpenVorbis has already released what it opened, so the struct is zeroed to keep
        // Decoder's destructor from clearing it a second time.
        decoder->vorbis = OggVorbis_File{};
        return Result<std::unique_ptr<OggStream>>::Failure(error);
    }
    decoder->file = file;
    return std::unique_ptr<OggStream>(new OggStream(std::move(decoder)));
}

OggStream::OggStream(std::unique_ptr<Decoder> opened) : decoder(std::move(opened)) {
    const vorbis_info* info = ov_info(&decoder->vorbis, -1);
    resampler.Reset(info->channels, static_cast<int>(info->rate));
}

OggStream::~OggStream() = default;

// Feeds one packet to the resampler, passing over holes. False means no more input, whether from a
// clean end or broken data; Read then stops calling, so the warning is logged once.
bool OggStream::DecodeMore() {
    for (;;) {
        float** planar = nullptr;
        const long frames = ov_read_float(&decoder->vorbis, &planar, DecodeChunkFrames, &decoder->bitstream);
        if (frames == OV_HOLE)
            continue;
        if (frames < 0)
            Log::Warning("Audio: " + decoder->file.string() + " breaks off while streaming (" + std::to_string(frames) +
                         "); it ends there");
        if (frames <= 0)
            return false;
        resampler.Feed(planar, static_cast<size_t>(frames));
        return true;
    }
}

size_t OggStream::Read(float* stereo, size_t frames) {
    size_t done = 0;
    while (done < frames && !ended) {
        // After DecodeMore fails, the loop makes one more pass with sourceEnded set before the
        // stream counts as ended. Only a pass that then falls short sets the flag, so a Read
        // filled exactly leaves Ended() false until the next one.
        done += resampler.Take(stereo + done * 2, frames - done, sourceEnded);
        if (done == frames)
            break;
        if (sourceEnded)
            ended = true;
        else if (!DecodeMore())
            sourceEnded = true;
    }
    return done;
}

} // namespace quill
