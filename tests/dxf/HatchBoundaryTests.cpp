// Hatch boundaries: edges chained end to start, and islands filled with the
// path round them.

#include "DxfTestUtil.h"

#include "dxf/DxfToElements.h"
#include "dxf/HatchBoundary.h"
#include "dxf/Limits.h"

#include <gtest/gtest.h>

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

// Every edge of the box 0..20 x 0..10 is a step of the outline, which ends where it starts.
void ExpectChainedBox(const Points& p)
{
    ASSERT_GE(p.size(), 5u);
    EXPECT_NEAR(p.front().x, p.back().x, DxfHatchJoinTolerance);
    EXPECT_NEAR(p.front().y, p.back().y, DxfHatchJoinTolerance);
    double length = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        length += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    EXPECT_NEAR(length, 60, 1.0); // once round, no way back and forth
}

TEST(HatchEdges, ChainedEndToStartWhenTheyClose)
{
    const DPunkt a{0, 0}, b{20, 0}, c{20, 10}, d{0, 10};
    struct Case {
        const char* name;
        std::vector<Points> edges;
        bool rebuilt;
    };
    const Case cases[] = {
        {"in order", {{a, b}, {b, c}, {c, d}, {d, a}}, false},
        {"reversed ones", {{a, b}, {c, b}, {d, c}, {d, a}}, true},
        {"out of order", {{a, b}, {d, c}, {d, a}, {b, c}}, true},
        {"out of order and reversed", {{b, a}, {c, d}, {b, c}, {a, d}}, true},
        {"ends a little apart", {{a, b}, {DPunkt{20, 10.3}, DPunkt{20.2, 0}}, {c, d}, {d, a}}, true},
        {"open: an edge missing", {{a, b}, {d, c}, {d, a}}, false},
        {"open: a gap", {{a, b}, {DPunkt{20, 12}, DPunkt{20, 1}}, {c, d}, {d, a}}, false},
        {"one edge", {{a, b, c, d, a}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HatchEdgeRun> runs;
        Points p = Lay(c.edges, runs);
        const Points before = p;
        EXPECT_EQ(ChainHatchEdges(p, runs), c.rebuilt);
        if (c.rebuilt) {
            ExpectChainedBox(p);
        } else {
            ASSERT_EQ(p.size(), before.size());
            for (std::size_t i = 0; i < p.size(); ++i)
                EXPECT_TRUE(p[i].x == before[i].x && p[i].y == before[i].y) << i;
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

// The reader chains an edge path written out of order, and keeps a path
// that does not close as it is stored.
TEST(HatchEdges, ReaderChainsStoredPaths)
{
    const std::string fields = "0|SECTION|2|ENTITIES|0|HATCH|2|SOLID|70|1|71|0|91|2"
                               + EdgePath({{0, 0, 20, 0}, {0, 10, 20, 10}, {20, 10, 20, 0}, {0, 0, 0, 10}})
                               + EdgePath({{0, 0, 20, 0}, {0, 10, 20, 10}}) + "|75|0|76|1|98|0|0|ENDSEC|0|EOF";
    auto r = ReadFields(fields);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    const DHatch& h = r.Buffer->Entities.Hatches.at(0);
    ASSERT_EQ(h.Paths.size(), 2u);
    ExpectChainedBox(h.Paths[0].Outline);
    ASSERT_EQ(h.Paths[1].Outline.size(), 4u);
    EXPECT_EQ(h.Paths[1].Outline[2].y, 10);
    EXPECT_EQ(h.Paths[1].Outline[3].x, 20);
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
