/*
 * Routes the carousel's selection event to one of two hooks and supplies the closing effects,
 * which derived animations call themselves.
 */
#include "game/screens/PageAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/screens/PaginatedHorizontalSwipe.h"

namespace quill {

// A derived class that overrides OnEnable must call this one, or it hears no selection.
void PageAnimation::OnEnable() { Listen(PaginatedHorizontalSwipe::onSelectedItem, &PageAnimation::OnSelectedItem); }

void PageAnimation::OnSelectedItem(int32_t index) {
    if (index == Index)
        OnPageSelected();
    else
        OnOtherPageSelected();
}

void PageAnimation::PlayEffects() {
    if (VisualEffect)
        VisualEffect->Emit(BurstParticles);
    PlaySoundEffect();
}

void PageAnimation::PlaySoundEffect() {
    if (SoundEffect)
        SoundEffect->Play();
}

} // namespace quill
