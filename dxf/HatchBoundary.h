#pragma once
// Hatch boundaries as CAD fills them: the edges of a path chained end to
// start, and the paths of one hatch filled together as the hatch's style
// says, so that an island inside an outer path stays clear.

#include "drawing/DPunkt.h"

#include <cstddef>
#include <vector>

class DxfBudget;

// How far apart two edge ends may lie and still meet (sheet units: half a
// tenth of a millimetre on the sheet).
inline constexpr double DxfHatchJoinTolerance = 0.5;

// Paths of one hatch, at most, whose islands are sought; those of a hatch
// of more are filled one by one.
inline constexpr std::size_t HatchMaxGroupedPaths = 4096;

// Edges of one hatch, at most, whose paths are filled by their count where
// they cross; a hatch of more is filled as its paths are grouped.
inline constexpr std::size_t HatchMaxCrossingEdges = 4096;
// Places where two edges of one hatch meet, at most, for that fill: the
// polygon library's time and memory follow them (and the outlines they cut
// the area into), not the edges. They are counted up to this many.
inline constexpr std::size_t HatchMaxCrossings = std::size_t(1) << 14;

// One edge of a boundary path: the points outline[Begin] .. outline[End - 1].
// Neighbouring edges may share their joint point.
struct HatchEdgeRun {
    std::size_t Begin = 0, End = 0;
};

// The edges of an edge path put into its closed loops. Edges stored out of
// order, or reversed, are chained end to start, each reversed where needed,
// when they then all close into loops, and the outline is rebuilt from them;
// otherwise they stay in stored order, and a loop ends only where an edge
// does not start at the end of the one before and the loop has come back to
// its start (a gap within a loop is bridged straight). The result: where
// each loop after the first begins in the outline (none: one loop). Paths
// of any number of edges are chained alike: each step looks only at the
// edge ends near the chain's end. The work (two units an edge to sort its
// ends, and a unit for each end and cell looked at) is taken from `workLeft`
// when given; when it runs out, the edges stay in stored order.
std::vector<std::size_t> ChainHatchEdges(std::vector<DPunkt>& outline, const std::vector<HatchEdgeRun>& edges,
                                         double tolerance = DxfHatchJoinTolerance, std::size_t* workLeft = nullptr);

// The paths of one hatch grouped for filling by the hatch's style (group
// 75): normal (0) fills every area inside an even number of paths, so an
// island in an island is filled again; outer (1) fills only between the
// outermost paths and the islands right inside them; ignore (2) fills the
// outermost paths whole. An island (a path inside an odd number of the
// hatch's paths) joins the group of the path right round it; a filled path
// inside an island starts a group of its own; a path the style leaves
// unfilled is in no group. Each group lists its paths, the outer one first,
// with the depth of each in the group, the place in the list of the path it
// hangs from, and the stop where it hangs (the place of the point of that
// path nearest to its first point, as the path is stored). Nesting is
// decided from a point inside each path, so that paths touching at a point
// or along an edge, and where a path starts, do not change it. The search
// takes its work from `workLeft` (shared by the hatches of one file); when
// that runs out, or past the paths one hatch groups, every path is a group
// of its own, as they are drawn, and `sought` (when given) is set false. A
// group may hold more points than one element: the conversion simplifies it.
struct HatchRingGroup {
    std::vector<std::size_t> Paths;
    std::vector<int> Depths;
    std::vector<std::size_t> Parents;
    std::vector<std::size_t> Stops;
};
std::vector<HatchRingGroup> GroupHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, int style,
                                            std::size_t& workLeft, bool* sought = nullptr);

// One outline of a group's paths, filled alike by the even-odd and the
// winding rule as CAD fills the paths together: each path closed on itself,
// turned the way of the outer one at even depths and the other way at odd
// ones, and reached from its stop on the path it hangs from along an edge
// that is walked back again. The outer path starts at its own first point.
std::vector<DPunkt> JoinHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, const HatchRingGroup& group);

// Paths that cross one another or themselves (or lie along one another so
// that the areas they enclose overlap) are not nested as GroupHatchRings
// takes them. Where the paths meet anywhere but at the joints of a path's
// own edges, the area the style fills is worked out from the paths by the
// number of them k round each point: normal (0) fills where k is odd,
// outer (1) where k is 1, ignore (2) where k is at least 1. When that area
// is the one the groups fill (paths that only touch), they stand; else the
// area's outlines, each outer one with the holes right inside it, take
// their place in `regions`. The work (the pairs of edges looked at to count
// where they meet; then the polygon library's, by the edges and those
// places) comes from `workLeft`, the memory from `budget` (scratch of its
// own), each taken before it is done; what does not fit is not taken, and
// the groups stand.
enum class HatchRegionsResult {
    AsGrouped,   // the groups fill as the style says
    Redrawn,     // `regions` holds the outlines to fill instead
    NotWorkedOut // the paths cross, but past the bounds, the work or the memory left: the groups stand
};
struct HatchRegions {
    std::vector<std::vector<DPunkt>> Rings;
    std::vector<HatchRingGroup> Groups; // of Rings
};
HatchRegionsResult RedrawCrossingHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, int style,
                                            const std::vector<HatchRingGroup>& groups, HatchRegions& regions,
                                            std::size_t& workLeft, DxfBudget* budget = nullptr);
