/*
 * Builds one run of the game from its command line and takes its process-wide hooks down at the
 * end. The constructor resolves the data folder, loads the settings, checks the scenes with a
 * throwaway engine, then opens the progress store and builds the real engine on it; start loads
 * build index 0. The engine gets the settings and the store by pointer, so the session owns both
 * and outlives their use. The notification scheduler, share plugin, wall clock and SkipFirstMenu
 * are global, which is why the destructor resets them.
 */
#include "session/GameSession.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "ads/AdsModule.h"
#include "session/DesktopSharePlugin.h"
#include "session/EngineSetup.h"
#include "session/SaveFailureWarning.h"
#include "audio/AudioModule.h"
#include "engine/render/RenderModule.h"
#include "boot/BootModule.h"
#include "boot/StaticVariables.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModule.h"
#include "game/effects/EffectsModule.h"
#include "platform/app/DataDirectory.h"
#include "session/PlayerNotice.h"
#include "platform/store/SqliteStore.h"
#include "platform/clock/WallClock.h"
#include "platform/notifications/NotificationScheduler.h"
#include "rewards/RewardsModule.h"
#include "screens/MenuPageHandler.h"
#include "screens/ScreensModule.h"
#include "social/SocialModule.h"

namespace app {

void registerAllComponents() {
    engine::registerRenderComponents();
    engine::ui::registerComponents();
    registerGameAudioComponents();
    engine::registerPhysicsComponents();
    engine::registerAudioComponents();
    registerEffectComponents();
    registerBootComponents();
    registerAdsComponents();
    registerGameComponents();
    registerScreenComponents();
    registerRewardsComponents();
    registerSocialComponents();
}

std::vector<std::filesystem::path> buildList() { return {"scenes/Startup.json", "scenes/Game.json"}; }

std::vector<std::filesystem::path> sampleBuildList() {
    // The start-up scene loads build index 1 when it is done, here the sample menu.
    return {"scenes/Startup.json",           "scenes/sample/MenuSample.json",  "scenes/sample/LevelSelectionSample.json",
            "scenes/sample/UpgradeSample.json", "scenes/sample/InGameSample.json", "scenes/sample/AdsCheckPage.json"};
}

// Doubles as the list of allowed keys: the constructor passes it to loadFile and refuses a --set
// key that is not in it.
const std::map<std::string, std::string>& knownSettings() {
    static const std::map<std::string, std::string> keys = {
        {"promotion_endpoint", "storage endpoint that serves the promotion documents"},
        {"config_host", "host that serves the common configuration document"},
        {"store_web_host", "host of the store's web page for shared links"},
        {"mediation_app_key", "application key of the ad mediation"},
        {"app_id", "application identifier"},
        {"reachability", "none, carrier or local: overrides the network state"},
        {"privacy_policy_url", "web page of the privacy policy"},
        {"youtube_host", "host of the maker's video channel"},
        {"twitter_host", "host of the maker's microblog page"},
        {"facebook_host", "host of the maker's social network page"},
        {"instagram_host", "host of the maker's photo-sharing page"},
        {"house_ads_fill_rate", "share of house-ad loads that fill, 0 to 1 (1)"},
        {"house_ads_load_delay", "seconds a house-ad load takes (1)"},
        {"house_ads_close_delay", "seconds before a house interstitial can be closed (3)"},
        {"house_ads_video_seconds", "seconds a house rewarded video plays (15)"},
        {"record_replays", "1: write a replay of every level played into the data directory"},
    };
    return keys;
}

namespace {
// A function-local static is built on first use, so this works even when called while other
// globals are being initialized. It stays empty until chooseAssetsDir runs.
std::optional<std::filesystem::path>& chosenAssetsDir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
}  // namespace

void chooseAssetsDir(const std::filesystem::path& dir) { chosenAssetsDir() = dir; }

std::filesystem::path defaultAssetsDir() {
    if (chosenAssetsDir()) return *chosenAssetsDir();
    // A variable that is set but empty falls through to the built-in folder.
    if (const char* dir = std::getenv("PINFLOW_ASSETS"); dir && *dir) return dir;
    return PINFLOW_DEFAULT_ASSETS_DIR;
}

int shippedLevelCount() {
    // Levels are assets/levels/level01.json, level02.json, ... with no gaps.
    int count = 0;
    char name[32];
    for (;;) {
        // count + 1 is the next level to look for: with level01 to level03 present, the test for
        // level04 fails and 3 is returned.
        std::snprintf(name, sizeof name, "level%02d.json", count + 1);
        if (!std::filesystem::exists(defaultAssetsDir() / "levels" / name)) return count;
        ++count;
    }
}

GameSession::GameSession(const CommandLine& cl) {
    dataDir_ = cl.dataDir.value_or(platform::defaultDataDirectory());
    const std::filesystem::path& dataDir = dataDir_;
    platform::prepareDataDirectory(dataDir);
    // A settings file named on the command line must be there; the one beside the data is optional.
    std::error_code missing;
    // With the error_code overload a path that cannot be examined gives false instead of a
    // filesystem exception, so it ends in the same SettingsError.
    if (cl.settingsFile && !std::filesystem::exists(*cl.settingsFile, missing))
        throw platform::SettingsError("there is no settings file '" + cl.settingsFile->string() + "' (--settings)");
    settings_.loadFile(cl.settingsFile.value_or(dataDir / "settings.ini"), knownSettings());
    // Comes after loadFile so that a --set value replaces the file's value for the same key.
    for (const auto& [key, value] : cl.settings) {
        if (!knownSettings().contains(key)) throw platform::SettingsError("unknown setting '" + platform::shownInMessage(key) + "'");
        settings_.set(key, value);
    }

    // Scene files name component classes, so these must be registered before checkBuildList reads
    // the scenes.
    registerAllComponents();
    // The scene files are checked with a throwaway store before the player's store is opened.
    engine::Engine::Options options;
    options.assetsDir = cl.assetsDir.value_or(defaultAssetsDir());
    // settings_ is declared before engine_ and so is destroyed after it, which keeps this pointer
    // good for the engine's whole life.
    options.settings = &settings_;
    // --scene wins when --sample is given as well.
    const std::vector<std::filesystem::path> scenes = cl.scene    ? std::vector{*cl.scene}
                                                      : cl.sample ? sampleBuildList()
                                                                  : buildList();
    {
        // The inner scope destroys the check engine first and its in-memory store second.
        // options.store then still points at the dead scratch store until it is set again below,
        // so no engine may be built from options in between.
        platform::SqliteStore scratch(":memory:");
        options.store = &scratch;
        engine::Engine check(options);
        prepareEngine(check);
        check.scenes().setBuildList(scenes);
        check.scenes().checkBuildList();
    }
    auto store = std::make_unique<platform::SqliteStore>(dataDir / "progress.db");
    if (!store->damagedFileKept().empty())
        tellPlayer(std::string(kProgressFileDamaged) + " (the damaged file is kept as '" +
                       store->damagedFileKept().string() + "')",
                   !cl.headless, false);
    store_ = std::move(store);
    // Attached before startAtLevel, so that a failed write of SelectedLevel is reported too.
    warnWhenProgressIsNotSaved(*store_);
    // Needs store_ for the unlocked level, and runs before any scene is loaded so that the scenes
    // find SelectedLevel and SkipFirstMenu already in place.
    if (cl.level) startAtLevel(*cl.level);
    options.store = store_.get();
    engine_ = std::make_unique<engine::Engine>(options);
    // Seeded before the systems are added, so whatever they draw from this generator follows the
    // seed too.
    engine_->random().setSeed(cl.seed);
    prepareEngine(*engine_, !cl.headless);
    engine_->scenes().setBuildList(scenes);
    installNotificationScheduler(cl, dataDir);
    platform::setSharePlugin(makeDesktopSharePlugin());
    if (cl.clockShiftHours) {
        // Fractions of an hour are kept: 1.5 becomes 5400 seconds ahead and -0.5 becomes 1800
        // seconds behind.
        const auto shift = std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::ratio<3600>>(*cl.clockShiftHours));
        platform::setWallClock(std::make_unique<platform::ShiftedWallClock>(shift));
        clockShifted_ = true;
    }
}

void GameSession::startAtLevel(int level) {
    // A store without this key counts as having level 1 unlocked, so fresh progress refuses
    // --level 2.
    const int unlocked = store_->getInt("UnlockedLevel", 1);
    if (level > StaticVariables::TotalLevels)
        throw UsageError("--level goes up to " + std::to_string(StaticVariables::TotalLevels) + ", not " +
                         std::to_string(level));
    if (level > unlocked)
        throw UsageError("level " + std::to_string(level) + " is not unlocked yet: this progress reaches level " +
                         std::to_string(unlocked));
    // Both checks come first, so a refused level changes neither the store nor SkipFirstMenu. That
    // matters because a constructor that throws never reaches the destructor's reset.
    store_->setInt("SelectedLevel", level);
    MenuPageHandler::SkipFirstMenu = true;
}

void GameSession::installNotificationScheduler(const CommandLine& cl, const std::filesystem::path& dataDir) {
    // A headless run (a test, a tool) keeps its schedule in its own store and never reaches the
    // system's scheduler; a played game hands each notification to it where there is one.
    if (cl.headless) {
        platform::setNotificationScheduler(std::make_unique<platform::NotificationScheduler>(*store_));
        return;
    }
    std::error_code ec;
    // On Linux this link names the running program; where it cannot be read, ec is set and the
    // bare name is used. The data folder is made absolute so that it still holds from another
    // working directory.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    platform::setNotificationScheduler(platform::makeSystemNotificationScheduler(
        *store_, ec ? std::filesystem::path("pinflow") : program, std::filesystem::absolute(dataDir)));
}

// The body runs before the members go, so store_ still exists while the globals are reset. engine_
// is then destroyed ahead of store_ and settings_, which it was given by pointer.
GameSession::~GameSession() {
    // The scheduler keeps its schedule in this session's store.
    platform::setNotificationScheduler(nullptr);
    platform::setSharePlugin(nullptr);
    MenuPageHandler::SkipFirstMenu = false;
    // Reset only when this session shifted the clock, so a clock set elsewhere stays.
    if (clockShifted_) platform::setWallClock(nullptr);
}

// Index 0 is the start-up scene in both built-in lists, or the --scene file when one was given.
void GameSession::start() { engine_->scenes().loadSceneNow(0); }

}  // namespace app
