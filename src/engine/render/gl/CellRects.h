#pragma once

#include <cstdint>
#include <vector>

namespace engine::gl {

// Cells x0 up to, not including, x1 across and y0 up to y1 down a grid.
struct CellRect {
    int x0, y0, x1, y1;
    bool operator==(const CellRect&) const = default;
};

// The marked cells of an `nx` x `ny` grid (row after row, non-zero where marked) as rectangles
// that cover each marked cell once and no other: each row's runs of marked cells, a run that
// spans the same columns as one on the row before joined to it. The liquid's surface is drawn
// over these, and the software rasteriser shades the pixel blocks along every triangle edge once
// for each triangle that touches them: a pile drawn as one quad costs its pixels, drawn as a quad
// a row of cells it costs a seam of blocks more a row.
void cellRects(const std::vector<uint8_t>& cells, int nx, int ny, std::vector<CellRect>& out);

}  // namespace engine::gl
