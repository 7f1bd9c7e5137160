#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "support/WatchedPopUps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/TestWorld.h"

namespace ads_testing {

using Kind = platform::mediation::ScriptedNetwork::Kind;

// The manager, the bridge and the cross-promotion pages in a small start-up scene (no menu, no
// levels), on the scripted ad network. The game scene it loads after 3 s is an empty one.
class AdsWorld {
public:
    AdsWorld() {
        world = std::make_unique<testing_support::TestWorld>(std::filesystem::path(PINFLOW_TEST_FIXTURES) / "ads");
        world->engine().scenes().setBuildList({"scenes/AdsOnly.json", "scenes/Level.json"});
    }
    // Loads the start-up scene and runs its first frame.
    void boot() {
        world->engine().scenes().loadSceneNow(0);
        world->frames(1);
        watching = std::make_unique<testing_support::WatchedPopUps>(popUps);
    }
    // Boots and waits until the game scene has loaded.
    void bootIntoGame() {
        boot();
        for (int i = 0; i < 400 && world->engine().scenes().activeScene()->buildIndex() != 1; ++i) world->frames(1);
    }
    AdManager& manager() { return *AdManager::instance; }
    AdController& bridge() { return *AdController::Instance; }
    platform::mediation::ScriptedNetwork& sdk() { return world->sdk(); }
    double now() { return world->engine().clock().time(); }
    // Runs frames until the game clock reaches `t` seconds.
    void runTo(double t) {
        while (now() + 1e-9 < t) world->frames(1);
    }

    testing_support::LogCapture log;
    testing_support::LinkCapture links;
    std::unique_ptr<testing_support::TestWorld> world;
    std::vector<std::string> popUps;
    // The pop-ups the manager opens are noted in `popUps` instead, once the world has booted.
    std::unique_ptr<testing_support::WatchedPopUps> watching;
};

}  // namespace ads_testing
