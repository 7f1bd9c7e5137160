/*
 * Checks the curves that `ease` computes from a code and a progress value. Two loops run over the
 * whole integer code range and test both ends, then one table pins single points to known values
 * and another tests which curves leave the range 0 to 1. Punch gets its own handling because it
 * ends at 0. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::ease;

namespace {

// The loops below count in plain integers, so the one curve with a different end value is compared
// as an integer too.
constexpr int kPunch = static_cast<int>(Ease::Punch);

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExceptPunchWhichReturnsToZero) {
    for (int code = 0; code < engine::kEaseCodeCount; ++code) {
        SCOPED_TRACE("ease code " + std::to_string(code));
        // Exact comparison on purpose: a curve that ends at 0.9999 would leave whatever it drives
        // slightly off its target.
        EXPECT_EQ(ease(code, 0.0f), 0.0f);
        EXPECT_EQ(ease(code, 1.0f), code == kPunch ? 0.0f : 1.0f);
        // Progress outside 0..1 is held at the ends.
        EXPECT_EQ(ease(code, -0.5f), 0.0f);
        // Compared with the curve's own end value rather than 1, so the check holds for Punch as
        // well.
        EXPECT_EQ(ease(code, 1.5f), ease(code, 1.0f));
    }
}

TEST(EaseTest, EveryCurveRunsIntoItsEndpointsWithoutAJump) {
    // The end values are exact by construction; the formulas themselves must get there too.
    for (int code = 0; code < engine::kEaseCodeCount; ++code) {
        SCOPED_TRACE("ease code " + std::to_string(code));
        // Close enough for the circular curves, which are vertical at one end.
        EXPECT_NEAR(ease(code, 1e-6f), 0.0f, 0.01f);
        // A quarter circle is still about sqrt(2 * 1e-6) = 0.0014 away from its end here, well
        // inside the 0.01 allowed.
        EXPECT_NEAR(ease(code, 1.0f - 1e-6f), ease(code, 1.0f), 0.01f);
    }
}

struct Midpoint {
    Ease code;
    float t;
    float expected;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing parameter;
// without it the raw bytes would be printed.
void PrintTo(const Midpoint& m, std::ostream* os) {
    *os << "code " << static_cast<int>(m.code) << " at " << m.t;
}

class EaseMidpointTest : public testing::TestWithParam<Midpoint> {};

TEST_P(EaseMidpointTest, MatchesTheTextbookCurve) {
    const Midpoint& m = GetParam();
    EXPECT_NEAR(ease(m.code, m.t), m.expected, 1e-4f)
        << "ease code " << static_cast<int>(m.code) << " at " << m.t;
}

// Each in-out curve is sampled inside one half, because at 0.5 many different curves agree.
// InOutQuad at 0.25 gives 2 * 0.25 * 0.25 = 0.125, and at 0.75 the mirrored 1 - 0.125 = 0.875.
// InOutBounce is the exception and is checked at its centre.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, EaseMidpointTest,
    testing::Values(
        Midpoint{Ease::InQuad, 0.5f, 0.25f}, Midpoint{Ease::OutQuad, 0.5f, 0.75f},
        Midpoint{Ease::InOutQuad, 0.25f, 0.125f}, Midpoint{Ease::InOutQuad, 0.75f, 0.875f},
        Midpoint{Ease::InCubic, 0.5f, 0.125f}, Midpoint{Ease::OutCubic, 0.5f, 0.875f},
        Midpoint{Ease::InOutCubic, 0.25f, 0.0625f}, Midpoint{Ease::InQuart, 0.5f, 0.0625f},
        Midpoint{Ease::OutQuart, 0.5f, 0.9375f}, Midpoint{Ease::InOutQuart, 0.25f, 0.03125f},
        Midpoint{Ease::InQuint, 0.5f, 0.03125f}, Midpoint{Ease::OutQuint, 0.5f, 0.96875f},
        Midpoint{Ease::InOutQuint, 0.75f, 0.984375f}, Midpoint{Ease::InSine, 0.5f, 0.292893f},
        Midpoint{Ease::OutSine, 0.5f, 0.707107f}, Midpoint{Ease::InOutSine, 0.25f, 0.146447f},
        Midpoint{Ease::InExpo, 0.5f, 0.03125f}, Midpoint{Ease::OutExpo, 0.5f, 0.96875f},
        Midpoint{Ease::InOutExpo, 0.25f, 0.015625f}, Midpoint{Ease::InCirc, 0.5f, 0.133975f},
        Midpoint{Ease::OutCirc, 0.5f, 0.866025f}, Midpoint{Ease::InOutCirc, 0.25f, 0.066987f},
        Midpoint{Ease::Linear, 0.3f, 0.3f}, Midpoint{Ease::InBounce, 0.5f, 0.234375f},
        Midpoint{Ease::OutBounce, 0.5f, 0.765625f}, Midpoint{Ease::OutBounce, 0.9f, 0.988125f},
        Midpoint{Ease::InOutBounce, 0.5f, 0.5f}, Midpoint{Ease::InBack, 0.5f, -0.0876975f},
        Midpoint{Ease::OutBack, 0.5f, 1.0876975f}, Midpoint{Ease::InOutBack, 0.25f, -0.0996818f},
        Midpoint{Ease::InElastic, 0.5f, -0.015625f}, Midpoint{Ease::OutElastic, 0.5f, 1.015625f},
        Midpoint{Ease::InOutElastic, 0.25f, 0.0119692f}));

// The sign of `lowest` and whether `highest` exceeds 1 decide if a bound must be reached or must
// not be crossed.
struct Range {
    Ease code;
    float lowest;   // the curve dips at least this far (or stays at or above it when >= 0)
    float highest;  // the curve rises at least this far (or stays at or below it when <= 1)
};
void PrintTo(const Range& r, std::ostream* os) {
    *os << "code " << static_cast<int>(r.code);
}

class EaseShapeTest : public testing::TestWithParam<Range> {};

TEST_P(EaseShapeTest, OvershootsOnlyWhereTheCurveShould) {
    const Range& r = GetParam();
    // Both extremes start at 0, so `low` can't end above 0 and a bound of 0 passes only if no
    // sample was negative.
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float v = ease(r.code, static_cast<float>(i) / 1000.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const int code = static_cast<int>(r.code);
    // InBack with -0.09 needs a sample at or below -0.09, while OutBounce with 0 fails on the
    // first sample below 0.
    if (r.lowest < 0.0f)
        EXPECT_LE(low, r.lowest) << "ease code " << code;
    else
        EXPECT_GE(low, r.lowest) << "ease code " << code;
    if (r.highest > 1.0f)
        EXPECT_GE(high, r.highest) << "ease code " << code;
    else
        EXPECT_LE(high, r.highest) << "ease code " << code;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EaseShapeTest,
    testing::Values(Range{Ease::InOutQuint, 0.0f, 1.0f}, Range{Ease::OutBounce, 0.0f, 1.0f},
                    Range{Ease::InBack, -0.09f, 1.0f}, Range{Ease::OutBack, 0.0f, 1.09f},
                    Range{Ease::InOutBack, -0.09f, 1.09f}, Range{Ease::OutElastic, 0.0f, 1.3f},
                    Range{Ease::InElastic, -0.3f, 1.0f}, Range{Ease::Spring, 0.0f, 1.05f}));

TEST(EaseTest, PunchKicksOutToTheFullAmountAndSwingsBackPastRest) {
    float high = 0.0f;
    float low = 0.0f;
    // Ten times finer than the shape test, since the peak has to be met to within 0.01.
    for (int i = 0; i <= 10000; ++i) {
        const float v = ease(Ease::Punch, static_cast<float>(i) / 10000.0f);
        high = std::max(high, v);
        low = std::min(low, v);
    }
    EXPECT_NEAR(high, 1.0f, 0.01f);
    EXPECT_LT(low, -0.25f);
}

TEST(EaseTest, AnUnknownCodeIsRejectedByNumber) {
    for (int code : {-1, 33}) {
        try {
            ease(code, 0.5f);
            // Records the failure without leaving the loop, so the other code is still tried.
            ADD_FAILURE() << "ease code " << code << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(code)), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
