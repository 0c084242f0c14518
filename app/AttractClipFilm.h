// AttractClipFilm: makes the house videos' clip (`quillrun --headless --record-clip FILE`). The
// run plays the level, seed and bot skill of the clip resource past the menus, with a fresh
// data folder and no remote settings, so that one build always films the same bytes; once the
// new game has started the film keeps every other fixed frame (30 a second) from the first one
// that shows more than the start's still picture, until it holds the clip's seconds; then the
// run ends and the file is written. With --replay it films a replay instead, from the level of
// its best clear (the player's own best run, for the house videos).
#pragma once

#include "engine/render/ClipRecorder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quill {

class Scene;

class AttractClipFilm {
public:
    static constexpr uint32_t FramesPerSecond = 30;

    /// Films `seconds` of the run into `path`.
    AttractClipFilm(std::string path, float seconds);

    /// Before every fixed frame: the film is of play, so no explanation or offer may pause it
    /// (a fresh profile would see the tutorials, and an offer comes before every level past 2).
    static void KeepPlaying();
    /// A film of a replay ends where the replay does: it is written if it holds a second.
    void AcceptShorterFilm() { framesNeeded = FramesPerSecond; }
    /// Called after every fixed frame; `started`: filming may begin (the new game has started,
    /// or the replay reached its best level).
    void AfterFrame(const Scene& scene, bool started);
    bool IsDone() const { return recorder.Recording().frames.size() >= framesWanted; }
    /// Writes the file (atomically: a house video never reads half a film); false (logged in
    /// one line) when the film is short or cannot be written.
    bool Write() const;

private:
    std::string path;
    size_t framesWanted = 0;
    size_t framesNeeded = 0;
    int64_t framesSeen = 0;
    bool begun = false;
    ClipRecorder recorder{FramesPerSecond};
};

} // namespace quill
