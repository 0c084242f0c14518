/*
 * Plays pulses through SDL on at most one open device: a game controller with rumble, or else a
 * haptic device. The constructor starts the subsystems and makes the first search; each pulse then
 * lets go of a detached controller and searches again before it picks the output. If the start
 * fails, started stays false and Play returns before it calls SDL.
 */
#include "engine/platform/SdlHaptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace quill {

namespace {
constexpr Uint32 Subsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;
} // namespace

struct SdlHaptics::Devices {
    bool started = false;
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;
    // The joystick count at the last search: a new one is searched for only when it changes.
    int joysticksSeen = -1;

    bool Found() const { return controller || haptic; }

    void Close() {
        if (controller)
            SDL_GameControllerClose(controller);
        if (haptic)
            SDL_HapticClose(haptic);
        controller = nullptr;
        haptic = nullptr;
    }

    void DropUnplugged() {
        if (controller && !SDL_GameControllerGetAttached(controller))
            Close();
    }

    void Search() {
        const int joysticks = SDL_NumJoysticks();
        // An unchanged joystick count ends the search early, so pulses without a device do not
        // reopen every candidate. The initial -1 is no real count, which lets the first search
        // through.
        if (Found() || joysticks == joysticksSeen)
            return;
        joysticksSeen = joysticks;
        for (int i = 0; i < joysticks && !controller; ++i) {
            if (!SDL_IsGameController(i))
                continue;
            controller = SDL_GameControllerOpen(i);
            // A controller without rumble is closed and set to null, so that the loop goes on and
            // the haptic devices still get their turn.
            if (controller && !SDL_GameControllerHasRumble(controller)) {
                SDL_GameControllerClose(controller);
                controller = nullptr;
            }
        }
        if (controller)
            return;
        // A phone's vibrator and force-feedback joysticks show up here.
        for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
            haptic = SDL_HapticOpen(i);
            // SDL requires SDL_HapticRumbleInit before SDL_HapticRumblePlay, so a device that
            // fails it is given up like one without rumble.
            if (haptic && (!SDL_HapticRumbleSupported(haptic) || SDL_HapticRumbleInit(haptic) != 0)) {
                SDL_HapticClose(haptic);
                haptic = nullptr;
            }
        }
    }
};

SdlHaptics::SdlHaptics() : devices(std::make_unique<Devices>()) {
    if (SDL_InitSubSystem(Subsystems) != 0) {
        Log::Info(std::string("No vibration: ") + SDL_GetError());
        return;
    }
    devices->started = true;
    devices->Search();
}

SdlHaptics::~SdlHaptics() {
    // Devices must be closed while their subsystems still run. SDL counts starts and stops, so a
    // failed start must not be matched by a quit.
    devices->Close();
    if (devices->started)
        SDL_QuitSubSystem(Subsystems);
}

bool SdlHaptics::IsAvailable() const { return devices->Found(); }

void SdlHaptics::Play(float strength, int milliseconds) {
    if (!devices->started)
        return;
    devices->DropUnplugged();
    devices->Search();
    const auto duration = static_cast<Uint32>(milliseconds);
    if (devices->controller) {
        // Both motors: the low one carries weight, the high one the buzz a short pulse needs.
        const auto level = static_cast<Uint16>(strength * 0xFFFF);
        // Pulse has limited the strength to 1, so the level fits 16 bits: 0.5 gives 32767.5, cut
        // to 32767.
        SDL_GameControllerRumble(devices->controller, level, level, duration);
    } else if (devices->haptic) {
        SDL_HapticRumblePlay(devices->haptic, strength, duration);
    }
}

} // namespace quill
