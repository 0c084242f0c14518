/*
 * Loads sounds by resource name and keeps the results, failures included, in one cache keyed by
 * path and load mode. Load looks in the cache first and otherwise goes through LoadUncached, which
 * either records just a stream's file and length or has DecodeWhole convert all the samples to the
 * mix format. FindDecoded and Remember split that path in two, so that DecodeWhole can run on
 * another thread between them while the cache stays on the main thread. FromSamples makes clips
 * that never enter the cache.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <map>

namespace quill {

namespace fs = std::filesystem;

namespace {

// The load mode is part of the key, so one path can be cached both decoded and streamed. The
// defaulted comparison supplies the ordering the map needs.
struct CacheKey {
    std::string path;
    AudioClip::LoadEnum load;
    auto operator<=>(const CacheKey&) const = default;
};

// Null entries are clips that failed: they are not tried (or logged) again until unloaded.
std::map<CacheKey, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}

// Each scene starts from files as they are now: a clip still held keeps living with its holders.
[[maybe_unused]] const bool resetWithEachScene =
    ProcessState::ResetWithEachScene("audio clip cache", [] { Cache().clear(); });

// The extension is compared exactly, and whatever is not ".ogg" is read as WAV. Only the Ogg
// decoder receives `stop`; a WAV file is read to its end regardless.
Result<DecodedAudio> DecodeFile(const fs::path& file, const std::atomic<bool>* stop) {
    if (file.extension() == ".ogg")
        return DecodeOggFile(file, stop);
    std::ifstream stream(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and do not set the stream's flags, so this catches a
    // file that failed to open. An empty file goes on to DecodeWav as zero bytes.
    if (!stream.good() && !stream.eof())
        return Result<DecodedAudio>::Failure("it cannot be read");
    return DecodeWav(bytes);
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath, LoadEnum load) {
    CacheKey key{std::string(resourcePath), load};
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    std::string error;
    std::shared_ptr<const AudioClip> clip = LoadUncached(resourcePath, load, error);
    if (!clip)
        Log::Warning("Audio: clip \"" + key.path + "\" " + error + "; it stays silent");
    // Has to follow the warning, which still needs the path from the key moved here.
    cache.emplace(std::move(key), clip);
    return clip;
}

// False means the path was never tried and leaves `clip` untouched; true with a null clip means it
// failed before and need not be decoded again.
bool AudioClip::FindDecoded(std::string_view resourcePath, std::shared_ptr<const AudioClip>& clip) {
    auto& cache = Cache();
    auto found = cache.find(CacheKey{std::string(resourcePath), LoadEnum::Decode});
    if (found == cache.end())
        return false;
    clip = found->second;
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::Remember(std::string_view resourcePath,
                                                     std::shared_ptr<const AudioClip> clip, const std::string& error) {
    // emplace keeps an entry that is already there, so the clip passed in is dropped when another
    // arrived first. It may be moved from even then, hence the code below reads only the entry.
    auto [entry, added] = Cache().emplace(CacheKey{std::string(resourcePath), LoadEnum::Decode}, std::move(clip));
    if (added && !entry->second)
        Log::Warning("Audio: clip \"" + entry->first.path + "\" " + error + "; it stays silent");
    return entry->second;
}

std::shared_ptr<const AudioClip> AudioClip::LoadUncached(std::string_view resourcePath, LoadEnum load,
                                                         std::string& error) {
    std::optional<fs::path> file = Resources::Locate(resourcePath, {".ogg", ".wav"});
    if (!file) {
        error = "was not found";
        return nullptr;
    }
    // Only Ogg streams: WAV effects are short, and decoding them whole costs nothing.
    if (load == LoadEnum::Stream && file->extension() == ".ogg") {
        Result<OggInfo> info = ReadOggInfo(*file);
        if (!info) {
            error = "cannot be decoded: " + info.Error();
            return nullptr;
        }
        // The constructor is private, so std::make_shared could not call it. The clip is filled in
        // while still mutable and handed out as const.
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->name = std::string(resourcePath);
        clip->streamed = true;
        clip->file = *file;
        clip->frames = MixFrames(info->frames, info->sampleRate);
        // Uses the file's own frames and rate: 66150 frames at 44100 Hz last 1.5 seconds. Dividing
        // as doubles keeps large frame counts exact until the final rounding.
        clip->length = static_cast<float>(static_cast<double>(info->frames) / info->sampleRate);
        return clip;
    }
    return DecodeWhole(resourcePath, *file, error);
}

std::shared_ptr<const AudioClip> AudioClip::DecodeWhole(std::string_view resourcePath, const fs::path& file,
                                                        std::string& error, const std::atomic<bool>* stop) {
    Result<DecodedAudio> decoded = DecodeFile(file, stop);
    if (!decoded) {
        error = "cannot be decoded: " + decoded.Error();
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::string(resourcePath);
    clip->samples = ToMixFormat(*decoded);
    // The mix format is stereo, so two samples make one frame.
    clip->frames = static_cast<int64_t>(clip->samples.size() / 2);
    clip->length = static_cast<float>(static_cast<double>(decoded->Frames()) / decoded->sampleRate);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved,
                                                        int channels, int sampleRate) {
    // The channel test comes first, so the cast and the remainder below never see zero or a
    // negative count.
    if (channels < 1 || sampleRate < 1 || interleaved.size() < static_cast<size_t>(channels))
        return nullptr;
    DecodedAudio audio;
    audio.channels = channels;
    audio.sampleRate = sampleRate;
    // Cuts off an incomplete last frame: 7 samples in 2 channels leave 6, which is 3 frames.
    audio.samples.assign(interleaved.begin(),
                         interleaved.end() -
                             static_cast<std::ptrdiff_t>(interleaved.size() % static_cast<size_t>(channels)));
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->samples = ToMixFormat(audio);
    clip->frames = static_cast<int64_t>(clip->samples.size() / 2);
    clip->length = static_cast<float>(static_cast<double>(audio.Frames()) / sampleRate);
    return clip;
}

int AudioClip::UnloadUnused() {
    int released = 0;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means that only the cache holds the clip. Failures are erased too, so their
        // paths are tried again, but they are not counted: three unused clips and two failures
        // return 3.
        if (!it->second || it->second.use_count() == 1) {
            released += it->second ? 1 : 0;
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    return released;
}

} // namespace quill
