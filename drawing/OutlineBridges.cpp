#include "drawing/OutlineBridges.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The fewest points an outline with a bridge has: a triangle, a bridge into
// a triangle and back, and the point the outer path closes on.
constexpr std::size_t kFewestBridgedPoints = 8;

bool Less(const DPunkt& a, const DPunkt& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); }
bool Same(const DPunkt& a, const DPunkt& b) { return a.x == b.x && a.y == b.y; }

} // namespace

bool FindOutlineBridges(const DPunkt* points, std::size_t count, std::vector<std::uint8_t>& skip,
                        OutlineBridgeScratch& scratch)
{
    if (count < kFewestBridgedPoints)
        return false;
    auto& edges = scratch.edges;
    edges.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const DPunkt& a = points[i];
        const DPunkt& b = points[i + 1 < count ? i + 1 : 0];
        if (!std::isfinite(a.x) || !std::isfinite(a.y))
            return false; // no order to sort by
        if (Same(a, b))
            continue;
        const bool forward = Less(a, b);
        edges.push_back({forward ? a : b, forward ? b : a, i, forward});
    }
    std::sort(edges.begin(), edges.end(), [](const auto& p, const auto& q) {
        if (!Same(p.lo, q.lo))
            return Less(p.lo, q.lo);
        if (!Same(p.hi, q.hi))
            return Less(p.hi, q.hi);
        return p.index < q.index;
    });
    bool found = false;
    for (std::size_t g = 0; g < edges.size();) {
        std::size_t end = g + 1;
        while (end < edges.size() && Same(edges[end].lo, edges[g].lo) && Same(edges[end].hi, edges[g].hi))
            ++end;
        // Copies of one segment pair off as brackets do: a way back closes the
        // nearest open way there, when a loop of three edges or more lies
        // between them. A spike (a -> b -> a) is no bridge and stays drawn.
        auto& open = scratch.open;
        open.clear();
        for (std::size_t k = g; k < end; ++k) {
            const auto& e = edges[k];
            if (!open.empty()) {
                const auto& o = edges[open.back()];
                if (o.forward != e.forward && e.index - o.index >= 4) {
                    if (!found)
                        skip.assign(count, 0);
                    found = true;
                    skip[o.index] = skip[e.index] = 1;
                    open.pop_back();
                    continue;
                }
            }
            open.push_back(k);
        }
        g = end;
    }
    return found;
}
