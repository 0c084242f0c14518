// SaveViewer: the save files as JSON, for people. Dump prints any MS-NRBF stream record by
// record; Show prints the five files of a data folder as their typed records. Both only read:
// nothing is moved or rewritten, whatever the files hold.
#pragma once

#include "game/persistence/Nrbf.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iosfwd>

namespace quill {

class SaveViewer {
public:
    static constexpr int ExitOk = 0;
    /// A file that cannot be read or decoded (or a missing data folder).
    static constexpr int ExitBadFile = 2;

    /// The header, the libraries and every object in stream order with its record type, offset,
    /// class name and members or elements. A reference shows the id it resolves to and what that
    /// object is (a string's text, a class name, an array's type and length).
    static nlohmann::ordered_json StreamToJson(const NrbfStream& stream);
    /// Prints the stream in `file` as JSON on `out`; on failure one line on `err`.
    static int Dump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
    /// Prints the five files of `folder` as their records on `out` (null for a missing file);
    /// every unusable file is reported on `err` and makes the result ExitBadFile.
    static int Show(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);
};

} // namespace quill
