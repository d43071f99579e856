#include "engine/audio/Audio.h"

#include <cstdlib>

#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SilentAudioDevice.h"

namespace zk {
namespace {

std::unique_ptr<AudioDevice>& Current() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

std::unique_ptr<AudioDevice> Make(AudioBackend backend) {
    std::unique_ptr<AudioDevice> device;
    if (backend == AudioBackend::Auto || backend == AudioBackend::Device) {
        device = OpenAlDevice::OpenOutput();
    }
    if (!device && (backend == AudioBackend::Auto || backend == AudioBackend::Loopback)) {
        device = OpenAlDevice::OpenLoopback();
    }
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
