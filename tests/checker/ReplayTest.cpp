/*
 * Records level 1 being played and checks that the replay file brings back the same outcome and
 * the same drops. Three tests start from the same scripted play, which runs the game from the menu
 * until the recorder has written its file; the fourth takes its file from the level checker
 * instead. Playback is tried both inside the test and through the built program, run as a separate
 * process. The last test damages a good file in several ways and expects each to be refused with
 * its own reason. Every test keeps its files in a temporary folder of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "checker/replay/ReplayPlayer.h"
#include "checker/replay/ReplayRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"
#include "rewards/GiftPages.h"
#include "screens/MenuPageHandler.h"
#include "support/TestWorld.h"

using testing::HasSubstr;

namespace {

// Lists the drops root by root in scene order. The comparisons below match drops by index, so they
// also depend on that order being the same in each run.
std::vector<glm::vec3> dropPositions(engine::Engine& engine) {
    std::vector<glm::vec3> positions;
    for (const auto& root : engine.scenes().activeScene()->roots()) {
        // A new list for each root, so drops found under an earlier root cannot be added twice.
        std::vector<LiquidDropHandler*> drops;
        root->getComponentsInChildren(drops);
        for (const LiquidDropHandler* d : drops) positions.push_back(d->transform().position());
    }
    return positions;
}

// Plays level 1 from a cold start through the menu with scripted taps while recording, until the
// recorder has written the level. Returns the replay file and the drop positions at its end.
struct Recorded {
    // Stays empty when the recorder wrote nothing, so callers assert on it before they use the
    // rest.
    std::filesystem::path file;
    std::vector<glm::vec3> drops;
    int percent = 0;
    GameManager::e_GameState state{};
};

Recorded recordLevelOne(const testing_support::TempDir& dir) {
    testing_support::TestWorld world;
    Recorded result;
    // Set up before the first scene is loaded, so the recording can cover the play from its cold
    // start.
    app::ReplayRecorder recorder(world.engine(), dir.path() / "replays");
    world.engine().random().setSeed(987654321);  // not the default: the replay must carry it
    world.store().setInt(WelcomeGiftPage::kClaimedKey, 1);  // no first-run gift over the menu
    world.engine().scenes().loadSceneNow(0);
    world.seconds(4.0);
    // The menu's tap area covers the screen.
    engine::ScriptedInput(world.engine().input()).tap({270.0f, 300.0f});
    // Frames of uneven length, as a window gives them.
    for (int i = 0; i < 90; ++i) world.engine().frame(i % 3 == 0 ? 0.021f : 0.013f);
    // Worked out only now, because the pin does not exist until the menu tap has brought up the
    // level. The 90 frames above give it 30 * 0.021 + 60 * 0.013 = 1.41 seconds.
    const glm::vec3 pin = GameManager::Instance->PlayAreaCamera->worldToScreenPoint(
        world.engine().find("Levels/Level1/Pin/Body")->transform().position());
    engine::ScriptedInput(world.engine().input()).tap(glm::vec2(pin));
    // Stops on the frame in which the file appears, so the positions read below belong to the end
    // of the recording. The 4000 frames, about 65 seconds of play, only keep a failed run from
    // going on for ever.
    for (int i = 0; i < 4000 && recorder.written().empty(); ++i) world.engine().frame(i % 2 ? 0.017f : 0.0155f);
    // ASSERT cannot be used in a function that returns a value, so the check is an EXPECT followed
    // by an early return.
    EXPECT_EQ(recorder.written().size(), 1u);
    if (recorder.written().empty()) return result;
    result.file = recorder.written()[0];
    // Everything is copied out here, since the world and its scene end with this function.
    result.drops = dropPositions(world.engine());
    result.percent = GameManager::Instance->Percentage;
    result.state = GameManager::Instance->m_GameState;
    return result;
}

// Plays the file twice: the two runs against each other show that playback is repeatable, and the
// first against the recording shows that it is faithful.
TEST(ReplayTest, ARecordedLevelPlaysBackToTheSameOutcomeAndTheSameDropsEveryTime) {
    testing_support::TempDir dir;
    const Recorded recorded = recordLevelOne(dir);
    ASSERT_FALSE(recorded.file.empty());
    ASSERT_EQ(recorded.state, GameManager::e_GameState::LC);
    ASSERT_FALSE(recorded.drops.empty());

    std::vector<std::vector<glm::vec3>> ends;
    for (int run = 0; run < 2; ++run) {
        // Each run reads the file again and gets a new player with its own engine, so nothing
        // carries over from the run before.
        app::ReplayPlayer player(app::readReplay(recorded.file));
        const app::ReplayOutcome outcome = player.play();
        EXPECT_EQ(outcome.outcome, app::Outcome::Win) << "run " << run;
        EXPECT_EQ(outcome.percent, recorded.percent) << "run " << run;
        EXPECT_GT(outcome.secondsToOutcome, 0.0);
        // Taken while the player is alive, because the drops belong to its engine.
        ends.push_back(dropPositions(player.engine()));
    }
    // The loop indexes all three lists by the recorded count, so a difference in size has to stop
    // the test first.
    ASSERT_EQ(ends[0].size(), recorded.drops.size());
    ASSERT_EQ(ends[1].size(), recorded.drops.size());
    for (size_t i = 0; i < recorded.drops.size(); ++i) {
        // Compared exactly, without a tolerance: a drop that ends even slightly elsewhere means
        // the playback took another course.
        EXPECT_EQ(ends[0][i], ends[1][i]) << "drop " << i;
        EXPECT_EQ(ends[0][i], recorded.drops[i]) << "drop " << i << " differs from the recorded play";
    }
}

// Runs the built program through the shell and returns what it printed, errors included. The
// arguments go in as they are, so callers quote their paths. Each call overwrites the log of the
// one before.
std::string runPinflow(const std::string& args, int& exitCode, const testing_support::TempDir& dir) {
    const auto log = dir.path() / "output.txt";
    // The display variables are removed so that the program has to manage without a window, also
    // on a desktop.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(PINFLOW_BINARY) + "' " + args +
                                " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code, and WEXITSTATUS only means something after a
    // normal exit. Otherwise -1 is reported, which no expected code equals.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReplayTest, TheReplayCommandPrintsTheOutcomeAndDrawsAFrame) {
    testing_support::TempDir dir;
    const Recorded recorded = recordLevelOne(dir);
    ASSERT_FALSE(recorded.file.empty());
    int exitCode = -1;
    const std::string quoted = "'" + recorded.file.string() + "'";
    std::string output = runPinflow("replay " + quoted, exitCode, dir);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_THAT(output, HasSubstr("level 1: win, " + std::to_string(recorded.percent) + "%, 0 wrong drops, decided at"));

    const auto shot = dir.path() / "shot.png";
    // The picture has to be drawn with the display variables still unset.
    output = runPinflow("replay " + quoted + " --screenshot '" + shot.string() + "' --at 1.5", exitCode, dir);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << output;

    output = runPinflow("replay '" + (dir.path() / "none.replay").string() + "'", exitCode, dir);
    // An exit code of 1 together with the reason shows that the program refused the file itself
    // and did not crash.
    EXPECT_EQ(exitCode, 1);
    EXPECT_THAT(output, HasSubstr("none.replay: no such replay file"));
}

// The replay comes from the checker's own run of the order, and its name is built from the level
// and the action pulled.
TEST(ReplayTest, TheCheckerWritesAReplayOfEachOrderThatPlaysToTheSameOutcome) {
    testing_support::TempDir dir;
    int exitCode = -1;
    const std::string output =
        runPinflow("levels check 1 -j 1 --replays '" + (dir.path() / "replays").string() + "'", exitCode, dir);
    // The whole output is shown on failure, as it is the only trace of what the separate process
    // did.
    ASSERT_EQ(exitCode, 0) << output;
    const auto file = dir.path() / "replays" / "level1-PullPin.replay";
    ASSERT_TRUE(std::filesystem::exists(file)) << output;
    app::ReplayPlayer player(app::readReplay(file));
    const app::ReplayOutcome outcome = player.play();
    EXPECT_EQ(outcome.outcome, app::Outcome::Win);
    // Ties the playback to the checker's report: the percentage reached here must be one that it
    // printed.
    EXPECT_THAT(output, HasSubstr(std::to_string(outcome.percent) + "%"));
}

TEST(ReplayTest, ADamagedOrForeignReplayIsRefusedWithAReason) {
    testing_support::TempDir dir;
    const Recorded recorded = recordLevelOne(dir);
    ASSERT_FALSE(recorded.file.empty());
    std::ifstream in(recorded.file);
    // The extra brackets around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* what;
        // Takes the text by value, so each case damages a fresh copy of the good file.
        std::function<std::string(std::string)> damage;
        const char* message;
    };
    // Each damage must be met with its own message. Only the changed level number is left to the
    // checksum, since that line still reads as a valid one.
    const Case cases[] = {
        {"cut short", [](std::string t) { return t.substr(0, t.size() / 2); }, "cut short"},
        {"a value changed", [](std::string t) { return std::regex_replace(t, std::regex("\nlevel 1\n"), "\nlevel 2\n"); },
         "damaged (its checksum differs)"},
        {"a frame more", [](std::string t) { return std::regex_replace(t, std::regex("frames 1 "), "frames 2 ", std::regex_constants::format_first_only); },
         "the end line counts other frames than the file holds"},
        {"not a replay", [](std::string) { return std::string("{\"objects\": []}\n"); }, "not a replay file"},
        {"a newer format", [](std::string t) { return std::regex_replace(t, std::regex("^pinflow-replay 1"), "pinflow-replay 2"); },
         "replay format 2, this build reads format 1"},
        {"a line of nonsense", [](std::string t) { return std::regex_replace(t, std::regex("\nbacklog "), "\nbacklag "); },
         "unknown line 'backlag'"},
        {"a huge count", [](std::string t) { return std::regex_replace(t, std::regex("frames 1 "), "frames 99999999999 ", std::regex_constants::format_first_only); },
         "is not a whole number"},
    };
    for (const Case& c : cases) {
        const auto file = dir.write("bad.replay", c.damage(good));
        try {
            app::readReplay(file);
            // Also reached when a pattern no longer matches the format and leaves the text
            // undamaged, so an outdated case shows up as a failure.
            ADD_FAILURE() << "read " << c.what;
        } catch (const app::ReplayError& e) {
            EXPECT_THAT(e.what(), HasSubstr("bad.replay")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }

    // Another build's replay reads well but does not play.
    app::Replay foreign = app::readReplay(recorded.file);
    // Changed in memory after reading, so neither the format nor the checksum is involved.
    foreign.build = "another-build";
    try {
        // Only the constructor stands in the try block, so the refusal has to come before play is
        // called.
        app::ReplayPlayer player(foreign);
        ADD_FAILURE() << "played another build's replay";
    } catch (const app::ReplayError& e) {
        EXPECT_THAT(e.what(), HasSubstr("recorded by build 'another-build'"));
    }
}

}  // namespace
