#include "game/screens/RewardedVideoPanel.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/HouseVideoService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <cmath>

namespace quill {

namespace {

// The close button's "X" while the clip may not be skipped yet.
constexpr float DimIconAlpha = 0.3f;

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
    MoveTracer();
}

void RewardedVideoPanel::OnClipClosed(HouseVideoService* service) {
    if (clip && service == clip)
        EndClip();
}

void RewardedVideoPanel::EndClip() {
    clip = nullptr;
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
    MoveTracer();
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
