// Game audio: the music playlist with its cross-fades (MusicController) and every sound effect
// (SFXController), both on the engine's mixer, with their master volumes kept in the music and
// effects records. Depends on engine/audio, engine/core and game/persistence; the folders above
// call the controllers through Instance, and the few events the effects answer come from
// game/frame/GameEvents.h.
//
// MixerVolume: what the two controllers share about their master volumes.
#pragma once

#include <string_view>

namespace quill::MixerVolume {

/// A volume read from a record: kept when it is a decibel level the faders take (-80 ... +20);
/// a value above +20 dB or not finite is brought back into range (NaN to `fallback`) with one
/// log line naming `what`.
float Checked(float decibels, float fallback, std::string_view what);

} // namespace quill::MixerVolume
