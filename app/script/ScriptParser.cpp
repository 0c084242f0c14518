/*
 * Turns script text into a list of typed lines, or into one message for the first line that does
 * not fit. LoadScript reads the bytes and passes them to ParseScript, which cuts them into lines,
 * checks the limits, looks up the command word and leaves the words after it to ParseArguments.
 * Words are views into the text while parsing, but each ScriptLine copies what it keeps, so a
 * parsed script does not depend on the text it came from.
 */
#include "app/script/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quill {

namespace {

constexpr std::string_view Blanks = " \t";
// Far beyond any screen; a larger drag is a typo.
constexpr float MaxDragUnits = 100000.0f;

std::string_view TrimStart(std::string_view text) {
    const size_t first = text.find_first_not_of(Blanks);
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view TrimEnd(std::string_view text) {
    const size_t last = text.find_last_not_of(Blanks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

/// The first word of `rest`; `rest` keeps what follows it, leading blanks dropped.
std::string_view TakeWord(std::string_view& rest) {
    rest = TrimStart(rest);
    // Without a blank the search gives npos, which min turns into the whole length, so the last
    // word of a line is taken like the others. From "Knob 10 -5" this returns "Knob" and leaves
    // "10 -5"; an empty `rest` gives an empty word.
    const size_t end = std::min(rest.find_first_of(Blanks), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = TrimStart(rest.substr(end));
    return word;
}

template <class T>
bool ParseNumber(std::string_view word, T& value) {
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, value);
    // The number must fill the word: for "12x" from_chars succeeds but stops at the x, so the word
    // is refused. An empty word and a value out of T's range fail as well.
    return error == std::errc{} && ptr == end;
}

bool ParseOffset(std::string_view word, float& value) {
    // from_chars also reads "inf" and "nan" as floats, so a parsed offset still has to be checked
    // for being finite.
    return ParseNumber(word, value) && std::isfinite(value) && std::abs(value) <= MaxDragUnits;
}

std::optional<ScriptCommand> CommandNamed(std::string_view word) {
    static constexpr std::pair<std::string_view, ScriptCommand> commands[] = {
        {"tap", ScriptCommand::Tap},
        {"drag", ScriptCommand::Drag},
        {"call", ScriptCommand::Call},
        {"wait", ScriptCommand::Wait},
        {"wait-event", ScriptCommand::WaitEvent},
        {"expect-visible", ScriptCommand::ExpectVisible},
        {"expect-hidden", ScriptCommand::ExpectHidden},
        {"expect-text", ScriptCommand::ExpectText},
        {"screenshot", ScriptCommand::Screenshot},
        {"quit", ScriptCommand::Quit},
    };
    for (const auto& [name, command] : commands)
        if (name == word)
            return command;
    return std::nullopt;
}

/// Fills `line` from the words after the command; returns the reason when they do not fit it.
std::string ParseArguments(std::string_view word, std::string_view rest, ScriptLine& line) {
    switch (line.command) {
    case ScriptCommand::Tap:
    case ScriptCommand::ExpectVisible:
    case ScriptCommand::ExpectHidden:
        line.name = TakeWord(rest);
        // TakeWord drops the blanks after the name, so anything left in `rest` is a second word
        // and not just trailing blanks.
        if (line.name.empty() || !rest.empty())
            return std::string(word) + " takes one element name";
        return {};
    case ScriptCommand::Drag: {
        line.name = TakeWord(rest);
        // The two are initialised left to right, so DX is taken first. Testing `dy` alone below
        // also catches a missing DX, because then there is no later word either.
        const std::string_view dx = TakeWord(rest), dy = TakeWord(rest);
        if (line.name.empty() || dy.empty() || !rest.empty())
            return "drag takes an element name and two offsets: drag NAME DX DY";
        if (!ParseOffset(dx, line.delta.x) || !ParseOffset(dy, line.delta.y))
            return "drag's offsets must be numbers of canvas units (at most 100000 either way)";
        return {};
    }
    case ScriptCommand::Call: {
        line.name = TakeWord(rest);
        const std::string_view argument = TakeWord(rest);
        if (line.name.empty() || !rest.empty())
            return "call takes an action name and at most one whole number: call ACTION [INT]";
        int32_t value = 0;
        // The argument is read as int32_t, so 3000000000 is refused instead of wrapping round.
        if (!argument.empty() && !ParseNumber(argument, value))
            return "call's argument must be a 32-bit whole number, not \"" + std::string(argument) + "\"";
        // Set only when a number was written, so that "call X" and "call X 0" stay
        // distinguishable.
        if (!argument.empty())
            line.argument = value;
        return {};
    }
    case ScriptCommand::Wait: {
        const std::string_view count = TakeWord(rest);
        // A missing count is an empty word, which ParseNumber refuses; the range is tested only
        // after the number has been read into `line.frames`.
        if (!ParseNumber(count, line.frames) || !rest.empty() || line.frames < 1 ||
            line.frames > ScriptBounds::MaxWaitFrames)
            return "wait takes a frame count from 1 to " + std::to_string(ScriptBounds::MaxWaitFrames);
        return {};
    }
    case ScriptCommand::WaitEvent:
        line.name = TakeWord(rest);
        // At least one character must follow the "on" prefix, so "on" by itself is refused.
        if (line.name.size() < 3 || line.name.rfind("on", 0) != 0 || !rest.empty())
            return "wait-event takes one event name, such as onLevelLoaded";
        return {};
    case ScriptCommand::ExpectText:
        line.name = TakeWord(rest);
        // Only the ends are trimmed; blanks inside the text stay, so "expect-text Score 1  2 "
        // expects "1  2" with both inner blanks.
        line.text = TrimEnd(rest);
        if (line.name.empty())
            return "expect-text takes an element name and the text: expect-text NAME TEXT";
        return {};
    case ScriptCommand::Screenshot:
        // The whole rest of the line is the name, so a file name may contain blanks.
        line.name = TrimEnd(rest);
        if (line.name.empty())
            return "screenshot takes a file name";
        return {};
    case ScriptCommand::Quit: return rest.empty() ? std::string{} : "quit takes nothing after it";
    }
    return "unknown command";
}

bool HasControlCharacter(std::string_view text) {
    // Where char is signed, the bytes of UTF-8 letters beyond ASCII are negative and would count
    // as below 0x20 without the cast.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return true;
    return false;
}

} // namespace

std::string ScriptPlace(const Script& script, const ScriptLine& line) {
    return "script " + script.file + ":" + std::to_string(line.number) + ": ";
}

Result<Script> ParseScript(std::string_view text, std::string fileName) {
    // The name is moved into the script first, and `fail` reads it from there; `fileName` must not
    // be used after this.
    Script script{std::move(fileName), {}};
    auto fail = [&](int number, const std::string& reason) {
        return Result<Script>::Failure("script " + script.file + ":" + std::to_string(number) + ": " + reason);
    };
    if (text.size() > ScriptBounds::MaxBytes)
        return Result<Script>::Failure("script " + script.file + ": larger than " +
                                       std::to_string(ScriptBounds::MaxBytes / 1024) + " KiB");
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        // The last line may lack its newline: `end` is then the text's size and `start` moves past
        // it, which ends the loop. A newline at the very end adds no empty line.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Blank lines and comments are counted too, so the numbers in messages match those of an
        // editor.
        if (++number > static_cast<int>(ScriptBounds::MaxLines))
            return fail(number, "more than " + std::to_string(ScriptBounds::MaxLines) + " lines");
        // Must come before the control character check, which would otherwise refuse every line
        // with a Windows line ending.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        if (raw.size() > ScriptBounds::MaxLineLength)
            return fail(number, "line longer than " + std::to_string(ScriptBounds::MaxLineLength) + " bytes");
        if (HasControlCharacter(raw))
            return fail(number, "control character in the line (is this a text file?)");
        // Indented comments are skipped as well. A '#' further along belongs to the arguments and
        // starts no comment.
        std::string_view rest = TrimStart(raw);
        if (rest.empty() || rest.front() == '#')
            continue;
        const std::string_view word = TakeWord(rest);
        const std::optional<ScriptCommand> command = CommandNamed(word);
        if (!command)
            return fail(number, "unknown command \"" + std::string(word) + "\"");
        ScriptLine line;
        line.command = *command;
        line.number = number;
        if (std::string reason = ParseArguments(word, rest, line); !reason.empty())
            return fail(number, reason);
        script.lines.push_back(std::move(line));
    }
    // A text with nothing but blanks and comments gives a script without lines, which is not an
    // error.
    return script;
}

Result<Script> LoadScript(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw, so a path that cannot be examined ends in
    // the same message as a missing file. A directory does too.
    if (!std::filesystem::is_regular_file(path, error))
        return Result<Script>::Failure("script " + path + ": no such file");
    std::ifstream file(path, std::ios::binary);
    std::string text;
    // One byte more than allowed is enough to tell that the file is too large.
    text.resize(ScriptBounds::MaxBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad())
        return Result<Script>::Failure("script " + path + ": cannot be read");
    // Shrinks the buffer to the bytes actually read; the zero bytes after them would be refused as
    // control characters.
    text.resize(static_cast<size_t>(file.gcount()));
    return ParseScript(text, path);
}

} // namespace quill
