/*
 * Tests for GGrafika, the drawing that holds a list of elements, each with a kind, a state, a
 * group, points and cached Bounds. Each test builds elements with Make, wraps them with With, runs
 * one drawing operation and checks the points, stored centres, radii, angles and bounds it leaves
 * behind. The operations are extents, selection box, shifting, turning, scaling, moving and
 * cropping. They pick their elements by state, by group or by a list of places. The listed-steps
 * test checks that the place-list overloads match the whole-list calls once one UpdateAllBounds
 * pass makes up the skipped bounds.
 */
#include "drawing/GGrafika.h"

#include "FakeTextMeasurer.h"
#include "drawing/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

DPunkt P(double x, double y) { return DPunkt{x, y}; }

// Builds one element, sets its points and calls UpdateBounds last, so its Bounds match its points.
// Tests that need stale bounds overwrite Bounds afterwards.
GElement Make(int kind, std::vector<DPunkt> pts, int state = esNormal, int group = 0)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.State = state;
    e.GroupId = group;
    e.Points = std::move(pts);
    e.UpdateBounds();
    return e;
}

// Only Elements is set; the extents, the selection box and Centre keep their defaults until a
// method computes them.
GGrafika With(std::vector<GElement> elements)
{
    GGrafika g;
    g.Elements = std::move(elements);
    return g;
}

} // namespace

TEST(GGrafikaInicjuj, EmptiesListsAndExtentsButKeepsSelectionAndCentre)
{
    GGrafika g = With({Make(ekLine, {P(1, 2), P(30, 40)})});
    g.Imported.push_back(Make(ekLine, {P(0, 0), P(1, 1)}));
    // Only the element counts toward the extents: Min.x 1 and Max.x 30 give Centre.x 15.5. If
    // Imported's (0,0) counted, the centre would be 15.
    g.UstalMinMax();
    g.SelectionMin = P(5, 6);
    g.Inicjuj();
    EXPECT_TRUE(g.Elements.empty());
    EXPECT_TRUE(g.Imported.empty());
    EXPECT_EQ(g.Width, 0);
    EXPECT_EQ(g.Height, 0);
    EXPECT_EQ(g.Min.x, 0.0);
    EXPECT_EQ(g.Max.y, 0.0);
    EXPECT_EQ(g.SelectionMin.x, 5.0);
    EXPECT_EQ(g.Centre.x, 15.5);
}

TEST(GGrafikaUstalMinMax, PointRangesByKindAndTheZeroStartOfTheMaximum)
{
    // A rounded rectangle's point 2 is a size and stays out of the extents.
    GGrafika rr = With({Make(ekRoundRect, {P(10, 20), P(30, 50), P(9000, 9000)})});
    // Centre is the midpoint of the extents: (10+30)/2 = 20 and (20+50)/2 = 35.
    rr.UstalMinMax();
    EXPECT_EQ(rr.Min.x, 10.0);
    EXPECT_EQ(rr.Min.y, 20.0);
    EXPECT_EQ(rr.Max.x, 30.0);
    EXPECT_EQ(rr.Max.y, 50.0);
    EXPECT_EQ(rr.Centre.x, 20.0);
    EXPECT_EQ(rr.Centre.y, 35.0);

    // Texts use their four box corners only; other kinds every point.
    GGrafika tx = With({Make(ekText, {P(1, 1), P(1, 3), P(4, 3), P(4, 1), P(500, 500)}),
                        Make(ekPolyline, {P(2, 2), P(7.5, 8.5), P(6, 2)})});
    tx.UstalMinMax();
    // Width is Max.x rounded, not the span: 7.5 − 1 = 6.5 would round to 6, not 8.
    EXPECT_EQ(tx.Max.x, 7.5);
    EXPECT_EQ(tx.Max.y, 8.5);
    EXPECT_EQ(tx.Width, 8);  // 7.5 to even
    EXPECT_EQ(tx.Height, 8); // 8.5 to even

    // Entirely negative: the maximum stays 0.
    GGrafika neg = With({Make(ekLine, {P(-50, -5), P(-10, -1)})});
    // Max starts at 0 and only grows, so points that are all negative lift only the minimum.
    neg.UstalMinMax();
    EXPECT_EQ(neg.Min.x, -50.0);
    EXPECT_EQ(neg.Max.x, 0.0);
    EXPECT_EQ(neg.Max.y, 0.0);

    // A non-finite point never spreads into the extents.
    GGrafika bad = With({Make(ekPolyline, {P(5, 6), P(std::numeric_limits<double>::infinity(), 1),
                                           P(7, std::numeric_limits<double>::quiet_NaN())})});
    // Only (5,6) is finite on both axes, so it alone sets both the minimum and the maximum.
    bad.UstalMinMax();
    EXPECT_EQ(bad.Max.x, 5.0);
    EXPECT_EQ(bad.Max.y, 6.0);
    EXPECT_EQ(bad.Min.x, 5.0);

    // Elements without points leave the minimum at its start value.
    GGrafika pointless = With({Make(ekLine, {})});
    // With no points the minimum keeps its start value of 1e9, and no width or centre can be read
    // from it.
    pointless.UstalMinMax();
    EXPECT_EQ(pointless.Min.x, 1000000000.0);

    // An empty drawing is left as it is.
    GGrafika empty;
    empty.Min = P(3, 4);
    empty.Width = 9;
    // An empty element list returns early, so even stale values such as Width 9 survive.
    empty.UstalMinMax();
    EXPECT_EQ(empty.Min.x, 3.0);
    EXPECT_EQ(empty.Width, 9);
}

TEST(GGrafikaUstalRozmZazn, OnlySelectedElementsCount)
{
    GGrafika g = With({Make(ekLine, {P(10, 10), P(20, 30)}, esSelected),
                       Make(ekLine, {P(-100, -100), P(900, 900)}, esHovered),
                       Make(ekText, {P(5, 12), P(5, 14), P(9, 14), P(9, 12), P(800, 800)},
                            esSelected)});
    // The hovered line is skipped, and the text's fifth point (800,800) is too. The text gives x
    // 5, the line gives y 10 and the maximum (20,30). Size is max minus min: 15 and 20.
    g.UstalRozmZazn();
    EXPECT_EQ(g.SelectionMin.x, 5.0);
    EXPECT_EQ(g.SelectionMin.y, 10.0);
    EXPECT_EQ(g.SelectionMax.x, 20.0);
    EXPECT_EQ(g.SelectionMax.y, 30.0);
    EXPECT_EQ(g.SelectionSize.x, 15.0);
    EXPECT_EQ(g.SelectionSize.y, 20.0);

    GGrafika none = With({Make(ekLine, {P(1, 1), P(2, 2)})});
    // With nothing selected both axes report −1000000000, so a negative size marks an empty
    // selection rather than zero.
    none.UstalRozmZazn();
    EXPECT_EQ(none.SelectionSize.x, -1000000000.0);
    EXPECT_EQ(none.SelectionSize.y, -1000000000.0);
}

TEST(GGrafikaObetnijMinimum, ShiftsOnlyPositiveMinima)
{
    struct Case {
        DPunkt min;
        DPunkt shift;
    };
    // Each axis is shifted by its minimum only when that minimum is positive. A negative or zero
    // minimum gives a shift of 0 on that axis.
    const Case cases[] = {
        {P(-20, 35), P(0, 35)},
        {P(10, 20), P(10, 20)},
        {P(7, -3), P(7, 0)},
        {P(-1, -1), P(0, 0)},
        {P(0, 0), P(0, 0)},
    };
    for (const Case& c : cases) {
        GGrafika g = With({Make(ekRoundRect, {P(100, 200), P(150, 260), P(8, 8)}),
                           Make(ekPolyline, {P(40, 50), P(60, 70), P(80, 90)})});
        // A stored Centre and Radii are set by hand to show that the shift moves the centre and
        // leaves the radii alone.
        g.Elements[1].Centre = P(1, 2);
        g.Elements[1].Radii = P(3, 4);
        g.Min = c.min;
        g.ObetnijMinimum();
        const GElement& rr = g.Elements[0];
        EXPECT_EQ(rr.Points[0].x, 100 - c.shift.x);
        EXPECT_EQ(rr.Points[1].y, 260 - c.shift.y);
        EXPECT_EQ(rr.Points[2].x, 8.0); // the corner size never moves
        // Bounds are recomputed from the shifted points through nearest().
        EXPECT_EQ(rr.Bounds.Left, nearest(100 - c.shift.x));
        const GElement& pl = g.Elements[1];
        EXPECT_EQ(pl.Points[2].x, 80 - c.shift.x);
        EXPECT_EQ(pl.Points[2].y, 90 - c.shift.y);
        EXPECT_EQ(pl.Bounds.Bottom, nearest(90 - c.shift.y));
        EXPECT_EQ(pl.Centre.x, 1.0 - c.shift.x); // the stored centre moves along
        EXPECT_EQ(pl.Centre.y, 2.0 - c.shift.y);
        EXPECT_EQ(pl.Radii.y, 4.0);
        EXPECT_EQ(g.Min.x, c.min.x); // the extents are the caller's business
    }
}

TEST(GGrafikaObetnij, SubtractsUnconditionally)
{
    GGrafika g = With({Make(ekLine, {P(10, 10), P(20, 20)})});
    // Offsets are subtracted as given, so a negative dx moves right: 10 − (−5) = 15, and 20 − 15 =
    // 5.
    g.Obetnij(-5, 15);
    EXPECT_EQ(g.Elements[0].Points[0].x, 15.0);
    EXPECT_EQ(g.Elements[0].Points[1].y, 5.0);
    // A NaN offset is refused and x stays at 15.
    g.Obetnij(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(g.Elements[0].Points[0].x, 15.0);
}

TEST(GGrafikaObroc, AnglesWrapAbove360AndTextOrientationBelow3600)
{
    struct Case {
        int rotate;
        int oldAngle;
        int newAngle;
        int oldOrientation;
        int newOrientation;
    };
    // Angle adds the turn and drops 360 only when the sum is above 360: 300+60 stays 360, while
    // 200+180 gives 20. Orientation is in tenths and wraps at 3600: 2700+900 gives 0.
    const Case cases[] = {
        {90, 300, 30, 3000, 300},
        {60, 300, 360, 0, 600},
        {0, 360, 360, 3599, 3599},
        {90, 0, 90, 2700, 0},
        {180, 200, 20, 1800, 0},
    };
    for (const Case& c : cases) {
        GGrafika g = With({Make(ekText, {P(0, 0), P(0, 10), P(20, 10), P(20, 0)}, esSelected)});
        g.Elements[0].Angle = c.oldAngle;
        g.Elements[0].Orientation = c.oldOrientation;
        // Escapement starts at 1234 so the test can see it replaced by the new Orientation.
        g.Elements[0].Escapement = 1234;
        g.Obroc(c.rotate, esSelected);
        EXPECT_EQ(g.Elements[0].Angle, c.newAngle) << c.rotate << " on " << c.oldAngle;
        EXPECT_EQ(g.Elements[0].Orientation, c.newOrientation);
        EXPECT_EQ(g.Elements[0].Escapement, c.newOrientation);
    }
}

TEST(GGrafikaObroc, TurnsTheElementsOfTheStateTogetherAboutTheirBox)
{
    GGrafika g = With({Make(ekLine, {P(0, 0), P(10, 0)}, esSelected),
                       Make(ekLine, {P(10, 20), P(10, 10)}, esSelected),
                       Make(ekLine, {P(0, 0), P(10, 0)}, esNormal)});
    g.Elements[0].Centre = P(5, 0);
    // The two selected lines turn together about the centre of their joint box, (5,10), with (x,y)
    // → (−y,x) relative to it. For example (0,0) is (−5,−10) from the centre, turns to (10,−5) and
    // lands at (15,5).
    g.Obroc(90, esSelected);
    // Box (0,0)-(10,20), centre (5, 10); a quarter turn counter-clockwise.
    const GElement& a = g.Elements[0];
    EXPECT_NEAR(a.Points[0].x, 15.0, 1e-9);
    EXPECT_NEAR(a.Points[0].y, 5.0, 1e-9);
    EXPECT_NEAR(a.Points[1].x, 15.0, 1e-9);
    EXPECT_NEAR(a.Points[1].y, 15.0, 1e-9);
    EXPECT_EQ(a.Bounds, (ElementBounds{15, 5, 15, 15}));
    // The stored centre turns along: the midpoint of the turned line.
    EXPECT_NEAR(a.Centre.x, 15.0, 1e-9);
    EXPECT_NEAR(a.Centre.y, 10.0, 1e-9);
    const GElement& b = g.Elements[1];
    EXPECT_NEAR(b.Points[0].x, -5.0, 1e-9);
    EXPECT_NEAR(b.Points[0].y, 15.0, 1e-9);
    // The esNormal element keeps its points and its Angle.
    EXPECT_EQ(g.Elements[2].Points[1].x, 10.0);
    EXPECT_EQ(g.Elements[2].Angle, 0);
}

TEST(GGrafikaPowiekszStan, ScalesAboutTheOriginWithTextHeightsAndRadii)
{
    // The arc's second point has a negative x, so its Bounds get a negative Left after scaling.
    GGrafika g = With({Make(ekArc, {P(10, 20), P(-5, 7.5)}, esSelected),
                       Make(ekLine, {P(10, 20), P(30, 40)}, esNormal),
                       Make(ekEllipse, {P(1, 2), P(3, 4)}, esSelected)});
    g.Elements[2].Radii = P(30, 170);
    GElement& a = g.Elements[0];
    a.TextHeightReal = 3.25;
    a.TextHeight = 3;
    a.Radii = P(30, 170);
    a.Centre = P(4, 6);
    a.ArcRadius = 12.0;
    a.FontWidth = 7;
    // Every coordinate is multiplied about the origin: (10,20) becomes (20,40) and (−5,7.5)
    // becomes (−10,15). That gives Bounds Left −10, Top 15, Right 20, Bottom 40.
    g.PowiekszStan(esSelected, 2.0);
    EXPECT_EQ(a.Points[0].x, 20.0);
    EXPECT_EQ(a.Points[1].y, 15.0);
    EXPECT_EQ(a.TextHeightReal, 6.5);
    EXPECT_EQ(a.TextHeight, 6); // 6.5 to even
    // An arc's Radii are its angles, which stay; its radius grows.
    EXPECT_EQ(a.Radii.x, 30.0);
    EXPECT_EQ(a.Radii.y, 170.0);
    EXPECT_EQ(a.Centre.x, 8.0);
    EXPECT_EQ(a.ArcRadius, 24.0);
    // An ellipse's half axes grow.
    EXPECT_EQ(g.Elements[2].Radii.x, 60.0);
    EXPECT_EQ(g.Elements[2].Radii.y, 340.0);
    EXPECT_EQ(a.FontWidth, 7);
    EXPECT_EQ(a.Bounds, (ElementBounds{-10, 15, 20, 40}));
    // The esNormal line is not scaled.
    EXPECT_EQ(g.Elements[1].Points[1].x, 30.0);

    // An infinite factor is refused and the points keep their last values.
    g.PowiekszStan(esSelected, std::numeric_limits<double>::infinity());
    EXPECT_EQ(a.Points[0].x, 20.0);
}

TEST(GGrafikaGroups, GroupNumbersCompareAtFullWidth)
{
    // 256 and 0 share their low byte; only the real group is touched.
    GGrafika g = With({Make(ekLine, {P(10, 10), P(20, 20)}, esNormal, 256),
                       Make(ekLine, {P(10, 10), P(20, 20)}, esNormal, 0),
                       Make(ekLine, {P(10, 10), P(20, 20)}, esNormal, 70000)});
    // Powieksz scales only group 0: the 256 element stays at 20 while group 0 goes from 20 to 60.
    g.Powieksz(0, 3.0);
    EXPECT_EQ(g.Elements[0].Points[1].x, 20.0);
    EXPECT_EQ(g.Elements[1].Points[1].x, 60.0);
    // Przesun moves only group 256 (10 becomes 15); group 0 keeps the 30 that the scaling gave it.
    g.Przesun(256, 5, -5);
    EXPECT_EQ(g.Elements[0].Points[0].x, 15.0);
    EXPECT_EQ(g.Elements[1].Points[0].x, 30.0);
    // A group number above 65535 is matched in full as well.
    g.Przesun(70000, 1, 1);
    EXPECT_EQ(g.Elements[2].Points[0].x, 11.0);
    EXPECT_EQ(g.Elements[0].Points[0].x, 15.0);
}

TEST(GGrafikaPrzesun, MovesPositionsAndTheCentreButNotTheCornerSize)
{
    GGrafika g = With({Make(ekRoundRect, {P(0, 0), P(10, 10), P(3, 3)}, esNormal, 4),
                       Make(ekLine, {P(0, 0), P(1, 1)}, esNormal, 5)});
    g.Elements[0].Centre = P(5, 5);
    g.Elements[1].Bounds = ElementBounds{9, 9, 9, 9}; // stale, recomputed by the move
    // Group 4's positions and stored centre move by (100,50); the third point, the corner size,
    // stays at 3.
    g.Przesun(4, 100, 50);
    const GElement& rr = g.Elements[0];
    EXPECT_EQ(rr.Points[0].x, 100.0);
    EXPECT_EQ(rr.Points[1].y, 60.0);
    EXPECT_EQ(rr.Points[2].x, 3.0);
    EXPECT_EQ(rr.Centre.x, 105.0);
    EXPECT_EQ(rr.Centre.y, 55.0);
    EXPECT_EQ(rr.Bounds, (ElementBounds{100, 50, 100, 50}));
    // The line in group 5 does not move, yet its stale bounds are recomputed, so the move
    // refreshes bounds across the whole list.
    EXPECT_EQ(g.Elements[1].Bounds, (ElementBounds{0, 0, 1, 1}));
}

TEST(GGrafikaPrzesunStan, MovesEveryPointOfTheStateAndRecomputesAllBounds)
{
    GGrafika g = With({Make(ekRoundRect, {P(0, 0), P(10, 10), P(3, 3)}, esSelected),
                       Make(ekLine, {P(0, 0), P(1, 1)}, esNormal)});
    g.Elements[1].Bounds = ElementBounds{9, 9, 9, 9};
    // Unlike Przesun, PrzesunStan also shifts the round rectangle's corner size: 3 + 2.5 = 5.5.
    g.PrzesunStan(esSelected, 2.5, -1);
    EXPECT_EQ(g.Elements[0].Points[2].x, 5.5); // all points, the corner size too
    EXPECT_EQ(g.Elements[0].Points[1].y, 9.0);
    EXPECT_EQ(g.Elements[1].Points[1].x, 1.0);
    EXPECT_EQ(g.Elements[1].Bounds, (ElementBounds{0, 0, 1, 1}));
    // A NaN offset is refused; point 1 stays at 10 + 2.5 = 12.5.
    g.PrzesunStan(esSelected, std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(g.Elements[0].Points[1].x, 12.5);
}

TEST(GGrafikaListedSteps, GiveTheDrawingTheWholeListStepsGive)
{
    // A tool takes the places of the selection (or of a copy group) once and
    // steps over those; one bounds pass at the end makes up for the others'
    // bounds, which the whole-list moves recompute. Element 3 has stale
    // bounds, element 4 is a selected text, element 5 a selected one of a group.
    auto drawing = [] {
        // Element 2 and element 5 are both selected and in group 7, so a step can move them twice.
        // The lists must reproduce that.
        GGrafika g = With({Make(ekLine, {P(0, 0), P(10, 5)}, esSelected),
                           Make(ekRoundRect, {P(20, 20), P(40, 30), P(3, 3)}, esNormal, 7),
                           Make(ekPolyline, {P(-5, 8), P(6, -2), P(9, 9)}, esSelected, 7),
                           Make(ekLine, {P(100, 100), P(101, 101)}),
                           Make(ekText, {P(50, 60), P(50, 70), P(80, 70), P(80, 60), P(999, 999)}, esSelected),
                           Make(ekArc, {P(1, 1), P(2, 3), P(4, 1)}, esSelected, 7)});
        g.Elements[3].Bounds = ElementBounds{9, 9, 9, 9};
        g.Elements[4].Orientation = 3500;
        return g;
    };
    // The places of the esSelected elements in drawing(): 0, 2, 4 and 5.
    const std::vector<std::uint32_t> selected = {0, 2, 4, 5};
    const std::vector<std::uint32_t> group = {1, 2, 5, 77}; // a place past the end is passed over
    GGrafika whole = drawing(), listed = drawing();
    whole.UstalRozmZazn();
    listed.UstalRozmZazn(selected);
    EXPECT_EQ(listed.SelectionMin.x, whole.SelectionMin.x);
    EXPECT_EQ(listed.SelectionSize.y, whole.SelectionSize.y);
    // Three rounds of all four steps. The text's Orientation of 3500 makes the turns of 359 cross
    // the 3600 wrap.
    for (int k = 0; k < 3; ++k) {
        whole.PrzesunStan(esSelected, 2.5, -1.25);
        listed.PrzesunStan(esSelected, 2.5, -1.25, selected);
        whole.PowiekszStan(esSelected, 1.005);
        listed.PowiekszStan(esSelected, 1.005, selected);
        whole.Obroc(359, esSelected);
        listed.Obroc(359, esSelected, selected);
        whole.Przesun(7, -3.5, 4);
        listed.Przesun(7, -3.5, 4, group);
    }
    // The changed ones have their bounds at every step, the others at the end.
    for (const std::size_t i : {0, 1, 2, 4, 5})
        EXPECT_EQ(listed.Elements[i].Bounds, whole.Elements[i].Bounds) << i;
    // Element 3 is in no list and not selected, so the listed calls leave its stale bounds until
    // UpdateAllBounds.
    EXPECT_EQ(listed.Elements[3].Bounds, (ElementBounds{9, 9, 9, 9}));
    // One bounds pass over the whole list brings the listed drawing level with the whole-list one.
    listed.UpdateAllBounds();
    whole.UstalRozmZazn();
    listed.UstalRozmZazn(selected);
    for (std::size_t i = 0; i < whole.Elements.size(); ++i) {
        SCOPED_TRACE(i);
        const GElement& a = whole.Elements[i];
        const GElement& b = listed.Elements[i];
        EXPECT_TRUE(a.Points == b.Points);
        EXPECT_EQ(a.Bounds, b.Bounds);
        EXPECT_EQ(a.Angle, b.Angle);
        EXPECT_EQ(a.Orientation, b.Orientation);
        EXPECT_EQ(a.Radii.x, b.Radii.x);
        EXPECT_EQ(a.TextHeight, b.TextHeight);
    }
    EXPECT_EQ(listed.SelectionMin.x, whole.SelectionMin.x);
    EXPECT_EQ(listed.SelectionMax.y, whole.SelectionMax.y);
}

TEST(GGrafikaWytnij, KeepsOnlyElementsStrictlyInsideShiftedToTheCorner)
{
    struct Case {
        std::vector<DPunkt> pts;
        bool kept;
    };
    // Crop rectangle (100, 200) - (300, 400).
    const Case cases[] = {
        {{P(150, 250), P(250, 350)}, true},
        {{P(101, 201), P(299, 399)}, true},
        {{P(100, 250), P(250, 350)}, false}, // touches the left edge
        {{P(150, 250), P(300, 350)}, false}, // touches the right edge
        {{P(150, 200), P(250, 350)}, false}, // touches the top
        {{P(150, 250), P(250, 400)}, false}, // touches the bottom
        {{P(50, 250), P(250, 350)}, false},  // reaches outside
    };
    for (const Case& c : cases) {
        GGrafika g = With({Make(ekLine, c.pts, esSelected)});
        // InProgress is set so the test can check that the crop clears it on the kept copy.
        g.Elements[0].InProgress = 1;
        // The crop rectangle is given as x1, y1, x2, y2. Kept points are shifted by (−100,−200).
        g.Wytnij(100, 200, 300, 400);
        ASSERT_EQ(g.Elements.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            const GElement& e = g.Elements[0];
            EXPECT_EQ(e.Points[0].x, c.pts[0].x - 100);
            EXPECT_EQ(e.Points[1].y, c.pts[1].y - 200);
            EXPECT_EQ(e.State, esNormal);
            EXPECT_EQ(e.InProgress, 0);
        }
    }
}

TEST(GGrafikaWytnij, CopiesGetBoundsOverAllPointsAndCentresKeptWhereStored)
{
    // The corner size (4,4) lies outside the crop, yet the round rectangle is kept. In the copy
    // the size is shifted like a position, which gives Left −96 and Top −196.
    GElement rr = Make(ekRoundRect, {P(110, 210), P(130, 230), P(4, 4)});
    GElement arc = Make(ekArc, {P(120, 250), P(130, 260), P(140, 250)});
    arc.Centre = P(130, 250);
    arc.Radii = P(0, 180);
    GElement joint = Make(ekRodJoint, {P(150, 300), P(160, 310)});
    joint.Centre = P(155, 290);
    GElement poly = Make(ekPolygon, {P(200, 300), P(220, 300), P(210, 330)});
    // A stored centre of (0,0) is set on the polygon to show that the copy replaces it.
    poly.Centre = P(0, 0);
    GGrafika g = With({rr, arc, joint, poly});
    g.Imported.push_back(Make(ekLine, {P(0, 0), P(1, 1)}));
    g.Wytnij(100, 200, 300, 400);
    ASSERT_EQ(g.Elements.size(), 4u);
    // Whatever the kind, the copy's bounds span all of its points.
    EXPECT_EQ(g.Elements[0].Bounds, (ElementBounds{-96, -196, 30, 30}));
    EXPECT_EQ(g.Elements[0].Kind, ekRoundRect);
    // Arcs and rod joints keep their stored centre, shifted with the points.
    EXPECT_EQ(g.Elements[1].Centre.x, 30.0);
    EXPECT_EQ(g.Elements[1].Centre.y, 50.0);
    EXPECT_EQ(g.Elements[1].Radii.y, 180.0);
    EXPECT_EQ(g.Elements[2].Centre.x, 55.0);
    EXPECT_EQ(g.Elements[2].Centre.y, 90.0);
    // Other kinds get the mean of their points.
    EXPECT_DOUBLE_EQ(g.Elements[3].Centre.x, 110.0);
    EXPECT_DOUBLE_EQ(g.Elements[3].Centre.y, 110.0);
    // The drawing's own staging list is not touched.
    EXPECT_EQ(g.Imported.size(), 1u);
}

TEST(GGrafikaWytnij, NothingInsideEmptiesTheDrawing)
{
    GGrafika g = With({Make(ekLine, {P(0, 0), P(10, 10)}), Make(ekLine, {P(5, 5), P(6, 6)})});
    g.UstalMinMax();
    g.Wytnij(100, 100, 200, 200);
    EXPECT_TRUE(g.Elements.empty());
    // The crop empties Elements but leaves Max at the 10 that UstalMinMax gave.
    EXPECT_EQ(g.Max.x, 10.0); // extents are recomputed by the caller
}

TEST(GGrafika, CopiesAreIndependent)
{
    GGrafika g = With({Make(ekLine, {P(0, 0), P(10, 10)})});
    GGrafika undo;
    // Imported gets the element by assignment, so moving g's esNormal element afterwards leaves
    // the copy's point at 0.
    undo.Imported = g.Elements;
    g.PrzesunStan(esNormal, 5, 5);
    EXPECT_EQ(undo.Imported[0].Points[0].x, 0.0);
}
