/*
 * Checks how a list of network interfaces is turned into one reachability state, first with
 * made-up interfaces, then with a forced setting and the machine's own list.
 */
#include <gtest/gtest.h>

#include "platform/reachability/Reachability.h"

namespace {

using platform::NetworkInterface;
using platform::NetworkReachability;

// An interface counts only if it is up, has an address and a route, and is not loopback. The
// ethernet and modem entries differ in nothing but their names, so the name decides between local
// network and carrier.
TEST(Reachability, TheFirstUsableInterfaceOtherThanLoopbackDecides) {
    const NetworkInterface loopback{"lo", true, true, true, true};
    const NetworkInterface ethernet{"eth0", true, false, true, true};
    const NetworkInterface modem{"wwan0", true, false, true, true};
    NetworkInterface down = ethernet;
    down.up = false;
    NetworkInterface unrouted = ethernet;
    unrouted.hasRoute = false;
    NetworkInterface noAddress = ethernet;
    noAddress.hasAddress = false;

    const struct {
        const char* name;
        std::vector<NetworkInterface> interfaces;
        NetworkReachability expected;
    } cases[] = {
        {"nothing", {}, NetworkReachability::NotReachable},
        {"loopback only", {loopback}, NetworkReachability::NotReachable},
        {"ethernet", {loopback, ethernet}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"mobile modem", {loopback, modem}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"down", {loopback, down}, NetworkReachability::NotReachable},
        {"no route", {unrouted}, NetworkReachability::NotReachable},
        {"no address", {noAddress}, NetworkReachability::NotReachable},
        {"unusable ethernet, then a modem", {unrouted, modem}, NetworkReachability::ReachableViaCarrierDataNetwork},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::reachabilityOf(c.interfaces), c.expected) << c.name;
}

// Since wifi is not a known setting, the result must equal what the machine's own interfaces give.
// That value is computed here, so the test does not assume any particular network.
TEST(Reachability, TheSettingForcesEachStateAndAnUnknownValueFallsBackToTheMachine) {
    EXPECT_EQ(platform::currentReachability("none"), NetworkReachability::NotReachable);
    EXPECT_EQ(platform::currentReachability("carrier"), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(platform::currentReachability("local"), NetworkReachability::ReachableViaLocalAreaNetwork);
    const NetworkReachability machine = platform::reachabilityOf(platform::networkInterfaces());
    EXPECT_EQ(platform::currentReachability("wifi"), machine);
    EXPECT_EQ(platform::currentReachability(""), machine);
}

TEST(Reachability, TheMachinesLoopbackIsSeenAsLoopback) {
    bool seen = false;
    for (const NetworkInterface& i : platform::networkInterfaces()) {
        // Relies on the Linux name of the loopback interface; the flag at the end fails the test
        // if no such interface is listed.
        if (i.name != "lo") continue;
        seen = true;
        EXPECT_TRUE(i.loopback);
    }
    EXPECT_TRUE(seen);
}

}  // namespace
