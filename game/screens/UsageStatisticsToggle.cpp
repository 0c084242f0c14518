/*
 * Draws the switch from the controller's current choice. Start, Update and a click all end in
 * Show, which remembers what it drew so that Update can skip frames without a change.
 */
#include "game/screens/UsageStatisticsToggle.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SFXController.h"
#include "game/services/UsageStatisticsController.h"

namespace quill {

void UsageStatisticsToggle::Start() { Show(UsageStatisticsController::IsAllowed()); }

void UsageStatisticsToggle::Update() {
    const bool allowed = UsageStatisticsController::IsAllowed();
    // An empty `shown` differs from both true and false, so the first comparison draws even if
    // nothing was drawn before.
    if (shown != allowed)
        Show(allowed);
}

void UsageStatisticsToggle::ToggleButtonAction() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
    if (UsageStatisticsController* choice = UsageStatisticsController::Instance)
        choice->ToggleUsageStatistics();
    // Reads the choice back instead of negating `shown`, so the switch stays truthful when no
    // controller was there to flip it.
    Show(UsageStatisticsController::IsAllowed());
}

void UsageStatisticsToggle::Show(bool allowed) {
    shown = allowed;
    if (Image* track = Track.Get())
        track->color = allowed ? OnColor : OffColor;
    if (RectTransform* knob = Knob.Get()) {
        Vector2 position = knob->AnchoredPosition();
        position.x = allowed ? KnobOnX : KnobOffX;
        knob->SetAnchoredPosition(position);
    }
}

} // namespace quill
