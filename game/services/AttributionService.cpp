/*
 * Forwards attribution calls to one SDK object shared by the whole process. The object is made on
 * first use, so no start-up call is needed, and answers come out when Poll pumps the callback
 * queue.
 */
#include "game/services/AttributionService.h"

#include "game/services/sdk/LocalAttribution.h"
#include "game/services/sdk/SdkCallbacks.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik {

namespace {
// A static inside the function is built at the first call, so other static objects may use the
// service without depending on initialisation order.
std::unique_ptr<AttributionSdk>& Slot() {
    static std::unique_ptr<AttributionSdk> sdk;
    return sdk;
}
}  // namespace

AttributionSdk& AttributionService::sdk() {
    if (!Slot())
        Slot() = std::make_unique<LocalAttribution>(ServiceConfig::Get().attribution.answerSeconds);
    return *Slot();
}

// The previous SDK is destroyed here, so a reference obtained earlier from sdk() must not be used
// afterwards.
void AttributionService::Install(std::unique_ptr<AttributionSdk> sdk) {
    Slot() = std::move(sdk);
}

void AttributionService::RequestAdvertisingId(IdCallback callback) {
    sdk().RequestAdvertisingId(std::move(callback));
}

void AttributionService::TrackAdRevenue(const AdRevenueRecord& record) {
    sdk().TrackAdRevenue(record);
}

void AttributionService::Poll() {
    SdkCallbacks::Pump();
}

}  // namespace zarvik
