/*
 * Holds the process's one audio device in a function-local static and chooses its backend. Open
 * builds a device through Make and hands it to Install, while device() opens one on demand. Sync
 * passes the device only the time since the last sync point, so several calls at the same world
 * time advance it once.
 */
#include "engine/audio/Audio.h"

#include <cstdlib>

#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/World.h"

namespace zk {
namespace {

std::unique_ptr<AudioDevice>& Current() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

struct SyncPoint {
    const World* world = nullptr;
    uint64_t device = 0;
    double time = 0.0;  // the world's unscaled time the device was last advanced to
};
SyncPoint& LastSync() {
    static SyncPoint point;
    return point;
}

std::unique_ptr<AudioDevice> Make(AudioBackend backend) {
    std::unique_ptr<AudioDevice> device;
    if (backend == AudioBackend::Auto || backend == AudioBackend::Device) {
        device = OpenAlDevice::OpenOutput();
    }
    if (!device && (backend == AudioBackend::Auto || backend == AudioBackend::Loopback)) {
        device = OpenAlDevice::OpenLoopback();
    }
    // The last resort for every backend, so Make never returns null and Open can hand the result
    // straight to Install.
    if (!device) device = std::make_unique<SilentAudioDevice>();
    return device;
}

}  // namespace

std::optional<AudioBackend> ParseAudioBackend(std::string_view text) {
    if (text == "auto") return AudioBackend::Auto;
    if (text == "device") return AudioBackend::Device;
    if (text == "loopback") return AudioBackend::Loopback;
    if (text == "silent") return AudioBackend::Silent;
    return std::nullopt;
}

AudioDevice& Audio::Open(AudioBackend backend) {
    Current().reset();  // one OpenAL context at a time
    return Install(Make(backend));
}

AudioDevice& Audio::Install(std::unique_ptr<AudioDevice> device) {
    Current() = std::move(device);
    return *Current();
}

AudioDevice& Audio::device() {
    if (!Current()) {
        AudioBackend backend = AudioBackend::Auto;
        if (const char* env = std::getenv("ZK_AUDIO")) {
            // An unrecognised value counts as Auto.
            backend = ParseAudioBackend(env).value_or(AudioBackend::Auto);
        }
        Open(backend);
    }
    return *Current();
}

bool Audio::isOpen() {
    return Current() != nullptr;
}

void Audio::Close() {
    Current().reset();
}

}  // namespace zk

namespace zk {

void Audio::Sync() {
    const World* world = World::active();
    // Looks at Current() rather than device(), so syncing never opens an output by itself.
    if (!world || !Current()) return;
    const double now = world->clock().unscaledTime;
    SyncPoint& last = LastSync();
    // Sets a new baseline without advancing. If a new world is first seen at 100 s, nothing plays
    // on; a call at 100.5 s then advances 0.5 s.
    if (last.world != world || last.device != Current()->serial() || now < last.time) {
        last = SyncPoint{world, Current()->serial(), now};
        return;
    }
    Current()->Advance(now - last.time);
    last.time = now;
}

}  // namespace zk
