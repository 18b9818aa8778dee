#pragma once
// What one visible-elements pass painted: the places of those elements in the
// drawing's list, ascending. The pass hands it back to its view, whose hit
// tests and snapping consider only what the user can see; the drawing itself
// keeps no trace of any pass.

#include "drawing/GElement.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct PaintedElements {
    std::vector<std::uint32_t> Indices;
    // The bounds of each as the pass found them, side by side with Indices,
    // so that a hit test passes over the far ones without reading the
    // elements; an element the view paints over its picture (one a tool
    // moves) reaches everywhere. Empty: not known, every one is near.
    std::vector<ElementBounds> Reach;

    // Where the bounds lie (FileByPlace): the places in Reach, cell by cell;
    // those that reach over many cells are listed apart.
    struct Cells {
        std::size_t filed = 0;            // the length of the list filed
        std::int64_t left = 0, top = 0;   // corner of the first cell
        std::int64_t side = 1;            // of a cell, sheet units
        std::int64_t columns = 0, rows = 0;
        std::vector<std::uint32_t> starts; // per cell its first item, and one past the last
        std::vector<std::uint32_t> items;
        std::vector<std::uint32_t> wide;
        // The column and the row of a place, those at the edges taking in what lies beyond.
        std::int64_t column(std::int64_t x) const
        {
            return std::clamp<std::int64_t>((x - left) / side, 0, columns - 1);
        }
        std::int64_t row(std::int64_t y) const { return std::clamp<std::int64_t>((y - top) / side, 0, rows - 1); }
    };
    std::shared_ptr<const Cells> Filed;

    bool Contains(std::size_t index) const
    {
        return std::binary_search(Indices.begin(), Indices.end(), std::uint32_t(index));
    }
    bool empty() const { return Indices.empty(); }
    std::size_t size() const { return Indices.size(); }
    void clear()
    {
        Indices.clear();
        Reach.clear();
        Filed.reset();
    }

    static constexpr ElementBounds Everywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

    // The painted places below `count` whose bounds come within `reach` of
    // (x, y), in list order, into `out`.
    void Near(std::size_t count, int x, int y, int reach, std::vector<std::uint32_t>& out) const;

    // Files the bounds in cells of the sheet, so that Near, which the tools
    // ask on every mouse move, reads only those round the cursor. Kept until
    // the next call; a list of another length than the filed one is read whole.
    void FileByPlace();

    // Every element of a list of `count` (tests, and drawings shown whole).
    static PaintedElements All(std::size_t count)
    {
        PaintedElements p;
        p.Indices.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            p.Indices[i] = std::uint32_t(i);
        return p;
    }
};

// The painted places below `count`: those that a list which lost elements
// since the pass still has.
inline std::span<const std::uint32_t> PaintedBelow(const PaintedElements& painted, std::size_t count)
{
    const auto& v = painted.Indices;
    const auto end = std::lower_bound(v.begin(), v.end(), std::uint32_t(std::min<std::size_t>(count, UINT32_MAX)));
    return {v.data(), std::size_t(end - v.begin())};
}
