/*
 * Draws the switch from the preference itself and keeps no on/off state of its own.
 */
#include "game/screens/PreferenceToggle.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace quill {

void PreferenceToggle::Flip() {
    if (Read && Write)
        Write(!Read());
    // Reads the preference back, so the switch shows what Write left there.
    Refresh();
}

void PreferenceToggle::Refresh() {
    const bool on = Read && Read();
    if (Track)
        Track->color = on ? OnColor : OffColor;
    if (Knob)
        Knob->SetAnchoredPosition({on ? KnobOnX : KnobOffX, Knob->AnchoredPosition().y});
}

} // namespace quill
