#pragma once

#include <functional>
#include <string>

#include <pugixml.hpp>

#include "ads/config/CommonConfig.h"

class AdManager;
namespace engine {
class Random;
}

// What reading the common document sets going at once, where the document says so.
struct CommonConfigActions {
    // The menu ad or all ads are off: the game scene need not wait for a menu ad.
    std::function<void()> openMenuSceneNow;
};

// The configuration as far as the document was read, and what follows from it.
struct CommonConfigReading {
    CommonConfig config;
    // The whole document was read.
    bool complete = false;
    // The reading came past the pop-up lists: the ad rotation starts again from its first entry.
    bool restartAdRotation = false;
    // The promoted games are listed: fetch their images, from the first on.
    bool startImageChain = false;
};

// Reads the "GameData" element of the common configuration document over `current`, row by
// row. A missing mandatory element or attribute, a value that is not a number or list, or a
// list longer than its table stops the reading at that point with one line in the log; what
// was read before stays in the configuration returned. The gift amounts are drawn from
// `random` (the run's source); the log switch takes effect as its row is read.
CommonConfigReading readCommonConfig(const pugi::xml_node& gameData, CommonConfig current,
                                     const CommonConfigActions& actions, engine::Random& random);

// Reads the promotion document's element for `appId` (or else its "common" element) into the
// manager's menu and exit ad links. Returns false, with a line in the log, when the reading
// stopped before its end; then no image is to be fetched.
bool readPromotion(const pugi::xml_node& games, const std::string& appId, AdManager& manager);
