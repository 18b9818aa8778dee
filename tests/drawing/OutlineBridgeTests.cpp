#include "drawing/OutlineBridges.h"

#include "common/RecordingCanvas.h"
#include "drawing/ElementBlock.h"
#include "drawing/ElementPainter.h"
#include "drawing/GGrafika.h"
#include "drawing/HitTest.h"
#include "drawing/Limits.h"
#include "drawing/TextIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Which edges of the closed outline are bridges, one character per edge.
std::string Bridges(const std::vector<DPunkt>& p)
{
    std::vector<std::uint8_t> skip;
    OutlineBridgeScratch scratch;
    if (!FindOutlineBridges(p.data(), int(p.size()), skip, scratch))
        return std::string(p.size(), '-');
    std::string s;
    for (std::uint8_t b : skip)
        s += b ? 'B' : '-';
    return s;
}

} // namespace

TEST(OutlineBridges, OnlyEdgesWalkedBackAfterALoop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<DPunkt> points;
        std::string bridges;
    };
    const Case cases[] = {
        // An island reached from the outer path's first point and left again.
        {"island", {{0, 0}, {10, 5}, {20, 5}, {20, 15}, {10, 15}, {10, 5}, {0, 0}, {30, 0}, {30, 20}, {0, 20}},
         "B----B----"},
        // An island in an island: both bridges, nested.
        {"nested",
         {{0, 0}, {10, 5}, {13, 8}, {17, 8}, {17, 12}, {13, 8}, {10, 5}, {20, 5}, {20, 15}, {10, 15}, {10, 5},
          {0, 0}, {30, 0}, {30, 20}},
         "BB---B----B---"},
        // The bridge is the outline's closing edge and its first.
        {"closing", {{10, 5}, {20, 5}, {20, 15}, {10, 15}, {10, 5}, {0, 0}, {30, 0}, {30, 20}, {0, 0}},
         "----B---B"},
        // A spike goes out and back with no loop between: it stays drawn.
        {"spike", {{0, 0}, {30, 0}, {30, 20}, {15, 10}, {30, 20}, {0, 20}, {0, 10}, {0, 5}}, "--------"},
        // A line walked there and back around a two-edge spike is no bridge.
        {"double spike", {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {15, 25}, {20, 20}, {30, 20}, {0, 20}}, "--------"},
        // Self-crossing outlines share points but never an edge backwards.
        {"bow tie", {{0, 0}, {10, 10}, {20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 5}, {0, 2}}, "--------"},
        // Too few points to hold a loop besides the outer one.
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, "---"},
        // A point that is not a number leaves the outline as it is.
        {"not a number", {{0, 0}, {10, 5}, {20, 5}, {20, 15}, {nan, 15}, {10, 5}, {0, 0}, {30, 0}, {30, 20}, {0, 20}},
         "----------"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bridges(c.points), c.bridges) << c.name;
}

// An imported filled polygon keeps its bridges with it: worked out from its
// points, kept when it moves, scales or turns with the drawing (they are the
// bridges its points then have), read back with it from the element block,
// and worked out afresh when a point changes. A polygon drawn in the program
// has none.
TEST(OutlineBridges, KeptWithTheElement)
{
    GElement e;
    e.Reset();
    e.Kind = ekPolygon;
    e.FillAux = ImportedFillAux;
    e.Points = {{0, 0}, {10, 5}, {20, 5}, {20, 15}, {10, 15}, {10, 5}, {0, 0}, {30, 0}, {30, 20}, {0, 20}};
    e.UpdateBounds();
    e.UpdateBridges();
    const std::vector<std::uint32_t> island = {0, 5};
    EXPECT_EQ(std::vector<std::uint32_t>(e.Bridges.begin(), e.Bridges.end()), island);

    GElement drawn = e;
    drawn.FillAux = 0;
    drawn.UpdateBridges();
    EXPECT_TRUE(drawn.Bridges.empty());

    auto fresh = [](const GElement& g) {
        GElement c = g;
        c.UpdateBridges();
        return std::vector<std::uint32_t>(c.Bridges.begin(), c.Bridges.end());
    };
    GGrafika g;
    g.Elements.push_back(e);
    g.MoveAll(12.5, -3.25);
    g.ScaleAll(1.7);
    g.RotateAll(33);
    const GElement& turned = g.Elements[0];
    EXPECT_EQ(std::vector<std::uint32_t>(turned.Bridges.begin(), turned.Bridges.end()), island);
    EXPECT_EQ(fresh(turned), island);

    LineWriter out;
    WriteElementRecord(out, turned, ElementRecordLayout::ProjectBackground);
    LineReader in(out.data());
    const GElement read = ReadElementRecord(in, ElementRecordLayout::ProjectBackground);
    EXPECT_EQ(std::vector<std::uint32_t>(read.Bridges.begin(), read.Bridges.end()), island);

    GElement edited = read;
    edited.Points.set(5, DPunkt{11, 6}); // the island's entry no longer meets its exit
    edited.UpdateBridges();
    EXPECT_TRUE(edited.Bridges.empty());
}

// A filled polygon of more points than the import makes a line of (a hatch
// joined with its islands keeps them all when the walks between them are
// many) has its bridges as a small one does: worked out, read back from the
// project's record, left out by the screen's and the page's painters and by
// a click; without fill the bridges are lines of it for both.
TEST(OutlineBridges, ALargeFilledPolygonIsBridgedAsASmallOne)
{
    // An island joined to the outer path at its first point, then the outer
    // path with `extra` points along its bottom edge.
    constexpr double W = 300000, H = 200000;
    auto polygon = [&](std::size_t extra, bool filled) {
        std::vector<DPunkt> p = {{0, 0}, {100000, 50000}, {200000, 50000}, {200000, 150000}, {100000, 150000},
                                 {100000, 50000}, {0, 0}};
        for (std::size_t k = 1; k <= extra; ++k)
            p.push_back({W * double(k) / double(extra + 1), 0});
        p.insert(p.end(), {{W, 0}, {W, H}, {0, H}});
        GElement e;
        e.Reset();
        e.Kind = ekPolygon;
        e.FillAux = ImportedFillAux;
        e.FillStyle = filled ? fsSolid : fsClear;
        e.Points = p;
        e.UpdateBounds();
        e.UpdateBridges();
        return e;
    };
    auto strokedBy = [](const GElement& e, QPointF a, QPointF b) {
        return PaintersStroking(e, ElementPaintSettings{}, a, b);
    };
    const QPointF corner(0, 0), entry(100000, 50000), islandCorner(200000, 50000);
    for (const std::size_t extra : {std::size_t(0), std::size_t(MaxElementPoints) + 4000}) {
        for (const bool filled : {true, false}) {
            SCOPED_TRACE(std::to_string(extra) + (filled ? " filled" : " clear"));
            const GElement e = polygon(extra, filled);
            const std::vector<std::uint32_t> bridges = {0, 5};
            ASSERT_EQ(std::vector<std::uint32_t>(e.Bridges.begin(), e.Bridges.end()), bridges);

            LineWriter out;
            WriteElementRecord(out, e, ElementRecordLayout::ProjectBackground);
            LineReader in(out.data());
            const GElement read = ReadElementRecord(in, ElementRecordLayout::ProjectBackground);
            ASSERT_EQ(read.Points.size(), e.Points.size());
            EXPECT_EQ(std::vector<std::uint32_t>(read.Bridges.begin(), read.Bridges.end()), bridges);

            // The bridge is a line only of a polygon without fill.
            EXPECT_EQ(strokedBy(read, corner, entry), filled ? 0 : 2);
            EXPECT_EQ(strokedBy(read, entry, islandCorner), 2) << "the island's edge";
            EXPECT_EQ(strokedBy(read, QPointF(W, H), QPointF(0, H)), 2) << "the outer path's";
            EXPECT_EQ(HitOutline(read, 50000, 25000, 2), !filled) << "the bridge";
            EXPECT_TRUE(HitOutline(read, 150000, 50000, 2)) << "the island's edge";
            EXPECT_TRUE(HitOutline(read, 150000, 200000, 2)) << "the outer path's";
            EXPECT_TRUE(HitOutline(read, 0, 100000, 2)) << "the closing edge";
            EXPECT_FALSE(HitOutline(read, 150000, 100000, 2)) << "inside the island";
        }
    }
}
