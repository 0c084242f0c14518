// The game's sound in the scene: the music controller with its two players and the playlist, and
// the effects controller with its player and one clip per effect, all routed to the mixer's
// groups. The clips are the generated files under resources/Audio.
#pragma once

namespace quill {

class GameObject;
class Scene;

namespace AudioTemplates {

/// The playlist, by resource name ("Audio/Music/<Track>").
inline constexpr const char* MusicTracks[] = {"Audio/Music/NeonSkyline", "Audio/Music/GridRunner",
                                              "Audio/Music/SunriseCircuit", "Audio/Music/QuadrantChase"};

/// Adds "MusicController" and "SFXController" under `parent`, with their clips loaded.
void Build(Scene& scene, GameObject* parent);
/// Lets the effects ask the screens whether the game-intro panel shows (once the screens exist).
void Link(Scene& scene);

} // namespace AudioTemplates
} // namespace quill
