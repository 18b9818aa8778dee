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
        for (std::size_t i = 0; i < n; ++i) {
            groups[i].Paths = {i};
            groups[i].Depths = {0};
        }
        return groups;
    };
    if (n < 2 || n > kMaxGroupedPaths)
        return alone();

    std::vector<Ring> rings(n);
    for (std::size_t i = 0; i < n; ++i)
        rings[i] = RingOf(paths[i]);
    // For each path: how many paths hold it, and the largest of them.
    std::vector<int> depth(n, 0);
    std::vector<std::size_t> outer(n, kNone);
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
            if (outer[i] == kNone || std::fabs(rings[j].Area) > std::fabs(rings[outer[i]].Area))
                outer[i] = j;
        }
    }
    // Each path goes with the outermost path round it, while the joined
    // outline fits one element.
    std::vector<std::size_t> root(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t r = i;
        while (outer[r] != kNone)
            r = outer[r];
        root[i] = r;
    }
    std::vector<std::size_t> groupOf(n, kNone), points(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (root[i] != i)
            continue;
        groupOf[i] = groups.size();
        groups.push_back(HatchRingGroup{{i}, {0}});
        points[i] = paths[i] ? paths[i]->size() + 1 : 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (root[i] == i)
            continue;
        // Its points, closed, and the way back to the outermost path.
        const std::size_t more = paths[i]->size() + 2;
        if (points[root[i]] + more <= DxfMaxElementPoints) {
            points[root[i]] += more;
            HatchRingGroup& g = groups[groupOf[root[i]]];
            g.Paths.push_back(i);
            g.Depths.push_back(depth[i]);
        } else {
            groups.push_back(HatchRingGroup{{i}, {0}});
        }
    }
    // In the order of the first path of each group.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const HatchRingGroup& a, const HatchRingGroup& b) { return a.Paths[0] < b.Paths[0]; });
    return groups;
}

std::vector<DPunkt> JoinHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, const HatchRingGroup& group)
{
    const std::vector<DPunkt>& first = *paths[group.Paths[0]];
    std::vector<DPunkt> out = first;
    if (group.Paths.size() < 2 || out.empty())
        return out;
    if (out.back().x != out.front().x || out.back().y != out.front().y)
        out.push_back(out.front());
    const DPunkt home = out.front();
    const bool ccw = TwiceArea(first) > 0;
    std::vector<DPunkt> ring;
    for (std::size_t m = 1; m < group.Paths.size(); ++m) {
        ring = *paths[group.Paths[m]];
        if (ring.size() > 1 && ring.back().x == ring.front().x && ring.back().y == ring.front().y)
            ring.pop_back();
        if (ring.empty())
            continue;
        // Islands turn against the outermost path, islands in islands with it.
        const bool want = (group.Depths[m] % 2 == 0) == ccw;
        if ((TwiceArea(ring) > 0) != want)
            std::reverse(ring.begin(), ring.end());
        // The way in starts at the point nearest the outermost path's first.
        std::size_t s = 0;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const double d = std::hypot(ring[k].x - home.x, ring[k].y - home.y);
            if (d < best)
                best = d, s = k;
        }
        for (std::size_t k = 0; k <= ring.size(); ++k)
            out.push_back(ring[(s + k) % ring.size()]);
        if (m + 1 < group.Paths.size())
            out.push_back(home); // the closing edge leads back from the last one
    }
    return out;
}
