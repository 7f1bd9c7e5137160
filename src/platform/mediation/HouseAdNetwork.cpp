/*
 * Imitates an ad network inside the process: a load is a delay followed by a random draw, and an
 * ad on screen is a state with a start time. Requests queue callbacks through later, and update
 * fires those that are due and also ends a playing video, so nothing loads unless it is called
 * regularly. Interstitial, rewarded video and banner have separate states, which the load
 * callbacks check again because they may have changed during the wait. Times come from now, which
 * stands still during a pause.
 */
#include "platform/mediation/HouseAdNetwork.h"

#include <algorithm>
#include <chrono>

#include "platform/log/Log.h"

namespace platform::mediation {
namespace {

const AdError kNoFill{509, "No fill"};
const AdError kNothingToShow{509, "No ad is ready to show"};

// A steady clock, so changing the device's date does not shift any delay.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(Options options, Clock clock) : clock_(clock ? std::move(clock) : Clock(wallSeconds)) {
    setOptions(options);
}

void HouseAdNetwork::setOptions(Options options) {
    // Takes effect at once for an ad on screen, whose close delay and length are read live, while
    // queued loads keep the due time they have. The random sequence starts over with each call; a
    // seed of 0 asks for a fresh one.
    options_ = options;
    options_.fillRate = std::clamp(options_.fillRate, 0.0, 1.0);
    options_.loadDelay = std::max(options_.loadDelay, 0.0);
    options_.interstitialCloseDelay = std::max(options_.interstitialCloseDelay, 0.0);
    options_.videoSeconds = std::max(options_.videoSeconds, 0.0);
    // The floor keeps an unfilled video from being tried again on every update.
    options_.videoRetryDelay = std::max(options_.videoRetryDelay, 0.1);
    random_.seed(options_.seed ? options_.seed : std::random_device{}());
}

double HouseAdNetwork::now() const { return paused_ ? pausedAt_ : clock_(); }

void HouseAdNetwork::later(double delay, std::function<void()> fire) {
    // The running number breaks ties between callbacks due at the same time.
    pending_.push_back({now() + delay, nextOrder_++, std::move(fire)});
}

// The draw is at least 0 and below 1, so a rate of 0 never fills and a rate of 1 always does.
bool HouseAdNetwork::fills() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.fillRate; }

void HouseAdNetwork::update() {
    if (paused_) return;
    const double t = now();
    if (video_ == Video::Playing && t - videoStartedAt_ >= options_.videoSeconds) {
        // Set before the events go out, so handlers see the finished state and the reward is given
        // once per showing.
        video_ = Video::Finished;
        events_.rewardedVideoRewarded.emit(Placement{});
        events_.rewardedVideoEnded.emit();
    }
    // Events fire in the order they were made due; one that schedules another runs it next time.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > t) return false;
        due.push_back(std::move(p));
        return true;
    });
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // These callbacks have already left pending_, so they can schedule more without disturbing
    // this loop.
    for (Pending& p : due) p.fire();
}

void HouseAdNetwork::init(const std::string& /*appKey*/) {
    // A second call would start another chain of video fills.
    if (initialised_) return;
    initialised_ = true;
    log::info("house ads: ready (fill rate " + std::to_string(options_.fillRate) + ", load delay " +
              std::to_string(options_.loadDelay) + " s)");
    tryFillVideo(options_.loadDelay);
}

void HouseAdNetwork::shouldTrackNetworkState(bool /*track*/) {}

void HouseAdNetwork::validateIntegration() { log::info("house ads: integration is complete, nothing to validate"); }

void HouseAdNetwork::tryFillVideo(double delay) {
    later(delay, [this] {
        // Ends the chain when a video is already available or on screen; closeRewardedVideo starts
        // a new one.
        if (video_ != Video::Idle || videoAvailable_) return;
        if (fills()) {
            videoAvailable_ = true;
            events_.rewardedVideoAvailabilityChanged.emit(true);
        } else {
            tryFillVideo(options_.videoRetryDelay);
        }
    });
}

void HouseAdNetwork::loadInterstitial() {
    if (interstitial_ == Interstitial::Showing) return;
    // An ad that was Ready is given up here, and showing fails until the new load has filled.
    interstitial_ = Interstitial::Loading;
    later(options_.loadDelay, [this] {
        if (interstitial_ != Interstitial::Loading) return;
        if (fills()) {
            interstitial_ = Interstitial::Ready;
            events_.interstitialReady.emit();
        } else {
            interstitial_ = Interstitial::None;
            events_.interstitialLoadFailed.emit(kNoFill);
        }
    });
}

void HouseAdNetwork::showInterstitial() {
    if (interstitial_ != Interstitial::Ready) {
        // Failure is reported from a later update and not inside this call, as success is, so
        // callers see one order of events.
        later(0.0, [this] { events_.interstitialShowFailed.emit(kNothingToShow); });
        return;
    }
    interstitial_ = Interstitial::Showing;
    interstitialShownAt_ = now();
    ++showCount_;
    later(0.0, [this] {
        events_.interstitialOpened.emit();
        events_.interstitialShowSucceeded.emit();
    });
}

bool HouseAdNetwork::interstitialCanClose() const {
    return interstitialShowing() && now() - interstitialShownAt_ >= options_.interstitialCloseDelay;
}

// With a close delay of 5 s and 2 s shown this gives 3; it stays at 0 once closing is allowed.
double HouseAdNetwork::interstitialCloseIn() const {
    return interstitialShowing() ? std::max(0.0, options_.interstitialCloseDelay - (now() - interstitialShownAt_)) : 0.0;
}

void HouseAdNetwork::clickInterstitial() {
    if (interstitialShowing()) events_.interstitialClicked.emit();
}

void HouseAdNetwork::closeInterstitial() {
    if (!interstitialCanClose()) return;
    interstitial_ = Interstitial::None;
    events_.interstitialClosed.emit();
}

void HouseAdNetwork::showRewardedVideo() {
    if (!isRewardedVideoAvailable()) {
        later(0.0, [this] { events_.rewardedVideoShowFailed.emit(kNothingToShow); });
        return;
    }
    videoAvailable_ = false;
    video_ = Video::Playing;
    videoStartedAt_ = now();
    ++showCount_;
    // Sent within the call, unlike the opened and started events, which wait for an update.
    events_.rewardedVideoAvailabilityChanged.emit(false);
    later(0.0, [this] {
        events_.rewardedVideoOpened.emit();
        events_.rewardedVideoStarted.emit();
    });
}

double HouseAdNetwork::videoElapsed() const {
    if (video_ == Video::Idle) return 0.0;
    // The cap holds the value at the full length while a finished video waits to be closed.
    return std::min(now() - videoStartedAt_, options_.videoSeconds);
}

double HouseAdNetwork::videoSecondsLeft() const {
    return video_ == Video::Playing ? std::max(0.0, options_.videoSeconds - videoElapsed()) : 0.0;
}

void HouseAdNetwork::clickRewardedVideo() {
    if (videoShowing()) events_.rewardedVideoClicked.emit(Placement{});
}

void HouseAdNetwork::closeRewardedVideo() {
    if (!videoShowing()) return;
    // If the video was still Playing, going to Idle keeps update from giving the reward.
    video_ = Video::Idle;
    events_.rewardedVideoClosed.emit();
    tryFillVideo(options_.loadDelay);
}

void HouseAdNetwork::loadBanner(BannerSize /*size*/, BannerPosition /*position*/) {
    if (banner_ == Banner::Loading) return;
    banner_ = Banner::Loading;
    // Each load and each destroy takes a new number, so an old callback can tell it is out of
    // date. Counting from 0, load, destroy, load gives 1, 2, 3, and the callback holding 1 does
    // nothing.
    const uint64_t generation = ++bannerGeneration_;
    later(options_.loadDelay, [this, generation] {
        if (generation != bannerGeneration_ || banner_ != Banner::Loading) return;
        if (fills()) {
            banner_ = Banner::Loaded;
            events_.bannerLoaded.emit();
        } else {
            banner_ = Banner::None;
            events_.bannerLoadFailed.emit(kNoFill);
        }
    });
}

// Visibility is kept apart from loading, so it can be set before a banner has arrived.
void HouseAdNetwork::displayBanner() { bannerVisible_ = true; }
void HouseAdNetwork::hideBanner() { bannerVisible_ = false; }

void HouseAdNetwork::destroyBanner() {
    banner_ = Banner::None;
    bannerVisible_ = false;
    ++bannerGeneration_;
}

void HouseAdNetwork::clickBanner() {
    if (bannerVisible()) events_.bannerClicked.emit();
}

// Repeated calls with the same value are ignored, so the start of a pause is not overwritten. The
// gap is measured with clock_, as now would still return pausedAt_. Paused at 100 and resumed at
// 160, a callback due at 103 moves to 163 and still has its 3 s to wait.
void HouseAdNetwork::onApplicationPause(bool paused) {
    if (paused == paused_) return;
    if (paused) {
        pausedAt_ = clock_();
        paused_ = true;
        return;
    }
    // Time stands still while paused: everything waiting moves on by the pause.
    const double gap = clock_() - pausedAt_;
    paused_ = false;
    for (Pending& p : pending_) p.due += gap;
    interstitialShownAt_ += gap;
    videoStartedAt_ += gap;
}

}  // namespace platform::mediation
