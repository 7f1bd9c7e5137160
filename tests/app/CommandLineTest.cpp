/*
 * Hands argument lists straight to app::parseCommandLine and checks either the fields it fills or
 * the words it refuses with. One test reads accepted lines and the defaults behind them; the other
 * runs a table of bad lines through usageError, which turns the thrown UsageError into text to
 * compare. The lists begin at the first flag, with no program name in front.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

app::CommandLine parse(std::vector<std::string> args) { return app::parseCommandLine(args); }

// An accepted line gives an empty string, which contains none of the expected messages, so a bad
// line that slips through fails its row. Only UsageError is caught; another exception type fails
// the test.
std::string usageError(std::vector<std::string> args) {
    try {
        parse(std::move(args));
    } catch (const app::UsageError& e) {
        return e.what();
    }
    return "";
}

TEST(CommandLineTest, WindowScreenshotAndSceneFlagsAreRead) {
    const app::CommandLine plain = parse({});
    // The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(plain.window, (app::WindowSize{540, 960}));
    EXPECT_FALSE(plain.screenshot);
    EXPECT_TRUE(plain.vsync);

    const app::CommandLine cl = parse({"--window", "720x1280", "--screenshot", "out/shot.png", "--at", "2.5",
                                       "--scene", "scenes/Game.json", "--no-vsync", "--stats", "--headless"});
    EXPECT_EQ(cl.window, (app::WindowSize{720, 1280}));
    // An assertion that stops the test, because the next lines dereference the optional.
    ASSERT_TRUE(cl.screenshot);
    EXPECT_EQ(cl.screenshot->file, "out/shot.png");
    EXPECT_DOUBLE_EQ(cl.screenshot->atSeconds, 2.5);
    EXPECT_EQ(cl.scene, std::filesystem::path("scenes/Game.json"));
    EXPECT_FALSE(cl.vsync);
    EXPECT_TRUE(cl.stats);
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(parse({"--frames", "10", "--headless"}).frames, 10);
    EXPECT_FALSE(plain.sample);
    EXPECT_FALSE(plain.clockShiftHours);
    const app::CommandLine sample = parse({"--sample", "--clock-shift", "-25.5"});
    EXPECT_TRUE(sample.sample);
    // A missing shift becomes 0 here and fails the comparison instead of dereferencing an empty
    // optional. The value also shows that a leading minus is read as a number, not as another
    // flag.
    EXPECT_DOUBLE_EQ(sample.clockShiftHours.value_or(0), -25.5);
    EXPECT_EQ(plain.seed, parse({"--seed", "1"}).seed);
    // The largest 64-bit unsigned value, 2^64 - 1: reading it through a signed integer or a double
    // would not give it back exactly.
    EXPECT_EQ(parse({"--seed", "18446744073709551615"}).seed, 18446744073709551615ull);
}

TEST(CommandLineTest, BadWindowSizesAndScreenshotCombinationsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the message: some rows hold the reason, others just the quoted input.
        const char* message;
    };
    // Several rows sit at or past a limit. 2147483648 is one more than the largest 32-bit int, and
    // 31536000 is 365 * 24 * 3600. 1e308 still fits a double and is refused for its size, while
    // 1e400 does not fit and is refused as no number. The path scenes/../../outside.json goes down
    // one folder and up two, so it ends outside the assets folder although it starts inside.
    const Case cases[] = {
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT in pixels (such as 540x960), not '540'"},
        {{"--window", "540x"}, "not '540x'"},
        {{"--window", "x960"}, "not 'x960'"},
        {{"--window", "5a0x960"}, "not '5a0x960'"},
        {{"--window", "-540x960"}, "not '-540x960'"},
        {{"--window", "0x960"}, "--window sizes go from 1 to 16384 pixels a side, not '0x960'"},
        {{"--window", "540x99999"}, "not '540x99999'"},
        {{"--window"}, "--window: 1 required WxH missing"},
        {{"--fast"}, "The following argument was not expected: --fast"},
        {{"--scene", "/etc/passwd"}, "--scene takes a file inside the assets folder"},
        {{"--scene", "../outside.json"}, "not '../outside.json'"},
        {{"--scene", "scenes/../../outside.json"}, "not 'scenes/../../outside.json'"},
        {{"--seconds", "1e308"}, "--seconds goes up to a year of game time (31536000), not '1e308'"},
        {{"--screenshot", "a.png", "--at", "1e300"}, "--at goes up to a year of game time"},
        {{"--screenshot", "a.png"}, "--screenshot needs --at SECONDS"},
        {{"--at", "1"}, "--at goes with --screenshot FILE"},
        {{"--screenshot", "a.png", "--at", "soon"}, "--at needs a number that is not negative, not 'soon'"},
        {{"--screenshot", "a.png", "--at", "-1"}, "not '-1'"},
        {{"--screenshot", "a.png", "--at", "1", "--frames", "5"}, "leave out --frames and --seconds"},
        {{"--screenshot", "", "--at", "1"}, "--screenshot needs a file name"},
        {{"--sample", "--scene", "scenes/Game.json"}, "give --sample or --scene, not both"},
        {{"--clock-shift", "tomorrow"}, "--clock-shift needs a number of hours within ten years either way"},
        {{"--clock-shift", "1e9"}, "not '1e9'"},
        {{"--clock-shift", "nan"}, "not 'nan'"},
        // Fractions are read in the forms std::from_chars reads: no '+', no blanks, no hex, finite.
        {{"--seconds", "+2"}, "--seconds needs a number that is not negative, not '+2'"},
        {{"--seconds", " 2"}, "not ' 2'"},
        {{"--seconds", "0x10"}, "not '0x10'"},
        {{"--seconds", "2s"}, "not '2s'"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--seconds", "1e400"}, "not '1e400'"},
        {{"--clock-shift", "+1"}, "not '+1'"},
        {{"--seed", "-3"}, "--seed needs a number that is not negative, not '-3'"},
        {{"--seed", "lucky"}, "not 'lucky'"},
        {{"--level", "0"}, "--level counts from 1, not '0'"},
        {{"--level", "two"}, "--level needs a number that is not negative, not 'two'"},
        {{"--level", "3", "--sample"}, "--level plays the game: give it without --sample or --scene"},
        {{"--frames", "2147483648"}, "--frames takes at most 2147483647, not '2147483648'"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. Printing args[0]
    // needs every row to have at least one argument.
    for (const Case& c : cases) EXPECT_THAT(usageError(c.args), testing::HasSubstr(c.message)) << c.args[0];
}

}  // namespace
