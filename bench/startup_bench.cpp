// Start-up figures: the time to check the scene files and open the store, the time to the
// first frame, and how many frames (and how long) the game scene's load takes.

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "ads/AdManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "app/CommandLine.h"
#include "session/GameSession.h"
#include "engine/core/Scene.h"
#include "platform/log/Log.h"

int main() {
    using Clock = std::chrono::steady_clock;
    const auto dataDir = std::filesystem::temp_directory_path() / "pinflow-startup-bench";
    std::filesystem::remove_all(dataDir);
    platform::log::setSink([](platform::log::Level, std::string_view) {});

    const auto t0 = Clock::now();
    app::CommandLine cl;
    cl.headless = true;
    cl.dataDir = dataDir;
    app::GameSession session(cl);
    session.start();
    const auto t1 = Clock::now();
    engine::Engine& engine = session.engine();
    engine.runFrames(1);
    const auto t2 = Clock::now();

    // Up to the start of the game scene's load (3 s of game time).
    while (!AdManager::instance->IsMenuLoaded) engine.runFrames(1);
    int frames = 0;
    const auto t3 = Clock::now();
    while (engine.scenes().activeScene()->buildIndex() != 1) {
        engine.runFrames(1);
        ++frames;
    }
    const auto t4 = Clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("check scenes, open store, load start-up scene: %8.2f ms\n", ms(t0, t1));
    std::printf("first frame:                                   %8.2f ms\n", ms(t1, t2));
    std::printf("game scene load: %d frames, %.2f ms\n", frames, ms(t3, t4));
    std::filesystem::remove_all(dataDir);
    return 0;
}
