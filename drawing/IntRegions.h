#pragma once
// Integer point tests of shapes on the sheet's grid.
//
// A region is a set of unit cells: the cell of the point (x, y) is the square
// [x, x + 1) x [y, y + 1), and it belongs to a shape when its centre lies inside.
// So a rectangle or an ellipse with the corners (l, t) and (r, b) holds the cells
// l .. r - 1 and t .. b - 1: shapes that share an edge share no cell.

#include <cstdint>

struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// A corner that may lie outside the 32-bit range (a band widened past it).
struct WideIntPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

enum class PolygonFill { Alternate, Winding };

// The polygon of n corners (closed implicitly) holds the cell of (x, y).
bool PointInPolygonRegion(const IntPoint* corners, int n, std::int32_t x, std::int32_t y, PolygonFill fill);
bool PointInPolygonRegion(const WideIntPoint* corners, int n, std::int32_t x, std::int32_t y, PolygonFill fill);

// The ellipse inscribed in the box with the corners (left, top) and (right, bottom)
// holds the cell of (x, y); the corners may come in any order. A box without
// width or height holds nothing.
bool PointInEllipseRegion(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                          std::int32_t x, std::int32_t y);

// The circle inscribed in the square from (cx - d, cy - d) to (cx + d, cy + d)
// holds the cell of (x, y); d <= 0 holds nothing.
bool PointInDiscRegion(std::int64_t cx, std::int64_t cy, std::int64_t d, std::int32_t x, std::int32_t y);

// a + b saturated to the 32-bit range (positions moved by large offsets).
std::int32_t AddSaturated(std::int64_t a, std::int64_t b);
