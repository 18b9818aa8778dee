#include "dxf/HatchBoundary.h"

#include "dxf/Limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Beyond these, paths stay as they are drawn: the chaining grows with the
// square of the count (a file may hold a hatch of a million edges).
constexpr std::size_t kMaxChainedEdges = 8192;
constexpr std::size_t kMaxGroupedPaths = 4096;
// Cells of the island search's grid, at most, along either side, and the
// places of edges in its cells.
constexpr std::size_t kMaxGridSide = 1024;
constexpr std::size_t kMaxGridEntries = std::size_t(16) << 20;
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
    std::size_t Right = 0; // a point of the largest x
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
    for (std::size_t k = 0; k < p->size(); ++k) {
        const DPunkt& q = (*p)[k];
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return r;
        if (q.x > r.MaxX)
            r.MaxX = q.x, r.Right = k;
        r.MinX = std::min(r.MinX, q.x);
        r.MinY = std::min(r.MinY, q.y);
        r.MaxY = std::max(r.MaxY, q.y);
    }
    r.Area = TwiceArea(*p);
    r.Ok = std::isfinite(r.Area) && r.Area != 0;
    return r;
}

// Work of the island search, counted against the file's budget.
class Work {
public:
    explicit Work(std::size_t& left) : left_(left) {}
    // False once the budget is spent.
    bool take(std::size_t units)
    {
        if (units > left_) {
            left_ = 0;
            return false;
        }
        left_ -= units;
        return true;
    }

private:
    std::size_t& left_;
};

// An edge that a horizontal ray can cross: a -> b with a.y != b.y.
struct Edge {
    DPunkt a, b;
    std::size_t ring;
};

// Where a ray from q to the right, taken a hair above q (so that it meets
// no point of an edge's end exactly), crosses the edge: x and dx/dy, by
// which crossings at one x are ordered.
bool Crossing(const Edge& e, const DPunkt& q, double& x, double& slope)
{
    if ((e.a.y > q.y) == (e.b.y > q.y))
        return false;
    slope = (e.b.x - e.a.x) / (e.b.y - e.a.y);
    x = e.a.y == q.y ? e.a.x : e.b.y == q.y ? e.b.x : e.a.x + (q.y - e.a.y) * slope;
    return x > q.x || (x == q.x && slope >= 0);
}

// Edges in a grid of rows and columns over the paths: each in the cells
// that its part within each row it spans reaches, so that the ray from a
// point meets only the edges of its row, column by column to the right.
class EdgeGrid {
public:
    bool build(const std::vector<const std::vector<DPunkt>*>& paths, const std::vector<Ring>& rings, Work& work)
    {
        bool any = false;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (!rings[i].Ok)
                continue;
            const Ring& r = rings[i];
            if (!any)
                x0_ = r.MinX, y0_ = r.MinY, x1_ = r.MaxX, y1_ = r.MaxY, any = true;
            x0_ = std::min(x0_, r.MinX), y0_ = std::min(y0_, r.MinY);
            x1_ = std::max(x1_, r.MaxX), y1_ = std::max(y1_, r.MaxY);
            const std::vector<DPunkt>& p = *paths[i];
            if (!work.take(p.size()))
                return false;
            for (std::size_t k = 0, j = p.size() - 1; k < p.size(); j = k++)
                if (p[j].y != p[k].y)
                    edges_.push_back(Edge{p[j], p[k], i});
        }
        if (!any || !std::isfinite(x1_ - x0_) || !std::isfinite(y1_ - y0_))
            return false;
        side_ = std::clamp<std::size_t>(std::size_t(std::sqrt(double(edges_.size()))), 1, kMaxGridSide);
        cellW_ = (x1_ - x0_) / double(side_);
        cellH_ = (y1_ - y0_) / double(side_);
        // Counted first, then laid out, each cell's edges in one run.
        start_.assign(side_ * side_ + 1, 0);
        if (!visit(work, [&](std::size_t cell, std::size_t) { ++start_[cell + 1]; }))
            return false;
        for (std::size_t c = 0; c < side_ * side_; ++c)
            start_[c + 1] += start_[c];
        if (start_.back() > kMaxGridEntries)
            return false;
        cells_.resize(start_.back());
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        return visit(work, [&](std::size_t cell, std::size_t e) { cells_[fill[cell]++] = std::uint32_t(e); });
    }

    // The nearest edge the ray from point k of path i crosses (kNone: none),
    // and whether it runs upwards. A path that `ring` holds can reach the
    // ray only at q itself (q is a point of the largest x): touching q, it
    // tells nothing of where the path lies and is passed over.
    std::size_t hit(const DPunkt& q, std::size_t ring, const std::vector<Ring>& rings, bool& up, Work& work) const
    {
        const std::size_t row = rowOf(q.y);
        std::size_t best = kNone;
        double bestX = 0, bestSlope = 0;
        for (std::size_t col = colOf(q.x); col < side_; ++col) {
            const std::size_t cell = row * side_ + col;
            if (!work.take(start_[cell + 1] - start_[cell] + 1))
                return kNone;
            for (std::size_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                const Edge& e = edges_[cells_[k]];
                double x, slope;
                if (e.ring == ring || !Crossing(e, q, x, slope) || (x == q.x && rings[ring].holds(rings[e.ring])))
                    continue;
                if (best == kNone || x < bestX || (x == bestX && slope < bestSlope))
                    best = cells_[k], bestX = x, bestSlope = slope;
            }
            // No crossing in the columns further right comes before this one.
            if (best != kNone && bestX < x0_ + double(col + 1) * cellW_)
                break;
        }
        if (best != kNone)
            up = edges_[best].b.y > edges_[best].a.y;
        return best;
    }
    const Edge& edge(std::size_t k) const { return edges_[k]; }

private:
    std::size_t index(double v, double v0, double cell) const
    {
        if (!(cell > 0))
            return 0;
        // Not a number (an edge's crossings past the largest real, less
        // its pad) counts as the first cell.
        const double f = std::floor((v - v0) / cell);
        return !(f > 0) ? 0 : f >= double(side_ - 1) ? side_ - 1 : std::size_t(f);
    }
    std::size_t rowOf(double y) const { return index(y, y0_, cellH_); }
    std::size_t colOf(double x) const { return index(x, x0_, cellW_); }

    // Every cell each edge reaches, with the edge.
    template <class Put>
    bool visit(Work& work, Put put) const
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            const DPunkt& a = edges_[e].a;
            const DPunkt& b = edges_[e].b;
            const double ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
            const double slope = (b.x - a.x) / (b.y - a.y);
            auto xAt = [&](double y) { return y == a.y ? a.x : y == b.y ? b.x : a.x + (y - a.y) * slope; };
            // Rounding must not leave out the cell of a crossing.
            const double pad = cellW_ * 1e-6 + std::fabs(slope) * cellH_ * 1e-6;
            const std::size_t r0 = rowOf(ylo), r1 = rowOf(yhi);
            // An edge within one column (an upright one, most often) is put
            // in that column of every row it spans, without working out
            // where it crosses each row.
            const std::size_t whole0 = colOf(std::min(a.x, b.x) - pad), whole1 = colOf(std::max(a.x, b.x) + pad);
            if (whole0 == whole1) {
                if (!work.take(r1 - r0 + 1))
                    return false;
                for (std::size_t row = r0; row <= r1; ++row)
                    put(row * side_ + whole0, e);
                continue;
            }
            for (std::size_t row = r0; row <= r1; ++row) {
                const double lo = std::max(ylo, row == 0 ? -inf : y0_ + double(row) * cellH_);
                const double hi = std::min(yhi, row + 1 == side_ ? inf : y0_ + double(row + 1) * cellH_);
                const double xl = xAt(lo), xh = xAt(hi);
                const std::size_t c0 = colOf(std::min(xl, xh) - pad), c1 = colOf(std::max(xl, xh) + pad);
                if (!work.take(c1 - c0 + 1))
                    return false;
                for (std::size_t col = c0; col <= c1; ++col)
                    put(row * side_ + col, e);
            }
        }
        return true;
    }

    std::vector<Edge> edges_;
    std::vector<std::size_t> start_;
    std::vector<std::uint32_t> cells_;
    std::size_t side_ = 1;
    double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, cellW_ = 0, cellH_ = 0;
};

// The path right round each path (kNone: none). The ray from a path's
// rightmost point meets first either a path round it, running the way that
// path's inside lies to its left, or one beside it, which has the same path round it.
bool FindParents(const std::vector<const std::vector<DPunkt>*>& paths, const std::vector<Ring>& rings,
                 std::vector<std::size_t>& parent, std::size_t& workLeft)
{
    const std::size_t n = paths.size();
    Work work(workLeft);
    EdgeGrid grid;
    if (!grid.build(paths, rings, work))
        return false;
    // What the ray met: the path round it, or the path beside it.
    std::vector<std::size_t> met(n, kNone);
    std::vector<char> round(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!rings[i].Ok)
            continue;
        bool up = false;
        const std::size_t e = grid.hit((*paths[i])[rings[i].Right], i, rings, up, work);
        if (e == kNone)
            continue;
        const std::size_t k = grid.edge(e).ring;
        met[i] = k;
        round[i] = up == (rings[k].Area > 0) && rings[k].holds(rings[i]);
    }
    if (workLeft == 0)
        return false;
    // A path beside another has the parent of that one; paths that meet
    // one another in a circle (crossing paths) have none.
    parent.assign(n, kNone);
    std::vector<char> state(n, 0); // 0 open, 1 on the way, 2 settled
    std::vector<std::size_t> way;
    for (std::size_t i = 0; i < n; ++i) {
        way.clear();
        std::size_t at = i, found = kNone;
        for (;;) {
            if (state[at] == 2) {
                found = parent[at];
                break;
            }
            if (state[at] == 1)
                break;
            state[at] = 1;
            way.push_back(at);
            if (met[at] == kNone)
                break;
            if (round[at]) {
                found = met[at];
                break;
            }
            at = met[at];
        }
        for (std::size_t k : way) {
            parent[k] = found != kNone && rings[found].holds(rings[k]) ? found : kNone;
            state[k] = 2;
        }
    }
    return true;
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

std::vector<HatchRingGroup> GroupHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, int style,
                                            std::size_t& workLeft)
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
    std::vector<std::size_t> parent;
    if (!FindParents(paths, rings, parent, workLeft))
        return alone();
    // Depth: how many paths lie round each; parents are larger, so the
    // chain up ends.
    std::vector<int> depth(n, -1);
    std::vector<std::size_t> chain;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t at = i;
        chain.clear();
        while (depth[at] < 0 && parent[at] != kNone) {
            chain.push_back(at);
            at = parent[at];
        }
        int d = depth[at] < 0 ? (depth[at] = 0) : depth[at];
        for (std::size_t k = chain.size(); k-- > 0;)
            depth[chain[k]] = ++d;
    }
    // The style keeps the paths it fills: all (normal, even-odd), the
    // outermost ones and their islands (outer), the outermost ones alone (ignore).
    const int deepest = style == 1 ? 1 : style == 2 ? 0 : std::numeric_limits<int>::max();
    std::vector<char> kept(n);
    for (std::size_t i = 0; i < n; ++i)
        kept[i] = depth[i] <= deepest;
    // An island (inside an odd number of paths) goes with the path right
    // round it; every other path is filled on its own, so that the walk
    // between two paths never crosses a clear area.
    std::vector<std::size_t> root(n);
    for (std::size_t i = 0; i < n; ++i)
        root[i] = depth[i] % 2 == 1 ? parent[i] : i;
    std::vector<std::size_t> groupOf(n, kNone), points(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (root[i] != i || !kept[i])
            continue;
        groupOf[i] = groups.size();
        groups.push_back(HatchRingGroup{{i}, {0}, {0}});
        points[i] = paths[i] ? paths[i]->size() + 1 : 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (root[i] == i || !kept[i])
            continue;
        // Its points, closed, and the way back to the path round it (the
        // conversion fits a joined outline of more points into one element).
        points[root[i]] += paths[i]->size() + 2;
        HatchRingGroup& g = groups[groupOf[root[i]]];
        g.Paths.push_back(i);
        g.Depths.push_back(1);
        g.Parents.push_back(0);
    }
    // Joining walks the path round for each of its islands.
    std::size_t joinWork = 0;
    for (const HatchRingGroup& g : groups)
        if (g.Paths.size() > 1)
            joinWork += g.Paths.size() * (points[g.Paths[0]] + 1);
    if (!Work(workLeft).take(joinWork))
        return alone();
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
