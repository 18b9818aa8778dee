#include "dxf/HatchBoundary.h"

#include "dxf/Limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Beyond these, paths stay as they are drawn: the searches below grow with
// the square of the count (a file may hold a hatch of a million edges).
constexpr std::size_t kMaxChainedEdges = 8192;
constexpr std::size_t kMaxGroupedPaths = 4096;
// Points walked by the inside tests of one hatch.
constexpr std::size_t kMaxInsideWork = std::size_t(64) << 20;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool Near(const DPunkt& a, const DPunkt& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Twice the signed area (positive counter-clockwise), closed implicitly.
double TwiceArea(const std::vector<DPunkt>& p)
{
    double a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += (p[j].x - p[i].x) * (p[j].y + p[i].y);
    return a;
}

struct Ring {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, Area = 0; // Area: twice, signed
    bool Ok = false;
    bool holds(const Ring& r) const
    {
        return std::fabs(Area) > std::fabs(r.Area) && MinX <= r.MinX && MinY <= r.MinY && MaxX >= r.MaxX
               && MaxY >= r.MaxY;
    }
};

Ring RingOf(const std::vector<DPunkt>* p)
{
    Ring r;
    if (!p || p->size() < 3)
        return r;
    r.MinX = r.MaxX = (*p)[0].x;
    r.MinY = r.MaxY = (*p)[0].y;
    for (const DPunkt& q : *p) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return r;
        r.MinX = std::min(r.MinX, q.x);
        r.MaxX = std::max(r.MaxX, q.x);
        r.MinY = std::min(r.MinY, q.y);
        r.MaxY = std::max(r.MaxY, q.y);
    }
    r.Area = TwiceArea(*p);
    r.Ok = std::isfinite(r.Area) && r.Area != 0;
    return r;
}

// 1 when the point lies inside the ring (even-odd), 0 outside, -1 on its outline.
int Inside(const DPunkt& q, const std::vector<DPunkt>& p)
{
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const DPunkt& a = p[j];
        const DPunkt& b = p[i];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        if (std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy)) <= DxfHatchJoinTolerance)
            return -1;
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * dx / dy)
            in = !in;
    }
    return in ? 1 : 0;
}

// Ring `inner` lies inside ring `outer`: judged by its first points that do
// not lie on the outer outline.
bool RingInside(const std::vector<DPunkt>& inner, const std::vector<DPunkt>& outer, std::size_t& work)
{
    for (std::size_t k = 0; k < inner.size() && k < 4; ++k) {
        work += outer.size();
        const int in = Inside(inner[k], outer);
        if (in >= 0)
            return in == 1;
    }
    return false;
}

} // namespace

bool ChainHatchEdges(std::vector<DPunkt>& outline, const std::vector<HatchEdgeRun>& edges, double tolerance)
{
    const std::size_t n = edges.size();
    if (n < 2 || n > kMaxChainedEdges)
        return false;
    for (const HatchEdgeRun& e : edges)
        if (e.End <= e.Begin || e.End > outline.size())
            return false;
    auto startOf = [&](std::size_t k, bool reversed) {
        return reversed ? outline[edges[k].End - 1] : outline[edges[k].Begin];
    };
    bool inOrder = true;
    for (std::size_t k = 1; k < n && inOrder; ++k)
        inOrder = Near(startOf(k - 1, true), startOf(k, false), tolerance);
    if (inOrder)
        return false;

    // From the first edge on, each next one is the first edge (in stored
    // order after the last one taken) that starts or ends where the chain ends.
    std::vector<char> used(n, 0);
    std::vector<std::pair<std::size_t, bool>> order{{0, false}};
    order.reserve(n);
    used[0] = 1;
    DPunkt end = startOf(0, true);
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t last = order.back().first;
        std::size_t found = kNone;
        bool reversed = false;
        for (std::size_t t = 1; t < n && found == kNone; ++t) {
            const std::size_t k = (last + t) % n;
            if (used[k])
                continue;
            if (Near(end, startOf(k, false), tolerance))
                found = k;
            else if (Near(end, startOf(k, true), tolerance))
                found = k, reversed = true;
        }
        if (found == kNone)
            return false;
        used[found] = 1;
        order.emplace_back(found, reversed);
        end = startOf(found, !reversed);
    }
    if (!Near(end, startOf(0, false), tolerance))
        return false; // does not close

    std::vector<DPunkt> chained;
    chained.reserve(outline.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const HatchEdgeRun& e = edges[order[i].first];
        const std::size_t len = e.End - e.Begin;
        for (std::size_t j = i == 0 ? 0 : 1; j < len; ++j)
            chained.push_back(order[i].second ? outline[e.End - 1 - j] : outline[e.Begin + j]);
    }
    outline = std::move(chained);
    return true;
}

std::vector<HatchRingGroup> GroupHatchRings(const std::vector<const std::vector<DPunkt>*>& paths)
{
    const std::size_t n = paths.size();
    std::vector<HatchRingGroup> groups;
    auto alone = [&] {
        groups.assign(n, HatchRingGroup{});
        for (std::size_t i = 0; i < n; ++i)
            groups[i] = HatchRingGroup{{i}, {0}, {0}};
        return groups;
    };
    if (n < 2 || n > kMaxGroupedPaths)
        return alone();

    std::vector<Ring> rings(n);
    for (std::size_t i = 0; i < n; ++i)
        rings[i] = RingOf(paths[i]);
    // For each path: how many paths hold it, and the smallest of them.
    std::vector<int> depth(n, 0);
    std::vector<std::size_t> inner(n, kNone);
    std::size_t work = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!rings[i].Ok)
            continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || !rings[j].Ok || !rings[j].holds(rings[i]))
                continue;
            if (!RingInside(*paths[i], *paths[j], work))
                continue;
            if (work > kMaxInsideWork)
                return alone();
            ++depth[i];
            if (inner[i] == kNone || std::fabs(rings[j].Area) < std::fabs(rings[inner[i]].Area))
                inner[i] = j;
        }
    }
    // An island (inside an odd number of paths) goes with the path right
    // round it, while the joined outline fits one element; every other path
    // is filled on its own, so that the walk between two paths never crosses
    // a clear area.
    std::vector<std::size_t> root(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t up = inner[i];
        root[i] = depth[i] % 2 == 1 && up != kNone && depth[up] % 2 == 0 ? up : i;
    }
    std::vector<std::size_t> groupOf(n, kNone), points(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (root[i] != i)
            continue;
        groupOf[i] = groups.size();
        groups.push_back(HatchRingGroup{{i}, {0}, {0}});
        points[i] = paths[i] ? paths[i]->size() + 1 : 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (root[i] == i)
            continue;
        // Its points, closed, and the way back to the path round it.
        const std::size_t more = paths[i]->size() + 2;
        if (points[root[i]] + more <= DxfMaxElementPoints) {
            points[root[i]] += more;
            HatchRingGroup& g = groups[groupOf[root[i]]];
            g.Paths.push_back(i);
            g.Depths.push_back(1);
            g.Parents.push_back(0);
        } else {
            groups.push_back(HatchRingGroup{{i}, {0}, {0}});
        }
    }
    // In the order of the first path of each group.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const HatchRingGroup& a, const HatchRingGroup& b) { return a.Paths[0] < b.Paths[0]; });
    return groups;
}

namespace {

std::size_t NearestTo(const std::vector<DPunkt>& ring, const DPunkt& q)
{
    std::size_t best = 0;
    double d = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const double e = std::hypot(ring[k].x - q.x, ring[k].y - q.y);
        if (e < d)
            d = e, best = k;
    }
    return best;
}

// Walks ring m of the group from its point `from` round and back to it,
// taking each island that hangs from it at the island's nearest point.
void WalkRing(const std::vector<std::vector<DPunkt>>& rings, const std::vector<std::vector<std::size_t>>& children,
              std::size_t m, std::size_t from, std::vector<DPunkt>& out)
{
    const std::vector<DPunkt>& r = rings[m];
    struct Stop {
        std::size_t at, island, entry; // the island's own point it is entered at
    };
    std::vector<Stop> stops;
    for (std::size_t c : children[m]) {
        if (rings[c].empty())
            continue;
        const std::size_t k = NearestTo(r, rings[c][0]);
        stops.push_back(Stop{(k + r.size() - from) % r.size(), c, NearestTo(rings[c], r[k])});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.at < b.at; });
    std::size_t next = 0;
    for (std::size_t s = 0; s <= r.size(); ++s) {
        const DPunkt& here = r[(from + s) % r.size()];
        out.push_back(here);
        for (; next < stops.size() && stops[next].at == s && s < r.size(); ++next) {
            WalkRing(rings, children, stops[next].island, stops[next].entry, out);
            out.push_back(here); // back along the same edge
        }
    }
}

} // namespace

std::vector<DPunkt> JoinHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, const HatchRingGroup& group)
{
    if (group.Paths.size() < 2 || paths[group.Paths[0]]->empty())
        return *paths[group.Paths[0]];
    // Each path closed on itself only by the walk.
    std::vector<std::vector<DPunkt>> rings(group.Paths.size());
    for (std::size_t m = 0; m < rings.size(); ++m) {
        rings[m] = *paths[group.Paths[m]];
        std::vector<DPunkt>& r = rings[m];
        if (r.size() > 1 && r.back().x == r.front().x && r.back().y == r.front().y)
            r.pop_back();
    }
    // Islands turn against the outer path.
    const bool ccw = TwiceArea(rings[0]) > 0;
    std::vector<std::vector<std::size_t>> children(rings.size());
    for (std::size_t m = 1; m < rings.size(); ++m) {
        const bool want = (group.Depths[m] % 2 == 0) == ccw;
        if (!rings[m].empty() && (TwiceArea(rings[m]) > 0) != want)
            std::reverse(rings[m].begin(), rings[m].end());
        children[group.Parents[m]].push_back(m);
    }
    std::vector<DPunkt> out;
    WalkRing(rings, children, 0, 0, out);
    return out;
}
