#pragma once
// Settings of the outside services, read from assets/config/services.json:
// what identifies the game to them (ad units, app key, placement, partner and
// source names) and how the local stand-in SDKs behave (latency, fill, ad
// length). Nothing identifying lives in code. Values missing from the file keep
// the defaults below; tests change them through Mutable() before a service
// starts.
#include <string>

namespace zarvik {

struct ServiceConfig {
    struct AdMediation {
        std::string bannerAdUnitId;
        std::string interstitialAdUnitId;
        std::string rewardedAdUnitId;
        std::string mediationSource;
        // Local SDK.
        double initSeconds = 0.5;
        double loadLatencySeconds = 1.5;
        double fillRate = 1.0;         // chance that a load succeeds, 0..1
        double adLengthSeconds = 5.0;  // countdown before the close button appears
        std::string networkName = "LocalTestNetwork";
        double bannerRevenue = 0.0004;  // USD per banner impression
        double interstitialRevenue = 0.012;
        double rewardedRevenue = 0.02;
        double bannerRevenueSeconds = 30;  // a banner impression is paid this often
        int bannerHeight = 170;            // the banner strip at the bottom, UI units
        // Without a player nobody clicks: a headless run closes the ad itself
        // this long after the close button appears (negative: never).
        double headlessCloseAfterSeconds = 0.5;
        unsigned seed = 7;
    };
    struct AudioAds {
        std::string appKey;
        std::string iconPlacementId;
        int iconOffsetX = 24;  // from the left edge, UI units
        // From the bottom edge, or from the banner's top while one shows, UI units.
        int iconOffsetY = 88;
        double initSeconds = 0.3;
        double fillSeconds = 1.0;  // after the placement exists, an ad becomes available
        double adLengthSeconds = 3.0;
        bool failInitialization = false;
    };
    struct Attribution {
        std::string partnerName;
        double answerSeconds = 0.2;
    };
    struct Analytics {
        int dependencyCheckFrames = 3;
        bool dependenciesAvailable = true;
        double secondSdkInitSeconds = 0.5;
    };
    struct Review {
        bool storeAvailable = true;  // false: a device without the store, the request fails
        double requestSeconds = 0.3;
        double headlessCloseAfterSeconds = 1.0;
    };

    AdMediation adMediation;
    AudioAds audioAds;
    Attribution attribution;
    Analytics analytics;
    Review review;

    /// Read once from the assets on first use.
    static const ServiceConfig& Get();
    static ServiceConfig& Mutable();
    /// Reads the file again (after the asset root changed).
    static void Reload();
    /// Parses the JSON text over the defaults; false when it is not JSON.
    static bool Parse(const std::string& text, ServiceConfig& out);
    static constexpr const char* assetName = "config/services.json";
};

/// "0000…1a7e" style: the first and last four characters, for logs.
std::string MaskIdentifier(const std::string& id);

}  // namespace zarvik
