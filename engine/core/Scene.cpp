/*
 * Runs the object lifecycle, the sequence scheduler and the frame order over a few shared lists.
 * The object tree owns the components, while components and pendingStart hold raw pointers into
 * it, addressed by index. Handlers may create, switch or destroy objects in the middle of a pass,
 * so destruction is queued, freed slots become null, and the component list shrinks only in
 * CompactLists, near the end of Tick. Awake and OnEnable run as soon as an object becomes active,
 * while Start waits for RunStarts.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace quill {

namespace {
// Wait(seconds) compares sums of frame times; this absorbs their rounding.
constexpr double WaitTolerance = 1e-6;
} // namespace

Scene::Scene() { ProcessState::ResetForNewScene(); }

Scene::~Scene() {
    tearingDown = true;
    // OnDestroy may create or destroy objects; a few rounds settle every realistic case, and the
    // limit keeps a misbehaving component from looping forever.
    for (int round = 0; round < 8 && !roots.empty(); ++round) {
        for (const auto& root : roots)
            Destroy(root.get());
        ProcessDestruction();
    }
    // Tasks go before roots because RetireTask lowers a counter in the owning component, which
    // clearing roots would free. Systems go last, so GetSystem still finds them while objects are
    // torn down.
    for (auto& task : tasks)
        if (task->root)
            RetireTask(*task);
    tasks.clear();
    roots.clear();
    systems.clear();
}

// Objects ---------------------------------------------------------------------------------------

GameObject* Scene::CreateObject(std::string name, GameObject* parent) { return NewObject(std::move(name), parent); }

// Inside an Instantiate the object is flagged and recorded, which holds back Awake and OnEnable
// until the whole template is built.
GameObject* Scene::NewObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->SetInstanceId(nextInstanceId++);
    raw->parent = parent;
    if (buildDepth > 0) {
        raw->underConstruction = true;
        buildList.push_back(raw);
    }
    (parent ? parent->children : roots).push_back(std::move(object));
    RefreshActiveInHierarchy(*raw);
    return raw;
}

GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    if (!objectTemplate)
        return nullptr;
    ++buildDepth;
    GameObject* built = objectTemplate.build(*this, parent);
    --buildDepth;
    if (buildDepth > 0)
        return built; // a template built inside another: the outer Instantiate runs the lifecycle

    // Taking the list over leaves buildList empty, so an Awake that calls Instantiate again
    // records into its own list.
    std::vector<GameObject*> madeHere;
    madeHere.swap(buildList);
    // A build root is an object whose parent was not made in this build. With A under an existing
    // P, and B under A, only A qualifies. This must be decided before the flags are cleared, or B
    // would count as a root too and its subtree would be activated twice.
    std::vector<GameObject*> buildRoots;
    for (GameObject* object : madeHere)
        if (!object->parent || !object->parent->underConstruction)
            buildRoots.push_back(object);
    for (GameObject* object : madeHere)
        object->underConstruction = false;
    for (GameObject* root : buildRoots) {
        if (!root->ActiveInHierarchy())
            continue;
        std::vector<GameObject*> active;
        CollectActiveSubtree(*root, active);
        Activate(active);
    }
    return built;
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->pendingDestroy)
        return;
    // A delayed call does not mark the object, so a later immediate Destroy still takes effect.
    // Called at game time 2.0 with a delay of 1.5, the entry falls due in the first frame that
    // reaches 3.5.
    if (delaySeconds > 0.0f) {
        timedDestroys.push_back({Ref<GameObject>(object), Time::timeAsDouble() + delaySeconds});
        return;
    }
    object->pendingDestroy = true;
    destroyQueue.emplace_back(object);
}

GameObject* Scene::FindObject(std::string_view name) const {
    std::vector<GameObject*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (object->name == name)
            return object;
        for (auto it = object->children.rbegin(); it != object->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

void Scene::RegisterTemplate(ObjectTemplate objectTemplate) {
    std::string name = objectTemplate.name;
    templates[name] = std::move(objectTemplate);
}

const ObjectTemplate* Scene::FindTemplate(std::string_view name) const {
    auto found = templates.find(name);
    return found == templates.end() ? nullptr : &found->second;
}

// Lifecycle -------------------------------------------------------------------------------------

void Scene::RefreshActiveInHierarchy(GameObject& object) {
    bool parentActive = object.parent ? object.parent->activeInHierarchy : true;
    bool active = parentActive && object.activeSelf;
    object.activeInHierarchy = active;
    for (const auto& child : object.children)
        RefreshActiveInHierarchy(*child);
}

void Scene::CollectActiveSubtree(GameObject& object, std::vector<GameObject*>& out) {
    // The starting object is added without a check, so the list also works for an object that was
    // just switched off. A child with activeSelf off is skipped with its whole branch, because the
    // change does not alter its active state.
    out.push_back(&object);
    for (const auto& child : object.children)
        if (child->activeSelf)
            CollectActiveSubtree(*child, out);
}

void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children)
        CollectSubtree(*child, out);
}

void Scene::OnComponentAdded(GameObject& object, Component& component) {
    component.SetInstanceId(nextInstanceId++);
    component.listIndex = components.size();
    components.push_back(&component);
    if (object.underConstruction || !object.ActiveInHierarchy() || object.IsPendingDestroy())
        return;
    AwakeComponent(component);
    if (component.awoken && component.enabled && object.ActiveInHierarchy())
        EnableComponent(component);
}

void Scene::OnActivationChanged(GameObject& object, bool nowActive) {
    if (object.underConstruction)
        return;
    // Each nesting level has its own list, so an OnEnable at depth 0 that switches another object
    // fills list 1 and leaves the outer iteration alone. The lists are held by pointer, so growing
    // activationLists does not move the one in use.
    if (activationDepth == activationLists.size())
        activationLists.push_back(std::make_unique<std::vector<GameObject*>>());
    std::vector<GameObject*>& affected = *activationLists[activationDepth];
    affected.clear();
    CollectActiveSubtree(object, affected);
    ++activationDepth;
    if (nowActive)
        Activate(affected);
    else
        Deactivate(affected);
    --activationDepth;
}

void Scene::Activate(const std::vector<GameObject*>& objects) {
    // Every Awake of the hierarchy runs before any OnEnable, so handlers attached in OnEnable
    // can rely on what their neighbours set up in Awake.
    for (GameObject* object : objects) {
        // Indexing and rechecking at each step are needed because an Awake can add components,
        // which may reallocate the vector, or can deactivate or destroy its own object, which ends
        // the loop for that object.
        for (size_t i = 0; i < object->components.size(); ++i) {
            if (!object->ActiveInHierarchy() || object->IsPendingDestroy())
                break;
            AwakeComponent(*object->components[i]);
        }
    }
    for (GameObject* object : objects) {
        for (size_t i = 0; i < object->components.size(); ++i) {
            if (!object->ActiveInHierarchy() || object->IsPendingDestroy())
                break;
            Component& component = *object->components[i];
            if (component.awoken && component.enabled && !component.enableCalled)
                EnableComponent(component);
        }
    }
}

void Scene::Deactivate(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects)
        for (size_t i = 0; i < object->components.size(); ++i)
            DisableComponent(*object->components[i]);
    StopSequencesOfObjects(objects);
}

void Scene::AwakeComponent(Component& component) {
    if (component.awoken || component.duplicate)
        return;
    // A refused claim marks the component so that later calls skip it, and queues its object. The
    // pending destruction then ends the loops in Activate, so components later in the same object
    // are not awoken.
    if (!component.ClaimInstance()) {
        component.duplicate = true;
        Destroy(component.gameObject);
        return;
    }
    component.awoken = true;
    component.Awake();
}

void Scene::EnableComponent(Component& component) {
    if (component.enableCalled || component.duplicate)
        return;
    component.enableCalled = true;
    QueueStart(component);
    component.OnEnable();
}

void Scene::DisableComponent(Component& component) {
    if (!component.enableCalled)
        return;
    // The flag drops first, so an OnDisable that leads back here is not run again. Subscriptions
    // are cleared afterwards and still exist during OnDisable.
    component.enableCalled = false;
    component.OnDisable();
    component.subscriptions.Clear();
}

void Scene::QueueStart(Component& component) {
    if (component.started || component.queuedForStart)
        return;
    component.queuedForStart = true;
    component.startIndex = pendingStart.size();
    pendingStart.push_back(&component);
}

void Scene::RunStarts() {
    // Start may enable further components; they are appended and started in the same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* component = pendingStart[i];
        if (!component)
            continue;
        pendingStart[i] = nullptr;
        component->queuedForStart = false;
        if (component->started || !component->enableCalled || !component->IsActiveAndEnabled())
            continue; // re-queued by its next OnEnable
        component->started = true;
        component->Start();
    }
    pendingStart.clear();
}

void Scene::RunUpdates() {
    // Components added during the pass are not updated until the next frame.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        // enableCalled also covers the object's active state, because Deactivate lowers it through
        // DisableComponent. It is read at each step, so a component switched off earlier in this
        // pass is skipped.
        if (component && component->started && component->enabled && component->enableCalled)
            component->Update();
    }
}

void Scene::RunLateUpdates() {
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        if (component && component->started && component->enabled && component->enableCalled)
            component->LateUpdate();
    }
}

// Sequences -------------------------------------------------------------------------------------

SequenceHandle Scene::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.IsValid())
        return 0;
    if (!owner.gameObject->ActiveInHierarchy() || owner.duplicate) {
        Log::Error("Sequence not started: object '" + owner.gameObject->name + "' is inactive");
        return 0; // the sequence's frame is destroyed with `sequence`
    }
    auto task = std::make_unique<SequenceTask>();
    SequenceTask& started = *task;
    started.id = nextSequenceId++;
    started.owner = &owner;
    started.root = sequence.Release();
    started.root.promise().task = &started;
    started.resumePoint = started.root;
    ++owner.runningSequences;
    // The task is listed before its first step, because that step may start other sequences or
    // stop this one. Growth of the list moves only the pointers, so the reference to the task
    // stays valid.
    tasks.push_back(std::move(task));
    SequenceHandle id = started.id;
    ResumeTask(started);
    return id;
}

void Scene::ResumeTask(SequenceTask& task) {
    task.wait = SequenceTask::WaitKind::None;
    task.predicate = nullptr;
    // While this is set, StopTask only marks the task, because a coroutine frame must not be
    // destroyed while it executes. The check after the resume then retires it.
    task.running = true;
    task.resumePoint.resume();
    task.running = false;
    if (task.finished || task.stopped)
        RetireTask(task);
}

void Scene::RetireTask(SequenceTask& task) {
    // An empty root marks a retired task. It is emptied before the frame is destroyed, so
    // destructors in the frame that lead back here return at this check and the owner's counter
    // drops only once.
    if (!task.root)
        return;
    // Destroying the root frame also destroys the inner sequences it was awaiting.
    Sequence::Handle root = std::exchange(task.root, {});
    root.destroy();
    task.resumePoint = {};
    task.stopped = true;
    --task.owner->runningSequences;
    listsDirty = true;
}

void Scene::StopTask(SequenceTask& task) {
    if (!task.root)
        return;
    task.stopped = true;
    if (!task.running)
        RetireTask(task); // a running one is retired as soon as it suspends
}

void Scene::StopSequence(Component& owner, SequenceHandle handle) {
    for (auto& task : tasks)
        if (task->id == handle && task->owner == &owner)
            StopTask(*task);
}

void Scene::StopSequencesOf(Component& owner) {
    if (owner.runningSequences == 0)
        return;
    for (auto& task : tasks)
        if (task->owner == &owner)
            StopTask(*task);
}

void Scene::StopSequencesOfObjects(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects)
        for (const auto& component : object->components)
            StopSequencesOf(*component);
}

size_t Scene::RunningSequenceCount() const {
    return static_cast<size_t>(std::count_if(tasks.begin(), tasks.end(), [](const auto& task) { return task->root; }));
}

void Scene::ResumeSequences() {
    const uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    // Sequences started during this pass ran their first step already and wait for a later frame.
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceTask& task = *tasks[i];
        // A wait begun in frame 10 is first considered in frame 11, however short it is.
        if (!task.root || task.stopped || task.running || frame <= task.waitFrame)
            continue;
        bool due = false;
        switch (task.wait) {
        case SequenceTask::WaitKind::None: break;
        case SequenceTask::WaitKind::NextFrame: due = true; break;
        // Wait(0.5) begun at 1.0 is due once the clock reaches 1.5; without the tolerance, a sum
        // such as 1.4999999999 would cost one more frame.
        case SequenceTask::WaitKind::Seconds: due = now - task.waitStart + WaitTolerance >= task.waitSeconds; break;
        case SequenceTask::WaitKind::Predicate: due = task.predicate && task.predicate(); break;
        }
        if (due)
            ResumeTask(task);
    }
}

// Destruction -----------------------------------------------------------------------------------

void Scene::ProcessDestruction() {
    const double now = Time::timeAsDouble();
    for (auto& timed : timedDestroys)
        if (GameObject* object = timed.object.Get(); object && now + WaitTolerance >= timed.dueTime) {
            Destroy(object);
            timed.object = Ref<GameObject>();
        }
    std::erase_if(timedDestroys, [](const TimedDestroy& timed) { return !timed.object; });

    while (!destroyQueue.empty()) {
        // OnDestroy may queue more objects. Swapping keeps that growth out of the batch being
        // walked, and the outer loop repeats until nothing new arrives. If a parent and its child
        // are both queued, the child is freed along with the parent, hence the null check.
        std::vector<Ref<GameObject>> batch;
        batch.swap(destroyQueue);
        for (auto& ref : batch)
            if (GameObject* object = ref.Get())
                DestroyNow(*object);
    }
}

void Scene::DestroyNow(GameObject& object) {
    // The phases run over the whole subtree in turn, so the OnDisable calls precede the first
    // OnDestroy, and both find the other objects of the subtree still in memory.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* member : subtree)
        for (size_t i = 0; i < member->components.size(); ++i)
            DisableComponent(*member->components[i]);
    StopSequencesOfObjects(subtree);
    for (GameObject* member : subtree) {
        for (size_t i = 0; i < member->components.size(); ++i) {
            Component& component = *member->components[i];
            if (component.awoken)
                component.OnDestroy();
            component.ReleaseInstance();
        }
    }
    // Slots are emptied rather than erased, so the indices kept by other components stay right
    // until CompactLists. This must come before the erase below, which frees the components.
    for (GameObject* member : subtree) {
        for (const auto& component : member->components) {
            components[component->listIndex] = nullptr;
            if (component->queuedForStart)
                pendingStart[component->startIndex] = nullptr;
        }
    }
    listsDirty = true;
    auto& siblings = object.parent ? object.parent->children : roots;
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [&object](const auto& child) { return child.get() == &object; });
    if (found != siblings.end())
        siblings.erase(found); // deletes the object, its children and their components
}

void Scene::CompactLists() {
    if (!listsDirty)
        return;
    listsDirty = false;
    std::erase(components, nullptr);
    // Erasing shifted the entries, so each index is renewed for DestroyNow. For slots A, null, B,
    // the index of B goes from 2 to 1.
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->listIndex = i;
    std::erase_if(tasks, [](const auto& task) { return !task->root && !task->running; });
}

// Frame -----------------------------------------------------------------------------------------

void Scene::Tick(double deltaSeconds) {
    assert(!ticking && "Scene::Tick is not re-entrant");
    ticking = true;
    Time::BeginFrame(deltaSeconds);
    MainThread::RunPending();
    for (auto& system : systems)
        system->OnInput(*this);
    for (auto& system : systems)
        system->OnPointerEvents(*this);
    for (auto& system : systems)
        system->OnPhysics(*this);
    RunStarts();
    RunUpdates();
    ResumeSequences();
    // LateUpdate requires a started component, so this second pass lets those enabled during
    // Update or by a sequence take part in this frame.
    RunStarts();
    RunLateUpdates();
    ProcessDestruction();
    CompactLists();
    for (auto& system : systems)
        system->OnRender(*this);
    ticking = false;
}

} // namespace quill
