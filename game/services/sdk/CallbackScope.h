#pragma once
// Ties posted SDK callbacks to the lifetime of their owner: a callback posted
// through a scope is dropped, not run, once the scope is gone. Every local SDK
// owns one, so a service destroyed with its scene never hears from its SDK.
#include <memory>
#include <utility>

#include "game/services/sdk/SdkCallbacks.h"

namespace zarvik {

class CallbackScope {
public:
    CallbackScope() : token_(std::make_shared<char>(0)) {}
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

    uint64_t Post(SdkCallbacks::Callback callback, double seconds = 0) const {
        return SdkCallbacks::Post(Guard(std::move(callback)), seconds);
    }
    uint64_t PostFrames(SdkCallbacks::Callback callback, int frames) const {
        return SdkCallbacks::PostFrames(Guard(std::move(callback)), frames);
    }

private:
    SdkCallbacks::Callback Guard(SdkCallbacks::Callback callback) const {
        return [alive = std::weak_ptr<char>(token_), cb = std::move(callback)] {
            if (!alive.expired()) cb();
        };
    }
    std::shared_ptr<char> token_;
};

}  // namespace zarvik
