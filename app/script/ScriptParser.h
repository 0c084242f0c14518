// Scripts of the script runner (quillrun --script FILE): one command a line, read whole before
// the run starts so that a typo is reported before frame 1.
//   tap NAME                press and release on the centre of the interface element NAME
//   drag NAME DX DY         press on NAME's centre, move by DX, DY canvas units, release
//   call ACTION [INT]       run a named action (ActionRegistry) with an optional whole number
//   wait N                  let N frames pass
//   wait-event onName       wait until onName has been raised since the script started
//   expect-visible NAME     NAME is active in the hierarchy and not faded out to alpha 0
//   expect-hidden NAME      the opposite
//   expect-text NAME TEXT   NAME shows TEXT (the rest of the line, trailing blanks dropped)
//   screenshot FILE         write the frame just drawn as a PNG (FILE: the rest of the line)
//   quit                    end the run
// Blank lines and lines starting with '#' are skipped. Errors read "script FILE:LINE: reason".
#pragma once

#include "engine/core/Result.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class ScriptCommand {
    Tap,
    Drag,
    Call,
    Wait,
    WaitEvent,
    ExpectVisible,
    ExpectHidden,
    ExpectText,
    Screenshot,
    Quit,
};

struct ScriptLine {
    ScriptCommand command = ScriptCommand::Quit;
    /// 1-based line number in the file.
    int number = 0;
    /// The element, action or event name, or the screenshot's file.
    std::string name;
    /// expect-text's expected text.
    std::string text;
    /// drag's offset in canvas units.
    Vector2 delta{0.0f, 0.0f};
    /// wait's frames.
    int64_t frames = 0;
    /// call's argument.
    std::optional<int32_t> argument;
};

struct Script {
    /// The file's name as given, for messages.
    std::string file;
    std::vector<ScriptLine> lines;
};

/// Bounds on what a script may be: a script is written by hand, so anything beyond these is a
/// wrong file (a binary, a log) rather than a long script.
struct ScriptBounds {
    static constexpr size_t MaxBytes = 1024 * 1024;
    static constexpr size_t MaxLines = 20000;
    static constexpr size_t MaxLineLength = 2000;
    /// An hour of 60 fps frames.
    static constexpr int64_t MaxWaitFrames = 60 * 60 * 60;
};

/// Parses `text` as the script `fileName`; the failure is one "script FILE:LINE: reason" line.
Result<Script> ParseScript(std::string_view text, std::string fileName);
/// Reads and parses the script at `path` (at most ScriptBounds::MaxBytes).
Result<Script> LoadScript(const std::string& path);

/// "script FILE:LINE: " for messages about `line`.
std::string ScriptPlace(const Script& script, const ScriptLine& line);

} // namespace quill
