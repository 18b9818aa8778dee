// Shapes of more points than one element holds: lines split into consecutive
// elements with every point, closed outlines and fills simplified within a
// fraction of a pixel at the highest zoom (or further, and said), and the
// import's message telling what was done.

#include "DxfTestUtil.h"

#include "drawing/Numbers.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfShapes.h"
#include "dxf/DxfSpline.h"
#include "dxf/DxfToElements.h"
#include "dxf/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr std::size_t kMost = DxfMaxElementPoints;
using Lines = std::vector<std::vector<DPunkt>>;
const double kTolerance = DxfSimplifyTolerance(DefaultSheetUnitsPerPixel);

std::string Num(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::vector<DPunkt> Circle(std::size_t n, double r)
{
    std::vector<DPunkt> p(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * double(k) / double(n);
        p[k] = DPunkt{1000 + r * std::cos(a), 2000 + r * std::sin(a)};
    }
    return p;
}

// Corners no simplification below a pixel can drop.
std::vector<DPunkt> ZigZag(std::size_t n)
{
    std::vector<DPunkt> p(n);
    for (std::size_t k = 0; k < n; ++k)
        p[k] = DPunkt{10.0 * double(k), k % 2 ? 1000.0 : 0.0};
    return p;
}

std::vector<DVertex> Vertices(const std::vector<DPunkt>& p)
{
    std::vector<DVertex> v;
    for (const DPunkt& q : p)
        v.push_back(DVertex{q.x, q.y, 0});
    return v;
}

double TwiceArea(const std::vector<DPunkt>& p)
{
    double a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += (p[j].x - p[i].x) * (p[j].y + p[i].y);
    return a;
}

std::vector<DPunkt> PointsOf(const GElement& g) { return std::vector<DPunkt>(g.Points.begin(), g.Points.end()); }

double SegmentDistance(const DPunkt& q, const DPunkt& a, const DPunkt& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// How far the points of `whole` lie from the outline `kept`, which must be
// made of them in order with their first and last: each dropped point from
// the segment between the kept points round it. Infinite when `kept` is not
// such a part of `whole`.
double Deviation(const std::vector<DPunkt>& whole, const std::vector<DPunkt>& kept)
{
    const double none = std::numeric_limits<double>::infinity();
    if (kept.empty() || whole.empty() || !(kept.front() == whole.front()) || !(kept.back() == whole.back()))
        return none;
    double worst = 0;
    std::size_t j = 1;
    for (std::size_t i = 1; i < whole.size(); ++i) {
        if (j < kept.size() && whole[i] == kept[j]) {
            ++j;
            continue;
        }
        if (j >= kept.size()) {
            if (!(whole[i] == kept.back()))
                return none;
            continue;
        }
        worst = std::max(worst, SegmentDistance(whole[i], kept[j - 1], kept[j]));
    }
    return j == kept.size() ? worst : none;
}

struct Converted {
    std::vector<GElement> out;
    DxfConvertNotes notes;
    QString message;
};

Converted Convert(DTempDxf& b)
{
    Converted c;
    DxfLinetypes lt;
    EXPECT_TRUE(ConvertDxfEntities(b, lt, c.out, DxfConvertOptions{}, nullptr, nullptr, &c.notes));
    c.message = DxfConvertNotesMessages(c.notes).join(QLatin1Char('\n'));
    return c;
}

// The elements from out[at] on that carry the line `whole`: consecutive
// pieces of at most one element's points, each beginning where the one
// before ends, with the attributes of the first. Moves `at` past them.
void ExpectPieces(const std::vector<GElement>& out, std::size_t& at, const std::vector<DPunkt>& whole)
{
    ASSERT_LT(at, out.size());
    const GElement& first = out[at];
    std::vector<DPunkt> joined;
    std::size_t pieces = 0;
    while (joined.size() < whole.size() && at < out.size()) {
        const GElement& g = out[at++];
        ++pieces;
        EXPECT_EQ(g.Kind, ekPolyline);
        EXPECT_EQ(g.LayerName, first.LayerName);
        EXPECT_EQ(g.LineColor, first.LineColor);
        EXPECT_GE(g.Points.size(), 2u);
        EXPECT_LE(g.Points.size(), kMost);
        std::vector<DPunkt> p = PointsOf(g);
        if (!joined.empty()) {
            ASSERT_TRUE(p.front() == joined.back()) << "piece " << pieces << " does not start at the joint";
            p.erase(p.begin());
        }
        joined.insert(joined.end(), p.begin(), p.end());
    }
    EXPECT_EQ(pieces, (whole.size() - 2) / (kMost - 1) + 1);
    ASSERT_EQ(joined.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        ASSERT_TRUE(joined[i] == whole[i]) << "point " << i;
}

template <class T> T& Add(DxfArray<T>& a, int color = 3)
{
    T& e = a.emplace_back();
    e.Layer = "Rury";
    e.Color = color;
    return e;
}

} // namespace

// Every kind of line, of more points than an element holds, is cut into
// consecutive elements that share their joints and together hold every
// point, as one element would have: open polylines (light, 3D, bulged),
// splines by control and by fit points, leaders, both lines of a
// multiline, and a closed polyline whose corners no simplification below a
// pixel can drop (it becomes lines, the last one back to the first point).
TEST(DxfLongShapes, LinesAreSplitKeepingEveryPoint)
{
    struct Case {
        const char* name;
        std::function<Lines(DTempDxf&)> make; // the whole lines
    };
    const Case cases[] = {
        {"LWPOLYLINE", [](DTempDxf& b) -> Lines {
             const auto p = ZigZag(150000);
             Add(b.Entities.LWPolylines).Points = Vertices(p);
             return Lines{p};
         }},
        {"3D POLYLINE", [](DTempDxf& b) -> Lines {
             const auto p = ZigZag(70000);
             DPolyline& e = Add(b.Entities.Polylines);
             e.Flags = 8;
             e.Points = Vertices(p);
             e.Points.insert(e.Points.begin(), DVertex{-5, -5, 0}); // its own point
             return Lines{p};
         }},
        {"bulged LWPOLYLINE", [](DTempDxf& b) -> Lines {
             auto v = Vertices(ZigZag(6000));
             for (DVertex& x : v)
                 x.Bulge = 0.5;
             Add(b.Entities.LWPolylines).Points = v;
             return Lines{PolylineOutline(v)};
         }},
        {"SPLINE by control points", [](DTempDxf& b) -> Lines {
             DSpline& s = Add(b.Entities.Splines);
             s.ControlPoints = ZigZag(7000);
             s.Degree = 3;
             std::vector<DPunkt> whole;
             AppendControlSpline(s.ControlPoints, 3, {}, {}, whole);
             return Lines{whole};
         }},
        {"SPLINE by fit points", [](DTempDxf& b) -> Lines {
             DSpline& s = Add(b.Entities.Splines);
             s.FitPoints = Circle(7000, 5000);
             s.FitPointCount = 7000;
             DSpline copy = s;
             std::vector<DPunkt> whole;
             AppendFitSpline(copy, whole);
             return Lines{whole};
         }},
        {"LEADER", [](DTempDxf& b) -> Lines {
             DLeader& l = Add(b.Entities.Leaders);
             l.ArrowHead = 0;
             l.Points = ZigZag(70000);
             return Lines{l.Points};
         }},
        {"MLINE", [](DTempDxf& b) -> Lines {
             DMLine& m = Add(b.Entities.MLines);
             m.Points = ZigZag(70000);
             m.MiterDirections.assign(m.Points.size(), DPunkt{0, 1});
             m.Scale = 2;
             std::vector<DPunkt> second;
             for (const DPunkt& p : m.Points)
                 second.push_back(DPunkt{p.x, p.y - 2});
             return Lines{m.Points, second};
         }},
        {"closed LWPOLYLINE of corners", [](DTempDxf& b) -> Lines {
             auto p = ZigZag(100000);
             DLWPolyline& e = Add(b.Entities.LWPolylines);
             e.Flags = 1;
             e.Points = Vertices(p);
             p.push_back(p.front());
             return Lines{p};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DTempDxf b;
        const auto wholes = c.make(b);
        const Converted r = Convert(b);
        std::size_t at = 0;
        for (const auto& whole : wholes)
            ExpectPieces(r.out, at, whole);
        EXPECT_EQ(at, r.out.size()) << "elements beyond the lines";
        EXPECT_EQ(r.notes.ShapesSplit, wholes.size());
        EXPECT_EQ(r.notes.ShapesSimplified, 0u);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8("podzielono na kolejne elementy, bez utraty punktów (liczba: %1)")
                                           .arg(wholes.size())))
            << r.message.toStdString();
    }
}

// A closed outline or a fill of up to a million points becomes one element
// that leaves out only points within a quarter pixel at the highest zoom of
// the outline it keeps; its area stays within that distance along its
// perimeter. The family: a closed polyline, hatch paths read from the file
// as a polyline of a million vertices and as line edges, a SOLID. An
// outline of corners that a fill cannot keep below a pixel is simplified
// further, within the distance the message names.
TEST(DxfLongShapes, OutlinesAndFillsAreSimplifiedBelowAPixel)
{
    const std::vector<DPunkt> million = Circle(1000000, 20000);
    const std::vector<DPunkt> edges = Circle(100000, 20000);
    std::vector<DPunkt> edgeOutline = edges; // the last edge ends where the first began
    edgeOutline.push_back(edges.front());
    const std::vector<DPunkt> corners = ZigZag(100000);
    auto polylinePath = [](const std::vector<DPunkt>& p) {
        std::string s = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\nRury\n62\n5\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
                        "92\n2\n72\n0\n73\n1\n93\n" + std::to_string(p.size()) + "\n";
        for (const DPunkt& q : p)
            s += "10\n" + Num(q.x) + "\n20\n" + Num(q.y) + "\n";
        return s + "97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
    };
    struct Case {
        const char* name;
        const std::vector<DPunkt>* whole;
        std::function<std::unique_ptr<DTempDxf>()> make;
        int kind;
        bool filled, coarse;
    };
    auto read = [](const std::string& data) {
        DxfReadResult r = ReadDxfBuffer(data, UnitParams());
        EXPECT_TRUE(r.Ok) << r.Error.toStdString();
        return std::move(r.Buffer);
    };
    const Case cases[] = {
        {"closed LWPOLYLINE", &million, [&] {
             auto b = std::make_unique<DTempDxf>();
             DLWPolyline& e = Add(b->Entities.LWPolylines);
             e.Flags = 1;
             e.Points = Vertices(million);
             return b;
         }, ekPolygon, false, false},
        {"hatch polyline path", &million, [&] { return read(polylinePath(million)); }, ekPolygon, true, false},
        {"hatch line edges", &edgeOutline, [&] {
             std::string s = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\nRury\n62\n5\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
                             "92\n1\n93\n" + std::to_string(edges.size()) + "\n";
             for (std::size_t k = 0; k < edges.size(); ++k) {
                 const DPunkt a = edges[k], z = edges[(k + 1) % edges.size()];
                 s += "72\n1\n10\n" + Num(a.x) + "\n20\n" + Num(a.y) + "\n11\n" + Num(z.x) + "\n21\n" + Num(z.y) + "\n";
             }
             return read(s + "97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n");
         }, ekPolygon, true, false},
        {"SOLID", &edges, [&] {
             auto b = std::make_unique<DTempDxf>();
             Add(b->Entities.Solids).Points = edges;
             return b;
         }, ekPolygon, true, false},
        {"hatch of corners", &corners, [&] { return read(polylinePath(corners)); }, ekPolygon, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = c.make();
        ASSERT_TRUE(b);
        const Converted r = Convert(*b);
        ASSERT_EQ(r.out.size(), 1u);
        const GElement& g = r.out[0];
        EXPECT_EQ(g.Kind, c.kind);
        EXPECT_EQ(g.FillStyle, c.filled ? fsSolid : fsClear);
        EXPECT_LE(g.Points.size(), kMost);
        EXPECT_EQ(r.notes.ShapesSimplified, 1u);
        EXPECT_EQ(r.notes.ShapesSplit, 0u);
        const std::vector<DPunkt> kept = PointsOf(g);
        const double pixels = c.coarse ? r.notes.CoarsestSimplificationPixels : DxfSimplifyPixels;
        const double tolerance = kTolerance * pixels / DxfSimplifyPixels;
        if (c.coarse)
            EXPECT_GT(pixels, DxfSimplifyPixels);
        else
            EXPECT_EQ(r.notes.CoarsestSimplificationPixels, 0.0);
        EXPECT_LE(Deviation(*c.whole, kept), tolerance * (1 + 1e-9));
        double perimeter = 0;
        for (std::size_t i = 0; i < c.whole->size(); ++i)
            perimeter += std::hypot((*c.whole)[(i + 1) % c.whole->size()].x - (*c.whole)[i].x,
                                    (*c.whole)[(i + 1) % c.whole->size()].y - (*c.whole)[i].y);
        EXPECT_LE(std::fabs(TwiceArea(kept) - TwiceArea(*c.whole)) / 2, perimeter * tolerance);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8("uproszczono, pomijając punkty leżące bliżej niż %1 piksela")
                                           .arg(FormatFloat("0.00", DxfSimplifyPixels))))
            << r.message.toStdString();
        EXPECT_EQ(r.message.contains(QString::fromUtf8("uproszczono je mocniej, o najwyżej %1 piksela")
                                         .arg(FormatFloat("0.0", pixels))),
                  c.coarse)
            << r.message.toStdString();
    }
}

// A path and its islands are one element however many points they hold
// together: an outer path that fits one element alone, with islands that
// take the whole past it, is simplified with the walks to its islands kept
// whole, and every island stays clear (none is filled as a path of its own).
TEST(DxfLongShapes, IslandsOfALongPathStayClear)
{
    auto ring = [](std::size_t n, double r, double cx, double cy) {
        std::string s = "92\n2\n72\n0\n73\n1\n93\n" + std::to_string(n) + "\n";
        for (std::size_t k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * double(k) / double(n);
            s += "10\n" + Num(cx + r * std::cos(a)) + "\n20\n" + Num(cy + r * std::sin(a)) + "\n";
        }
        return s + "97\n0\n";
    };
    const DPunkt islands[] = {{-10000, 0}, {10000, 0}, {0, 10000}};
    std::string s = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n2\nSOLID\n70\n1\n71\n0\n91\n4\n" + ring(60000, 20000, 0, 0);
    for (const DPunkt& c : islands)
        s += ring(3000, 2000, c.x, c.y);
    s += "75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
    DxfReadResult read = ReadDxfBuffer(s, UnitParams());
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    const Converted r = Convert(*read.Buffer);
    ASSERT_EQ(r.out.size(), 1u);
    const std::vector<DPunkt> p = PointsOf(r.out[0]);
    EXPECT_LE(p.size(), kMost);
    EXPECT_EQ(r.notes.ShapesSimplified, 1u);
    EXPECT_EQ(r.notes.CoarsestSimplificationPixels, 0.0);
    for (const DPunkt& c : islands) {
        EXPECT_EQ(WindingNumber(p, c), 0) << c.x << " " << c.y;                          // the island, clear
        EXPECT_NE(WindingNumber(p, DPunkt{c.x * 1.5, c.y * 1.5}), 0) << c.x << " " << c.y; // round it, filled
    }
    // Each walk to an island and back: its two ends, each passed twice.
    const std::vector<char> twice = RepeatedPoints(p);
    EXPECT_GE(std::count(twice.begin(), twice.end(), char(1)), 4 * 3);
}

// Paths without geometry of their own take it from the entities they name;
// what the paths of one file string together beyond an element's worth each
// is bounded, and a path cut at that bound is named in the message. Here
// each path names one polyline of an element's worth twice: sixteen paths
// take the bound, the four after them keep one element's worth.
TEST(DxfLongShapes, StringingBoundaryEntitiesIsBoundedAndSaid)
{
    DTempDxf b;
    DLWPolyline& line = Add(b.Entities.LWPolylines);
    line.Handle = "P";
    for (std::size_t k = 0; k < kMost; ++k)
        line.Points.push_back(DVertex{double(k), 0, 0});
    DHatch& h = Add(b.Entities.Hatches);
    h.PatternName = "SOLID";
    const std::size_t paths = DxfMaxStrungHatchPoints / kMost + 4;
    for (std::size_t p = 0; p < paths; ++p) {
        DGranica& g = h.Paths.emplace_back();
        g.SourceHandles = {b.keep("P"), b.keep("P")};
        g.SourceCount = 2;
    }
    h.PathCount = std::int32_t(paths);
    const Converted r = Convert(b);
    ASSERT_EQ(r.out.size(), 1 + paths);
    for (std::size_t p = 0; p < paths; ++p) {
        SCOPED_TRACE(p);
        const std::vector<DPunkt> g = PointsOf(r.out[1 + p]);
        const bool whole = p < paths - 4;
        // Along the line twice, simplified to its ends; or once, cut there.
        if (whole)
            EXPECT_EQ(g, (std::vector<DPunkt>{{0, 0}, {kMost - 1.0, 0}, {0, 0}, {kMost - 1.0, 0}}));
        else
            EXPECT_EQ(g.size(), kMost);
    }
    EXPECT_EQ(r.notes.ShapesSimplified, paths - 4);
    EXPECT_EQ(r.notes.HatchPathsCut, 4u);
    EXPECT_TRUE(r.message.contains(QString::fromUtf8("w części z nich (liczba: 4) pominięto dalsze obiekty")))
        << r.message.toStdString();
}

// The simplifier's promise on any outline: it keeps the first and the last
// point and only points of the outline, in order, and every point it drops
// lies within the tolerance of the segment between the points kept round
// it; on smooth curves it drops most of them. The family: a circle, a
// line walked out and back along itself (the far end must stay), a spiral,
// a random walk, corners just beyond the tolerance, and runs of one point.
TEST(DxfLongShapes, SimplifiedOutlinesStayWithinTheTolerance)
{
    const double t = 0.01;
    std::vector<DPunkt> back;
    for (int k = 0; k <= 100000; ++k)
        back.push_back(DPunkt{k * 0.001, 0});
    for (int k = 100000; k >= 0; --k)
        back.push_back(DPunkt{k * 0.001 + 0.0005, 0.002});
    std::vector<DPunkt> spiral, walk, corners, repeated;
    for (int k = 0; k < 50000; ++k) {
        const double a = k * 0.002;
        spiral.push_back(DPunkt{(1 + a) * std::cos(a), (1 + a) * std::sin(a)});
    }
    std::uint32_t seed = 12345;
    DPunkt at{};
    for (int k = 0; k < 50000; ++k) {
        seed = seed * 1664525u + 1013904223u;
        at = DPunkt{at.x + double(seed >> 8) / double(1u << 24) * 0.01 - 0.005, at.y + double(seed & 0xFF) / 2550.0 - 0.05};
        walk.push_back(at);
    }
    for (int k = 0; k < 20000; ++k)
        corners.push_back(DPunkt{k * 0.1, k % 2 ? 2.01 * t : 0.0});
    for (int k = 0; k < 20000; ++k)
        repeated.push_back(DPunkt{double(k / 100), 0.5 * double(k / 100)});
    struct Case {
        const char* name;
        const std::vector<DPunkt>* points;
        std::size_t mostKept; // a bound on what a sound simplification keeps
    };
    const std::vector<DPunkt> circle = Circle(100000, 100);
    const Case cases[] = {
        {"circle", &circle, 2000},   {"out and back", &back, 8},   {"spiral", &spiral, 5000},
        {"random walk", &walk, 50000}, {"corners", &corners, 20000}, {"repeated points", &repeated, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DPunkt> kept;
        OutlineSimplifier s(t, std::numeric_limits<std::size_t>::max(), kept);
        for (const DPunkt& p : *c.points)
            s.add(p);
        ASSERT_TRUE(s.finish());
        EXPECT_LE(Deviation(*c.points, kept), t);
        EXPECT_LE(kept.size(), c.mostKept);
    }
    // The far end of the walk out and back is kept.
    std::vector<DPunkt> kept;
    OutlineSimplifier s(t, 100, kept);
    for (const DPunkt& p : back)
        s.add(p);
    ASSERT_TRUE(s.finish());
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const DPunkt& p) { return p.x >= 99.99; }));
    // Fixed points stay where the outline runs straight through them; the
    // points an outline passes twice are those to fix.
    std::vector<DPunkt> straight;
    OutlineSimplifier f(t, 100, straight);
    for (int k = 0; k < 1000; ++k)
        f.add(DPunkt{double(k), 0}, k % 100 == 50);
    ASSERT_TRUE(f.finish());
    ASSERT_EQ(straight.size(), 12u);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(straight[std::size_t(k) + 1].x, 100.0 * k + 50);
    EXPECT_EQ(RepeatedPoints({{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 5}, {2, 0}}), (std::vector<char>{0, 1, 1, 1, 0, 1}));
}

// A shape placed by a block is split like one of the drawing's own: an
// open bulged polyline of a block inserted twice, once scaled alike (its
// bulges stay) and once stretched (its bulged segments become points
// first), through the whole import, whose message says so.
TEST(DxfLongShapes, ShapesOfBlocksAreSplitToo)
{
    std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nLWPOLYLINE\n8\n0\n90\n70000\n70\n0\n";
    for (int k = 0; k < 70000; ++k)
        s += "10\n" + Num(k) + "\n20\n" + Num(k % 2) + "\n" + (k == 0 ? "42\n1\n" : "");
    s += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nINSERT\n2\nB\n10\n0\n20\n0\n0\nINSERT\n2\nB\n10\n0\n20\n100\n41\n2\n42\n1\n0\nENDSEC\n0\nEOF\n";
    DxfImport im(ImportOptions(1.0));
    const GGrafika g = ReadDxfDrawingData(s, im, false);
    // Each copy: 70000 vertices and the 11 inner points of the first segment.
    const std::size_t points = 70000 + 11;
    std::size_t at = 0;
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        std::size_t total = 0, pieces = 0;
        DPunkt joint{};
        while (total < points && at < g.Elements.size()) {
            const GElement& e = g.Elements[at++];
            ASSERT_EQ(e.Kind, ekPolyline);
            ASSERT_LE(e.Points.size(), kMost);
            if (pieces++ > 0)
                EXPECT_TRUE(e.Points.front() == joint);
            total += e.Points.size() - (pieces > 1 ? 1 : 0);
            joint = e.Points.back();
        }
        EXPECT_EQ(total, points);
        EXPECT_EQ(pieces, 2u);
        EXPECT_NEAR(joint.x, (copy == 0 ? 1.0 : 2.0) * 69999, 1e-6);
    }
    EXPECT_EQ(at, g.Elements.size());
    EXPECT_TRUE(im.Warnings.join(QLatin1Char('\n')).contains(QString::fromUtf8("(liczba: 2)")))
        << im.Warnings.join(QLatin1Char('\n')).toStdString();
}

// Long shapes are charged to the import's budget as they are made: a
// hatch path of bulged vertices (twelve points each) read from the file,
// and an open polyline split into elements. The import that holds them
// has charged their points; one with half that budget is refused with the
// budget's message.
TEST(DxfLongShapes, LongShapesAreChargedToTheBudget)
{
    const int n = 100000;
    std::string path = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n2\n72\n1\n73\n1\n93\n"
                       + std::to_string(n) + "\n";
    std::string line = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n" + std::to_string(n) + "\n70\n0\n";
    for (int k = 0; k < n; ++k) {
        path += "10\n" + Num(k) + "\n20\n" + Num(k % 2) + "\n42\n0.1\n";
        line += "10\n" + Num(k) + "\n20\n" + Num(k % 2) + "\n42\n0.1\n";
    }
    path += "97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
    line += "0\nENDSEC\n0\nEOF\n";
    for (const std::string* data : {&path, &line}) {
        SCOPED_TRACE(data == &path ? "hatch path" : "polyline");
        DxfImportOptions o = ImportOptions(1.0);
        DxfImport whole(o);
        const GGrafika g = ReadDxfDrawingData(*data, whole, false);
        ASSERT_FALSE(g.Elements.empty());
        const std::size_t outline = std::size_t(n) * 12 * sizeof(DPunkt);
        EXPECT_GE(whole.Budget.Used, data->size() + outline);
        o.BudgetBytes = whole.Budget.Used / 2;
        DxfImport half(o);
        try {
            ReadDxfDrawingData(*data, half, false);
            ADD_FAILURE() << "imported within half the budget";
        } catch (const DxfImportError& e) {
            EXPECT_TRUE(e.OverBudget);
            EXPECT_EQ(e.Message, DxfBudgetMessage(o.BudgetBytes));
        }
    }
}
