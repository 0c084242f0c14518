#include "game/screens/UnlockReveal.h"

#include "engine/core/GameObject.h"

namespace quill {

namespace {

void SetVisible(GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

} // namespace

void UnlockReveal::OnPageSelected() {
    // A second selection starts the reveal over rather than racing the first.
    StopSequence(running);
    running = StartSequence(ExecuteReveal());
}

Sequence UnlockReveal::ExecuteReveal() {
    SetVisible(Locked, true);
    SetVisible(Unlocked, false);
    co_await Wait(StartDelay);
    SetVisible(Locked, false);
    SetVisible(Unlocked, true);
    PlayEffects();
}

} // namespace quill
