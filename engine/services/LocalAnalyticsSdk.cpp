#include "engine/services/LocalAnalyticsSdk.h"

#include "engine/core/Log.h"

#include <utility>

namespace quill {

void LocalAnalyticsSdk::CheckAndFixDependencies(DependencyCallback done) {
    if (done)
        queued.push_back(std::move(done));
}

void LocalAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled = enabled;
    if (collectionLogged)
        return;
    collectionLogged = true;
    Log::Info(std::string("Analytics SDK (local stand-in): collection ") + (enabled ? "on" : "off") +
              ", nothing leaves the device through it");
}

void LocalAnalyticsSdk::Advance() {
    if (queued.empty())
        return;
    // A check asked for by a callback answers in the next Advance, as from a real SDK.
    delivering.swap(queued);
    for (DependencyCallback& done : delivering)
        done(answer);
    delivering.clear();
}

} // namespace quill
