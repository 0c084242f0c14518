// PrizePowerUpPanel: the daily prize panel's picture of the prize: of its three entries (one per
// power-up type) it shows only the one of the type on offer, with a burst, each time it opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

class PowerUpPanelItem;

class PrizePowerUpPanel : public Component {
public:
    // Scene values.
    Ref<PowerUpPanelItem> SlowAIPowerUp;
    Ref<PowerUpPanelItem> SimplifyPowerUp;
    Ref<PowerUpPanelItem> FreezePowerUp;

    /// Hides every entry, then shows the entry of the prize on offer (none without a prize).
    void ShowPrize();

protected:
    /// On every opening rather than once before the first frame: a panel opened again shows the
    /// prize on offer then, not the first one.
    void OnEnable() override { ShowPrize(); }
};

} // namespace quill
