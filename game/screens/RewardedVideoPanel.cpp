#include "game/screens/RewardedVideoPanel.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/ClipFile.h"
#include "engine/resources/Resources.h"
#include "engine/services/HouseVideoService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/replay/ReplayLibrary.h"
#include "game/screens/AttractClipPlayer.h"

#include <charconv>
#include <cmath>

namespace quill {

namespace {

// The close button's "X" while the clip may not be skipped yet.
constexpr float DimIconAlpha = 0.3f;
// A film of the player's run is the size of the game's own clip; far larger is not one.
constexpr uintmax_t MaxOwnClipBytes = 8u << 20;

} // namespace

void RewardedVideoPanel::Awake() {
    ActionRegistry::Bind(this, "RewardedVideoPanel.CloseButtonAction",
                         [this](std::optional<int32_t>) { CloseButtonAction(); });
}

void RewardedVideoPanel::OnEnable() {
    Listen(HouseVideoService::onClipOpened, &RewardedVideoPanel::OnClipOpened);
    Listen(HouseVideoService::onClipClosed, &RewardedVideoPanel::OnClipClosed);
}

void RewardedVideoPanel::OnDisable() {
    // The game must not stay paused behind a panel that is gone.
    if (clip)
        EndClip();
}

bool RewardedVideoPanel::ClipStillCurrent() const {
    // A service destroyed while current gives its place back to the built-in one, so this also
    // guards against a clip whose service has gone.
    return clip && static_cast<RewardedVideoService*>(clip) == &RewardedVideoService::Current() && clip->IsShowing();
}

void RewardedVideoPanel::OnClipOpened(HouseVideoService* service) {
    if (!service || service != &RewardedVideoService::Current() || clip)
        return;
    clip = service;
    shownSeconds = -1;
    if (GameManager* manager = GameManager::Instance) {
        stateBefore = manager->GameState;
        manager->Pause();
    }
    if (Panel)
        PanelAnimator::Show(Panel);
    RefreshCountdown();
    RefreshCloseButton();
    ShowPicture();
}

void RewardedVideoPanel::OnClipClosed(HouseVideoService* service) {
    if (clip && service == clip)
        EndClip();
}

void RewardedVideoPanel::EndClip() {
    clip = nullptr;
    if (ClipPlayer)
        ClipPlayer->Clear();
    // What changed the state during the clip has the last word.
    if (GameManager* manager = GameManager::Instance; manager && manager->IsPaused())
        manager->GameState = stateBefore;
    if (Panel && Panel->ActiveSelf())
        PanelAnimator::Hide(Panel);
}

void RewardedVideoPanel::Update() {
    if (!clip)
        return;
    if (!ClipStillCurrent()) {
        EndClip();
        return;
    }
    RefreshCountdown();
    RefreshCloseButton();
    AdvancePicture();
}

void RewardedVideoPanel::CloseButtonAction() {
    if (ClipStillCurrent())
        clip->Skip(); // refused before the skip time; closing raises onClipClosed
}

void RewardedVideoPanel::RefreshCountdown() {
    const auto seconds = static_cast<int32_t>(std::ceil(clip->SecondsLeft()));
    if (seconds == shownSeconds || !CountdownText)
        return;
    shownSeconds = seconds;
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, seconds);
    CountdownText->SetText(std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
}

void RewardedVideoPanel::RefreshCloseButton() {
    const bool canSkip = clip->CanSkip();
    if (CloseButton)
        CloseButton->interactable = canSkip;
    if (CloseButtonIcon)
        CloseButtonIcon->color.a = canSkip ? 1.0f : DimIconAlpha;
}

bool RewardedVideoPanel::IsPlayingRecording() const { return clip && ClipPlayer && ClipPlayer->HasRecording(); }

void RewardedVideoPanel::LoadRecordingOnce() {
    // A recording the scene gave the player already is kept.
    if (recordingLoaded || !ClipPlayer || ClipPlayer->HasRecording())
        return;
    recordingLoaded = true;
    // The player's own best run, filmed from its replay, plays in place of the game's clip.
    if (std::optional<ClipRecording> own = ReadPlayersBestClip()) {
        ClipPlayer->SetRecording(std::make_shared<const ClipRecording>(std::move(*own)));
        return;
    }
    std::shared_ptr<const std::string> bytes = Resources::LoadSharedText(ClipResource);
    if (!bytes) {
        Log::Warning("No house clip recording \"" + ClipResource + "\"; the clip shows its drawn loop.");
        return;
    }
    Result<ClipRecording> read = ClipFile::Read(*bytes);
    if (!read || read->frames.empty()) {
        Log::Warning("House clip recording \"" + ClipResource + "\" " +
                     (read ? std::string("has no frames") : read.Error()) + "; the clip shows its drawn loop.");
        return;
    }
    ClipPlayer->SetRecording(std::make_shared<const ClipRecording>(std::move(*read)));
}

std::optional<ClipRecording> RewardedVideoPanel::ReadPlayersBestClip() const {
    const std::filesystem::path path = ReplayLibrary::BestClipPath();
    FileRead file = DataFolder::ReadFile(path, MaxOwnClipBytes);
    if (file.Status == FileRead::StatusEnum::NotFound)
        return std::nullopt;
    Result<ClipRecording> read = file.Status == FileRead::StatusEnum::Read
                                     ? ClipFile::Read(file.Bytes)
                                     : Result<ClipRecording>::Failure(file.Reason);
    if (!read || read->frames.empty()) {
        Log::Warning("The film of the player's best run " + path.string() + " " +
                     (read ? std::string("has no frames") : read.Error()) + "; the game's own clip plays.");
        return std::nullopt;
    }
    return std::move(*read);
}

void RewardedVideoPanel::ShowPicture() {
    LoadRecordingOnce();
    const bool recorded = IsPlayingRecording();
    if (AttractLoop)
        AttractLoop->SetActive(!recorded);
    if (Title)
        Title->SetAnchoredPosition(recorded ? ClipTitlePosition : LoopTitlePosition);
    if (Label)
        Label->SetAnchoredPosition(recorded ? ClipLabelPosition : LoopLabelPosition);
    AdvancePicture();
}

void RewardedVideoPanel::AdvancePicture() {
    if (IsPlayingRecording())
        ClipPlayer->ShowAt(clip->SecondsPlayed());
    else
        MoveTracer();
}

void RewardedVideoPanel::MoveTracer() {
    if (!TracerDot || OutlineCorners.size() < 2 || LapSeconds <= 0.0f)
        return;
    const float lap = std::fmod(clip->SecondsPlayed() / LapSeconds, 1.0f);
    TracerDot->SetAnchoredPosition(PointOnOutline(OutlineCorners, lap));
}

Vector2 RewardedVideoPanel::PointOnOutline(const std::vector<Vector2>& corners, float fraction) {
    if (corners.empty())
        return {0.0f, 0.0f};
    const size_t count = corners.size();
    float perimeter = 0.0f;
    for (size_t i = 0; i < count; ++i)
        perimeter += Math::Distance(corners[i], corners[(i + 1) % count]);
    if (perimeter <= 0.0f)
        return corners.front();
    float remaining = Math::Clamp01(fraction) * perimeter;
    for (size_t i = 0; i < count; ++i) {
        const Vector2 from = corners[i];
        const Vector2 to = corners[(i + 1) % count];
        const float length = Math::Distance(from, to);
        if (remaining <= length && length > 0.0f)
            return from + (to - from) * (remaining / length);
        remaining -= length;
    }
    return corners.front();
}

} // namespace quill
