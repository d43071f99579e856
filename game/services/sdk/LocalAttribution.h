#pragma once
// The attribution SDK as a local service: the advertising id is a random
// identifier made once and kept in the data directory ("attribution/
// advertising_id"), answered after a short delay; ad-revenue records are
// appended to "attribution/ad_revenue.jsonl".
#include "game/services/sdk/AttributionSdk.h"
#include "game/services/sdk/CallbackScope.h"

namespace zarvik {

class LocalAttribution final : public AttributionSdk {
public:
    explicit LocalAttribution(double answerSeconds) : answerSeconds_(answerSeconds) {}
    void RequestAdvertisingId(IdCallback callback) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

    /// The stored id, made and stored first when there is none.
    static std::string AdvertisingId();
    static constexpr const char* idFile = "attribution/advertising_id";
    static constexpr const char* revenueLog = "attribution/ad_revenue.jsonl";

private:
    double answerSeconds_;
    CallbackScope scope_;
};

}  // namespace zarvik
