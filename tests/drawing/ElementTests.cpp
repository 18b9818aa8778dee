/*
 * These tests check GElement's Reset and CopyFrom against a fully populated element, UpdateBounds
 * and UpdateCentre for each kind, and how the vertex and midpoint handle caches are built. They
 * also check the corners of a text box, measured through the fake measurer that ScopedFakeMeasurer
 * installs, and the points and angles of a labelled rectangle. Make resets an element and then
 * sets only its kind and points, so each test calls the very update it checks. Populated gives
 * every field a non-default value, which makes any field that Reset or CopyFrom keeps or skips
 * show up.
 */
#include "drawing/GElement.h"

#include "FakeTextMeasurer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

DPunkt P(double x, double y) { return DPunkt{x, y}; }

// Bounds, centre and handles are left at their reset values here, so that each test runs the
// update it is checking.
GElement Make(int kind, std::vector<DPunkt> pts)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.Points = std::move(pts);
    return e;
}

// A fully populated element, every field different from its reset value.
GElement Populated()
{
    GElement s;
    s.InProgress = 1;
    s.Kind = ekPolygon;
    s.GroupId = 70000;
    s.State = esSelected;
    s.LineWidth = 3;
    s.LineColor = 0x123456;
    s.LineStyle = lsDashDot;
    s.DashPattern = {3.0f, 1.0f};
    s.DashOffset = 2.5;
    s.CustomDashPattern = {7.0f};
    s.CustomDashOffset = 4.0;
    s.FillColor = 0x00FF00;
    s.FillStyle = fsCross;
    s.FillAux = 100;
    s.Angle = 45;
    s.Points = {P(1.5, 2.5), P(3, 4), P(5, -6)};
    s.VertexHandles = {P(9, 9)};
    s.MidpointHandles = {P(8, 8)};
    s.Centre = P(11, 12);
    s.Radii = P(13, 14);
    s.Bounds = ElementBounds{1, 2, 3, 4};
    s.TextMode = 2;
    s.Escapement = 900;
    s.Orientation = 900;
    s.TextHeightReal = 47.03;
    s.TextHeight = 47;
    s.FontWidth = 5;
    s.FontWeight = 800;
    s.Underline = 1;
    s.StrikeOut = 1;
    s.Italic = 1;
    s.CharSet = 238;
    s.FontName = "Courier";
    s.Text = QString::fromUtf8("żółw");
    s.LayerName = "WARSTWA";
    s.ArcRadius = 99.5;
    return s;
}

} // namespace

TEST(GElementReset, NewElementIsAllZeroAndResetSetsDefaultsKeepingImportedData)
{
    // A default-constructed element holds zeros and an empty font name, not Reset's defaults, so
    // Reset must be called before the element is used.
    GElement fresh;
    EXPECT_EQ(fresh.LineWidth, 0);
    EXPECT_EQ(fresh.FontWeight, 0);
    EXPECT_EQ(fresh.FillColor, 0u);
    EXPECT_TRUE(fresh.FontName.isEmpty());
    EXPECT_EQ(fresh.TextHeightReal, 0.0);

    GElement e = Populated();
    // Reset sets the drawing defaults: width 1, white fill, text mode 1, height 2, weight 100 and
    // the font "Arial Narrow".
    e.Reset();
    EXPECT_EQ(e.InProgress, 0);
    EXPECT_EQ(e.Kind, 0);
    EXPECT_EQ(e.GroupId, 0);
    EXPECT_EQ(e.State, 0);
    EXPECT_EQ(e.LineWidth, 1);
    EXPECT_EQ(e.LineColor, 0u);
    EXPECT_EQ(e.LineStyle, lsSolid);
    EXPECT_EQ(e.FillColor, 0xFFFFFFu);
    EXPECT_EQ(e.FillStyle, fsSolid);
    EXPECT_EQ(e.Angle, 0);
    EXPECT_TRUE(e.Points.empty());
    EXPECT_EQ(e.Centre.x, 0.0);
    EXPECT_EQ(e.Radii.y, 0.0);
    EXPECT_EQ(e.Bounds, ElementBounds{});
    EXPECT_EQ(e.TextMode, 1);
    EXPECT_EQ(e.Escapement, 0);
    EXPECT_EQ(e.Orientation, 0);
    // The real and the whole text height are both reset to 2, so the two agree.
    EXPECT_EQ(e.TextHeightReal, 2.0);
    EXPECT_EQ(e.TextHeight, 2);
    EXPECT_EQ(e.FontWidth, 0);
    EXPECT_EQ(e.FontWeight, 100);
    EXPECT_EQ(e.Underline + e.StrikeOut + e.Italic + e.CharSet, 0);
    EXPECT_EQ(e.FontName, "Arial Narrow");
    EXPECT_TRUE(e.Text.isEmpty());
    EXPECT_EQ(e.ArcRadius, 0.0);
    // Kept: dash data, FillAux, layer name and the handle caches.
    EXPECT_EQ(e.DashPattern, (std::vector<float>{3.0f, 1.0f}));
    EXPECT_EQ(e.DashOffset, 2.5);
    EXPECT_EQ(e.CustomDashPattern, std::vector<float>{7.0f});
    EXPECT_EQ(e.CustomDashOffset, 4.0);
    EXPECT_EQ(e.FillAux, 100);
    EXPECT_EQ(e.LayerName, "WARSTWA");
    EXPECT_EQ(e.VertexHandles.size(), 1u);
}

TEST(GElementCopyFrom, CopiesEveryAttributeButHandlesAndClearsInProgress)
{
    const GElement s = Populated();
    GElement t;
    t.Reset();
    t.InProgress = 1;
    t.Points = {P(0, 0), P(1, 1), P(2, 2), P(3, 3), P(4, 4)};
    // The target starts with five points and the source has three, which shows that CopyFrom
    // replaces the point list rather than copying into it.
    t.CopyFrom(s);

    // InProgress is cleared even though the source's InProgress is 1.
    EXPECT_EQ(t.InProgress, 0);
    EXPECT_EQ(t.Kind, s.Kind);
    EXPECT_EQ(t.GroupId, 70000);
    EXPECT_EQ(t.State, s.State);
    EXPECT_EQ(t.LineWidth, 3);
    EXPECT_EQ(t.LineColor, s.LineColor);
    EXPECT_EQ(t.LineStyle, s.LineStyle);
    EXPECT_EQ(t.DashPattern, s.DashPattern);
    EXPECT_EQ(t.DashOffset, s.DashOffset);
    EXPECT_EQ(t.CustomDashPattern, s.CustomDashPattern);
    EXPECT_EQ(t.CustomDashOffset, s.CustomDashOffset);
    EXPECT_EQ(t.FillColor, s.FillColor);
    EXPECT_EQ(t.FillStyle, s.FillStyle);
    EXPECT_EQ(t.FillAux, 100);
    EXPECT_EQ(t.Angle, 45);
    EXPECT_EQ(t.Centre.x, 11.0);
    EXPECT_EQ(t.Radii.y, 14.0);
    EXPECT_EQ(t.Bounds, s.Bounds);
    EXPECT_EQ(t.TextMode, 2);
    EXPECT_EQ(t.Escapement, 900);
    EXPECT_EQ(t.Orientation, 900);
    EXPECT_EQ(t.TextHeightReal, 47.03);
    EXPECT_EQ(t.TextHeight, 47);
    EXPECT_EQ(t.FontWidth, 5);
    EXPECT_EQ(t.FontWeight, 800);
    EXPECT_EQ(t.Underline, 1);
    EXPECT_EQ(t.StrikeOut, 1);
    EXPECT_EQ(t.Italic, 1);
    EXPECT_EQ(t.CharSet, 238);
    EXPECT_EQ(t.FontName, "Courier");
    EXPECT_EQ(t.Text, s.Text);
    EXPECT_EQ(t.LayerName, "WARSTWA");
    EXPECT_EQ(t.ArcRadius, 99.5);
    // The point array takes the source's count.
    ASSERT_EQ(t.Points.size(), 3u);
    EXPECT_EQ(t.Points[0].x, 1.5);
    EXPECT_EQ(t.Points[2].y, -6.0);
    // Handles are never copied.
    EXPECT_TRUE(t.VertexHandles.empty());
    EXPECT_TRUE(t.MidpointHandles.empty());
}

TEST(GElementCopyFrom, SourceWithoutPointsLeavesTargetPoints)
{
    GElement s = Populated();
    // A source with no points leaves the target's points in place, together with its handle
    // caches.
    s.Points.clear();
    GElement t;
    t.Points = {P(7, 8), P(9, 10)};
    t.VertexHandles = {P(1, 1)};
    t.CopyFrom(s);
    ASSERT_EQ(t.Points.size(), 2u);
    EXPECT_EQ(t.Points[1].x, 9.0);
    EXPECT_EQ(t.VertexHandles.size(), 1u); // kept, not copied
    EXPECT_EQ(t.Text, s.Text);

    // Copying onto itself only clears InProgress.
    GElement self = Populated();
    // Copying an element onto itself must neither lose its three points nor keep InProgress set.
    self.CopyFrom(self);
    EXPECT_EQ(self.InProgress, 0);
    EXPECT_EQ(self.Points.size(), 3u);
}

TEST(GElementBounds, UsesThePointsOfEachKind)
{
    struct Case {
        int kind;
        ElementBounds expected;
    };
    // Points: 0 and 1 a small box, 2 far right, 3 far down, 4 far up-left.
    const std::vector<DPunkt> pts = {P(10, 20), P(30, 40), P(500, 25), P(15, -300),
                                     P(-900, 800)};
    // Text uses points 0 to 3, so its x runs from 10 to 500 and its y from -300 to 40. Line and
    // RodJoint use points 0 and 1. Point, the round and pie shapes, LabelledRect and None use only
    // point 0. The other kinds use all five points.
    const Case cases[] = {
        {ekPolyline, {-900, -300, 500, 800}},  {ekRectangle, {-900, -300, 500, 800}},
        {ekEllipse, {-900, -300, 500, 800}},   {ekPolygon, {-900, -300, 500, 800}},
        {ekArc, {-900, -300, 500, 800}},       {ekDimension, {-900, -300, 500, 800}},
        {ekText, {10, -300, 500, 40}},         {ekLine, {10, 20, 30, 40}},
        {ekRodJoint, {10, 20, 30, 40}},        {ekPoint, {10, 20, 10, 20}},
        {ekRoundRect, {10, 20, 10, 20}},       {ekPie, {10, 20, 10, 20}},
        {ekChord, {10, 20, 10, 20}},           {ekLabelledRect, {10, 20, 10, 20}},
        {ekNone, {10, 20, 10, 20}},
    };
    for (const Case& c : cases) {
        GElement e = Make(c.kind, pts);
        e.UpdateBounds();
        EXPECT_EQ(e.Bounds, c.expected) << "kind " << c.kind;
    }
}

TEST(GElementBounds, RoundsHalvesToEvenAndLeavesPointlessElements)
{
    // The bounds are rounded half to even: 12.5 becomes 12, 13.5 becomes 14, -12.5 becomes -12 and
    // -13.5 becomes -14.
    GElement e = Make(ekLine, {P(12.5, 13.5), P(-12.5, -13.5)});
    e.UpdateBounds();
    EXPECT_EQ(e.Bounds, (ElementBounds{-12, -14, 12, 14}));

    GElement empty = Make(ekPolyline, {});
    // With no points, UpdateBounds leaves the stored bounds unchanged.
    empty.Bounds = ElementBounds{1, 2, 3, 4};
    empty.UpdateBounds();
    EXPECT_EQ(empty.Bounds, (ElementBounds{1, 2, 3, 4}));

    // A text or line with fewer points than its kind uses reads only what exists.
    GElement shortText = Make(ekText, {P(5, 6)});
    shortText.UpdateBounds();
    EXPECT_EQ(shortText.Bounds, (ElementBounds{5, 6, 5, 6}));
}

TEST(GElementCentre, MeanOfPointsOnlyFromTwoPoints)
{
    // With fewer than two points the centre is not touched, so the (1, 2) set above survives.
    GElement one = Make(ekPoint, {P(5, 5)});
    one.Centre = P(1, 2);
    one.UpdateCentre();
    EXPECT_EQ(one.Centre.x, 1.0);
    EXPECT_EQ(one.Centre.y, 2.0);

    // The centre is the mean of the points: x is (0 + 6 + 0) / 3 = 2 and y is (0 + 0 + 9) / 3 = 3.
    GElement tri = Make(ekPolygon, {P(0, 0), P(6, 0), P(0, 9)});
    tri.UpdateCentre();
    EXPECT_DOUBLE_EQ(tri.Centre.x, 2.0);
    EXPECT_DOUBLE_EQ(tri.Centre.y, 3.0);
}

namespace {

// The outline has 60 points 6 degrees apart, so points 15, 30 and 45 fall at 90, 180 and 270
// degrees.
GElement Ellipse60(double cx, double cy, double rx, double ry)
{
    GElement e = Make(ekEllipse, {});
    for (int k = 0; k < 60; ++k) {
        const double t = 6.0 * k * std::numbers::pi / 180.0;
        e.Points.push_back(P(cx + rx * std::cos(t), cy + ry * std::sin(t)));
    }
    return e;
}

// Point i is (10i, 100i), so a handle's x divided by 10 gives its point index.
std::vector<DPunkt> Seq(int n)
{
    std::vector<DPunkt> v;
    for (int i = 0; i < n; ++i)
        v.push_back(P(i * 10.0, i * 100.0));
    return v;
}

} // namespace

TEST(GElementHandles, VertexHandlesByKind)
{
    GElement ell = Ellipse60(100, 50, 40, 20);
    ell.BuildVertexHandles();
    // An ellipse has five handles: the centre, then points 0, 15, 30 and 45, which here give x
    // 140, y 70, x 60 and y 30.
    ASSERT_EQ(ell.VertexHandles.size(), 5u);
    EXPECT_NEAR(ell.VertexHandles[0].x, 100, 1e-9); // the centre, recomputed
    EXPECT_NEAR(ell.VertexHandles[0].y, 50, 1e-9);
    EXPECT_NEAR(ell.VertexHandles[1].x, 140, 1e-9); // 0 degrees
    EXPECT_NEAR(ell.VertexHandles[2].y, 70, 1e-9);  // 90
    EXPECT_NEAR(ell.VertexHandles[3].x, 60, 1e-9);  // 180
    EXPECT_NEAR(ell.VertexHandles[4].y, 30, 1e-9);  // 270
    // Building the handles also stores the recomputed centre in Centre.
    EXPECT_NEAR(ell.Centre.x, 100, 1e-9);

    // Arc middle handle: highest index x 0.5, halves to even.
    struct ArcCase {
        int points;
        int middle;
    };
    // The middle index is (n - 1) × 0.5 rounded half to even, so 6 points give 2.5 → 2, 8 give 3.5
    // → 4 and 2 give 0.5 → 0. With 1 point, all three handles are that same point.
    for (ArcCase c : {ArcCase{5, 2}, ArcCase{6, 2}, ArcCase{7, 3}, ArcCase{8, 4}, ArcCase{2, 0},
                      ArcCase{1, 0}}) {
        GElement arc = Make(ekArc, Seq(c.points));
        arc.BuildVertexHandles();
        ASSERT_EQ(arc.VertexHandles.size(), 3u);
        EXPECT_EQ(arc.VertexHandles[0].x, 0.0);
        EXPECT_EQ(arc.VertexHandles[1].x, c.middle * 10.0) << c.points << " points";
        EXPECT_EQ(arc.VertexHandles[2].x, (c.points - 1) * 10.0);
    }

    // These kinds get one vertex handle per point, and point 3 has y 300.
    for (int kind : {ekLine, ekPolyline, ekRectangle, ekPolygon, ekText}) {
        GElement e = Make(kind, Seq(4));
        e.BuildVertexHandles();
        ASSERT_EQ(e.VertexHandles.size(), 4u);
        EXPECT_EQ(e.VertexHandles[3].y, 300.0);
    }

    // Other kinds, and elements without points, keep what they had.
    for (int kind : {ekPoint, ekRoundRect, ekPie, ekChord, ekDimension, ekRodJoint}) {
        GElement e = Make(kind, Seq(4));
        e.VertexHandles = {P(-1, -1)};
        e.BuildVertexHandles();
        ASSERT_EQ(e.VertexHandles.size(), 1u);
        EXPECT_EQ(e.VertexHandles[0].x, -1.0);
    }
    GElement none = Make(ekLine, {});
    none.VertexHandles = {P(-1, -1)};
    none.BuildVertexHandles();
    EXPECT_EQ(none.VertexHandles.size(), 1u);
}

TEST(GElementHandles, ShortEllipseOutlineNeverReadsPastItsPoints)
{
    // With only 20 points, points 30 and 45 do not exist, so those handles take the last point,
    // 19, at x 190.
    GElement e = Make(ekEllipse, Seq(20));
    e.BuildVertexHandles();
    ASSERT_EQ(e.VertexHandles.size(), 5u);
    EXPECT_EQ(e.VertexHandles[2].x, 150.0); // point 15
    EXPECT_EQ(e.VertexHandles[3].x, 190.0); // point 30 missing: the last
    EXPECT_EQ(e.VertexHandles[4].x, 190.0);
}

TEST(GElementHandles, MidpointHandlesOfOpenAndClosedOutlines)
{
    const std::vector<DPunkt> sq = {P(0, 0), P(10, 0), P(10, 20), P(0, 20)};
    // An open polyline of four points has three midpoint handles; the last lies between (10, 20)
    // and (0, 20), at (5, 20).
    GElement line = Make(ekPolyline, sq);
    line.BuildMidpointHandles();
    ASSERT_EQ(line.MidpointHandles.size(), 3u);
    EXPECT_EQ(line.MidpointHandles[0].x, 5.0);
    EXPECT_EQ(line.MidpointHandles[2].y, 20.0);
    EXPECT_EQ(line.MidpointHandles[2].x, 5.0);

    for (int kind : {ekRectangle, ekPolygon}) {
        // Closed kinds also get the midpoint of the edge from (0, 20) back to (0, 0), which is (0,
        // 10).
        GElement closed = Make(kind, sq);
        closed.BuildMidpointHandles();
        ASSERT_EQ(closed.MidpointHandles.size(), 4u);
        EXPECT_EQ(closed.MidpointHandles[1].y, 10.0);
        EXPECT_EQ(closed.MidpointHandles[3].x, 0.0); // closing edge
        EXPECT_EQ(closed.MidpointHandles[3].y, 10.0);
    }

    // Arcs, ellipses and texts get no midpoint handles, so their cache is left as it was.
    for (int kind : {ekArc, ekEllipse, ekText}) {
        GElement other = Make(kind, sq);
        other.MidpointHandles = {P(7, 7)};
        other.BuildMidpointHandles();
        ASSERT_EQ(other.MidpointHandles.size(), 1u);
    }
}

TEST(GElementTextBox, TheWorkedExampleFromEitherCorner)
{
    // The fake measures each text as its character count times the height over 2, and the measurer
    // is set back to null when this object goes out of scope.
    ScopedFakeMeasurer m;
    GElement t = Make(ekText, {P(100, 200), P(0, 0), P(0, 0), P(0, 0)});
    t.Text = "abcde"; // 5 characters x 20 / 2 = 50 wide
    t.TextHeight = 20;
    t.Italic = 1;
    t.FontWeight = 800;
    t.Orientation = 450;
    // Starting from point 0 (100, 200), point 1 adds the height of 20 in y, point 3 adds the width
    // of 50 in x, and point 2 adds both. The orientation is passed to the measurer, yet the
    // expected box is not turned.
    t.SetTextBoxFromTopLeft();
    EXPECT_EQ(t.Points[1].x, 100.0);
    EXPECT_EQ(t.Points[1].y, 220.0);
    EXPECT_EQ(t.Points[2].x, 150.0);
    EXPECT_EQ(t.Points[2].y, 220.0);
    EXPECT_EQ(t.Points[3].x, 150.0);
    EXPECT_EQ(t.Points[3].y, 200.0);
    EXPECT_EQ(m.fake.lastText, "abcde");
    // The font is Reset's default, since Make resets the element.
    EXPECT_EQ(m.fake.lastFont, "Arial Narrow");
    EXPECT_EQ(m.fake.lastHeight, 20);
    EXPECT_TRUE(m.fake.lastItalic);
    EXPECT_EQ(m.fake.lastWeight, 800);
    EXPECT_EQ(m.fake.lastOrientation, 450);

    GElement b = Make(ekText, {P(0, 0), P(100, 220), P(0, 0), P(0, 0)});
    b.Text = "abcde";
    b.TextHeight = 20;
    // Starting from point 1 (100, 220), point 0 lies one height below it, at (100, 200).
    b.SetTextBoxFromBottomLeft();
    EXPECT_EQ(b.Points[0].x, 100.0);
    EXPECT_EQ(b.Points[0].y, 200.0);
    EXPECT_EQ(b.Points[2].x, 150.0);
    EXPECT_EQ(b.Points[2].y, 220.0);
    EXPECT_EQ(b.Points[3].x, 150.0);
    EXPECT_EQ(b.Points[3].y, 200.0);
}

TEST(GElementTextBox, MissingCornersAreAddedOrTheCallIsANoOp)
{
    ScopedFakeMeasurer m;
    // With no points the calls do nothing, and the measurer is never called.
    GElement none = Make(ekText, {});
    none.SetTextBoxFromTopLeft();
    none.SetTextBoxFromBottomLeft();
    EXPECT_TRUE(none.Points.empty());
    EXPECT_EQ(m.fake.calls, 0);

    GElement one = Make(ekText, {P(10, 10)});
    one.Text = "ab";
    one.TextHeight = 10;
    // This call needs point 1, which is missing, so it changes nothing; the top-left call then
    // adds the three missing corners, with width 2 × 10 / 2 = 10 and height 10.
    one.SetTextBoxFromBottomLeft(); // no point 1 to start from
    EXPECT_EQ(one.Points.size(), 1u);
    one.SetTextBoxFromTopLeft();
    ASSERT_EQ(one.Points.size(), 4u);
    EXPECT_EQ(one.Points[2].x, 20.0);
    EXPECT_EQ(one.Points[2].y, 20.0);
}

TEST(GElementLabelledRectangle, BuildsFiniteCornersWithoutAScale)
{
    GElement e = Make(ekLabelledRect, {});
    e.Centre = P(100, 100);
    e.Radii = P(40, 20);
    e.TextHeight = 10;
    // With no scale given there is no offset, so point 4 is point 0 moved by the text height
    // alone.
    e.BuildLabelledRectangle();
    ASSERT_EQ(e.Points.size(), 5u);
    EXPECT_EQ(e.Points[1].x, 140.0);
    EXPECT_EQ(e.Points[2].y, 80.0);
    EXPECT_EQ(e.Points[3].x, 100.0);
    EXPECT_EQ(e.Points[4].x, 110.0); // point 0 + text height, no scale offset
    EXPECT_EQ(e.Points[4].y, 100.0);
    // At angle 0 the orientation and the escapement are both 2700.
    EXPECT_EQ(e.Orientation, 2700);
    EXPECT_EQ(e.Escapement, 2700);

    GElement r = Make(ekLabelledRect, {});
    r.Centre = P(0, 0);
    r.Radii = P(10, 10);
    r.TextHeight = 4;
    r.Angle = 270;
    r.BuildLabelledRectangle(100.0); // offset 5
    EXPECT_EQ(r.Orientation, (2700 + 900) & 0xFFFF);
    // Point 4 = (10 - 5 - 4, -10 + 5) turned by 270 degrees about (0, 0).
    EXPECT_NEAR(r.Points[4].x, -5.0, 1e-9);
    EXPECT_NEAR(r.Points[4].y, -1.0, 1e-9);
    EXPECT_NEAR(r.Points[1].x, 0.0, 1e-9); // (10, 0) turned
    EXPECT_NEAR(r.Points[1].y, -10.0, 1e-9);
}
