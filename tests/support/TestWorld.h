#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/mediation/ScriptedNetwork.h"
#include "platform/url/UrlOpener.h"
#include "platform/settings/Settings.h"
#include "platform/store/MemoryStore.h"

namespace testing_support {

// A folder under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file (creating folders) and returns its full path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const;

private:
    std::filesystem::path path_;
};

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    size_t count(std::string_view line) const;

private:
    std::vector<std::string> lines_;
    platform::log::Sink previous_;
    bool wasEnabled_;
};

// Keeps the links the game opens instead of opening them, while it lives. Links that are not
// web or store links never get here.
class LinkCapture {
public:
    LinkCapture();
    ~LinkCapture();
    const std::vector<std::string>& opened() const { return *opened_; }

private:
    std::shared_ptr<std::vector<std::string>> opened_ = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<platform::UrlOpener> previous_;
};

// The real engine, headless, on a store in memory, with every game component registered and a
// scripted ad network (sdk()) that a test drives. Scenes come from the shipped assets or from
// files a test writes into its own folder.
class TestWorld {
public:
    // Uses the shipped assets folder.
    TestWorld();
    // Uses `assets` as the assets folder, and `store` (kept by the caller) when given, so that
    // two runs can share one store. A world's own store starts with the welcome gift claimed; a
    // caller's store is taken as it is.
    explicit TestWorld(std::filesystem::path assets, platform::KeyValueStore* store = nullptr);
    ~TestWorld();

    engine::Engine& engine() { return *engine_; }
    platform::KeyValueStore& store() { return *activeStore_; }
    platform::Settings& settings() { return settings_; }
    platform::mediation::ScriptedNetwork& sdk() { return *sdk_; }
    // Puts another ad network in place of the scripted one; do it before the start-up scene loads.
    template <class T>
    T& useSdk(std::unique_ptr<T> network) {
        T& ref = *network;
        platform::mediation::setSdk(std::move(network));
        sdk_ = nullptr;
        return ref;
    }

    void frames(int count) { engine_->runFrames(count); }
    void seconds(double s) { engine_->runSeconds(s); }
    // Loads a scene file (relative to the assets folder) as the only scene of the build list.
    void loadScene(const std::filesystem::path& file);

private:
    platform::MemoryStore store_;
    platform::KeyValueStore* activeStore_;
    platform::Settings settings_;
    platform::mediation::ScriptedNetwork* sdk_ = nullptr;
    std::unique_ptr<platform::mediation::MediationSdk> previousSdk_;
    std::unique_ptr<engine::Engine> engine_;
};

std::filesystem::path shippedAssets();

}  // namespace testing_support
