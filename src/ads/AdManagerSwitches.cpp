// The network test the documents and pop-ups share.

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "platform/reachability/Reachability.h"

bool AdManager::isWifi_OR_Data_Availble() const {
    const std::string forced =
        engine::Engine::exists() ? engine::Engine::current().settings().get("reachability") : std::string();
    return platform::currentReachability(forced) != platform::NetworkReachability::NotReachable;
}
