/*
 * Keeps the process-wide choice of video service and the callback queue that implementations
 * share. An implementation queues callbacks while it works and hands them out by calling
 * DeliverQueued, usually from Advance, which RewardedVideoSystem calls on whichever service is
 * current. When none has been set, Current falls back to the built-in service.
 */
#include "engine/services/RewardedVideoService.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/services/UnavailableVideoService.h"

#include <memory>

namespace quill {

namespace {

RewardedVideoService*& CurrentService() {
    static RewardedVideoService* current = nullptr;
    return current;
}

// The built-in service holds the listener and the callbacks of the scene that used it, so every
// scene starts with a fresh one.
std::unique_ptr<UnavailableVideoService>& BuiltInService() {
    static std::unique_ptr<UnavailableVideoService> builtIn = std::make_unique<UnavailableVideoService>();
    return builtIn;
}

[[maybe_unused]] const bool resetWithEachScene = ProcessState::ResetWithEachScene(
    "built-in rewarded video service", [] { BuiltInService() = std::make_unique<UnavailableVideoService>(); });

} // namespace

const char* ToString(ShowResult result) {
    switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "?";
}

// Keeps Current from returning a destroyed service. Destroying one that was already replaced
// leaves its successor in place.
RewardedVideoService::~RewardedVideoService() {
    if (CurrentService() == this)
        CurrentService() = nullptr;
}

// An owner that cleans up after another listener took over leaves the newer one registered.
void RewardedVideoService::RemoveListener(const RewardedVideoListener* oldListener) {
    if (listener == oldListener)
        listener = nullptr;
}

RewardedVideoService& RewardedVideoService::Current() {
    RewardedVideoService* current = CurrentService();
    return current ? *current : *BuiltInService();
}

void RewardedVideoService::SetCurrent(RewardedVideoService* service) { CurrentService() = service; }

void RewardedVideoService::QueueReady(const std::string& placementId) {
    // The result field keeps its default here; delivery reads it only for Finish.
    queued.push_back({Callback::Kind::Ready, placementId});
}

void RewardedVideoService::QueueError(const std::string& message) {
    queued.push_back({Callback::Kind::Error, message});
}

void RewardedVideoService::QueueStart(const std::string& placementId) {
    queued.push_back({Callback::Kind::Start, placementId});
}

void RewardedVideoService::QueueFinish(const std::string& placementId, ShowResult result) {
    queued.push_back({Callback::Kind::Finish, placementId, result});
}

void RewardedVideoService::QueueFailure(const std::string& placementId, const std::string& message) {
    QueueError(message);
    QueueFinish(placementId, ShowResult::Failed);
}

void RewardedVideoService::DeliverQueued() {
    if (queued.empty())
        return;
    // The swap empties queued before the first callback runs, so a Show made inside a callback
    // appends to queued and not to the list being walked.
    delivering.swap(queued);
    for (const Callback& callback : delivering) {
        // Looked up per callback: a callback may replace or remove the listener.
        if (!listener)
            continue;
        switch (callback.kind) {
        case Callback::Kind::Ready: listener->OnRewardedVideoReady(callback.text); break;
        case Callback::Kind::Error: listener->OnRewardedVideoError(callback.text); break;
        case Callback::Kind::Start: listener->OnRewardedVideoStart(callback.text); break;
        case Callback::Kind::Finish: listener->OnRewardedVideoFinish(callback.text, callback.result); break;
        }
    }
    // Callbacks that found no listener are dropped here as well, not kept for a later one.
    // Clearing keeps the capacity, which the next swap gives to queued.
    delivering.clear();
}

void RewardedVideoSystem::OnInput(Scene&) { RewardedVideoService::Current().Advance(Time::deltaTime()); }

} // namespace quill
