/*
 * Keeps one random identifier in a file and appends ad-revenue records to a log. A request posts a
 * delayed callback that reads the file, and makes and writes a new identifier when the file does
 * not start with a well-formed one. The id is not cached in memory, so each request goes back to
 * the file.
 */
#include "game/services/sdk/LocalAttribution.h"
#include "game/services/sdk/SdkCallbacks.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "game/services/sdk/JsonLinesFile.h"

namespace zarvik {

namespace {

// Checks form only: 36 characters, dashes at indexes 8, 13, 18 and 23, hex digits of either case
// elsewhere. The cast matters because isxdigit is undefined for negative char values.
bool LooksLikeId(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

std::string NewId() {
    // A version-4 UUID from the machine's entropy, independent of the game's
    // seeded random source so that seeded runs replay the same levels.
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        int n = nibble(device);
        if (i == 12) n = 4;
        // Keeps two random bits under a fixed top bit, so the digit is 8, 9, a or b: n = 13 gives
        // 8 + (13 & 3) = 9.
        if (i == 16) n = 8 + (n & 3);
        id += hex[n];
        if (i == 7 || i == 11 || i == 15 || i == 19) id += '-';
    }
    return id;
}

}  // namespace

std::string LocalAttribution::AdvertisingId() {
    auto path = zk::Paths::dataDir() / idFile;
    {
        // The enclosing block closes this reader before the same path is written below.
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && LooksLikeId(id)) return id;
    }
    std::string id = NewId();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    // A failed write is only logged, and the caller still gets the new id.
    if (!zk::AtomicFile::Write(path, id + "\n", error))
        zk::Log::Error("[LocalAttribution.AdvertisingId] " + error);
    return id;
}

void LocalAttribution::RequestAdvertisingId(IdCallback callback) {
    scope_.Post([cb = std::move(callback)] { cb(AdvertisingId()); }, answerSeconds_);
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& r) {
    nlohmann::ordered_json line;
    line["time"] = SdkCallbacks::Now();
    line["source"] = r.source;
    line["revenue"] = r.revenue;
    line["currency"] = r.currency;
    line["network"] = r.network;
    line["adUnit"] = r.adUnit;
    line["placement"] = r.placement;
    JsonLinesFile::Append(revenueLog, line);
}

}  // namespace zarvik
