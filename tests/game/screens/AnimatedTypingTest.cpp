// The typing effect: letters at 1 − TypingSpeed seconds after the start delay, the keystroke on
// every third letter, whole UTF-8 letters only, a fresh start when typed again, and the cursor
// toggling beside the text.
#include "game/screens/AnimatedTyping.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/config/ScreenText.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// Counts the keystroke sounds the typing asks for.
class CountingTyping : public AnimatedTyping {
public:
    int keystrokes = 0;

private:
    void PlayKeystrokeSound() override { ++keystrokes; }
};

// No language file defines these codes, so they are typed as themselves in upper case.
constexpr const char* SevenLetters = "abc_xyz";

class AnimatedTypingTest : public ::testing::Test {
protected:
    SceneFixture fixture;
    Text* field = nullptr;
    CountingTyping* typing = nullptr;

    /// A typing text for `code`, made active (so it has read its text) but not yet typing.
    void Make(const std::string& code, float startDelay, float typingSpeed, bool blink = false) {
        GameObject* object = fixture.CreateObject("IntroText");
        object->SetActive(false);
        field = object->AddComponent<Text>();
        field->SetText("left over from the scene");
        typing = object->AddComponent<CountingTyping>();
        typing->TextField = field;
        typing->LocalizedCode = code;
        typing->StartDelay = startDelay;
        typing->TypingSpeed = typingSpeed;
        typing->BlinkCursor = blink;
        typing->BlinkingCursorSpeed = 0.25f;
        object->SetActive(true);
    }
};

TEST_F(AnimatedTypingTest, SevenLettersAfterOneSecondAtSpeedPointNineTakeAboutOnePointSevenSeconds) {
    Make(SevenLetters, 1.0f, 0.9f);
    EXPECT_EQ(field->GetText(), "") << "becoming active clears the field";
    EXPECT_EQ(typing->TargetText(), "ABC_XYZ");
    typing->TypeText();

    fixture.StepSeconds(0.95);
    EXPECT_EQ(typing->CurrentText(), "") << "nothing before the start delay and the first letter's wait";
    ASSERT_TRUE(fixture.StepUntil([&] { return typing->CurrentText() == typing->TargetText(); }, 300));
    EXPECT_NEAR(Time::time(), 1.7f, 2.5f / 60.0f);
    EXPECT_EQ(field->GetText(), "ABC_XYZ");
    EXPECT_EQ(typing->keystrokes, 2) << "on the 3rd and 6th letters";
    fixture.StepSeconds(1.0);
    EXPECT_EQ(typing->keystrokes, 2);
    EXPECT_EQ(field->GetText(), "ABC_XYZ");
}

TEST_F(AnimatedTypingTest, AnUnknownCodeIsTypedAsItselfInUpperCaseOneWholeLetterAtATime) {
    struct Case {
        const char* code;
        const char* typed;
        size_t letters;
    };
    const Case cases[] = {
        {"widgets_no_such_code", "WIDGETS_NO_SUCH_CODE", 20}, {"été→ñ", "ÉTÉ→Ñ", 5}, // two- and three-byte letters
    };
    for (const Case& c : cases) {
        Make(c.code, 0.0f, 0.9f);
        ASSERT_EQ(typing->TargetText(), ScreenText::Upper(c.code)) << c.code;
        ASSERT_EQ(typing->TargetText(), c.typed) << c.code;
        typing->TypeText();
        std::vector<std::string> shown;
        for (int frame = 0; frame < 600 && typing->CurrentText() != c.typed; ++frame) {
            fixture.Step();
            if (shown.empty() ? !field->GetText().empty() : shown.back() != field->GetText())
                shown.push_back(field->GetText());
        }
        ASSERT_EQ(shown.size(), c.letters) << c.code;
        const std::string whole = c.typed;
        for (const std::string& text : shown) {
            ASSERT_EQ(whole.compare(0, text.size(), text), 0) << c.code << ": " << text;
            // The next byte of the whole text starts a letter: no letter is shown half typed.
            if (text.size() < whole.size()) {
                EXPECT_NE(static_cast<unsigned char>(whole[text.size()]) & 0xC0, 0x80) << c.code << ": " << text;
            }
        }
        EXPECT_EQ(typing->keystrokes, static_cast<int>(c.letters / 3)) << c.code;
    }
}

TEST_F(AnimatedTypingTest, TypingAgainStartsOverInsteadOfTypingTwice) {
    Make(SevenLetters, 0.0f, 0.9f);
    typing->TypeText();
    fixture.StepSeconds(0.35);
    ASSERT_FALSE(typing->CurrentText().empty());
    typing->TypeText();
    EXPECT_EQ(typing->CurrentText(), "");
    ASSERT_TRUE(fixture.StepUntil([&] { return typing->CurrentText().size() >= 7; }, 300));
    EXPECT_EQ(typing->CurrentText(), "ABC_XYZ");
    fixture.StepSeconds(1.0);
    EXPECT_EQ(typing->CurrentText(), "ABC_XYZ") << "the first typing was stopped";
}

TEST_F(AnimatedTypingTest, TheCursorTogglesEveryBlinkWhileOnAndNeverWhileOff) {
    // A long start delay: the cursor blinks alone on an empty field first.
    Make(SevenLetters, 3.0f, 0.9f, true);
    typing->TypeText();
    EXPECT_EQ(field->GetText(), "_") << "the first toggle shows the cursor at once";
    std::vector<std::string> shown{field->GetText()};
    for (int frame = 0; frame < 70; ++frame) {
        fixture.Step();
        if (shown.back() != field->GetText())
            shown.push_back(field->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"_", "", "_", "", "_"})) << "one toggle per 0.25 s";

    // Once typed, the cursor blinks after the whole text.
    ASSERT_TRUE(fixture.StepUntil([&] { return typing->CurrentText() == "ABC_XYZ"; }, 600));
    shown = {field->GetText()};
    for (int frame = 0; frame < 45; ++frame) {
        fixture.Step();
        if (shown.back() != field->GetText())
            shown.push_back(field->GetText());
    }
    ASSERT_GE(shown.size(), 3u);
    for (const std::string& text : shown)
        EXPECT_TRUE(text == "ABC_XYZ" || text == "ABC_XYZ_") << text;
    EXPECT_NE(shown[0], shown[1]);

    typing->BlinkCursor = false;
    fixture.Step(20); // a toggle due in this time may still show the cursor once more, then none
    const std::string settled = field->GetText();
    fixture.Step(60);
    EXPECT_EQ(field->GetText(), settled) << "no toggles while the cursor is off";
}

} // namespace
} // namespace quill
