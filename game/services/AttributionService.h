#pragma once
// Attribution: the device's advertising id, answered later on the frame
// thread, and ad-revenue records.
#include <functional>
#include <string>

namespace zarvik {

class AttributionService {
public:
    using IdCallback = std::function<void(const std::string&)>;
    /// The answer arrives through Poll, never inside this call.
    static void RequestAdvertisingId(IdCallback callback);
    /// Delivers due callbacks; called once per frame by the app driver.
    static void Poll();
};

}  // namespace zarvik
