// SFXSlider: on the effects-volume slider's object, plays the button click when the player lets
// go of the slider, as a sample of the new volume.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiPointer.h"

namespace quill {

class SFXSlider : public Component, public IEndDragHandler {
public:
    /// The slider's press was released: the click at the new level.
    void OnEndDrag() override;

private:
    virtual void PlayClickSound();
};

} // namespace quill
