/*
 * Hands out voice slots on the game side and drives the mixer core through queued commands. Start
 * picks a slot, opens a stream if the clip needs one and pushes the command; the slot then mirrors
 * the voice until it is stopped, stolen or found ended. Clips and streams leave through the
 * retired list, stamped with the number of commands pushed by then, and are let go once the core
 * reports that many completed. The generation ties handle, slot and core status together, so an
 * old handle no longer matches once its slot is reused.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OggDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace quill {

namespace {

constexpr size_t DecodeScratchFrames = 4096;
// Room for every voice to be stolen or stopped a few times between two renders without growing.
constexpr size_t RetiredReserve = 4;

} // namespace

// The members are built in the order of their declaration, with options first, because the
// parameter has been moved from by the time the core, the mixer and the lists need the settings.
// At least one voice slot is made, even for a count of zero or less.
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> audioDevice, AudioSystemOptions systemOptions)
    : options(std::move(systemOptions)), core(options.layout, std::max(options.voices, 1), options.commandCapacity),
      mixer(options.layout, [this](const MixerCommand& command) { Send(command); }),
      device(audioDevice ? std::move(audioDevice) : std::make_unique<NullAudioDevice>()),
      slots(static_cast<size_t>(std::max(options.voices, 1))),
      streams(static_cast<size_t>(std::max(options.streams, 0))), decodeScratch(DecodeScratchFrames * 2),
      lastFrameTime(Time::timeAsDouble()) {
    // With 48 voices this makes room for 192 entries.
    retired.reserve(slots.size() * RetiredReserve);
    // Comes last, since it hands the core to the device and everything else must be in place by
    // then.
    device->Start(core);
}

AudioSystem::~AudioSystem() { device->Close(); }

void AudioSystem::SetPaused(bool value) {
    paused = value;
    device->SetPaused(value);
}

bool AudioSystem::Send(const MixerCommand& command) {
    if (core.Push(command))
        return true;
    if (!reportedFullQueue)
        Log::Warning("Audio: the mixer's command queue is full (the device is not taking blocks); sounds are dropped");
    reportedFullQueue = true;
    return false;
}

// The slot must be an element of slots, not a copy, because its index is computed from its
// address. Until the core has applied a StartVoice, the status still describes the slot's previous
// voice; comparing generations keeps that voice's end from being taken for the new one's.
bool AudioSystem::HasEnded(const Slot& slot) const {
    const VoiceStatus status = core.Status(static_cast<int>(&slot - slots.data()));
    return status.generation == slot.generation && status.finished;
}

const AudioSystem::Slot* AudioSystem::Find(VoiceHandle voice) const {
    if (voice.generation == 0 || voice.slot >= slots.size())
        return nullptr;
    const Slot& slot = slots[voice.slot];
    return slot.busy && slot.generation == voice.generation ? &slot : nullptr;
}

int AudioSystem::PickSlot() const {
    int oldestOneShot = -1, oldest = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        // An ended voice's slot can be taken before Reclaim has released it; Start releases it
        // then.
        if (!slot.busy || HasEnded(slot))
            return static_cast<int>(i);
        if (slot.oneShot &&
            (oldestOneShot < 0 || slot.startOrder < slots[static_cast<size_t>(oldestOneShot)].startOrder))
            oldestOneShot = static_cast<int>(i);
        if (oldest < 0 || slot.startOrder < slots[static_cast<size_t>(oldest)].startOrder)
            oldest = static_cast<int>(i);
    }
    // Every voice sounds: the newest sound wins over the oldest one-shot (a burst of shapes), and
    // the players' own clips (the music) go only when nothing else can.
    return oldestOneShot >= 0 ? oldestOneShot : oldest;
}

// Nothing in the chosen slot changes until the command is in the queue, so a failed start leaves
// the voice that holds it alone. The stream is opened earlier because the command carries a
// pointer to its ring.
VoiceHandle AudioSystem::Start(uint32_t source, const std::shared_ptr<const AudioClip>& clip, int group, float gain,
                               bool oneShot) {
    if (!clip || clip->Frames() == 0)
        return {};
    const int index = PickSlot();
    const int stream = clip->IsStreamed() ? OpenStream(*clip) : -1;
    if (clip->IsStreamed() && stream < 0)
        return {};
    // Kept within the bits the core's status word can carry, and never 0, which stands for no
    // voice.
    nextGeneration = (nextGeneration + 1) & MixerCore::GenerationMask;
    if (nextGeneration == 0)
        nextGeneration = 1;
    MixerCommand command;
    command.kind = MixerCommand::Kind::StartVoice;
    command.slot = static_cast<uint16_t>(index);
    command.generation = nextGeneration;
    command.group =
        static_cast<uint8_t>(group >= 0 && static_cast<size_t>(group) < options.layout.groups.size() ? group : 0);
    command.gain = gain;
    // The core gets a bare pointer; the shared pointer in the slot, and later in the retired list,
    // keeps the samples alive.
    command.samples = clip->Samples().data();
    command.frames = clip->Frames();
    command.stream = stream >= 0 ? streams[static_cast<size_t>(stream)].ring.get() : nullptr;
    if (!Send(command)) {
        // The stream was opened but no voice will read it. Retiring it lets Reclaim clear its
        // decoder and busy flag like those of any other stream.
        if (stream >= 0)
            retired.push_back({core.PushedCommands(), nullptr, stream});
        return {};
    }
    // Must follow the push, so that the stamp includes the StartVoice that ends the old voice: if
    // that is command 13, the old clip waits until 13 commands are completed. It must also precede
    // the assignment below, which overwrites the old clip and stream.
    Release(index); // a stolen voice's clip lives on until its fade-out is rendered
    Slot& slot = slots[static_cast<size_t>(index)];
    slot = Slot{clip, nextStartOrder++, nextGeneration, source, stream, oneShot, true, false};
    return {static_cast<uint16_t>(index), nextGeneration};
}

int AudioSystem::OpenStream(const AudioClip& clip) {
    auto free = std::find_if(streams.begin(), streams.end(), [](const Stream& stream) { return !stream.busy; });
    if (free == streams.end()) {
        if (!reportedNoStream)
            Log::Warning("Audio: more than " + std::to_string(streams.size()) + " streamed clips at once; " +
                         clip.Name() + " stays silent");
        reportedNoStream = true;
        return -1;
    }
    Result<std::unique_ptr<OggStream>> opened = OggStream::Open(clip.File());
    if (!opened) {
        // A player that retries every frame (music that should be playing) logs it once.
        if (lastStreamFailure != clip.Name())
            Log::Warning("Audio: clip \"" + clip.Name() + "\" cannot stream: " + opened.Error() + "; it stays silent");
        lastStreamFailure = clip.Name();
        return -1;
    }
    // The ring is made on the entry's first use and kept for later clips. One second ahead asks
    // for 48000 frames.
    if (!free->ring)
        free->ring = std::make_unique<StreamBuffer>(static_cast<size_t>(options.streamAheadSeconds * MixRate));
    free->ring->Reset(); // no voice reads it: its last one's commands are all rendered
    free->decoder = std::move(opened.Value());
    free->busy = true;
    // Filled before the voice starts, so that its first block already finds samples.
    Fill(*free);
    return static_cast<int>(free - streams.begin());
}

// Decodes in pieces of at most 4096 frames until the ring is full or the clip ends. A ring with
// 10000 free frames takes 4096, 4096 and 1808 if each read is complete.
void AudioSystem::Fill(Stream& stream) {
    while (stream.decoder && stream.ring->FreeFrames() > 0) {
        const size_t wanted = std::min(stream.ring->FreeFrames(), DecodeScratchFrames);
        const size_t got = stream.decoder->Read(decodeScratch.data(), wanted);
        stream.ring->Write(decodeScratch.data(), got);
        // Dropping the decoder ends the loop and makes later calls do nothing. The stream stays
        // busy, because the voice still has to play what the ring holds.
        if (stream.decoder->Ended()) {
            stream.ring->MarkEnded();
            stream.decoder.reset();
        }
    }
}

// Frees the slot at once but hands its clip and stream to the retired list, as the core may still
// read them. The generation stays in the slot; busy is what makes Find reject the old handle.
void AudioSystem::Release(int index) {
    Slot& slot = slots[static_cast<size_t>(index)];
    if (!slot.busy)
        return;
    retired.push_back({core.PushedCommands(), std::move(slot.clip), slot.stream});
    slot.clip.reset();
    slot.stream = -1;
    slot.busy = false;
}

void AudioSystem::Stop(VoiceHandle voice) {
    if (!Find(voice))
        return;
    MixerCommand command;
    command.kind = MixerCommand::Kind::StopVoice;
    command.slot = voice.slot;
    command.generation = voice.generation;
    Send(command);
    Release(voice.slot);
}

void AudioSystem::StopSource(uint32_t source) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].busy && slots[i].source == source)
            Stop({static_cast<uint16_t>(i), slots[i].generation});
}

void AudioSystem::SetVoicePaused(VoiceHandle voice, bool value) {
    const Slot* found = Find(voice);
    if (!found || found->paused == value)
        return;
    MixerCommand command;
    command.kind = value ? MixerCommand::Kind::PauseVoice : MixerCommand::Kind::ResumeVoice;
    command.slot = voice.slot;
    command.generation = voice.generation;
    // The flag follows only a command that was queued, so after a refused one the same call can be
    // tried again.
    if (Send(command))
        slots[voice.slot].paused = value;
}

bool AudioSystem::IsPlaying(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot && !slot->paused && !HasEnded(*slot);
}

bool AudioSystem::IsPaused(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot && slot->paused;
}

double AudioSystem::PlaybackSeconds(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    if (!slot || HasEnded(*slot))
        return 0.0;
    const VoiceStatus status = core.Status(voice.slot);
    // Before the core has applied the start, the generations differ and the answer is 0.
    // Afterwards, a position of 24000 frames gives 0.5 seconds.
    return status.generation == voice.generation ? static_cast<double>(status.position) / MixRate : 0.0;
}

int AudioSystem::SoundingVoices() const {
    // Paused voices count too, since they still hold their slots.
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [this](const Slot& slot) { return slot.busy && !HasEnded(slot); }));
}

void AudioSystem::Reclaim() {
    // Voices that ended by themselves are released here; their entries go through the same check
    // below as those of stopped or stolen ones.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].busy && HasEnded(slots[i]))
            Release(static_cast<int>(i));
    const uint64_t completed = core.CompletedCommands();
    for (size_t i = 0; i < retired.size();) {
        // An entry stamped 12 stays while 11 commands are completed and goes at 12.
        if (retired[i].afterCommand > completed) {
            ++i;
            continue;
        }
        if (retired[i].stream >= 0) {
            Stream& stream = streams[static_cast<size_t>(retired[i].stream)];
            stream.decoder.reset();
            stream.busy = false;
        }
        // The last entry fills the gap, so the index stays put and the moved entry is checked
        // next. Overwriting or popping an entry drops its hold on the clip.
        retired[i] = std::move(retired.back());
        retired.pop_back();
    }
}

void AudioSystem::PumpStreams() {
    for (Stream& stream : streams)
        if (stream.busy)
            Fill(stream);
}

void AudioSystem::OnRender(Scene&) {
    // Reclaiming comes first so that finished streams are not topped up, and filling comes before
    // the device's step so that audio rendered in that step finds full rings.
    Reclaim();
    PumpStreams();
    const double now = Time::timeAsDouble();
    const double seconds = now - lastFrameTime;
    lastFrameTime = now;
    device->OnFrame(seconds);
}

} // namespace quill
