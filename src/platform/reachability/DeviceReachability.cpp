/*
 * Builds the list of network interfaces that reachabilityOf judges, from getifaddrs for flags and
 * addresses and from the kernel's route tables under /proc for routes. It looks only at local
 * state and sends nothing.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/reachability/Reachability.h"

namespace platform {
namespace {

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
    // Unlike the IPv4 table, this one has no title line, so the first line already counts.
    while (std::getline(v6, line)) {
        // The device name is the last column.
        const auto end = line.find_last_not_of(" \t");
        if (end == std::string::npos) continue;
        const auto start = line.find_last_of(" \t", end);
        // For "00 eth0", start is 2 and end is 6, so 4 characters are taken. Without a blank
        // before the name, end - npos wraps to end + 1, its full length.
        names.insert(line.substr(start == std::string::npos ? 0 : start + 1, end - start));
    }
    return names;
}

}  // namespace

std::vector<NetworkInterface> networkInterfaces() {
    std::vector<NetworkInterface> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    const std::set<std::string> routed = routedInterfaces();
    // getifaddrs gives an interface one node per address, so nodes of the same name are merged: an
    // eth0 with IPv4 and IPv6 becomes one entry whose flags add up.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        NetworkInterface* entry = nullptr;
        for (auto& r : result)
            if (r.name == a->ifa_name) entry = &r;
        if (!entry) {
            result.push_back({a->ifa_name});
            // This pointer is used only within the current pass, because a later push_back may
            // move the elements.
            entry = &result.back();
            entry->hasRoute = routed.contains(entry->name);
        }
        entry->up = entry->up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK);
        // An interface can be listed without an address, in which case ifa_addr is null.
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        entry->hasAddress = entry->hasAddress || family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return result;
}

NetworkReachability deviceReachability() { return reachabilityOf(networkInterfaces()); }

}  // namespace platform
