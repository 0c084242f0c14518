// Sequence: a timed sequence written as a C++20 coroutine.
//
//   Sequence Sun::ExecutePulse() {
//       glow = 2.0f;
//       co_await Wait(0.5f);      // game time; resumes in a later frame, never the same one
//       co_await NextFrame();
//       co_await WaitUntil([this] { return ready; });
//       co_await ExecuteFade();   // runs another sequence to its end, then continues
//   }
//   StartSequence(ExecutePulse());
//
// Starting runs the body at once up to its first wait. Sequences resume after all Updates of
// a frame, in the order they were started. A sequence belongs to the component that started it
// and stops (its frame is destroyed) when that component's object is deactivated or destroyed,
// or on StopSequence / StopAllSequences. Disabling the component alone does not stop it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace quill {

struct SequenceTask;

class Sequence {
public:
    struct promise_type {
        SequenceTask* task = nullptr;         // the started sequence this frame runs under
        std::coroutine_handle<> continuation; // the sequence awaiting this one, if nested

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    bool IsValid() const { return static_cast<bool>(handle); }
    /// Gives up ownership of the coroutine frame (the scene's runner takes it).
    Handle Release() { return std::exchange(handle, {}); }

    /// Awaiting a sequence runs it at once under the same owner and resumes the awaiting one in
    /// the frame that it finishes.
    struct NestedAwaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle}; }

private:
    explicit Sequence(Handle handle) : handle(handle) {}
    Handle handle;
};

/// Identifies a started sequence for StopSequence; 0 is none.
using SequenceHandle = uint64_t;

/// Resumes in the first later frame whose game time is at least `seconds` past this frame's
/// (so Wait(0) and any wait shorter than a frame resume in the next frame).
struct Wait {
    explicit Wait(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
    float seconds;
};

/// Resumes in the next frame, after its Updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which `predicate` is true (checked once per frame, after
/// the Updates).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

} // namespace quill
