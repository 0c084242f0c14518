/*
 * Plays a MixerCore's output by letting SDL's audio thread pull blocks through Callback. Open
 * acquires the audio subsystem and a device, Start hands over the mixer, and Close gives
 * everything back. The mixer pointer is shared with the audio thread, so Start sets it under SDL's
 * device lock.
 */
#include "engine/audio/sdl/SdlAudioDevice.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/MixerCore.h"

#include <SDL.h>

#include <string>

namespace quill {

namespace {

constexpr int BlockFrames = 512;

} // namespace

Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Result<std::unique_ptr<SdlAudioDevice>>::Failure(std::string("SDL audio: ") + SDL_GetError());
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = MixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = MixChannels;
    wanted.samples = BlockFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    // The callback keeps this raw pointer; it stays valid when the unique_ptr is moved to the
    // caller, because the object itself does not move.
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer keeps its format.
    device->deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->deviceId == 0) {
        std::string reason = std::string("no audio device opens: ") + SDL_GetError();
        // Balances the init above. With deviceId still 0, the destructor's Close returns early and
        // does not quit the subsystem twice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Result<std::unique_ptr<SdlAudioDevice>>::Failure(reason);
    }
    device->blockFrames = obtained.samples;
    return device;
}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::Start(MixerCore& core) {
    SDL_LockAudioDevice(deviceId);
    mixer = &core;
    SDL_UnlockAudioDevice(deviceId);
    // SDL opens devices paused, so no callback runs until this call.
    SDL_PauseAudioDevice(deviceId, paused ? 1 : 0);
}

void SdlAudioDevice::Close() {
    if (deviceId == 0)
        return;
    SDL_CloseAudioDevice(deviceId); // waits for a running callback to return
    deviceId = 0;
    mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool value) {
    paused = value;
    // Before Start only the flag is stored, and Start applies it.
    if (deviceId != 0 && mixer)
        SDL_PauseAudioDevice(deviceId, value ? 1 : 0);
}

void SdlAudioDevice::OnFrame(double) {
    if (!paused || deviceId == 0 || !mixer)
        return;
    SDL_LockAudioDevice(deviceId);
    mixer->ApplyCommands();
    SDL_UnlockAudioDevice(deviceId);
}

std::string SdlAudioDevice::Description() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL audio (") + (driver ? driver : "unknown driver") + ", " + std::to_string(MixRate) +
           " Hz, blocks of " + std::to_string(blockFrames) + " frames)";
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // For example, 4096 bytes of stereo float are 4096 / (4 * 2) = 512 frames.
    const auto frames = static_cast<size_t>(bytes) / (sizeof(float) * MixChannels);
    if (!device->mixer) {
        // SDL2 leaves the buffer uninitialised, so silence must be written.
        SDL_memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    device->mixer->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace quill
