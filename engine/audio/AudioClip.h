// AudioClip: a sound the mixer can play, loaded by resource name ("Audio/SFX/firework_rocket_1"
// is <root>/Audio/SFX/firework_rocket_1.ogg, or .wav). A decoded clip holds its samples in the
// mix format, decoded once and shared by every play; a streamed clip (music) holds only its file
// and length, and each play decodes as it goes. Clips are immutable once made, so players on the
// game thread and the mixer on the audio thread read them without locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class AudioClip {
public:
    enum class LoadEnum { Decode, Stream };

    /// The clip at `resourcePath`, from the cache when it was loaded before in the same way. A
    /// missing or undecodable clip logs one line (once per path) and gives null: that sound is
    /// silent and the game goes on. Main thread only.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath, LoadEnum load = LoadEnum::Decode);
    /// A decoded clip made from `interleaved` samples with `channels` (1 or more) at `sampleRate`
    /// (tests, synthesised sounds). Null when there is no whole frame.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::span<const float> interleaved,
                                                        int channels, int sampleRate);
    /// Drops cached clips (and remembered failures) that nobody else holds; returns how many
    /// clips it released.
    static int UnloadUnused();

    const std::string& Name() const { return name; }
    /// Seconds, at the file's own rate.
    float Length() const { return length; }
    /// Frames at the mix rate.
    int64_t Frames() const { return frames; }
    bool IsStreamed() const { return streamed; }
    /// Stereo frames at the mix rate, interleaved; empty for a streamed clip.
    const std::vector<float>& Samples() const { return samples; }
    /// The file a streamed clip decodes from.
    const std::filesystem::path& File() const { return file; }

private:
    friend class ClipLoader;

    AudioClip() = default;
    static std::shared_ptr<const AudioClip> LoadUncached(std::string_view resourcePath, LoadEnum load,
                                                         std::string& error);
    /// Whether `resourcePath` was loaded (decoded) before; `clip` is then the cached clip, null
    /// for a remembered failure. Main thread only.
    static bool FindDecoded(std::string_view resourcePath, std::shared_ptr<const AudioClip>& clip);
    /// `file` decoded whole as the clip named `resourcePath`, or null with `error` set; gives up
    /// early once `stop` (if any) turns true. Touches nothing shared, so any thread may call it.
    static std::shared_ptr<const AudioClip> DecodeWhole(std::string_view resourcePath,
                                                        const std::filesystem::path& file, std::string& error,
                                                        const std::atomic<bool>* stop = nullptr);
    /// Caches `clip` (decoded elsewhere) under `resourcePath`, or, when it is null, logs
    /// `error` once and remembers the failure. Returns the cached clip, which is an earlier one
    /// when the path was cached meanwhile. Main thread only.
    static std::shared_ptr<const AudioClip> Remember(std::string_view resourcePath,
                                                     std::shared_ptr<const AudioClip> clip, const std::string& error);

    std::string name;
    std::vector<float> samples;
    std::filesystem::path file;
    int64_t frames = 0;
    float length = 0.0f;
    bool streamed = false;
};

} // namespace quill
