#pragma once
// What the game needs of an attribution SDK: this device's advertising id,
// answered later, and ad-revenue records. LocalAttribution implements it.
#include <functional>
#include <string>

namespace zarvik {

struct AdRevenueRecord {
    std::string source;  // the mediation source the revenue came through
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

class AttributionSdk {
public:
    using IdCallback = std::function<void(const std::string& advertisingId)>;
    virtual ~AttributionSdk() = default;
    /// The answer arrives later on the frame thread.
    virtual void RequestAdvertisingId(IdCallback callback) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace zarvik
