// Remote settings: tunable values fetched once at start-up from a JSON object of key → value
// at a URL (file://, http://, https://), cached in the data folder for offline runs, with
// typed getters that fall back to the caller's default. Completion is delivered on the main
// thread (through MainThread) in a frame after the fetch began; the frame loop never waits on
// the network.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace quill {

/// Where the values in use came from.
enum class ConfigOrigin : int32_t { Default = 0, Cached = 1, Remote = 2 };
const char* ToString(ConfigOrigin origin);

/// The two attribute records a fetch carries; the game sends both empty.
struct UserAttributes {};
struct AppAttributes {};

struct RemoteSettingsOptions {
    /// Empty: no source; the fetch completes with origin Default (or Cached when a cache exists).
    std::string url;
    /// Folder of the cache file; empty: no cache is read or written.
    std::filesystem::path cacheFolder;
    std::string cacheFileName = "remote-settings.json";
    std::chrono::milliseconds timeout{5000};
    size_t maxDocumentBytes = 1024 * 1024;
};

class RemoteSettings {
public:
    explicit RemoteSettings(RemoteSettingsOptions options = {});
    ~RemoteSettings(); // waits for a fetch in flight (bounded by the timeout)
    RemoteSettings(const RemoteSettings&) = delete;
    RemoteSettings& operator=(const RemoteSettings&) = delete;

    /// Raised on the main thread once per fetch, with the origin of the values now in use.
    Event<ConfigOrigin> onFetchCompleted{"onFetchCompleted"};

    /// Starts one fetch. A second call while one is in flight is ignored.
    void FetchConfigs(const UserAttributes& user, const AppAttributes& app);
    bool IsFetching() const;
    ConfigOrigin Origin() const { return origin; }

    /// Typed getters: the default for absent keys and for values of another JSON type.
    float GetFloat(std::string_view key, float defaultValue) const;
    int GetInt(std::string_view key, int defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// A string value as it stands, an object or array value as its JSON text; else the default.
    std::string GetJson(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;
    /// Every value in use, as one compact JSON object (what identifies the settings of a run).
    std::string ValuesText() const { return values.dump(); }

    /// Validates one settings document (fetched or cached): at most `maxBytes`, JSON that
    /// JsonDocument::Parse accepts, an object at the root. Pure; any thread. Fails with the reason.
    static Result<nlohmann::ordered_json> ParseDocument(std::string_view text, size_t maxBytes);

    /// The source URL from the QUILLRUN_SETTINGS_URL environment variable; empty when unset.
    static std::string UrlFromEnvironment();

    /// The service the game uses; never null (a service with no source until one is set).
    static RemoteSettings& Current();
    /// Makes `service` current (not owned); nullptr restores the built-in one with no source.
    static void SetCurrent(RemoteSettings* service);

private:
    struct Fetch;
    void Complete(ConfigOrigin newOrigin, nlohmann::ordered_json newValues);

    RemoteSettingsOptions options;
    // Ordered, so that an object handed out as JSON text keeps the source's member order.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    ConfigOrigin origin = ConfigOrigin::Default;
    std::shared_ptr<Fetch> inFlight;
};

} // namespace quill
