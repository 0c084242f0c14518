/*
 * Passes a component's requests through its object to the scene, which carries out enabling and
 * sequences; only the enabled flag changes here.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace quill {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

Scene& Component::GetScene() const { return gameObject->GetScene(); }

bool Component::IsActiveAndEnabled() const { return enabled && gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    // Set before the scene is called, so a nested call with the same value returns at once.
    enabled = value;
    // In these states only the flag changes and the scene is not told.
    if (!awoken || duplicate || !gameObject->ActiveInHierarchy())
        return;
    if (value)
        GetScene().EnableComponent(*this);
    else
        GetScene().DisableComponent(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetScene().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { GetScene().StopSequence(*this, handle); }

void Component::StopAllSequences() { GetScene().StopSequencesOf(*this); }

} // namespace quill
