/*
 * Reduces each sampled frame on the spot to counts, extremes and a histogram, held per level name;
 * nothing is summarised until ToJson is called. OnPostLateUpdate picks the entry of the running
 * level and feeds it, heights going through AddHeight. ToJson then merges the entries into a total
 * and summarises each with quantiles read by HeightAt. Because Merge adds the bins themselves, the
 * total's quantiles are those of the pooled heights, not an average of the levels' quantiles.
 */
#include "game/bot/FramingRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

namespace {
// Metres between the highest and lowest body part's centre of a player on
// his feet (about 1.45 standing).
constexpr float kStandingSpan = 1.2f;
}  // namespace

void FramingRecorder::OnPostLateUpdate() {
    ZarvikLevel* level = Registries::level;
    zk::Camera* camera = zk::Camera::main();
    if (!level || !camera || !level->loop() ||
        level->levelState() != ZarvikLevel::LevelState_StartLevel || !level->player)
        return;
    ZarvikUnit* unit = level->player->unit.get();
    if (!unit || unit->killed || !unit->hipsBody) return;

    // The entry is created by the first frame that gets this far, so a level that had no such
    // frame is absent from the report.
    Stats& s = levels_[level->gameObject().name()];
    ++s.frames;
    const zk::Vector3 hips = camera->WorldToViewportPoint(unit->HipsPosition());
    const bool inside = hips.z > 0 && hips.x >= 0 && hips.x <= 1 && hips.y >= 0 && hips.y <= 1;
    if (!inside) ++s.outsideFrames;
    // Frames counted as outside take part too, so the minimum can fall below 0 and the maximum
    // rise above 1.
    s.hipsYMin = std::min(s.hipsYMin, hips.y);
    s.hipsYMax = std::max(s.hipsYMax, hips.y);

    // The height is taken while the player stands (a body knocked flat is
    // short on screen whatever the camera does).
    float top = -1e9f, bottom = 1e9f, highest = -1e9f, lowest = 1e9f;
    for (auto& body : unit->bodies) {
        if (!body) continue;
        const zk::Vector3 p = body->transform().position();
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
        const zk::Vector3 v = camera->WorldToViewportPoint(p);
        // The world extremes above already include this part, so the standing test sees the whole
        // body even when some of it has no usable screen height.
        if (v.z <= 0 || !std::isfinite(v.y)) continue;
        top = std::max(top, v.y);
        bottom = std::min(bottom, v.y);
    }
    // With no part projected, top is still -1e9 and bottom 1e9, so the first test also rejects an
    // empty sample.
    if (top > bottom && highest - lowest > kStandingSpan) s.AddHeight(top - bottom);
}

void FramingRecorder::Stats::AddHeight(float share) {
    // A share of 0.4567 falls in bin 228; a share of 2.5 would be bin 1250 and is clamped to 999.
    const int bin = std::clamp(static_cast<int>(share / kHeightBinWidth), 0, kHeightBins - 1);
    ++heightBins[static_cast<size_t>(bin)];
    // heightCount is raised only afterwards: at zero it marks the first sample, which replaces the
    // initial 0 instead of being compared with it.
    heightMin = heightCount ? std::min(heightMin, share) : share;
    ++heightCount;
}

void FramingRecorder::Stats::Merge(const Stats& other) {
    frames += other.frames;
    outsideFrames += other.outsideFrames;
    hipsYMin = std::min(hipsYMin, other.hipsYMin);
    hipsYMax = std::max(hipsYMax, other.hipsYMax);
    // An empty Stats has a heightMin of 0 that was never measured, so it must not enter the
    // comparison. The count is added after this for the same reason.
    if (other.heightCount)
        heightMin = heightCount ? std::min(heightMin, other.heightMin) : other.heightMin;
    heightCount += other.heightCount;
    for (size_t i = 0; i < heightBins.size(); ++i) heightBins[i] += other.heightBins[i];
}

float FramingRecorder::Stats::HeightAt(double q) const {
    if (heightCount == 0) return 0;
    // The same rank a sorted list would be read at.
    const auto rank = static_cast<int64_t>(q * static_cast<double>(heightCount - 1));
    // Rank 0 is reached by small samples as well: with 20 heights or fewer, the 0.05 quantile is
    // the exact minimum.
    if (rank == 0) return heightMin;
    int64_t seen = 0;
    for (size_t i = 0; i < heightBins.size(); ++i) {
        seen += heightBins[i];
        // Ranks count from zero, so the wanted bin is the first to bring the tally above the rank.
        // For 101 heights at q 0.5 the rank is 50; if the 51st lies in bin 228, the result is
        // 228.5 * 0.002 = 0.457.
        if (seen > rank) return (static_cast<float>(i) + 0.5f) * kHeightBinWidth;
    }
    return (kHeightBins - 0.5f) * kHeightBinWidth;
}

namespace {

nlohmann::ordered_json Summary(const FramingRecorder::Stats& s) {
    nlohmann::ordered_json j;
    j["frames"] = s.frames;
    j["outsideFrames"] = s.outsideFrames;
    // Without frames the extremes still hold their reversed starting values, 1 and 0, which would
    // read as data.
    j["hipsYMin"] = s.frames ? s.hipsYMin : 0;
    j["hipsYMax"] = s.frames ? s.hipsYMax : 0;
    j["heightMin"] = s.HeightAt(0);
    j["heightP5"] = s.HeightAt(0.05);
    j["heightMedian"] = s.HeightAt(0.5);
    return j;
}

}  // namespace

nlohmann::ordered_json FramingRecorder::ToJson() const {
    Stats all;
    nlohmann::ordered_json perLevel = nlohmann::ordered_json::object();
    for (const auto& [name, s] : levels_) {
        perLevel[name] = Summary(s);
        all.Merge(s);
    }
    nlohmann::ordered_json out = Summary(all);
    out["levels"] = std::move(perLevel);
    return out;
}

}  // namespace zarvik
