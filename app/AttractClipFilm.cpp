#include "app/AttractClipFilm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipFile.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/TutorialController.h"

#include <cmath>
#include <fstream>
#include <optional>

namespace quill {

AttractClipFilm::AttractClipFilm(std::string path, float seconds)
    : path(std::move(path)), framesWanted(static_cast<size_t>(std::lround(seconds * FramesPerSecond))) {}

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
    if (!IsDone()) {
        Log::Error("The clip was not written: the run ended after " + std::to_string(film.frames.size()) + " of " +
                   std::to_string(framesWanted) + " frames");
        return false;
    }
    const std::string bytes = ClipFile::Write(film);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
        Log::Error("Cannot write the clip to " + path);
        return false;
    }
    Log::Info("Clip " + path + ": " + std::to_string(film.frames.size()) + " frames, " +
              std::to_string(film.outlines.size()) + " outlines, " + std::to_string(film.styles.size()) +
              " styles, at most " + std::to_string(film.BusiestFrame()) + " strokes a frame, " +
              std::to_string(bytes.size()) + " bytes");
    return true;
}

} // namespace quill
