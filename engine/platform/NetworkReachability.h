#pragma once
// Whether the device can reach a network: true when the machine has a network
// interface other than loopback that is up. A forced value (the command
// line's --online / --offline) or a replaced source (tests, a mobile bridge)
// takes the place of the interface check.
#include <functional>
#include <optional>

namespace zk {

enum class NetworkReachabilityState { NotReachable, ReachableViaLocalAreaNetwork };

class NetworkReachability {
public:
    using Source = std::function<bool()>;

    static NetworkReachabilityState state();
    static bool reachable() { return state() != NetworkReachabilityState::NotReachable; }

    /// A forced answer; nothing to go back to the source.
    static void Force(std::optional<bool> reachable);
    /// Where the answer comes from when nothing is forced; null: the interfaces.
    static void SetSource(Source source);
    /// The check behind the default source: a non-loopback interface that is up.
    static bool AnyInterfaceUp();
};

}  // namespace zk
