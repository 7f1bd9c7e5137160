// The manager's start-up: count the start, show the loading screen, wait, load the game scene.

#include <cstdio>
#include <cstdlib>

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/url/UrlOpener.h"

namespace {

constexpr int kGameSceneIndex = 1;
constexpr const char* kCommonConfigPath = "/ads2018/allcomman.xml";

// A fraction the way the log has always shown it: "0", "0.45", "1".
// The fewest digits that read back as the same float (what std::to_chars writes, which the
// browser build's standard library lacks for floats).
std::string formatFraction(float value) {
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}


// A host setting without the slash a person may end it with ("http://host/"), since the
// paths that follow begin with their own.
std::string hostSetting(const platform::Settings& settings, std::string_view key) {
    std::string host = settings.get(key);
    while (host.ends_with('/')) host.pop_back();
    return host;
}

}  // namespace

const char* AdManager::PromotionPath(GameCategory category) {
    switch (category) {
        case GameCategory::Driving: return "/PromotionXmls/Driving.xml";
        case GameCategory::Simulation: return "/PromotionXmls/Simulation.xml";
        case GameCategory::Action: return "/PromotionXmls/Action.xml";
        case GameCategory::Racing: return "/PromotionXmls/Racing.xml";
        case GameCategory::Casual: return "/PromotionXmls/Casual.xml";
        case GameCategory::Tapping: return "/PromotionXmls/Tapping.xml";
        case GameCategory::Match3: return "/PromotionXmls/Match3.xml";
        case GameCategory::Other: return "/PromotionXmls/Other.xml";
    }
    return nullptr;
}

void AdManager::onCreate() {
    platform::log::setEnabled(IsDebugOn == 1);
    instance = this;
    // The first interstitial of the run is never held back by the interval.
    LastAdShownTime = -static_cast<float>(AdDelay);
    const platform::Settings& settings = engine::Engine::current().settings();
    if (const char* path = PromotionPath(Game_Category)) MenuAdUrl = hostSetting(settings, "promotion_endpoint") + path;
    if (settings.has("config_host")) AllCommonUrl = hostSetting(settings, "config_host") + kCommonConfigPath;
    InitValues();
}

void AdManager::InitValues() {
    IsMenuAdShown = false;
    GiftPopInLevels.clear();
    WatchToUnlockPopList_LC.clear();
    WatchToUnlockPopList_LF.clear();
    engine::setActive(Upgrades_N_Camera, false);
}

void AdManager::onEnable() {
    sceneLoadedSubscription_ = engine::Engine::current().scenes().subscribeSceneLoaded(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    platform::setLinkFailureHandler([this](const std::string& address) { ShowLinkToOpenByHand(address); });
}

void AdManager::onDisable() {
    platform::setLinkFailureHandler(nullptr);
    engine::Engine::current().scenes().unsubscribeSceneLoaded(sceneLoadedSubscription_);
    sceneLoadedSubscription_ = 0;
}

void AdManager::onStart() {
    platform::log::error("AdManager Start");
    IsFirstTime = true;
    engine::setActive(Loading, true);
    engine::setActive(ParticlesCamera, false);
    LoadFirstScene();
    // No banner until the game scene has loaded.
    IsForceHideBannerAd = true;
    // One store step, so two games started on one data folder both count.
    SessionCount = engine::prefs::store().addInt("SessionCount", 1, 0) - 1;
    gameObject().setName("AdManager");
    SetInitialAdIndex();
}

void AdManager::LoadFirstScene() {
    platform::log::error("LoadFirstscene");
    engine::setActive(Loading, false);
    if (IsMenuLoaded) return;
    engine::setActive(Loading, true);
    startSequence(OpenMenuScene(MenuAdTexture ? 0.0f : 3.0f, false));
}

engine::Sequence AdManager::OpenMenuScene(float waitTime, bool /*IsFromXml*/) {
    platform::log::error("openmenuscene");
    co_await engine::WaitSeconds(waitTime);
    // Several of these may wait at once; the first one here loads the game scene.
    if (IsMenuLoaded) co_return;
    cancelInvoke("OpenMenuScene");
    startSequence(LoadScene());
    IsMenuLoaded = true;
}

engine::Sequence AdManager::LoadScene() {
    co_await engine::NextFrame();
    auto load = engine::Engine::current().scenes().loadSceneAsync(kGameSceneIndex);
    platform::log::info("Pro :" + formatFraction(load->progress()));
    while (!load->isDone()) {
        const float progress = load->progress();
        if (LoadingTxt) LoadingTxt->text = "Loading " + std::to_string(static_cast<int>(progress * 100.0f)) + "%";
        if (LoadingBar) LoadingBar->fillAmount = progress;
        co_await engine::NextFrame();
    }
}

void AdManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    if (scene.buildIndex() != kGameSceneIndex) return;
    engine::setActive(Loading, false);
    IsForceHideBannerAd = false;
    RunActions(Actiontype::Launch_Ad, 1, 0);
}

void AdManager::EnableParticlesCamera() { engine::setActive(ParticlesCamera, true); }
void AdManager::DisableParticlesCamera() { engine::setActive(ParticlesCamera, false); }
