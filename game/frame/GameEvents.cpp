/*
 * Turns a failure reason into text, with "?" for a value outside the enum.
 */
#include "game/frame/GameEvents.h"

namespace quill {

const char* ToString(LevelFailureReason reason) {
    switch (reason) {
    case LevelFailureReason::ShapeExit: return "ShapeExit";
    case LevelFailureReason::AIWon: return "AIWon";
    }
    return "?";
}

} // namespace quill
