#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/CellRects.h"

using engine::gl::CellRect;

namespace {

struct Grid {
    const char* name;
    std::vector<std::string> rows;  // '#' marked
    size_t rects;                   // how many rectangles cover it
};

// The liquid's surface is drawn over these rectangles with blending: a cell covered twice would
// show darker, a marked cell left out would cut a hole in the liquid.
class CellRectsTest : public testing::TestWithParam<Grid> {};

TEST_P(CellRectsTest, CoverEachMarkedCellOnceAndNoOther) {
    const Grid& grid = GetParam();
    const int ny = static_cast<int>(grid.rows.size());
    const int nx = ny ? static_cast<int>(grid.rows[0].size()) : 0;
    std::vector<uint8_t> cells;
    for (const std::string& row : grid.rows)
        for (char c : row) cells.push_back(c == '#');
    std::vector<CellRect> rects = {{9, 9, 10, 10}};  // left over from an earlier use
    engine::gl::cellRects(cells, nx, ny, rects);

    std::vector<int> covered(cells.size(), 0);
    for (const CellRect& r : rects) {
        ASSERT_TRUE(r.x0 >= 0 && r.x0 < r.x1 && r.x1 <= nx && r.y0 >= 0 && r.y0 < r.y1 &&
                    r.y1 <= ny)
            << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) ++covered[static_cast<size_t>(y * nx + x)];
    }
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x)
            EXPECT_EQ(covered[static_cast<size_t>(y * nx + x)],
                      cells[static_cast<size_t>(y * nx + x)])
                << "cell " << x << "," << y;
    EXPECT_EQ(rects.size(), grid.rects);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, CellRectsTest,
    testing::Values(Grid{"Empty", {"....", "...."}, 0}, Grid{"NoCells", {}, 0},
                    // A resting pile: one quad, however many rows of cells it spans.
                    Grid{"Pile", {"######", "######", "######", "######"}, 1},
                    // A pile with a bumpy top: the top row on its own, the body below in one.
                    Grid{"BumpyTop", {"#.#.#.", "######", "######"}, 4},
                    // Two piles side by side, of different heights.
                    Grid{"TwoPiles", {"...##", "##.##", "##.##"}, 2},
                    // A stream that narrows and widens again: a run that changes ends starts anew.
                    Grid{"Stream", {"####", ".##.", ".##.", "####", "####"}, 3},
                    // Runs that shift sideways row by row (a falling diagonal stream).
                    Grid{"Diagonal", {"##...", ".##..", "..##.", "...##"}, 4},
                    // A run above ending where a wider one below starts, and the reverse.
                    Grid{"Steps", {"#..", "##.", "###", "##.", "#.."}, 5},
                    Grid{"Hole", {"###", "#.#", "###"}, 4}, Grid{"Single", {"#"}, 1}),
    [](const testing::TestParamInfo<Grid>& param) { return std::string(param.param.name); });

}  // namespace
