/*
 * Opens one of three web pages on request, through one shared routine that plays the click sound,
 * reports the analytics event and hands the address to the platform. Awake registers the three
 * operations by name, so callers can reach them without this type. The addresses start from the
 * header's values and may be replaced when the game state becomes ready.
 */
#include "game/services/SocialMediaController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/platform/WebPageOpener.h"
#include "engine/services/RemoteSettings.h"
#include "game/audio/SFXController.h"
#include "game/frame/GameManager.h"
#include "game/services/AnalyticsController.h"

namespace quill {

void SocialMediaController::Awake() {
    // The handlers take an optional number because the registry's signature has one; none of the
    // three uses it.
    ActionRegistry::Bind(this, "SocialMediaController.OpenFacebook",
                         [this](std::optional<int32_t>) { OpenFacebook(); });
    ActionRegistry::Bind(this, "SocialMediaController.OpenInstagram",
                         [this](std::optional<int32_t>) { OpenInstagram(); });
    ActionRegistry::Bind(this, "SocialMediaController.OpenTwitter", [this](std::optional<int32_t>) { OpenTwitter(); });
}

void SocialMediaController::OnEnable() {
    Listen(GameManager::onGameStateReady, &SocialMediaController::OnGameStateReady);
}

void SocialMediaController::OnGameStateReady() {
    const RemoteSettings& settings = RemoteSettings::Current();
    // The current address is passed as the fallback for its own key.
    FacebookUrl = settings.GetString("SocialMedia_FacebookUrl", FacebookUrl);
    InstagramUrl = settings.GetString("SocialMedia_InstagramUrl", InstagramUrl);
    TwitterUrl = settings.GetString("SocialMedia_TwitterUrl", TwitterUrl);
}

void SocialMediaController::OpenFacebook() { Open("mainmenu_facebook_click", FacebookUrl); }

void SocialMediaController::OpenInstagram() { Open("mainmenu_instagram_click", InstagramUrl); }

void SocialMediaController::OpenTwitter() { Open("mainmenu_twitter_click", TwitterUrl); }

void SocialMediaController::Open(const char* analyticsEvent, const std::string& url) {
    // Sound and analytics are both optional: without either controller the page is still
    // requested.
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
    if (AnalyticsController* analytics = AnalyticsController::Instance)
        analytics->CustomEvent(analyticsEvent);
    // The opener refuses anything but https:// with one log line.
    WebPageOpener::Current().Open(url);
}

} // namespace quill
