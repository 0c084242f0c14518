// AnimatedTyping: types a localized text into a Text letter by letter, with a blinking cursor,
// as the story intro and ending panels tell their story. The panel that opens calls TypeText.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace quill {

class Text;

class AnimatedTyping : public Component {
public:
    // Scene values.
    /// Where the text is typed.
    Ref<Text> TextField;
    /// Text code to type; empty for none (then the text to type stays as it was).
    std::string LocalizedCode;
    /// Each letter waits 1 − TypingSpeed seconds.
    float TypingSpeed = 0.0f;
    /// Seconds before the first letter.
    float StartDelay = 0.0f;
    /// Appended while the cursor blinks on.
    std::string Cursor = "_";
    bool BlinkCursor = false;
    /// Seconds between cursor toggles.
    float BlinkingCursorSpeed = 0.5f;

    /// Starts typing the text from its first letter (after StartDelay) and the cursor's blinking;
    /// a typing already under way starts over.
    void TypeText();

    /// The letters typed so far, and the whole text being typed.
    const std::string& CurrentText() const { return currentText; }
    const std::string& TargetText() const { return targetText; }

protected:
    /// With a text code: the text to type in upper case, nothing typed yet, the field cleared.
    void OnEnable() override;

private:
    Sequence ExecuteTyping();
    Sequence ExecuteCursorBlink();
    void Show(const std::string& text);
    void ToggleCursor();
    /// The single-keystroke sound, on every third letter.
    virtual void PlayKeystrokeSound();

    std::string currentText;
    std::string currentTextWithCursor;
    std::string targetText;
    SequenceHandle typing = 0;
    SequenceHandle blinking = 0;
};

} // namespace quill
