/*
 * Connects coroutine suspension to the scene's scheduler. A wait records its kind, its frame
 * number and the suspended handle in the SequenceTask, and Scene::ResumeSequences later resumes
 * that handle. Nested sequences share one task and hand control to each other directly, without
 * waiting for another frame.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cassert>

namespace quill {

namespace {

SequenceTask& TaskOf(Sequence::Handle handle) {
    SequenceTask* task = handle.promise().task;
    assert(task && "a sequence can only wait once it was started with StartSequence");
    return *task;
}

void BeginWait(Sequence::Handle handle, SequenceTask::WaitKind kind) {
    SequenceTask& task = TaskOf(handle);
    // In a nested sequence this is the inner frame, so the scheduler resumes the innermost wait
    // and not the root.
    task.resumePoint = handle;
    task.wait = kind;
    task.waitFrame = Time::frameCount();
}

} // namespace

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle)
            handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle)
        handle.destroy();
}

std::coroutine_handle<>
Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
    promise_type& promise = handle.promise();
    // Returning the outer handle resumes it at once; only a sequence without a continuation, the
    // outermost one, marks the task finished.
    if (promise.continuation)
        return promise.continuation;
    if (promise.task)
        promise.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle outer) noexcept {
    // The inner frame needs the task before it first runs, because its own waits record into it.
    inner.promise().task = outer.promise().task;
    inner.promise().continuation = outer;
    return inner;
}

void Wait::await_suspend(Sequence::Handle handle) const {
    BeginWait(handle, SequenceTask::WaitKind::Seconds);
    SequenceTask& task = TaskOf(handle);
    task.waitSeconds = seconds;
    // Game time stands still within a frame, so the end of this frame is this frame's time.
    task.waitStart = Time::timeAsDouble();
}

void NextFrame::await_suspend(Sequence::Handle handle) const { BeginWait(handle, SequenceTask::WaitKind::NextFrame); }

void WaitUntil::await_suspend(Sequence::Handle handle) {
    BeginWait(handle, SequenceTask::WaitKind::Predicate);
    TaskOf(handle).predicate = std::move(predicate);
}

} // namespace quill
