/*
 * Keeps the process-wide pointer to the analytics service in use and turns events into the text of
 * trace lines. Without a service set, Current returns a built-in one whose Send does nothing
 * beyond LogTraceLine, which builds its text with Describe.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace quill {

namespace {

// Drops every event; while events are traced (--trace-events, or a test's recorder) it logs them,
// so that a headless run shows its reports beside the events that caused them.
class TracingOnlyAnalytics final : public AnalyticsService {
public:
    void Send(std::string_view name, const AnalyticsParameters& parameters) override { LogTraceLine(name, parameters); }
};

AnalyticsService*& CurrentService() {
    static AnalyticsService* current = nullptr;
    return current;
}

void AppendValue(std::string& out, const AnalyticsParameter::Value& value) {
    // Tests the variant's types in turn; the last branch takes whatever remains for a string, so a
    // fifth type in Value needs a branch of its own or std::get throws here.
    if (const bool* flag = std::get_if<bool>(&value))
        out += *flag ? "true" : "false";
    else if (const int32_t* number = std::get_if<int32_t>(&value))
        out += std::to_string(*number);
    else if (const float* real = std::get_if<float>(&value))
        trace::AppendFloat(out, *real);
    else
        trace::AppendQuoted(out, std::get<std::string>(value));
}

} // namespace

AnalyticsService::~AnalyticsService() {
    if (CurrentService() == this)
        CurrentService() = nullptr;
}

AnalyticsService& AnalyticsService::Current() {
    static TracingOnlyAnalytics builtIn;
    AnalyticsService* current = CurrentService();
    return current ? *current : builtIn;
}

void AnalyticsService::SetCurrent(AnalyticsService* service) { CurrentService() = service; }

void AnalyticsService::LogTraceLine(std::string_view name, const AnalyticsParameters& parameters) {
    // Checked first, so that no text is built for an event while tracing is off.
    if (EventTrace::Active())
        Log::Info("analytics " + std::to_string(Time::frameCount()) + " " + Describe(name, parameters));
}

// The separator goes before each parameter but the first, and an event without parameters reads
// "name {}".
std::string AnalyticsService::Describe(std::string_view name, const AnalyticsParameters& parameters) {
    std::string out(name);
    out += " {";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += parameters[i].name;
        out += ": ";
        AppendValue(out, parameters[i].value);
    }
    out += '}';
    return out;
}

} // namespace quill
