/*
 * Turns DXF curve geometry into runs of points. Bulged polyline segments become arcs of
 * DxfBulgeSteps chords, circular and elliptical arcs get up to DxfCurveSteps chords per turn, and
 * B-splines are evaluated with de Boor's algorithm on homogeneous coordinates. Each shape has one
 * template core that takes any point sink; the Append* wrappers fill a vector through ToList, and
 * the For* wrappers call a DxfPointSink. The bound functions give point counts that callers can
 * check before generating, and nothing is shared between calls.
 */
#include "dxf/DxfCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMaxBulge = 1000.0; // beyond: a near-full turn of absurd radius

// Appends to a list of points.
struct ToList {
    std::vector<DPunkt>& out;
    void operator()(const DPunkt& p) const { out.push_back(p); }
};

// A segment counts as bent only when its bulge is nonzero, finite and at most kMaxBulge;
// BulgedOutlineBound uses the same test, so its count matches what is generated.
bool bulged(double b) { return b != 0 && std::isfinite(b) && std::fabs(b) <= kMaxBulge; }

// Inner points of the arc of one bulged segment from P1 to P2.
template <class Put> void bulgePoints(const DVertex& P1, const DVertex& P2, double b, const Put& put)
{
    if (!bulged(b))
        return;
    // The bulge is the tangent of a quarter of the included angle. For P1 (0,0), P2 (2,0) and b =
    // 1: theta = pi (a half circle), c = 2 and R = 1.
    const double theta = 4.0 * std::atan(b);
    const double c = std::hypot(P2.x - P1.x, P2.y - P1.y);
    const double R = std::fabs((c / 2.0) / std::sin(theta / 2.0));
    if (!(c > 0) || !std::isfinite(R))
        return; // coincident vertices: nothing to bend
    // The centre lies from P1 along the chord direction turned by (pi - |theta|)/2, to the left
    // for a positive (counter-clockwise) bulge; in the example, phi = 0 and C = (1,0).
    double phi = std::atan2(P2.y - P1.y, P2.x - P1.x);
    phi += (b > 0 ? 1 : -1) * (kPi - std::fabs(theta)) / 2.0;
    const DPunkt C{P1.x + R * std::cos(phi), P1.y + R * std::sin(phi)};
    const double a0 = std::atan2(P1.y - C.y, P1.x - C.x);
    // Only the inner points are put, since the outline puts the vertices themselves.
    for (int k = 1; k < DxfBulgeSteps; ++k) {
        const double a = a0 + k * theta / DxfBulgeSteps;
        put(DPunkt{C.x + R * std::cos(a), C.y + R * std::sin(a)});
    }
}

template <class Put> void bulgedOutline(const DVertex* v, std::size_t n, bool closed, const Put& put)
{
    // The first vertex is not repeated at the end of a closed outline.
    for (std::size_t i = 0; i < n; ++i) {
        put(DPunkt{v[i].x, v[i].y});
        if (i + 1 < n)
            bulgePoints(v[i], v[i + 1], v[i].Bulge, put);
        else if (closed && n > 1)
            bulgePoints(v[i], v[0], v[i].Bulge, put);
    }
}

int stepsFor(double sweep)
{
    // The step count follows the share of a turn, rounded up; the 1e-9 keeps an exact fraction
    // from rounding up one more. It is clamped to at least one chord.
    const int n = int(std::ceil(sweep / (2.0 * kPi) * DxfCurveSteps - 1e-9));
    return std::clamp(n, 1, DxfCurveSteps);
}

} // namespace

void AppendBulgedOutline(const DVertex* v, std::size_t n, bool closed, std::vector<DPunkt>& out)
{
    bulgedOutline(v, n, closed, ToList{out});
}

void ForBulgedOutline(const DVertex* v, std::size_t n, bool closed, const DxfPointSink& put)
{
    bulgedOutline(v, n, closed, put);
}

std::size_t BulgedOutlineBound(const DVertex* v, std::size_t n, bool closed)
{
    std::size_t points = n;
    for (std::size_t i = 0; i < n; ++i)
        if ((i + 1 < n || (closed && n > 1)) && bulged(v[i].Bulge))
            points += DxfBulgeSteps - 1;
    return points;
}

void AppendArc(const DPunkt& c, double r, double startDeg, double endDeg, std::vector<DPunkt>& out)
{
    // Non-finite angles add no points.
    if (!std::isfinite(startDeg) || !std::isfinite(endDeg))
        return;
    const double s = std::fmod(startDeg, 360.0) * kPi / 180.0;
    // From 350 to 10 degrees, fmod gives -340 and the sweep becomes 20 degrees; equal angles give
    // 0, which becomes a whole circle.
    double sweep = std::fmod(endDeg - startDeg, 360.0);
    if (sweep <= 0)
        sweep += 360.0;
    sweep *= kPi / 180.0;
    const int n = stepsFor(sweep);
    // There are n + 1 points, with both ends included.
    for (int k = 0; k <= n; ++k) {
        const double a = s + sweep * k / n;
        out.push_back(DPunkt{c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

double EllipseSweep(double t0, double t1)
{
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return 2.0 * kPi;
    double sweep = std::fmod(t1 - t0, 2.0 * kPi);
    if (sweep < 0)
        sweep += 2.0 * kPi;
    // Sweeps within 1e-12 of nothing or of a whole turn count as the whole ellipse.
    if (sweep < 1e-12 || sweep > 2.0 * kPi - 1e-12)
        sweep = 2.0 * kPi;
    return sweep;
}

void AppendEllipseArc(const DPunkt& c, const DPunkt& m, double ratio, double t0, double t1, std::vector<DPunkt>& out)
{
    const double sweep = EllipseSweep(t0, t1);
    // A non-finite start already made the sweep a whole turn, so the ellipse is drawn from
    // parameter 0.
    if (!std::isfinite(t0))
        t0 = 0;
    const int n = stepsFor(sweep);
    // Minor axis: the major one turned a quarter counter-clockwise, times the ratio.
    const double nx = -m.y * ratio, ny = m.x * ratio;
    for (int k = 0; k <= n; ++k) {
        const double t = t0 + sweep * k / n;
        const double ct = std::cos(t), st = std::sin(t);
        out.push_back(DPunkt{c.x + ct * m.x + st * nx, c.y + ct * m.y + st * ny});
    }
}

namespace {

template <class Put>
bool controlSpline(const std::vector<DPunkt>& P, int degree, const std::vector<double>& knotsIn,
                   const std::vector<double>& weightsIn, const Put& put, std::size_t most = std::size_t(-1))
{
    const std::size_t n = P.size();
    if (n == 0)
        return false;
    // A degree of 0 or below is taken as 3, then capped at n - 1: three control points with degree
    // 3 give p = 2.
    int p = degree <= 0 ? 3 : degree;
    p = int(std::min<std::size_t>(std::size_t(p), n - 1));
    // p < 1 happens with a single control point, which is put as given.
    if (p < 1 || p > DxfMaxSplineDegree) {
        for (std::size_t i = 0; i < n && i < most; ++i)
            put(P[i]);
        return true;
    }
    // Knots: n + p + 1 of them, never falling, with a span to walk; else
    // the open uniform ones, worked out where read (no copy of either).
    bool knotsOk = knotsIn.size() == n + std::size_t(p) + 1;
    for (std::size_t i = 1; knotsOk && i < knotsIn.size(); ++i)
        knotsOk = std::isfinite(knotsIn[i]) && knotsIn[i] >= knotsIn[i - 1];
    // The first knot must be finite and the span from U(p) to U(n) must not be empty.
    knotsOk = knotsOk && std::isfinite(knotsIn.front()) && knotsIn[std::size_t(p)] < knotsIn[n];
    const auto U = [&](std::size_t i) {
        return knotsOk ? knotsIn[i]
                       : double(std::clamp<std::ptrdiff_t>(std::ptrdiff_t(i) - p, 0, std::ptrdiff_t(n) - p));
    };
    // Weights count only with one per control point, each finite and positive; otherwise the curve
    // is non-rational.
    bool weighted = weightsIn.size() == n;
    for (std::size_t i = 0; weighted && i < n; ++i)
        weighted = std::isfinite(weightsIn[i]) && weightsIn[i] > 0;

    const double u0 = U(std::size_t(p)), u1 = U(n);
    const std::size_t m = SplinePointsBound(n) - 1;
    std::vector<double> dx(std::size_t(p) + 1), dy(std::size_t(p) + 1), dw(std::size_t(p) + 1);
    std::size_t k = std::size_t(p); // knot span, walked forward as u grows
    for (std::size_t j = 0; j <= m && j < most; ++j) {
        // The last sample is set to u1 exactly, so rounding cannot leave the curve short of its
        // end.
        const double u = j == m ? u1 : u0 + (u1 - u0) * double(j) / double(m);
        // The span only moves forward and stays below n, so u1 falls in the last span.
        while (k + 1 < n && U(k + 1) <= u)
            ++k;
        // de Boor on homogeneous points.
        for (int i = 0; i <= p; ++i) {
            const std::size_t idx = k - std::size_t(p) + std::size_t(i);
            const double w = weighted ? weightsIn[idx] : 1.0;
            dx[std::size_t(i)] = P[idx].x * w;
            dy[std::size_t(i)] = P[idx].y * w;
            dw[std::size_t(i)] = w;
        }
        for (int r = 1; r <= p; ++r)
            for (int i = p; i >= r; --i) {
                const std::size_t idx = k - std::size_t(p) + std::size_t(i);
                const double den = U(idx + std::size_t(p) + 1 - std::size_t(r)) - U(idx);
                // Repeated knots give a zero denominator, and that step then keeps the left point.
                const double a = den > 0 ? (u - U(idx)) / den : 0.0;
                const std::size_t ii = std::size_t(i);
                dx[ii] = (1 - a) * dx[ii - 1] + a * dx[ii];
                dy[ii] = (1 - a) * dy[ii - 1] + a * dy[ii];
                dw[ii] = (1 - a) * dw[ii - 1] + a * dw[ii];
            }
        const double w = dw[std::size_t(p)];
        // A zero or NaN weight ends the output at that sample.
        if (!(w != 0))
            break;
        put(DPunkt{dx[std::size_t(p)] / w, dy[std::size_t(p)] / w});
    }
    return true;
}

} // namespace

bool AppendControlSpline(const std::vector<DPunkt>& P, int degree, const std::vector<double>& knots,
                         const std::vector<double>& weights, std::vector<DPunkt>& out)
{
    return controlSpline(P, degree, knots, weights, ToList{out});
}

bool ForControlSpline(const std::vector<DPunkt>& P, int degree, const std::vector<double>& knots,
                      const std::vector<double>& weights, const DxfPointSink& put, std::size_t most)
{
    return controlSpline(P, degree, knots, weights, put, most);
}

std::size_t SplinePointsBound(std::size_t points)
{
    // The bound saturates at the largest size_t instead of overflowing DxfSplineDensity * points +
    // 1.
    return points > std::size_t(-1) / DxfSplineDensity - 1 ? std::size_t(-1) : DxfSplineDensity * points + 1;
}
