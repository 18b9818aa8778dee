/*
 * Turns three picked points into an arc and recomputes a drawing's arcs and ellipses.
 * ArcFrom3Points gets the centre from CircleCentreFrom3Points and the radius from CircumRadius. It
 * then walks the circle in unit arc-length steps, rounding each to whole units, until both A and C
 * are hit. It picks the direction by testing whether points near B lie on the counter-clockwise
 * run, then samples an outline. ArcState holds the picked points and the last results, and
 * RecalcArcs feeds each arc element's handles through it.
 */
#include "drawing/ArcGeometry.h"

#include "drawing/ArcGeometryDetail.h"
#include "drawing/GGrafika.h"
#include "drawing/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

bool Finite(const TArcPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool Same(const TArcPoint& a, const TArcPoint& b) { return a.x == b.x && a.y == b.y; }

std::int64_t Round64(long double v) { return nearest64(double(v)); }

struct IPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const IPoint&) const = default;
};

IPoint RoundPoint(const TArcPoint& p) { return IPoint{Round64(p.x), Round64(p.y)}; }

IPoint OnCircle(const TArcPoint& c, long double R, long double theta)
{
    return IPoint{Round64(c.x + R * std::cos(theta)), Round64(c.y + R * std::sin(theta))};
}

// Angle of p seen from c, moved into [0, 2π): a point straight below the centre gives atan2 =
// -π/2, returned as 3π/2.
long double AngleOf(const TArcPoint& p, const TArcPoint& c)
{
    long double a = std::atan2(p.y - c.y, p.x - c.x);
    if (a < 0)
        a += 2 * Pi;
    return a;
}

// Steps near `units` (arc length in steps) and its turns one circle either
// way, within [lo, hi].
void AddWindow(std::vector<std::int64_t>& out, long double units, long double turn, int halfWidth,
               std::int64_t lo, std::int64_t hi)
{
    // The shifted copies k = ±1 catch the wrap at angle zero: a point at 0.3 units also matches
    // steps near N, one turn later.
    for (int k = -1; k <= 1; ++k) {
        const long double centre = units + k * turn;
        const long double from = std::floor(centre) - halfWidth;
        const long double to = std::ceil(centre) + halfWidth;
        if (to < lo || from > hi)
            continue;
        for (std::int64_t i = std::max<std::int64_t>(lo, std::int64_t(from));
             i <= std::min<std::int64_t>(hi, std::int64_t(to)); ++i)
            out.push_back(i);
    }
}

// Duplicates from overlapping windows go, and ascending order visits steps as the full walk does,
// so both modes record the same matches.
void SortUnique(std::vector<std::int64_t>& v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace

bool CircleCentreFrom3Points(TArcPoint p1, TArcPoint p2, TArcPoint p3, TArcPoint& centre)
{
    if (!Finite(p1) || !Finite(p2) || !Finite(p3))
        return false;
    if (Same(p1, p2) || Same(p2, p3) || Same(p1, p3))
        return false;
    if (p1.x == p2.x && p2.x == p3.x)
        return false;
    // These swaps reorder the points so that, where possible, neither chord used below is
    // vertical.
    if (p1.x == p2.x || p1.y == p2.y)
        std::swap(p2, p3);
    if (p3.x == p2.x)
        std::swap(p1, p2);
    // A vertical chord is given slope 1000000 instead of dividing by zero.
    const long double ma = p2.x == p1.x ? 1000000.0L : (p2.y - p1.y) / (p2.x - p1.x);
    const long double mb = p3.x == p2.x ? 1000000.0L : (p3.y - p2.y) / (p3.x - p2.x);
    // Equal slopes mean the three points are collinear, so no circle passes through them.
    if ((ma == 0 && mb == 0) || ma == mb)
        return false;
    // Intersection of the perpendicular bisectors of chords p1p2 and p2p3; cy uses whichever
    // bisector has a non-zero chord slope.
    const long double cx =
        (ma * mb * (p1.y - p3.y) + mb * (p1.x + p2.x) - ma * (p2.x + p3.x)) / (2 * (mb - ma));
    const long double cy = ma != 0 ? -(cx - (p1.x + p2.x) / 2) / ma + (p1.y + p2.y) / 2
                                   : -(cx - (p2.x + p3.x) / 2) / mb + (p2.y + p3.y) / 2;
    // Nearly collinear points can overflow to inf or NaN here.
    if (!std::isfinite(cx) || !std::isfinite(cy))
        return false;
    centre = TArcPoint(cx, cy);
    return true;
}

// R = abc / (4·area) with Heron's area: for a 3-4-5 triangle s = 6, area = 6, R = 60/24 = 2.5.
// Collinear points divide by zero; the caller rejects the non-finite result.
float CircumRadius(const TArcPoint& p1, const TArcPoint& p2, const TArcPoint& p3)
{
    const long double a = std::hypot(p3.x - p1.x, p3.y - p1.y);
    const long double b = std::hypot(p1.x - p2.x, p1.y - p2.y);
    const long double c = std::hypot(p2.x - p3.x, p2.y - p3.y);
    const long double s = (a + b + c) / 2;
    return float(a * b * c / (4 * std::sqrt(s * (s - a) * (s - b) * (s - c))));
}

namespace arcdetail {

// Example with B = (10,20): square 5..15 by 15..25, rx = ry = 5; position (14,20) gives dx = 0.9,
// dy = 0.1, 0.81 + 0.01 ≤ 1, so it is inside.
bool InMiddleRegion(const TArcPoint& B, std::int64_t x, std::int64_t y)
{
    // An ellipse inscribed in the half-open square around B, tested at the
    // centre of the unit cell of the position.
    const long double l = Round64(B.x - 5), t = Round64(B.y - 5);
    const long double r = Round64(B.x + 5), b = Round64(B.y + 5);
    const long double rx = (r - l) / 2, ry = (b - t) / 2;
    if (rx <= 0 || ry <= 0)
        return false;
    const long double dx = (x + 0.5L - (l + r) / 2) / rx;
    const long double dy = (y + 0.5L - (t + b) / 2) / ry;
    return dx * dx + dy * dy <= 1;
}

// Every output is written only after all checks pass, so a false return leaves them as they were.
bool ArcFrom3Points(const TArcPoint& A, const TArcPoint& B, const TArcPoint& C,
                    TPunktyLuku& outline, TArcPoint& centre, double& radius, double& startAngle,
                    double& endAngle, WalkMode mode)
{
    TArcPoint c;
    if (!CircleCentreFrom3Points(A, B, C, c))
        return false;
    const float Rf = CircumRadius(A, B, C);
    const long double R = Rf;
    if (!std::isfinite(R) || !(R > 0) || R > MaxArcRadius)
        return false;
    const bool full = mode == WalkMode::Full || (mode == WalkMode::Auto && R <= FullWalkRadius);

    // The walk in steps of one sheet unit of arc length.
    const std::int64_t N = Round64(2 * R * Pi);
    const IPoint ra = RoundPoint(A), rc = RoundPoint(C);
    bool matchedA = false, matchedC = false;
    long double a1 = 0, a2 = 0;
    std::int64_t iA = 0, iC = 0;
    // A later match overwrites an earlier one. iA and iC turn step i into the coarse index used by
    // middleOnRun, whose step j lies at arc length jπ: i = 100 gives round(31.83) = 32.
    auto step = [&](std::int64_t i) {
        const long double theta = (long double)i / R;
        const IPoint q = OnCircle(c, R, theta);
        if (q == ra) {
            a1 = theta;
            iA = Round64((long double)i / Pi);
            matchedA = true;
        }
        if (q == rc) {
            a2 = theta;
            iC = Round64((long double)i / Pi);
            matchedC = true;
        }
        return matchedA && matchedC;
    };
    bool walked = false;
    if (full) {
        for (std::int64_t i = 0; i <= N && !walked; ++i)
            walked = step(i);
    } else {
        // Only steps within a few units of arc length of a picked point can
        // round onto it.
        std::vector<std::int64_t> steps;
        AddWindow(steps, AngleOf(A, c) * R, 2 * Pi * R, 4, 0, N);
        AddWindow(steps, AngleOf(C, c) * R, 2 * Pi * R, 4, 0, N);
        SortUnique(steps);
        for (std::int64_t i : steps)
            if ((walked = step(i)))
                break;
    }
    // Neither walk found a step that rounds onto both A and C.
    if (!walked)
        return false;
    // Both ends on the same walk position give no arc.
    if (a1 == a2)
        return false;

    // Is B on the counter-clockwise run from lo to hi (coarse steps of pi)?
    auto middleOnRun = [&](std::int64_t lo, std::int64_t hi) {
        auto test = [&](std::int64_t j) {
            const IPoint q = OnCircle(c, R, (long double)j * Pi / R);
            return InMiddleRegion(B, q.x, q.y);
        };
        if (full) {
            for (std::int64_t j = lo; j <= hi; ++j)
                if (test(j))
                    return true;
            return false;
        }
        std::vector<std::int64_t> steps;
        AddWindow(steps, AngleOf(B, c) * R / Pi, 2 * R, 5, lo, hi);
        SortUnique(steps);
        for (std::int64_t j : steps)
            if (test(j))
                return true;
        return false;
    };

    long double start, end, span;
    // The arc always runs counter-clockwise from start to end. If B is not on the run between the
    // two ends, the other run is taken: a1 = 1, a2 = 2 gives start 2, end 1, span 2π − 1.
    if (a2 > a1) {
        if (middleOnRun(iA, iC)) {
            start = a1;
            end = a2;
            span = a2 - a1;
        } else {
            start = a2;
            end = a1;
            span = 2 * Pi - (a2 - a1);
        }
    } else {
        if (middleOnRun(iC, iA)) {
            start = a2;
            end = a1;
            span = a1 - a2;
        } else {
            start = a1;
            end = a2;
            span = 2 * Pi - (a1 - a2);
        }
    }

    // About one segment per 24 units of arc, at least 4, rounded up to even, capped. R = 100 with
    // span π gives 13.09 → 13 → 14 segments and 15 points.
    std::int64_t n = Round64(R * span / 24);
    if (n < 4)
        n = 4;
    if (n % 2 != 0)
        ++n;
    n = std::min(n, MaxOutlineSegments);
    TPunktyLuku points(size_t(n + 1));
    for (std::int64_t k = 0; k <= n; ++k) {
        const IPoint q = OnCircle(c, R, start + k * span / n);
        points[size_t(k)] = DPunkt{double(q.x), double(q.y)};
    }
    outline = std::move(points);
    startAngle = double(start * 180 / Pi);
    endAngle = double(end * 180 / Pi);
    centre = c;
    // The radius keeps CircumRadius's single precision, not the long double used for the walk.
    radius = double(Rf);
    return true;
}

} // namespace arcdetail

bool ArcFrom3Points(const TArcPoint& A, const TArcPoint& B, const TArcPoint& C,
                    TPunktyLuku& outline, TArcPoint& centre, double& radius, double& startAngle,
                    double& endAngle)
{
    return arcdetail::ArcFrom3Points(A, B, C, outline, centre, radius, startAngle, endAngle,
                                     arcdetail::WalkMode::Auto);
}

bool ArcState::Compute()
{
    return ArcFrom3Points(ArcPoint1, ArcPoint2, ArcPoint3, ArcOutline, ArcCentre, ArcRadius,
                          ArcStartAngle, ArcEndAngle);
}

// Each retry moves ArcPoint2 a further 0.1 right, and the moved value stays in the state after the
// call returns, whether or not it succeeds.
bool ArcState::ComputeNudgingMiddle()
{
    bool ok = Compute();
    for (int tries = 0; !ok && tries < MaxArcRecalcRetries; ++tries) {
        ArcPoint2.x += 0.1L;
        ok = Compute();
    }
    return ok;
}

// For an arc, Radii carries the start and end angles in degrees rather than half axes.
void ArcState::StoreInto(GElement& e, bool withOutline) const
{
    if (withOutline)
        e.Points = ArcOutline;
    e.Radii.x = ArcStartAngle;
    e.Radii.y = ArcEndAngle;
    e.ArcRadius = ArcRadius;
    e.Centre = ArcCentre.toDPunkt();
}

// The shared state is left holding the last arc's points and results. Elements without points are
// skipped, since handles come from them.
void RecalcArcs(GGrafika& drawing, ArcState& state)
{
    for (GElement& e : drawing.Elements) {
        if (e.Points.empty())
            continue;
        if (e.Kind == ekEllipse) {
            e.BuildVertexHandles();
            const DPunkt& h1 = e.VertexHandles[1];
            const DPunkt& h2 = e.VertexHandles[2];
            // Ellipse half axes are the distances from Centre to handles 1 and 2.
            e.Radii.x = std::hypot(h1.x - e.Centre.x, h1.y - e.Centre.y);
            e.Radii.y = std::hypot(h2.x - e.Centre.x, h2.y - e.Centre.y);
        } else if (e.Kind == ekArc) {
            e.BuildVertexHandles();
            state.ArcPoint1 = TArcPoint(e.VertexHandles[0]);
            state.ArcPoint2 = TArcPoint(e.VertexHandles[1]);
            state.ArcPoint3 = TArcPoint(e.VertexHandles[2]);
            if (!state.ComputeNudgingMiddle())
                continue; // no arc through these points: keep what it had
            // Points stay untouched, so only the centre, radius and angles change.
            state.StoreInto(e, false);
        }
    }
}

// Uses a fresh ArcState, so the caller's state is not touched.
void RecalcArcs(GGrafika& drawing)
{
    ArcState state;
    RecalcArcs(drawing, state);
}
