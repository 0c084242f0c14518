/*
 * Plays one timed clip at a time and reports its course through the queue of the base service.
 * Initialize and Show only record a wish or queue a failure; Advance, called once a frame,
 * completes initialisation, moves the clip on, opens a requested one and delivers the queued
 * reports. Skip closes the clip between those calls, but its report waits for the next Advance.
 * The clip's settings are read from JSON before a service is created.
 */
#include "engine/services/HouseVideoService.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/services/UnavailableVideoService.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quill {

namespace {

// Frame times are floats: 900 frames of 1/60 s may sum a hair under 15 s on another clock.
constexpr double TimeTolerance = 1e-4;

using ClipResult = Result<HouseClip>;

// An absent member keeps HouseClip's default, but one that is present and wrong fails the whole
// clip, and the first bad member gives the message.
ClipResult ParseClipMembers(JsonValue root) {
    HouseClip clip;
    if (JsonValue level = root.Get("Level"); level.IsPresent()) {
        std::optional<int32_t> value = level.AsInt();
        if (!value || *value < 1)
            return ClipResult::Failure("\"Level\" is not an integer from 1");
        clip.Level = *value;
    }
    if (JsonValue seed = root.Get("Seed"); seed.IsPresent()) {
        std::optional<int32_t> value = seed.AsInt();
        if (!value)
            return ClipResult::Failure("\"Seed\" is not a 32-bit integer");
        clip.Seed = *value;
    }
    if (JsonValue skill = root.Get("BotSkill"); skill.IsPresent()) {
        std::optional<double> value = skill.AsNumber();
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!value || !(*value >= 0.0 && *value <= 1.0))
            return ClipResult::Failure("\"BotSkill\" is not a number from 0 to 1");
        clip.BotSkill = static_cast<float>(*value);
    }
    return clip;
}

} // namespace

Result<HouseClip> HouseVideoService::ParseClip(std::string_view text) {
    Result<JsonDocument> document = JsonDocument::Parse(text);
    if (!document)
        return ClipResult::Failure(document.Error());
    if (!document->Root().IsObject())
        return ClipResult::Failure("the clip is not a JSON object");
    return ParseClipMembers(document->Root());
}

Result<HouseClip> HouseVideoService::LoadClip(std::string_view resourcePath) {
    std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text)
        return ClipResult::Failure("no clip resource \"" + std::string(resourcePath) + "\"");
    // ParseClip does not know where its text came from, so the resource path is put in front of
    // its message here.
    ClipResult parsed = ParseClip(*text);
    if (!parsed)
        return ClipResult::Failure("clip resource \"" + std::string(resourcePath) + "\": " + parsed.Error());
    return parsed;
}

HouseVideoService::~HouseVideoService() {
    // Whoever draws the clip holds this service until the clip closes.
    if (showing)
        onClipClosed.Raise(this);
}

// The id is not used. Until the next Advance, Show still fails as not initialised, even right
// after this call.
void HouseVideoService::Initialize(const std::string&) {
    if (!initialized)
        initializing = true;
}

void HouseVideoService::Show(const std::string& placementId) {
    if (!initialized)
        QueueFailure(placementId, NotInitializedMessage);
    else
        requested.push_back(placementId);
}

// Playing comes before opening, so a clip that ends in this frame frees the screen for a request
// already waiting. Delivery comes last to follow whatever the two steps queued.
void HouseVideoService::Advance(float seconds) {
    if (initializing) {
        initializing = false;
        initialized = true;
    }
    // A clip opened in this frame starts counting in the next one.
    PlayOneFrame(seconds);
    OpenRequested();
    DeliverQueued();
}

float HouseVideoService::SecondsLeft() const {
    if (!showing)
        return 0.0f;
    return static_cast<float>(std::max(0.0, ClipSeconds - secondsPlayed));
}

// The tolerance lets 4.99995 summed seconds count as 5.
bool HouseVideoService::CanSkip() const { return showing && secondsPlayed + TimeTolerance >= SkipAfterSeconds; }

bool HouseVideoService::Skip() {
    if (!CanSkip())
        return false;
    Close(ShowResult::Skipped);
    return true;
}

void HouseVideoService::PlayOneFrame(float seconds) {
    if (!showing)
        return;
    // A negative step adds nothing, so the countdown never runs backwards.
    secondsPlayed += std::max(0.0f, seconds);
    if (secondsPlayed + TimeTolerance >= ClipSeconds)
        Close(ShowResult::Finished);
}

void HouseVideoService::OpenRequested() {
    if (requested.empty())
        return;
    // Handlers of onClipOpened may call Show. The swap sends such a request to the other vector,
    // where it waits for the next Advance and cannot disturb this loop. For A and B asked in one
    // frame on a free screen, A opens and B fails.
    requesting.swap(requested);
    for (std::string& placementId : requesting) {
        if (showing) {
            QueueFailure(placementId, AlreadyShowingMessage);
            continue;
        }
        // The state is complete before the event, so handlers already see the clip as showing,
        // with its placement.
        showing = true;
        showingPlacement = std::move(placementId);
        secondsPlayed = 0.0;
        QueueStart(showingPlacement);
        onClipOpened.Raise(this);
    }
    requesting.clear();
}

// The order matters: showing is cleared first, so handlers of onClipClosed find the service ready,
// and the placement is cleared last, so they can still read it. A Show made by a handler only
// joins the requests, so the final clear cannot wipe a new placement.
void HouseVideoService::Close(ShowResult result) {
    showing = false;
    secondsPlayed = 0.0;
    QueueFinish(showingPlacement, result);
    // Like an ad service that has loaded its next video: the placement can be shown again.
    QueueReady(showingPlacement);
    onClipClosed.Raise(this);
    showingPlacement.clear();
}

std::string ToTraceText(const HouseVideoService& service) {
    std::string text;
    trace::AppendQuoted(text, service.ShowingPlacement());
    return text;
}

// The result is never null: without a usable clip the caller still gets a service.
std::unique_ptr<RewardedVideoService> CreateLocalVideoService(bool enabled) {
    if (!enabled) {
        Log::Info("Rewarded videos are switched off; every show fails.");
        return std::make_unique<UnavailableVideoService>();
    }
    Result<HouseClip> clip = HouseVideoService::LoadClip();
    if (!clip) {
        Log::Warning("Rewarded videos unavailable: " + clip.Error());
        return std::make_unique<UnavailableVideoService>();
    }
    return std::make_unique<HouseVideoService>(*clip);
}

} // namespace quill
