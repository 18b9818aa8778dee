#include "dxf/HatchBoundary.h"

#include "dxf/DTempDxf.h"
#include "dxf/Limits.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <set>
#include <tuple>
#include <utility>

namespace {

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

// A point strictly inside path p (by the even-odd rule) near its point v of
// the largest x: on a level line that meets no point of the path, between
// v's height and the next height of the path's points on the side the path
// leaves v to (or further on, past heights too close together to hold a
// line between them), just left of the path's last crossing of that line.
// Nesting is decided from there, never from a point of the path, which a
// path round it may touch. False for a path too thin to hold one.
// `scratch` is room for the heights and crossings.
bool InsidePoint(const std::vector<DPunkt>& p, std::size_t right, DPunkt& inside, std::vector<double>& scratch)
{
    const std::size_t n = p.size();
    const DPunkt v = p[right];
    bool up = false;
    for (std::size_t step : {std::size_t(1), n - 1}) {
        std::size_t k = (right + step) % n;
        while (k != right && p[k].x == v.x && p[k].y == v.y)
            k = (k + step) % n;
        up = up || p[k].y > v.y;
    }
    std::vector<double>& ys = scratch;
    ys.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        ys[k] = p[k].y;
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() < 2)
        return false;
    // Fewer heights than this part of the whole leaves a wider gap.
    const double least = (ys.back() - ys.front()) * 0x1p-20;
    const std::size_t at = std::size_t(std::lower_bound(ys.begin(), ys.end(), v.y) - ys.begin());
    double level = std::numeric_limits<double>::quiet_NaN();
    for (int side = 0; side < 2 && std::isnan(level); ++side, up = !up) {
        if (up) {
            for (std::size_t k = at; k + 1 < ys.size() && std::isnan(level); ++k)
                if (ys[k + 1] - ys[k] >= least)
                    level = ys[k] / 2 + ys[k + 1] / 2;
        } else {
            for (std::size_t k = at; k > 0 && std::isnan(level); --k)
                if (ys[k] - ys[k - 1] >= least)
                    level = ys[k - 1] / 2 + ys[k] / 2;
        }
    }
    if (std::isnan(level))
        return false;
    std::vector<double>& xs = scratch;
    xs.clear();
    for (std::size_t k = 0, j = n - 1; k < n; j = k++) {
        const DPunkt& a = p[j];
        const DPunkt& b = p[k];
        if ((a.y > level) != (b.y > level))
            xs.push_back(a.x + (level - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    if (xs.size() < 2)
        return false;
    std::sort(xs.begin(), xs.end());
    const double a = xs[xs.size() - 2], b = xs.back();
    // Close to the path's side, so that the ray from there soon leaves the
    // path, yet far beyond the rounding of where a path along that side
    // crosses the line.
    double x = b - (b - a) / 1048576;
    if (!(b - x > (std::fabs(a) + std::fabs(b)) * 0x1p-40))
        x = a / 2 + b / 2;
    if (!(x > a && x < b))
        return false;
    inside = DPunkt{x, level};
    return true;
}

struct Ring {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, Area = 0; // Area: twice, signed
    DPunkt Inside;
    bool Ok = false;
    bool holds(const Ring& r) const
    {
        return std::fabs(Area) > std::fabs(r.Area) && MinX <= r.MinX && MinY <= r.MinY && MaxX >= r.MaxX
               && MaxY >= r.MaxY;
    }
};

Ring RingOf(const std::vector<DPunkt>* p, std::vector<double>& scratch)
{
    Ring r;
    if (!p || p->size() < 3)
        return r;
    r.MinX = r.MaxX = (*p)[0].x;
    r.MinY = r.MaxY = (*p)[0].y;
    std::size_t right = 0; // the point of the largest x, the lowest of them
    for (std::size_t k = 0; k < p->size(); ++k) {
        const DPunkt& q = (*p)[k];
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return r;
        if (q.x > r.MaxX || (q.x == r.MaxX && q.y < (*p)[right].y))
            r.MaxX = q.x, right = k;
        r.MinX = std::min(r.MinX, q.x);
        r.MinY = std::min(r.MinY, q.y);
        r.MaxY = std::max(r.MaxY, q.y);
    }
    r.Area = TwiceArea(*p);
    r.Ok = std::isfinite(r.Area) && r.Area != 0 && InsidePoint(*p, right, r.Inside, scratch);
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
            spent_ = true;
            return false;
        }
        left_ -= units;
        return true;
    }
    bool spent() const { return spent_; }
    // Work that can be done without: false when it does not fit, and the
    // budget is left to what follows.
    bool takeIfFits(std::size_t units)
    {
        if (units > left_)
            return false;
        left_ -= units;
        return true;
    }
    void giveBack(std::size_t units) { left_ += units; }
    std::size_t left() const { return left_; }

private:
    std::size_t& left_;
    bool spent_ = false;
};

// An edge that a horizontal ray can cross: a -> b with a.y != b.y.
struct Edge {
    DPunkt a, b;
    std::size_t ring;
};

// Where a ray to the right crosses an edge: x, dx/dy (by which crossings at
// one x are ordered, as a ray a hair higher meets them) and how far rounding
// may have moved x.
struct Cross {
    double x = 0, slope = 0, error = 0;
    std::size_t edge = 0;
};

// Whether the ray from q to the right, taken a hair above q (so that it
// meets no point of an edge's end exactly), crosses the edge.
bool Crossing(const Edge& e, const DPunkt& q, Cross& c)
{
    if ((e.a.y > q.y) == (e.b.y > q.y))
        return false;
    c.slope = (e.b.x - e.a.x) / (e.b.y - e.a.y);
    c.x = e.a.y == q.y ? e.a.x
          : e.b.y == q.y ? e.b.x
                         : e.a.x + (q.y - e.a.y) / (e.b.y - e.a.y) * (e.b.x - e.a.x);
    c.error = (std::fabs(e.a.x) + std::fabs(e.b.x) + std::fabs(c.slope) * (std::fabs(e.a.y) + std::fabs(e.b.y)))
              * 0x1p-44;
    return c.x > q.x || (c.x == q.x && c.slope >= 0);
}

// What the ray from inside a path met first: a path round it (`round`), or
// one beside it, which has the same path round it.
struct Met {
    std::size_t ring = kNone;
    bool round = false;
};

// Edges in a grid of rows and columns over the paths: each in the cells
// that its part within each row it spans reaches, so that the ray from a
// point meets only the edges of its row, column by column to the right.
class EdgeGrid {
public:
    // False when the grid would pass its bounds or the work its budget.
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
        if (!std::isfinite(x1_ - x0_) || !std::isfinite(y1_ - y0_))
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
        seen_.assign(edges_.size(), 0);
        return visit(work, [&](std::size_t cell, std::size_t e) { cells_[fill[cell]++] = std::uint32_t(e); });
    }

    // What the ray from the inside point of path i meets first, leaving out
    // the paths that i may hold (they may lie round that point, inside i).
    // Crossings closer than their rounding are one: among them a path
    // round i wins, the smallest, else the largest path met.
    Met first(std::size_t i, const std::vector<Ring>& rings, Work& work)
    {
        const DPunkt& q = rings[i].Inside;
        const std::size_t row = rowOf(q.y);
        crossings_.clear();
        double nearest = std::numeric_limits<double>::infinity(), error = 0;
        for (std::size_t col = colOf(q.x); col < side_; ++col) {
            const std::size_t cell = row * side_ + col;
            if (!work.take(start_[cell + 1] - start_[cell] + 1))
                return {};
            for (std::size_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                const Edge& e = edges_[cells_[k]];
                Cross c;
                if (e.ring == i || rings[i].holds(rings[e.ring]) || !Crossing(e, q, c))
                    continue;
                if (c.x > nearest + error + c.error)
                    continue; // beyond the nearest so far
                c.edge = cells_[k];
                crossings_.push_back(c);
                if (c.x < nearest)
                    nearest = c.x, error = c.error;
            }
            // No crossing in the columns further right comes before this one.
            if (nearest + 4 * error < x0_ + double(col + 1) * cellW_)
                break;
        }
        double slope = std::numeric_limits<double>::infinity();
        for (const Cross& c : crossings_)
            if (c.x <= nearest + error + c.error)
                slope = std::min(slope, c.slope);
        Met round, beside;
        for (const Cross& c : crossings_) {
            if (c.x > nearest + error + c.error || c.slope > slope + (std::fabs(slope) + std::fabs(c.slope)) * 0x1p-40)
                continue;
            const Edge& e = edges_[c.edge];
            const Ring& r = rings[e.ring];
            // The ray leaves a path where its inside lies to the edge's left.
            if ((e.b.y > e.a.y) == (r.Area > 0) && r.holds(rings[i])) {
                if (round.ring == kNone || std::fabs(r.Area) < std::fabs(rings[round.ring].Area))
                    round = Met{e.ring, true};
            } else if (beside.ring == kNone || std::fabs(r.Area) > std::fabs(rings[beside.ring].Area)) {
                beside = Met{e.ring, false};
            }
        }
        return round.ring != kNone ? round : beside;
    }

    // The smallest path that holds path i and that the whole ray from its
    // inside point crosses an odd number of times (kNone: none): for paths
    // beside one another in a circle, which the nearest crossing cannot settle.
    std::size_t enclosing(std::size_t i, const std::vector<Ring>& rings, std::vector<char>& odd, Work& work)
    {
        const DPunkt& q = rings[i].Inside;
        const std::size_t row = rowOf(q.y);
        ++stamp_;
        touched_.clear();
        for (std::size_t col = colOf(q.x); col < side_; ++col) {
            const std::size_t cell = row * side_ + col;
            if (!work.take(start_[cell + 1] - start_[cell] + 1))
                return kNone;
            for (std::size_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                const Edge& e = edges_[cells_[k]];
                Cross c;
                if (seen_[cells_[k]] == stamp_ || e.ring == i || rings[i].holds(rings[e.ring]) || !Crossing(e, q, c))
                    continue;
                seen_[cells_[k]] = stamp_; // an edge lies in each column it reaches
                odd[e.ring] ^= 1;
                touched_.push_back(e.ring);
            }
        }
        std::size_t best = kNone;
        for (std::size_t k : touched_) {
            if (odd[k] && rings[k].holds(rings[i])
                && (best == kNone || std::fabs(rings[k].Area) < std::fabs(rings[best].Area)))
                best = k;
            odd[k] = 0;
        }
        return best;
    }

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
    std::vector<std::uint32_t> cells_, seen_;
    std::vector<Cross> crossings_;
    std::vector<std::size_t> touched_;
    std::uint32_t stamp_ = 0;
    std::size_t side_ = 1;
    double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, cellW_ = 0, cellH_ = 0;
};

// The path right round each path (kNone: none). The ray from a point inside
// a path meets first either a path round it or one beside it, which has the
// same path round it. False when the search passed its bounds or its budget.
bool FindParents(const std::vector<const std::vector<DPunkt>*>& paths, const std::vector<Ring>& rings,
                 std::vector<std::size_t>& parent, std::size_t& workLeft)
{
    const std::size_t n = paths.size();
    parent.assign(n, kNone);
    if (std::none_of(rings.begin(), rings.end(), [](const Ring& r) { return r.Ok; }))
        return true;
    Work work(workLeft);
    EdgeGrid grid;
    if (!grid.build(paths, rings, work))
        return false;
    std::vector<Met> met(n);
    for (std::size_t i = 0; i < n; ++i)
        if (rings[i].Ok)
            met[i] = grid.first(i, rings, work);
    if (work.spent())
        return false;
    // A path beside another has the parent of that one. Paths beside one
    // another in a circle (interlocking, or crossing, paths) count their
    // crossings along the whole ray instead.
    std::vector<char> state(n, 0); // 0 open, 1 on the way, 2 settled
    std::vector<char> odd(n, 0);
    std::vector<std::size_t> way;
    for (std::size_t i = 0; i < n; ++i) {
        way.clear();
        std::size_t at = i, found = kNone;
        for (;;) {
            if (state[at] == 2) {
                found = parent[at];
                break;
            }
            if (state[at] == 1) {
                found = grid.enclosing(at, rings, odd, work);
                break;
            }
            state[at] = 1;
            way.push_back(at);
            if (met[at].ring == kNone)
                break;
            if (met[at].round) {
                found = met[at].ring;
                break;
            }
            at = met[at].ring;
        }
        for (std::size_t k : way) {
            parent[k] = found != kNone && rings[found].holds(rings[k]) ? found : kNone;
            state[k] = 2;
        }
    }
    return !work.spent();
}

// The points of a path in a tree that halves them by x and y in turn, each
// node with the box of the points under it, so that the point nearest to a
// place is found looking at few of them. Of points as near, the first in the
// path is found.
class NearestPoint {
public:
    explicit NearestPoint(const std::vector<DPunkt>& points)
        : points_(points), order_(points.size()), boxes_(points.size())
    {
        for (std::size_t k = 0; k < order_.size(); ++k)
            order_[k] = k;
        build(0, order_.size(), false);
    }
    // `looked` grows by the points looked at.
    std::size_t find(const DPunkt& q, std::size_t& looked) const
    {
        std::size_t best = 0;
        double d = std::numeric_limits<double>::infinity();
        search(0, order_.size(), false, q, best, d, looked);
        return best;
    }

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    static double along(const DPunkt& p, bool byY) { return byY ? p.y : p.x; }
    static double squared(double dx, double dy) { return dx * dx + dy * dy; }
    Box build(std::size_t lo, std::size_t hi, bool byY)
    {
        const std::size_t mid = lo + (hi - lo) / 2;
        std::nth_element(order_.begin() + std::ptrdiff_t(lo), order_.begin() + std::ptrdiff_t(mid),
                         order_.begin() + std::ptrdiff_t(hi), [&](std::size_t a, std::size_t b) {
                             return along(points_[a], byY) < along(points_[b], byY);
                         });
        const DPunkt& p = points_[order_[mid]];
        Box box{p.x, p.y, p.x, p.y};
        for (const auto& [from, to] : {std::pair(lo, mid), std::pair(mid + 1, hi)}) {
            if (from >= to)
                continue;
            const Box b = build(from, to, !byY);
            box = Box{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
        }
        return boxes_[mid] = box;
    }
    void search(std::size_t lo, std::size_t hi, bool byY, const DPunkt& q, std::size_t& best, double& d,
                std::size_t& looked) const
    {
        if (lo >= hi)
            return;
        const std::size_t mid = lo + (hi - lo) / 2;
        const Box& b = boxes_[mid];
        // A box farther than the nearest point yet holds none nearer; one as
        // far may hold a point as near and earlier in the path.
        if (squared(std::max({b.x0 - q.x, 0.0, q.x - b.x1}), std::max({b.y0 - q.y, 0.0, q.y - b.y1})) > d)
            return;
        ++looked;
        const std::size_t k = order_[mid];
        const double e = squared(points_[k].x - q.x, points_[k].y - q.y);
        if (e < d || (e == d && k < best))
            d = e, best = k;
        const bool lowFirst = along(q, byY) < along(points_[k], byY);
        search(lowFirst ? lo : mid + 1, lowFirst ? mid : hi, !byY, q, best, d, looked);
        search(lowFirst ? mid + 1 : lo, lowFirst ? hi : mid, !byY, q, best, d, looked);
    }

    const std::vector<DPunkt>& points_;
    std::vector<std::size_t> order_;
    std::vector<Box> boxes_; // of the points under each node, at the node's place
};

// The ends of a path's edges by the cell of a grid that they lie in, cells
// as wide as the join tolerance: the ends near a point lie in the cells
// round its own. Ends that are not numbers lie in no cell (they meet nothing).
class EdgeEndGrid {
public:
    EdgeEndGrid(const std::vector<DPunkt>& outline, const std::vector<HatchEdgeRun>& edges, double tolerance)
        : cell_(tolerance > 0 && std::isfinite(tolerance) ? tolerance : 1.0)
    {
        entries_.reserve(2 * edges.size());
        for (std::size_t k = 0; k < edges.size(); ++k)
            for (const bool atEnd : {false, true}) {
                const DPunkt& p = atEnd ? outline[edges[k].End - 1] : outline[edges[k].Begin];
                if (std::isfinite(p.x) && std::isfinite(p.y))
                    entries_.push_back(Entry{column(p.x), column(p.y), k, atEnd});
            }
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.cx, a.cy, a.edge, a.atEnd) < std::tie(b.cx, b.cy, b.edge, b.atEnd);
        });
    }

    // Calls `f(edge, atEnd)` for every end in the cells round q's; the
    // count of ends and cells looked at.
    template <class F>
    std::size_t visit(const DPunkt& q, F f) const
    {
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return 1;
        const std::int64_t x = column(q.x), y = column(q.y);
        std::size_t looked = 0;
        for (std::int64_t cx = x - 1; cx <= x + 1; ++cx)
            for (std::int64_t cy = y - 1; cy <= y + 1; ++cy) {
                ++looked;
                auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair(cx, cy),
                                           [](const Entry& e, const std::pair<std::int64_t, std::int64_t>& c) {
                                               return std::tie(e.cx, e.cy) < std::tie(c.first, c.second);
                                           });
                for (; it != entries_.end() && it->cx == cx && it->cy == cy; ++it, ++looked)
                    f(it->edge, it->atEnd);
            }
        return looked;
    }

private:
    struct Entry {
        std::int64_t cx, cy;
        std::size_t edge;
        bool atEnd;
    };
    // Cells far out share the outermost ones (their ends are still compared
    // one by one).
    std::int64_t column(double v) const
    {
        constexpr double far = 0x1p60;
        return std::int64_t(std::clamp(std::floor(v / cell_), -far, far));
    }

    double cell_;
    std::vector<Entry> entries_;
};

} // namespace

std::vector<std::size_t> ChainHatchEdges(std::vector<DPunkt>& outline, const std::vector<HatchEdgeRun>& edges,
                                         double tolerance, std::size_t* workLeft)
{
    const std::size_t n = edges.size();
    for (const HatchEdgeRun& e : edges)
        if (e.End <= e.Begin || e.End > outline.size())
            return {};
    auto startOf = [&](std::size_t k, bool reversed) {
        return reversed ? outline[edges[k].End - 1] : outline[edges[k].Begin];
    };

    // In stored order, a loop ends at a gap once it has come back to its
    // start; a gap before that is bridged. A loop of fewer than three points
    // (an edge of no length) does not close.
    std::vector<std::size_t> stored;
    bool inOrder = true, allClosed = true;
    std::size_t loopFirst = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const DPunkt end = startOf(k - 1, true);
        if (k < n && Near(end, startOf(k, false), tolerance))
            continue;
        inOrder = inOrder && k == n;
        if (edges[k - 1].End - edges[loopFirst].Begin < 3 || !Near(end, startOf(loopFirst, false), tolerance)) {
            allClosed = false;
            continue;
        }
        if (k < n)
            stored.push_back(edges[k].Begin), loopFirst = k;
    }
    if (inOrder || allClosed)
        return stored;

    // Each loop from its first unused edge on: the next edge is the first
    // (in stored order after the last one taken) that starts or ends where
    // the chain ends. A loop closes where it comes back to its start, unless
    // the edge stored next goes on from exactly there. The edge ends are
    // found through a grid of cells as wide as the tolerance, so that a step
    // looks only at the ends near the chain's end.
    auto charge = [&](std::size_t units) {
        if (!workLeft)
            return true;
        if (units > *workLeft) {
            *workLeft = 0;
            return false;
        }
        *workLeft -= units;
        return true;
    };
    if (!charge(2 * n))
        return stored;
    const EdgeEndGrid ends(outline, edges, tolerance);
    std::vector<char> used(n, 0);
    std::vector<std::pair<std::size_t, bool>> order;
    order.reserve(n);
    std::vector<std::size_t> loopAt; // where each loop after the first begins in `order`
    std::size_t fresh = 0;
    while (order.size() < n) {
        while (used[fresh])
            ++fresh;
        if (!order.empty())
            loopAt.push_back(order.size());
        std::size_t last = fresh;
        used[last] = 1;
        order.emplace_back(last, false);
        const DPunkt first = startOf(last, false);
        DPunkt end = startOf(last, true);
        std::size_t points = edges[last].End - edges[last].Begin;
        for (;;) {
            const std::size_t next = (last + 1) % n;
            const bool goesOn = !used[next] && Near(end, startOf(next, false), 0);
            if (points >= 3 && !goesOn && Near(end, first, tolerance))
                break;
            // The nearest after `last` in stored order; of one edge, its start first.
            std::size_t found = kNone, after = kNone;
            bool reversed = false;
            const std::size_t looked = ends.visit(end, [&](std::size_t k, bool atEnd) {
                if (used[k] || !Near(end, startOf(k, atEnd), tolerance))
                    return;
                const std::size_t d = (k + n - last) % n;
                if (d < after || (d == after && !atEnd))
                    found = k, after = d, reversed = atEnd;
            });
            if (!charge(looked + 1))
                return stored;
            if (found == kNone)
                return stored; // a loop that does not close: as stored
            used[found] = 1;
            order.emplace_back(found, reversed);
            end = startOf(found, !reversed);
            points += edges[found].End - edges[found].Begin - 1;
            last = found;
        }
    }

    std::vector<DPunkt> chained;
    chained.reserve(outline.size());
    std::vector<std::size_t> loops;
    for (std::size_t i = 0, l = 0; i < order.size(); ++i) {
        const bool begins = i == 0 || (l < loopAt.size() && loopAt[l] == i);
        if (begins && i > 0)
            loops.push_back(chained.size()), ++l;
        const HatchEdgeRun& e = edges[order[i].first];
        const std::size_t len = e.End - e.Begin;
        for (std::size_t j = begins ? 0 : 1; j < len; ++j)
            chained.push_back(order[i].second ? outline[e.End - 1 - j] : outline[e.Begin + j]);
    }
    outline = std::move(chained);
    return loops;
}

std::vector<HatchRingGroup> GroupHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, int style,
                                            std::size_t& workLeft, bool* sought)
{
    const std::size_t n = paths.size();
    std::vector<HatchRingGroup> groups;
    if (sought)
        *sought = true;
    auto alone = [&] {
        groups.assign(n, HatchRingGroup{});
        for (std::size_t i = 0; i < n; ++i)
            groups[i] = HatchRingGroup{{i}, {0}, {0}, {0}};
        return groups;
    };
    auto givenUp = [&] {
        if (sought)
            *sought = false;
        return alone();
    };
    if (n < 2)
        return alone();
    if (n > HatchMaxGroupedPaths)
        return givenUp();

    std::vector<Ring> rings(n);
    std::vector<double> scratch;
    for (std::size_t i = 0; i < n; ++i)
        rings[i] = RingOf(paths[i], scratch);
    std::vector<std::size_t> parent;
    if (!FindParents(paths, rings, parent, workLeft))
        return givenUp();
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
        groups.push_back(HatchRingGroup{{i}, {0}, {0}, {0}});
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
    // Each island hangs from the point of the path round it nearest to its
    // first point; joining then takes each point of the group once.
    Work work(workLeft);
    for (HatchRingGroup& g : groups) {
        g.Stops.assign(g.Paths.size(), 0);
        if (g.Paths.size() < 2)
            continue;
        if (!work.take(points[g.Paths[0]]))
            return givenUp();
        const NearestPoint nearest(*paths[g.Paths[0]]);
        std::size_t looked = 0;
        for (std::size_t m = 1; m < g.Paths.size(); ++m)
            if (!paths[g.Paths[m]]->empty())
                g.Stops[m] = nearest.find(paths[g.Paths[m]]->front(), looked);
        if (!work.take(looked))
            return givenUp();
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
// taking each island that hangs from it at the island's point nearest to
// the island's stop on ring m.
void WalkRing(const std::vector<std::vector<DPunkt>>& rings, const std::vector<std::vector<std::size_t>>& children,
              const std::vector<std::size_t>& stopAt, std::size_t m, std::size_t from, std::vector<DPunkt>& out)
{
    const std::vector<DPunkt>& r = rings[m];
    struct Stop {
        std::size_t at, island, entry; // the island's own point it is entered at
    };
    std::vector<Stop> stops;
    for (std::size_t c : children[m]) {
        if (rings[c].empty())
            continue;
        const std::size_t k = stopAt[c];
        stops.push_back(Stop{(k + r.size() - from) % r.size(), c, NearestTo(rings[c], r[k])});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.at < b.at; });
    std::size_t next = 0;
    for (std::size_t s = 0; s <= r.size(); ++s) {
        const DPunkt& here = r[(from + s) % r.size()];
        out.push_back(here);
        for (; next < stops.size() && stops[next].at == s && s < r.size(); ++next) {
            WalkRing(rings, children, stopAt, stops[next].island, stops[next].entry, out);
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
    // Islands turn against the outer path; a stop on a path turned round
    // is counted from its other end.
    const bool ccw = TwiceArea(rings[0]) > 0;
    std::vector<char> turned(rings.size(), 0);
    std::vector<std::vector<std::size_t>> children(rings.size());
    for (std::size_t m = 1; m < rings.size(); ++m) {
        const bool want = (group.Depths[m] % 2 == 0) == ccw;
        if (!rings[m].empty() && (TwiceArea(rings[m]) > 0) != want) {
            std::reverse(rings[m].begin(), rings[m].end());
            turned[m] = 1;
        }
        children[group.Parents[m]].push_back(m);
    }
    std::vector<std::size_t> stopAt(rings.size(), 0);
    for (std::size_t m = 1; m < rings.size() && m < group.Stops.size(); ++m) {
        const std::vector<DPunkt>& on = rings[group.Parents[m]];
        if (on.empty())
            continue;
        const std::size_t k = group.Stops[m] % on.size();
        stopAt[m] = turned[group.Parents[m]] ? on.size() - 1 - k : k;
    }
    std::vector<DPunkt> out;
    WalkRing(rings, children, stopAt, 0, 0, out);
    return out;
}

namespace {

// The paths of a hatch on a grid of whole numbers round the middle of their
// box, fine enough (2^46 steps across half of it) that rounding moves a
// point by far less than any drawing shows, and coarse enough that the
// products of the predicates below fit 128 bits.
struct GridPoint {
    std::int64_t x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
};
bool LexLess(const GridPoint& a, const GridPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Above zero when c lies left of a -> b, below when right, zero on its line (exact).
int Orient(const GridPoint& a, const GridPoint& b, const GridPoint& c)
{
    const __int128 d = __int128(b.x - a.x) * (c.y - a.y) - __int128(b.y - a.y) * (c.x - a.x);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// Whether c, on the line of a -> b, lies within the segment's box.
bool Within(const GridPoint& a, const GridPoint& b, const GridPoint& c)
{
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y
           && c.y <= std::max(a.y, b.y);
}

// Whether the closed segments a-b and c-d meet.
bool SegmentsMeet(const GridPoint& a, const GridPoint& b, const GridPoint& c, const GridPoint& d)
{
    const int o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && Within(a, b, c)) || (o2 == 0 && Within(a, b, d)) || (o3 == 0 && Within(c, d, a))
           || (o4 == 0 && Within(c, d, b));
}

class HatchGrid {
public:
    // False when the paths have no box to lay a grid over.
    bool fit(const std::vector<const std::vector<DPunkt>*>& paths)
    {
        double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const std::vector<DPunkt>* p : paths)
            if (p)
                for (const DPunkt& q : *p)
                    if (std::isfinite(q.x) && std::isfinite(q.y))
                        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        const double half = std::max(x1 / 2 - x0 / 2, y1 / 2 - y0 / 2);
        if (!(half > 0) || !std::isfinite(half))
            return false;
        cx_ = x0 / 2 + x1 / 2;
        cy_ = y0 / 2 + y1 / 2;
        scale_ = std::ldexp(1.0, 45 - std::ilogb(half));
        return std::isfinite(scale_) && scale_ > 0;
    }
    GridPoint to(const DPunkt& p) const
    {
        return GridPoint{std::int64_t(std::nearbyint((p.x - cx_) * scale_)),
                         std::int64_t(std::nearbyint((p.y - cy_) * scale_))};
    }
    DPunkt from(std::int64_t x, std::int64_t y) const { return DPunkt{double(x) / scale_ + cx_, double(y) / scale_ + cy_}; }

private:
    double cx_ = 0, cy_ = 0, scale_ = 1;
};

// A path on the grid without repeated points (its first not repeated at
// its end); none when any point is not a number, or fewer than three are left.
void OnGrid(const HatchGrid& grid, const std::vector<DPunkt>* p, std::vector<GridPoint>& out)
{
    out.clear();
    if (!p)
        return;
    for (const DPunkt& q : *p) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
            out.clear();
            return;
        }
        const GridPoint g = grid.to(q);
        if (out.empty() || !(out.back() == g))
            out.push_back(g);
    }
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    if (out.size() < 3)
        out.clear();
}

// Whether any two edges of the paths meet elsewhere than at the joint of
// two edges that follow one another in a path: a sweep from left to right
// (points taken by x, then y) keeping the edges it stands on in their order
// from below, each edge compared with those it comes next to.
class ContactSweep {
public:
    bool any(const std::vector<std::vector<GridPoint>>& rings)
    {
        rings_ = &rings;
        // Each point of a path is an event: the ends of its two edges there.
        points_.clear();
        for (std::uint32_t r = 0; r < rings.size(); ++r)
            for (std::uint32_t k = 0; k < rings[r].size(); ++k)
                points_.push_back(Vertex{rings[r][k], r, k});
        std::sort(points_.begin(), points_.end(), [](const Vertex& a, const Vertex& b) { return LexLess(a.at, b.at); });
        first_.assign(rings.size(), 0);
        for (std::uint32_t r = 1; r < rings.size(); ++r)
            first_[r] = first_[r - 1] + std::uint32_t(rings[r - 1].size());
        std::pmr::monotonic_buffer_resource nodes;
        Status status(Below{this}, &nodes);
        places_.assign(points_.size(), status.end());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const Vertex& v = points_[i];
            // Two paths, or two points of one, at one place.
            if (i + 1 < points_.size() && points_[i + 1].at == v.at)
                return true;
            const std::vector<GridPoint>& ring = rings[v.ring];
            const std::uint32_t m = std::uint32_t(ring.size());
            // The edge before the point (from the point before) and the one after.
            const std::uint32_t before = (v.index + m - 1) % m, after = v.index;
            const bool endsBefore = LexLess(ring[before], v.at), endsAfter = LexLess(ring[(v.index + 1) % m], v.at);
            if (endsBefore != endsAfter) {
                // The path goes on through the point: the edge after it
                // takes the place of the one before (an edge between them
                // would pass through the point, and meet the new one).
                const std::uint32_t done = endsBefore ? before : after, next = endsBefore ? after : before;
                const auto at = places_[first_[v.ring] + done];
                at->index = next;
                places_[first_[v.ring] + next] = at;
                if (at != status.begin() && meet(*std::prev(at), *at))
                    return true;
                if (std::next(at) != status.end() && meet(*at, *std::next(at)))
                    return true;
                continue;
            }
            for (const auto& [edge, ends] : {std::pair(before, endsBefore), std::pair(after, endsAfter)}) {
                if (!ends)
                    continue;
                const auto at = places_[first_[v.ring] + edge];
                const auto above = std::next(at);
                const bool both = at != status.begin() && above != status.end();
                const Edge below = both ? *std::prev(at) : Edge{};
                status.erase(at);
                if (both && meet(below, *above))
                    return true;
            }
            for (const auto& [edge, ends] : {std::pair(before, endsBefore), std::pair(after, endsAfter)}) {
                if (ends)
                    continue;
                // An edge starting on one in the sweep lies next to it, or
                // next to another through that point: the neighbours tell.
                const Edge e{v.ring, edge};
                const auto [at, placed] = status.insert(e);
                if (!placed)
                    return true;
                places_[first_[v.ring] + edge] = at;
                if (at != status.begin() && meet(*std::prev(at), e))
                    return true;
                if (std::next(at) != status.end() && meet(e, *std::next(at)))
                    return true;
            }
        }
        return false;
    }

private:
    struct Vertex {
        GridPoint at;
        std::uint32_t ring, index;
    };
    // Edge `index` of a ring: from its point `index` to the next.
    struct Edge {
        std::uint32_t ring = 0;
        // The next edge of a path takes the place of the one before it in
        // the sweep's order, which it keeps.
        mutable std::uint32_t index = 0;
    };
    // The ends of an edge, the one first by x then y first.
    std::pair<GridPoint, GridPoint> ends(const Edge& e) const
    {
        const std::vector<GridPoint>& r = (*rings_)[e.ring];
        const GridPoint& a = r[e.index];
        const GridPoint& b = r[(e.index + 1) % r.size()];
        return LexLess(a, b) ? std::pair(a, b) : std::pair(b, a);
    }
    // Whether edge a lies below edge b where the sweep stands (both reach
    // it): judged at the start of the one that starts later. It only
    // compares: a start on the other edge is found by the neighbours.
    struct Below {
        const ContactSweep* sweep;
        bool operator()(const Edge& i, const Edge& j) const
        {
            if (i.ring == j.ring && i.index == j.index)
                return false;
            const auto [alo, ahi] = sweep->ends(i);
            const auto [blo, bhi] = sweep->ends(j);
            if (alo == blo)
                return Orient(alo, ahi, bhi) > 0;
            if (LexLess(alo, blo)) {
                const int o = Orient(alo, ahi, blo);
                return o != 0 ? o > 0 : Orient(alo, ahi, bhi) > 0;
            }
            const int o = Orient(blo, bhi, alo);
            return o != 0 ? o < 0 : Orient(blo, bhi, ahi) < 0;
        }
    };
    using Status = std::pmr::set<Edge, Below>;

    // Whether two edges meet where they may not: anywhere, unless they
    // follow one another in a path, then beyond their joint.
    bool meet(const Edge& s, const Edge& t) const
    {
        if (s.ring == t.ring) {
            const std::vector<GridPoint>& r = (*rings_)[s.ring];
            const std::size_t m = r.size();
            std::size_t from = kNone;
            if ((s.index + 1) % m == t.index)
                from = s.index;
            else if ((t.index + 1) % m == s.index)
                from = t.index;
            if (from != kNone) {
                const GridPoint& a = r[from];
                const GridPoint& joint = r[(from + 1) % m];
                const GridPoint& b = r[(from + 2) % m];
                return Orient(a, joint, b) == 0
                       && __int128(a.x - joint.x) * (b.x - joint.x) + __int128(a.y - joint.y) * (b.y - joint.y) > 0;
            }
        }
        const auto [a, b] = ends(s);
        const auto [c, d] = ends(t);
        return SegmentsMeet(a, b, c, d);
    }

    // An edge with its ends, the first by x then y first.
    struct Span {
        GridPoint lo, hi;
        Edge edge;
    };

public:
    // The memory of the sweep, each point of the paths (an event, the place
    // and the set node of its edge), and that of the count besides (the
    // edge with its ends, its entry among those it is set against).
    static constexpr std::size_t kSweepBytesPerPoint =
        sizeof(Vertex) + sizeof(Status::iterator) + sizeof(Edge) + 4 * sizeof(void*);
    static constexpr std::size_t kCountBytesPerPoint = sizeof(Span) + sizeof(std::uint32_t);

    // How many pairs of edges meet where they may not (as `any` finds the
    // first), counted up to `cap`: the edges taken by their first end, each
    // set against those before it whose span by x still reaches its start.
    // A pair looked at is a unit of work, taken in steps before it is done;
    // false when the work ran out first, and the count is not known.
    bool count(const std::vector<std::vector<GridPoint>>& rings, std::size_t cap, Work& work, std::size_t& found)
    {
        rings_ = &rings;
        found = 0;
        std::vector<Span> spans;
        for (std::uint32_t r = 0; r < rings.size(); ++r)
            for (std::uint32_t k = 0; k < rings[r].size(); ++k) {
                const Edge e{r, k};
                const auto [lo, hi] = ends(e);
                spans.push_back(Span{lo, hi, e});
            }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return LexLess(a.lo, b.lo); });
        constexpr std::size_t kStep = std::size_t(1) << 16;
        std::size_t granted = 0;
        std::vector<std::uint32_t> open; // the spans that may still reach the next
        for (std::uint32_t i = 0; i < spans.size() && found < cap; ++i) {
            const Span& s = spans[i];
            if (granted < open.size()) {
                // A step, or what is left of the work where that is less:
                // only the spans at hand must fit.
                const std::size_t more = std::max(open.size(), std::min(kStep, work.left()));
                if (!work.takeIfFits(more)) {
                    work.giveBack(granted);
                    return false;
                }
                granted += more;
            }
            granted -= open.size();
            const auto [slo, shi] = std::minmax(s.lo.y, s.hi.y);
            std::size_t kept = 0;
            for (const std::uint32_t j : open) {
                const Span& t = spans[j];
                if (LexLess(t.hi, s.lo))
                    continue; // ended before this one starts
                open[kept++] = j;
                const auto [tlo, thi] = std::minmax(t.lo.y, t.hi.y);
                if (found < cap && tlo <= shi && slo <= thi && meet(t.edge, s.edge))
                    ++found;
            }
            open.resize(kept);
            open.push_back(i);
        }
        work.giveBack(granted);
        return true;
    }

private:
    const std::vector<std::vector<GridPoint>>* rings_ = nullptr;
    std::vector<Vertex> points_;
    std::vector<std::uint32_t> first_; // where each ring's edges start in places_
    std::vector<Status::iterator> places_;
};

// What the polygon library holds for each edge (its edge record, local
// minimum and scanbeam, the points handed in and out by the four operations
// below) and for each place where edges meet (the node of the meeting, the
// points it adds to each result, the joins and outlines it opens), and its
// work for each such place (the outlines it cuts are joined, fixed up and
// ordered into holes at a cost that grows faster than their count).
// A hatch at the bound of those places takes a quarter of a file's island
// work, and under a second.
constexpr std::size_t kClipperBytesPerEdge = 1024;
constexpr std::size_t kClipperBytesPerCrossing = 1024;
constexpr std::size_t kClipperWorkPerCrossing = DxfMaxHatchIslandWork / 4 / HatchMaxCrossings;

ClipperLib::Path ToClipper(const std::vector<GridPoint>& ring)
{
    ClipperLib::Path p;
    p.reserve(ring.size());
    for (const GridPoint& g : ring)
        p.emplace_back(g.x, g.y);
    return p;
}

// The outlines of an operation, or (given `tree`) its outer outlines with
// the holes right in them. The tree is made by the operation itself: made
// again from its outlines, which touch where paths crossed, the library
// sorts the holes at a cost that grows with the square of the outlines.
ClipperLib::Paths Execute(ClipperLib::ClipType type, const ClipperLib::Paths& subject, const ClipperLib::Paths& clip,
                          ClipperLib::PolyFillType fill, ClipperLib::PolyTree* tree = nullptr)
{
    ClipperLib::Clipper c;
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    if (!clip.empty())
        c.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    if (!tree) {
        c.Execute(type, out, fill, fill);
        return out;
    }
    c.Execute(type, *tree, fill, fill);
    ClipperLib::PolyTreeToPaths(*tree, out);
    return out;
}

// The area the style fills, from the paths on the grid, in outlines and in
// a tree of them.
ClipperLib::Paths StyleArea(const std::vector<std::vector<GridPoint>>& rings, int style, ClipperLib::PolyTree& tree)
{
    ClipperLib::Paths all;
    for (const std::vector<GridPoint>& r : rings)
        if (!r.empty())
            all.push_back(ToClipper(r));
    if (style != 1 && style != 2)
        return Execute(ClipperLib::ctUnion, all, {}, ClipperLib::pftEvenOdd, &tree);
    // Each path's own area, turned so that k counts the paths round a point.
    ClipperLib::Paths own;
    for (const ClipperLib::Path& p : all) {
        ClipperLib::Paths one;
        ClipperLib::SimplifyPolygon(p, one, ClipperLib::pftEvenOdd);
        own.insert(own.end(), one.begin(), one.end());
    }
    if (style == 2)
        return Execute(ClipperLib::ctUnion, own, {}, ClipperLib::pftNonZero, &tree);
    const ClipperLib::Paths some = Execute(ClipperLib::ctUnion, own, {}, ClipperLib::pftNonZero);
    // Where k is 2 or more: k - 1 above zero, a box round everything turned
    // the other way taking one off.
    constexpr ClipperLib::cInt far = ClipperLib::cInt(1) << 50;
    own.push_back({{-far, -far}, {-far, far}, {far, far}, {far, -far}});
    const ClipperLib::Paths many = Execute(ClipperLib::ctUnion, own, {}, ClipperLib::pftPositive);
    return Execute(ClipperLib::ctDifference, some, many, ClipperLib::pftNonZero, &tree);
}

double AreaOf(const ClipperLib::Paths& paths)
{
    double a = 0;
    for (const ClipperLib::Path& p : paths)
        a += ClipperLib::Area(p);
    return std::fabs(a);
}

} // namespace

HatchRegionsResult RedrawCrossingHatchRings(const std::vector<const std::vector<DPunkt>*>& paths, int style,
                                            const std::vector<HatchRingGroup>& groups, HatchRegions& regions,
                                            std::size_t& workLeft, DxfBudget* budget)
{
    regions.Rings.clear();
    regions.Groups.clear();
    HatchGrid grid;
    if (!grid.fit(paths))
        return HatchRegionsResult::AsGrouped;
    std::size_t edges = 0;
    for (const std::vector<DPunkt>* p : paths)
        edges += p ? p->size() : 0;
    // The paths on the grid and the sweep over them, charged first; without
    // the room the paths are taken as they are grouped.
    const std::size_t gridBytes = edges * sizeof(GridPoint) + paths.size() * sizeof(std::vector<GridPoint>);
    if (budget && !budget->scratchIfFits(DxfBudget::HatchArea, gridBytes + edges * ContactSweep::kSweepBytesPerPoint))
        return HatchRegionsResult::NotWorkedOut;
    std::vector<std::vector<GridPoint>> rings(paths.size());
    edges = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        OnGrid(grid, paths[i], rings[i]);
        edges += rings[i].size();
    }
    // The sweep grows with the edges alone (n log n), as reading them does:
    // it takes no work of the island search.
    std::size_t crossings = 0;
    Work work(workLeft);
    {
        ContactSweep sweep;
        if (!sweep.any(rings))
            return HatchRegionsResult::AsGrouped;
        // The polygon library's work follows the places where the edges
        // meet, which the count stops at past the bound.
        const std::size_t counting =
            gridBytes + edges * (ContactSweep::kSweepBytesPerPoint + ContactSweep::kCountBytesPerPoint);
        if (edges > HatchMaxCrossingEdges || (budget && !budget->scratchIfFits(DxfBudget::HatchArea, counting))
            || !sweep.count(rings, HatchMaxCrossings, work, crossings) || crossings >= HatchMaxCrossings)
            return HatchRegionsResult::NotWorkedOut;
    }

    // The polygon library takes a step for each edge at each height of a
    // point within its reach (its scanbeams), and work and memory for each
    // place where edges meet (the outlines cut there, their joins); charged
    // before it starts, and left to the hatches after when they do not fit.
    std::vector<std::int64_t> heights;
    for (const std::vector<GridPoint>& r : rings)
        for (const GridPoint& g : r)
            heights.push_back(g.y);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::size_t steps = 0;
    for (const std::vector<GridPoint>& r : rings)
        for (std::size_t k = 0; k < r.size(); ++k) {
            const auto [lo, hi] = std::minmax(r[k].y, r[(k + 1) % r.size()].y);
            steps += std::size_t(std::upper_bound(heights.begin(), heights.end(), hi)
                                 - std::lower_bound(heights.begin(), heights.end(), lo));
        }
    heights = {};
    const std::size_t bytes = gridBytes + edges * kClipperBytesPerEdge + crossings * kClipperBytesPerCrossing;
    if (budget && !budget->scratchIfFits(DxfBudget::HatchArea, bytes))
        return HatchRegionsResult::NotWorkedOut;
    if (!work.takeIfFits(4 * steps + 4 * edges + kClipperWorkPerCrossing * crossings))
        return HatchRegionsResult::NotWorkedOut;

    try {
        ClipperLib::PolyTree tree;
        const ClipperLib::Paths wanted = StyleArea(rings, style, tree);
        // What the groups fill, each on its own (the winding rule, as they
        // are painted), all of them together.
        ClipperLib::Paths grouped, one, perimeter;
        std::vector<GridPoint> ring;
        double length = 0;
        for (const HatchRingGroup& g : groups) {
            const std::vector<DPunkt> joined =
                g.Paths.size() > 1 ? JoinHatchRings(paths, g) : *paths[g.Paths[0]];
            OnGrid(grid, &joined, ring);
            if (ring.empty())
                continue;
            ClipperLib::SimplifyPolygon(ToClipper(ring), one, ClipperLib::pftNonZero);
            grouped.insert(grouped.end(), one.begin(), one.end());
        }
        for (const std::vector<GridPoint>& r : rings)
            for (std::size_t k = 0; k < r.size(); ++k)
                length += std::hypot(double(r[(k + 1) % r.size()].x - r[k].x), double(r[(k + 1) % r.size()].y - r[k].y));
        grouped = Execute(ClipperLib::ctUnion, grouped, {}, ClipperLib::pftNonZero);
        // Paths that only touch differ from the area by the rounding to the
        // grid at most: a strip of a few steps along them.
        if (AreaOf(Execute(ClipperLib::ctXor, wanted, grouped, ClipperLib::pftNonZero)) <= 4 * length)
            return HatchRegionsResult::AsGrouped;

        // Each outer outline with the holes right in it.
        auto back = [&](const ClipperLib::Path& p) {
            std::vector<DPunkt>& r = regions.Rings.emplace_back();
            r.reserve(p.size());
            for (const ClipperLib::IntPoint& q : p)
                r.push_back(grid.from(q.X, q.Y));
            return regions.Rings.size() - 1;
        };
        for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
            if (node->IsHole())
                continue;
            HatchRingGroup g{{back(node->Contour)}, {0}, {0}, {0}};
            for (const ClipperLib::PolyNode* hole : node->Childs) {
                g.Paths.push_back(back(hole->Contour));
                g.Depths.push_back(1);
                g.Parents.push_back(0);
            }
            regions.Groups.push_back(std::move(g));
        }
        std::size_t looked = 0;
        for (HatchRingGroup& g : regions.Groups) {
            g.Stops.assign(g.Paths.size(), 0);
            if (g.Paths.size() < 2)
                continue;
            const NearestPoint nearest(regions.Rings[g.Paths[0]]);
            for (std::size_t m = 1; m < g.Paths.size(); ++m)
                g.Stops[m] = nearest.find(regions.Rings[g.Paths[m]].front(), looked);
        }
        return HatchRegionsResult::Redrawn;
    } catch (const ClipperLib::clipperException&) {
        regions.Rings.clear();
        regions.Groups.clear();
        return HatchRegionsResult::NotWorkedOut;
    }
}
