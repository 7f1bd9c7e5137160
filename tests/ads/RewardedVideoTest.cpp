/*
 * Plays scripted ad events against the ads manager and checks what a caller's reward handler
 * hears. Each test boots the world, asks for a video with ShowRewardVideoWithCallback and then
 * emits SDK events by hand, so the order of reward and close is the test's own choice. The close
 * is what delivers the result: true if a reward came earlier in that show, false if not. The
 * handler waits in RewardSuccessEvent until it has been called and has returned, and the later
 * tests look at what that means for repeated, missing, nested and failing calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <stdexcept>

#include "ads/AdsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/ToastHandler.h"

namespace {

using ads_testing::AdsWorld;
using ads_testing::Kind;
using testing::ElementsAre;

// The results are a list, not one bool, so a handler called twice or not at all fails as clearly
// as one given the wrong value.
struct VideoCase {
    const char* name;
    std::vector<Kind> events;
    std::vector<bool> results;
};

// The case's own words name it in the test list.
void PrintTo(const VideoCase& f, std::ostream* os) {
    // The cast matters: std::isalnum is undefined for a negative char.
    for (const char* c = f.name; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class RewardedVideoResultTest : public testing::TestWithParam<VideoCase>, public AdsWorld {};

// In RewardAfterTheClose the close has already reported false, so the reward behind it must add no
// second entry and the list stays {false}.
TEST_P(RewardedVideoResultTest, TheHandlerHearsOnceWhetherTheRewardCameBeforeTheClose) {
    boot();
    sdk().rewardedVideoAvailable = true;
    std::vector<bool> results;
    manager().ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
    EXPECT_EQ(sdk().count("showRewardedVideo"), 1u);
    for (Kind kind : GetParam().events) sdk().emit(kind);
    EXPECT_EQ(results, GetParam().results);
    // The stored handler is gone once it has been heard, so later events cannot reach it.
    EXPECT_FALSE(manager().RewardSuccessEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Events, RewardedVideoResultTest,
    testing::Values(
        VideoCase{"WatchedToTheEnd",
                  {Kind::RewardedVideoOpened, Kind::RewardedVideoStarted, Kind::RewardedVideoRewarded,
                   Kind::RewardedVideoEnded, Kind::RewardedVideoClosed},
                  {true}},
        VideoCase{"ClosedEarly", {Kind::RewardedVideoOpened, Kind::RewardedVideoStarted, Kind::RewardedVideoClosed}, {false}},
        VideoCase{"RewardAfterTheClose", {Kind::RewardedVideoOpened, Kind::RewardedVideoClosed, Kind::RewardedVideoRewarded},
                  {false}}),
    [](const testing::TestParamInfo<VideoCase>& row) { return std::string(row.param.name); });

class RewardedVideoTest : public testing::Test, public AdsWorld {
protected:
    // Gives an empty string both when the toast object is missing and when it is inactive, so the
    // handler's text is read only while the toast is showing.
    std::string toastText() {
        engine::GameObject* toast = world->engine().find("AdManager/Pages/Toast");
        if (!toast || !toast->activeSelf()) return "";
        return ToastHandler::Instance->ToastTxt->text;
    }
};

// Were the late reward remembered, the second show, closed without a reward, would report true;
// the expected list is false, false.
TEST_F(RewardedVideoTest, ALateRewardCountsForNoVideoAndTheNextShowStartsClean) {
    boot();
    sdk().rewardedVideoAvailable = true;
    std::vector<bool> results;
    const auto record = [&](bool rewarded) { results.push_back(rewarded); };
    manager().ShowRewardVideoWithCallback(record);
    sdk().emit({Kind::RewardedVideoClosed, Kind::RewardedVideoRewarded});
    manager().ShowRewardVideoWithCallback(record);
    sdk().emit({Kind::RewardedVideoOpened, Kind::RewardedVideoClosed});
    EXPECT_THAT(results, ElementsAre(false, false));
}

// With no video the SDK is not asked to show anything, yet the handler stays stored. The next
// request overwrites it, which is why the first counter ends at 0 and the second at 1.
TEST_F(RewardedVideoTest, WithNoVideoTheToastShowsAndTheHandlerWaitsUnheardUntilReplaced) {
    boot();
    int firstCalls = 0, secondCalls = 0;
    manager().ShowRewardVideoWithCallback([&](bool) { ++firstCalls; });
    EXPECT_EQ(sdk().count("showRewardedVideo"), 0u);
    EXPECT_EQ(toastText(), "Video ad not available please check later");
    EXPECT_TRUE(log.contains("------- Admob Reward not ready try for other Reward"));
    EXPECT_TRUE(manager().RewardSuccessEvent);
    EXPECT_EQ(bridge().CurrentRewardAdType_Show, AdController::AdType::Mediation);

    sdk().rewardedVideoAvailable = true;
    manager().ShowRewardVideoWithCallback([&](bool) { ++secondCalls; });
    sdk().emit({Kind::RewardedVideoRewarded, Kind::RewardedVideoClosed});
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_TRUE(log.contains("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList=1"));
    EXPECT_TRUE(log.contains("-------- Reward callback Show Admob reward based video"));
}

// The inner request stores its handler while the outer one is still running; the clear that
// follows the outer call then wipes it. The SDK has been asked for two videos by then, but the
// second result finds no handler.
TEST_F(RewardedVideoTest, AVideoAskedForInsideAHandlerLosesItsHandlerToTheClear) {
    boot();
    sdk().rewardedVideoAvailable = true;
    int secondCalls = 0;
    manager().ShowRewardVideoWithCallback([&](bool) {
        manager().ShowRewardVideoWithCallback([&](bool) { ++secondCalls; });
    });
    sdk().emit(Kind::RewardedVideoClosed);
    EXPECT_FALSE(manager().RewardSuccessEvent);
    EXPECT_EQ(sdk().count("showRewardedVideo"), 2u);
    // The second video's result has no handler left: it goes to the callbacks controller.
    sdk().emit({Kind::RewardedVideoRewarded, Kind::RewardedVideoClosed});
    EXPECT_EQ(secondCalls, 0);
    EXPECT_TRUE(log.contains("no CallbacksController: the result of a video without a handler is dropped"));
}

// The exception leaves before the clear is reached, so the handler is still stored after the
// bridge has caught and logged it.
TEST_F(RewardedVideoTest, AHandlerThatFailsIsLoggedByTheBridgeAndStaysStored) {
    boot();
    sdk().rewardedVideoAvailable = true;
    manager().ShowRewardVideoWithCallback([](bool) { throw std::runtime_error("no coins today"); });
    sdk().emit({Kind::RewardedVideoRewarded, Kind::RewardedVideoClosed});
    EXPECT_TRUE(log.contains("------- Admob Exception e=no coins today"));
    EXPECT_TRUE(manager().RewardSuccessEvent);
}

}  // namespace
