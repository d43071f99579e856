/*
 * Decides reachability from three places in order: a forced value, then a custom source, then the
 * system's own check. Nothing is cached, so each state() call works out the answer afresh. The two
 * overrides are process-wide and carry no lock, so they must not be changed while another thread
 * asks.
 */
#include "engine/platform/NetworkReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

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
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces; the browser tells whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && !(flags & IFF_LOOPBACK);
    }
    // getifaddrs allocates the list, so it is freed after the loop, which stops at the first
    // match.
    freeifaddrs(list);
    return up;
#endif
}

NetworkReachabilityState NetworkReachability::state() {
    bool reachable;
    // This tests whether a value is present, not what it is: a forced false still wins and gives
    // NotReachable.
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
