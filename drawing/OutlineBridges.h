#pragma once
// Bridges in a closed outline: an edge that leads to a closed loop and is
// walked back again right after the loop (a -> b, loop from b round to b,
// b -> a). A hatch island is joined to its outer path that way so that one
// fill leaves it clear; the bridge encloses nothing and is no line of the
// drawing, so the outline is stroked without it.

#include "drawing/DPunkt.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct OutlineBridgeScratch {
    struct Edge {
        DPunkt lo, hi; // the ends, smaller first
        std::size_t index; // edge index -> index + 1 (the last closes to point 0)
        bool forward;  // runs lo -> hi
    };
    std::vector<Edge> edges;
    std::vector<std::size_t> open;
};

// Marks in `skip` (one entry per edge of the closed outline, edge i from
// point i to point i + 1, the last back to point 0) both edges of every
// bridge. Exact point equality only. False (and `skip` untouched) when the
// outline has none. Any count: the work grows as count log count.
bool FindOutlineBridges(const DPunkt* points, std::size_t count, std::vector<std::uint8_t>& skip,
                        OutlineBridgeScratch& scratch);
