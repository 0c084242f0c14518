// MixerCore: the half of the mixer that runs on the audio thread (or, headless, in the null
// device's frame step). It owns the voices and the group buses and renders blocks of stereo
// frames: voices into their groups, each group through its fader into its parent, the master
// through a peak limiter, so the output never clips.
//
// The game thread talks to it only through a lock-free command queue (start, stop, pause a voice;
// set a group's gain) and reads back each voice's progress from atomics. Nothing here allocates
// or locks after construction. A group's gain glides to a new value over GainRampFrames, and a
// stopped or stolen voice fades out within its block, so neither clicks. Resources a command
// names (clip samples, stream rings) must live until CompletedCommands() has passed that command.
#pragma once

#include "engine/audio/SpscQueue.h"
#include "engine/audio/StreamBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

/// The group tree: group 0 is the master; every other names a parent listed before it.
struct MixerLayout {
    struct Group {
        std::string name;
        int parent = -1;
        /// The exposed decibel parameter of its fader; empty: not exposed.
        std::string parameter;
    };
    std::vector<Group> groups;

    /// The game's mixer: Master; Music ("MusicMasterVol") with MusicSub1 ("MusicSub1Vol") and
    /// MusicSub2 ("MusicSub2Vol") for the two music players; SFX ("SFXMasterVol").
    static MixerLayout Game();
    /// Empty when the tree is well formed, else what is wrong.
    std::string Fault() const;
};

struct MixerCommand {
    enum class Kind : uint8_t { StartVoice, StopVoice, PauseVoice, ResumeVoice, SetGroupGain };
    Kind kind = Kind::StopVoice;
    uint8_t group = 0;
    uint16_t slot = 0;
    uint32_t generation = 0;
    float gain = 1.0f;
    /// StartVoice: a decoded clip's stereo frames ...
    const float* samples = nullptr;
    int64_t frames = 0;
    /// ... or a stream's ring.
    StreamBuffer* stream = nullptr;
};

/// A voice's progress as the game thread reads it.
struct VoiceStatus {
    uint32_t generation = 0;
    bool finished = false;
    int64_t position = 0; // frames played
};

class MixerCore {
public:
    static constexpr int MaxBlockFrames = 1024;
    static constexpr int GainRampFrames = 240; // 5 ms
    static constexpr int FadeOutFrames = 240;  // 5 ms, shorter when a block is
    static constexpr uint32_t GenerationMask = 0xFFFFFF;
    static constexpr float LimiterThreshold = 0.891f; // -1 dBFS

    MixerCore(const MixerLayout& layout, int voiceSlots, size_t commandCapacity);

    // Game thread ------------------------------------------------------------------------------
    /// Queues `command`; false when the queue is full (the command is dropped).
    bool Push(const MixerCommand& command);
    /// Commands pushed so far.
    uint64_t PushedCommands() const { return pushed; }
    /// Commands whose effects are wholly rendered: a resource retired at PushedCommands() == n is
    /// free once this reaches n.
    uint64_t CompletedCommands() const { return completed.load(std::memory_order_acquire); }
    VoiceStatus Status(int slot) const;
    int VoiceSlots() const { return static_cast<int>(voices.size()); }

    // Audio thread -----------------------------------------------------------------------------
    /// Applies the queued commands, then renders `frames` interleaved stereo frames into `out`.
    void Render(float* out, size_t frames);
    /// Applies the queued commands without rendering (a paused device, under its lock).
    void ApplyCommands();

private:
    struct Voice {
        const float* samples = nullptr;
        StreamBuffer* stream = nullptr;
        int64_t frames = 0;
        int64_t position = 0;
        uint32_t generation = 0;
        float gain = 1.0f;
        uint8_t group = 0;
        bool active = false;
        bool paused = false;
    };
    struct Ramp {
        float current = 1.0f;
        float target = 1.0f;
        float step = 0.0f;
        int remaining = 0;
    };

    void Apply(const MixerCommand& command);
    void FadeOut(Voice& voice);
    void Publish(int slot);
    void RenderBlock(float* out, int frames);
    // Mixes `frames` of `voice` into its group; returns false when the voice has ended.
    bool MixVoice(Voice& voice, int frames, bool fadingOut);
    void RunGroups(int frames);
    void Limit(float* out, int frames);

    std::vector<Voice> voices;
    std::vector<Voice> tails; // fading out this block
    size_t tailCount = 0;
    std::vector<int> parents;
    std::vector<Ramp> ramps;
    std::vector<std::vector<float>> buses;
    std::vector<float> scratch;
    SpscQueue<MixerCommand> queue;
    std::unique_ptr<std::atomic<uint64_t>[]> status;
    uint64_t pushed = 0;  // game thread
    uint64_t applied = 0; // audio thread
    std::atomic<uint64_t> completed{0};
    float limiterGain = 1.0f;
    float limiterRelease;
};

} // namespace quill
