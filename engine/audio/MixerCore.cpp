/*
 * Mixes voices into group buses, folds the buses into the master and limits the result. Render
 * first applies the queued commands, then works in blocks of at most MaxBlockFrames, and last
 * publishes the voices' status and the number of commands applied. Within a block, fading tails
 * and live voices are added to their groups' buses before the groups are folded. The game side
 * uses Push and Status; it shares the queue, the status words and the completed count with Render,
 * while voices, tails, ramps and buses are worked on by the rendering side.
 */
#include "engine/audio/MixerCore.h"

#include "engine/audio/AudioFormat.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quill {

namespace {

constexpr double LimiterReleaseSeconds = 0.1;
// A status word holds the position in bits 0 to 38, the finished flag in bit 39 and the generation
// in the 24 bits above. 39 bits of frames last about 132 days at 48 kHz.
constexpr int PositionBits = 39;
constexpr uint64_t PositionMask = (uint64_t{1} << PositionBits) - 1;
constexpr uint64_t FinishedBit = uint64_t{1} << PositionBits;

// Packing all three into one atomic word means a reader cannot pair one voice's generation with
// another's position or end.
uint64_t PackStatus(uint32_t generation, bool finished, int64_t position) {
    return static_cast<uint64_t>(generation & MixerCore::GenerationMask) << (PositionBits + 1) |
           (finished ? FinishedBit : 0) | (static_cast<uint64_t>(position) & PositionMask);
}

// The mix's inner loops, on pointers that never alias so that the compiler vectorises them.
void AddScaled(float* __restrict bus, const float* __restrict source, int samples, float gain) {
    for (int i = 0; i < samples; ++i)
        bus[i] += source[i] * gain;
}

// Both samples of a frame get the same gain, which drops by one step per frame. The first frame
// plays at the full gain.
void AddFading(float* __restrict bus, const float* __restrict source, int frames, float gain, float step) {
    for (int i = 0; i < frames; ++i, gain -= step) {
        bus[i * 2] += source[i * 2] * gain;
        bus[i * 2 + 1] += source[i * 2 + 1] * gain;
    }
}

} // namespace

MixerLayout MixerLayout::Game() {
    // The number is the parent's index in this list: both MusicSub groups name 1, which is Music.
    // The empty parameter keeps Master out of reach of AudioMixer's SetFloat and GetFloat.
    return MixerLayout{{
        {"Master", -1, ""},
        {"Music", 0, "MusicMasterVol"},
        {"MusicSub1", 1, "MusicSub1Vol"},
        {"MusicSub2", 1, "MusicSub2Vol"},
        {"SFX", 0, "SFXMasterVol"},
    }};
}

std::string MixerLayout::Fault() const {
    if (groups.empty() || groups[0].parent != -1)
        return "the first group must be the master, without a parent";
    // Commands and voices carry the group index in eight bits.
    if (groups.size() > 255)
        return "more than 255 groups";
    // RunGroups relies on this order to fold the whole tree in a single backward pass.
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i].parent < 0 || static_cast<size_t>(groups[i].parent) >= i)
            return "group " + groups[i].name + " must name a parent listed before it";
    return {};
}

// Buses and scratch get their full block size here, so rendering need not grow them. The limiter's
// release factor comes to about 0.00021 per frame, which closes some 63 percent of the gap to full
// gain in 4800 frames, or 0.1 s.
MixerCore::MixerCore(const MixerLayout& layout, int voiceSlots, size_t commandCapacity)
    : voices(static_cast<size_t>(voiceSlots)), tails(static_cast<size_t>(voiceSlots) * 2), ramps(layout.groups.size()),
      buses(layout.groups.size(), std::vector<float>(MaxBlockFrames * 2)), scratch(MaxBlockFrames * 2),
      queue(commandCapacity), status(new std::atomic<uint64_t>[static_cast<size_t>(voiceSlots)]),
      limiterRelease(static_cast<float>(1.0 - std::exp(-1.0 / (LimiterReleaseSeconds * MixRate)))) {
    assert(layout.Fault().empty() && "MixerCore: a malformed group tree");
    for (const MixerLayout::Group& group : layout.groups)
        parents.push_back(group.parent);
    // Generation 0 belongs to no started voice, so this first status matches no handle.
    for (int i = 0; i < voiceSlots; ++i)
        status[static_cast<size_t>(i)].store(PackStatus(0, true, 0), std::memory_order_relaxed);
}

bool MixerCore::Push(const MixerCommand& command) {
    if (!queue.Push(command))
        return false;
    // Counts accepted commands only, as applied on the other side must be able to reach the same
    // number.
    ++pushed;
    return true;
}

VoiceStatus MixerCore::Status(int slot) const {
    const uint64_t packed = status[static_cast<size_t>(slot)].load(std::memory_order_acquire);
    return {static_cast<uint32_t>(packed >> (PositionBits + 1)), (packed & FinishedBit) != 0,
            static_cast<int64_t>(packed & PositionMask)};
}

void MixerCore::ApplyCommands() {
    MixerCommand command;
    while (queue.Pop(command)) {
        Apply(command);
        // Counts commands that Apply ignores as well; otherwise completed would fall behind pushed
        // and retired clips would never be let go.
        ++applied;
    }
}

void MixerCore::Apply(const MixerCommand& command) {
    if (command.kind == MixerCommand::Kind::SetGroupGain) {
        if (command.group >= ramps.size())
            return;
        Ramp& ramp = ramps[command.group];
        // The ramp sets out from the gain reached so far, so a change in the middle of a glide
        // causes no jump.
        ramp.target = command.gain;
        ramp.remaining = GainRampFrames;
        ramp.step = (ramp.target - ramp.current) / GainRampFrames;
        return;
    }
    if (command.slot >= voices.size())
        return;
    Voice& voice = voices[command.slot];
    switch (command.kind) {
    case MixerCommand::Kind::StartVoice:
        // Has to run before the assignment, since it copies the old voice with its position and
        // gain into the tails.
        FadeOut(voice); // a stolen voice fades out under the new one
        voice = Voice{command.samples,
                      command.stream,
                      command.frames,
                      0,
                      command.generation,
                      command.gain,
                      command.group < ramps.size() ? command.group : uint8_t{0},
                      true,
                      false};
        break;
    case MixerCommand::Kind::StopVoice:
        // A stop that arrives after the slot was given to another voice carries the older
        // generation and leaves the new one alone.
        if (voice.generation == command.generation)
            FadeOut(voice);
        break;
    case MixerCommand::Kind::PauseVoice:
    case MixerCommand::Kind::ResumeVoice:
        if (voice.generation == command.generation)
            voice.paused = command.kind == MixerCommand::Kind::PauseVoice;
        break;
    default: break;
    }
    Publish(command.slot);
}

void MixerCore::FadeOut(Voice& voice) {
    if (!voice.active)
        return;
    // Paused voices are silent already; with no tail slot left the cut is abrupt, not unsafe.
    if (!voice.paused && tailCount < tails.size())
        tails[tailCount++] = voice;
    voice.active = false;
}

void MixerCore::Publish(int slot) {
    const Voice& voice = voices[static_cast<size_t>(slot)];
    // Release pairs with the acquire in Status.
    status[static_cast<size_t>(slot)].store(PackStatus(voice.generation, !voice.active, voice.position),
                                            std::memory_order_release);
}

void MixerCore::Render(float* out, size_t frames) {
    ApplyCommands();
    for (size_t done = 0; done < frames;) {
        const int block = static_cast<int>(std::min<size_t>(frames - done, MaxBlockFrames));
        RenderBlock(out + done * 2, block);
        done += static_cast<size_t>(block);
    }
    // Slots that have never held a voice keep the status set in the constructor.
    for (size_t slot = 0; slot < voices.size(); ++slot)
        if (voices[slot].active || voices[slot].generation != 0)
            Publish(static_cast<int>(slot));
    // Stored after the blocks are mixed, because the game side frees retired clips and reuses
    // their rings as soon as it sees this count.
    completed.store(applied, std::memory_order_release);
}

void MixerCore::RenderBlock(float* out, int frames) {
    for (auto& bus : buses)
        std::fill_n(bus.begin(), frames * 2, 0.0f);
    // A tail lasts for one block, so its fade is cut to the block's length when that is shorter
    // than FadeOutFrames. A streamed tail still reads from its ring here.
    for (size_t i = 0; i < tailCount; ++i)
        MixVoice(tails[i], std::min(frames, FadeOutFrames), true);
    tailCount = 0;
    for (Voice& voice : voices)
        if (voice.active && !voice.paused && !MixVoice(voice, frames, false))
            voice.active = false;
    RunGroups(frames);
    std::copy_n(buses[0].begin(), frames * 2, out);
    Limit(out, frames);
}

// Adds up to the given number of frames to the voice's group bus and returns whether the voice has
// more to play. Streams are read through the shared scratch buffer, so each must be added to its
// bus before the next is read.
bool MixerCore::MixVoice(Voice& voice, int frames, bool fadingOut) {
    const float* source = nullptr;
    int count = 0;
    if (voice.stream) {
        count = static_cast<int>(voice.stream->Read(scratch.data(), static_cast<size_t>(frames)));
        source = scratch.data();
    } else {
        // A clip of 1000 frames at position 900 gives 100 frames to a block of 256; the position
        // then reaches 1000 and the voice ends. The rest of the bus is left as it was.
        count = static_cast<int>(std::clamp<int64_t>(voice.frames - voice.position, 0, frames));
        source = voice.samples + voice.position * 2;
    }
    float* bus = buses[voice.group].data();
    // The step spreads the fade over the requested frames: a gain of 0.5 over 100 frames falls by
    // 0.005 each.
    if (fadingOut)
        AddFading(bus, source, count, voice.gain, voice.gain / static_cast<float>(std::max(frames, 1)));
    else
        AddScaled(bus, source, count * 2, voice.gain);
    voice.position += count;
    if (voice.stream)
        return !voice.stream->IsDrained(); // a short read before the end is an underrun: it waits
    return voice.position < voice.frames;
}

void MixerCore::RunGroups(int frames) {
    // Children are listed after their parents, so walking backwards folds every bus into its
    // parent after its own children have been folded into it.
    for (size_t group = ramps.size(); group-- > 0;) {
        Ramp& ramp = ramps[group];
        float* bus = buses[group].data();
        // Group 0 never takes this short way, since it has no parent and must be scaled in place.
        if (ramp.remaining == 0 && group != 0) {
            // Steady: a muted group adds nothing, any other its samples at one gain.
            if (ramp.current != 0.0f)
                AddScaled(buses[static_cast<size_t>(parents[group])].data(), bus, frames * 2, ramp.current);
            continue;
        }
        float* parent = group == 0 ? bus : buses[static_cast<size_t>(parents[group])].data();
        for (int i = 0; i < frames; ++i) {
            // The last frame of a ramp takes the target itself instead of another step, so
            // rounding errors do not remain. With 2 frames remaining, the first adds a step and
            // the second lands on the target.
            if (ramp.remaining > 0 && --ramp.remaining == 0)
                ramp.current = ramp.target;
            else if (ramp.remaining > 0)
                ramp.current += ramp.step;
            const float left = bus[i * 2] * ramp.current;
            const float right = bus[i * 2 + 1] * ramp.current;
            if (group == 0) {
                bus[i * 2] = left;
                bus[i * 2 + 1] = right;
            } else {
                parent[i * 2] += left;
                parent[i * 2 + 1] += right;
            }
        }
    }
}

void MixerCore::Limit(float* out, int frames) {
    // Instant attack, smooth release: the gain drops at once to hold a peak at the threshold and
    // recovers over about 0.1 s, so loud bursts are turned down rather than clipped.
    for (int i = 0; i < frames; ++i) {
        float& left = out[i * 2];
        float& right = out[i * 2 + 1];
        // An infinite sample would drive the limiter's gain to 0 and turn the product into NaN, so
        // the whole frame is silenced before it reaches the gain.
        if (!std::isfinite(left) || !std::isfinite(right))
            left = right = 0.0f;
        // Moves the gain a small fraction of the way back to 1; at 1 it stays there.
        limiterGain += (1.0f - limiterGain) * limiterRelease;
        const float peak = std::max(std::fabs(left), std::fabs(right)) * limiterGain;
        // The peak already includes the current gain, so a peak of twice the threshold halves it.
        // Both channels share one gain, which keeps their balance.
        if (peak > LimiterThreshold)
            limiterGain *= LimiterThreshold / peak;
        left *= limiterGain;
        right *= limiterGain;
    }
}

} // namespace quill
