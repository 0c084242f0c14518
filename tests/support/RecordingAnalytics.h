// RecordingAnalytics: an analytics service for tests that keeps every event it is sent, in the
// trace form "name {param: value, ...}" (AnalyticsService::Describe). Current while it lives.
#pragma once

#include "engine/services/AnalyticsService.h"

#include <string>
#include <vector>

namespace quill {

class RecordingAnalytics : public AnalyticsService {
public:
    RecordingAnalytics() { SetCurrent(this); }
    ~RecordingAnalytics() override { SetCurrent(nullptr); }

    void Send(std::string_view name, const AnalyticsParameters& parameters) override {
        sent.push_back(Describe(name, parameters));
    }

    /// The events whose name is `name`, in the order sent.
    std::vector<std::string> Named(std::string_view name) const {
        std::vector<std::string> matching;
        for (const std::string& event : sent)
            if (event.compare(0, name.size(), name) == 0 && event.size() > name.size() && event[name.size()] == ' ')
                matching.push_back(event);
        return matching;
    }

    std::vector<std::string> sent;
};

} // namespace quill
