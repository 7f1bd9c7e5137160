#pragma once

// How the device reaches the network.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The device's state; the setting "reachability" (none, carrier or local) overrides it.
NetworkReachability currentReachability();
