/*
 * Decides how the device is connected: a valid forced setting wins, otherwise the interface list
 * is judged. toString and parseReachability use the same three words, so a value written by one is
 * read back by the other.
 */
#include "platform/reachability/Reachability.h"

#include "platform/log/Log.h"

namespace platform {
namespace {

// Matching by prefix covers numbered devices such as "wwan0"; any other name counts as local.
bool isCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet", "ccmni", "wwp", "usb"})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

const char* toString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "local";
    }
    return "none";
}

std::optional<NetworkReachability> parseReachability(std::string_view text) {
    if (text == "none") return NetworkReachability::NotReachable;
    if (text == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (text == "local") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    for (const NetworkInterface& i : interfaces) {
        // An interface must pass all four tests, and the first that does decides. If both wwan0
        // and eth0 qualify, the result is carrier when wwan0 comes first in the list.
        if (!i.up || i.loopback || !i.hasAddress || !i.hasRoute) continue;
        return isCarrierInterface(i.name) ? NetworkReachability::ReachableViaCarrierDataNetwork
                                          : NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability currentReachability(std::string_view forced) {
    if (!forced.empty()) {
        if (auto value = parseReachability(forced)) return *value;
        static std::string reported;
        // Remembers the last bad text so that repeated calls with it log one error; a different
        // bad text is logged again. The remembered text starts empty and forced is not empty here,
        // so the first one is always reported.
        if (reported != forced) {
            reported = forced;
            log::error("setting reachability='" + std::string(forced) +
                       "' is not none, carrier or local; the machine's own network state is used");
        }
    }
    return deviceReachability();
}

}  // namespace platform
