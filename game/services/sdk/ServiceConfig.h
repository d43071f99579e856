#pragma once
// Settings of the outside services, read from assets/config/services.json:
// what identifies the game to them (ad units, app key, placement, partner and
// source names) and how the local stand-in SDKs behave (latency, fill, ad
// length). Nothing identifying lives in code. Each section's Fields() list is
// the file's layout, read through the engine's field table like scene data:
// values missing from the file keep the defaults below, values of the wrong
// type or out of range are logged with their path and skipped. Tests change
// values through Mutable() before a service starts.
#include <string>

#include "engine/core/FieldTable.h"

namespace zarvik {

struct ServiceConfig {
    // Delays of the local stand-in services, and revenue per impression (USD).
    static constexpr zk::FieldRange kSeconds{0, 3600};
    static constexpr zk::FieldRange kRevenue{0, 100};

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

        template <class V>
        void Fields(V& v) {
            v("bannerAdUnitId", bannerAdUnitId);
            v("interstitialAdUnitId", interstitialAdUnitId);
            v("rewardedAdUnitId", rewardedAdUnitId);
            v("mediationSource", mediationSource);
            v("bannerHeight", bannerHeight, zk::FieldRange{0, 1000});
            v("initSeconds", initSeconds, kSeconds);
            v("loadLatencySeconds", loadLatencySeconds, kSeconds);
            v("fillRate", fillRate, zk::FieldRange{0, 1});
            v("adLengthSeconds", adLengthSeconds, kSeconds);
            v("networkName", networkName);
            v("bannerRevenue", bannerRevenue, kRevenue);
            v("interstitialRevenue", interstitialRevenue, kRevenue);
            v("rewardedRevenue", rewardedRevenue, kRevenue);
            v("bannerRevenueSeconds", bannerRevenueSeconds, zk::FieldRange{0.1, 3600});
            v("headlessCloseAfterSeconds", headlessCloseAfterSeconds, zk::FieldRange{-1, 3600});
            v("seed", seed);
        }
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

        template <class V>
        void Fields(V& v) {
            v("appKey", appKey);
            v("iconPlacementId", iconPlacementId);
            v("iconOffsetX", iconOffsetX, zk::FieldRange{0, 1000});
            v("iconOffsetY", iconOffsetY, zk::FieldRange{0, 2000});
            v("initSeconds", initSeconds, kSeconds);
            v("fillSeconds", fillSeconds, kSeconds);
            v("adLengthSeconds", adLengthSeconds, kSeconds);
            v("failInitialization", failInitialization);
        }
    };
    struct Attribution {
        std::string partnerName;
        double answerSeconds = 0.2;

        template <class V>
        void Fields(V& v) {
            v("partnerName", partnerName);
            v("answerSeconds", answerSeconds, kSeconds);
        }
    };
    struct Analytics {
        int dependencyCheckFrames = 3;
        bool dependenciesAvailable = true;
        double secondSdkInitSeconds = 0.5;

        template <class V>
        void Fields(V& v) {
            v("dependencyCheckFrames", dependencyCheckFrames, zk::FieldRange{0, 600});
            v("dependenciesAvailable", dependenciesAvailable);
            v("secondSdkInitSeconds", secondSdkInitSeconds, kSeconds);
        }
    };
    struct Review {
        bool storeAvailable = true;  // false: a device without the store, the request fails
        double requestSeconds = 0.3;
        double headlessCloseAfterSeconds = 1.0;

        template <class V>
        void Fields(V& v) {
            v("storeAvailable", storeAvailable);
            v("requestSeconds", requestSeconds, kSeconds);
            v("headlessCloseAfterSeconds", headlessCloseAfterSeconds, zk::FieldRange{-1, 3600});
        }
    };

    AdMediation adMediation;
    AudioAds audioAds;
    Attribution attribution;
    Analytics analytics;
    Review review;

    template <class V>
    void Fields(V& v) {
        v("adMediation", adMediation);
        v("audioAds", audioAds);
        v("attribution", attribution);
        v("analytics", analytics);
        v("review", review);
    }

    /// Read once from the assets on first use.
    static const ServiceConfig& Get();
    static ServiceConfig& Mutable();
    /// Reads the file again (after the asset root changed).
    static void Reload();
    /// Reads the JSON text over the values in `out`; false when it is not
    /// JSON (bad values are logged and skipped, and do not make it false).
    static bool Parse(const std::string& text, ServiceConfig& out);
    static constexpr const char* assetName = "config/services.json";
};

/// "0000…1a7e" style: the first and last four characters, for logs.
std::string MaskIdentifier(const std::string& id);

}  // namespace zarvik
