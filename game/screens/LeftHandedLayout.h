// Screens: the left-handed layout of the gameplay overlay. On the overlay's root beside a
// LayoutMirror, it mirrors the overlay while the player's left-handed choice is on: the pause
// button and the level meters change sides with the lives and leaderboard chips, and the two
// power-up slots trade places.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class LeftHandedLayout : public Component {
protected:
    void OnEnable() override;

private:
    void Apply();
};

} // namespace quill
