// HouseVideoService: the game's own rewarded videos. A show opens a full-screen attract-mode clip
// of ClipSeconds that the player may close after SkipAfterSeconds; it reports start, then
// finish with Finished (played to the end) or Skipped (closed early), then ready again, as an ad
// service does. Playback advances on frame time in Advance, so a headless run plays a clip in
// exactly its seconds of fixed frames, while the game underneath stays paused.
//
// Drawing the clip is the screens' work. The hook: attach to onClipOpened and onClipClosed; while
// a clip shows, read IsShowing, SecondsLeft and CanSkip each frame for the countdown and the
// close button, call Skip from that button, and play Clip() (a level with the bot at a seed)
// behind it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/services/RewardedVideoService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

/// What the attract-mode clip shows behind its countdown: a level of the level table, played by
/// the bot with this skill from this seed.
struct HouseClip {
    int32_t Level = 1;
    int32_t Seed = 1;
    float BotSkill = 1.0f;
};

class HouseVideoService final : public RewardedVideoService {
public:
    static constexpr float ClipSeconds = 15.0f;
    static constexpr float SkipAfterSeconds = 5.0f;
    /// The resource that describes the clip: a JSON object with optional members "Level" (an
    /// integer from 1), "Seed" (an integer) and "BotSkill" (0 to 1).
    static constexpr const char* ClipResource = "Videos/AttractClip";
    static constexpr const char* NotInitializedMessage = "Rewarded videos are not initialized";
    static constexpr const char* AlreadyShowingMessage = "A rewarded video is already showing";

    /// Raised when a clip takes the screen, in the frame after its show was asked for.
    static inline Event<HouseVideoService*> onClipOpened{"onClipOpened"};
    /// Raised when the clip leaves the screen: at its end, or at once when it is skipped.
    static inline Event<HouseVideoService*> onClipClosed{"onClipClosed"};

    /// The clip described by `text`; fails with the reason when it is not such an object.
    static Result<HouseClip> ParseClip(std::string_view text);
    /// The clip described by the resource at `resourcePath`; fails when it is missing or bad.
    static Result<HouseClip> LoadClip(std::string_view resourcePath = ClipResource);

    explicit HouseVideoService(HouseClip clip = {}) : clip(clip) {}
    ~HouseVideoService() override;

    /// Becomes initialised in the next Advance.
    void Initialize(const std::string& gameId) override;
    /// Not initialised: error and failed in the next frame. Otherwise the clip opens in the next
    /// frame, or, when one is showing by then, that show gets error and failed: a second request
    /// is refused, never queued behind the first, since the screen that asked has moved on by
    /// the time the first clip ends.
    void Show(const std::string& placementId) override;
    bool IsInitialized() const override { return initialized; }
    bool IsSupported() const override { return true; }
    /// Initialised and no clip showing.
    bool IsReady() const override { return initialized && !showing; }
    void Advance(float seconds) override;

    // The clip on screen ------------------------------------------------------------------------
    bool IsShowing() const { return showing; }
    /// The placement of the clip showing (during onClipClosed: of the clip closing); else empty.
    const std::string& ShowingPlacement() const { return showingPlacement; }
    /// Seconds of the clip played so far (0 when none shows).
    float SecondsPlayed() const { return static_cast<float>(secondsPlayed); }
    /// Seconds until the clip ends by itself, ClipSeconds when it has just opened.
    float SecondsLeft() const;
    /// True once the clip has played SkipAfterSeconds.
    bool CanSkip() const;
    /// The close button: once the clip can be skipped, closes it at once (onClipClosed) and
    /// reports finish with Skipped in the next frame; true then. Refused (false, nothing happens)
    /// while no clip shows or before SkipAfterSeconds.
    bool Skip();
    const HouseClip& Clip() const { return clip; }

private:
    void PlayOneFrame(float seconds);
    void OpenRequested();
    void Close(ShowResult result);

    HouseClip clip;
    bool initializing = false;
    bool initialized = false;
    bool showing = false;
    std::string showingPlacement;
    double secondsPlayed = 0.0;          // summed in double, so 900 fixed frames make 15 s exactly enough
    std::vector<std::string> requested;  // shows asked for since the last Advance, in order
    std::vector<std::string> requesting; // kept to reuse its storage
};

/// Text of the clip in event traces: its placement.
std::string ToTraceText(const HouseVideoService& service);

/// The local service a run installs: the house service, or the unavailable one when `enabled` is
/// false (--no-videos) or the clip resource cannot be read (logged in one line).
std::unique_ptr<RewardedVideoService> CreateLocalVideoService(bool enabled);

} // namespace quill
