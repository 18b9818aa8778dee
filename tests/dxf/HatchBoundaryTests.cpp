// Hatch boundaries: edges chained end to start, and islands filled with the
// path round them.

#include "DxfTestUtil.h"

#include "dxf/DxfToElements.h"
#include "dxf/HatchBoundary.h"
#include "dxf/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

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

// An edge path as a DXF stores it, the edges in any order and direction.
std::string EdgePath(const std::vector<std::array<int, 4>>& lines)
{
    std::string s = "|92|1|93|" + std::to_string(lines.size());
    for (const auto& l : lines)
        s += "|72|1|10|" + std::to_string(l[0]) + "|20|" + std::to_string(l[1]) + "|11|" + std::to_string(l[2])
             + "|21|" + std::to_string(l[3]);
    return s + "|97|0";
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

// Paths apart, crossing or alike stay elements of their own; a path inside
// another joins it, whichever way either runs and in whatever order they come.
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

// Through the conversion: one element for an island hatch, its fill clear
// over the island; a hatch of paths apart keeps one element a path.
TEST(HatchIslands, OneElementForAPathAndItsIslands)
{
    DTempDxf b;
    DHatch h;
    h.PatternName = "SOLID";
    h.Color = 5;
    for (const Points& p : {Box(0, 0, 100, 100), Box(20, 20, 80, 80), Box(200, 0, 300, 100)}) {
        DGranica g;
        g.Outline = p;
        h.Paths.push_back(g);
    }
    h.PathCount = 3;
    b.Entities.Hatches.push_back(h);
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

} // namespace
