/*
 * Fixes which config texts parse as a whole: a single 32-bit integer, or a list of them joined by
 * underscores, where one bad piece refuses the entire list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/config/ValueSyntax.h"

namespace {

TEST(ConfigValueSyntax, IntegersAre32BitDecimalsWithSignAndSpaces) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},          {" 42 ", 42},       {"+7", 7},           {"-7", -7},
        {"\t-2147483648\n", INT32_MIN},        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},          {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt}, {" ", std::nullopt}, {"+", std::nullopt}, {"--1", std::nullopt},
        {"+-1", std::nullopt}, {"1 2", std::nullopt}, {"0x10", std::nullopt}, {"1.5", std::nullopt},
        {"- 1", std::nullopt}, {"1e3", std::nullopt},
    };
    // Comparing optionals covers both outcomes: nullopt never equals a parsed 0, so a refused text
    // cannot pass as zero.
    for (const auto& c : cases) EXPECT_EQ(parseConfigInt(c.text), c.value) << "'" << c.text << "'";
}

TEST(ConfigValueSyntax, ListsKeepOrderAndRepeatsAndRefuseEmptyPieces) {
    EXPECT_THAT(*parseConfigIntList("3_7_12"), testing::ElementsAre(3, 7, 12));
    EXPECT_THAT(*parseConfigIntList("5_5_ 1"), testing::ElementsAre(5, 5, 1));
    EXPECT_THAT(*parseConfigIntList("-1"), testing::ElementsAre(-1));
    // In the last text the first piece is fine and the second is one above INT32_MAX, which is
    // enough to refuse both.
    for (const char* bad : {"", "_", "1_", "_1", "1__2", "1_x", "1,2", "1_2147483648"})
        EXPECT_FALSE(parseConfigIntList(bad)) << "'" << bad << "'";
}

}  // namespace
