// quillrun-services: inspects the local game services of a data folder.
//   quillrun-services show [--data-dir DIR]           the user name, leaderboards, achievements and
//                                                     the last analytics lines
//   quillrun-services set-name NAME [--data-dir DIR]  renames the local profile
// Exit codes: 0 fine, 1 bad command line, 2 a database that cannot be used (or an unusable name).
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/GameServicesViewer.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    using quill::GameServicesViewer;
    CLI::App app{"Inspects Quillrun's local game services: leaderboards, achievements, analytics log"};
    app.require_subcommand(1);
    std::string dataDir;
    CLI::App* show = app.add_subcommand("show", "Print the user name, leaderboards, achievements and last analytics");
    show->add_option("--data-dir", dataDir, "The data folder (default: the game's own)");
    CLI::App* setName = app.add_subcommand("set-name", "Rename the local profile shown on the leaderboards");
    std::string name;
    setName->add_option("NAME", name, "The new name")->required();
    setName->add_option("--data-dir", dataDir, "The data folder (default: the game's own)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 1;
    }
    quill::Log::SetConsoleEnabled(false);
    const std::filesystem::path folder =
        dataDir.empty() ? quill::DataFolder::DefaultPath() : quill::DataFolder::Absolute(dataDir);
    if (show->parsed())
        return GameServicesViewer::Show(folder, std::cout, std::cerr);
    return GameServicesViewer::SetName(folder, name, std::cout, std::cerr);
}
