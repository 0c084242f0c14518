/*
 * Answers from the localization controller's single instance and copes without one: a code then
 * stands for its own text, and the direction counts as left to right.
 */
#include "game/config/ScreenText.h"

#include "engine/text/UpperCase.h"
#include "game/config/LocalizationController.h"

namespace quill::ScreenText {

std::string Get(std::string_view code) {
    LocalizationController* localization = LocalizationController::Instance;
    return localization ? localization->Get(code) : std::string(code);
}

std::string Upper(std::string_view code) { return UpperCaseUtf8(Get(code)); }

bool IsRightToLeft() {
    LocalizationController* localization = LocalizationController::Instance;
    return localization && localization->IsRightToLeft();
}

} // namespace quill::ScreenText
