/*
 * Spawns a life badge from the template under the container and writes the amount into its text,
 * so 3 lives read "+3".
 */
#include "game/screens/VideoRewardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <string>

namespace quill {

GameObject* VideoRewardController::ShowVideoRewardLifeBadge(int32_t numLives) {
    if (!ContainerObject || !VideoRewardLifeBadgeTemplate)
        return nullptr;
    GameObject* badge = GetScene().Instantiate(VideoRewardLifeBadgeTemplate, ContainerObject);
    // A badge without a text is still returned, just without an amount.
    if (Text* amount = badge ? badge->GetComponentInChildren<Text>(true) : nullptr)
        amount->SetText("+" + std::to_string(numLives));
    return badge;
}

} // namespace quill
