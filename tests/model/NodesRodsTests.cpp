/*
 * Exercises the node type TWezel, the rod type TOdcinek and the free hit-test helpers for bands,
 * polygons, ellipses and discs. Each node test begins from a node whose fields all hold distinct
 * values, so a reset or a copy shows which fields it rewrote and which it kept. The rod tests
 * build rods from two nodes placed by hand, then check copying, resetting, hit tests that scale
 * with zoom, the direction triangle, axis snapping and the three lines written to a profile
 * drawing. The region tests pin down fill rules, half-open cells and wide coordinates.
 */
#include "model/NodesRods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Gives every field a distinct non-default value, so that each later expectation can tell a field
// that was rewritten from one that was kept. The tests rely on X = 10, RodElevation = 95.25, Color
// 0x123456 and InletSquare[2] = (5, 6).
TWezel nodeWithEverything()
{
    TWezel n;
    n.LayerClass = 2;
    n.Color = 0x123456;
    n.X = 10;
    n.Y = -20;
    n.TerrainElevation = 101.5;
    n.SpareReal1 = 1;
    n.SpareReal2 = 2;
    n.EntryElevation = 99;
    n.DepthBelowTerrain = 3;
    n.DepthBelowEntry = 4;
    n.RodElevation = 95.25;
    n.InletSquare = {IntPoint{1, 2}, IntPoint{3, 4}, IntPoint{5, 6}, IntPoint{7, 8}};
    n.Shown = true;
    n.Hovered = true;
    n.SightLine = 5;
    n.Distance = 6;
    n.StaffReading = 7;
    n.ProbeReading = 8;
    n.DeviationRight = 9;
    n.DeviationLeft = 10;
    return n;
}

} // namespace

// A default node is zeroed and not hovered. Zeruj zeroes position, elevations, readings,
// deviations, the inlet square and the shown flag, but it sets Color to 0x0000FF rather than 0.
TEST(TWezel, CreateZerujAndOdpisz)
{
    const TWezel fresh;
    EXPECT_EQ(fresh.Color, 0u);
    EXPECT_EQ(fresh.X, 0);
    EXPECT_FALSE(fresh.Hovered);

    TWezel n = nodeWithEverything();
    n.Zeruj();
    // The reset keeps the rod elevation and the hovered flag, and takes the default colour.
    EXPECT_EQ(n.RodElevation, 95.25);
    EXPECT_TRUE(n.Hovered);
    EXPECT_EQ(n.Color, 0x0000FFu);
    EXPECT_EQ(n.LayerClass, 0);
    EXPECT_EQ(n.X, 0);
    EXPECT_EQ(n.TerrainElevation, 0.0);
    EXPECT_EQ(n.Distance, 0.0);
    EXPECT_EQ(n.DeviationLeft, 0.0);
    EXPECT_FALSE(n.Shown);
    EXPECT_EQ(n.InletSquare[3], (IntPoint{0, 0}));

    // A copy of a hovered node is not hovered unless the target was.
    TWezel target;
    // The source is hovered and the target is not. The target stays unhovered while every other
    // field checked here, including RodElevation, follows the source.
    target.Odpisz(nodeWithEverything());
    EXPECT_FALSE(target.Hovered);
    EXPECT_EQ(target.RodElevation, 95.25);
    EXPECT_EQ(target.Color, 0x123456u);
    EXPECT_EQ(target.InletSquare[2], (IntPoint{5, 6}));
    EXPECT_TRUE(target.Shown);
    EXPECT_EQ(target.DeviationLeft, 10.0);

    TWezel hoveredTarget;
    hoveredTarget.Hovered = true;
    // This is the reverse case: an unhovered source copied onto a hovered target keeps the target
    // hovered. Odpisz leaves Hovered as it was in both directions.
    hoveredTarget.Odpisz(TWezel());
    EXPECT_TRUE(hoveredTarget.Hovered);
}

// The loop covers classes on both sides of the range 2..8. X and Y always move by (100, -50). The
// inlet corner (1, 2) becomes (101, -48) only inside the range and stays put at 0, 1 and 9.
TEST(TWezel, PrzesunMovesInletSquareOnlyForLayerClassesTwoToEight)
{
    for (int layerClass : {0, 1, 2, 8, 9}) {
        TWezel n = nodeWithEverything();
        n.LayerClass = std::uint8_t(layerClass);
        n.Przesun(100, -50);
        EXPECT_EQ(n.X, 110);
        EXPECT_EQ(n.Y, -70);
        const bool moves = layerClass >= 2 && layerClass <= 8;
        EXPECT_EQ(n.InletSquare[0], moves ? (IntPoint{101, -48}) : (IntPoint{1, 2})) << layerClass;
    }
    TWezel far;
    // Starting at INT32_MAX - 1 and shifting by 10 gives INT32_MAX. The shift saturates instead of
    // wrapping to a negative X.
    far.X = std::numeric_limits<std::int32_t>::max() - 1;
    far.Przesun(10, 0);
    EXPECT_EQ(far.X, std::numeric_limits<std::int32_t>::max());
}

// The cases show a tolerance of round(10 / zoom), raised to at least 1 and capped at 65535, with a
// hit when the offset's magnitude is below it. At zoom 1 the tolerance is 10, so 9 hits and 10
// misses. At zoom 6, round(1.67) = 2, so only offsets 0 and 1 hit. A zoom of 0 also reaches the
// cap.
TEST(TWezel, ZbadajSquareTolerance)
{
    struct Case {
        double zoom;
        int offset;
        bool hit;
    };
    const Case cases[] = {
        {1.0, 9, true}, {1.0, 10, false}, {1.0, -9, true}, {1.0, -10, false},
        {6.0, 1, true}, {6.0, 2, false},   // round(10/6) = 2
        {7.0, 0, true}, {7.0, 1, false},   // from zoom 7 on only the node itself
        {100.0, 0, true}, {100.0, 1, false}, // 0 becomes 1
        // 10 / 1e-4 = 100000 does not fit 16 bits: clamped to 65535, not wrapped to 34464.
        {1e-4, 65534, true}, {1e-4, 65535, false}, {1e-4, 40000, true},
        {0.0, 65534, true},
    };
    // The node sits at (500, 700). Each case is tried once along x and once along y, and both must
    // give the same answer.
    for (const Case& c : cases) {
        TWezel n;
        n.X = 500;
        n.Y = 700;
        EXPECT_EQ(n.Zbadaj(500 + c.offset, 700, c.zoom), c.hit) << c.zoom << " " << c.offset;
        EXPECT_EQ(n.Zbadaj(500, 700 + c.offset, c.zoom), c.hit) << c.zoom << " " << c.offset;
    }
    TWezel n;
    // A NaN zoom acts as a tolerance of 1, so only the node's own point hits.
    EXPECT_TRUE(n.Zbadaj(0, 0, std::nan("")));
    EXPECT_FALSE(n.Zbadaj(1, 0, std::nan("")));
}

TEST(TWezel, UstalWpustTurnsTheSquareTowardsTheTarget)
{
    TWezel n;
    n.X = 100;
    n.Y = 200;
    // Same x: a = pi/4, s = round(2.3516 * 3) = 7, 7 * sin(pi/4) = 4.95 -> 5.
    n.UstalWpust({100, 900});
    // The corners lie 5 units out on each diagonal, listed as (+,+), (+,-), (-,-), (-,+). After
    // the second call below, each corner has taken the position the next one held, a rotation by
    // one place.
    EXPECT_EQ(n.InletSquare[0], (IntPoint{105, 205}));
    EXPECT_EQ(n.InletSquare[1], (IntPoint{105, 195}));
    EXPECT_EQ(n.InletSquare[2], (IntPoint{95, 195}));
    EXPECT_EQ(n.InletSquare[3], (IntPoint{95, 205}));
    // Target straight to the right: a = pi - 0 - pi/4.
    n.UstalWpust({300, 200});
    EXPECT_EQ(n.InletSquare[0], (IntPoint{105, 195}));
    EXPECT_EQ(n.InletSquare[1], (IntPoint{95, 195}));
    EXPECT_EQ(n.InletSquare[2], (IntPoint{95, 205}));
    EXPECT_EQ(n.InletSquare[3], (IntPoint{105, 205}));
}

// A new rod is red (0xFF0000), has pen width 1 and label mode 2. A reset later gives blue instead,
// so construction and Zeruj differ in colour.
TEST(TOdcinek, CreateZerujAndOdpisz)
{
    TOdcinek rod;
    EXPECT_EQ(rod.Color, 0xFF0000u);
    EXPECT_EQ(rod.PenWidth, 1);
    EXPECT_EQ(rod.LabelMode, 2);
    EXPECT_EQ(rod.Number, 0);

    rod.Active = rod.Hovered = rod.Selected = true;
    rod.PenWidth = 6;
    rod.LabelMode = 0;
    rod.LayerClass = 2;
    rod.Number = 7;
    rod.Slope = -3.5;
    rod.Length = 4.6;
    rod.MidX = 5;
    rod.ArrowPoints[1] = {3, 3};
    rod.PipeDiameter = 160;
    rod.StartNode = nodeWithEverything();
    rod.EndNode = nodeWithEverything();
    rod.EndNode.RodElevation = 80.5;

    TOdcinek copy;
    // Odpisz fills the copy's own node objects. Changing rod.StartNode.X afterwards leaves
    // copy.StartNode.X at 10, so the copy holds separate values rather than referring to the
    // source's nodes.
    const TWezel* ownStart = &copy.StartNode;
    copy.Odpisz(rod);
    EXPECT_EQ(&copy.StartNode, ownStart);
    EXPECT_TRUE(copy.Active && copy.Hovered && copy.Selected);
    EXPECT_EQ(copy.PenWidth, 6);
    EXPECT_EQ(copy.LabelMode, 0);
    EXPECT_EQ(copy.LayerClass, 2);
    EXPECT_EQ(copy.Number, 7);
    EXPECT_EQ(copy.Slope, -3.5);
    EXPECT_EQ(copy.Length, 4.6);
    EXPECT_EQ(copy.MidX, 5);
    EXPECT_EQ(copy.ArrowPoints[1], (IntPoint{3, 3}));
    EXPECT_EQ(copy.PipeDiameter, 160.0);
    EXPECT_EQ(copy.EndNode.RodElevation, 80.5);
    EXPECT_FALSE(copy.StartNode.Hovered);  // node copies leave the hovered flag
    rod.StartNode.X = 999;
    EXPECT_EQ(copy.StartNode.X, 10);

    // The rod reset clears the three flags and zeroes the pipe diameter and arrow points. It
    // restores pen width 1 and label mode 2, and resets both nodes the way TWezel::Zeruj does.
    rod.Zeruj();
    EXPECT_FALSE(rod.Active || rod.Hovered || rod.Selected);
    EXPECT_EQ(rod.Color, 0x0000FFu);
    EXPECT_EQ(rod.PenWidth, 1);
    EXPECT_EQ(rod.LabelMode, 2);
    EXPECT_EQ(rod.Number, 0);
    EXPECT_EQ(rod.PipeDiameter, 0.0);
    EXPECT_EQ(rod.ArrowPoints[1], (IntPoint{0, 0}));
    // The nodes keep their rod elevations and hovered flags.
    EXPECT_EQ(rod.StartNode.RodElevation, 95.25);
    EXPECT_EQ(rod.EndNode.RodElevation, 80.5);
    EXPECT_TRUE(rod.StartNode.Hovered);
    EXPECT_EQ(rod.StartNode.X, 0);
    EXPECT_EQ(rod.EndNode.Color, 0x0000FFu);
}

TEST(TOdcinek, BandHitTest)
{
    struct Case {
        IntPoint a, b;
        IntPoint p;
        bool hit;
    };
    // Width 4 (tolerance 4 at zoom 1). Cells are half-open: a band from y -4 to 4
    // holds the rows -4 .. 3; the ends are not extended.
    const Case cases[] = {
        {{0, 0}, {100, 0}, {50, 3}, true},
        {{0, 0}, {100, 0}, {50, 4}, false},
        {{0, 0}, {100, 0}, {50, -4}, true},
        {{0, 0}, {100, 0}, {50, -5}, false},
        {{0, 0}, {100, 0}, {-1, 0}, false},
        {{0, 0}, {100, 0}, {0, 0}, true},
        {{100, 0}, {0, 0}, {50, 3}, true},   // drawn leftwards
        {{0, 0}, {0, 100}, {3, 50}, true},   // vertical
        {{0, 0}, {0, 100}, {4, 50}, false},
        {{0, 0}, {0, 100}, {0, 101}, false},
        {{0, 0}, {100, 100}, {50, 50}, true}, // diagonal, corners (-3,3) (3,-3) (103,97) (97,103)
        {{0, 0}, {100, 100}, {52, 50}, true},
        {{0, 0}, {100, 100}, {55, 50}, true},
        {{0, 0}, {100, 100}, {57, 50}, false},
        {{0, 0}, {100, -100}, {50, -50}, true}, // second quadrant shift
        {{0, 0}, {100, -100}, {57, -50}, false},
        {{0, 0}, {-100, 100}, {-50, 50}, true},
    };
    for (const Case& c : cases) {
        TOdcinek rod;
        rod.StartNode.X = c.a.x;
        rod.StartNode.Y = c.a.y;
        rod.EndNode.X = c.b.x;
        rod.EndNode.Y = c.b.y;
        // Band width 4 at zoom 1. The rod method and the free PointInSegmentBand must agree on
        // every case. For the diagonal, 4 / sqrt(2) = 2.83 rounds to 3 per axis, so the band spans
        // x - y from -6 to 6. (55, 50) gives 5 and lies inside; (57, 50) gives 7 and lies outside.
        EXPECT_EQ(rod.Zbadaj(c.p.x, c.p.y, 4, 1.0), c.hit)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " at " << c.p.x << "," << c.p.y;
        EXPECT_EQ(PointInSegmentBand(c.a, c.b, c.p.x, c.p.y, 4), c.hit);
    }
}

TEST(TOdcinek, BandWidthIsClampedNotWrapped)
{
    // The width is round(tolerance / zoom), kept between 1 and 255. A NaN zoom gives 1, and a zoom
    // of 0 reaches the upper limit.
    EXPECT_EQ(HitBandWidthFor(4, 1.0), 4);
    EXPECT_EQ(HitBandWidthFor(4, 8.0), 1);      // 0.5 -> 0 -> 1
    EXPECT_EQ(HitBandWidthFor(4, 100.0), 1);
    EXPECT_EQ(HitBandWidthFor(4, 0.001), 255);  // 4000 would wrap to 160 in 8 bits
    EXPECT_EQ(HitBandWidthFor(4, 0.0), 255);
    EXPECT_EQ(HitBandWidthFor(4, std::nan("")), 1);

    TOdcinek rod;
    rod.EndNode.X = 1000;
    // The rod runs from (0, 0) to (1000, 0) with the width capped at 255. A point 200 above the
    // middle is inside the band and one 300 above is outside.
    EXPECT_TRUE(rod.Zbadaj(500, 200, 4, 0.001));
    EXPECT_FALSE(rod.Zbadaj(500, 300, 4, 0.001));
}

TEST(TOdcinek, DirectionTriangle)
{
    TOdcinek rod;
    rod.StartNode.X = 0;
    rod.EndNode.X = 200;
    rod.MidX = 100;
    rod.MidY = 0;
    // s = round(3 * 1.5 * 2.3516) = 11, d = 200, k = 100 - 22 = 78, base at (78, 0).
    rod.UstalZwrot();
    EXPECT_EQ(rod.ArrowPoints[0], (IntPoint{-22, -11}));
    EXPECT_EQ(rod.ArrowPoints[1], (IntPoint{-22, 11}));
    // The tip is at the midpoint (100, 0) and the base at x = 78, with half-height 11. At x = 90
    // the half-height shrinks to 11 * 10 / 22 = 5, so (90, 8) misses, and x = 101 lies past the
    // tip. A zoom of 0 never hits.
    EXPECT_TRUE(rod.ZbadajBezWez(90, 0, 1.0));
    EXPECT_TRUE(rod.ZbadajBezWez(80, 0, 1.0));
    EXPECT_FALSE(rod.ZbadajBezWez(101, 0, 1.0));
    EXPECT_FALSE(rod.ZbadajBezWez(90, 8, 1.0));
    // At zoom 2 the offsets are halved: the triangle spans x 89 .. 100.
    EXPECT_TRUE(rod.ZbadajBezWez(92, 0, 2.0));
    EXPECT_FALSE(rod.ZbadajBezWez(85, 0, 2.0));
    EXPECT_FALSE(rod.ZbadajBezWez(90, 0, 0.0));

    // Coinciding nodes: d = 1, k = 1; the base lies on the end's x, a = pi/2.
    TOdcinek dot;
    dot.StartNode.X = dot.EndNode.X = 40;
    dot.StartNode.Y = dot.EndNode.Y = 60;
    dot.MidX = 40;
    dot.MidY = 60;
    dot.UstalZwrot();
    EXPECT_EQ(dot.ArrowPoints[0], (IntPoint{11, 0}));
    EXPECT_EQ(dot.ArrowPoints[1], (IntPoint{-11, 0}));
}

TEST(TOdcinek, PrzyciagajSnapsToTheLongerAxis)
{
    struct Case {
        IntPoint end;
        IntPoint snapped;
    };
    // Length 4.6 at 1:500 is 92 sheet units.
    const Case cases[] = {
        {{90, 10}, {92, 0}},
        {{-90, 10}, {-92, 0}},
        {{10, 90}, {0, 92}},
        {{-10, -90}, {0, -92}},
        {{50, 50}, {0, 92}},  // a tie goes vertical
    };
    // The start node stays at (0, 0). The end is moved onto whichever axis its offset is longer
    // along, keeping that offset's sign, at 92 units from the start. A tie, as for (50, 50), goes
    // vertical.
    for (const Case& c : cases) {
        TOdcinek rod;
        rod.Length = 4.6;
        rod.EndNode.X = c.end.x;
        rod.EndNode.Y = c.end.y;
        rod.Przyciagaj(500);
        EXPECT_EQ(rod.EndNode.Position(), c.snapped) << c.end.x << "," << c.end.y;
    }
    // The denominator no command sets stays 0: nothing moves.
    TOdcinek rod;
    rod.Length = 4.6;
    rod.EndNode.X = 90;
    rod.EndNode.Y = 10;
    // A zero or NaN scale leaves the end node where it was.
    rod.Przyciagaj(0.0);
    EXPECT_EQ(rod.EndNode.Position(), (IntPoint{90, 10}));
    rod.Przyciagaj(std::nan(""));
    EXPECT_EQ(rod.EndNode.Position(), (IntPoint{90, 10}));
}

TEST(TOdcinek, ProfileLines)
{
    TOdcinek rod;
    rod.StartNode.X = 10;
    rod.StartNode.Y = 100;
    rod.EndNode.X = 102;
    rod.EndNode.Y = 90;
    rod.PipeDiameter = 160;  // 5 * 160 / 100 = 8
    GGrafika profile;
    // Three lines are expected: a dashed centre line at the node Ys, then two solid lines shifted
    // by +8 and -8. All use the colour passed in and have a clear fill.
    rod.PrzepiszDoProfiluWod(profile, 100, 0x0000FF, 1);
    ASSERT_EQ(profile.Elements.size(), 3u);
    const double offsets[3] = {0, 8, -8};
    for (int i = 0; i < 3; ++i) {
        const GElement& e = profile.Elements[std::size_t(i)];
        EXPECT_EQ(e.Kind, ekLine);
        EXPECT_EQ(e.LineStyle, i == 0 ? lsDash : lsSolid);
        EXPECT_EQ(e.FillStyle, fsClear);
        EXPECT_EQ(e.LineColor, 0x0000FFu);
        ASSERT_EQ(e.Points.size(), 2u);
        EXPECT_EQ(e.Points[0].y, 100 + offsets[i]);
        EXPECT_EQ(e.Points[1].y, 90 + offsets[i]);
    }
    GGrafika flat;
    // With a second argument of 0 there are still three elements, but the offset line collapses
    // onto the centre line at y = 100.
    rod.PrzepiszDoProfiluWod(flat, 0.0, 0x0000FF, 1);
    ASSERT_EQ(flat.Elements.size(), 3u);
    EXPECT_EQ(flat.Elements[1].Points[0].y, 100.0);
}

TEST(IntRegions, PolygonFillRulesAndEllipse)
{
    // The same square walked twice: winding number 2 inside.
    const IntPoint twice[8] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Winding fill counts the doubled square as inside, while alternate fill cancels it to
    // outside. Counting only 4 points shows half-open cells: (0, 0) and (9, 9) are inside, (10, 5)
    // is not. Two points enclose nothing.
    EXPECT_TRUE(PointInPolygonRegion(twice, 8, 5, 5, PolygonFill::Winding));
    EXPECT_FALSE(PointInPolygonRegion(twice, 8, 5, 5, PolygonFill::Alternate));
    EXPECT_TRUE(PointInPolygonRegion(twice, 4, 0, 0, PolygonFill::Alternate));
    EXPECT_TRUE(PointInPolygonRegion(twice, 4, 9, 9, PolygonFill::Alternate));
    EXPECT_FALSE(PointInPolygonRegion(twice, 4, 10, 5, PolygonFill::Alternate));
    EXPECT_FALSE(PointInPolygonRegion(twice, 2, 5, 0, PolygonFill::Winding));

    // The ellipse is given by its bounding box. (2, 0) is inside the box from -3 to 3 and (3, 0)
    // is not. Swapped corners give the same ellipse. A box of zero width contains nothing.
    EXPECT_TRUE(PointInEllipseRegion(-3, -3, 3, 3, 2, 0));
    EXPECT_FALSE(PointInEllipseRegion(-3, -3, 3, 3, 3, 0));
    EXPECT_TRUE(PointInEllipseRegion(3, 3, -3, -3, -3, -1));
    EXPECT_FALSE(PointInEllipseRegion(0, 0, 0, 10, 0, 5));
    // Huge coordinates neither overflow nor wrap.
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    const IntPoint huge[3] = {{-big, -big}, {big, -big}, {0, big}};
    EXPECT_TRUE(PointInPolygonRegion(huge, 3, 0, 0, PolygonFill::Winding));
    // Corners beyond the 32-bit range (a band around a segment at its edge).
    const std::int64_t beyond = std::int64_t(big) + 10;
    const WideIntPoint wide[4] = {{-beyond, -beyond}, {beyond, -beyond}, {beyond, beyond}, {-beyond, beyond}};
    // The square's corners lie 10 beyond the int32 range on each side. The point (INT32_MAX,
    // -INT32_MAX) still tests inside, so the wide-point overload neither truncates nor wraps.
    EXPECT_TRUE(PointInPolygonRegion(wide, 4, big, -big, PolygonFill::Alternate));

    // The disc inscribed in the square of half-size 3 around (0, 0): the cells
    // whose centres lie within radius 3.
    EXPECT_TRUE(PointInDiscRegion(0, 0, 3, 2, 1));
    EXPECT_FALSE(PointInDiscRegion(0, 0, 3, 2, 2));
    EXPECT_TRUE(PointInDiscRegion(0, 0, 3, -3, -1));
    EXPECT_FALSE(PointInDiscRegion(0, 0, 3, 3, 0));
    EXPECT_FALSE(PointInDiscRegion(5, 5, 0, 5, 5));
}
