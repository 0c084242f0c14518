// Screens: the lives offer for a player down to the last life. When a lost life leaves exactly
// one, the screen flow's upsell lives offer opens (and pauses the game).
#pragma once

#include "engine/core/SingleInstance.h"

#include <cstdint>

namespace quill {

class UpsellBuyLivesController : public SingleInstance<UpsellBuyLivesController> {
public:
    /// Handler of Player.onPlayerRemoveLives.
    void OnPlayerRemoveLives(int32_t amount);
    /// The offer's close button: the screen flow's UpsellBuyMoreLivesExitButtonAction.
    void CloseButtonAction();

protected:
    void OnEnable() override;
};

} // namespace quill
