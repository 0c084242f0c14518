// Component: the base of everything that lives on a scene object and takes part in the frame.
//
// Lifecycle (see Scene for the frame order):
//   Awake      once, when the object first becomes active (or at the end of Instantiate), even
//              if the component is disabled.
//   OnEnable   after Awake when enabled and active in the hierarchy, and on every re-enable or
//              re-activation. Attach event handlers here with Listen().
//   Start      once, just before the first Update, only while enabled.
//   Update / LateUpdate  every frame while enabled and active.
//   OnDisable  on disable, deactivation and before destruction; handlers attached with Listen()
//              are detached right after it.
//   OnDestroy  when the object is destroyed (end of frame), for components that were awoken.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace quill {

class GameObject;
class Scene;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool IsEnabled() const { return enabled; }
    /// Enabling or disabling runs OnEnable / OnDisable when the object is active.
    void SetEnabled(bool value);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts `sequence` on this component; its first step runs now. On an inactive object
    /// nothing runs and one error line is logged. Returns 0 when not started.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    /// Attaches `handler` to `event` until this component's next OnDisable. Call in OnEnable.
    template <class... Args, class F>
    void Listen(Event<Args...>& event, F&& handler) {
        subscriptions.Add(event, std::forward<F>(handler));
    }
    /// The same with a member function of the component.
    template <class C, class... Args>
    void Listen(Event<Args...>& event, void (C::*method)(Args...)) {
        C* self = static_cast<C*>(this);
        subscriptions.Add(event, [self, method](Args... args) { (self->*method)(args...); });
    }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// The single-instance rule's hooks (see SingleInstance): claimed before Awake, released after
    /// OnDestroy. A component that cannot claim destroys its object and runs nothing else.
    virtual bool ClaimInstance() { return true; }
    virtual void ReleaseInstance() {}

private:
    friend class Scene;
    friend class GameObject;

    GameObject* gameObject = nullptr;
    Subscriptions subscriptions;
    bool enabled = true;
    bool awoken = false;
    bool enableCalled = false; // OnEnable ran without a matching OnDisable yet
    bool started = false;
    bool queuedForStart = false;
    bool duplicate = false; // lost the single-instance claim
    int runningSequences = 0;
    size_t listIndex = 0;  // position in the scene's component list
    size_t startIndex = 0; // position in the scene's pending-start list while queued
};

} // namespace quill
