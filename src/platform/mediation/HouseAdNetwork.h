#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/mediation/MediationSdk.h"

namespace platform::mediation {

struct HouseAdOptions {
    // Share of loads that fill (0 never, 1 always); the rest fail with "No fill".
    double fillRate = 1.0;
    // Seconds a load takes before it fills or fails.
    double loadDelay = 1.0;
    // Seconds before an interstitial can be closed.
    double interstitialCloseDelay = 3.0;
    // Seconds a rewarded video plays before it pays.
    double videoSeconds = 15.0;
    // Seconds before a rewarded video that did not fill is tried again.
    double videoRetryDelay = 10.0;
    uint32_t seed = 0;  // 0: a random seed
};

// The ads a game shows of its own and its maker's games when no paid network fills: a full-screen
// interstitial, a rewarded video that plays for a fixed time with a countdown, and a bottom
// banner. It decides fills and keeps time; what it shows is drawn by whoever calls update() each
// frame and asks it what is on screen (the game's overlay). Events are delivered from update(),
// never from inside a call, as a real network delivers them on a later turn of the main loop.
class HouseAdNetwork final : public MediationSdk {
public:
    using Options = HouseAdOptions;
    // Seconds on some steady clock; the wall clock unless told otherwise.
    using Clock = std::function<double()>;

    explicit HouseAdNetwork(Options options = {}, Clock clock = {});

    const Options& options() const { return options_; }
    // New options apply to what starts after the call.
    void setOptions(Options options);

    void init(const std::string& appKey) override;
    void shouldTrackNetworkState(bool track) override;
    void validateIntegration() override;
    bool isInterstitialReady() override { return interstitial_ == Interstitial::Ready; }
    void loadInterstitial() override;
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override { return videoAvailable_ && video_ == Video::Idle; }
    void showRewardedVideo() override;
    void loadBanner(BannerSize size, BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    void onApplicationPause(bool paused) override;

    // Delivers the events that are due. Call it once per frame.
    void update();

    // What is on screen, for the overlay that draws it.
    bool interstitialShowing() const { return interstitial_ == Interstitial::Showing; }
    bool interstitialCanClose() const;
    // Seconds until the interstitial can be closed.
    double interstitialCloseIn() const;
    bool videoShowing() const { return video_ == Video::Playing || video_ == Video::Finished; }
    bool videoFinished() const { return video_ == Video::Finished; }
    // Seconds the video has played (frozen while the application is paused).
    double videoElapsed() const;
    double videoSecondsLeft() const;
    bool bannerVisible() const { return banner_ == Banner::Loaded && bannerVisible_; }
    // Counts every ad shown, so the overlay can rotate its pictures.
    int showCount() const { return showCount_; }
    double now() const;

    // What the player does.
    void clickInterstitial();
    void closeInterstitial();  // ignored until interstitialCanClose()
    void clickRewardedVideo();
    // Before the end the video pays nothing; after it, the reward has already been given.
    void closeRewardedVideo();
    void clickBanner();

private:
    enum class Interstitial { None, Loading, Ready, Showing };
    enum class Video { Idle, Playing, Finished };
    enum class Banner { None, Loading, Loaded };

    void later(double delay, std::function<void()> fire);
    bool fills();
    void tryFillVideo(double delay);

    Options options_;
    Clock clock_;
    std::mt19937 random_;
    bool initialised_ = false;
    Interstitial interstitial_ = Interstitial::None;
    double interstitialShownAt_ = 0.0;
    Video video_ = Video::Idle;
    bool videoAvailable_ = false;
    double videoStartedAt_ = 0.0;
    Banner banner_ = Banner::None;
    bool bannerVisible_ = false;
    int showCount_ = 0;
    bool paused_ = false;
    double pausedAt_ = 0.0;

    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> fire;
    };
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    // Loads outstanding are dropped when the banner is destroyed.
    uint64_t bannerGeneration_ = 0;
};

}  // namespace platform::mediation
