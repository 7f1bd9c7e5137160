#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "platform/store/SqliteStore.h"
#include "support/LocalServer.h"
#include "support/TestWorld.h"

using testing::HasSubstr;

namespace {

// The output holds stdout and stderr together, in the order they reached the log.
struct ProgramRun {
    int exitCode;
    std::string output;
};

// Runs the pinflow program with no display in sight, as on a build server (unless `wrapper`
// brings one).
ProgramRun pinflow(const testing_support::TempDir& dir, const std::string& args,
                   const std::string& wrapper = "") {
    // Each run in the same folder overwrites this log, so a result must carry the text and not the
    // path.
    const auto log = dir.path() / "output.txt";
    // The wrapper comes after env has removed the display variables, so a display that xvfb-run
    // sets still reaches the program. It must end in a space, as the quoted program path follows
    // at once. The args go to the shell as they are, so callers quote their own paths.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + wrapper + "'" + std::string(PINFLOW_BINARY) +
        "' --data-dir '" + (dir.path() / "data").string() + "' " + args + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // The wait status carries an exit code only after a normal exit; any other ending gives -1,
    // which matches none of the codes expected here.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(PinflowProgramTest, AHeadlessRunOfTenFramesEndsWell) {
    testing_support::TempDir dir;
    const ProgramRun run = pinflow(dir, "--headless --frames 10");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data/progress.db"));
}

// No --headless is passed: with both display variables removed, the program has to fall back by
// itself.
TEST(PinflowProgramTest, WithNoDisplayTheGameSaysSoAndRunsHeadless) {
    testing_support::TempDir dir;
    const ProgramRun run = pinflow(dir, "--frames 5");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("no display found: running headless"));
}

// A width of 0 lies just below the allowed range. Exit code 2 marks a bad command line, while
// failures during a run give 1.
TEST(PinflowProgramTest, BadFlagsStopTheProgramWithTheReasonAndTheUsage) {
    testing_support::TempDir dir;
    const ProgramRun run = pinflow(dir, "--window 0x960");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr("--window sizes go from 1 to 16384 pixels a side, not '0x960'"));
    EXPECT_THAT(run.output, HasSubstr("Usage: pinflow"));
}

TEST(PinflowProgramTest, LevelStartsTheRunInAnUnlockedLevelAndRefusesOneNotReached) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    {
        platform::SqliteStore progress(dir.path() / "data/progress.db");
        progress.setInt("UnlockedLevel", 3);
        progress.setInt("WelcomeGiftClaimed", 1);
    }
    const ProgramRun locked = pinflow(dir, "--headless --frames 10 --level 4");
    EXPECT_EQ(locked.exitCode, 2);
    EXPECT_THAT(locked.output, HasSubstr("level 4 is not unlocked yet: this progress reaches level 3"));
    const ProgramRun beyond = pinflow(dir, "--headless --frames 10 --level 31");
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_THAT(beyond.output, HasSubstr("--level goes up to 30, not 31"));

    const ProgramRun run = pinflow(dir, "--headless --seconds 5 --level 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("RunActions pageType=InGame"));  // straight into the level
    EXPECT_THAT(run.output, testing::Not(HasSubstr("RunActions pageType=Menu")));
    platform::SqliteStore progress(dir.path() / "data/progress.db");
    EXPECT_EQ(progress.getInt("SelectedLevel", 0), 3);
}

// None of these runs would end by itself soon, so the signal sent after 1.5 s is what ends them. A
// plain or --stats run then counts as done and gives 0; a screenshot run gives 1, because the game
// time of its picture was not reached.
TEST(PinflowProgramTest, QuitSignalsEndEveryHeadlessModeThroughItsNormalPath) {
    struct Case {
        const char* args;
        const char* signal;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {"--headless", "TERM", 0, ""},
        {"--headless", "INT", 0, ""},
        {"--headless --stats", "HUP", 0, "frames a second"},
        {"--headless --screenshot shot.png --at 1000000", "TERM", 1, "before the screenshot time"},
        {"--headless --screenshot shot.png --at 1000000", "INT", 1, "before the screenshot time"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so that the check for progress.db cannot pass on a file
        // left by the case before.
        testing_support::TempDir dir;
        // A run that ignored the signal would be killed 20 s later and report 137.
        const ProgramRun run =
            pinflow(dir, c.args, std::string("timeout --preserve-status -k 20 -s ") + c.signal + " 1.5 ");
        // With --preserve-status, timeout hands on the program's own exit code; without it, a run
        // that was signalled in time would show as 124.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << " SIG" << c.signal << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.output)) << c.args;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "data/progress.db"));
    }
}

// Each message must name what was wrong, either the missing subcommand or the very word that was
// refused.
TEST(PinflowProgramTest, BadSubcommandArgumentsStopWithTheReason) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"levels", "A subcommand is required"},
        {"levels check two", "two"},
        {"levels check 0", "0"},
        {"levels check --pictures", "--pictures"},
        {"levels draw", "A subcommand is required"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        const ProgramRun run = pinflow(dir, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << c.args;
    }
}

TEST(PinflowProgramTest, TheLevelCheckerPlaysTheLevelsOfTheAssetsFolderGiven) {
    // A copy of the game's assets whose level 2 is level 1 again: one order where the shipped
    // level 2 has six.
    testing_support::TempDir assets;
    std::filesystem::copy(testing_support::shippedAssets(), assets.path(), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(assets.path() / "levels/level01.json", assets.path() / "levels/level02.json",
                               std::filesystem::copy_options::overwrite_existing);
    testing_support::TempDir dir;
    const ProgramRun run = pinflow(dir, "--assets '" + assets.path().string() + "' levels check 2 -j 1");
    // Level 1's single order is fine for level 1 alone; a later level must have a way to lose.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("level 2: FAIL"));
    EXPECT_THAT(run.output, HasSubstr("orders 1 (1 win, 0 lose)"));
    EXPECT_THAT(run.output, HasSubstr("! no order loses"));
}

// Builds a small assets folder with one material and one scene, whose flat colours give pixel
// values known beforehand. The program reads from assets and writes to dir, so its output never
// mixes with its input.
class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        // The label needs a font; a link to the shipped folder saves a copy and can be taken away
        // again by a test.
        std::filesystem::create_directory_symlink(testing_support::shippedAssets() / "fonts",
                                                  assets.path() / "fonts");
        // The unlit shader leaves the colour as written, so the cube's pixels can be compared
        // exactly.
        assets.write("resources/materials/Cube.json", R"({"shader": "unlit", "color": "#ff8000"})");
        assets.write("scenes/Shot.json", R"({"objects": [
            {"name": "Camera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographic": true, "backgroundColor": "#203040"}]},
            {"name": "Cube", "scale": [3, 3, 3], "components": [{"type": "MeshRenderer", "material": "materials/Cube"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
                                                  "pivot": [0.5, 0], "size": [0, 400]},
                                                 {"type": "Text", "text": "HELLO", "fontSize": 200, "color": "#ffffff"}]}]}
        ]})");
    }
    testing_support::TempDir assets;
    testing_support::TempDir dir;
};

TEST_F(ScreenshotTest, AHeadlessScreenshotDrawsTheFrameAtThatGameTimeOffScreen) {
    // Timing does not matter headless: frames advance at the fixed step.
    const auto shot = dir.path() / "shot.png";
    const ProgramRun run = pinflow(dir, "--headless --assets '" + assets.path().string() +
                                            "' --scene scenes/Shot.json --window 180x320 --screenshot '" +
                                            shot.string() + "' --at 0.5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("wrote the frame at 0.500 s (180 x 320)"));
    // Loading the file again also shows that it is a complete picture.
    const auto image = engine::loadTextureFile(shot);
    ASSERT_EQ(image->width(), 180);
    ASSERT_EQ(image->height(), 320);
    // Pixels are packed as red, green, blue and alpha with alpha in the lowest byte, so an opaque
    // #ff8000 reads 0xff8000ff. The point (90, 160) is the centre of 180 x 320.
    EXPECT_EQ(image->pixel(90, 160), 0xff8000ffu);  // the cube, unlit
    EXPECT_EQ(image->pixel(2, 2), 0x203040ffu);     // the background
    // Rows count from the top, so 280 to 319 are the bottom 40, where the label is anchored. Pure
    // white pixels alone are counted; blended edges of the letters are not.
    int white = 0;
    for (int y = 280; y < 320; ++y)
        for (int x = 0; x < 180; ++x) white += image->pixel(x, y) == 0xffffffffu;
    EXPECT_GT(white, 30) << "the label at the bottom";
}

// A headless run given a window of another shape draws the portrait picture as that window
// would, between bars: the same frame, only scaled.
TEST_F(ScreenshotTest, AHeadlessScreenshotInAWideWindowIsThePortraitPictureBetweenBars) {
    const auto shot = dir.path() / "wide.png";
    const ProgramRun run = pinflow(dir, "--headless --assets '" + assets.path().string() +
                                            "' --scene scenes/Shot.json --window 640x320 --screenshot '" +
                                            shot.string() + "' --at 0.5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("(180 x 320)"));
    const auto image = engine::loadTextureFile(shot);
    ASSERT_EQ(image->width(), 180);
    ASSERT_EQ(image->height(), 320);
    EXPECT_EQ(image->pixel(90, 160), 0xff8000ffu);
    EXPECT_EQ(image->pixel(2, 2), 0x203040ffu);
}

// The same picture from a real window on a virtual X server, where the frame loop runs in real
// time; the scene does not change, so the moment of the picture does not matter.
TEST_F(ScreenshotTest, TheWindowShowsTheSameFrameUnderAVirtualXServer) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto shot = dir.path() / "window.png";
    const ProgramRun run = pinflow(dir,
                                   "--assets '" + assets.path().string() +
                                       "' --scene scenes/Shot.json --window 180x320 --screenshot '" +
                                       shot.string() + "' --at 0.2",
                                   "xvfb-run -a -s '-screen 0 640x480x24' ");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto image = engine::loadTextureFile(shot);
    ASSERT_EQ(image->width(), 180);
    // The same two points and values as in the headless test, so both ways of drawing must agree.
    EXPECT_EQ(image->pixel(90, 160), 0xff8000ffu);
    EXPECT_EQ(image->pixel(2, 2), 0x203040ffu);
}

// The game in a landscape window on a virtual X server with no window manager: the first launch
// goes full screen after a second, and the next one starts full screen again, as the player left
// it; the portrait picture is as tall as what the window really is, letterboxed.
TEST(PinflowProgramTest, TheFirstLaunchGoesFullScreenAndThePictureIsLetterboxedInTheRealWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::TempDir dir;
    struct Case {
        const char* launch;
        int width, height;  // of the picture
    };
    for (const Case& c : {Case{"first", 405, 720}, Case{"second", 405, 720}}) {
        SCOPED_TRACE(c.launch);
        const auto shot = dir.path() / (std::string(c.launch) + ".png");
        const std::string server = std::to_string(5300 + getpid() % 4000);
        const ProgramRun run = pinflow(dir, "--window 960x540 --screenshot '" + shot.string() + "' --at 5",
                                       "xvfb-run -a -n " + server + " -s '-screen 0 1280x720x24' ");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto image = engine::loadTextureFile(shot);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
    }
}

TEST_F(ScreenshotTest, AMissingFontOrAnUnwritableFileIsReportedByName) {
    // This removes the link itself, not the shipped fonts it points to.
    std::filesystem::remove(assets.path() / "fonts");
    ProgramRun run = pinflow(dir, "--headless --assets '" + assets.path().string() +
                                      "' --scene scenes/Shot.json --screenshot x.png --at 0");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output,
                HasSubstr("cannot open the font '" + (assets.path() / "fonts/DejaVuSans-Bold.ttf").string()));

    // The font is back, so the second run gets as far as writing the picture and fails there.
    std::filesystem::create_directory_symlink(testing_support::shippedAssets() / "fonts",
                                              assets.path() / "fonts");
    const auto nowhere = dir.path() / "no/such/folder/shot.png";
    run = pinflow(dir, "--headless --assets '" + assets.path().string() +
                           "' --scene scenes/Shot.json --screenshot '" + nowhere.string() + "' --at 0");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("cannot write the picture to '" + nowhere.string() + "'"));
}

// The remote documents from a local server, as a person runs them.
class RemoteProgramTest : public testing::Test {
protected:
    // Sends the config and promotion requests to the local server. The app key is a marker that
    // the tests search for in the output, where it must not appear.
    std::string pointedAtServer() const {
        return "--set config_host=" + server.base() + " --set promotion_endpoint=" + server.base() +
               " --set reachability=local --set mediation_app_key=K3Y-NEVER-LOGGED ";
    }
    testing_support::TempDir dir;
    testing_support::LocalServer server;
};

TEST_F(RemoteProgramTest, AFastRunSaysWhichDownloadsItLeftUnfinished) {
    // These two requests are left hanging, which accounts for the 2 downloads in the expected
    // message.
    server.stall("/ads2018/allcomman.xml");
    server.stall("/PromotionXmls/Casual.xml");
    // Without --real-time, the 4 s of game time do not wait for the wall clock, so the run ends
    // with both requests open.
    const ProgramRun run = pinflow(dir, "--headless --seconds 4 " + pointedAtServer());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("the run ended with 2 downloads still in flight; cancelled (--real-time"));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("K3Y-NEVER-LOGGED")));
}

TEST_F(RemoteProgramTest, InRealTimeTheDocumentArrivesBeforeTheStartUpWaitEnds) {
    server.serve("/ads2018/allcomman.xml",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="45"/>
                    <AdIn pages="0" BannerAdPages="0" AdsOn="1" MenuAdOn="0"/><Debug IsOn="1"/></GameData>)",
                 "text/xml");
    // In real time, 1.5 s leaves the local server time to answer, yet ends before the start-up
    // wait of 3 s could load the scene by itself.
    const ProgramRun run = pinflow(dir, "--headless --real-time --seconds 1.5 " + pointedAtServer());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Read in time, the document's menu-ad switch loads the game scene before the 3 s are up.
    EXPECT_THAT(run.output, HasSubstr("xml load handler call menuscene medu ad disabled case"));
    EXPECT_THAT(run.output, HasSubstr("Launch_Ad"));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("still in flight")));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("K3Y-NEVER-LOGGED")));
}

// libcurl and the TLS stack it brings are opened by the first download, never by a start that
// has nothing to fetch; the local server's library only by `pinflow serve`; the sound and font
// libraries only by a real sound output and the first text drawn. The loader's own trace tells which libraries a run opened.
TEST_F(RemoteProgramTest, AHeadlessStartOpensOnlyTheLibrariesItUses) {
    const ProgramRun quiet = pinflow(dir, "--headless --frames 1", "LD_DEBUG=files ");
    EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_THAT(quiet.output, HasSubstr("file=libsqlite3"));  // the trace is there to read
    EXPECT_THAT(quiet.output, testing::Not(HasSubstr("file=libcurl")));
    EXPECT_THAT(quiet.output, testing::Not(HasSubstr("file=libcpp-httplib")));  // `pinflow serve`'s alone
    EXPECT_THAT(quiet.output, testing::Not(HasSubstr("file=libssl")));
    EXPECT_THAT(quiet.output, testing::Not(HasSubstr("file=libSDL2_mixer")));  // it plays silently
    EXPECT_THAT(quiet.output, testing::Not(HasSubstr("file=libSDL2_ttf")));    // and draws no text

    server.serve("/ads2018/allcomman.xml", "<GameData/>", "text/xml");
    const ProgramRun fetching =
        pinflow(dir, "--headless --real-time --seconds 1 " + pointedAtServer(), "LD_DEBUG=files ");
    EXPECT_EQ(fetching.exitCode, 0) << fetching.output;
    EXPECT_THAT(fetching.output, HasSubstr("file=libcurl"));
    EXPECT_EQ(server.hits("/ads2018/allcomman.xml"), 1);
}

}  // namespace
