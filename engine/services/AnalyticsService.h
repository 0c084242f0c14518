// Analytics: the sink for the game's named events with ordered parameters. The service in use is
// process-wide (Current/SetCurrent, like RemoteSettings); the built-in one keeps nothing and sends
// nothing, and while event tracing is on it logs each event as one line
// "analytics <frame> name {param: value, ...}" so that runs with --trace-events show what the
// game reports. The program makes LocalAnalyticsService current: the log in the data folder, and
// uploads with the player's leave (AnalyticsUploader). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quill {

/// One named value of an analytics event. The constructors pick the type, so a string literal is
/// a string and never a bool.
struct AnalyticsParameter {
    using Value = std::variant<bool, int32_t, float, std::string>;

    AnalyticsParameter(std::string name, bool value) : name(std::move(name)), value(value) {}
    AnalyticsParameter(std::string name, int32_t value) : name(std::move(name)), value(value) {}
    AnalyticsParameter(std::string name, float value) : name(std::move(name)), value(value) {}
    AnalyticsParameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    AnalyticsParameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}

    std::string name;
    Value value;
};

/// Parameters in the order the caller gave them (names are not checked for repeats).
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsService {
public:
    virtual ~AnalyticsService();

    /// Sends the event `name` with `parameters`. Never fails visibly; a service that cannot send
    /// drops the event. Main thread only.
    virtual void Send(std::string_view name, const AnalyticsParameters& parameters = {}) = 0;

    /// The service the game uses; never null (the built-in one until one is set).
    static AnalyticsService& Current();
    /// Makes `service` current (not owned); nullptr restores the built-in one. A service that is
    /// destroyed while current restores it too.
    static void SetCurrent(AnalyticsService* service);

    /// While events are traced (--trace-events, a test's recorder), logs the event as the line
    /// "analytics <frame> " + Describe(...); every service logs it, so traces do not depend on
    /// which one is current. Main thread.
    static void LogTraceLine(std::string_view name, const AnalyticsParameters& parameters);

    /// "name {a: 1, b: true, c: \"text\"}", the form of the trace line. Floats as their shortest
    /// exact text, strings quoted.
    static std::string Describe(std::string_view name, const AnalyticsParameters& parameters);
};

} // namespace quill
