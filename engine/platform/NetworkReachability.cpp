#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace zk {

namespace {
std::optional<bool>& Forced() {
    static std::optional<bool> forced;
    return forced;
}
NetworkReachability::Source& CustomSource() {
    static NetworkReachability::Source source;
    return source;
}
}  // namespace

bool NetworkReachability::AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

NetworkReachabilityState NetworkReachability::state() {
    bool reachable;
    if (Forced())
        reachable = *Forced();
    else if (CustomSource())
        reachable = CustomSource()();
    else
        reachable = AnyInterfaceUp();
    return reachable ? NetworkReachabilityState::ReachableViaLocalAreaNetwork
                     : NetworkReachabilityState::NotReachable;
}

void NetworkReachability::Force(std::optional<bool> reachable) {
    Forced() = reachable;
}

void NetworkReachability::SetSource(Source source) {
    CustomSource() = std::move(source);
}

}  // namespace zk
