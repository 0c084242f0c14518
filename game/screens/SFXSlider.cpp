#include "game/screens/SFXSlider.h"

namespace quill {

void SFXSlider::OnEndDrag() { PlayClickSound(); }

void SFXSlider::PlayClickSound() {
    // The effects controller's button click goes here once the game has audio; until then letting
    // go of the slider is silent.
}

} // namespace quill
