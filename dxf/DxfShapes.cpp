#include "dxf/DxfShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Halvings of the ratio between a tolerance that does not fit and its
// double that does: 2^(1/64), within 1.1 %.
constexpr int kNarrowing = 6;

// Angle of v from the unit direction u, in (-pi, pi].
double AngleFrom(const DPunkt& u, const DPunkt& v)
{
    return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
}

} // namespace

// A dropped point q must lie within the tolerance t of the segment from the
// anchor K to the next point kept, N. It is dropped only within `along_`
// (0.6 t) of the ray from K towards N and no farther from K than N is plus
// `beyond_` (0.8 t): its distance to the segment is then at most the
// hypotenuse of the two, t. A point within `along_` of K is near any such
// segment.
OutlineSimplifier::OutlineSimplifier(double tolerance, std::size_t most, std::vector<DPunkt>& out)
    : along_(0.6 * tolerance), beyond_(0.8 * tolerance), most_(most), out_(out)
{
    out_.clear();
}

void OutlineSimplifier::keep(const DPunkt& p)
{
    if (out_.size() >= most_) {
        over_ = true;
        return;
    }
    out_.push_back(p);
    anchor_ = p;
    aimed_ = false;
    reach_ = 0;
}

void OutlineSimplifier::add(const DPunkt& p, bool fixed)
{
    if (over_)
        return;
    if (!started_ || (fixed && !pending_)) {
        started_ = true;
        keep(p);
        return;
    }
    if (!pending_) {
        last_ = p;
        pending_ = true;
        return;
    }
    // Drop the pending point when the segment to p passes it, and every
    // point dropped before it, near enough.
    bool aimed = aimed_;
    DPunkt ref = ref_;
    double lo = lo_, hi = hi_;
    const DPunkt q{last_.x - anchor_.x, last_.y - anchor_.y};
    const double dq = std::hypot(q.x, q.y);
    if (dq > along_) {
        const double a = std::asin(along_ / dq);
        if (!aimed) {
            aimed = true;
            ref = DPunkt{q.x / dq, q.y / dq};
            lo = -a;
            hi = a;
        } else {
            const double r = AngleFrom(ref, q);
            lo = std::max(lo, r - a);
            hi = std::min(hi, r + a);
        }
    }
    const double reach = std::max(reach_, dq);
    const DPunkt v{p.x - anchor_.x, p.y - anchor_.y};
    const double dp = std::hypot(v.x, v.y);
    bool passes = reach <= dp + beyond_;
    if (passes && aimed) {
        const double r = AngleFrom(ref, v);
        passes = lo <= hi && lo <= r && r <= hi;
    }
    if (passes) {
        aimed_ = aimed;
        ref_ = ref;
        lo_ = lo;
        hi_ = hi;
        reach_ = reach;
    } else {
        keep(last_);
    }
    last_ = p;
    if (fixed) {
        keep(p);
        pending_ = false;
    }
}

bool OutlineSimplifier::finish()
{
    if (pending_)
        keep(last_);
    pending_ = false;
    return !over_;
}

DxfSimplified SimplifyOutline(const DxfShapePoints& points, double tolerance, std::size_t most, bool further,
                              std::vector<DPunkt>& out, const std::vector<char>* fixed)
{
    DxfSimplified r;
    // As it is, when it fits.
    out.clear();
    bool fits = true;
    points([&](const DPunkt& p) {
        if (out.size() < most)
            out.push_back(p);
        else
            fits = false;
    });
    if (fits) {
        r.Fits = true;
        return r;
    }
    r.Simplified = true;
    // Fixed points beyond `most` fit with no tolerance.
    if (fixed && std::size_t(std::count(fixed->begin(), fixed->end(), char(1))) + 2 > most)
        return r;
    auto fitsWith = [&](double t) {
        OutlineSimplifier s(t, most, out);
        std::size_t i = 0;
        points([&](const DPunkt& p) {
            s.add(p, fixed && i < fixed->size() && (*fixed)[i] != 0);
            ++i;
        });
        return s.finish();
    };
    // A tolerance of no size keeps every corner: the doubling starts from a tiny one.
    double t = std::isfinite(tolerance) && tolerance > 0 ? tolerance : 0x1p-40;
    if (fitsWith(t)) {
        r.Fits = true;
        r.Tolerance = t;
        return r;
    }
    if (!further)
        return r;
    // Doubled until it fits, then narrowed down to the least tolerance that
    // fits within a few per cent: a shape of even detail drops it all at once.
    double lo = t;
    do {
        lo = t;
        t *= 2;
        if (!std::isfinite(t))
            return r;
    } while (!fitsWith(t));
    bool last = true; // the last try was t's
    for (int k = 0; k < kNarrowing; ++k) {
        const double mid = lo * std::sqrt(t / lo);
        last = fitsWith(mid);
        (last ? t : lo) = mid;
    }
    if (!last)
        fitsWith(t);
    r.Fits = true;
    r.Tolerance = t;
    return r;
}

LineSplitter::LineSplitter(std::size_t most, std::vector<DPunkt>& scratch, Piece piece)
    : most_(std::max<std::size_t>(most, 2)), run_(scratch), piece_(std::move(piece))
{
    run_.clear();
}

void LineSplitter::add(const DPunkt& p)
{
    if (refused_)
        return;
    if (run_.size() == most_) {
        ++pieces_;
        if (!piece_(run_)) {
            refused_ = true;
            return;
        }
        const DPunkt joint = run_.back();
        run_.clear();
        run_.push_back(joint);
    }
    run_.push_back(p);
}

bool LineSplitter::finish()
{
    if (refused_)
        return false;
    // The last piece, unless it is only the joint of the one before.
    if (run_.empty() || (pieces_ > 0 && run_.size() < 2))
        return true;
    ++pieces_;
    refused_ = !piece_(run_);
    run_.clear();
    return !refused_;
}

std::vector<char> RepeatedPoints(const std::vector<DPunkt>& outline)
{
    std::vector<std::size_t> order(outline.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto less = [&](std::size_t a, std::size_t b) {
        const DPunkt p = outline[a], q = outline[b];
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    };
    std::sort(order.begin(), order.end(), less);
    std::vector<char> repeated(outline.size(), 0);
    for (std::size_t k = 1; k < order.size(); ++k)
        if (outline[order[k]] == outline[order[k - 1]])
            repeated[order[k]] = repeated[order[k - 1]] = 1;
    return repeated;
}
