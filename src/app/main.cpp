#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/LevelChecker.h"
#include "engine/core/Object.h"
#include "platform/app/AppInfo.h"
#include "platform/app/DataDirectory.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/store/SqliteStore.h"

namespace {

int runHeadless(app::GameSession& session, const app::CommandLine& cl) {
    engine::Engine& engine = session.engine();
    const double step = engine.clock().fixedDeltaTime();
    const long long frames = cl.frames ? *cl.frames : cl.seconds ? static_cast<long long>(*cl.seconds / step + 0.5) : -1;
    for (long long i = 0; (frames < 0 || i < frames) && !platform::quitRequested(); ++i)
        engine.frame(static_cast<float>(step));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "levels")
            return app::runLevelsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout);
        const app::CommandLine cl = app::parseCommandLine(args);
        if (cl.help) {
            std::fputs(app::usageText(), stdout);
            return 0;
        }
        app::GameSession session(cl);
        if (!cl.headless) platform::log::info("no window support in this build: running headless");
        session.start();
        return runHeadless(session, cl);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "pinflow: %s\n%s", e.what(), app::usageText());
        return 2;
    } catch (const engine::FatalError& e) {
        std::fprintf(stderr, "pinflow: %s\n", e.what());
        return 1;
    } catch (const platform::StoreError& e) {
        std::fprintf(stderr, "pinflow: %s\n", e.what());
        return 1;
    } catch (const platform::DataDirectoryError& e) {
        std::fprintf(stderr, "pinflow: %s\n", e.what());
        return 1;
    } catch (const platform::SettingsError& e) {
        std::fprintf(stderr, "pinflow: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pinflow: unexpected error: %s\n", e.what());
        return 1;
    }
}
