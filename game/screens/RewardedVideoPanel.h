// RewardedVideoPanel: the house rewarded videos' full-screen attract-mode clip. While the house
// service shows a clip this component shows its panel, pauses the game under it (giving back the
// state it found when the clip closes, so an offer that was pausing stays paused), counts the
// whole seconds down, keeps the round close button dim until the clip may be skipped, and plays
// the house recording of the game being played behind them, in step with the clip's seconds: the
// film of the player's own best run when there is one (game/replay/ReplayLibrary.h), else the
// game's own.
// Without a usable recording (one log line) it runs a bright dot around a glowing outline. Clips of a service that is
// not the current one are not this game's, and are ignored. It lives on an object that stays active: the panel comes
// and goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/ClipRecording.h"
#include "game/frame/GameManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class AttractClipPlayer;
class Button;
class GameObject;
class Graphic;
class HouseVideoService;
class RectTransform;
class Text;

class RewardedVideoPanel : public Component {
public:
    // Set in the scene.
    GameObject* Panel = nullptr;
    Text* CountdownText = nullptr;
    Button* CloseButton = nullptr;
    /// The close button's "X", dimmed with the button.
    Graphic* CloseButtonIcon = nullptr;
    /// Plays the recording; null: the drawn loop is all there is.
    AttractClipPlayer* ClipPlayer = nullptr;
    /// The resource of the recording (a ClipFile).
    std::string ClipResource = "Videos/AttractClip.qclip";
    /// The drawn loop (outline and dot), shown only when there is no recording.
    GameObject* AttractLoop = nullptr;
    /// The game's title and the "video playing" label: placed about the loop, or above the
    /// recording's play, clear of it.
    RectTransform* Title = nullptr;
    RectTransform* Label = nullptr;
    Vector2 LoopTitlePosition{0.0f, 0.0f};
    Vector2 ClipTitlePosition{0.0f, 0.0f};
    Vector2 LoopLabelPosition{0.0f, 0.0f};
    Vector2 ClipLabelPosition{0.0f, 0.0f};
    RectTransform* TracerDot = nullptr;
    /// The closed outline the dot runs around: its corners in order, in the dot parent's units.
    std::vector<Vector2> OutlineCorners;
    /// Seconds of the dot's lap of the outline.
    float LapSeconds = 3.0f;

    /// A clip of the current service is on screen.
    bool IsShowingClip() const { return clip != nullptr; }
    /// The clip on screen plays the recording (not the drawn loop).
    bool IsPlayingRecording() const;
    /// The close button's action: skips the clip once it may be skipped.
    void CloseButtonAction();
    /// The point `fraction` (0..1, by length) of the way round the closed outline of `corners`.
    static Vector2 PointOnOutline(const std::vector<Vector2>& corners, float fraction);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnClipOpened(HouseVideoService* service);
    void OnClipClosed(HouseVideoService* service);
    bool ClipStillCurrent() const;
    void EndClip();
    void RefreshCountdown();
    void RefreshCloseButton();
    void MoveTracer();
    /// Reads the recording the first time a clip opens: the film of the player's best run when
    /// there is a usable one, else the resource; logs once when it cannot.
    void LoadRecordingOnce();
    std::optional<ClipRecording> ReadPlayersBestClip() const;
    void ShowPicture();
    void AdvancePicture();

    HouseVideoService* clip = nullptr;
    GameManager::GameStateEnum stateBefore = GameManager::GameStateEnum::NotReady;
    int32_t shownSeconds = -1;
    bool recordingLoaded = false;
};

} // namespace quill
