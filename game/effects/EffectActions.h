#pragma once
// Named actions that effect data can call: code registers a callback under a
// name once at start-up, and an action track's value lists the names to run
// at its moment. Each callback gets the object of the track that fires it, so
// one action serves every effect ("Drum.Explode" sets off the drum the effect
// sits on). Unknown names are reported once each and skipped.
#include <functional>
#include <string>
#include <string_view>

namespace zk {
class GameObject;
}

namespace zarvik {

class EffectActions {
public:
    using Action = std::function<void(zk::GameObject& owner)>;
    static void Register(std::string name, Action action);
    static bool Has(std::string_view name);
    /// Runs the action of that name on `owner`; false when none is registered.
    static bool Invoke(std::string_view name, zk::GameObject& owner);
};

}  // namespace zarvik
