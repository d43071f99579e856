/*
 * Simulates an audio-ad network with delayed callbacks over a map of placements. ShowAd has an
 * effect only after initialisation has succeeded and the placement has filled; it marks the
 * placement as playing and posts the show and impression handlers, and later Finish reports the
 * close and schedules the next fill. A show or a removal raises session_, so callbacks posted
 * under an earlier number return without effect. Handler lists are copied before they are called,
 * so a handler may change its own list during the loop.
 */
#include "game/services/sdk/LocalAudioAds.h"
#include "game/services/sdk/SdkCallbacks.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zarvik {

const char* ToString(AudioAdCloseReason reason) {
    switch (reason) {
        case AudioAdCloseReason::Finished:
            return "Finished";
        case AudioAdCloseReason::UserClose:
            return "UserClose";
        case AudioAdCloseReason::Removed:
            return "Removed";
    }
    return "Unknown";
}

const char* ToString(AudioAdPlacementType type) {
    switch (type) {
        case AudioAdPlacementType::AudioBanner:
            return "AudioBannerAd";
        case AudioAdPlacementType::RewardedAudioBanner:
            return "RewardedAudioBannerAd";
        case AudioAdPlacementType::AudioIcon:
            return "AudioIconAd";
        case AudioAdPlacementType::RewardedAudioIcon:
            return "RewardedAudioIconAd";
    }
    return "Unknown";
}

namespace {

// Checks the form only: dashes at four fixed indexes and hex digits elsewhere. The cast keeps
// negative char values away from isxdigit, where they are undefined.
bool IsUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

}  // namespace

LocalAudioAds::LocalAudioAds(ServiceConfig::AudioAds settings) : settings_(std::move(settings)) {}

LocalAudioAds::~LocalAudioAds() {
    // The speaker is supplied from outside, so it could go on playing the jingle after the service
    // is gone.
    if (speaker_) speaker_->Stop();
}

std::shared_ptr<zk::AudioClip> LocalAudioAds::MakeJingle(double seconds) {
    // A bright five-note motif over a soft pulse, repeated to the ad's length;
    // each note has a quick attack and an exponential decay.
    constexpr int rate = 22050;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5, 783.99};
    const double noteSeconds = 0.24;
    // The floor keeps the clip from being empty: a length of 0 still gives 5512 frames, all silent
    // because fadeOut is then never above 0.
    const int frames = static_cast<int>(std::max(0.25, seconds) * rate);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        int note = static_cast<int>(t / noteSeconds);
        // Time since the current note began. At t = 1.3 the note number is 5, which wraps round to
        // the first pitch, and local is 1.3 - 1.2 = 0.1.
        double local = t - note * noteSeconds;
        double f = notes[note % 5];
        // Rises to full level within 10 ms, so that a note does not start with a click, while the
        // decay brings it down to about 0.12 by the end of its 0.24 seconds.
        double envelope = std::min(1.0, local / 0.01) * std::exp(-local * 9.0);
        // The second sine is an octave higher at 30 percent strength, which brightens the tone.
        double tone = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t);
        // Sounds for the first 0.12 seconds of each 0.48, which is the first half of every second
        // note.
        double pulse = 0.25 * std::sin(2 * M_PI * 130.81 * t) * (std::fmod(t, 0.48) < 0.12 ? 1 : 0);
        // Ramps down over the last 50 ms so the clip does not break off mid-wave; 0.025 seconds
        // before the end the factor is 0.5.
        double fadeOut = std::min(1.0, (seconds - t) / 0.05);
        // Tone and pulse together stay within 1.3 + 0.25 = 1.55, so the factor 0.35 keeps samples
        // below about 0.55 and clear of clipping.
        samples[static_cast<size_t>(i)] =
            static_cast<float>(0.35 * (envelope * tone + pulse) * std::max(0.0, fadeOut));
    }
    return zk::AudioClip::FromFloats("audio_ad_jingle", samples, 1, rate);
}

// The handlers are stored and not called here, even when initialisation is already complete, so
// subscribe before its result is delivered. The returned handle is the key for unsubscribing.
int LocalAudioAds::SubscribeInitialization(SuccessHandler success, FailureHandler failure) {
    int handle = nextHandle_++;
    initHandlers_[handle] = {std::move(success), std::move(failure)};
    return handle;
}

void LocalAudioAds::UnsubscribeInitialization(int handle) {
    initHandlers_.erase(handle);
}

void LocalAudioAds::SetExtendedUserId(const std::string& partner, const std::string& id) {
    partner_ = partner;
    userId_ = id;
}

void LocalAudioAds::Initialize(const std::string& appKey) {
    // Ignored while an attempt is pending or after success. A refusal leaves both flags false, so
    // the call can be made again.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    // Settled now and captured by value, so a later change of the setting does not alter an
    // attempt already under way.
    bool refuse = settings_.failInitialization || !IsUuid(appKey);
    if (!IsUuid(appKey))
        zk::Log::Warn("[LocalAudioAds.Initialize] the app key " + MaskIdentifier(appKey) +
                      " is not in UUID form");
    scope_.Post(
        [this, refuse] {
            initializing_ = false;
            // Handlers may unsubscribe themselves while they run.
            auto handlers = initHandlers_;
            if (refuse) {
                for (auto& [h, pair] : handlers)
                    if (pair.second) pair.second(401, "The app key was refused");
                return;
            }
            // Set before the handlers run, so a success handler that goes on to show an ad is not
            // turned away as uninitialised.
            initialized_ = true;
            for (auto& [h, pair] : handlers)
                if (pair.first) pair.first();
        },
        settings_.initSeconds);
}

void LocalAudioAds::SetIconPosition(const std::string& placementId, AudioAdCorner corner,
                                    int offsetX, int offsetY) {
    // Creates the entry if there is none, so the position may be set before CreatePlacement. Such
    // an entry has created false, and the lookups treat it as absent.
    Placement& p = placements_[placementId];
    p.corner = corner;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
}

void LocalAudioAds::CreatePlacement(AudioAdPlacementType type, const std::string& placementId) {
    Placement& p = placements_[placementId];
    // A repeated call keeps the first type and does not schedule another fill.
    if (p.created) return;
    p.created = true;
    p.type = type;
    scope_.Post([this, placementId] { SetAvailable(placementId, true); }, settings_.fillSeconds);
}

bool LocalAudioAds::PlacementExists(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.created;
}

AudioAdPlacementCallbacks* LocalAudioAds::Callbacks(const std::string& placementId) {
    auto it = placements_.find(placementId);
    // The pointer stays valid while other placements are added, because std::map does not move its
    // elements and this class erases none of them.
    return it != placements_.end() && it->second.created ? &it->second.callbacks : nullptr;
}

bool LocalAudioAds::IsAdAvailable(const std::string& placementId) const {
    const Placement* p = placement(placementId);
    // The playing test is needed because available stays true between ShowAd and the callback it
    // posts.
    return initialized_ && p && p->available && !p->playing;
}

const LocalAudioAds::Placement* LocalAudioAds::placement(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.created ? &it->second : nullptr;
}

double LocalAudioAds::progress(const std::string& placementId) const {
    const Placement* p = placement(placementId);
    if (!p || !p->playing || settings_.adLengthSeconds <= 0) return 0;
    // Three seconds into a twelve-second ad gives 0.25. The check above rules out division by a
    // zero length.
    double t = (SdkCallbacks::Now() - p->playStartedAt) / settings_.adLengthSeconds;
    return std::clamp(t, 0.0, 1.0);
}

void LocalAudioAds::SetSpeaker(zk::AudioSource* speaker) {
    speaker_ = speaker;
}

void LocalAudioAds::SetAvailable(const std::string& placementId, bool available) {
    auto it = placements_.find(placementId);
    // Handlers hear about changes only, so a second fill arriving for an already filled placement
    // is silent.
    if (it == placements_.end() || it->second.available == available) return;
    it->second.available = available;
    auto handlers = it->second.callbacks.onAvailabilityChanged;
    for (auto& h : handlers) h(available);
}

void LocalAudioAds::ShowAd(const std::string& placementId) {
    if (!IsAdAvailable(placementId)) return;
    Placement& p = placements_[placementId];
    // Set at once and not in the posted callback, so a second ShowAd in between is rejected by
    // IsAdAvailable.
    p.playing = true;
    p.playStartedAt = SdkCallbacks::Now();
    if (!jingle_) jingle_ = MakeJingle(settings_.adLengthSeconds);
    // While paused the ad runs without sound; its callbacks and timing are set up all the same.
    if (speaker_ && !paused_) {
        speaker_->SetClip(jingle_);
        speaker_->SetLoop(false);
        speaker_->Play();
    }
    uint64_t session = ++session_;
    scope_.Post([this, placementId, session] {
        auto it = placements_.find(placementId);
        if (it == placements_.end() || !it->second.playing || session != session_) return;
        // Listeners get the loss of availability first, then the show, then the impression.
        SetAvailable(placementId, false);
        auto shows = it->second.callbacks.onShow;
        for (auto& h : shows) h();
        it->second.impressions += 1;
        AudioAdImpression imp;
        imp.sessionId = "local-" + std::to_string(session);
        imp.placementType = ToString(it->second.type);
        imp.placementId = placementId;
        imp.country = "ZZ";
        imp.payableAmount = 0.002;
        imp.transactionId = "tx-" + std::to_string(session);
        imp.customTag = "";
        auto impressions = it->second.callbacks.onImpression;
        for (auto& h : impressions) h(imp);
    });
    scope_.Post(
        [this, placementId, session] {
            if (session == session_) Finish(placementId, AudioAdCloseReason::Finished);
        },
        settings_.adLengthSeconds);
}

void LocalAudioAds::Finish(const std::string& placementId, AudioAdCloseReason reason) {
    auto it = placements_.find(placementId);
    if (it == placements_.end() || !it->second.playing) return;
    // Cleared before the close handlers run, so a repeated Finish for the same ad returns at the
    // check above.
    it->second.playing = false;
    if (speaker_) speaker_->Stop();
    auto closes = it->second.callbacks.onClose;
    for (auto& h : closes) h(reason);
    // The placement refills after a while, as a network would.
    scope_.Post([this, placementId] { SetAvailable(placementId, true); }, settings_.fillSeconds);
}

void LocalAudioAds::RemoveAd(const std::string& placementId) {
    auto it = placements_.find(placementId);
    if (it == placements_.end() || !it->second.playing) return;
    // Makes the pending end-of-ad callback stale, so the close is reported as Removed and not as
    // Finished. The placement still counts as playing until the posted Finish runs.
    ++session_;
    scope_.Post([this, placementId] { Finish(placementId, AudioAdCloseReason::Removed); });
}

void LocalAudioAds::OnApplicationPause(bool paused) {
    paused_ = paused;
    // Only the sound stops: the placement keeps its playing state, and unpausing does not restart
    // the jingle.
    if (paused && speaker_) speaker_->Stop();
}

}  // namespace zarvik
