#include "drawing/PaintedElements.h"

#include <cmath>

namespace {

// Below this many painted elements a look at each costs less than filing them.
constexpr std::size_t FileFrom = 4096;
// Cells of the grid at the most along a side, and about how many elements a cell holds.
constexpr std::int64_t MostCellsAlong = 1024;
constexpr double ElementsPerCell = 8.0;
// An element over more cells than this is listed apart.
constexpr std::int64_t MostCellsOfOne = 64;

bool Within(const ElementBounds& b, std::int64_t x, std::int64_t y, std::int64_t r)
{
    return !(x < b.Left - r || x > b.Right + r || y < b.Top - r || y > b.Bottom + r);
}

} // namespace

void PaintedElements::Near(std::size_t count, int x, int y, int reach, std::vector<std::uint32_t>& out) const
{
    out.clear();
    const std::int64_t r = std::max(reach, 0);
    const bool known = Reach.size() == Indices.size();
    const Cells* cells = Filed.get();
    if (!known || !cells || cells->filed != Indices.size()) {
        for (std::size_t k = 0; k < Indices.size() && Indices[k] < count; ++k)
            if (!known || Within(Reach[k], x, y, r))
                out.push_back(Indices[k]);
        return;
    }
    // The places in the cells the square of side 2r round (x, y) meets,
    // sorted, then merged with the wide ones (sorted as filed): the list's
    // order.
    std::vector<std::uint32_t> seen;
    const std::int64_t c0 = cells->column(x - r), c1 = cells->column(x + r);
    const std::int64_t r0 = cells->row(y - r), r1 = cells->row(y + r);
    for (std::int64_t cy = r0; cy <= r1; ++cy) {
        const std::size_t first = std::size_t(cy * cells->columns);
        seen.insert(seen.end(), cells->items.begin() + cells->starts[first + std::size_t(c0)],
                    cells->items.begin() + cells->starts[first + std::size_t(c1) + 1]);
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    const std::vector<std::uint32_t>& wide = cells->wide;
    std::size_t a = 0, w = 0;
    while (a < seen.size() || w < wide.size()) {
        const std::uint32_t k = w == wide.size() || (a < seen.size() && seen[a] < wide[w]) ? seen[a++] : wide[w++];
        if (Indices[k] >= count)
            break;
        if (Within(Reach[k], x, y, r))
            out.push_back(Indices[k]);
    }
}

void PaintedElements::FileByPlace()
{
    Filed.reset();
    const std::size_t n = Reach.size();
    if (n != Indices.size() || n < FileFrom)
        return;
    auto cells = std::make_shared<Cells>();
    cells->filed = n;
    // The grid covers the bounds of the elements of a finite size; the cells
    // at its edges take in what lies beyond.
    std::int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const ElementBounds& b : Reach) {
        if (b == Everywhere)
            continue;
        x0 = std::min<std::int64_t>(x0, b.Left);
        y0 = std::min<std::int64_t>(y0, b.Top);
        x1 = std::max<std::int64_t>(x1, b.Right);
        y1 = std::max<std::int64_t>(y1, b.Bottom);
    }
    if (x0 > x1 || y0 > y1) {
        x0 = y0 = 0;
        x1 = y1 = 1;
    }
    const double width = double(x1 - x0) + 1.0, height = double(y1 - y0) + 1.0;
    const double side = std::max({1.0, std::sqrt(width * height * ElementsPerCell / double(n)),
                                  std::max(width, height) / double(MostCellsAlong)});
    cells->side = std::int64_t(std::ceil(side));
    cells->left = x0;
    cells->top = y0;
    cells->columns = std::int64_t(width / double(cells->side)) + 1;
    cells->rows = std::int64_t(height / double(cells->side)) + 1;
    // Counted first, then laid out cell by cell.
    const std::size_t cellCount = std::size_t(cells->columns * cells->rows);
    cells->starts.assign(cellCount + 1, 0);
    auto each = [&](auto&& place) {
        for (std::size_t k = 0; k < n; ++k) {
            const ElementBounds& b = Reach[k];
            const std::int64_t c0 = cells->column(std::min(b.Left, b.Right));
            const std::int64_t c1 = cells->column(std::max(b.Left, b.Right));
            const std::int64_t r0 = cells->row(std::min(b.Top, b.Bottom));
            const std::int64_t r1 = cells->row(std::max(b.Top, b.Bottom));
            if (b == Everywhere || (c1 - c0 + 1) * (r1 - r0 + 1) > MostCellsOfOne) {
                place(k, -1);
                continue;
            }
            for (std::int64_t cy = r0; cy <= r1; ++cy)
                for (std::int64_t cx = c0; cx <= c1; ++cx)
                    place(k, cy * cells->columns + cx);
        }
    };
    each([&](std::size_t, std::int64_t cell) {
        if (cell >= 0)
            ++cells->starts[std::size_t(cell) + 1];
    });
    for (std::size_t c = 0; c < cellCount; ++c)
        cells->starts[c + 1] += cells->starts[c];
    cells->items.resize(cells->starts[cellCount]);
    std::vector<std::uint32_t> fill(cells->starts.begin(), cells->starts.end() - 1);
    each([&](std::size_t k, std::int64_t cell) {
        if (cell < 0)
            cells->wide.push_back(std::uint32_t(k));
        else
            cells->items[fill[std::size_t(cell)]++] = std::uint32_t(k);
    });
    Filed = std::move(cells);
}
