/*
 * Resolves each live label's code through ScreenText and writes the result into the widget,
 * keeping no state afterwards.
 */
#include "game/screens/LocalizedText.h"

#include "engine/ui/Text.h"
#include "game/config/ScreenText.h"

namespace quill {

void LocalizedText::Start() {
    for (const LocalizedTextObject& entry : LocalizedObjects)
        if (Text* field = entry.TextField.Get())
            field->SetText(ScreenText::Upper(entry.LocalizedCode));
}

} // namespace quill
