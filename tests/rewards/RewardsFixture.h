#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "platform/clock/WallClock.h"
#include "platform/url/UrlOpener.h"
#include "support/TestWorld.h"

namespace testing_support {

// Keeps a manager's stand-in video from ending by itself, where it has one: the test ends each
// video with the result it wants.
template <class Manager>
void holdVideos(Manager& manager) {
    if constexpr (requires { manager.SimulatedVideoSeconds; }) manager.SimulatedVideoSeconds = 1e6f;
}

// Links the game would open, written down instead. It serves an opener whose `open` is the
// hook and one whose `open` checks the link and hands it to `launch`, so neither is marked as
// an override.
class RecordingUrlOpener final : public platform::UrlOpener {
public:
    explicit RecordingUrlOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool open(const std::string& url) { return platform::isOpenableLink(url) && launch(url); }
    bool launch(const std::string& url) {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& opened_;
};

// A settable wall clock for the time a test lives, starting at a fixed moment in UTC, or, inside
// another override, where that one's clock stands.
class ClockOverride {
public:
    // 2026-06-01 12:00:00 UTC.
    static constexpr int64_t kStartUnixSeconds = 1'780'315'200;

    ClockOverride();
    ~ClockOverride();
    platform::SettableWallClock& clock() { return *clock_; }

private:
    platform::SettableWallClock* clock_;
    std::unique_ptr<platform::WallClock> previous_;
    static int active_;
};

// A small scene with the reward hook, the reward clock and the pages named, over the shipped
// assets, and a manager whose rewarded videos the test ends by hand.
class RewardsFixture {
public:
    // `pages`: include lines of page files, e.g. "scenes/game/CoinsAddedPopUp.json".
    explicit RewardsFixture(const std::vector<std::string>& pages, platform::KeyValueStore* store = nullptr,
                            const std::string& rewardComponents = R"({"type": "CallbacksController"},
                                                                    {"type": "DateController"})");
    ~RewardsFixture();

    TestWorld& world() { return *world_; }
    AdManager& manager() { return *AdManager::instance; }
    platform::SettableWallClock& clock() { return clock_.clock(); }
    const std::vector<std::string>& openedLinks() const { return opened_; }
    int coins() const;

    // Ends the rewarded video now asked for: the page's handler gets `rewarded`. False when no
    // video was asked for.
    bool endVideo(bool rewarded);
    // True while a page asked for a video and has no result yet.
    bool videoPending() const;

private:
    ClockOverride clock_;
    TempDir dir_;
    std::unique_ptr<TestWorld> world_;
    std::vector<std::string> opened_;
    std::unique_ptr<platform::UrlOpener> previousOpener_;
};

}  // namespace testing_support
