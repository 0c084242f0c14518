// Screens: the screen flow's controller. For now it only declares the two events by which a game
// begins, raised by the menus and, until they exist, by the program's --level option.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"

#include <cstdint>

namespace quill {

class UIController : public SingleInstance<UIController> {
public:
    /// A new game at `levelID` (1 from the difficulty panel, or a level chosen on level select).
    static inline Event<int32_t> onStartNewGame{"onStartNewGame"};
    /// The main menu's resume button.
    static inline Event<> onResumeSavedGame{"onResumeSavedGame"};
};

} // namespace quill
