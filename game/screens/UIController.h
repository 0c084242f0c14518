// Screens: the screen flow's controller. For now it only has the two events by which a game
// begins (onStartNewGame, onResumeSavedGame, from UIControllerEvents, since the folders below
// hear them), raised by the menus and, until they exist, by the program's --level option.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/frame/GameEvents.h"

namespace quill {

class UIController : public SingleInstance<UIController>, public UIControllerEvents {};

} // namespace quill
