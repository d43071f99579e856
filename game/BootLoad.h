#pragma once
// The part of start-up that needs no window: the audio device, and the boot
// scene built from its file with every prefab, mesh and sound it names (the
// level table given on the command line swapped in). Where the platform has
// threads it runs on a thread of its own while the main thread makes the
// window and GL context, which on a software GL is mostly the driver's own
// loading; in the browser it runs in place.
//
// While it runs, the main thread only makes the window: it loads no asset,
// makes no object and opens no audio, so the boot scene comes out the same
// as when built alone (object ids included) and headless runs stay exact.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace zarvik {

class BootLoad {
public:
    struct Request {
        std::string scene;       // the boot scene's asset name, without ".json"
        std::string levelTable;  // a level table prefab to use instead; empty: the scene's
        zk::AudioBackend audio = zk::AudioBackend::Auto;
    };
    struct Result {
        std::vector<std::unique_ptr<zk::GameObject>> roots;  // ready to adopt
        std::string error;                                   // empty when it loaded
    };

    /// Starts loading (once; later calls do nothing).
    void Start(Request request);
    bool started() const { return result_.valid() || taken_; }
    /// Waits for the load and hands its result over (once).
    Result Take();

    /// The load itself, on the calling thread.
    static Result Run(const Request& request);

private:
    std::future<Result> result_;
    bool taken_ = false;
};

}  // namespace zarvik
