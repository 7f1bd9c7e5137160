#include <gtest/gtest.h>

#include "engine/ui/KeyNavigation.h"

namespace {

using engine::ui::KeyNavigation;
using Dir = KeyNavigation::Direction;

KeyNavigation::Target at(float x, float y) {
    return {{{x - 10, y - 10}, {x + 10, y + 10}}, {}, nullptr, false};
}

// A page laid out as a column of buttons with a pair side by side, and a close button in the
// corner: each arrow goes to the nearest target that way, preferring those straight ahead.
TEST(KeyNavigationStepTest, AnArrowGoesToTheNearestTargetThatWayAndStaysWhenThereIsNone) {
    const std::vector<KeyNavigation::Target> page = {
        at(270, 800),  // 0 title button
        at(270, 600),  // 1
        at(170, 400),  // 2 left of a pair
        at(370, 400),  // 3 right of a pair
        at(270, 200),  // 4
        at(500, 900),  // 5 close, top right
    };
    struct Case {
        size_t from;
        Dir way;
        size_t to;
    };
    const Case cases[] = {
        {0, Dir::Down, 1},  {1, Dir::Down, 2},  // the pair's row before the button straight below
                                                // it
        {2, Dir::Right, 3}, {3, Dir::Left, 2}, {3, Dir::Down, 4}, {4, Dir::Up, 2},
        {0, Dir::Right, 5}, {0, Dir::Up, 5},   {5, Dir::Down, 0},  // the corner, from the nearest
        {5, Dir::Up, 5},    {4, Dir::Down, 4}, {2, Dir::Left, 2},  // none that way: it stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyNavigation::step(page, c.from, c.way), c.to)
            << c.from << " way " << static_cast<int>(c.way);
}

}  // namespace
