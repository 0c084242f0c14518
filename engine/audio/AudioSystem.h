// engine/audio: the game's sound. AudioClip (decoded or streamed sounds by resource name),
// ClipLoader (a batch of clips decoded on a worker thread), AudioSource (the player component),
// AudioMixer (groups and decibel parameters) and this system, which owns the mixer, the voices
// and the device. Devices: NullAudioDevice (headless, in step with the frames) here, SDL's in
// engine/audio/sdl (picked by the program). Depends on engine/core and engine/resources; decodes
// Ogg Vorbis with libvorbisfile.
//
// AudioSystem: the scene's audio, on the main thread. Players start voices through it; it hands
// them to the mixer's audio thread without locks, keeps the clips and stream rings they read
// alive until the mixer is done with them, tops up the streams once per frame, and at the end of
// every frame lets the device take its step (the null device renders the frame's audio then).
// A voice started during a frame is heard from the block rendered at the end of that frame.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MixerCore.h"
#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class AudioClip;
class OggStream;

struct AudioSystemOptions {
    MixerLayout layout = MixerLayout::Game();
    /// Voices sounding at once; one-shots past it steal the oldest one-shot.
    int voices = 48;
    /// Streamed clips playing at once (music cross-fades need two).
    int streams = 4;
    /// Decoded audio kept ahead of each stream: the longest stall of the game's frames it bridges.
    double streamAheadSeconds = 1.0;
    size_t commandCapacity = 4096;
};

/// A voice as its player knows it; generation 0 is none.
struct VoiceHandle {
    uint16_t slot = 0;
    uint32_t generation = 0;
};

class AudioSystem : public SceneSystem {
public:
    /// Takes `device` (null: a NullAudioDevice) and starts it.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr, AudioSystemOptions options = {});
    /// Closes the device before anything it reads is freed.
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& Mixer() { return mixer; }
    AudioDevice& Device() { return *device; }
    /// Pauses or resumes the device (the game in the background); voices keep their place.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }

    // Voices (for AudioSource) ------------------------------------------------------------------
    /// A fresh id for a player, so that its voices can be found again.
    uint32_t NewSourceId() { return ++lastSourceId; }
    /// Starts `clip` on group `group` at linear `gain`; returns its handle, or none when the clip
    /// is null or empty or cannot stream (logged). A one-shot may steal the oldest one-shot.
    VoiceHandle Start(uint32_t source, const std::shared_ptr<const AudioClip>& clip, int group, float gain,
                      bool oneShot);
    /// Stops the voice (a quick fade); nothing when it has ended already.
    void Stop(VoiceHandle voice);
    /// Stops every voice started for `source`.
    void StopSource(uint32_t source);
    void SetVoicePaused(VoiceHandle voice, bool paused);
    /// Started, not yet ended, stopped or paused.
    bool IsPlaying(VoiceHandle voice) const;
    bool IsPaused(VoiceHandle voice) const;
    /// Seconds played of the voice's clip; 0 when it is not started or has ended.
    double PlaybackSeconds(VoiceHandle voice) const;
    /// Voices started and not yet ended (one-shots included).
    int SoundingVoices() const;

    /// End of every frame: frees what the mixer is done with, tops up the streams, and lets the
    /// device take the frame's step.
    void OnRender(Scene& scene) override;

private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;
        uint64_t startOrder = 0;
        uint32_t generation = 0;
        uint32_t source = 0;
        int stream = -1;
        bool oneShot = false;
        bool busy = false;
        bool paused = false;
    };
    struct Stream {
        std::unique_ptr<StreamBuffer> ring;
        std::unique_ptr<OggStream> decoder;
        bool busy = false;
    };
    struct Retired {
        uint64_t afterCommand = 0;
        std::shared_ptr<const AudioClip> clip;
        int stream = -1;
    };

    bool Send(const MixerCommand& command);
    bool HasEnded(const Slot& slot) const;
    const Slot* Find(VoiceHandle voice) const;
    int PickSlot() const;
    int OpenStream(const AudioClip& clip);
    void Release(int slot);
    void Reclaim();
    void PumpStreams();
    void Fill(Stream& stream);

    AudioSystemOptions options;
    MixerCore core;
    AudioMixer mixer;
    std::unique_ptr<AudioDevice> device;
    std::vector<Slot> slots;
    std::vector<Stream> streams;
    std::vector<Retired> retired;
    std::vector<float> decodeScratch;
    uint64_t nextStartOrder = 0;
    uint32_t nextGeneration = 0;
    uint32_t lastSourceId = 0;
    double lastFrameTime = 0.0;
    bool paused = false;
    bool reportedFullQueue = false;
    bool reportedNoStream = false;
    std::string lastStreamFailure;
};

} // namespace quill
