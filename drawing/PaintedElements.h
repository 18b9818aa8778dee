#pragma once
// What one visible-elements pass painted: the places of those elements in the
// drawing's list, ascending. The pass hands it back to its view, whose hit
// tests and snapping consider only what the user can see; the drawing itself
// keeps no trace of any pass.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct PaintedElements {
    std::vector<std::uint32_t> Indices;

    bool Contains(std::size_t index) const
    {
        return std::binary_search(Indices.begin(), Indices.end(), std::uint32_t(index));
    }
    bool empty() const { return Indices.empty(); }
    std::size_t size() const { return Indices.size(); }
    void clear() { Indices.clear(); }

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
