// MainThread: a thread-safe queue of work that must run on the main thread. Outside services
// post their completions here from any thread; Scene::Tick runs them at the start of a frame,
// so a completion always arrives in a frame after the one that asked for it.
#pragma once

#include <chrono>
#include <functional>

namespace quill {

class MainThread {
public:
    /// Queues `work` for the start of the next frame. Safe from any thread.
    static void Post(std::function<void()> work);
    /// Runs everything queued before this call, in order. Main thread only; work posted while
    /// running waits for the next call.
    static void RunPending();
    /// Drops queued work without running it (a fresh scene in tests starts with none).
    static void Clear();
    static bool HasPending();
    /// Blocks the calling thread until work is queued or `limit` has passed; true when work is
    /// queued. Lets a headless run hold its frame clock for a completion it must not miss.
    static bool WaitForPending(std::chrono::milliseconds limit);
    /// While held, RunPending runs nothing and the work waits, in order: a replay delivers a
    /// completion in the frame its recording did. Main thread only; Clear releases it.
    static void Hold(bool held);
};

} // namespace quill
