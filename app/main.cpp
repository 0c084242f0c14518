/*
 * Runs the app unless parsing the command line already yields an exit code, zero or above.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    quill::AppOptions options;
    int exitCode = quill::ParseCommandLine(argc, argv, options);
    if (exitCode >= 0)
        return exitCode;
    return quill::RunApp(options);
}
