#pragma once

#include <functional>
#include <string>

#include <pugixml.hpp>

class AdManager;
namespace engine {
class Random;
}

// What reading the common document sets going besides the manager's values.
struct CommonConfigActions {
    // The menu ad or all ads are off: the game scene need not wait for a menu ad.
    std::function<void()> openMenuSceneNow;
    // The promoted games are listed: fetch their images, from the first on.
    std::function<void()> startImageChain;
};

// Reads the "GameData" element of the common configuration document into the manager, row by
// row, each value taking effect as it is read. A missing mandatory element or attribute, a
// value that is not a number or list, or a list longer than its table stops the reading at
// that point with one line in the log; what was applied before stays. Returns false then. The
// gift amounts are drawn from `random` (the run's source).
bool readCommonConfig(const pugi::xml_node& gameData, AdManager& manager, const CommonConfigActions& actions,
                      engine::Random& random);

// Reads the promotion document's element for `appId` (or else its "common" element) into the
// manager's menu and exit ad links. Returns false, with a line in the log, when the reading
// stopped before its end; then no image is to be fetched.
bool readPromotion(const pugi::xml_node& games, const std::string& appId, AdManager& manager);
