#include "dxf/DxfSpline.h"

#include <algorithm>
#include <cmath>

namespace {
int fitCount(const DSpline& s)
{
    return std::clamp<int>(s.FitPointCount, 0, int(s.FitPoints.size()));
}
} // namespace

void PrepareSpline(DSpline& s)
{
    const int n = fitCount(s);
    s.Coefficients.assign(std::size_t(n) + 2, DPunkt{});
    for (int i = 1; i <= n; ++i) {
        s.WorkIndex = i;
        s.Coefficients[std::size_t(i)] = s.FitPoints[std::size_t(i - 1)];
    }
    InterpolateSpline(s);
}

void InterpolateSpline(DSpline& s)
{
    const int n = int(s.Coefficients.size()) - 2;
    if (n <= 2)
        return;
    // Rows 1..n of a tridiagonal matrix: sub-diagonal a, diagonal b,
    // super-diagonal c; a and c are 1/6 on the inner rows that are not unit
    // rows, else 0. The right-hand sides are the coefficients themselves,
    // solved in place, so that the working memory is the diagonal and one
    // byte a row (SplineWorkBytes).
    std::vector<double> b(std::size_t(n) + 1, 1.0);
    std::vector<char> unit(std::size_t(n) + 1, 1);
    for (int k = 2; k <= n - 1; ++k) {
        b[std::size_t(k)] = 2.0 / 3.0;
        unit[std::size_t(k)] = 0;
    }
    auto unitRow = [&](int k) {
        b[std::size_t(k)] = 1;
        unit[std::size_t(k)] = 1;
    };
    // Three points in a row that coincide: the curve passes through them with a corner.
    auto near = [](const DPunkt& p, const DPunkt& q) {
        return std::fabs(p.x - q.x) < 0.00001 && std::fabs(p.y - q.y) < 0.00001;
    };
    auto& r = s.Coefficients;
    for (int k = 2; k <= n - 1; ++k) {
        const DPunkt& pk = r[std::size_t(k)];
        if (near(pk, r[std::size_t(k - 1)]) && near(pk, r[std::size_t(k + 1)])) {
            unitRow(k - 1);
            unitRow(k);
            unitRow(k + 1);
        }
    }
    auto offDiagonal = [&](int k) { return unit[std::size_t(k)] ? 0.0 : 1.0 / 6.0; };
    // Elimination without pivoting (the diagonal dominates), then back
    // substitution; a row's sub-diagonal is read only when its turn comes.
    for (int p = 1; p <= n - 1; ++p) {
        const double f = offDiagonal(p + 1) / b[std::size_t(p)];
        if (f == 0)
            continue;
        b[std::size_t(p + 1)] -= f * offDiagonal(p);
        r[std::size_t(p + 1)].x -= f * r[std::size_t(p)].x;
        r[std::size_t(p + 1)].y -= f * r[std::size_t(p)].y;
    }
    r[std::size_t(n)] = {r[std::size_t(n)].x / b[std::size_t(n)], r[std::size_t(n)].y / b[std::size_t(n)]};
    for (int k = n - 1; k >= 1; --k) {
        const double ck = offDiagonal(k), bk = b[std::size_t(k)];
        r[std::size_t(k)] = {(r[std::size_t(k)].x - r[std::size_t(k + 1)].x * ck) / bk,
                             (r[std::size_t(k)].y - r[std::size_t(k + 1)].y * ck) / bk};
    }
    s.Coefficients.front() = DPunkt{};
    s.Coefficients.back() = DPunkt{};
    ExtendSplineEnds(s);
}

std::size_t SplineWorkBytes(const DSpline& s)
{
    const std::size_t n = std::size_t(fitCount(s));
    if (!s.ControlPoints.empty() || n <= 2)
        return 0;
    return (n + 2) * sizeof(DPunkt) + (n + 1) * (sizeof(double) + sizeof(char));
}

void ExtendSplineEnds(DSpline& s)
{
    const int k = s.WorkIndex;
    if (k < 3 || std::size_t(k) + 1 >= s.Coefficients.size())
        return;
    auto& C = s.Coefficients;
    C[0].x = 2 * C[1].x - C[2].x;
    C[0].y = 2 * C[1].y - C[2].y;
    C[std::size_t(k) + 1].x = 2 * C[std::size_t(k)].x - C[std::size_t(k) - 1].x;
    C[std::size_t(k) + 1].y = 2 * C[std::size_t(k)].y - C[std::size_t(k) - 1].y;
}

DPunkt SplinePointAt(const DSpline& s, double t)
{
    const int n = int(s.Coefficients.size()) - 2;
    DPunkt p{};
    if (n < 0 || !std::isfinite(t))
        return p;
    const double sv = (n - 1) * t;
    const long b = long(sv);
    for (long i = b - 2; i <= b + 3; ++i) {
        if (i < 0 || std::size_t(i) >= s.Coefficients.size())
            continue;
        const double d = std::fabs(sv - double(i - 1));
        if (d >= 2)
            continue;
        const double w = d < 1 ? d * d * d / 2 - d * d + 2.0 / 3.0 : (2 - d) * (2 - d) * (2 - d) / 6;
        p.x += w * s.Coefficients[std::size_t(i)].x;
        p.y += w * s.Coefficients[std::size_t(i)].y;
    }
    return p;
}

std::size_t SplineFitPoints(const DSpline& sp) { return std::size_t(fitCount(sp)); }

namespace {

template <class Put> void fitSpline(DSpline& sp, const Put& put, std::size_t most = std::size_t(-1))
{
    const std::int32_t n = fitCount(sp);
    if (n <= 0)
        return;
    // Through one or two points the curve is that point or the straight
    // segment; the uniform B-spline needs three to pass through its ends.
    if (n <= 2) {
        for (std::int32_t i = 0; i < n && std::size_t(i) < most; ++i)
            put(DPunkt{sp.FitPoints[std::size_t(i)].x, sp.FitPoints[std::size_t(i)].y});
        return;
    }
    const std::int32_t saved = sp.FitPointCount;
    sp.FitPointCount = n;
    PrepareSpline(sp);
    const std::size_t m = SplinePointsBound(std::size_t(n)) - 1;
    for (std::size_t k = 0; k <= m && k < most; ++k) {
        const DPunkt p = SplinePointAt(sp, double(k) / double(m));
        put(DPunkt{p.x, p.y});
    }
    sp.FitPointCount = saved;
    // Working memory only: the next curve works them out again.
    std::vector<DPunkt>().swap(sp.Coefficients);
}

} // namespace

void AppendFitSpline(DSpline& sp, std::vector<DPunkt>& out)
{
    fitSpline(sp, [&](const DPunkt& p) { out.push_back(p); });
}

void ForFitSpline(DSpline& sp, const DxfPointSink& put, std::size_t most) { fitSpline(sp, put, most); }
