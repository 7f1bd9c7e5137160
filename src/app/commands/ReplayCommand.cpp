/*
 * Plays a recorded level again, in a window, headless with a drawing device or without drawing,
 * and prints how it ended. The options are checked first, then the file is read, the shell and
 * device are made if needed, and the player takes the device over. During play a callback serves
 * the window, writes the one wanted frame and reports whether a quit was asked for. A bad replay
 * or a failed screenshot gives exit status 1.
 */
#include "app/commands/ReplayCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ostream>

#include "app/CommandLine.h"
#include "checker/replay/ReplayPlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "platform/app/AppInfo.h"
#include "platform/desktop/DesktopShell.h"

namespace app {
namespace {

const char* outcomeText(Outcome o) {
    switch (o) {
        case Outcome::Win: return "win";
        case Outcome::Loss: return "loss";
        case Outcome::None: return "no outcome";
    }
    // Reached only by a value outside the listed ones. With no default case, the compiler's switch
    // warning can point out a newly added outcome.
    return "?";
}

}  // namespace

CLI::App& ReplayCommand::add(CLI::App& program) {
    CLI::App& replay = *program.add_subcommand("replay", "play a recorded level again and print its outcome");
    replay.add_option("FILE", file_, "a replay file (written with --record-replays)")->required();
    replay.add_flag("--window", window_, "show it in a window as it plays");
    replay.add_option("--screenshot", screenshot_, "write the frame at --at SECONDS after the set-up as a PNG")
        ->type_name("FILE");
    replay.add_option("--at", at_, "game time after the set-up of the --screenshot frame")->type_name("SECONDS");
    return replay;
}

int ReplayCommand::run(std::ostream& out) {
    // Usage errors go up to main, which prints the help and exits with 2, unlike the failures
    // below, which return 1.
    if (screenshot_.has_value() != at_.has_value()) throw UsageError("--screenshot and --at go together");
    // Written as a negated range so that NaN is refused too: each comparison with NaN is false,
    // and the negation makes that an error.
    if (at_ && !(*at_ >= 0.0 && *at_ < 1e7)) throw UsageError("--at needs a game time from 0 seconds");
    Replay replay;
    try {
        replay = readReplay(file_);
    } catch (const ReplayError& e) {
        std::fprintf(stderr, "pinflow: %s\n", e.what());
        return 1;
    }
    // Settled before the display test can clear window_, so a --window run without a display still
    // gets a headless shell and a device.
    const bool drawing = window_ || screenshot_;
    if (window_ && !platform::displayAvailable()) {
        std::fputs("pinflow: no display found: playing the replay headless\n", stderr);
        window_ = false;
    }
    // Declared before the player and so destroyed after it: the device moved into the player must
    // go while the window's context still exists.
    std::unique_ptr<platform::DesktopShell> window;
    std::unique_ptr<engine::RenderDevice> device;
    if (drawing) {
        window = std::make_unique<platform::DesktopShell>(
            platform::WindowOptions{{replay.screenWidth, replay.screenHeight}, !window_, window_});
        device = engine::makeGlRenderDevice();
    }
    std::unique_ptr<ReplayPlayer> player;
    try {
        player = std::make_unique<ReplayPlayer>(replay, std::move(device));
    } catch (const ReplayError& e) {
        std::fprintf(stderr, "pinflow: %s: %s\n", file_.string().c_str(), e.what());
        return 1;
    }
    bool shotWritten = false;
    int shotStatus = 0;
    ReplayOutcome result;
    try {
        result = player->play([&](double seconds) {
            if (window_) {
                platform::DroppedInput ignored;
                // Closing the window goes through requestQuit, so the single quitRequested test at
                // the callback's end covers it.
                if (window->pumpEvents(ignored, {0, 0}, 0.0).quit) platform::requestQuit();
                window->present();
            }
            // The small slack keeps rounding from skipping the frame: with --at 2, a time of
            // 1.9999995 already counts.
            if (screenshot_ && !shotWritten && seconds >= *at_ - 1e-6) {
                // Set before the attempt, so a failed capture is not tried again on each later
                // frame, nor reported below as a replay that ended too early.
                shotWritten = true;
                auto* renderer = player->engine().system<engine::Renderer>();
                std::shared_ptr<engine::Texture> frame = renderer ? renderer->captureScreen() : nullptr;
                try {
                    if (!frame) throw std::runtime_error("nothing was drawn");
                    engine::writePng(*frame, *screenshot_);
                    out << "wrote the frame at " << seconds << " s to " << screenshot_->string() << "\n";
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "pinflow: %s\n", e.what());
                    // Only noted here: the replay plays on and its outcome is still printed before
                    // this becomes the exit status.
                    shotStatus = 1;
                }
            }
            return !platform::quitRequested();
        });
    } catch (const ReplayError& e) {
        std::fprintf(stderr, "pinflow: %s: %s\n", file_.string().c_str(), e.what());
        return 1;
    }
    char line[256];
    // The line is put together in up to three parts, for example "level 12: win, 100%, 0 wrong
    // drops, decided at 8.40 s (9.00 s of game time replayed)". The middle part is left out when
    // there was no outcome.
    std::snprintf(line, sizeof line, "level %d: %s, %d%%, %d wrong drops", replay.level, outcomeText(result.outcome),
                  result.percent, result.wrongDrops);
    out << line;
    if (result.outcome != Outcome::None) {
        std::snprintf(line, sizeof line, ", decided at %.2f s", result.secondsToOutcome);
        out << line;
    }
    std::snprintf(line, sizeof line, " (%.2f s of game time replayed)\n", result.seconds);
    out << line;
    if (screenshot_ && !shotWritten) {
        std::fprintf(stderr, "pinflow: the replay ends at %.2f s, before --at %.2f s\n", result.seconds, *at_);
        return 1;
    }
    return shotStatus;
}

}  // namespace app
