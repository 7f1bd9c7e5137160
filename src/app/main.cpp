#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "session/GameSession.h"
#include "app/commands/Subcommand.h"
#include "session/PlayerNotice.h"
#include "checker/replay/ReplayRecorder.h"
#include "app/Runners.h"
#include "engine/core/Object.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "platform/app/AppInfo.h"
#include "platform/app/DataDirectory.h"
#include "platform/desktop/ClipboardShareSheet.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/MessageBox.h"
#include "platform/share/Clipboard.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/share/ShareSheet.h"
#include "platform/store/SqliteStore.h"

namespace {

// Drawing needs the default font; say so before anything runs rather than show a game without
// words.
void requireDefaultFont(const app::CommandLine& cl) {
    // A temporary library that serves just this check and is dropped on return.
    engine::ui::FontLibrary fonts(cl.assetsDir.value_or(app::defaultAssetsDir()));
    fonts.require(engine::ui::Text::kDefaultFont);
}

// Whether the run was to play in a window: a refusal then shows in a message box too.
bool g_windowed = false;

int refuse(const std::exception& e) {
    app::tellPlayer(e.what(), g_windowed, true);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The game handles the quit signals itself in every mode.
    platform::leaveQuitSignalsToTheProgram();
    // Whatever path leaves main, SDL lets go of what it holds for the process (its desktop bus
    // connection among them) once the window and the sound are gone.
    const platform::DesktopProcessEnd desktopEnd;
    platform::quitOnSignals();
    app::setNoticeBox([](const std::string& text, bool error) { platform::showMessageBox("Pinflow", text, error); });
    CLI::App cli{"Pinflow: pull the pins, let the liquid run, fill the characters.", "pinflow"};
    app::GameOptions gameOptions(cli);
    std::vector<std::unique_ptr<app::Subcommand>> commands = app::allSubcommands();
    std::vector<CLI::App*> chosen;
    for (auto& command : commands) chosen.push_back(&command->add(cli));
    try {
        try {
            cli.parse(argc, argv);
        } catch (const CLI::Success& e) {  // --help
            return cli.exit(e);
        } catch (const CLI::ParseError& e) {
            throw app::UsageError(e.what());
        }
        if (const auto assets = gameOptions.assetsDir()) app::chooseAssetsDir(*assets);
        for (size_t i = 0; i < commands.size(); ++i)
            if (chosen[i]->parsed()) return commands[i]->run(std::cout);
        app::CommandLine cl = gameOptions.finish();
        if (!cl.headless && !platform::displayAvailable()) {
            std::fputs("pinflow: no display found: running headless\n", stderr);
            cl.headless = true;
        }
        g_windowed = !cl.headless;
        // The window and its context come first: when they fail, nothing has touched the data.
        std::unique_ptr<platform::DesktopShell> window;
        std::unique_ptr<engine::RenderDevice> device;
        if (!cl.headless || cl.screenshot) {
            window = std::make_unique<platform::DesktopShell>(
                platform::WindowOptions{{cl.window.width, cl.window.height}, cl.headless, cl.vsync});
            device = engine::makeGlRenderDevice();
            requireDefaultFont(cl);
        }
        if (!cl.headless) {
            platform::setShareSheet(platform::makeClipboardShareSheet());
            platform::setClipboardWriter(platform::writeClipboard);
        }
        app::GameSession session(cl);
        // Goes before the session's engine.
        std::unique_ptr<app::ReplayRecorder> recorder;
        if (cl.recordReplays || session.settings().get("record_replays") == "1")
            recorder = std::make_unique<app::ReplayRecorder>(session.engine(), session.dataDir() / "replays");
        app::addRenderer(session.engine(), std::move(device));
        session.start();
        if (cl.headless) return app::runHeadless(session, cl);
        return app::runWindowed(session, cl, *window);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "pinflow: %s\n%s", e.what(), cli.help().c_str());
        return 2;
    } catch (const platform::WindowError& e) {
        return refuse(e);
    } catch (const engine::RenderError& e) {
        return refuse(e);
    } catch (const engine::ui::FontError& e) {
        return refuse(e);
    } catch (const engine::FatalError& e) {
        return refuse(e);
    } catch (const platform::StoreError& e) {
        return refuse(e);
    } catch (const platform::DataDirectoryError& e) {
        return refuse(e);
    } catch (const platform::SettingsError& e) {
        return refuse(e);
    } catch (const std::exception& e) {
        app::tellPlayer(std::string("unexpected error: ") + e.what(), g_windowed, true);
        return 1;
    }
}
