#include "game/services/AttributionService.h"

#include <vector>

namespace zarvik {

namespace {
std::vector<AttributionService::IdCallback>& Pending() {
    static std::vector<AttributionService::IdCallback> pending;
    return pending;
}
}  // namespace

void AttributionService::RequestAdvertisingId(IdCallback callback) {
    Pending().push_back(std::move(callback));
}

void AttributionService::Poll() {
    // No attribution SDK yet: requests stay unanswered.
}

}  // namespace zarvik
