// quillrun-save: inspects the game's save files.
//   quillrun-save dump FILE              any MS-NRBF stream as JSON
//   quillrun-save show [--data-dir DIR]  the five save files as their records
// Exit codes: 0 fine, 1 bad command line, 2 a file that cannot be read or decoded.
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/persistence/SaveViewer.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    using quill::SaveViewer;
    CLI::App app{"Inspects Quillrun's save files (MS-NRBF streams); reads only, never changes them"};
    app.require_subcommand(1);

    CLI::App* dump = app.add_subcommand("dump", "Print any MS-NRBF stream as JSON: records, classes, members, arrays");
    std::string file;
    dump->add_option("FILE", file, "The stream to print")->required();

    CLI::App* show = app.add_subcommand("show", "Print the five save files of a data folder as their records");
    std::string dataDir;
    show->add_option("--data-dir", dataDir, "The data folder (default: the game's own)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 1;
    }
    quill::Log::SetConsoleEnabled(false);
    if (dump->parsed())
        return SaveViewer::Dump(file, std::cout, std::cerr);
    std::filesystem::path folder = dataDir.empty() ? quill::DataFolder::DefaultPath() : std::filesystem::path(dataDir);
    return SaveViewer::Show(folder, std::cout, std::cerr);
}
