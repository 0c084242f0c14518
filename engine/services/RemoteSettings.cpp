#include "engine/services/RemoteSettings.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/json/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/HttpFetch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quill {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

/// What one fetch ended with, built off the main thread and applied on it.
struct Outcome {
    ConfigOrigin origin = ConfigOrigin::Default;
    Json values = Json::object();
    std::vector<std::string> warnings; // logged on the main thread, in order
};

std::string TooLarge(size_t maxBytes) { return "document larger than " + std::to_string(maxBytes) + " bytes"; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// The local path of a file:// URL ("file:///p" or "file://localhost/p").
Result<fs::path> FileUrlPath(std::string_view url) {
    std::string_view rest = url.substr(std::strlen("file://"));
    if (StartsWithNoCase(rest, "localhost/"))
        rest.remove_prefix(std::strlen("localhost"));
    if (rest.empty() || rest.front() != '/')
        return Result<fs::path>::Failure("file URL without an absolute local path");
    return fs::path(PercentDecoded(rest));
}

/// Reads a regular file of at most `maxBytes`, never more than one byte past the limit.
Result<std::string> ReadFileBounded(const fs::path& path, size_t maxBytes) {
    using Out = Result<std::string>;
    // Non-blocking, so that a FIFO at the path cannot hang the caller in open().
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Out::Failure("cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat info {};
    std::string bytes;
    std::string failure;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        failure = path.string() + " is not a regular file";
    else if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        failure = TooLarge(maxBytes);
    while (failure.empty()) {
        char chunk[16384];
        ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failure = "cannot read " + path.string() + ": " + std::strerror(errno);
        if (count <= 0)
            break;
        if (static_cast<size_t>(count) > maxBytes - bytes.size())
            failure = TooLarge(maxBytes); // the file grew after fstat
        else
            bytes.append(chunk, static_cast<size_t>(count));
    }
    ::close(fd);
    return failure.empty() ? Out(std::move(bytes)) : Out::Failure(failure);
}

/// The source document's bytes, by the URL's scheme.
Result<std::string> ReadSource(const RemoteSettingsOptions& options) {
    const std::string& url = options.url;
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"))
        return FetchUrl(url, options.timeout, options.maxDocumentBytes);
    if (StartsWithNoCase(url, "file://")) {
        Result<fs::path> path = FileUrlPath(url);
        if (!path)
            return Result<std::string>::Failure(path.Error());
        return ReadFileBounded(*path, options.maxDocumentBytes);
    }
    return Result<std::string>::Failure("unsupported URL scheme in \"" + url + "\"");
}

fs::path CacheFile(const RemoteSettingsOptions& options) {
    return options.cacheFolder.empty() ? fs::path() : options.cacheFolder / options.cacheFileName;
}

/// The cached values, or the built-in defaults when there is no usable cache.
Outcome FromCache(const RemoteSettingsOptions& options) {
    Outcome outcome;
    fs::path file = CacheFile(options);
    std::error_code error;
    if (file.empty() || !fs::exists(file, error))
        return outcome;
    Result<std::string> bytes = ReadFileBounded(file, options.maxDocumentBytes);
    Result<Json> parsed =
        bytes ? RemoteSettings::ParseDocument(*bytes, options.maxDocumentBytes) : Result<Json>::Failure(bytes.Error());
    if (!parsed) {
        outcome.warnings.push_back("Remote settings cache " + file.string() + " ignored: " + parsed.Error());
        return outcome;
    }
    outcome.origin = ConfigOrigin::Cached;
    outcome.values = std::move(*parsed);
    return outcome;
}

/// Falls back to the cache after a failed fetch, with the one line that says why.
Outcome Unavailable(const RemoteSettingsOptions& options, const std::string& reason) {
    Outcome outcome = FromCache(options);
    const char* fallback = outcome.origin == ConfigOrigin::Cached ? "cached values" : "default values";
    outcome.warnings.insert(outcome.warnings.begin(), "Remote settings unavailable: " + reason + "; using " + fallback);
    return outcome;
}

void WriteCache(const RemoteSettingsOptions& options, std::string_view bytes) {
    fs::path file = CacheFile(options);
    if (file.empty())
        return;
    std::error_code error;
    if (fs::create_directories(options.cacheFolder, error))
        fs::permissions(options.cacheFolder, fs::perms::owner_all, error); // private, like the data folder
    DataFolder::WriteFileAtomic(file, bytes);
}

/// The whole fetch: read the source, validate it, cache it, or fall back. Runs on the worker.
Outcome Resolve(const RemoteSettingsOptions& options) {
    Result<std::string> bytes = ReadSource(options);
    Result<Json> parsed =
        bytes ? RemoteSettings::ParseDocument(*bytes, options.maxDocumentBytes) : Result<Json>::Failure(bytes.Error());
    if (parsed) {
        WriteCache(options, *bytes);
        return {ConfigOrigin::Remote, std::move(*parsed), {}};
    }
    return Unavailable(options, parsed.Error());
}

RemoteSettings*& CurrentService() {
    static RemoteSettings* current = nullptr;
    return current;
}

} // namespace

// Owned by the service alone: a completion still queued after the service is gone finds its
// weak reference expired and does nothing. The worker never touches it.
struct RemoteSettings::Fetch {
    RemoteSettings* owner = nullptr;
    std::thread worker;
};

const char* ToString(ConfigOrigin origin) {
    switch (origin) {
    case ConfigOrigin::Default: return "Default";
    case ConfigOrigin::Cached: return "Cached";
    case ConfigOrigin::Remote: return "Remote";
    }
    return "?";
}

RemoteSettings::RemoteSettings(RemoteSettingsOptions options) : options(std::move(options)) {
    // The worker must not resolve a relative folder against DataFolder (main thread only).
    std::error_code error;
    if (!this->options.cacheFolder.empty() && this->options.cacheFolder.is_relative())
        this->options.cacheFolder = fs::absolute(this->options.cacheFolder, error);
}

RemoteSettings::~RemoteSettings() {
    if (CurrentService() == this)
        CurrentService() = nullptr;
    if (inFlight && inFlight->worker.joinable())
        inFlight->worker.join();
}

void RemoteSettings::FetchConfigs(const UserAttributes&, const AppAttributes&) {
    if (inFlight)
        return;
    inFlight = std::make_shared<Fetch>();
    inFlight->owner = this;
    auto deliver = [weak = std::weak_ptr<Fetch>(inFlight)](Outcome outcome) {
        auto shared = std::make_shared<Outcome>(std::move(outcome));
        MainThread::Post([weak, shared] {
            std::shared_ptr<Fetch> fetch = weak.lock();
            if (!fetch)
                return; // the service is gone
            for (const std::string& line : shared->warnings)
                Log::Warning(line);
            fetch->owner->Complete(shared->origin, std::move(shared->values));
        });
    };
    if (options.url.empty()) {
        // Known at once, yet delivered a frame later like a fetched answer, so callers see one order.
        deliver(FromCache(options));
        return;
    }
    try {
        inFlight->worker = std::thread([options = options, deliver] { deliver(Resolve(options)); });
    } catch (const std::system_error& error) {
        deliver(Unavailable(options, std::string("cannot start the fetch (") + error.what() + ")"));
    }
}

void RemoteSettings::Complete(ConfigOrigin newOrigin, nlohmann::ordered_json newValues) {
    // The worker has posted its last act; joining only waits for the thread to exit.
    if (inFlight && inFlight->worker.joinable())
        inFlight->worker.join();
    inFlight.reset();
    values = std::move(newValues);
    origin = newOrigin;
    onFetchCompleted.Raise(origin);
}

Result<nlohmann::ordered_json> RemoteSettings::ParseDocument(std::string_view text, size_t maxBytes) {
    if (text.size() > maxBytes)
        return Result<Json>::Failure(TooLarge(maxBytes));
    Result<JsonDocument> document = JsonDocument::Parse(text);
    if (!document)
        return Result<Json>::Failure(document.Error());
    if (!document->Root().IsObject())
        return Result<Json>::Failure("the document is not a JSON object");
    return std::move(*document).TakeRoot();
}

bool RemoteSettings::IsFetching() const { return inFlight != nullptr; }

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) const {
    std::optional<double> number = JsonValue(&values).Get(key).AsNumber();
    // Out of float range would be undefined to convert; such a value is as good as absent.
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max())
        return defaultValue;
    return static_cast<float>(*number);
}

int RemoteSettings::GetInt(std::string_view key, int defaultValue) const {
    return JsonValue(&values).Get(key).AsInt().value_or(defaultValue);
}

bool RemoteSettings::GetBool(std::string_view key, bool defaultValue) const {
    return JsonValue(&values).Get(key).AsBool().value_or(defaultValue);
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<std::string> text = JsonValue(&values).Get(key).AsString();
    return text ? std::move(*text) : std::string(defaultValue);
}

std::string RemoteSettings::GetJson(std::string_view key, std::string_view defaultValue) const {
    JsonValue value = JsonValue(&values).Get(key);
    if (value.IsString())
        return *value.AsString();
    if (value.IsObject() || value.IsArray())
        return value.Text();
    return std::string(defaultValue);
}

bool RemoteSettings::HasKey(std::string_view key) const { return JsonValue(&values).Has(key); }

std::string RemoteSettings::UrlFromEnvironment() {
    const char* url = std::getenv("QUILLRUN_SETTINGS_URL");
    return url ? url : "";
}

RemoteSettings& RemoteSettings::Current() {
    static RemoteSettings builtIn;
    RemoteSettings* current = CurrentService();
    return current ? *current : builtIn;
}

void RemoteSettings::SetCurrent(RemoteSettings* service) { CurrentService() = service; }

} // namespace quill
