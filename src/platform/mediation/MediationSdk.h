#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::mediation {

// What the network says about a failed load or show: only ever written to the log.
struct AdError {
    int code = 0;
    std::string description;
};

// The network's description of a rewarded video's reward: only ever written to the log.
struct Placement {
    std::string name = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom, Top };

std::string describe(const AdError& error);
std::string describe(const Placement& placement);

// A list of handlers called in the order they subscribed. A handler may subscribe or
// unsubscribe others while it runs: the call goes to the handlers there were when it began.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int subscribe(Handler handler) {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void emit(Args... args) const {
        const std::vector<Entry> now = handlers_;
        for (const Entry& e : now) e.handler(args...);
    }
    size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

// Everything the network reports, always on the game's main loop.
struct MediationEvents {
    Event<> interstitialReady;
    Event<AdError> interstitialLoadFailed;
    Event<> interstitialShowSucceeded;
    Event<AdError> interstitialShowFailed;
    Event<> interstitialClicked;
    Event<> interstitialOpened;
    Event<> interstitialClosed;

    Event<> rewardedVideoOpened;
    Event<Placement> rewardedVideoClicked;
    Event<> rewardedVideoClosed;
    Event<bool> rewardedVideoAvailabilityChanged;
    Event<> rewardedVideoStarted;
    Event<> rewardedVideoEnded;
    Event<Placement> rewardedVideoRewarded;
    Event<AdError> rewardedVideoShowFailed;

    Event<> bannerLoaded;
    Event<AdError> bannerLoadFailed;
    Event<> bannerClicked;
    Event<> bannerScreenPresented;
    Event<> bannerScreenDismissed;
    Event<> bannerLeftApplication;
};

// The ad-mediation SDK as the game uses it: interstitials, rewarded videos and a banner. A phone
// build puts the real SDK behind this; the desktop has a house-ad network, tests a scripted one.
class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    MediationEvents& events() { return events_; }

    // After this the calls below work; rewarded videos become available without a load request.
    virtual void init(const std::string& appKey) = 0;
    virtual void shouldTrackNetworkState(bool track) = 0;
    virtual void validateIntegration() = 0;

    virtual bool isInterstitialReady() = 0;
    // Answered later by interstitialReady or interstitialLoadFailed.
    virtual void loadInterstitial() = 0;
    // Answered by opened, show-succeeded or show-failed, and closed.
    virtual void showInterstitial() = 0;

    virtual bool isRewardedVideoAvailable() = 0;
    // Answered by opened, started, rewarded (when watched to the end), ended and closed.
    virtual void showRewardedVideo() = 0;

    // Answered later by bannerLoaded or bannerLoadFailed.
    virtual void loadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void displayBanner() = 0;
    // The banner becomes invisible and stays loaded.
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

    virtual void onApplicationPause(bool paused) = 0;

protected:
    MediationEvents events_;
};

// The SDK the game talks to. Until one is set, a house-ad network with its default options.
MediationSdk& sdk();
// Replaces the SDK (the desktop program, tests); null goes back to the default. Returns the
// previous one.
std::unique_ptr<MediationSdk> setSdk(std::unique_ptr<MediationSdk> sdk);

}  // namespace platform::mediation
