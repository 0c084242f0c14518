/*
 * Maps relative resource paths to files under one root folder and hands out their text through a
 * process-wide cache. LoadText copies what LoadSharedText returns; LoadSharedText asks Locate for
 * an existing file, then looks in the cache, and reads the disk only on a miss. Root and cache sit
 * in one state object without a lock, so calls must not overlap across threads.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace quill {

namespace fs = std::filesystem;

namespace {

struct ResourceState {
    fs::path root; // empty until first asked for, or after SetRoot({})
    // Keyed by the file read, so equal resource paths under different roots never mix.
    std::map<std::string, std::shared_ptr<const std::string>> cache;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The environment value wins without a check that the folder exists, so a wrong one makes lookups
// miss instead of falling through to the next choice.
fs::path DefaultRoot() {
    if (const char* fromEnvironment = std::getenv("QUILLRUN_RESOURCES"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::error_code error;
    // This link exists on Linux; elsewhere the call sets `error` and the compiled-in folder is
    // used.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Installed and build-tree layouts put the folder beside the binary or one level up.
        fs::path folder = executable.parent_path();
        for (const fs::path& candidate : {folder / "resources", folder.parent_path() / "resources"})
            if (IsFolder(candidate))
                return candidate;
    }
    return QUILLRUN_RESOURCES_DIR;
}

bool StaysInsideRoot(const fs::path& path) {
    // Joining with operator/ discards the left side when the right one is absolute, so such a path
    // would replace the root.
    if (path.has_root_path())
        return false;
    // Whole components are compared: "a..b/c" passes, "a/../b" does not.
    for (const fs::path& part : path)
        if (part == "..")
            return false;
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    // Copying an empty file sets the fail bit on `text`, not on `stream`, so testing `stream` lets
    // an empty file load as an empty string.
    text << stream.rdbuf();
    if (!stream) {
        Log::Warning("Resources: could not read " + file.string());
        return std::nullopt;
    }
    std::string bytes = std::move(text).str();
    if (bytes.starts_with("\xEF\xBB\xBF")) // a UTF-8 byte order mark is not part of the text
        bytes.erase(0, 3);
    return bytes;
}

} // namespace

const fs::path& Resources::Root() {
    auto& state = State();
    if (state.root.empty())
        state.root = DefaultRoot();
    return state.root;
}

void Resources::SetRoot(fs::path root) {
    auto& state = State();
    state.root = std::move(root);
    state.cache.clear(); // texts already handed out stay alive with their holders
}

std::optional<fs::path> Resources::Locate(std::string_view resourcePath,
                                          std::initializer_list<std::string_view> extensions) {
    if (resourcePath.empty())
        return std::nullopt;
    fs::path relative(resourcePath);
    if (!StaysInsideRoot(relative)) {
        Log::Warning("Resources: refused resource path \"" + std::string(resourcePath) +
                     "\" (absolute or with \"..\")");
        return std::nullopt;
    }
    fs::path base = Root() / relative;
    for (std::string_view extension : extensions) {
        // Appends rather than replaces: "Levels.v2" becomes "Levels.v2.json", not "Levels.json".
        fs::path candidate = base;
        candidate += extension;
        if (IsFile(candidate))
            return candidate;
    }
    if (relative.has_extension() && IsFile(base))
        return base;
    return std::nullopt;
}

std::shared_ptr<const std::string> Resources::LoadSharedText(std::string_view resourcePath) {
    auto file = Locate(resourcePath, {".json", ".txt"});
    if (!file)
        return nullptr;
    auto& cache = State().cache;
    // The key includes the extension found, so "Levels" and "Levels.json" share one entry when
    // both resolve to the same file.
    std::string key = file->string();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    auto text = ReadFile(*file);
    // Failures are not cached; the next call tries the disk again.
    if (!text)
        return nullptr;
    auto shared = std::make_shared<const std::string>(std::move(*text));
    cache.emplace(std::move(key), shared);
    return shared;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    auto shared = LoadSharedText(resourcePath);
    if (!shared)
        return std::nullopt;
    return *shared;
}

int Resources::UnloadUnusedAssets() {
    // A count of 1 is the cache's own reference.
    return static_cast<int>(
        std::erase_if(State().cache, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

} // namespace quill
