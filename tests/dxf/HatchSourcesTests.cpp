// Hatch paths that take their outline from the boundary entities they name:
// an entity named by many paths, of one hatch or of many, is worked out
// once and gives every path what a copy of its own would give.

#include "DxfTestUtil.h"

#include "dxf/DxfSpline.h"
#include "dxf/DxfToElements.h"
#include "dxf/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMost = DxfMaxElementPoints;

// Adds one boundary entity of a kind with the given handle.
using MakeEntity = std::function<void(DTempDxf&, const char* handle)>;

struct Kind {
    const char* name;
    MakeEntity make;
};

template <class T> T& Add(std::vector<T>& v) { return v.emplace_back(); }
template <class T> T& Add(DxfArray<T>& v) { return v.emplace_back(); }

std::vector<Kind> Kinds()
{
    auto polyline = [](DPolyline& p, std::size_t vertices, bool own) {
        if (own)
            p.Points.push_back(DVertex{}); // the POLYLINE's own point
        for (std::size_t k = 0; k < vertices; ++k) {
            const double a = 6.283 * double(k) / double(vertices);
            p.Points.push_back(DVertex{100 * std::cos(a), 60 * std::sin(a), 0});
        }
        p.Flags = 1;
    };
    auto control = [](DSpline& s, std::size_t points) {
        s.Degree = 3;
        for (std::size_t k = 0; k < points; ++k)
            s.ControlPoints.push_back(DPunkt{double(k), 40 * std::sin(double(k) * 0.01)});
    };
    return {
        {"line", [](DTempDxf& b, const char* h) {
             DLine& e = Add(b.Entities.Lines);
             e.Handle = b.keep(h); e.Start = {1, 2}; e.End = {30, 4};
         }},
        {"polyline", [=](DTempDxf& b, const char* h) {
             DPolyline& e = Add(b.Entities.Polylines);
             e.Handle = b.keep(h); polyline(e, 40, true);
         }},
        {"lwpolyline", [=](DTempDxf& b, const char* h) {
             DLWPolyline& e = Add(b.Entities.LWPolylines);
             e.Handle = b.keep(h); polyline(e, 40, false);
         }},
        {"circle", [](DTempDxf& b, const char* h) {
             DCircle& e = Add(b.Entities.Circles);
             e.Handle = b.keep(h); e.Centre = {5, 6}; e.Radius = 20;
         }},
        {"ellipse", [](DTempDxf& b, const char* h) {
             DEllipse& e = Add(b.Entities.Ellipses);
             e.Handle = b.keep(h); e.Centre = {5, 6}; e.MajorAxis = {30, 10}; e.AxisRatio = 0.5;
             e.StartParam = 0; e.EndParam = 6.283185307179586;
         }},
        {"arc", [](DTempDxf& b, const char* h) {
             DArc& e = Add(b.Entities.Arcs);
             e.Handle = b.keep(h); e.Centre = {5, 6}; e.Radius = 20; e.StartAngle = 300; e.EndAngle = 120;
         }},
        {"spline by control points", [=](DTempDxf& b, const char* h) {
             DSpline& e = Add(b.Entities.Splines);
             e.Handle = b.keep(h); control(e, 30);
         }},
        {"spline by fit points", [](DTempDxf& b, const char* h) {
             DSpline& e = Add(b.Entities.Splines);
             e.Handle = b.keep(h);
             for (int k = 0; k < 25; ++k)
                 e.FitPoints.push_back(DPunkt{double(k), 10 * std::cos(k * 0.5)});
             e.FitPointCount = 25;
         }},
        // Past what one path keeps: the later paths are cut where a copy
        // of their own would be.
        {"polyline past the strung points", [=](DTempDxf& b, const char* h) {
             DLWPolyline& e = Add(b.Entities.LWPolylines);
             e.Handle = b.keep(h); polyline(e, 300000, false);
         }},
        {"spline past what a path keeps", [=](DTempDxf& b, const char* h) {
             DSpline& e = Add(b.Entities.Splines);
             e.Handle = b.keep(h); control(e, (kMost + DxfMaxStrungHatchPoints) / DxfSplineDensity + 1000);
         }},
    };
}

// Hatches of paths naming boundary entities: `hatches` hatches of `paths`
// paths, each path naming an entity `times` times over. Shared: every
// naming is of one entity; else each naming has an entity of its own, the
// same shape.
struct Layout {
    const char* name;
    int hatches, paths, times;
};

struct Made {
    std::vector<GElement> out;
    std::size_t hatchElements = 0;
    DxfConvertNotes notes;
    bool ok = false;
};

Made Convert(const Kind& kind, const Layout& l, bool shared, DxfBudget* budget = nullptr)
{
    DTempDxf b;
    int copies = 0;
    if (shared)
        kind.make(b, "S");
    for (int h = 0; h < l.hatches; ++h) {
        DHatch& hatch = Add(b.Entities.Hatches);
        hatch.PatternName = "SOLID";
        hatch.Color = 3;
        for (int p = 0; p < l.paths; ++p) {
            DGranica& g = hatch.Paths.emplace_back();
            for (int t = 0; t < l.times; ++t) {
                const std::string handle = shared ? "S" : "C" + std::to_string(copies++);
                if (!shared)
                    kind.make(b, handle.c_str());
                g.SourceHandles.push_back(b.keep(handle));
            }
            g.SourceCount = l.times;
        }
        hatch.PathCount = l.paths;
    }
    Made m;
    DxfLinetypes lt;
    // Text widths of their own, so that the budget holds only what the
    // hatches take.
    TextWidthCache widths(DxfMeasuredTextChars, DxfTextWidthCacheBytes);
    DxfConvertOptions o;
    o.TextWidths = &widths;
    m.ok = ConvertDxfEntities(b, lt, m.out, o, budget, &m.hatchElements, &m.notes);
    return m;
}

std::vector<DPunkt> PointsOf(const GElement& g)
{
    std::vector<DPunkt> p;
    const DPunkt* q = g.Points.read(p);
    return std::vector<DPunkt>(q, q + g.Points.size());
}

// The hatches' elements (the last of the list) of both are the same.
void ExpectSameHatches(const Made& a, const Made& b)
{
    ASSERT_EQ(a.hatchElements, b.hatchElements);
    for (std::size_t i = 0; i < a.hatchElements; ++i) {
        SCOPED_TRACE(i);
        const GElement& x = a.out[a.out.size() - a.hatchElements + i];
        const GElement& y = b.out[b.out.size() - b.hatchElements + i];
        EXPECT_EQ(x.Kind, y.Kind);
        EXPECT_EQ(x.FillColor, y.FillColor);
        EXPECT_EQ(x.LineColor, y.LineColor);
        EXPECT_EQ(x.LineStyle, y.LineStyle);
        EXPECT_EQ(PointsOf(x), PointsOf(y));
    }
}

// Alike paths of one hatch are filled by their count: odd counts keep a
// fill to compare.
const Layout kLayouts[] = {
    {"many paths of one hatch", 1, 5, 1},
    {"one path of many hatches", 6, 1, 1},
    {"named thrice by each path of several hatches", 3, 3, 3},
};

} // namespace

// Every kind of boundary entity, named by many paths of one hatch, by the
// paths of many hatches, and more than once within one path: the hatches
// get the elements that a copy of the entity for each naming gives, and
// the entity is worked out once (the points worked out are those of a
// single path naming it).
TEST(DxfHatchSources, AnEntityNamedByManyPathsIsWorkedOutOnce)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const Made single = Convert(kind, Layout{"one path", 1, 1, 1}, true);
        ASSERT_TRUE(single.ok);
        ASSERT_EQ(single.hatchElements, 1u);
        ASSERT_GT(single.notes.BoundaryPointsWorkedOut, 0u);
        for (const Layout& l : kLayouts) {
            SCOPED_TRACE(l.name);
            const Made shared = Convert(kind, l, true);
            const Made copies = Convert(kind, l, false);
            ASSERT_TRUE(shared.ok);
            ASSERT_TRUE(copies.ok);
            ASSERT_GT(shared.hatchElements, 0u);
            ExpectSameHatches(shared, copies);
            EXPECT_EQ(shared.notes.HatchPathsCut, copies.notes.HatchPathsCut);
            EXPECT_EQ(shared.notes.BoundaryPointsWorkedOut, single.notes.BoundaryPointsWorkedOut);
            EXPECT_GT(copies.notes.BoundaryPointsWorkedOut, shared.notes.BoundaryPointsWorkedOut);
        }
    }
}

// What the budget is charged: the points worked out once, and each path's
// own points where they become its element, so that more hatches naming the
// entity still take more memory, the same for each. A budget one byte short
// of two hatches' import refuses it.
TEST(DxfHatchSources, TheBudgetCountsTheEntityOnceAndEachPathsPoints)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::size_t used[5] = {};
        for (int hatches = 1; hatches <= 4; ++hatches) {
            DxfBudget budget(std::size_t(1) << 40);
            const Made m = Convert(kind, Layout{"hatches", hatches, 1, 1}, true, &budget);
            ASSERT_TRUE(m.ok);
            used[hatches] = budget.Used;
        }
        // One path has nothing kept for others; the second pays for the
        // points kept once; each after it only for its own element.
        const Made one = Convert(kind, Layout{"one path", 1, 1, 1}, true);
        const std::size_t points = PointsOf(one.out.back()).size();
        const std::size_t perPath = used[4] - used[3];
        EXPECT_EQ(used[3] - used[2], perPath);
        EXPECT_GE(perPath, points * sizeof(DPunkt));
        EXPECT_GT(used[2] - used[1], perPath);
        DxfBudget tight(used[2] - 1);
        EXPECT_FALSE(Convert(kind, Layout{"hatches", 2, 1, 1}, true, &tight).ok);
    }
}

// Long paths lying along one another (alike paths of a hatch, a path that
// names its entity twice) would make the area work grow with the square of
// their points: they are filled as grouped, and the import says so.
TEST(DxfHatchSources, LongPathsAlongOneAnotherAreFilledAsGroupedAndTold)
{
    const Kind longLoop{"long loop", [](DTempDxf& b, const char* h) {
                            DLWPolyline& e = Add(b.Entities.LWPolylines);
                            e.Handle = b.keep(h);
                            // A jagged loop, which no simplifying shortens.
                            for (int k = 0; k < 30000; ++k) {
                                const double a = 6.283 * k / 30000.0, r = k % 2 ? 1000 : 900;
                                e.Points.push_back(DVertex{r * std::cos(a), r * std::sin(a), 0});
                            }
                            e.Flags = 1;
                        }};
    for (const Layout& l : {Layout{"alike paths", 1, 2, 1}, Layout{"named twice", 1, 1, 2}}) {
        SCOPED_TRACE(l.name);
        const Made m = Convert(longLoop, l, true);
        ASSERT_TRUE(m.ok);
        EXPECT_EQ(m.notes.HatchesWithoutIslands, 1u);
        EXPECT_GT(m.hatchElements, 0u);
    }
}

// A curve worked out only as far as a path can keep it: the first points of
// the whole curve, for either kind of spline and every cut, none past its end.
TEST(DxfHatchSources, ASplineCutShortGivesTheFirstPointsOfTheWholeCurve)
{
    DSpline fit;
    for (int k = 0; k < 12; ++k)
        fit.FitPoints.push_back(DPunkt{double(k), double(k % 3)});
    fit.FitPointCount = 12;
    std::vector<DPunkt> control;
    for (int k = 0; k < 9; ++k)
        control.push_back(DPunkt{double(k), double(k * k % 5)});
    const std::vector<double> none;
    struct Curve {
        const char* name;
        std::function<void(const DxfPointSink&, std::size_t)> points;
    };
    const Curve curves[] = {
        {"fit points", [&](const DxfPointSink& put, std::size_t most) { ForFitSpline(fit, put, most); }},
        {"control points",
         [&](const DxfPointSink& put, std::size_t most) { ForControlSpline(control, 3, none, none, put, most); }},
        {"control points of too high a degree",
         [&](const DxfPointSink& put, std::size_t most) { ForControlSpline(control, 99, none, none, put, most); }},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        std::vector<DPunkt> whole;
        c.points([&](const DPunkt& p) { whole.push_back(p); }, std::size_t(-1));
        ASSERT_GT(whole.size(), 2u);
        for (const std::size_t most : {std::size_t(0), std::size_t(1), std::size_t(5), whole.size() - 1, whole.size(),
                                       whole.size() + 3}) {
            SCOPED_TRACE(most);
            std::vector<DPunkt> cut;
            c.points([&](const DPunkt& p) { cut.push_back(p); }, most);
            const std::size_t n = std::min(most, whole.size());
            EXPECT_EQ(cut, std::vector<DPunkt>(whole.begin(), whole.begin() + std::ptrdiff_t(n)));
        }
    }
}
