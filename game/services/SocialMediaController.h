// SocialMediaController: the main menu's three links to the game's pages on social networks. Each
// reports its click to analytics and then asks the platform to open the page in the browser. The
// addresses are settings (remote keys below, read when the game becomes ready); the platform
// opens https:// addresses only. Every operation is bound as "SocialMediaController.<Operation>".
#pragma once

#include "engine/core/SingleInstance.h"

#include <string>

namespace quill {

class SocialMediaController : public SingleInstance<SocialMediaController> {
public:
    // The pages; placeholders until the game has its own.
    std::string FacebookUrl = "https://facebook.quillrun.example/";
    std::string InstagramUrl = "https://instagram.quillrun.example/";
    std::string TwitterUrl = "https://twitter.quillrun.example/";

    void OpenFacebook();
    void OpenInstagram();
    void OpenTwitter();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnGameStateReady();
    void Open(const char* analyticsEvent, const std::string& url);
};

} // namespace quill
