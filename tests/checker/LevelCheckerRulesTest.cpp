/*
 * Judges hand-built level reports by the checker's rules, so no level is played here. Two helpers
 * fill in order results and wrap them in a report, and a table pairs each report with a part of
 * the one problem that judge must find, or with nullptr for a pass. A second test reads the
 * figures that a report derives from its orders. The last one runs judge first and judgeLikeness
 * after it, so that a report which has already passed can only be failed by the likeness rule.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "checker/LevelChecker.h"
#include "checker/LevelLikeness.h"

namespace {

using app::LevelReport;
using app::OrderResult;
using app::Outcome;

// A win's runs reach `pagePercent` when the complete page opens, the search run and its best
// shifted run alike unless `marginPagePercent` says otherwise; it wins `seedWins` of ten runs on
// other seeds.
OrderResult way(std::vector<int> actions, Outcome outcome, int orders, int marginWins = 5, int pagePercent = 100,
                int marginPagePercent = -1, int seedWins = 10) {
    // Only a win gets margin, seed and page figures; for a loss or no outcome they keep the
    // defaults of OrderResult, whatever the caller passes.
    OrderResult r;
    r.actions = std::move(actions);
    // Sized from r.actions, because the parameter has already been moved from. Each action needs a
    // moment of its own; the value 1.0 plays no part in the cases here.
    r.moments.assign(r.actions.size(), 1.0);
    r.outcome = outcome;
    r.orders = orders;
    if (outcome == Outcome::Win) {
        r.marginWins = marginWins;
        r.marginRuns = 5;
        r.seedWins = seedWins;
        r.seedRuns = 10;
        // The -1 has to be replaced before the stars are worked out. A page percent of 99 alone
        // gives both runs 99 and two stars; 99 followed by 100 gives the search run two stars and
        // the shifted run three.
        if (marginPagePercent < 0) marginPagePercent = pagePercent;
        r.pagePercent = pagePercent;
        // Three stars at exactly 100, otherwise two. A case that needs no stars has to overwrite
        // these fields itself.
        r.pageStars = pagePercent == 100 ? 3 : 2;
        r.marginPagePercent = marginPagePercent;
        r.marginPageStars = marginPagePercent == 100 ? 3 : 2;
    }
    return r;
}

// The orders counts of the ways should add up to six, the number of orders of three actions, since
// the rules on shares of wins depend on that total.
LevelReport level(int number, std::vector<OrderResult> ways, int counted = 0, int escaped = 0) {
    LevelReport report;
    report.level = number;
    // The numbers in a way index these names, so {0, 1} reads as "A > B" in the problem texts.
    report.actionNames = {"A", "B", "C"};
    report.orders = std::move(ways);
    report.countedBeforeFirstAction = counted;
    report.escapedBeforeFirstAction = escaped;
    return report;
}

// One report and the verdict expected on it. A failing report must break a single rule, because
// the test accepts exactly one problem.
struct RuleCase {
    const char* what;
    LevelReport report;
    const char* problem;  // a part of the one problem expected, or nullptr for a pass
};

// The case's own words name it in the test list.
void PrintTo(const RuleCase& f, std::ostream* os) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* c = f.what; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class LevelRules : public testing::TestWithParam<RuleCase> {};

TEST_P(LevelRules, JudgeFindsTheProblem) {
    // judge writes its verdict into the report, while the parameter is const and shared, so each
    // test works on a copy.
    LevelReport report = GetParam().report;
    app::judge(report, app::CheckOptions{});
    if (!GetParam().problem) {
        // front() may only be called on a list that holds something, hence the check before the
        // message is built.
        EXPECT_TRUE(report.passes) << (report.problems.empty() ? "" : report.problems.front());
        EXPECT_TRUE(report.problems.empty());
        return;
    }
    EXPECT_FALSE(report.passes);
    // Has to be an ASSERT: the next line reads front(), which is undefined on an empty list.
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems.front().find(GetParam().problem), std::string::npos) << report.problems.front();
}

// Orders of three actions: "x2" ways cover two of the six orders.
const RuleCase kCases[] = {
    {"a win and losses", level(6, {way({0, 1, 2}, Outcome::Win, 1), way({1}, Outcome::Loss, 2), way({0, 2}, Outcome::Loss, 1),
                                   way({2}, Outcome::Loss, 2)}), nullptr},
    {"every order wins", level(6, {way({0, 1}, Outcome::Win, 6)}), "no order loses"},
    {"the tutorial needs no loss", level(1, {way({0}, Outcome::Win, 6)}), nullptr},
    {"nothing wins", level(6, {way({0}, Outcome::Loss, 2), way({1}, Outcome::Loss, 2), way({2}, Outcome::None, 2)}),
     "no order wins"},
    {"first move wins alone", level(6, {way({0}, Outcome::Win, 2), way({1}, Outcome::Loss, 4)}), "first move alone: A"},
    {"drops counted before the first action", level(6, {way({0, 1}, Outcome::Win, 1), way({1}, Outcome::Loss, 5)}, 3),
     "counts 3 drops"},
    {"drops out of their vessel before the first action",
     level(6, {way({0, 1}, Outcome::Win, 1), way({1}, Outcome::Loss, 5)}, 0, 5), "5 drops are out of their vessel"},
    {"half may win from level 10", level(10, {way({0, 1}, Outcome::Win, 3), way({1}, Outcome::Loss, 3)}), nullptr},
    {"more than half win from level 10", level(10, {way({0, 1}, Outcome::Win, 4), way({1}, Outcome::Loss, 2)}),
     "more than half"},
    {"more than half may win before level 10", level(9, {way({0, 1}, Outcome::Win, 5), way({1}, Outcome::Loss, 1)}),
     nullptr},
    {"a win in four of five shifted runs holds", level(6, {way({0, 1}, Outcome::Win, 1, 4), way({1}, Outcome::Loss, 5)}),
     nullptr},
    {"a win in three of five shifted runs has no margin",
     level(6, {way({0, 1}, Outcome::Win, 1, 3), way({1}, Outcome::Loss, 5)}), "no margin: A > B wins 3 of 5"},
    {"a win on nine of ten other seeds holds",
     level(6, {way({0, 1}, Outcome::Win, 1, 5, 100, -1, 9), way({1}, Outcome::Loss, 5)}), nullptr},
    {"a win on eight of ten other seeds hangs on the seed",
     level(6, {way({0, 1}, Outcome::Win, 1, 5, 100, -1, 8), way({1}, Outcome::Loss, 5)}),
     "hangs on the seed: A > B wins on 8 of 10 other seeds"},
    {"no win reaches 100% as the complete page opens",
     level(6, {way({0, 1}, Outcome::Win, 1, 5, 99), way({1, 0}, Outcome::Win, 1, 5, 98), way({2}, Outcome::Loss, 4)}),
     "three stars out of reach: no run of a winning order has 100% when the complete page opens (best 99%)"},
    {"one shifted run at 100% gives three stars",
     level(6, {way({0, 1}, Outcome::Win, 1, 5, 99, 100), way({1}, Outcome::Loss, 5)}), nullptr},
    {"a win whose complete page never opened gives no stars",
     level(6, {[] {
                   // The helper gives this win 100% and three stars in both runs, so all four page
                   // figures are cleared by hand.
                   OrderResult r = way({0, 1}, Outcome::Win, 1);
                   r.pageStars = r.marginPageStars = 0;
                   r.pagePercent = r.marginPagePercent = 0;
                   return r;
               }(),
               way({1}, Outcome::Loss, 5)}),
     "three stars out of reach"},
    {"100% once the liquid rests is too late for the stars", level(6, {[] {
                                                                         // The final percent is a separate field from the
                                                                         // page percent. Here it is 100 while the page shows
                                                                         // 97, and the problem must still quote 97.
                                                                         OrderResult r = way({0, 1}, Outcome::Win, 1, 5, 97);
                                                                         r.percent = 100;
                                                                         return r;
                                                                     }(),
                                                                     way({1}, Outcome::Loss, 5)}),
     "(best 97%)"},
};

// GoogleTest wants names of letters, digits and underscores that are unique within the suite, so
// two cases must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, LevelRules, testing::ValuesIn(kCases),
                         [](const auto& test) {
                             std::string name;
                             for (const char* c = test.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The orders add up to 1 + 1 + 2 + 1 + 1 = 6, the undecided one included, and two of them win. The
// worst margins, 4 of 5 and 9 of 10, both come from the second way.
TEST(LevelReportFigures, CountOrdersAndTheWorstMarginAndTheFastestWin) {
    LevelReport report = level(6, {way({0, 1}, Outcome::Win, 1, 5, 100, -1, 10), way({1, 0}, Outcome::Win, 1, 4, 100, -1, 9),
                                   way({2}, Outcome::Loss, 2), way({0, 2}, Outcome::None, 1), way({1, 2}, Outcome::Loss, 1)});
    // The faster win stands second in the list, so returning simply the first win would give "A >
    // B" and fail.
    report.orders[0].secondsToOutcome = 9.0;
    report.orders[1].secondsToOutcome = 7.5;
    EXPECT_EQ(report.totalOrders(), 6);
    EXPECT_EQ(report.ordersWith(Outcome::Win), 2);
    EXPECT_EQ(report.margin(), "4/5");
    EXPECT_EQ(report.seedMargin(), "9/10");
    EXPECT_DOUBLE_EQ(report.winShare(), 2.0 / 6.0);
    ASSERT_NE(report.fastestWin(), nullptr);
    EXPECT_EQ(report.orderText(*report.fastestWin()), "B > A");
}

// Level 6 against a table of five shipped levels, its own entry included.
TEST(LevelLikenessRule, FailsAPairTooAlikeAndNotesTheClosest) {
    // Entry i of a row is the likeness to level i + 1. The report is level 5, so the closing 1.0
    // is its likeness to itself and must not be picked as the closest.
    struct Case {
        const char* what;
        std::vector<double> row;
        int closest;
        bool passes;
    };
    // The limit itself already fails: kTooAlike for level 3 is a problem, while 0.01 less for
    // level 2 is only noted as the closest.
    const Case cases[] = {
        {"all far apart", {0.1, 0.3, 0.2, 0.0, 1.0}, 2, true},
        {"one just under the limit", {0.1, app::kTooAlike - 0.01, 0.2, 0.0, 1.0}, 2, true},
        {"one at the limit", {0.1, 0.3, app::kTooAlike, 0.0, 1.0}, 3, false},
    };
    for (const Case& c : cases) {
        LevelReport report = level(5, {way({0, 1}, Outcome::Win, 1), way({1}, Outcome::Loss, 5)});
        app::judge(report, app::CheckOptions{});
        // Without a pass at this point, a failure further down could come from judge instead of
        // the likeness rule.
        ASSERT_TRUE(report.passes) << c.what;
        app::judgeLikeness(report, c.row);
        EXPECT_EQ(report.closestLevel, c.closest) << c.what;
        EXPECT_EQ(report.passes, c.passes) << c.what;
        if (!c.passes) {
            ASSERT_EQ(report.problems.size(), 1u) << c.what;
            EXPECT_NE(report.problems.front().find("too like level 3"), std::string::npos) << report.problems.front();
        }
    }
}

}  // namespace
