#include "app/AttractClipFilm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipFile.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/TutorialController.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quill {

AttractClipFilm::AttractClipFilm(std::string path, float seconds)
    : path(std::move(path)), framesWanted(static_cast<size_t>(std::lround(seconds * FramesPerSecond))),
      framesNeeded(framesWanted) {}

void AttractClipFilm::KeepPlaying() {
    if (TutorialController* tutorials = TutorialController::Instance; tutorials && tutorials->IsActiveAndEnabled())
        tutorials->GetGameObject().SetActive(false);
    if (LevelClearedUpsellController* offers = LevelClearedUpsellController::Instance;
        offers && offers->CurrentUpsellPanel)
        offers->ClosePanel();
}

void AttractClipFilm::AfterFrame(const Scene& scene, bool started) {
    if (!started || IsDone())
        return;
    const auto stride = static_cast<int64_t>(std::lround(1.0 / (Time::FixedStep * FramesPerSecond)));
    if (framesSeen++ % stride != 0)
        return;
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    // The film starts with the first shape growing, not with the game's start (the sun alone,
    // while the level's banner plays). The sun's panels alone change the picture's stroke count
    // from frame to frame, so the shape itself marks the start; nothing is filmed before it.
    if (!begun && !scene.FindObject("LevelShape"))
        return;
    begun = true;
    recorder.Capture(scene, *camera);
}

bool AttractClipFilm::Write() const {
    const ClipRecording& film = recorder.Recording();
    if (film.frames.size() < std::min(framesNeeded, framesWanted)) {
        Log::Error("The clip was not written: the run ended after " + std::to_string(film.frames.size()) + " of " +
                   std::to_string(framesWanted) + " frames");
        return false;
    }
    const std::string bytes = ClipFile::Write(film);
    if (!DataFolder::WriteFileAtomic(DataFolder::Absolute(path), bytes))
        return false; // the line is logged
    Log::Info("Clip " + path + ": " + std::to_string(film.frames.size()) + " frames, " +
              std::to_string(film.outlines.size()) + " outlines, " + std::to_string(film.styles.size()) +
              " styles, at most " + std::to_string(film.BusiestFrame()) + " strokes a frame, " +
              std::to_string(bytes.size()) + " bytes");
    return true;
}

} // namespace quill
