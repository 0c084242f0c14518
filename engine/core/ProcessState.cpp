/*
 * Keeps two lists of named callbacks, resets and checks, filled by the files that own the state.
 * ResetForNewScene runs the resets in the order they were added, while Leftovers calls the checks
 * and returns the names of those that fail.
 */
#include "engine/core/ProcessState.h"

#include <utility>

namespace quill {

namespace {

struct Registered {
    std::vector<std::pair<std::string, std::function<void()>>> resets;
    std::vector<std::pair<std::string, std::function<bool()>>> checks;
};

// Built on first registration, which may come from another file's static initialiser.
Registered& Register() {
    static Registered registered;
    return registered;
}

} // namespace

bool ProcessState::ResetWithEachScene(std::string name, std::function<void()> reset) {
    Register().resets.emplace_back(std::move(name), std::move(reset));
    // Returning a value lets the initialiser of a namespace-scope variable make this call.
    return true;
}

bool ProcessState::KeptByOwner(std::string name, std::function<bool()> isClean) {
    Register().checks.emplace_back(std::move(name), std::move(isClean));
    return true;
}

void ProcessState::ResetForNewScene() {
    for (const auto& [name, reset] : Register().resets)
        reset();
}

std::vector<std::string> ProcessState::Leftovers() {
    std::vector<std::string> names;
    for (const auto& [name, isClean] : Register().checks)
        if (!isClean())
            names.push_back(name);
    return names;
}

} // namespace quill
