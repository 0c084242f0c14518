/*
 * Holds the static frame-rate target and quit flag, and registers the function that restores their
 * defaults during static initialisation.
 */
#include "engine/platform/Application.h"

#include "engine/core/ProcessState.h"

namespace quill {

int Application::frameRate = -1;
bool Application::quitRequested = false;
const bool Application::resetWithEachScene =
    ProcessState::ResetWithEachScene("quit request and frame-rate target", &Application::Reset);

void Application::Reset() {
    frameRate = -1;
    quitRequested = false;
}

} // namespace quill
