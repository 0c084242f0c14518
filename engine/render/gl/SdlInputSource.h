// SdlInputSource: the platform's pointer and back key for the input layer (Escape and the phone's
// back button are the back key). The mouse's left button is finger
// 0; touch-screen fingers get the lowest free ids from 1. Positions are drawable pixels (window
// points scaled for high-density displays) with (0, 0) at the bottom left, as the camera has them.
#pragma once

#include "engine/input/Input.h"

#include <cstdint>
#include <utility>
#include <vector>

union SDL_Event;

namespace quill {

class SdlInputSource : public InputSource {
public:
    /// Sizes of the window in points and of its drawable in pixels; scales later events.
    void SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Takes the pointer and back-key events among SDL's events (others are ignored).
    void HandleEvent(const SDL_Event& event);
    /// Lifts every finger (the window lost focus: no release will come).
    void ReleaseAll();

    /// Fingers down now in the order they went down. A finger that went down and up since the
    /// last read is reported once, so a quick tap between two frames is still seen.
    void ReadFingers(std::vector<Finger>& down) override;
    int TakeBackPresses() override { return std::exchange(backPresses, 0); }

private:
    struct Contact {
        int64_t sdlId;
        Finger finger;
        bool released = false;
        bool seen = false; // reported down by ReadFingers at least once
    };
    Vector2 FromWindowPoint(int x, int y) const;
    Vector2 FromNormalized(float x, float y) const;
    void Press(int64_t sdlId, const Vector2& position);
    void Move(int64_t sdlId, const Vector2& position);
    void Release(int64_t sdlId, const Vector2& position);
    Contact* Find(int64_t sdlId);
    int32_t FreeFingerId() const;

    std::vector<Contact> contacts;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float drawableWidth = 1.0f;
    float drawableHeight = 1.0f;
    int backPresses = 0;
};

} // namespace quill
