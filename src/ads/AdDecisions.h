#pragma once

#include <optional>
#include <vector>

#include "ads/AdManager.h"
#include "ads/Seams.h"

// What the manager decides on a page report or a player action: a function of its
// configuration (the switches and level lists read from the common document), the page or
// action, the level, the network state, the player's stored flags and the clock. Nothing is
// shown here; the manager applies the decision.

// What a page report reads besides the configuration.
struct PageReportState {
    bool online = false;             // through mobile data or a local network
    bool rated = false;              // the player has rated the game
    bool unlockItemWatched = false;  // a watch-to-unlock item was already watched
    bool menuAdShown = false;        // the menu ad was shown in this run
    bool menuAdReady = false;        // its image has arrived
};

struct PageDecision {
    // The banner's wish and the menu ad's hold on it; unchanged where empty.
    std::optional<bool> showBanner;
    std::optional<bool> forceHideBanner;
    bool openMenuAd = false;
    // The stored count of visits to step, if the page counts them.
    const char* navigationCountKey = nullptr;
    // The pop-ups to open, in order.
    std::vector<PopUpPage> popUps;
};

PageDecision decidePage(const CommonConfig& config, AdManager::PageType page, int level, const PageReportState& state);

struct ActionDecision {
    // The action's interstitial switch is on.
    bool interstitial = false;
    // The launch interstitial is spent for the rest of the run.
    bool launchAdSpent = false;
};

ActionDecision decideAction(const CommonConfig& config, AdManager::Actiontype action);

// Whether an interstitial may show at `now` (game seconds), AdDelay seconds after the last.
bool interstitialDue(float now, float lastShown, int adDelay);

// The pop-ups of the level complete and level fail pages, one rule each.
std::optional<PopUpPage> rateOrSharePopUp(const CommonConfig& config, int level, const PageReportState& state);
std::optional<PopUpPage> levelCompletePopUp(const CommonConfig& config, int level, const PageReportState& state);
std::optional<PopUpPage> levelFailPopUp(const CommonConfig& config, int level, const PageReportState& state);
