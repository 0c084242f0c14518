// Scene: owns every scene object, runs the frame and the lifecycle, and schedules sequences.
//
// One frame (Tick), in this order:
//   1. time advances (fixed 1/60 s headless, real time capped at 0.1 s windowed)
//   2. main-thread work posted by outside services (their completions)
//   3. input, then pointer events (interface first, then colliders), then physics systems
//   4. Start of components enabled since the last frame
//   5. Update of every enabled component of an active object, in creation order
//   6. sequence resumptions (next-frame waits, elapsed waits, true predicates, finished inner
//      sequences), in the order the sequences were started
//   7. Start of components created during this frame, then LateUpdate
//   8. destruction of what was destroyed this frame (OnDisable, then OnDestroy)
//   9. rendering
// Components created during a frame get their first Update in the next frame.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Sequence.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct SequenceTask {
    enum class WaitKind { None, NextFrame, Seconds, Predicate };

    SequenceHandle id = 0;
    Component* owner = nullptr;
    Sequence::Handle root;
    std::coroutine_handle<> resumePoint; // the innermost suspended sequence
    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0; // frame in which the current wait began
    double waitSeconds = 0.0;
    double waitStart = -1.0; // game time at the end of waitFrame; set when first checked
    std::function<bool()> predicate;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

class Scene {
public:
    /// Resets the process-wide state registered with ProcessState (the clock starts at zero).
    Scene();
    /// Destroys every object (OnDisable and OnDestroy run), then the systems.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Objects -----------------------------------------------------------------------------------
    /// Creates an empty active object under `parent` (null: a root object) as its last child.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// Builds `objectTemplate` under `parent`, then runs Awake and OnEnable on the new hierarchy's
    /// active components (never Start). Returns the built object, or null for an empty template.
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);
    /// Destroys `object` and its children at the end of this frame (or, with a delay, at the end
    /// of the first frame at least `delaySeconds` of game time later). Until then it stays valid
    /// and subscribed. Destroying twice does nothing more.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    /// The first object named `name`, depth first from the roots, active or not; null if none.
    GameObject* FindObject(std::string_view name) const;
    /// The first component of type T on any object, depth first; null if none.
    template <class T>
    T* FindComponent(bool includeInactive = true) const;

    // Templates ---------------------------------------------------------------------------------
    void RegisterTemplate(ObjectTemplate objectTemplate);
    /// The registered template named `name`, or null.
    const ObjectTemplate* FindTemplate(std::string_view name) const;

    // Systems -----------------------------------------------------------------------------------
    template <class S, class... Args>
    S& AddSystem(Args&&... args);
    template <class S>
    S* GetSystem() const;

    // Frame -------------------------------------------------------------------------------------
    /// Runs one frame of `deltaSeconds` (see the order above). Not re-entrant.
    void Tick(double deltaSeconds);
    bool IsTicking() const { return ticking; }

    // Sequences (used by Component) ---------------------------------------------------------------
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequence(Component& owner, SequenceHandle handle);
    void StopSequencesOf(Component& owner);
    size_t RunningSequenceCount() const;

private:
    friend class GameObject;
    friend class Component;

    GameObject* NewObject(std::string name, GameObject* parent);
    void OnComponentAdded(GameObject& object, Component& component);
    void OnActivationChanged(GameObject& object, bool nowActive);
    void Activate(const std::vector<GameObject*>& objects);
    void Deactivate(const std::vector<GameObject*>& objects);
    void AwakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueStart(Component& component);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ResumeSequences();
    void ResumeTask(SequenceTask& task);
    void RetireTask(SequenceTask& task);
    void StopSequencesOfObjects(const std::vector<GameObject*>& objects);
    void ProcessDestruction();
    void DestroyNow(GameObject& object);
    void CompactLists();
    void StopTask(SequenceTask& task);
    static void CollectActiveSubtree(GameObject& object, std::vector<GameObject*>& out);
    static void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    static void RefreshActiveInHierarchy(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> components;   // creation order; null where destroyed
    std::vector<Component*> pendingStart; // enabled, not yet started; null where destroyed
    std::vector<std::unique_ptr<SequenceTask>> tasks;
    std::vector<Ref<GameObject>> destroyQueue;
    struct TimedDestroy {
        Ref<GameObject> object;
        double dueTime;
    };
    std::vector<TimedDestroy> timedDestroys;
    std::vector<std::unique_ptr<SceneSystem>> systems;
    std::map<std::string, ObjectTemplate, std::less<>> templates;
    std::vector<GameObject*> buildList; // objects made by the Instantiate in progress
    // The subtrees that activation changes visit, one list per nesting level (an OnEnable may
    // switch other objects), kept so that showing and hiding objects allocates nothing.
    std::vector<std::unique_ptr<std::vector<GameObject*>>> activationLists;
    size_t activationDepth = 0;
    int buildDepth = 0;
    uint32_t nextInstanceId = 1;
    SequenceHandle nextSequenceId = 1;
    bool ticking = false;
    bool tearingDown = false;
    bool listsDirty = false;
};

// Template definitions ----------------------------------------------------------------------------

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
    for (const auto& root : roots)
        if (T* found = root->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class S, class... Args>
S& Scene::AddSystem(Args&&... args) {
    auto system = std::make_unique<S>(std::forward<Args>(args)...);
    S& raw = *system;
    systems.push_back(std::move(system));
    return raw;
}

template <class S>
S* Scene::GetSystem() const {
    for (const auto& system : systems)
        if (auto* typed = dynamic_cast<S*>(system.get()))
            return typed;
    return nullptr;
}

} // namespace quill
