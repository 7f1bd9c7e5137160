/*
 * Opens the HTTP library by file name at run time and checks both outcomes. A library that cannot
 * serve gives a null pointer and a reason, while the program's own gives a pointer that later
 * calls return again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/http/CurlLibrary.h"

namespace {

using platform::http::openCurlLibrary;
using testing::HasSubstr;

struct BadLibrary {
    const char* name;
    const char* file;
    const char* reason;
    // Lets GoogleTest print a case by its name instead of its raw bytes.
    friend void PrintTo(const BadLibrary& c, std::ostream* os) { *os << c.name; }
};

class CurlLibraryFaults : public testing::TestWithParam<BadLibrary> {};

// Whatever is wrong, the reason names the file, so a player's log says what to install.
TEST_P(CurlLibraryFaults, ALibraryThatCannotServeIsRefusedWithItsName) {
    const BadLibrary& c = GetParam();
    std::string why;
    EXPECT_EQ(openCurlLibrary(c.file, why), nullptr);
    EXPECT_THAT(why, HasSubstr(std::string("the HTTP library (") + c.file + ")"));
    EXPECT_THAT(why, HasSubstr(c.reason));
}

// The lambda puts the case name into the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Http, CurlLibraryFaults,
    testing::Values(BadLibrary{"Missing", "libpinflow-no-such-library.so.4", "cannot be loaded"},
                    // SQLite is always there, and is not libcurl.
                    BadLibrary{"NotLibcurl", "libsqlite3.so.0", "has no curl_global_init"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CurlLibrary, TheProgramsLibraryOpensOnceAndStaysTheSame) {
    EXPECT_THAT(platform::http::curlLibraryFile(), testing::StartsWith("libcurl.so."));
    std::string why;
    const auto* first = platform::http::curlLibrary(why);
    ASSERT_NE(first, nullptr) << why;
    // The same pointer means that callers share one loaded library.
    EXPECT_EQ(platform::http::curlLibrary(why), first);
}

}  // namespace
