// Hatch boundaries: edges chained end to start, and islands filled with the
// path round them.

#include "DxfTestUtil.h"

#include "common/RandomShapes.h"

#include "drawing/OutlineBridges.h"
#include "dxf/DxfToElements.h"
#include "dxf/HatchBoundary.h"
#include "dxf/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

using Points = std::vector<DPunkt>;

// The groups of the normal style, with work to spare.
std::vector<HatchRingGroup> Group(const std::vector<const Points*>& paths, int style = 0)
{
    std::size_t work = DxfMaxHatchIslandWork;
    return GroupHatchRings(paths, style, work);
}

// Edges laid end to end into one outline as the reader lays them: a joint
// point shared with the outline is not repeated.
Points Lay(const std::vector<Points>& edges, std::vector<HatchEdgeRun>& runs)
{
    Points out;
    runs.clear();
    for (const Points& e : edges) {
        std::size_t from = 0;
        if (!out.empty() && out.back().x == e[0].x && out.back().y == e[0].y)
            from = 1;
        const std::size_t begin = out.size() - from;
        out.insert(out.end(), e.begin() + std::ptrdiff_t(from), e.end());
        runs.push_back(HatchEdgeRun{begin, out.size()});
    }
    return out;
}

// The loops of an outline: from each start to the next.
std::vector<Points> LoopsOf(const Points& p, const std::vector<std::size_t>& starts)
{
    std::vector<Points> loops;
    std::size_t begin = 0;
    for (std::size_t l = 0; l <= starts.size(); ++l) {
        const std::size_t end = l < starts.size() ? starts[l] : p.size();
        loops.emplace_back(p.begin() + std::ptrdiff_t(begin), p.begin() + std::ptrdiff_t(end));
        begin = end;
    }
    return loops;
}

// A loop that ends where it starts and goes once round a shape of the given
// perimeter (no way back and forth).
void ExpectClosedLoop(const Points& p, double perimeter)
{
    ASSERT_GE(p.size(), 4u);
    EXPECT_NEAR(p.front().x, p.back().x, DxfHatchJoinTolerance);
    EXPECT_NEAR(p.front().y, p.back().y, DxfHatchJoinTolerance);
    double length = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        length += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    EXPECT_NEAR(length, perimeter, 1.0);
}

const DPunkt a{0, 0}, b{20, 0}, c{20, 10}, d{0, 10};        // a box, perimeter 60
const DPunkt e{30, 0}, f{40, 0}, g{35, 12};                 // a triangle beside it, perimeter 36
const DPunkt p0{2, 2}, p1{8, 2}, p2{8, 8}, p3{2, 8};        // a square inside the box, perimeter 24

// Edges stored in any order and direction are put into their closed loops;
// outlines whose edges follow one another stay as they are, split where a
// loop has come back to its start; a path that does not close stays as it is.
TEST(HatchEdges, ChainedIntoClosedLoops)
{
    struct Case {
        const char* name;
        std::vector<Points> edges;
        std::vector<double> loops; // the perimeter of each loop, in order
        bool kept;                 // the outline keeps its stored points
    };
    const Case cases[] = {
        {"in order", {{a, b}, {b, c}, {c, d}, {d, a}}, {60}, true},
        {"reversed ones", {{a, b}, {c, b}, {d, c}, {d, a}}, {60}, false},
        {"out of order", {{a, b}, {d, c}, {d, a}, {b, c}}, {60}, false},
        {"out of order and reversed", {{b, a}, {c, d}, {b, c}, {a, d}}, {60}, false},
        {"ends a little apart", {{a, b}, {DPunkt{20, 10.3}, DPunkt{20.2, 0}}, {c, d}, {d, a}}, {60}, false},
        {"one edge", {{a, b, c, d, a}}, {60}, true},
        {"two loops in order", {{a, b}, {b, c}, {c, d}, {d, a}, {e, f}, {f, g}, {g, e}}, {60, 36}, true},
        {"two loops of one edge each", {{a, b, c, d, a}, {e, f, g, e}}, {60, 36}, true},
        {"an island in order", {{a, b, c, d, a}, {p0, p3, p2, p1, p0}}, {60, 24}, true},
        {"two loops, the second reversed", {{a, b}, {b, c}, {c, d}, {d, a}, {e, g}, {g, f}, {f, e}}, {60, 36}, true},
        {"two loops, edges mixed", {{a, b}, {f, g}, {c, b}, {e, f}, {c, d}, {g, e}, {d, a}}, {60, 36}, false},
        {"two loops, the first out of order",
         {{a, b}, {c, d}, {b, c}, {d, a}, {e, f}, {f, g}, {g, e}},
         {60, 36},
         false},
        {"a loop starting within the other", {{b, c}, {c, d}, {e, f}, {f, g}, {g, e}, {d, a}, {a, b}}, {60, 36}, false},
        {"an edge of no length, then a gap", {{a, a}, {b, c}, {c, d}, {d, a}, {a, b}}, {60}, false},
        {"a gap bridged, then a loop", {{a, b}, {c, d}, {d, a}, {e, f}, {f, g}, {g, e}}, {60, 36}, true},
        {"open: an edge missing", {{a, b}, {d, c}, {d, a}}, {}, true},
        {"open: a gap", {{a, b}, {DPunkt{20, 12}, DPunkt{20, 1}}, {c, d}, {d, a}}, {}, true},
        {"open loop after a closed one", {{a, b}, {b, c}, {c, d}, {d, a}, {e, f}, {f, g}}, {60, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<HatchEdgeRun> runs;
        Points p = Lay(k.edges, runs);
        const Points before = p;
        const std::vector<Points> loops = LoopsOf(p, ChainHatchEdges(p, runs));
        if (k.kept) {
            ASSERT_EQ(p.size(), before.size());
            for (std::size_t i = 0; i < p.size(); ++i)
                EXPECT_TRUE(p[i].x == before[i].x && p[i].y == before[i].y) << i;
        }
        ASSERT_EQ(loops.size(), std::max<std::size_t>(k.loops.size(), 1));
        for (std::size_t l = 0; l < k.loops.size(); ++l)
            if (k.loops[l] > 0)
                ExpectClosedLoop(loops[l], k.loops[l]);
    }
}

// Every order of the seven edges of a box and a triangle, each edge in every
// direction pattern: always the two loops, each closed, once round.
TEST(HatchEdges, EveryStoredOrderGivesTheLoops)
{
    const std::vector<Points> edges = {{a, b}, {b, c}, {c, d}, {d, a}, {e, f}, {f, g}, {g, e}};
    std::array<std::size_t, 7> order{0, 1, 2, 3, 4, 5, 6};
    const int patterns[] = {0, 0x7F, 0x55, 0x2A, 0x0F, 0x70};
    int failed = 0;
    do {
        for (int reversed : patterns) {
            std::vector<Points> stored;
            for (std::size_t k : order) {
                stored.push_back(edges[k]);
                if (reversed >> k & 1)
                    std::reverse(stored.back().begin(), stored.back().end());
            }
            std::vector<HatchEdgeRun> runs;
            Points p = Lay(stored, runs);
            const std::vector<Points> loops = LoopsOf(p, ChainHatchEdges(p, runs));
            bool ok = loops.size() == 2;
            std::vector<double> lengths;
            for (const Points& l : loops) {
                double length = 0;
                for (std::size_t i = 1; i < l.size(); ++i)
                    length += std::hypot(l[i].x - l[i - 1].x, l[i].y - l[i - 1].y);
                lengths.push_back(length);
                ok = ok && l.size() >= 4 && std::hypot(l.front().x - l.back().x, l.front().y - l.back().y) < 1e-9;
            }
            std::sort(lengths.begin(), lengths.end());
            ok = ok && std::fabs(lengths[0] - 36) < 1e-6 && std::fabs(lengths[1] - 60) < 1e-6;
            if (!ok && ++failed <= 5) {
                std::string shown;
                for (std::size_t k : order)
                    shown += std::to_string(k) + (reversed >> k & 1 ? "r " : " ");
                ADD_FAILURE() << "order " << shown;
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(failed, 0);
}

// The chaining draws on the file's work: a square's edges stored reversed
// and out of order are chained while the work lasts, stay as stored once it
// is spent, and the work taken is what was looked at.
TEST(HatchEdges, ChainingStopsWhenTheFilesWorkIsSpent)
{
    const std::vector<Points> stored = {{b, a}, {c, d}, {c, b}, {d, a}};
    std::vector<HatchEdgeRun> runs;
    const Points laid = Lay(stored, runs);
    for (const std::size_t work : {std::size_t(0), std::size_t(2), std::size_t(1000)}) {
        SCOPED_TRACE(work);
        Points p = laid;
        std::size_t left = work;
        ChainHatchEdges(p, runs, DxfHatchJoinTolerance, &left);
        if (work < 1000) {
            EXPECT_EQ(left, 0u);
            EXPECT_EQ(p, laid); // as stored
        } else {
            EXPECT_LT(left, work);
            EXPECT_NE(p, laid);
            EXPECT_EQ(LoopsOf(p, {}).size(), 1u);
            EXPECT_EQ(p.front(), p.back());
        }
    }
}

// Long edge paths are chained as short ones are: a polygon of as many edges
// as just below, at and above a count that once stood as a cap, and far
// more, stored in order, backwards (each edge reversed too) or shuffled with
// some edges reversed, comes out one closed loop taking every edge once,
// well within the work of one file.
TEST(HatchEdges, LongPathsAreChainedInAnyOrder)
{
    enum Order { InOrder, Backwards, Shuffled };
    for (const std::size_t n : {std::size_t(8191), std::size_t(8192), std::size_t(8193), std::size_t(40000)}) {
        // Points on a circle whose edges are far longer than the tolerance.
        Points corner(n);
        double perimeter = 0;
        for (std::size_t k = 0; k < n; ++k)
            corner[k] = DPunkt{double(n) * std::cos(2 * M_PI * double(k) / double(n)),
                               double(n) * std::sin(2 * M_PI * double(k) / double(n))};
        for (std::size_t k = 0; k < n; ++k)
            perimeter += std::hypot(corner[(k + 1) % n].x - corner[k].x, corner[(k + 1) % n].y - corner[k].y);
        for (const Order order : {InOrder, Backwards, Shuffled}) {
            SCOPED_TRACE(::testing::Message() << n << " edges, order " << int(order));
            std::vector<Points> stored;
            for (std::size_t k = 0; k < n; ++k)
                stored.push_back({corner[k], corner[(k + 1) % n]});
            std::mt19937 random{unsigned(n)};
            if (order == Backwards) {
                std::reverse(stored.begin(), stored.end());
                for (Points& e : stored)
                    std::reverse(e.begin(), e.end());
            } else if (order == Shuffled) {
                std::shuffle(stored.begin(), stored.end(), random);
                for (Points& e : stored)
                    if (random() % 3 == 0)
                        std::reverse(e.begin(), e.end());
            }
            std::vector<HatchEdgeRun> runs;
            Points p = Lay(stored, runs);
            std::size_t left = DxfMaxHatchChainWork;
            const std::vector<std::size_t> loops = ChainHatchEdges(p, runs, DxfHatchJoinTolerance, &left);
            EXPECT_TRUE(loops.empty());
            EXPECT_GT(left, DxfMaxHatchChainWork / 2);
            ASSERT_EQ(p.size(), n + 1);
            ExpectClosedLoop(p, perimeter);
            // Each edge of the polygon once, one after the other.
            std::set<std::pair<double, double>> seen;
            for (std::size_t i = 0; i + 1 < p.size(); ++i)
                seen.insert({p[i].x, p[i].y});
            EXPECT_EQ(seen.size(), n);
        }
    }
}

// An edge path as a DXF stores it, the edges in any order and direction.
std::string EdgePath(const std::vector<std::array<int, 4>>& lines)
{
    std::string s = "|92|1|93|" + std::to_string(lines.size());
    for (const auto& l : lines)
        s += "|72|1|10|" + std::to_string(l[0]) + "|20|" + std::to_string(l[1]) + "|11|" + std::to_string(l[2])
             + "|21|" + std::to_string(l[3]);
    return s + "|97|0";
}

// The reader chains a path of many edges stored out of order, and the
// import says nothing of edges left in their stored order.
TEST(HatchEdges, ReaderChainsLongShuffledPaths)
{
    constexpr int n = 9000;
    std::vector<std::array<int, 4>> lines;
    for (int k = 0; k < n; ++k) // a staircase of n / 2 steps and the way back along the bottom
        lines.push_back(k < n - 2 ? std::array<int, 4>{k / 2 * 10 + (k % 2) * 10, k / 2 * 10, k / 2 * 10 + 10,
                                                       k / 2 * 10 + (k % 2) * 10}
                                  : std::array<int, 4>{});
    // The staircase: right then up, n - 2 edges; back down to the start in two edges.
    const int top = (n - 2) / 2 * 10;
    lines[n - 2] = {top, top, top, 0};
    lines[n - 1] = {top, 0, 0, 0};
    std::mt19937 random(7);
    std::shuffle(lines.begin(), lines.end(), random);
    for (auto& l : lines)
        if (random() % 2)
            l = {l[2], l[3], l[0], l[1]};
    auto r = ReadFields("0|SECTION|2|ENTITIES|0|HATCH|2|SOLID|70|1|71|0|91|1" + EdgePath(lines)
                        + "|75|0|76|1|98|0|0|ENDSEC|0|EOF");
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Warnings.isEmpty()) << r.Warnings.join(QLatin1Char('\n')).toStdString();
    const DGranica& path = r.Buffer->Entities.Hatches.at(0).Paths.at(0);
    EXPECT_TRUE(path.LoopStarts.empty());
    ExpectClosedLoop(path.Outline, 4.0 * top);
}

// The reader chains an edge path written out of order, keeps a path that
// does not close as it is stored, and splits a path of two loops.
TEST(HatchEdges, ReaderChainsStoredPaths)
{
    const std::string fields = "0|SECTION|2|ENTITIES|0|HATCH|2|SOLID|70|1|71|0|91|3"
                               + EdgePath({{0, 0, 20, 0}, {0, 10, 20, 10}, {20, 10, 20, 0}, {0, 0, 0, 10}})
                               + EdgePath({{0, 0, 20, 0}, {0, 10, 20, 10}})
                               + EdgePath({{0, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 0, 0}, {30, 0, 40, 0},
                                           {40, 0, 40, 10}, {40, 10, 30, 10}, {30, 10, 30, 0}})
                               + "|75|0|76|1|98|0|0|ENDSEC|0|EOF";
    auto r = ReadFields(fields);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    const DHatch& h = r.Buffer->Entities.Hatches.at(0);
    ASSERT_EQ(h.Paths.size(), 3u);
    ExpectClosedLoop(h.Paths[0].Outline, 60);
    EXPECT_TRUE(h.Paths[0].LoopStarts.empty());
    ASSERT_EQ(h.Paths[1].Outline.size(), 4u);
    EXPECT_EQ(h.Paths[1].Outline[2].y, 10);
    EXPECT_EQ(h.Paths[1].Outline[3].x, 20);
    EXPECT_TRUE(h.Paths[1].LoopStarts.empty());
    // Two loops: a triangle and a box beside it.
    ASSERT_EQ(h.Paths[2].LoopStarts, (std::vector<std::size_t>{4}));
    const std::vector<Points> loops = LoopsOf(h.Paths[2].Outline, h.Paths[2].LoopStarts);
    ExpectClosedLoop(loops[0], 20 + 10 + std::hypot(20, 10));
    ExpectClosedLoop(loops[1], 40);
}

// A spline edge of fit points alone ("|97|n" and its 11/21 points, with or
// without end tangents) is laid through its fit points wherever it stands in
// its path, also where the path's own count of sources follows it; a spline
// of control points without a fit count keeps the sources that follow it.
TEST(HatchEdges, FitPointSplineEdges)
{
    auto line = [](int x0, int y0, int x1, int y1) {
        return "|72|1|10|" + std::to_string(x0) + "|20|" + std::to_string(y0) + "|11|" + std::to_string(x1) + "|21|"
               + std::to_string(y1);
    };
    const Points arch = {{0, 0}, {10, -5}, {20, 0}};               // under the box 0..20 x 0..10
    const Points loop = {{0, 0}, {10, -5}, {20, 0}, {10, 8}, {0, 0}}; // a closed curve on its own
    auto spline = [](const Points& fit, bool tangents) {
        std::string s = "|72|4|94|3|73|0|74|0|95|0|96|0|97|" + std::to_string(fit.size());
        for (const DPunkt& p : fit)
            s += "|11|" + std::to_string(int(p.x)) + "|21|" + std::to_string(int(p.y));
        return s + (tangents ? "|12|1|22|-1|13|1|23|1" : "");
    };
    const std::string right = line(20, 0, 20, 10), top = line(20, 10, 0, 10), left = line(0, 10, 0, 0);
    const std::string controls = "|72|4|94|3|73|0|74|0|95|8|96|4|40|0|40|0|40|0|40|0|40|1|40|1|40|1|40|1"
                                 "|10|0|20|0|10|5|20|-8|10|15|20|-8|10|20|20|0"; // no fit count: as R2000 writes it
    struct Case {
        const char* name;
        std::string edges;
        int count;
        const Points* fit; // the points the outline must pass
        std::string sources;
    };
    const Case cases[] = {
        {"alone", spline(loop, true), 1, &loop, "|97|0"},
        {"alone, no tangents", spline(loop, false), 1, &loop, "|97|0"},
        {"last, then the sources", right + top + left + spline(arch, true), 4, &arch, "|97|1|330|AB"},
        {"last, no tangents, then the sources", right + top + left + spline(arch, false), 4, &arch, "|97|1|330|AB"},
        {"first", spline(arch, true) + right + top + left, 4, &arch, "|97|1|330|AB"},
        {"between", right + top + spline(Points(arch.rbegin(), arch.rend()), false) + left, 4, &arch, "|97|0"},
        {"control points, last, then the sources", right + top + left + controls, 4, nullptr, "|97|1|330|AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ReadFields("0|SECTION|2|ENTITIES|0|HATCH|2|SOLID|70|1|71|1|91|1|92|1|93|" + std::to_string(c.count)
                            + c.edges + c.sources + "|75|0|76|1|98|0|0|ENDSEC|0|EOF");
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        const DGranica& path = r.Buffer->Entities.Hatches.at(0).Paths.at(0);
        const Points& p = path.Outline;
        ASSERT_GE(p.size(), 10u);
        EXPECT_TRUE(path.LoopStarts.empty());
        EXPECT_NEAR(p.front().x, p.back().x, DxfHatchJoinTolerance);
        EXPECT_NEAR(p.front().y, p.back().y, DxfHatchJoinTolerance);
        EXPECT_EQ(path.SourceHandles.size(), c.sources.size() > 5 ? 1u : 0u);
        // Below the box the curve dips: through the fit points, or towards the control points.
        double lowest = 0;
        for (const DPunkt& q : p)
            lowest = std::min(lowest, q.y);
        EXPECT_LT(lowest, -3);
        if (!c.fit)
            continue;
        for (const DPunkt& f : *c.fit) {
            double best = 1e300;
            for (std::size_t i = 1; i < p.size(); ++i) {
                const DPunkt a = p[i - 1], b = p[i];
                const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                const double along = (f.x - a.x) * (b.x - a.x) + (f.y - a.y) * (b.y - a.y);
                const double t = len2 > 0 ? std::clamp(along / len2, 0.0, 1.0) : 0;
                best = std::min(best, std::hypot(a.x + t * (b.x - a.x) - f.x, a.y + t * (b.y - a.y) - f.y));
            }
            EXPECT_LT(best, 0.05) << f.x << ", " << f.y;
        }
    }

    // A closed fit-point spline as an island stays clear.
    auto r = ReadFields("0|SECTION|2|ENTITIES|0|HATCH|2|SOLID|70|1|71|0|91|2|92|3|72|0|73|1|93|4"
                        "|10|-10|20|-20|10|30|20|-20|10|30|20|20|10|-10|20|20|97|0|92|1|93|1"
                        + spline(loop, true) + "|97|0|75|0|76|1|98|0|0|ENDSEC|0|EOF");
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    std::vector<GElement> out;
    DxfLinetypes lt;
    ASSERT_TRUE(ConvertDxfEntities(*r.Buffer, lt, out));
    ASSERT_EQ(out.size(), 1u);
    const Points filled = out[0].Points.toVector();
    EXPECT_EQ(WindingNumber(filled, {10, 0}), 0);
    EXPECT_NE(WindingNumber(filled, {-5, 0}), 0);
    EXPECT_NE(WindingNumber(filled, {25, 0}), 0);
}

Points Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Paths apart, crossing or alike stay groups of their own (the area of
// crossing and alike paths is worked out after the grouping, below); a path
// inside another joins it, whichever way either runs and in whatever order
// they come.
TEST(HatchIslands, GroupedByWhatLiesInside)
{
    Points outer = Box(0, 0, 100, 100), island = Box(20, 20, 80, 80), inIsland = Box(40, 40, 60, 60);
    Points apart = Box(200, 0, 300, 100), crossing = Box(50, 50, 150, 150);
    Points outerBack(outer.rbegin(), outer.rend());
    Points touching = {{0, 0}, {30, 10}, {10, 30}}; // shares a corner with the outer path
    struct Case {
        const char* name;
        std::vector<const Points*> paths;
        std::vector<std::vector<std::size_t>> groups;
    };
    const Case cases[] = {
        {"one path", {&outer}, {{0}}},
        {"apart", {&outer, &apart}, {{0}, {1}}},
        {"crossing", {&outer, &crossing}, {{0}, {1}}},
        {"alike", {&outer, &outer}, {{0}, {1}}},
        {"island", {&outer, &island}, {{0, 1}}},
        {"island first", {&island, &apart, &outer}, {{1}, {2, 0}}},
        {"island in island", {&outer, &island, &inIsland, &apart}, {{0, 1}, {2}, {3}}},
        {"same way round", {&outerBack, &island}, {{0, 1}}},
        {"touching a corner", {&outer, &touching}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto groups = Group(c.paths);
        ASSERT_EQ(groups.size(), c.groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g)
            EXPECT_EQ(groups[g].Paths, c.groups[g]) << g;
    }

    // The joined outline winds round the ring between the paths and not
    // round the island; the island in the island is filled on its own. The
    // way to the island runs over the ring and nowhere else.
    for (const Points* first : {&outer, &outerBack}) {
        const std::vector<const Points*> paths = {first, &island, &inIsland};
        const auto groups = Group(paths);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].Depths, (std::vector<int>{0, 1}));
        const Points joined = JoinHatchRings(paths, groups[0]);
        EXPECT_NE(WindingNumber(joined, {10, 50}), 0);
        EXPECT_EQ(WindingNumber(joined, {30, 50}), 0);
        EXPECT_EQ(WindingNumber(joined, {50, 50}), 0);
        EXPECT_EQ(WindingNumber(joined, {150, 50}), 0);
        // Each path's points, closed, and the way back from the island.
        EXPECT_EQ(joined.size(), 5u + 6u);
        for (std::size_t i = 0; i < joined.size(); ++i) {
            const DPunkt a = joined[i], b = joined[(i + 1) % joined.size()];
            const double x = (a.x + b.x) / 2, y = (a.y + b.y) / 2;
            EXPECT_TRUE(x >= 0 && x <= 100 && y >= 0 && y <= 100 && !(x > 20 && x < 80 && y > 20 && y < 80)) << i;
        }
    }
}

// The style decides which nested paths are filled: normal every other
// one, outer the outermost and its islands, ignore the outermost alone.
TEST(HatchIslands, StyleChoosesThePathsFilled)
{
    const Points outer = Box(0, 0, 100, 100), island = Box(20, 20, 80, 80), inIsland = Box(40, 40, 60, 60);
    const Points apart = Box(200, 0, 300, 100);
    const std::vector<const Points*> paths = {&inIsland, &outer, &apart, &island};
    const std::vector<std::vector<std::size_t>> expected[3] = {
        {{0}, {1, 3}, {2}}, // normal
        {{1, 3}, {2}},      // outer
        {{1}, {2}},         // ignore
    };
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        const auto groups = Group(paths, style);
        ASSERT_EQ(groups.size(), expected[style].size());
        for (std::size_t g = 0; g < groups.size(); ++g)
            EXPECT_EQ(groups[g].Paths, expected[style][g]) << g;
    }
}

// A path whose rightmost point an island inside it touches (a square in
// its corner) still finds the path round it: the island's edge through that
// point says nothing of where the path lies.
TEST(HatchIslands, AnIslandTouchingTheRightmostPointHidesNoParent)
{
    const Points around = Box(-100, -100, 200, 200), path = Box(0, 0, 100, 100), corner = Box(50, 0, 100, 50);
    const auto groups = Group({&around, &path, &corner});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Paths, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(groups[1].Paths, (std::vector<std::size_t>{2}));
}

// The drawing laid one of eight ways: four quarter turns, each also mirrored.
DPunkt Laid(DPunkt p, int way)
{
    for (int k = 0; k < way % 4; ++k)
        p = DPunkt{-p.y, p.x};
    if (way >= 4)
        p.x = -p.x;
    return p;
}

// A random drawing's paths laid one of the eight ways, each from a random
// point and either way round.
template <class Pick> std::vector<const Points*> LaidAtRandom(std::vector<Points>& drawn, int way, Pick& pick)
{
    std::vector<const Points*> paths;
    for (Points& p : drawn) {
        for (DPunkt& q : p)
            q = Laid(q, way);
        std::rotate(p.begin(), p.begin() + pick(0, int(p.size()) - 1), p.end());
        if (pick(0, 1))
            std::reverse(p.begin(), p.end());
        paths.push_back(&p);
    }
    return paths;
}

// What a failure of a random drawing shows of it.
std::string Scene(const std::vector<Points>& drawn, int style, int way)
{
    std::ostringstream scene;
    scene << "style " << style << ", way " << way;
    for (const Points& p : drawn) {
        scene << "\n ";
        for (const DPunkt& q : p)
            scene << " (" << q.x << ", " << q.y << ")";
    }
    return scene.str();
}

Points Circle(double cx, double cy, double r, int n)
{
    Points p;
    for (int k = 0; k < n; ++k)
        p.push_back(DPunkt{cx + r * std::cos(2 * M_PI * k / n), cy + r * std::sin(2 * M_PI * k / n)});
    return p;
}

Points Diamond(double cx, double cy, double r) { return {{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}}; }

// The outlines of the elements the groups make.
std::vector<Points> Outlines(const std::vector<const Points*>& paths, const std::vector<HatchRingGroup>& groups)
{
    std::vector<Points> out;
    for (const HatchRingGroup& g : groups)
        out.push_back(g.Paths.size() > 1 ? JoinHatchRings(paths, g) : *paths[g.Paths[0]]);
    return out;
}

// Whether some outline fills q. Each winds at most once round any point, so
// the even-odd and the winding rule fill it alike.
bool Filled(const std::vector<Points>& outlines, const DPunkt& q)
{
    bool filled = false;
    for (const Points& o : outlines) {
        const int w = WindingNumber(o, q);
        EXPECT_LE(std::abs(w), 1);
        filled = filled || w != 0;
    }
    return filled;
}

// Every edge of a joined outline that a stroke draws (the bridges to its
// islands left out) is an edge of one of its paths.
void ExpectStrokedAsItsPaths(const std::vector<const Points*>& paths, const HatchRingGroup& group,
                             const Points& outline)
{
    auto segment = [](DPunkt a, DPunkt b) {
        if (std::tie(b.x, b.y) < std::tie(a.x, a.y))
            std::swap(a, b);
        return std::array<double, 4>{a.x, a.y, b.x, b.y};
    };
    std::set<std::array<double, 4>> own;
    for (std::size_t m : group.Paths) {
        const Points& p = *paths[m];
        for (std::size_t k = 0; k < p.size(); ++k)
            own.insert(segment(p[k], p[(k + 1) % p.size()]));
    }
    std::vector<std::uint8_t> skip(outline.size(), 0);
    OutlineBridgeScratch scratch;
    FindOutlineBridges(outline.data(), int(outline.size()), skip, scratch);
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const DPunkt a = outline[k], b = outline[(k + 1) % outline.size()];
        if (!skip[k] && (a.x != b.x || a.y != b.y))
            EXPECT_TRUE(own.count(segment(a, b))) << "(" << a.x << ", " << a.y << ") - (" << b.x << ", " << b.y << ")";
    }
}

// Whether paths that touch (and never cross) keep their groups.
HatchRegionsResult Regrouped(const std::vector<const Points*>& paths, int style,
                             const std::vector<HatchRingGroup>& groups)
{
    HatchRegions regions;
    std::size_t work = DxfMaxHatchIslandWork;
    return RedrawCrossingHatchRings(paths, style, groups, regions, work);
}

// Islands touching the path round them, or one another, at a point or along
// an edge: they keep their groups (nothing is worked out anew); the nesting,
// the groups and the fill are the same whichever point
// each path starts at, whichever way the paths run, and for each quarter turn
// of the drawing and its mirror image; no bridge to an island is stroked.
TEST(HatchIslands, TouchingDoesNotChangeTheNesting)
{
    const Points parcel = Box(0, 0, 100, 100);
    struct Case {
        const char* name;
        std::vector<Points> paths;
        int style;
        std::vector<std::vector<std::size_t>> groups;
        std::vector<DPunkt> filled, clear;
    };
    const Case cases[] = {
        {"building in the parcel's corner", {parcel, Box(60, 60, 100, 100)}, 0, {{0, 1}},
         {{30, 30}, {80, 30}, {30, 80}}, {{80, 80}, {150, 50}}},
        {"building along the parcel's side", {parcel, Box(70, 40, 100, 60)}, 0, {{0, 1}},
         {{50, 50}, {85, 20}}, {{85, 50}, {110, 50}}},
        {"half the parcel", {parcel, Box(50, 0, 100, 100)}, 0, {{0, 1}}, {{25, 50}}, {{75, 50}}},
        // The pipe's polygon is the casing's shrunk towards their common
        // point, so that their edges there lie along one another.
        {"pipe lying in its casing", {Circle(0, 0, 50, 64), Circle(30, 0, 20, 64)}, 0, {{0, 1}},
         {{-30, 0}, {0, 40}, {0, -40}}, {{30, 0}, {48, 0}, {80, 0}}},
        {"pipe of fewer points in its casing", {Circle(0, 0, 50, 64), Circle(30, 0, 20, 40)}, 0, {{0, 1}},
         {{-30, 0}, {0, 40}}, {{30, 0}, {48, 0}}},
        {"diamond sharing the right point", {Diamond(0, 0, 100), {{100, 0}, {60, 20}, {20, 0}, {60, -20}}}, 0,
         {{0, 1}}, {{-50, 0}, {60, 30}, {60, -30}}, {{60, 0}, {90, 0}, {110, 0}}},
        {"diamond lying along both sides", {Diamond(0, 0, 100), Diamond(70, 0, 30)}, 0, {{0, 1}},
         {{-50, 0}, {20, 50}}, {{70, 0}, {95, 0}}},
        {"islands touching one another",
         {parcel, Box(40, 40, 70, 60), Box(70, 40, 100, 60), Box(40, 60, 70, 80)}, 0, {{0, 1, 2, 3}},
         {{20, 50}, {85, 20}, {85, 70}}, {{55, 50}, {85, 50}, {55, 70}}},
        {"paths touching from outside", {parcel, Box(100, 0, 200, 100), Box(100, 100, 150, 150)}, 0,
         {{0}, {1}, {2}}, {{50, 50}, {150, 50}, {125, 125}}, {{-10, 50}, {175, 125}}},
        {"island in the island, outer style", {parcel, Box(40, 20, 100, 80), Box(70, 40, 100, 60)}, 1, {{0, 1}},
         {{20, 50}}, {{55, 50}, {85, 50}}},
        {"island in the island, normal style", {parcel, Box(40, 20, 100, 80), Box(70, 40, 100, 60)}, 0,
         {{0, 1}, {2}}, {{20, 50}, {85, 50}}, {{55, 50}}},
        {"island in the island, ignore style", {parcel, Box(40, 20, 100, 80), Box(70, 40, 100, 60)}, 2, {{0}},
         {{20, 50}, {55, 50}, {85, 50}}, {}},
        {"circles in circles, outer style",
         {Circle(0, 0, 50, 64), Circle(20, 0, 30, 64), Circle(35, 0, 15, 64)}, 1, {{0, 1}},
         {{-30, 0}}, {{0, 0}, {40, 0}}},
        {"circles in circles, normal style",
         {Circle(0, 0, 50, 64), Circle(20, 0, 30, 64), Circle(35, 0, 15, 64)}, 0, {{0, 1}, {2}},
         {{-30, 0}, {40, 0}}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int way = 0; way < 8; ++way) {
            std::vector<Points> laid = c.paths;
            for (Points& p : laid)
                for (DPunkt& q : p)
                    q = Laid(q, way);
            for (bool reversed : {false, true}) {
                for (std::size_t turned = 0; turned < laid.size(); ++turned) {
                    for (std::size_t start = 0; start < laid[turned].size(); ++start) {
                        SCOPED_TRACE(::testing::Message() << "way " << way << (reversed ? ", reversed" : "")
                                                          << ", path " << turned << " from point " << start);
                        std::vector<Points> drawn = laid;
                        std::rotate(drawn[turned].begin(), drawn[turned].begin() + std::ptrdiff_t(start),
                                    drawn[turned].end());
                        if (reversed)
                            for (Points& p : drawn)
                                std::reverse(p.begin(), p.end());
                        std::vector<const Points*> paths;
                        for (const Points& p : drawn)
                            paths.push_back(&p);
                        const auto groups = Group(paths, c.style);
                        ASSERT_EQ(Regrouped(paths, c.style, groups), HatchRegionsResult::AsGrouped);
                        ASSERT_EQ(groups.size(), c.groups.size());
                        for (std::size_t g = 0; g < groups.size(); ++g)
                            ASSERT_EQ(groups[g].Paths, c.groups[g]) << g;
                        const std::vector<Points> outlines = Outlines(paths, groups);
                        for (std::size_t g = 0; g < groups.size(); ++g)
                            ExpectStrokedAsItsPaths(paths, groups[g], outlines[g]);
                        for (const DPunkt& q : c.filled)
                            ASSERT_TRUE(Filled(outlines, Laid(q, way))) << q.x << " " << q.y;
                        for (const DPunkt& q : c.clear)
                            ASSERT_FALSE(Filled(outlines, Laid(q, way))) << q.x << " " << q.y;
                    }
                }
            }
        }
    }
}

// Random drawings of boxes, diamonds and right triangles on a grid of whole
// units, nested and touching in every way but never crossing: the groups
// and the fill agree with the areas the paths cover, sampled at points that
// lie on no line of the grid nor on any diagonal through its points.
TEST(HatchIslands, NestingAgreesWithTheAreasOfRandomDrawings)
{
    constexpr int kSide = 8, kSamples = 4 * kSide;
    auto sample = [](int i, int j) { return DPunkt{i / 4.0 + 0.125, j / 4.0 + 0.0625}; };
    std::mt19937 random(48);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto shape = [&] { return RandomGridShape(random, kSide, false); };
    int drawings = 0;
    while (drawings < 1500) {
        std::vector<Points> drawn(std::size_t(pick(2, 6)));
        for (Points& p : drawn)
            p = shape();
        const std::size_t n = drawn.size();
        // The samples each path covers.
        std::vector<std::vector<char>> covers(n, std::vector<char>(kSamples * kSamples));
        std::vector<int> area(n, 0);
        for (std::size_t k = 0; k < n; ++k)
            for (int i = 0; i < kSamples; ++i)
                for (int j = 0; j < kSamples; ++j)
                    area[k] += covers[k][std::size_t(i * kSamples + j)] = WindingNumber(drawn[k], sample(i, j)) != 0;
        // Paths that cross or cover alike are left to other tests.
        bool fit = true;
        for (std::size_t a = 0; a < n && fit; ++a)
            for (std::size_t b = 0; b < n && fit; ++b) {
                int both = 0, onlyA = 0, onlyB = 0;
                for (std::size_t s = 0; s < covers[a].size(); ++s) {
                    both += covers[a][s] && covers[b][s];
                    onlyA += covers[a][s] && !covers[b][s];
                    onlyB += !covers[a][s] && covers[b][s];
                }
                fit = a == b || (onlyA != 0 && onlyB != 0 ? both == 0 : onlyA + onlyB != 0);
            }
        if (!fit)
            continue;
        ++drawings;
        // The path right round each: the smallest of those covering it.
        std::vector<std::size_t> parent(n, n);
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < n; ++b) {
                bool inside = area[b] > area[a];
                for (std::size_t s = 0; s < covers[a].size() && inside; ++s)
                    inside = !covers[a][s] || covers[b][s];
                if (inside && (parent[a] == n || area[b] < area[parent[a]]))
                    parent[a] = b;
            }
        std::vector<int> depth(n, 0);
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = parent[a]; b != n; b = parent[b])
                ++depth[a];
        const int style = pick(0, 2), deepest = style == 1 ? 1 : style == 2 ? 0 : n;
        std::vector<std::vector<std::size_t>> expected;
        for (std::size_t a = 0; a < n; ++a) {
            if (depth[a] % 2 == 1 || depth[a] > deepest)
                continue;
            expected.push_back({a});
            for (std::size_t b = 0; b < n; ++b)
                if (parent[b] == a && depth[b] <= deepest)
                    expected.back().push_back(b);
        }

        // Laid one of the eight ways, each path from any point, either way round.
        const int way = pick(0, 7);
        const std::vector<const Points*> paths = LaidAtRandom(drawn, way, pick);
        SCOPED_TRACE(Scene(drawn, style, way));
        const auto groups = Group(paths, style);
        ASSERT_EQ(Regrouped(paths, style, groups), HatchRegionsResult::AsGrouped);
        ASSERT_EQ(groups.size(), expected.size());
        for (std::size_t g = 0; g < groups.size(); ++g)
            ASSERT_EQ(groups[g].Paths, expected[g]) << g;
        const std::vector<Points> outlines = Outlines(paths, groups);
        for (int i = 0; i < kSamples; ++i)
            for (int j = 0; j < kSamples; ++j) {
                int round = 0;
                for (std::size_t k = 0; k < n; ++k)
                    round += covers[k][std::size_t(i * kSamples + j)];
                const bool filled = style == 0 ? round % 2 == 1 : style == 1 ? round == 1 : round >= 1;
                ASSERT_EQ(Filled(outlines, Laid(sample(i, j), way)), filled) << i << " " << j;
            }
    }
}

// The outlines a hatch's paths are filled by: their groups, or the areas
// worked out anew where the paths cross, as the conversion takes them.
std::vector<Points> FilledOutlines(const std::vector<const Points*>& paths, int style,
                                   HatchRegionsResult* result = nullptr)
{
    const auto groups = Group(paths, style);
    HatchRegions regions;
    std::size_t work = DxfMaxHatchIslandWork;
    const HatchRegionsResult r = RedrawCrossingHatchRings(paths, style, groups, regions, work);
    if (result)
        *result = r;
    if (r != HatchRegionsResult::Redrawn)
        return Outlines(paths, groups);
    std::vector<const Points*> rings;
    for (const Points& ring : regions.Rings)
        rings.push_back(&ring);
    return Outlines(rings, regions.Groups);
}

// What the style fills at q, from the paths themselves: k of them hold q
// (each by the parity of its own crossings), and normal fills odd k, outer
// k = 1, ignore k >= 1.
bool StyleFills(const std::vector<const Points*>& paths, int style, const DPunkt& q)
{
    int k = 0;
    for (const Points* p : paths)
        k += WindingNumber(*p, q) % 2 != 0;
    return style == 0 ? k % 2 == 1 : style == 1 ? k == 1 : k >= 1;
}

// Paths that cross one another or themselves, or lie on one another: what
// is filled is what the style gives by the paths round each point, whichever
// point each path starts at, whichever way the paths run, for each quarter
// turn of the drawing and its mirror image; no outline winds twice round a
// point, and a stroke draws no bridge to a hole.
TEST(HatchIslands, CrossingPathsAreFilledByTheirCount)
{
    const Points parcel = Box(0, 0, 100, 100);
    const Points bowTie = {{0, 0}, {100, 100}, {100, 0}, {0, 100}}; // lobes left and right, crossing at (50, 50)
    Points star; // a pentagram: its middle is inside twice
    for (int k = 0; k < 5; ++k)
        star.push_back(DPunkt{50 + 50 * std::cos(M_PI / 2 + k * 4 * M_PI / 5), 50 + 50 * std::sin(M_PI / 2 + k * 4 * M_PI / 5)});
    struct Case {
        const char* name;
        std::vector<Points> paths;
    };
    const Case cases[] = {
        {"building across the parcel's edge", {parcel, Box(80, 40, 120, 60)}},
        {"building across the parcel's corner", {parcel, Box(90, 90, 110, 110)}},
        {"two outer paths overlapping", {parcel, Box(50, 50, 150, 150)}},
        {"island across another", {parcel, Box(20, 20, 60, 60), Box(40, 40, 80, 80)}},
        {"three paths overlapping", {Box(0, 0, 60, 60), Box(40, 0, 100, 60), Box(20, 40, 80, 100)}},
        {"self-crossing outer path, an island in one lobe", {bowTie, Box(75, 45, 90, 55)}},
        {"self-crossing outer path, an island in the other lobe", {bowTie, Box(10, 45, 25, 55)}},
        {"a pentagram", {star}},
        {"a pentagram in a box", {Box(-10, -10, 110, 110), star}},
        {"two alike paths", {parcel, parcel}},
        {"two alike paths, an island in them", {parcel, parcel, Box(40, 40, 60, 60)}},
        {"a path along half of another", {parcel, Box(0, 0, 100, 50)}},
        {"a path over the other's side", {parcel, Box(50, 0, 150, 100)}},
    };
    // Sample points off every edge and diagonal of the cases.
    std::vector<DPunkt> samples;
    for (double y = -18.7; y < 160; y += 6.1)
        for (double x = -17.3; x < 160; x += 5.3)
            samples.push_back(DPunkt{x, y});
    for (const Case& c : cases) {
        for (int style = 0; style < 3; ++style) {
            SCOPED_TRACE(::testing::Message() << c.name << ", style " << style);
            for (int way = 0; way < 8; ++way) {
                std::vector<Points> laid = c.paths;
                for (Points& p : laid)
                    for (DPunkt& q : p)
                        q = Laid(q, way);
                for (bool reversed : {false, true}) {
                    for (std::size_t turned = 0; turned < laid.size(); ++turned) {
                        for (std::size_t start = 0; start < laid[turned].size(); ++start) {
                            SCOPED_TRACE(::testing::Message() << "way " << way << (reversed ? ", reversed" : "")
                                                              << ", path " << turned << " from point " << start);
                            std::vector<Points> drawn = laid;
                            std::rotate(drawn[turned].begin(), drawn[turned].begin() + std::ptrdiff_t(start),
                                        drawn[turned].end());
                            if (reversed)
                                std::reverse(drawn[turned].begin(), drawn[turned].end());
                            std::vector<const Points*> paths;
                            for (const Points& p : drawn)
                                paths.push_back(&p);
                            HatchRegionsResult result;
                            const std::vector<Points> outlines = FilledOutlines(paths, style, &result);
                            ASSERT_NE(result, HatchRegionsResult::NotWorkedOut);
                            for (const Points& o : outlines) {
                                std::vector<std::uint8_t> skip(o.size(), 0);
                                OutlineBridgeScratch scratch;
                                FindOutlineBridges(o.data(), int(o.size()), skip, scratch);
                                // A stroked edge lies along an edge of some path.
                                for (std::size_t k = 0; k < o.size(); ++k) {
                                    if (skip[k])
                                        continue;
                                    const DPunkt a = o[k], b = o[(k + 1) % o.size()];
                                    bool along = false;
                                    for (const Points& p : drawn)
                                        for (std::size_t i = 0; i < p.size() && !along; ++i) {
                                            const DPunkt u = p[i], v = p[(i + 1) % p.size()];
                                            auto off = [&](DPunkt q) {
                                                return std::fabs((v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x))
                                                       / std::hypot(v.x - u.x, v.y - u.y);
                                            };
                                            along = off(a) < 1e-6 && off(b) < 1e-6;
                                        }
                                    ASSERT_TRUE(along) << a.x << " " << a.y << " - " << b.x << " " << b.y;
                                }
                            }
                            for (const DPunkt& q0 : samples) {
                                const DPunkt q = Laid(q0, way);
                                ASSERT_EQ(Filled(outlines, q), StyleFills(paths, style, q)) << q.x << " " << q.y;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Random drawings of boxes, diamonds, right triangles and bow ties on a
// grid of whole units, crossing, touching and lying on one another in every
// way: what is filled is what the style gives by the paths round each point.
TEST(HatchIslands, RandomCrossingDrawingsAreFilledByTheirCount)
{
    constexpr int kSide = 8, kSamples = 4 * kSide;
    // Off every line through two points of the grid of slope up to 8.
    auto sample = [](int i, int j) { return DPunkt{i / 4.0 + 0.12373, j / 4.0 + 0.06151}; };
    std::mt19937 random(54);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto shape = [&] { return RandomGridShape(random, kSide, true); };
    int crossing = 0;
    for (int drawing = 0; drawing < 1500; ++drawing) {
        std::vector<Points> drawn(std::size_t(pick(1, 5)));
        for (Points& p : drawn)
            p = shape();
        const int style = pick(0, 2), way = pick(0, 7);
        const std::vector<const Points*> paths = LaidAtRandom(drawn, way, pick);
        SCOPED_TRACE(Scene(drawn, style, way));
        HatchRegionsResult result;
        const std::vector<Points> outlines = FilledOutlines(paths, style, &result);
        ASSERT_NE(result, HatchRegionsResult::NotWorkedOut);
        crossing += result == HatchRegionsResult::Redrawn;
        for (int i = 0; i < kSamples; ++i)
            for (int j = 0; j < kSamples; ++j) {
                const DPunkt q = Laid(sample(i, j), way);
                ASSERT_EQ(Filled(outlines, q), StyleFills(paths, style, q)) << i << " " << j;
            }
    }
    // Most drawings have paths that cross.
    EXPECT_GT(crossing, 500);
}

// A hatch far wider than it is high: an edge so steep against the grid's
// rows that its crossings lie past the largest real still finds its cells,
// and the island inside is grouped with it.
TEST(HatchIslands, EdgeOfNoFiniteSlopeFindsItsCells)
{
    // The long edge climbs 1e-9 over 1e300; the points down the left side
    // give the grid more than two rows, so the edge crosses a whole row.
    Points outer = {{0, 0}, {1e300, 1e-9}};
    for (int k = 10; k >= 1; --k)
        outer.push_back(DPunkt{0, k * 1e-10});
    const Points island = Box(1, 0.6e-9, 2, 0.8e-9);
    const auto groups = Group({&outer, &island});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Paths, (std::vector<std::size_t>{0, 1}));
}

// Many nested squares, given in a shuffled order: each odd one is the island
// of the one round it; the search's work stays far below the square of the
// count; the budget is shared, and once spent every path stands alone.
TEST(HatchIslands, NestedSquaresUnderOneBudget)
{
    constexpr std::size_t n = 4096;
    std::vector<Points> squares(n);
    for (std::size_t k = 0; k < n; ++k)
        squares[k] = Box(-10.0 * double(k + 1), -10.0 * double(k + 1), 10.0 * double(k + 1), 10.0 * double(k + 1));
    std::vector<const Points*> paths(n);
    for (std::size_t i = 0; i < n; ++i)
        paths[i] = &squares[(i * 1237) % n]; // 1237 is prime to 4096
    std::size_t work = DxfMaxHatchIslandWork;
    const auto groups = GroupHatchRings(paths, 0, work);
    ASSERT_EQ(groups.size(), n / 2);
    for (const HatchRingGroup& g : groups) {
        ASSERT_EQ(g.Paths.size(), 2u);
        const std::size_t outer = (g.Paths[0] * 1237) % n, hole = (g.Paths[1] * 1237) % n;
        EXPECT_EQ(outer % 2, 1u);
        EXPECT_EQ(hole + 1, outer);
    }
    const std::size_t spent = DxfMaxHatchIslandWork - work;
    EXPECT_LT(spent, n * n / 4);

    // A budget that holds one search: the next hatch's paths stand alone.
    std::size_t left = spent + spent / 2;
    EXPECT_EQ(GroupHatchRings(paths, 0, left).size(), n / 2);
    EXPECT_EQ(GroupHatchRings(paths, 0, left).size(), n);
    EXPECT_EQ(left, 0u);
}

// A solid hatch of the given boundary paths, as the reader leaves it.
DHatch HatchOf(const std::vector<Points>& paths)
{
    DHatch h;
    h.PatternName = "SOLID";
    h.Color = 5;
    for (const Points& p : paths) {
        DGranica g;
        g.Outline = p;
        h.Paths.push_back(g);
    }
    h.PathCount = std::int32_t(paths.size());
    return h;
}

// Through the conversion: one element for an island hatch, its fill clear
// over the island; a hatch of paths apart keeps one element a path.
TEST(HatchIslands, OneElementForAPathAndItsIslands)
{
    DTempDxf b;
    b.Entities.Hatches.push_back(HatchOf({Box(0, 0, 100, 100), Box(20, 20, 80, 80), Box(200, 0, 300, 100)}));
    DxfLinetypes lt;
    std::vector<GElement> out;
    ASSERT_TRUE(ConvertDxfEntities(b, lt, out));
    ASSERT_EQ(out.size(), 2u);
    const Points island = out[0].Points.toVector();
    EXPECT_NE(WindingNumber(island, {10, 10}), 0);
    EXPECT_EQ(WindingNumber(island, {50, 50}), 0);
    ASSERT_EQ(out[1].Points.size(), 4u);
    EXPECT_EQ(out[1].Points[0].x, 200);
}

// A hatch whose islands are filled whole (its paths filled one by one, the
// island search's work for the file spent, or the hatch past the paths or
// the points it searches; or an island past the points of one element; or
// crossing paths past the work of their area) is counted, and the import
// says so.
TEST(HatchIslands, TheImportSaysWhenIslandsAreNotSought)
{
    std::vector<Points> island = {Box(0, 0, 100, 100), Box(20, 20, 80, 80)};
    std::vector<Points> squares(HatchMaxGroupedPaths + 1);
    for (std::size_t k = 0; k < squares.size(); ++k)
        squares[k] = Box(10.0 * double(k), 0, 10.0 * double(k) + 5, 5);
    std::vector<Points> heavy(5, Points{});
    for (std::size_t k = 0; k < heavy.size(); ++k)
        heavy[k] = Circle(1000.0 * double(k), 0, 400 - 50.0 * double(k), 60000);
    heavy[1] = Circle(0, 0, 100, 60000); // inside the first
    // Its islands do not fit one element with it: they are joined to it all
    // the same, and the joined outline simplified.
    const std::vector<Points> crowded = {Circle(0, 0, 1000, 60000), Circle(0, 0, 100, 5000), Circle(500, 0, 100, 5000)};
    // The work of one search of the island hatch.
    std::size_t oneSearch = DxfMaxHatchIslandWork;
    {
        std::vector<const Points*> paths;
        for (const Points& p : island)
            paths.push_back(&p);
        GroupHatchRings(paths, 0, oneSearch);
        oneSearch = DxfMaxHatchIslandWork - oneSearch;
    }
    // A building across its parcel's edge: the work of its island search
    // alone leaves none for its area, and its groups stand.
    const std::vector<Points> across = {Box(0, 0, 100, 100), Box(80, 40, 120, 60)};
    std::size_t acrossSearch = DxfMaxHatchIslandWork;
    std::size_t acrossGroups = 0;
    {
        std::vector<const Points*> paths;
        for (const Points& p : across)
            paths.push_back(&p);
        acrossGroups = GroupHatchRings(paths, 0, acrossSearch).size();
        acrossSearch = DxfMaxHatchIslandWork - acrossSearch;
    }
    struct Case {
        const char* name;
        std::vector<std::vector<Points>> hatches;
        std::size_t work;
        std::size_t without;
        std::size_t elements;
        bool strung = false; // the first hatch's paths strung from polylines
        std::size_t simplified = 0;
    };
    const Case cases[] = {
        {"work to spare", {island, island}, DxfMaxHatchIslandWork, 0, 2},
        {"work for one hatch", {island, island}, oneSearch, 1, 3},
        {"no work", {island, island, {Box(0, 0, 1, 1)}}, 0, 2, 5},
        {"past the paths of a hatch", {squares, island}, DxfMaxHatchIslandWork, 1, squares.size() + 1},
        {"past the points strung for a hatch", {heavy, island}, DxfMaxHatchIslandWork, 1, 2 * heavy.size() + 1,
         true},
        {"islands past the points of an element", {crowded, island}, DxfMaxHatchIslandWork, 0, 2, false, 1},
        {"crossing paths past the work", {across}, acrossSearch, 1, acrossGroups},
        {"crossing paths within the work", {across}, DxfMaxHatchIslandWork, 0, 1}, // the strip meets the rest at corners
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DTempDxf b;
        for (const auto& paths : c.hatches)
            b.Entities.Hatches.push_back(HatchOf(paths));
        if (c.strung) {
            for (std::size_t k = 0; k < c.hatches[0].size(); ++k) {
                DLWPolyline p;
                p.Handle = b.keep("P" + std::to_string(k));
                p.Flags = 1;
                for (const DPunkt& q : c.hatches[0][k])
                    p.Points.push_back(DVertex{q.x, q.y, 0});
                b.Entities.LWPolylines.push_back(p);
                DGranica& g = b.Entities.Hatches[0].Paths[k];
                g.Outline.clear();
                g.SourceHandles = {p.Handle};
                g.SourceCount = 1;
            }
        }
        DxfLinetypes lt;
        DxfConvertOptions o;
        o.HatchIslandWork = c.work;
        std::vector<GElement> out;
        DxfConvertNotes notes;
        ASSERT_TRUE(ConvertDxfEntities(b, lt, out, o, nullptr, nullptr, &notes));
        EXPECT_EQ(out.size(), c.elements);
        EXPECT_EQ(notes.HatchesWithoutIslands, c.without);
        EXPECT_EQ(notes.ShapesSimplified, c.simplified);
        const QStringList messages = DxfConvertNotesMessages(notes);
        ASSERT_EQ(messages.size(), (c.without != 0 ? 1 : 0) + (c.simplified != 0 ? 1 : 0));
        if (c.without != 0)
            EXPECT_TRUE(messages[0].contains(QStringLiteral("wysp"))
                        && messages[0].contains(QString::number(c.without)))
                << messages[0].toStdString();
    }

    // A file with a hatch past the paths one hatch searches: the import's
    // warnings carry the message; the island hatch after it is still one element.
    auto number = [](double v) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, v).ptr); // no locale
    };
    auto path = [&](const Points& p) {
        std::string s = "|92|2|72|0|73|1|93|" + std::to_string(p.size());
        for (const DPunkt& q : p)
            s += "|10|" + number(q.x) + "|20|" + number(q.y);
        return s;
    };
    std::string fields = "0|SECTION|2|ENTITIES";
    for (const std::vector<Points>* paths : {&squares, &island}) {
        fields += "|0|HATCH|8|0|2|SOLID|70|1|71|0|91|" + std::to_string(paths->size());
        for (const Points& p : *paths)
            fields += path(p);
        fields += "|75|0|76|1|98|0";
    }
    fields += "|0|ENDSEC|0|EOF";
    DxfImport im(ImportOptions(1.0));
    const GGrafika g = ReadDxfDrawingData(Dxf(fields), im, false);
    EXPECT_EQ(g.Elements.size(), squares.size() + 1);
    DxfConvertNotes one;
    one.HatchesWithoutIslands = 1;
    EXPECT_TRUE(im.Warnings.contains(DxfConvertNotesMessages(one).value(0))) << im.Warnings.join('\n').toStdString();
}

// Hatches whose paths cross many times, one family each: a star polygon
// {n/(n/2-1)}, whose every edge crosses nearly all the others; a road grid
// of thin strips; one path through random points; overlapping squares.
Points Star(int n)
{
    Points p;
    const int step = n / 2 - 1;
    for (int k = 0; k < n; ++k)
        p.push_back(DPunkt{100 * std::cos(2 * M_PI * k * step / n), 100 * std::sin(2 * M_PI * k * step / n)});
    return p;
}
std::vector<Points> StripGrid(int strips)
{
    std::vector<Points> grid;
    const double gap = 200.0 / (strips / 2);
    for (int k = 0; k < strips / 2; ++k) {
        const double at = -100 + gap * (k + 0.25);
        grid.push_back(Box(-100, at, 100, at + gap / 5));
        grid.push_back(Box(at, -100, at + gap / 5, 100));
    }
    return grid;
}
Points RandomWalk(int points, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(-100, 100);
    Points p;
    for (int k = 0; k < points; ++k) {
        const double x = place(random);
        p.push_back(DPunkt{x, place(random)});
    }
    return p;
}
std::vector<Points> OverlappingSquares(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(-100, 70), side(10, 30);
    std::vector<Points> squares;
    for (int k = 0; k < count; ++k) {
        const double x = place(random), y = place(random);
        const double a = side(random);
        squares.push_back(Box(x, y, x + a, y + a));
    }
    return squares;
}

std::vector<const Points*> PathsOf(const std::vector<Points>& drawn)
{
    std::vector<const Points*> paths;
    for (const Points& p : drawn)
        paths.push_back(&p);
    return paths;
}

// Each family: crossing within the bound, filled by the count of paths
// round each point (sampled off every edge); crossing past it, filled as
// grouped, the count stopped early, so that the island work of the file
// is left nearly whole, and within the memory of a small file's import.
TEST(HatchCrossings, EachFamilyIsFilledByParityOrGroupedWithinItsBounds)
{
    struct Case {
        const char* name;
        std::vector<Points> drawn;
        bool redrawn;
    };
    const Case cases[] = {
        {"star of 11", {Star(11)}, true},
        {"star of 101", {Star(101)}, true},
        {"star of 1,001", {Star(1001)}, false},
        {"grid of 8 strips", StripGrid(8), true},
        {"grid of 40 strips", StripGrid(40), true},
        {"grid of 800 strips", StripGrid(800), false},
        {"path through 12 random points", {RandomWalk(12, 1)}, true},
        {"path through 100 random points", {RandomWalk(100, 2)}, true},
        {"path through 2,000 random points", {RandomWalk(2000, 3)}, false},
        {"6 overlapping squares", OverlappingSquares(6, 4), true},
        {"100 overlapping squares", OverlappingSquares(100, 5), true},
        {"1,000 overlapping squares", OverlappingSquares(1000, 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<const Points*> paths = PathsOf(c.drawn);
        const auto groups = Group(paths);
        HatchRegions regions;
        std::size_t work = DxfMaxHatchIslandWork;
        DxfBudget budget(DxfImportMinimumBytes);
        const HatchRegionsResult result = RedrawCrossingHatchRings(paths, 0, groups, regions, work, &budget);
        EXPECT_FALSE(budget.over());
        EXPECT_GT(budget.ScratchHigh[DxfBudget::HatchArea], 0u);
        if (!c.redrawn) {
            EXPECT_EQ(result, HatchRegionsResult::NotWorkedOut);
            EXPECT_GT(work, DxfMaxHatchIslandWork - DxfMaxHatchIslandWork / 32);
            continue;
        }
        ASSERT_EQ(result, HatchRegionsResult::Redrawn);
        const std::vector<Points> outlines = Outlines(PathsOf(regions.Rings), regions.Groups);
        for (int i = 0; i < 60; ++i)
            for (int j = 0; j < 60; ++j) {
                const DPunkt q{-105 + i * 3.5 + 0.0123, -105 + j * 3.5 + 0.0371};
                ASSERT_EQ(Filled(outlines, q), StyleFills(paths, 0, q)) << q.x << " " << q.y;
            }
    }
}

// A hatch at the bound of edges is worked out on the work and memory of a
// fresh import: two circles of 2,048 edges crossing leave their lens clear.
// With one edge more, or memory for the sweep but not for the polygon
// library, they are filled as grouped, and the budget is left as it was.
TEST(HatchCrossings, TheBoundOfEdgesIsReachedAndARefusalTakesNothing)
{
    const Points left = Circle(0, 0, 100, 2048), right = Circle(100, 0, 100, 2048), more = Circle(100, 0, 100, 2049);
    ASSERT_EQ(left.size() + right.size(), HatchMaxCrossingEdges);
    auto redraw = [](const std::vector<const Points*>& paths, std::size_t& work, DxfBudget& budget,
                     HatchRegions& regions) {
        return RedrawCrossingHatchRings(paths, 0, Group(paths), regions, work, &budget);
    };
    HatchRegions regions;
    std::size_t work = DxfMaxHatchIslandWork;
    DxfBudget budget(DxfImportMinimumBytes);
    ASSERT_EQ(redraw({&left, &right}, work, budget, regions), HatchRegionsResult::Redrawn);
    const std::vector<Points> outlines = Outlines(PathsOf(regions.Rings), regions.Groups);
    EXPECT_FALSE(Filled(outlines, {50, 0}));
    EXPECT_TRUE(Filled(outlines, {-50, 0}));
    EXPECT_TRUE(Filled(outlines, {150, 0}));
    const std::size_t areaBytes = budget.ScratchHigh[DxfBudget::HatchArea];

    work = DxfMaxHatchIslandWork;
    DxfBudget fresh(DxfImportMinimumBytes);
    EXPECT_EQ(redraw({&left, &more}, work, fresh, regions), HatchRegionsResult::NotWorkedOut);
    EXPECT_EQ(work, DxfMaxHatchIslandWork);

    // Room for the sweep alone: the polygon library's memory is refused.
    // Paths apart are swept on memory charged first; without it, they are
    // not, and nothing is taken.
    const Points apart = Circle(300, 0, 100, 2048);
    struct Tight {
        const Points* second;
        std::size_t limit;
        HatchRegionsResult result;
        bool swept; // the sweep's memory taken
    };
    for (const Tight& t : {Tight{&right, areaBytes - 1, HatchRegionsResult::NotWorkedOut, true},
                           Tight{&apart, DxfImportMinimumBytes, HatchRegionsResult::AsGrouped, true},
                           Tight{&apart, 1024, HatchRegionsResult::NotWorkedOut, false}}) {
        SCOPED_TRACE(t.limit);
        work = DxfMaxHatchIslandWork;
        DxfBudget tight(t.limit);
        EXPECT_EQ(redraw({&left, t.second}, work, tight, regions), t.result);
        EXPECT_FALSE(tight.over());
        EXPECT_EQ(tight.Used != 0, t.swept);
        EXPECT_LT(tight.Used, t.limit);
    }
}

// A parcel hatch with a building inside, as the reader leaves it.
const std::vector<Points> kParcel = {Box(1000, 0, 1100, 100), Box(1020, 20, 1080, 80)};

// Whether the last element is the parcel filled round its clear building.
void ExpectParcelWithItsBuilding(const std::vector<GElement>& out)
{
    ASSERT_FALSE(out.empty());
    const Points last = out.back().Points.toVector();
    EXPECT_NE(WindingNumber(last, {1010, 10}), 0);
    EXPECT_EQ(WindingNumber(last, {1050, 50}), 0);
}

// Crossing hatches before a parcel in one file: worked out, they leave the
// file's island work to it; refused for their work, or past the bound of
// their crossings, they take nothing from it but the count, and are told.
TEST(HatchCrossings, CrossingHatchesLeaveTheWorkToTheHatchesAfter)
{
    const std::vector<Points> lens = {Circle(0, 0, 100, 1300), Circle(100, 0, 100, 1300)};
    struct Case {
        const char* name;
        std::vector<std::vector<Points>> crossing;
        std::size_t work;
        std::size_t without;
    };
    const Case cases[] = {
        {"three of 2,600 edges", {lens, lens, lens}, DxfMaxHatchIslandWork, 0},
        {"three refused for their work", {{Star(181)}, {Star(181)}, {Star(181)}}, DxfMaxHatchIslandWork / 1024, 3},
        {"the four families past the bound",
         {{Star(1001)}, StripGrid(800), {RandomWalk(2000, 3)}, OverlappingSquares(1000, 6)},
         DxfMaxHatchIslandWork,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DTempDxf b;
        for (const std::vector<Points>& paths : c.crossing)
            b.Entities.Hatches.push_back(HatchOf(paths));
        b.Entities.Hatches.push_back(HatchOf(kParcel));
        DxfLinetypes lt;
        DxfConvertOptions o;
        o.HatchIslandWork = c.work;
        std::vector<GElement> out;
        DxfConvertNotes notes;
        DxfBudget budget(DxfImportMinimumBytes);
        ASSERT_TRUE(ConvertDxfEntities(b, lt, out, o, &budget, nullptr, &notes));
        EXPECT_FALSE(budget.over());
        EXPECT_EQ(notes.HatchesWithoutIslands, c.without);
        ExpectParcelWithItsBuilding(out);
        if (c.without == 0) // each lens clear
            for (std::size_t k = 0; k + 1 < out.size(); ++k)
                EXPECT_EQ(WindingNumber(out[k].Points.toVector(), {50, 0}), 0) << k;
    }
}

} // namespace
