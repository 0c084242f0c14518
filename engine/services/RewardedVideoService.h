// Rewarded videos: the ad service by its roles (initialise with a game identifier, one listener,
// show a placement, report initialised / supported / ready) and the listener's four callbacks.
// Callbacks never run inside the call that caused them: a service queues them and delivers them
// on the main thread in a later frame, from Advance, which RewardedVideoSystem calls once per
// frame. The service in use is process-wide (Current/SetCurrent, like RemoteSettings); the
// built-in one is an UnavailableVideoService that starts over with every scene.
#pragma once

#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

/// How a show ended.
enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };
const char* ToString(ShowResult result);

/// Receives a service's callbacks, always on the main thread, in a frame after the call that
/// caused them.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    /// `placementId` can be shown now.
    virtual void OnRewardedVideoReady(const std::string& placementId) = 0;
    /// A show could not be done; a finish with Failed follows for it.
    virtual void OnRewardedVideoError(const std::string& message) = 0;
    /// The video of `placementId` began to play.
    virtual void OnRewardedVideoStart(const std::string& placementId) = 0;
    /// The show of `placementId` ended with `result`.
    virtual void OnRewardedVideoFinish(const std::string& placementId, ShowResult result) = 0;
};

class RewardedVideoService {
public:
    virtual ~RewardedVideoService();

    /// Starts the service for `gameId` (the game's identifier at the service). It may report
    /// itself initialised only from a later frame. Later calls are ignored.
    virtual void Initialize(const std::string& gameId) = 0;
    /// Asks for the video of `placementId`. Whatever happens is reported to the listener in a
    /// later frame: start and finish, or error and a finish with Failed.
    virtual void Show(const std::string& placementId) = 0;
    virtual bool IsInitialized() const = 0;
    /// False on a device where the service cannot play at all.
    virtual bool IsSupported() const = 0;
    /// True when a show asked for now would play.
    virtual bool IsReady() const = 0;
    /// One frame of the service: advances playback by `seconds` of frame time (it goes on while
    /// the game is paused) and delivers the callbacks that fell due. Main thread, once per frame.
    virtual void Advance(float seconds) = 0;

    /// The one listener (replaces any earlier one; null: none). Not owned: it must stay valid
    /// until it is replaced or removed. Callbacks go to the listener registered at delivery.
    void SetListener(RewardedVideoListener* newListener) { listener = newListener; }
    /// Removes `oldListener` if it is the one registered (an owner's clean-up).
    void RemoveListener(const RewardedVideoListener* oldListener);
    RewardedVideoListener* Listener() const { return listener; }

    /// The service the game uses; never null.
    static RewardedVideoService& Current();
    /// Makes `service` current (not owned); nullptr restores the built-in one. A service that is
    /// destroyed while current restores it too.
    static void SetCurrent(RewardedVideoService* service);

protected:
    void QueueReady(const std::string& placementId);
    void QueueError(const std::string& message);
    void QueueStart(const std::string& placementId);
    void QueueFinish(const std::string& placementId, ShowResult result);
    /// A show that cannot be done: error(message), then finish(placementId, Failed).
    void QueueFailure(const std::string& placementId, const std::string& message);
    /// Delivers, in order, everything queued before this call; what callbacks queue waits for
    /// the next frame.
    void DeliverQueued();

private:
    struct Callback {
        enum class Kind { Ready, Error, Start, Finish } kind;
        std::string text; // the placement id, or the error message
        ShowResult result = ShowResult::Failed;
    };

    RewardedVideoListener* listener = nullptr;
    std::vector<Callback> queued;
    std::vector<Callback> delivering; // kept to reuse its storage from frame to frame
};

/// Drives the current rewarded-video service once per frame. It runs in the input phase, right
/// after the other outside services' completions (add it before the InputSystem), so a video's
/// callbacks reach the game before this frame's pointer events and updates.
class RewardedVideoSystem final : public SceneSystem {
public:
    void OnInput(Scene&) override;
};

} // namespace quill
