/*
 * Runs the real program headless through the shell and checks its exit status, its messages and
 * the progress store it leaves behind. Each test works in its own temporary folder and, where the
 * saved state matters, opens the SQLite store directly to prepare or read the session count. The
 * expected statuses are 0 for a good run, 1 for a failed start and 2 for an unknown option.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/PlayerNotice.h"
#include "platform/store/SqliteStore.h"
#include "support/TestWorld.h"

using testing::HasSubstr;

namespace {

struct ProgramRun {
    // The program's exit code, or -1 if it could not be launched or did not exit normally.
    int status;
    std::string output;
};

// Runs the real program headless with its error output captured.
ProgramRun runPinflow(const std::string& arguments) {
    // The arguments reach the shell unquoted, so it splits them at spaces.
    const std::string command = std::string(PINFLOW_BINARY) + " --headless " + arguments + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of the shipped assets in which one file can be broken.
void copyAssets(const testing_support::TempDir& dir) {
    std::filesystem::copy(testing_support::shippedAssets(), dir.path() / "assets",
                          std::filesystem::copy_options::recursive);
}

TEST(StartupFailureTest, ABrokenSceneFileStopsTheProgramBeforeTheStoreIsTouched) {
    testing_support::TempDir dir;
    copyAssets(dir);
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the program starts.
    std::ofstream(dir.path() / "assets/scenes/Game.json")
        << R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager", "m_GameState": "Winning"}]}]})";
    {
        // The inner block closes this store before the program runs on the same data folder.
        std::filesystem::create_directories(dir.path() / "data");
        platform::SqliteStore store(dir.path() / "data/progress.db");
        store.setInt("SessionCount", 4);
    }
    const ProgramRun run = runPinflow("--frames 5 --assets " + (dir.path() / "assets").string() + " --data-dir " +
                               (dir.path() / "data").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("Game.json: object 'GameManager': field 'GameManager.m_GameState': expected one of"));
    platform::SqliteStore store(dir.path() / "data/progress.db");
    // A start that had got as far as counting itself would have left 5.
    EXPECT_EQ(store.getInt("SessionCount", 0), 4);
}

TEST(StartupFailureTest, AnUnusableDataDirectoryOrStoreFileGivesAClearMessage) {
    testing_support::TempDir dir;
    // No directory can be made below a plain file, so this fails whatever rights the user has.
    const auto notADirectory = dir.write("file-not-dir", "x");
    ProgramRun run = runPinflow("--frames 1 --data-dir " + (notADirectory / "sub").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("cannot create the data directory"));

    run = runPinflow("--frames 1 --settings " + (dir.path() / "absent.ini").string() + " --data-dir " +
                     (dir.path() / "data").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("there is no settings file '" + (dir.path() / "absent.ini").string() + "'"));
}

// A progress file that is no store is kept aside, byte for byte, and the game starts afresh.
TEST(StartupFailureTest, ADamagedStoreFileIsKeptAsideAndTheGameStarts) {
    testing_support::TempDir dir;
    dir.write("data/progress.db", "not sqlite at all");
    const ProgramRun run = runPinflow("--frames 1 --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr(app::kProgressFileDamaged));
    // The name goes on after "damaged-", so the copy is found by its prefix.
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "data"))
        if (entry.path().filename().string().starts_with("progress.db.damaged-")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not sqlite at all");
    platform::SqliteStore store(dir.path() / "data/progress.db");
    // The new store counts this very run as its first.
    EXPECT_EQ(store.getInt("SessionCount", 0), 1);
    EXPECT_EQ(store.checkIntegrity(), "ok");
}

TEST(StartupFailureTest, AHeadlessRunCountsTheStartAndExitsCleanly) {
    testing_support::TempDir dir;
    // Both runs share one folder, so the second goes on from the count the first one saved.
    for (int expected : {1, 2}) {
        const ProgramRun run = runPinflow("--frames 2 --data-dir " + dir.path().string());
        EXPECT_EQ(run.status, 0) << run.output;
        platform::SqliteStore store(dir.path() / "progress.db");
        EXPECT_EQ(store.getInt("SessionCount", 0), expected);
    }
    EXPECT_EQ(runPinflow("--frames 2 --bogus").status, 2);
}

}  // namespace
