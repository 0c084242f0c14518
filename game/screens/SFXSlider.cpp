#include "game/screens/SFXSlider.h"

#include "game/audio/SFXController.h"
namespace quill {

void SFXSlider::OnEndDrag() { PlayClickSound(); }

void SFXSlider::PlayClickSound() {
    // Letting go sounds a sample of the new level.
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

} // namespace quill
