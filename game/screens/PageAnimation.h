// PageAnimation: the base of the small animations on a carousel's pages (UnlockReveal and the
// power-up pages). While active it hears PaginatedHorizontalSwipe::onSelectedItem and tells the
// animation when its own page (`Index`) is selected and when another one is. Each ends in a burst
// from `VisualEffect` and a sound.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace quill {

class AudioSource;
class ParticleSystem;

class PageAnimation : public Component {
public:
    /// The carousel page this animation belongs to.
    int32_t Index = 0;
    /// Its burst; none is allowed.
    ParticleSystem* VisualEffect = nullptr;
    /// Plays its clip with the burst.
    AudioSource* SoundEffect = nullptr;

    /// Particles of the burst that ends every page animation.
    static constexpr int BurstParticles = 50;
    /// Seconds a page shows still before its animation moves.
    static constexpr float StartDelay = 0.5f;

protected:
    void OnEnable() override;
    /// Its page became selected.
    virtual void OnPageSelected() = 0;
    /// Another page became selected.
    virtual void OnOtherPageSelected() {}
    /// The burst and the sound.
    void PlayEffects();

private:
    void OnSelectedItem(int32_t index);
    void PlaySoundEffect();
};

} // namespace quill
