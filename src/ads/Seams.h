#pragma once

#include <string>
#include <string_view>

#include "ads/RewardTypes.h"
#include "engine/core/Seam.h"

// What the manager asks of the layers above it, which it does not know: the pages' layer and
// the rewards provide these at start-up (engine::Seam<...>::provide), and the manager calls them
// through engine::Seam<...>::get().

// The pop-ups the manager opens after a page report.
enum class PopUpPage { RatePage, SharePage, GiftBoxPopUp, WatchToUnlockPopUp };
// The page's class name, as the logs give it.
std::string_view toString(PopUpPage page);

class FrameworkPages {
public:
    virtual ~FrameworkPages() = default;
    // Opens the pop-up; false when the loaded scenes have none.
    virtual bool OpenPopUp(PopUpPage page) = 0;
    // A short message over whatever shows; nothing when there is no toast.
    virtual void ShowToast(const std::string& message) = 0;
    virtual void ShowSocialBtns() = 0;
    virtual void HideSocialBtns() = 0;
    // Hands the game's link to the share sheet; false when there is no share handler.
    virtual bool ShareGameLink() = 0;
    // Whether the main menu is up (the timed reward pages open only over it).
    virtual bool MenuShowing() const = 0;
};

class RewardCredit {
public:
    virtual ~RewardCredit() = default;
    // Credits coins, with the coins pop-up where the scene has one.
    virtual void AddCoins(int coins, RewardDescType why, RewardType type) = 0;
    // The result of a rewarded video that no handler of its own waited for; false when nothing
    // takes it.
    virtual bool VideoRewardCallback(bool isRewarded) = 0;
};
