#include "DxfTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>
#include <numbers>

namespace {

constexpr double kEps = 1e-9;

std::string BlockFile(const std::string& blockName, const std::string& base, const std::string& blockBody,
                      const std::string& references)
{
    return "0|SECTION|2|BLOCKS|0|BLOCK|2|" + blockName + "|10|" + base + blockBody + "|0|ENDBLK|0|ENDSEC|"
           + "0|SECTION|2|ENTITIES|" + references + "|0|ENDSEC|0|EOF";
}

TEST(DxfBlocks, PlainInsertMovesExactly)
{
    auto r = ReadFields(BlockFile("B", "0|20|0", "|0|LINE|5|L1|48|3|8|A|62|0|10|0.1|20|0.2|11|0.3|21|0.7",
                                  "0|LINE|10|-1|0|INSERT|2|B|10|100.1|20|200.3"));
    ASSERT_TRUE(r.Ok);
    const auto& lines = r.Buffer->Entities.Lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Start.x, -1); // top-level entities first
    EXPECT_EQ(lines[1].Start.x, 0.1 + 100.1);
    EXPECT_EQ(lines[1].End.y, 0.7 + 200.3);
    EXPECT_EQ(lines[1].Handle, "");        // not carried
    EXPECT_EQ(lines[1].LineTypeScale, 0);  // not carried
    EXPECT_EQ(lines[1].Layer, "A");
    // By block (62 0): the insert's colour; by layer on a layer not listed, CAD's 7.
    EXPECT_EQ(lines[1].Color, 7);
    EXPECT_TRUE(r.Buffer->Inserts.empty());
    EXPECT_TRUE(r.Buffer->Blocks.empty());
}

struct PlaceCase {
    const char* name;
    const char* insert; // groups after "0|INSERT|2|B|"
    double x1, y1, x2, y2;
};

TEST(DxfBlocks, BasePointScaleAndRotation)
{
    const PlaceCase cases[] = {
        {"base point", "10|100|20|200", 100, 200, 110, 200},
        {"scale x 2", "10|100|20|200|41|2", 100, 200, 120, 200},
        {"scale written as 0", "10|100|20|200|41|0|42|0", 100, 200, 110, 200},
        {"rotation 90", "10|100|20|200|50|90", 100, 200, 100, 210},
        {"mirrored", "10|100|20|200|41|-1", 100, 200, 90, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ReadFields(BlockFile("B", "5|20|3", "|0|LINE|10|5|20|3|11|15|21|3",
                                      std::string("0|INSERT|2|B|") + c.insert));
        ASSERT_TRUE(r.Ok);
        const auto& l = r.Buffer->Entities.Lines.at(0);
        EXPECT_NEAR(l.Start.x, c.x1, kEps);
        EXPECT_NEAR(l.Start.y, c.y1, kEps);
        EXPECT_NEAR(l.End.x, c.x2, kEps);
        EXPECT_NEAR(l.End.y, c.y2, kEps);
    }
}

TEST(DxfBlocks, RotatedInsertOfEveryGeometry)
{
    auto r = ReadFields(BlockFile("B", "0|20|0",
                                  "|0|POINT|10|1|20|0|0|ARC|10|0|20|0|40|10|50|350|51|90|"
                                  "0|ELLIPSE|10|0|20|0|11|10|21|0|40|0.5|"
                                  "0|TEXT|10|1|20|0|40|5|50|10|0|MTEXT|10|1|20|0|40|2|50|20|"
                                  "0|SPLINE|74|4|11|1|21|0|11|2|21|0|11|3|21|0|11|4|21|0",
                                  "0|INSERT|2|B|50|90"));
    ASSERT_TRUE(r.Ok);
    const auto& e = r.Buffer->Entities;
    EXPECT_NEAR(e.Points[0].Position.x, 0, kEps);
    EXPECT_NEAR(e.Points[0].Position.y, 1, kEps);
    EXPECT_EQ(e.Arcs[0].StartAngle, 440); // not reduced
    EXPECT_EQ(e.Arcs[0].EndAngle, 180);
    EXPECT_NEAR(e.Ellipses[0].MajorAxis.x, 0, kEps);
    EXPECT_NEAR(e.Ellipses[0].MajorAxis.y, 10, kEps);
    EXPECT_EQ(e.Ellipses[0].AxisRatio, 0.5);
    EXPECT_EQ(e.Texts[0].Rotation, 1000); // a text turns with its insert
    EXPECT_NEAR(e.Texts[0].Position.y, 1, kEps);
    EXPECT_EQ(e.MTexts[0].Rotation, 1100);
    ASSERT_EQ(e.Splines[0].FitPoints.size(), 4u);
    EXPECT_EQ(e.Splines[0].FitPointCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(e.Splines[0].FitPoints[std::size_t(i)].x, 0, kEps);
        EXPECT_NEAR(e.Splines[0].FitPoints[std::size_t(i)].y, i + 1, kEps);
    }
}

TEST(DxfBlocks, ScaledAndMirroredSizes)
{
    const char* body = "|0|CIRCLE|10|0|20|0|40|10|0|TEXT|40|5|0|ELLIPSE|11|10|21|4|40|0.3|"
                       "0|ARC|10|0|20|0|40|10|50|0|51|90";
    auto scaled = ReadFields(BlockFile("B", "0|20|0", body, "0|INSERT|2|B|41|2|42|1"));
    ASSERT_TRUE(scaled.Ok);
    // Scaled 2 : 1, circles and arcs are the ellipses they become; a
    // horizontal text takes the scale across its baseline.
    const auto& s = scaled.Buffer->Entities;
    EXPECT_TRUE(s.Circles.empty());
    EXPECT_TRUE(s.Arcs.empty());
    ASSERT_EQ(s.Ellipses.size(), 3u); // the arc's, the circle's, the block's own
    EXPECT_NEAR(std::fabs(s.Ellipses[1].MajorAxis.x), 20, kEps);
    EXPECT_NEAR(s.Ellipses[1].MajorAxis.y, 0, kEps);
    EXPECT_NEAR(s.Ellipses[1].AxisRatio, 0.5, kEps);
    EXPECT_NEAR(s.Ellipses[0].EndParam - s.Ellipses[0].StartParam, std::numbers::pi / 2, kEps);
    EXPECT_EQ(s.Texts[0].Height, 5);
    // The block's ellipse, every point of it placed, is the new ellipse.
    const DEllipse& x = s.Ellipses[2];
    const double a = std::hypot(x.MajorAxis.x, x.MajorAxis.y);
    for (int k = 0; k < 8; ++k) {
        const double t = k * std::numbers::pi / 4;
        const double px = 2 * (10 * std::cos(t) - 0.3 * 4 * std::sin(t)), py = 4 * std::cos(t) + 0.3 * 10 * std::sin(t);
        const double u = (px * x.MajorAxis.x + py * x.MajorAxis.y) / (a * a);
        const double v = (-px * x.MajorAxis.y + py * x.MajorAxis.x) / (a * a * x.AxisRatio);
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9) << k;
    }

    // A mirrored insert keeps the size of circles and texts and mirrors its arcs.
    auto mirrored = ReadFields(BlockFile("B", "0|20|0", body, "0|INSERT|2|B|41|-1|42|1"));
    ASSERT_TRUE(mirrored.Ok);
    const auto& m = mirrored.Buffer->Entities;
    EXPECT_EQ(m.Circles[0].Radius, 10);
    EXPECT_EQ(m.Texts[0].Height, 5);
    EXPECT_EQ(m.Arcs[0].Radius, 10);
    EXPECT_EQ(m.Arcs[0].StartAngle, 90); // 0..90 mirrored in x runs 90..180
    EXPECT_EQ(m.Arcs[0].EndAngle, 180);
    auto flipped = ReadFields(BlockFile("B", "0|20|0", body, "0|INSERT|2|B|41|1|42|-1"));
    EXPECT_EQ(flipped.Buffer->Entities.Arcs[0].StartAngle, -90);
    EXPECT_EQ(flipped.Buffer->Entities.Arcs[0].EndAngle, 0);
}

TEST(DxfBlocks, TwoInsertsAreIndependent)
{
    auto r = ReadFields(BlockFile("B", "0|20|0", "|0|LWPOLYLINE|70|1|10|0|20|0|10|1|20|0|10|1|20|1",
                                  "0|INSERT|2|B|10|10|0|INSERT|2|B|10|20"));
    ASSERT_TRUE(r.Ok);
    auto& p = r.Buffer->Entities.LWPolylines;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Points[0].x, 10);
    EXPECT_EQ(p[1].Points[0].x, 20);
    EXPECT_EQ(p[0].Flags, 1); // closed stays closed
    p[0].Points[0].x = 99;
    EXPECT_EQ(p[1].Points[0].x, 20);
}

TEST(DxfBlocks, NamesMatchAndTheLastBlockWins)
{
    const std::string blocks = "0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|0|LINE|10|1|0|ENDBLK|"
                               "0|BLOCK|2|B|10|0|20|0|0|LINE|10|2|0|ENDBLK|0|ENDSEC|0|SECTION|2|ENTITIES|";
    auto last = ReadFields(blocks + "0|INSERT|2|B|0|ENDSEC|0|EOF");
    ASSERT_TRUE(last.Ok);
    ASSERT_EQ(last.Buffer->Entities.Lines.size(), 1u);
    EXPECT_EQ(last.Buffer->Entities.Lines[0].Start.x, 2);

    // A reference to a missing block (a name no block has, no name at all) is skipped.
    auto missing = ReadFields(blocks + "0|INSERT|2|C|0|DIMENSION|1|12|0|INSERT|2|B|10|5|0|ENDSEC|0|EOF");
    ASSERT_TRUE(missing.Ok);
    ASSERT_EQ(missing.Buffer->Entities.Lines.size(), 1u);
    EXPECT_EQ(missing.Buffer->Entities.Lines[0].Start.x, 7);
}

// CAD compares the names of blocks without regard to letter case, letters
// beyond ASCII too, whatever code page the file is written in: a reference
// takes the block of its exact name, else the last block of its name in
// any case.
TEST(DxfBlocks, NamesIgnoreLetterCase)
{
    struct Case {
        const char* name;
        const char* version;
        std::vector<std::string> blocks; // the block at index i draws a line from x = i + 1 (file bytes)
        std::string reference;
        double x; // where the line of the bound block starts; 0: nothing bound
    };
    const Case cases[] = {
        {"small letters", "AC1015", {"SYMBOL"}, "symbol", 1},
        {"last of the name in any case", "AC1015", {"Ab", "AB", "x"}, "ab", 2},
        {"the exact name first", "AC1015", {"Ab", "AB"}, "Ab", 1},
        {"cp1250 capitals", "AC1015", {"\xA3uk \x8Cl\xB9ski"}, "\xA3UK \x8CL\xA5SKI", 1},
        {"cp1250 small and capital", "AC1015", {"\xB3uk"}, "\xA3uk", 1},
        {"UTF-8 Polish", "AC1021", {"Żuraw"}, "ŻURAW", 1},
        {"UTF-8 Cyrillic", "AC1021", {"Знак"}, "зНАК", 1},
        {"other letters stay apart", "AC1015", {"\xA3uk"}, "Luk", 0},
        {"no name", "AC1015", {"B"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string f = std::string("0|SECTION|2|HEADER|9|$ACADVER|1|") + c.version + "|0|ENDSEC|0|SECTION|2|BLOCKS|";
        for (std::size_t i = 0; i < c.blocks.size(); ++i)
            f += "0|BLOCK|2|" + c.blocks[i] + "|10|0|20|0|0|LINE|10|" + std::to_string(i + 1) + "|0|ENDBLK|";
        f += "0|ENDSEC|0|SECTION|2|ENTITIES|0|INSERT|2|" + c.reference + "|0|ENDSEC|0|EOF";
        auto r = ReadFields(f);
        ASSERT_TRUE(r.Ok);
        const auto& lines = r.Buffer->Entities.Lines;
        ASSERT_EQ(lines.size(), c.x == 0 ? 0u : 1u);
        if (c.x != 0)
            EXPECT_EQ(lines[0].Start.x, c.x);
    }
}

// Entities of a block on layer "0" lie on the layer of the reference that
// places them: an insert's, through every level of blocks in blocks (an
// insert on "0" inside a block passes on the layer it got), a dimension's.
// Those on another layer keep theirs; at the top level "0" stays "0".
TEST(DxfBlocks, LayerZeroTakesTheLayerOfItsReference)
{
    const std::string f =
        "0|SECTION|2|BLOCKS|"
        "0|BLOCK|2|IN|10|0|20|0|0|LINE|8|0|10|1|0|LINE|8|OWN|10|2|0|ENDBLK|"
        "0|BLOCK|2|OUT|10|0|20|0|0|INSERT|2|IN|8|0|0|INSERT|2|IN|8|MID|10|100|0|ENDBLK|"
        "0|BLOCK|2|*D1|10|0|20|0|0|LINE|8|0|10|500|0|ENDBLK|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|0|INSERT|2|IN|8|TOP|10|1000|0|INSERT|2|IN|8|0|10|2000|"
        "0|INSERT|2|OUT|8|WYZ|10|3000|0|DIMENSION|2|*D1|8|WYM|0|ENDSEC|0|EOF";
    auto r = ReadFields(f);
    ASSERT_TRUE(r.Ok);
    std::map<double, std::string> layers; // by start x
    for (const DLine& l : r.Buffer->Entities.Lines)
        layers[l.Start.x] = std::string(l.Layer);
    const std::map<double, std::string> expected = {
        {1001, "TOP"}, {1002, "OWN"}, {2001, "0"}, {2002, "OWN"}, {3001, "WYZ"},
        {3002, "OWN"}, {3101, "MID"}, {3102, "OWN"}, {500, "WYM"},
    };
    EXPECT_EQ(layers, expected);
}

TEST(DxfBlocks, DimensionTakesItsTypesUnchanged)
{
    auto r = ReadFields(BlockFile("*D1", "5|20|5",
                                  "|0|LINE|10|1|20|1|11|2|21|2|0|SOLID|10|0|20|0|11|1|21|0|12|0|22|1|13|1|23|1|"
                                  "0|POINT|10|3|20|3|0|MTEXT|1|12.5|10|4|20|4|0|ARC|40|1|0|LEADER|10|1|20|1|"
                                  "0|CIRCLE|40|1|0|XLINE|10|1|0|POLYLINE|70|1|10|0|20|0",
                                  "0|DIMENSION|2|*D1|10|100|20|100"));
    ASSERT_TRUE(r.Ok);
    const auto& e = r.Buffer->Entities;
    EXPECT_EQ(e.Lines.size(), 1u);
    EXPECT_EQ(e.Lines[0].Start.x, 1); // no base point, no move
    EXPECT_EQ(e.Solids.size(), 1u);
    EXPECT_EQ(e.Solids[0].Points.size(), 4u);
    EXPECT_EQ(e.Points.size(), 1u);
    EXPECT_EQ(e.MTexts.size(), 1u);
    EXPECT_EQ(e.Polylines.at(0).Flags, 1);
    EXPECT_TRUE(e.Arcs.empty());
    EXPECT_TRUE(e.Leaders.empty());
    EXPECT_TRUE(e.Circles.empty());
    EXPECT_TRUE(e.XLines.empty());
    EXPECT_TRUE(r.Buffer->Dimensions.empty());
}

TEST(DxfBlocks, InsertDropsConstructionLinesAndKeepsHatchReferences)
{
    auto r = ReadFields(BlockFile("B", "0|20|0",
                                  "|0|XLINE|10|1|0|RAY|10|1|0|LINE|5|2A|10|0|20|0|11|1|21|1|"
                                  "0|HATCH|5|H|2|SOLID|91|1|92|1|97|1|330|2A|0|INSERT|2|X",
                                  "0|INSERT|2|B|0|INSERT|2|B|44|10|70|3"));
    ASSERT_TRUE(r.Ok);
    const auto& e = r.Buffer->Entities;
    EXPECT_TRUE(e.XLines.empty());
    EXPECT_TRUE(e.Rays.empty());
    ASSERT_EQ(e.Lines.size(), 4u); // an array insert of three columns yields three copies
    ASSERT_EQ(e.Hatches.size(), 4u);
    EXPECT_EQ(e.Lines[3].Start.x, 20); // 10 apart
    EXPECT_EQ(e.Hatches[0].PatternName, "SOLID");
    EXPECT_EQ(e.Hatches[0].Handle, "");
    EXPECT_EQ(e.Hatches[0].Paths.at(0).SourceHandles, std::vector<DxfStr>{"2A"});
}

TEST(DxfBlocks, NonFiniteResultsAreDropped)
{
    auto r = ReadFields(BlockFile("B", "0|20|0", "|0|LINE|10|1e300|20|0|11|1|21|1|0|CIRCLE|40|1",
                                  "0|INSERT|2|B|41|1e300|42|1e300"));
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.Buffer->Entities.Lines.empty());
    ASSERT_EQ(r.Buffer->Entities.Circles.size(), 1u);
    EXPECT_TRUE(std::isfinite(r.Buffer->Entities.Circles[0].Radius));
}

// The copies an insert array makes of a block's polylines are charged with
// their vertices, an LWPOLYLINE's as a POLYLINE's: 10,000 copies of 2,000
// vertices (some 480 MB) are refused before any copy is made; four fit.
TEST(DxfBlocks, PolylineCopiesAreChargedWithTheirVertices)
{
    for (const std::string kind : {"POLYLINE", "LWPOLYLINE"}) {
        SCOPED_TRACE(kind);
        const bool lw = kind == "LWPOLYLINE";
        std::string body = "|0|" + kind + (lw ? "" : "|66|1|10|0|20|0");
        for (int i = 0; i < 2000; ++i)
            body += (lw ? "|10|" : "|0|VERTEX|10|") + std::to_string(i) + "|20|0";
        if (!lw)
            body += "|0|SEQEND";
        auto read = [&](const std::string& side) {
            return ReadFields(BlockFile("B", "0|20|0", body, "0|INSERT|2|B|70|" + side + "|71|" + side + "|44|1|45|1"));
        };
        const auto few = read("2");
        ASSERT_TRUE(few.Ok);
        EXPECT_EQ(few.Buffer->Entities.count(lw ? dxLWPolyline : dxPolyline), 4u);
        const auto many = read("100");
        EXPECT_FALSE(many.Ok);
        EXPECT_TRUE(many.Budget.over());
        EXPECT_EQ(many.Error, DxfBudgetMessage(many.Budget.Limit));
    }
}

} // namespace
