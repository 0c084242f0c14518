#include "engine/render/gl/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace quill {

namespace {

// The mouse is one contact with an id no touch device gives.
constexpr int64_t MouseContact = -1000;
constexpr int32_t MouseFinger = 0;

} // namespace

void SdlInputSource::SetSurface(int windowWidth, int windowHeight, int drawableW, int drawableH) {
    drawableWidth = static_cast<float>(std::max(drawableW, 1));
    drawableHeight = static_cast<float>(std::max(drawableH, 1));
    scaleX = drawableWidth / static_cast<float>(std::max(windowWidth, 1));
    scaleY = drawableHeight / static_cast<float>(std::max(windowHeight, 1));
}

Vector2 SdlInputSource::FromWindowPoint(int x, int y) const {
    // Pixel centres, so that the top-left window point lands inside the drawable.
    return {(static_cast<float>(x) + 0.5f) * scaleX, drawableHeight - (static_cast<float>(y) + 0.5f) * scaleY};
}

Vector2 SdlInputSource::FromNormalized(float x, float y) const {
    return {x * drawableWidth, (1.0f - y) * drawableHeight};
}

void SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; SDL's mouse copies of them would count twice.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            Press(MouseContact, FromWindowPoint(event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            Release(MouseContact, FromWindowPoint(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Move(MouseContact, FromWindowPoint(event.motion.x, event.motion.y));
        break;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            Press(event.tfinger.fingerId, FromNormalized(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            Move(event.tfinger.fingerId, FromNormalized(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            Release(event.tfinger.fingerId, FromNormalized(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_KEYDOWN:
        // A held key repeats; one press is one back.
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && event.key.repeat == 0)
            ++backPresses;
        break;
    default: break;
    }
}

void SdlInputSource::ReleaseAll() {
    for (Contact& contact : contacts)
        contact.released = true;
}

void SdlInputSource::Press(int64_t sdlId, const Vector2& position) {
    if (Contact* contact = Find(sdlId)) {
        // Down again before the last release was read: one continued contact.
        contact->released = false;
        contact->finger.position = position;
        return;
    }
    int32_t fingerId = sdlId == MouseContact ? MouseFinger : FreeFingerId();
    contacts.push_back({sdlId, {fingerId, position}});
}

void SdlInputSource::Move(int64_t sdlId, const Vector2& position) {
    if (Contact* contact = Find(sdlId); contact && !contact->released)
        contact->finger.position = position;
}

void SdlInputSource::Release(int64_t sdlId, const Vector2& position) {
    if (Contact* contact = Find(sdlId)) {
        contact->finger.position = position;
        contact->released = true;
    }
}

SdlInputSource::Contact* SdlInputSource::Find(int64_t sdlId) {
    for (Contact& contact : contacts)
        if (contact.sdlId == sdlId)
            return &contact;
    return nullptr;
}

int32_t SdlInputSource::FreeFingerId() const {
    for (int32_t id = MouseFinger + 1;; ++id) {
        // A contact released after it was seen leaves at the next read, before this one is reported.
        bool taken = std::any_of(contacts.begin(), contacts.end(), [id](const Contact& contact) {
            return contact.finger.fingerId == id && !(contact.released && contact.seen);
        });
        if (!taken)
            return id;
    }
}

void SdlInputSource::ReadFingers(std::vector<Finger>& down) {
    // A release of a contact already seen down takes effect now; one never seen down yet (a tap
    // quicker than a frame) is reported this once and then leaves.
    std::erase_if(contacts, [](const Contact& contact) { return contact.released && contact.seen; });
    down.clear();
    for (Contact& contact : contacts) {
        down.push_back(contact.finger);
        contact.seen = true;
    }
    std::erase_if(contacts, [](const Contact& contact) { return contact.released; });
}

} // namespace quill
