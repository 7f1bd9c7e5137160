/*
 * Records incoming calls as strings and raises events only on request, so no call made here
 * answers itself. Calls go through note() into one list that count() searches, while emit() runs
 * the handlers subscribed on the inherited events_ before it returns. Emitting changes neither the
 * list nor the readiness flags, so a test that wants both to agree sets the flags itself.
 */
#include "platform/mediation/ScriptedNetwork.h"

#include <algorithm>

namespace platform::mediation {
namespace {

const AdError kScriptedError{1, "scripted failure"};

}  // namespace

// Compares whole strings, so a noted argument is part of the name: after a bottom banner load,
// "loadBanner(bottom)" counts 1 and "loadBanner" counts 0.
size_t ScriptedNetwork::count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call));
}

// The key is kept apart from the call list, so the entry is "init" whatever key was passed; a
// second call overwrites the key.
void ScriptedNetwork::init(const std::string& appKey) {
    appKey_ = appKey;
    note("init");
}

void ScriptedNetwork::shouldTrackNetworkState(bool track) {
    note(track ? "shouldTrackNetworkState(true)" : "shouldTrackNetworkState(false)");
}

// Asking is recorded as well, so polling adds an entry each time and shows up in calls().
bool ScriptedNetwork::isInterstitialReady() {
    note("isInterstitialReady");
    return interstitialReady;
}

bool ScriptedNetwork::isRewardedVideoAvailable() {
    note("isRewardedVideoAvailable");
    return rewardedVideoAvailable;
}

void ScriptedNetwork::loadBanner(BannerSize /*size*/, BannerPosition position) {
    note(position == BannerPosition::Bottom ? "loadBanner(bottom)" : "loadBanner(top)");
}

void ScriptedNetwork::onApplicationPause(bool paused) {
    note(paused ? "onApplicationPause(true)" : "onApplicationPause(false)");
}

// Each event reaches all its handlers before the next is emitted, so calls a handler makes on this
// network in answer to the first are recorded before the second goes out.
void ScriptedNetwork::emit(std::initializer_list<Kind> kinds) {
    for (Kind kind : kinds) emit(kind);
}

void ScriptedNetwork::emit(Kind kind) {
    MediationEvents& e = events_;
    switch (kind) {
        case Kind::InterstitialReady: e.interstitialReady.emit(); break;
        case Kind::InterstitialLoadFailed: e.interstitialLoadFailed.emit(kScriptedError); break;
        case Kind::InterstitialShowSucceeded: e.interstitialShowSucceeded.emit(); break;
        case Kind::InterstitialShowFailed: e.interstitialShowFailed.emit(kScriptedError); break;
        case Kind::InterstitialClicked: e.interstitialClicked.emit(); break;
        case Kind::InterstitialOpened: e.interstitialOpened.emit(); break;
        case Kind::InterstitialClosed: e.interstitialClosed.emit(); break;
        case Kind::RewardedVideoOpened: e.rewardedVideoOpened.emit(); break;
        case Kind::RewardedVideoClicked: e.rewardedVideoClicked.emit(Placement{}); break;
        case Kind::RewardedVideoClosed: e.rewardedVideoClosed.emit(); break;
        case Kind::RewardedVideoAvailable: e.rewardedVideoAvailabilityChanged.emit(true); break;
        case Kind::RewardedVideoUnavailable: e.rewardedVideoAvailabilityChanged.emit(false); break;
        case Kind::RewardedVideoStarted: e.rewardedVideoStarted.emit(); break;
        case Kind::RewardedVideoEnded: e.rewardedVideoEnded.emit(); break;
        case Kind::RewardedVideoRewarded: e.rewardedVideoRewarded.emit(Placement{}); break;
        case Kind::RewardedVideoShowFailed: e.rewardedVideoShowFailed.emit(kScriptedError); break;
        case Kind::BannerLoaded: e.bannerLoaded.emit(); break;
        case Kind::BannerLoadFailed: e.bannerLoadFailed.emit(kScriptedError); break;
        case Kind::BannerClicked: e.bannerClicked.emit(); break;
        case Kind::BannerScreenPresented: e.bannerScreenPresented.emit(); break;
        case Kind::BannerScreenDismissed: e.bannerScreenDismissed.emit(); break;
        case Kind::BannerLeftApplication: e.bannerLeftApplication.emit(); break;
    }
}

}  // namespace platform::mediation
