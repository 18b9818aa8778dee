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
#include <span>
#include <vector>

struct PaintedElements {
    std::vector<std::uint32_t> Indices;
    // The bounds of each as the pass found them, side by side with Indices,
    // so that a hit test passes over the far ones without reading the
    // elements; an element the view paints over its picture (one a tool
    // moves) reaches everywhere. Empty: not known, every one is near.
    std::vector<ElementBounds> Reach;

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
    }

    static constexpr ElementBounds Everywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

    // The painted places below `count` whose bounds come within `reach` of
    // (x, y), in list order, into `out`.
    void Near(std::size_t count, int x, int y, int reach, std::vector<std::uint32_t>& out) const
    {
        out.clear();
        const std::int64_t r = std::max(reach, 0);
        const bool known = Reach.size() == Indices.size();
        for (std::size_t k = 0; k < Indices.size() && Indices[k] < count; ++k) {
            if (known) {
                const ElementBounds& b = Reach[k];
                if (x < b.Left - r || x > b.Right + r || y < b.Top - r || y > b.Bottom + r)
                    continue;
            }
            out.push_back(Indices[k]);
        }
    }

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
