#pragma once
// Attribution: the device's advertising id, answered later on the frame
// thread, and ad-revenue records. A process-wide service over one SDK (the
// local one unless another is installed).
#include <functional>
#include <memory>
#include <string>

#include "game/services/sdk/AttributionSdk.h"

namespace zarvik {

class AttributionService {
public:
    using IdCallback = std::function<void(const std::string&)>;
    /// The answer arrives through Poll, never inside this call.
    static void RequestAdvertisingId(IdCallback callback);
    static void TrackAdRevenue(const AdRevenueRecord& record);
    /// Delivers due SDK callbacks; called once per frame by the app driver.
    static void Poll();
    static AttributionSdk& sdk();
    /// Replaces the SDK (null: back to the local one on next use).
    static void Install(std::unique_ptr<AttributionSdk> sdk);
};

}  // namespace zarvik
