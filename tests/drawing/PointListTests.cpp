// The points of an element: shared blocks, outline curves and their changes.
#include "drawing/ElementBlock.h"
#include "drawing/GGrafika.h"
#include "drawing/PointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

void ExpectSamePoints(const PointList& list, const std::vector<DPunkt>& want, double tol = 0.0)
{
    ASSERT_EQ(list.size(), want.size());
    std::vector<DPunkt> scratch;
    const DPunkt* p = list.read(scratch);
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        if (tol == 0.0) {
            EXPECT_EQ(p[i].x, want[i].x);
            EXPECT_EQ(p[i].y, want[i].y);
            EXPECT_EQ(list[i].x, want[i].x);
            EXPECT_EQ(list[i].y, want[i].y);
        } else {
            EXPECT_NEAR(p[i].x, want[i].x, tol);
            EXPECT_NEAR(p[i].y, want[i].y, tol);
        }
    }
}

// An arc as the DXF conversion stored it point by point: n chords from s
// over w radians, the last point at en.
std::vector<DPunkt> StoredArc(DPunkt c, double r, double s, double w, int n, double en)
{
    std::vector<DPunkt> pts;
    for (int k = 0; k < n; ++k) {
        const double t = s + k * w / n;
        pts.push_back(DPunkt{c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    pts.push_back(DPunkt{c.x + r * std::cos(en), c.y + r * std::sin(en)});
    return pts;
}

} // namespace

// Each outline curve gives, bit for bit, the points its element used to store.
TEST(PointList, CurvesGiveTheStoredOutlines)
{
    {
        SCOPED_TRACE("arc of the DXF conversion");
        const DPunkt c{1234.5, -77.25};
        const double r = 35.0, s = 0.27045, w = 3.1415, en = s + w;
        const int n = 31;
        PointCurve k;
        k.Centre = c;
        k.Radii = DPunkt{r, r};
        k.Start = s;
        k.Sweep = w;
        k.Steps = n;
        k.End = en;
        k.LastAtEnd = true;
        ExpectSamePoints(PointList::fromCurve(k, n + 1), StoredArc(c, r, s, w, n, en));
    }
    {
        SCOPED_TRACE("ellipse of the DXF take-over, turned");
        const DPunkt C{500.125, 300.5}, R{40.0, 15.5};
        const int angle = 35;
        const double a = angle * Pi / 180.0, ca = std::cos(a), sa = std::sin(a);
        std::vector<DPunkt> want;
        for (int k = 0; k < 60; ++k) {
            const double t = 2.0 * Pi * k / 60.0;
            const double px = C.x + R.x * std::cos(t), py = C.y + R.y * std::sin(t);
            const double dx = px - C.x, dy = py - C.y;
            want.push_back(DPunkt{C.x + dx * ca - dy * sa, C.y + dx * sa + dy * ca});
        }
        ExpectSamePoints(PointList::fromCurve(ImportedEllipseOutline(C, R, angle), 60), want);
    }
    for (int angle : {0, 120}) {
        SCOPED_TRACE(angle);
        GElement e;
        e.Kind = ekEllipse;
        e.Centre = DPunkt{-20.5, 7.75};
        e.Radii = DPunkt{12.0, 30.25};
        e.Angle = angle;
        const double a = angle * Pi / 180.0, ca = std::cos(a), sa = std::sin(a);
        std::vector<DPunkt> want;
        for (int i = 0; i < EllipseOutlinePoints; ++i) {
            const double t = 6.0 * i * Pi / 180.0;
            double x = e.Centre.x + e.Radii.x * std::cos(t), y = e.Centre.y + e.Radii.y * std::sin(t);
            if (angle != 0) {
                const double dx = x - e.Centre.x, dy = y - e.Centre.y;
                x = e.Centre.x + ca * dx - sa * dy;
                y = e.Centre.y + sa * dx + ca * dy;
            }
            want.push_back(DPunkt{x, y});
        }
        RebuildEllipseOutline(e);
        ASSERT_NE(e.Points.curve(), nullptr);
        ExpectSamePoints(e.Points, want);
    }
}

// Moving, scaling and turning a curve keep it a curve and give what the
// same change of its points gives; any other change makes it stored points.
TEST(PointList, CurveChangesFollowThePoints)
{
    PointCurve k;
    k.Centre = DPunkt{100, 50};
    k.Radii = DPunkt{20, 8};
    k.Sweep = 2 * Pi;
    k.Steps = 60;
    const PointList curve = PointList::fromCurve(k, 60);
    std::vector<DPunkt> pts = curve.toVector();

    PointList moved = curve, scaled = curve, turned = curve;
    moved.translate(-7.5, 3.25);
    scaled.scale(2.5);
    const double c = std::cos(0.7), s = std::sin(0.7);
    turned.rotate(10, -20, c, s);
    ASSERT_TRUE(moved.curve() && scaled.curve() && turned.curve());
    std::vector<DPunkt> m = pts, sc = pts, t = pts;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        m[i] = DPunkt{pts[i].x - 7.5, pts[i].y + 3.25};
        sc[i] = DPunkt{pts[i].x * 2.5, pts[i].y * 2.5};
        const double dx = pts[i].x - 10, dy = pts[i].y + 20;
        t[i] = DPunkt{10 + c * dx - s * dy, -20 + s * dx + c * dy};
    }
    ExpectSamePoints(moved, m, 1e-9);
    ExpectSamePoints(scaled, sc, 1e-9);
    ExpectSamePoints(turned, t, 1e-9);
    // The copy it was made from is the same curve as before.
    ExpectSamePoints(curve, pts);

    PointList edited = curve;
    edited.set(3, DPunkt{0, 0});
    EXPECT_EQ(edited.curve(), nullptr);
    pts[3] = DPunkt{0, 0};
    ExpectSamePoints(edited, pts);
    PointList grown = curve;
    grown.push_back(DPunkt{1, 2});
    EXPECT_EQ(grown.size(), 61u);
    EXPECT_EQ(grown.back(), (DPunkt{1, 2}));
    // Moving only some points changes them alone.
    PointList part = curve;
    part.translate(1, 1, 2);
    EXPECT_EQ(part.curve(), nullptr);
    EXPECT_EQ(part[1], (DPunkt{curve[1].x + 1, curve[1].y + 1}));
    EXPECT_EQ(part[2], curve[2]);
}

// Copies share one block until one of them changes; the others keep their points.
TEST(PointList, CopiesShareUntilChanged)
{
    const PointList a = {{1, 2}, {3, 4}, {5, 6}};
    PointList b = a;
    EXPECT_EQ(b, a);
    b.writable()[1] = DPunkt{30, 40};
    b.push_back(DPunkt{7, 8});
    EXPECT_EQ(a.toVector(), (std::vector<DPunkt>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(b.toVector(), (std::vector<DPunkt>{{1, 2}, {30, 40}, {5, 6}, {7, 8}}));
    PointList c = a;
    c.translate(1, 1);
    c.scale(2);
    c.rotate(0, 0, 0, 1); // a quarter turn
    EXPECT_EQ(c.toVector(), (std::vector<DPunkt>{{-6, 4}, {-10, 8}, {-14, 12}}));
    EXPECT_EQ(a[2], (DPunkt{5, 6}));
    c.resize(1);
    c.pop_back();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(a.size(), 3u);
}

// Lists made under a bulk scope outlive it, change and go like any other.
TEST(PointList, BulkBlocksOutliveTheirScope)
{
    std::vector<PointList> lists;
    {
        const PointList::BulkScope bulk;
        for (int i = 0; i < 50000; ++i) {
            const double x = i;
            lists.push_back(PointList{{x, 0}, {x, 1}});
            if (i % 7 == 0) {
                PointCurve k;
                k.Centre = DPunkt{x, x};
                k.Radii = DPunkt{1, 1};
                k.Sweep = 6;
                k.InDegrees = true;
                lists.back().setCurve(k, 60);
            }
        }
    }
    for (std::size_t i = 0; i < lists.size(); i += 3)
        lists[i].clear();
    lists[1].push_back(DPunkt{9, 9});
    lists[2].translate(1, 0);
    EXPECT_EQ(lists[1].toVector(), (std::vector<DPunkt>{{1, 0}, {1, 1}, {9, 9}}));
    EXPECT_EQ(lists[2].toVector(), (std::vector<DPunkt>{{3, 0}, {3, 1}}));
    ASSERT_NE(lists[49994].curve(), nullptr);
    EXPECT_NEAR(lists[49994][15].y, 49995.0, 1e-9);
    lists.clear();
}

// A scope that fills many chunks (they come in growing batches) keeps every
// list's points, and lists made after it ended are their own.
TEST(PointList, BulkBlocksOverManyChunksKeepTheirPoints)
{
    std::vector<PointList> lists;
    constexpr int N = 400000; // about 16 MB of blocks
    {
        const PointList::BulkScope bulk;
        lists.reserve(N);
        for (int i = 0; i < N; ++i)
            lists.push_back(PointList{{double(i), -double(i)}});
    }
    lists.push_back(PointList{{1.5, 2.5}});
    std::size_t wrong = 0;
    for (int i = 0; i < N; ++i)
        wrong += !(lists[std::size_t(i)][0] == DPunkt{double(i), -double(i)});
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(lists.back()[0], (DPunkt{1.5, 2.5}));
    // Every other list goes: the chunks they shared stay for the rest.
    for (std::size_t i = 0; i < lists.size(); i += 2)
        lists[i].clear();
    EXPECT_EQ(lists[N - 1][0], (DPunkt{double(N - 1), -double(N - 1)}));
}
