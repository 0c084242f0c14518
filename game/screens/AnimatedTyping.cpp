/*
 * Types a text into a Text field one letter at a time while a second sequence toggles a cursor at
 * its end. Enabling prepares the upper-cased target that TypeText's two sequences then work on.
 * They share currentText: typing appends to it and redraws the field, and the blink redraws it
 * with or without the cursor.
 */
#include "game/screens/AnimatedTyping.h"

#include "engine/ui/Text.h"
#include "game/audio/SFXController.h"
#include "game/config/ScreenText.h"

#include <algorithm>

namespace quill {

namespace {

// The bytes of the UTF-8 sequence that starts at `lead`, so that a letter is never shown half
// typed. The text comes from the upper-casing, which leaves only valid sequences.
size_t LetterLength(unsigned char lead) {
    // Tested from the highest lead byte down: 0xC3, which starts É, fails the first two tests and
    // gives 2.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

void AnimatedTyping::OnEnable() {
    if (LocalizedCode.empty())
        return;
    currentText.clear();
    currentTextWithCursor.clear();
    Show(currentText);
    targetText = ScreenText::Upper(LocalizedCode);
}

void AnimatedTyping::TypeText() {
    // The old sequences stop first, or two typings would append to the same currentText.
    StopSequence(typing);
    StopSequence(blinking);
    currentText.clear();
    currentTextWithCursor.clear();
    typing = StartSequence(ExecuteTyping());
    blinking = StartSequence(ExecuteCursorBlink());
}

Sequence AnimatedTyping::ExecuteTyping() {
    co_await Wait(StartDelay);
    int counter = 1;
    for (size_t at = 0; at < targetText.size(); ++counter) {
        co_await Wait(1.0f - TypingSpeed);
        if (at >= targetText.size()) // the text to type was changed while waiting
            break;
        // Clamped to the bytes left, so that the position never passes the end of the target.
        const size_t length =
            std::min(LetterLength(static_cast<unsigned char>(targetText[at])), targetText.size() - at);
        currentText.append(targetText, at, length);
        at += length;
        Show(currentText);
        if (counter % 3 == 0)
            PlayKeystrokeSound();
    }
}

Sequence AnimatedTyping::ExecuteCursorBlink() {
    for (;;) {
        if (!BlinkCursor) {
            // Without this wait the loop would spin and never give the frame back.
            co_await NextFrame();
            continue;
        }
        ToggleCursor();
        co_await Wait(BlinkingCursorSpeed);
    }
}

void AnimatedTyping::ToggleCursor() {
    currentTextWithCursor = currentText + Cursor;
    const Text* field = TextField.Get();
    // The field itself tells whether the cursor is on. A letter typed since the last toggle has
    // redrawn it without one, so the cursor comes back on.
    const bool cursorShown = field && field->GetText() == currentTextWithCursor;
    Show(cursorShown ? currentText : currentTextWithCursor);
}

void AnimatedTyping::Show(const std::string& text) {
    if (Text* field = TextField.Get())
        field->SetText(text);
}

void AnimatedTyping::PlayKeystrokeSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySingleType();
}

} // namespace quill
