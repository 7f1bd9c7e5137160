/*
 * Derives the reachability from the setting of that name: an unset or unknown value counts as the
 * local network, and an unknown one is also logged as an error.
 */
#include "ads/Reachability.h"

#include "engine/core/Engine.h"
#include "platform/log/Log.h"

NetworkReachability currentReachability() {
    const std::string forced = engine::Engine::current().settings().get("reachability");
    if (forced == "none") return NetworkReachability::NotReachable;
    if (forced == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (!forced.empty() && forced != "local")
        platform::log::error("setting reachability='" + forced + "' is not none, carrier or local; taken as local");
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}
