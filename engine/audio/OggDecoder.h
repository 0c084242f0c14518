// OggDecoder: Ogg Vorbis through libvorbisfile, whole (short clips) or as a stream (music), in
// the mix format. Only OggDecoder.cpp includes the library.
#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/core/Result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace quill {

struct OggInfo {
    int channels = 0;
    int sampleRate = 0;
    /// Frames at the file's own rate.
    int64_t frames = 0;
};

/// The header of `file`, or why it is not a readable Ogg Vorbis file.
Result<OggInfo> ReadOggInfo(const std::filesystem::path& file);

/// Decodes all of `file`, or says why it cannot. With `stop`, gives up (a failure) within a
/// packet of it turning true. Touches nothing shared: any thread may call it.
Result<DecodedAudio> DecodeOggFile(const std::filesystem::path& file, const std::atomic<bool>* stop = nullptr);

/// One play of a streamed file: decodes on demand into stereo mix-rate frames. Game thread only;
/// decoding allocates only while it warms up.
class OggStream {
public:
    /// Opens `file` for decoding from its start, or says why it cannot.
    static Result<std::unique_ptr<OggStream>> Open(const std::filesystem::path& file);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    /// Writes up to `frames` stereo frames to `stereo`; fewer only at the end of the stream.
    size_t Read(float* stereo, size_t frames);
    /// Every frame has been read (or the file broke off, which was logged once).
    bool Ended() const { return ended; }

private:
    struct Decoder;
    explicit OggStream(std::unique_ptr<Decoder> decoder);
    bool DecodeMore();

    std::unique_ptr<Decoder> decoder;
    StreamResampler resampler;
    bool sourceEnded = false;
    bool ended = false;
};

} // namespace quill
