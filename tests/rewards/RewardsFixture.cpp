/*
 * Puts a settable clock, a small generated scene and a recording link opener in place for a test,
 * and restores the previous clock and opener afterwards. The fixture writes the scene to a
 * temporary directory, loads it, adds the ad manager and runs one frame. A requested video then
 * stays pending in the manager's callback until endVideo delivers a result.
 */
#include "rewards/RewardsFixture.h"

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"

namespace testing_support {

int ClockOverride::active_ = 0;

ClockOverride::ClockOverride() {
    // With one override alive and advanced by an hour, a nested one starts at 13:00 UTC, not
    // 12:00.
    const auto start = active_ > 0 ? platform::wallClock().now()
                                   : std::chrono::system_clock::time_point(std::chrono::seconds(kStartUnixSeconds));
    auto clock = std::make_unique<platform::SettableWallClock>(start);
    clock->setUtcOffset(active_ > 0 ? platform::wallClock().utcOffset(start) : std::chrono::seconds(0));
    clock_ = clock.get();
    previous_ = platform::setWallClock(std::move(clock));
    ++active_;
}

// Overrides must end in reverse order of creation, since each puts back the clock it replaced.
ClockOverride::~ClockOverride() {
    --active_;
    platform::setWallClock(std::move(previous_));
}

RewardsFixture::RewardsFixture(const std::vector<std::string>& pages, platform::KeyValueStore* store,
                               const std::string& rewardComponents) {
    std::string includes;
    // The leading comma follows the Toast entry, so an empty page list still gives valid JSON.
    for (const std::string& page : pages) includes += R"(, {"include": ")" + page + R"("})";
    dir_.write("Fixture.json", R"({"objects": [
        {"name": "Rewards", "components": [)" + rewardComponents + R"(]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"include": "scenes/game/Toast.json", "name": "Toast"})" + includes + R"(]}]})");
    world_ = std::make_unique<TestWorld>(shippedAssets(), store);
    world_->loadScene(dir_.path() / "Fixture.json");
    // The manager of the start-up scene, without the start-up: it loads nothing.
    AdManager& m = world_->engine().createObject("AdManager").addComponent<AdManager>();
    m.IsMenuLoaded = true;
    m.RewardToWatchAnotherVideo = 0;
    holdVideos(m);
    previousOpener_ = platform::setUrlOpener(std::make_unique<RecordingUrlOpener>(opened_));
    world_->frames(1);
}

// The recording opener refers to opened_, so it is replaced before that member is destroyed.
RewardsFixture::~RewardsFixture() { platform::setUrlOpener(std::move(previousOpener_)); }

int RewardsFixture::coins() const { return StaticVariables::StoreCoins(); }

bool RewardsFixture::videoPending() const {
    return AdManager::instance && static_cast<bool>(AdManager::instance->RewardSuccessEvent);
}

bool RewardsFixture::endVideo(bool rewarded) {
    if (!videoPending()) return false;
    RewardVideoCallback handler = std::move(AdManager::instance->RewardSuccessEvent);
    // Cleared before the call, so a further video requested inside the handler stays pending.
    AdManager::instance->RewardSuccessEvent = nullptr;
    handler(rewarded);
    return true;
}

}  // namespace testing_support
