/*
 * Turns each show into a queued error and failed finish, delivered by Advance; initialising only
 * sets a flag.
 */
#include "engine/services/UnavailableVideoService.h"

namespace quill {

void UnavailableVideoService::Initialize(const std::string&) { initialized = true; }

void UnavailableVideoService::Show(const std::string& placementId) { QueueFailure(placementId, UnavailableMessage); }

void UnavailableVideoService::Advance(float) { DeliverQueued(); }

} // namespace quill
