#include "engine/render/gl/CellRects.h"

#include <cstddef>
#include <utility>

namespace engine::gl {

void cellRects(const std::vector<uint8_t>& cells, int nx, int ny, std::vector<CellRect>& out) {
    out.clear();
    // The runs of the row before, in the order of their columns, still to be joined or closed;
    // y1 is not yet known while a run is open.
    thread_local std::vector<CellRect> open, next;
    open.clear();
    auto marked = [&](int x, int y) {
        return cells[static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x)] !=
               0;
    };
    for (int y = 0; y < ny; ++y) {
        next.clear();
        size_t o = 0;
        auto close = [&](int row) {
            CellRect r = open[o++];
            r.y1 = row;
            out.push_back(r);
        };
        for (int x = 0; x < nx;) {
            if (!marked(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < nx && marked(x, y)) ++x;
            // Runs above that start left of this one have no run to go on in.
            while (o < open.size() && open[o].x0 < start) close(y);
            if (o < open.size() && open[o].x0 == start && open[o].x1 == x)
                next.push_back(open[o++]);
            else
                next.push_back({start, y, x, y});
        }
        while (o < open.size()) close(y);
        std::swap(open, next);
    }
    for (CellRect r : open) {
        r.y1 = ny;
        out.push_back(r);
    }
}

}  // namespace engine::gl
