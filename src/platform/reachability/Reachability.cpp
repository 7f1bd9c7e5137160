/*
 * Works out whether the machine is offline, on a carrier's network or on a local one.
 * currentReachability first tries the forced name; otherwise networkInterfaces merges the
 * getifaddrs list with the names found in the routing tables, and reachabilityOf picks the first
 * usable entry. Nothing is cached, so each unforced call reads the system again.
 */
#include "platform/reachability/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Matches by prefix, because the kernel adds a number or a bus position: "wwan0" is a carrier
// interface, "wlan0" matches no prefix and counts as local.
bool isCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet", "ccmni", "wwp", "usb"})
        if (name.starts_with(prefix)) return true;
    return false;
}

// Interfaces that some IPv4 or IPv6 route goes out through.
std::set<std::string> routedInterfaces() {
    std::set<std::string> names;
    std::ifstream v4("/proc/net/route");
    std::string line;
    std::getline(v4, line);  // the column titles
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface;
        if (fields >> iface) names.insert(iface);
    }
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        // The device name is the last column.
        const auto end = line.find_last_not_of(" \t");
        if (end == std::string::npos) continue;
        // For "ab  lo", end is 5 and start is 3, so two characters from index 4 give "lo". With no
        // blank before the name, start is npos and end - start wraps round to end + 1, the whole
        // name.
        const auto start = line.find_last_of(" \t", end);
        names.insert(line.substr(start == std::string::npos ? 0 : start + 1, end - start));
    }
    return names;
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
        // List order decides: an eth0 without a route is passed over, and a usable wwan0 after it
        // makes the answer carrier.
        if (!i.up || i.loopback || !i.hasAddress || !i.hasRoute) continue;
        return isCarrierInterface(i.name) ? NetworkReachability::ReachableViaCarrierDataNetwork
                                          : NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> networkInterfaces() {
    std::vector<NetworkInterface> result;
    ifaddrs* list = nullptr;
    // On failure the list is empty, which reachabilityOf turns into NotReachable.
    if (getifaddrs(&list) != 0) return result;
    const std::set<std::string> routed = routedInterfaces();
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        NetworkInterface* entry = nullptr;
        // getifaddrs lists an interface once per address, so entries are merged by name. The
        // pointer is looked up afresh each round because push_back may move the elements.
        for (auto& r : result)
            if (r.name == a->ifa_name) entry = &r;
        if (!entry) {
            result.push_back({a->ifa_name});
            entry = &result.back();
            entry->hasRoute = routed.contains(entry->name);
        }
        entry->up = entry->up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK);
        // An entry may have no address at all, and families other than IPv4 and IPv6 do not count
        // as one.
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        entry->hasAddress = entry->hasAddress || family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return result;
}

NetworkReachability currentReachability(std::string_view forced) {
    if (!forced.empty()) {
        if (auto value = parseReachability(forced)) return *value;
        // Remembers the last rejected value, so repeated calls with the same wrong setting log a
        // single line, while a different wrong value is logged again.
        static std::string reported;
        if (reported != forced) {
            reported = forced;
            log::error("setting reachability='" + std::string(forced) +
                       "' is not none, carrier or local; the machine's own network state is used");
        }
    }
    return reachabilityOf(networkInterfaces());
}

}  // namespace platform
