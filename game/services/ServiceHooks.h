#pragma once
// How the program's frame loop reaches the services with application events
// that arrive outside the world's frame (window focus): the analytics count no
// play time for the frame after a focus change, and the audio-ad SDK hears
// that the application paused or resumed.
namespace zk {
class World;
}

namespace zarvik {

class ServiceHooks {
public:
    static void OnApplicationFocus(zk::World& world, bool hasFocus);
};

}  // namespace zarvik
