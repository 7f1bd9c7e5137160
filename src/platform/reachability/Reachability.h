#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How the device reaches the network.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* toString(NetworkReachability reachability);

// The value of the "reachability" setting: "none", "carrier" or "local"; nullopt for anything
// else (the empty string included).
std::optional<NetworkReachability> parseReachability(std::string_view text);

// One network interface as the machine reports it.
struct NetworkInterface {
    std::string name;
    bool up = false;        // up and running
    bool loopback = false;
    bool hasAddress = false;
    bool hasRoute = false;  // some route goes out through it
};

// The machine's state from its interfaces: reachable through the first interface other than
// loopback that is up, has an address and a route. Mobile-data interfaces (wwan, ppp, rmnet,
// ccmni, usb modems) count as the carrier's network; everything else as a local network.
NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces);

// The interfaces of this machine (getifaddrs and the kernel's routing tables).
std::vector<NetworkInterface> networkInterfaces();

// The device's own state: its interfaces on the desktop, the browser's word in the browser.
NetworkReachability deviceReachability();

// The device's state, unless `forced` (the "reachability" setting) names one; an unknown
// forced value is logged once and the device's state is used.
NetworkReachability currentReachability(std::string_view forced = {});

}  // namespace platform
