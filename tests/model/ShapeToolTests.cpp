// The shape tools' steps: the points each press, move, release and double
// click leave, the Ctrl rule, the snap square, the finished elements and the
// line attributes they take.

#include "model/ShapeTools.h"

#include "drawing/Numbers.h"
#include "model/EditTools.h"
#include "model/ShiftState.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ShapeToolTest : public ::testing::Test {
protected:
    Document doc;
    ViewInput input;
    ShapeWork work;
    GGrafika drawing;

    void SetUp() override { doc.Section.Size = ViewSize::FromPixels(800, 400, doc.SheetUnitsPerPixel); }

    ViewPort port() const { return doc.SectionPort(); }

    // An event at the element position (x, y), its pixel where the view shows it.
    ToolPointer at(double x, double y, unsigned shift = ssLeft) const
    {
        ToolPointer p;
        const QPoint px = port().elementToPixel(x, y);
        p.px = px.x();
        p.py = px.y();
        p.shift = shift;
        p.pos.elemX = x;
        p.pos.elemY = y;
        p.pos.roundedElemX = nearest(x);
        p.pos.roundedElemY = nearest(y);
        return p;
    }

    void begin(int kind, LineAttributes a = {2, 1, 0x0000FF})
    {
        BeginShape(doc, &drawing, input, work, kind, a);
    }

    void finish(bool arc = false) { FinishShape(doc, drawing, true, arc ? &work : nullptr); }

    const PointList& points() const { return doc.Scratch.EditElement.Points; }
};

void ExpectPoint(const DPunkt& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

}  // namespace

TEST_F(ShapeToolTest, LineIsFinishedAtItsSecondPressWithExactlyThePressedPoints)
{
    begin(ekLine);
    EXPECT_EQ(PolyPress(doc, input, at(10.5, 20)), ShapeStep::Changed);
    EXPECT_EQ(doc.Scratch.EditElement.InProgress, 1);
    PolyHover(doc, input, at(80, 33, 0));
    EXPECT_EQ(PolyPress(doc, input, at(100, 40)), ShapeStep::Finished);
    finish();
    ASSERT_EQ(drawing.Elements.size(), 1u);
    const GElement& e = drawing.Elements[0];
    EXPECT_EQ(e.Kind, ekLine);
    ASSERT_EQ(e.Points.size(), 2u);
    ExpectPoint(e.Points[0], 10.5, 20);
    ExpectPoint(e.Points[1], 100, 40);
    EXPECT_EQ(e.GroupId, 0);
    EXPECT_EQ(e.InProgress, 0);
    EXPECT_EQ(e.LineWidth, 2);
    EXPECT_EQ(e.LineStyle, lsDash);
    EXPECT_EQ(e.LineColor, 0x0000FFu);
    EXPECT_EQ(e.Bounds, (ElementBounds{10, 20, 100, 40}));

    // The restart leaves the tool ready for the next line, without points.
    begin(ekLine);
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(input.ClickCount, 0);
}

TEST_F(ShapeToolTest, PolylineEndsWithTheDoubleClickAndDropsItsRepeatedPoints)
{
    // What Qt delivers for a double click: the first press, the second press
    // (with the double-click flag, acting in the section view), the double click.
    auto doubleClickAt = [&](double x, double y) {
        PolyPress(doc, input, at(x, y));
        PolyPress(doc, input, at(x, y, ssLeft | ssDouble));
        return PolyDoubleClick(doc);
    };
    begin(ekPolyline);
    PolyPress(doc, input, at(0, 0));
    PolyHover(doc, input, at(40, 10, 0));
    PolyPress(doc, input, at(50, 10));
    EXPECT_EQ(doubleClickAt(90, 60), ShapeStep::Finished);
    EXPECT_FALSE(doc.Scratch.PolyDrawingActive);
    ASSERT_EQ(points().size(), 3u);
    ExpectPoint(points()[2], 90, 60);
    finish();
    EXPECT_EQ(drawing.Elements[0].Points.size(), 3u);

    // One press, then a double click: two points.
    begin(ekPolygon);
    EXPECT_TRUE(doc.Scratch.PolyDrawingActive);
    EXPECT_EQ(doc.Scratch.EditElement.FillStyle, fsClear);
    PolyPress(doc, input, at(0, 0));
    doubleClickAt(30, 0);
    ASSERT_EQ(points().size(), 2u);
    ExpectPoint(points()[1], 30, 0);

    // Last two points apart (the cursor moved on): nothing is dropped.
    begin(ekPolyline);
    PolyPress(doc, input, at(0, 0));
    PolyPress(doc, input, at(10, 0));
    PolyHover(doc, input, at(20, 5, 0));
    PolyDoubleClick(doc);
    ASSERT_EQ(points().size(), 3u);
    ExpectPoint(points()[2], 20, 5);
    // A finished polyline takes no more points until the tool starts again.
    EXPECT_EQ(PolyPress(doc, input, at(1, 1)), ShapeStep::None);
}

TEST_F(ShapeToolTest, CtrlPressFollowsTheLongerSideOfTheLastSegment)
{
    struct Case {
        double rubberX, rubberY;  // the point following the cursor before the press
        double pressX, pressY;
        double wantX, wantY;
    };
    const Case cases[] = {
        {50, 10, 70, 33, 70, 0},   // wider than high: x from the press, y of the fixed point
        {10, 50, 33, 70, 0, 70},   // higher than wide: y from the press
        {20, 20, 35, 45, 0, 45},   // a tie goes vertical
        {-50, 10, -70, 5, -70, 0}, // to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubberX);
        begin(ekPolyline);
        PolyPress(doc, input, at(0, 0));
        PolyHover(doc, input, at(c.rubberX, c.rubberY, 0));
        PolyPress(doc, input, at(c.pressX, c.pressY, ssLeft | ssCtrl));
        ASSERT_EQ(points().size(), 3u);
        ExpectPoint(points()[1], c.wantX, c.wantY);
        ExpectPoint(points()[2], c.pressX, c.pressY);  // the new point at the press
    }
    // The first press with Ctrl has no segment before it: the point is the press.
    begin(ekLine);
    PolyPress(doc, input, at(12, 34, ssLeft | ssCtrl));
    ExpectPoint(points()[0], 12, 34);
}

TEST_F(ShapeToolTest, CtrlHoverLocksTheRubberPointToOneAxis)
{
    begin(ekPolyline);
    input.DownX = 100;
    input.DownY = 100;
    PolyPress(doc, input, at(0, 0));
    ToolPointer p = at(60, 15, ssCtrl);
    p.px = 150;  // 50 px right, 20 px down: horizontal
    p.py = 120;
    const ShapeMeasures m = PolyHover(doc, input, p);
    ExpectPoint(points()[1], 60, 0);
    EXPECT_TRUE(m.shown);
    EXPECT_DOUBLE_EQ(m.dx, 60);
    EXPECT_DOUBLE_EQ(m.dy, 0);
    p.px = 120;
    p.py = 150;  // vertical
    PolyHover(doc, input, p);
    ExpectPoint(points()[1], 0, 15);
}

TEST_F(ShapeToolTest, RectangleCornersRunFromTheFirstCornerAcrossAndBack)
{
    begin(ekRectangle);
    EXPECT_EQ(RectanglePress(doc, input, at(0, 0)), ShapeStep::Changed);
    EXPECT_EQ(RectangleRelease(doc, input, at(0, 0)), ShapeStep::None);  // the first press's release
    RectangleHover(doc, input, at(60, 30, 0));
    ExpectPoint(points()[1], 60, 0);
    RectanglePress(doc, input, at(100, 50));
    EXPECT_EQ(RectangleRelease(doc, input, at(100, 50)), ShapeStep::Finished);
    finish();
    const GElement& e = drawing.Elements[0];
    ASSERT_EQ(e.Points.size(), 4u);
    ExpectPoint(e.Points[0], 0, 0);
    ExpectPoint(e.Points[1], 100, 0);
    ExpectPoint(e.Points[2], 100, 50);
    ExpectPoint(e.Points[3], 0, 50);
    EXPECT_EQ(e.FillStyle, fsClear);
    EXPECT_EQ(e.Angle, 0);
    EXPECT_EQ(e.Kind, ekRectangle);
}

TEST_F(ShapeToolTest, EllipseHasSixtyPointsFromItsCentreAndHalfAxes)
{
    begin(ekEllipse);
    EllipsePress(doc, input, at(0, 0));
    EllipseHover(doc, input, at(-12, 7, 0));
    EXPECT_DOUBLE_EQ(doc.Scratch.EditElement.Radii.x, 12);  // half axes are distances
    EllipsePress(doc, input, at(30, 20));
    EXPECT_EQ(EllipseRelease(doc, input, at(30, 20), true), ShapeStep::Finished);
    finish();
    const GElement& e = drawing.Elements[0];
    ASSERT_EQ(e.Points.size(), 60u);
    EXPECT_DOUBLE_EQ(e.Radii.x, 30);
    EXPECT_DOUBLE_EQ(e.Radii.y, 20);
    ExpectPoint(e.Points[0], 30, 0);
    ExpectPoint(e.Points[15], 0, 20);
    ExpectPoint(e.Points[30], -30, 0);
    ExpectPoint(e.Points[45], 0, -20);
    EXPECT_EQ(e.FillStyle, fsClear);
}

TEST_F(ShapeToolTest, SnapPointAppliesInTheHalfOpenSquareOfFivePixels)
{
    doc.Settings.SnapEnabled = true;
    input.SnapPoint = DPunkt{123.25, 45.5};
    struct Case {
        int dx, dy;  // snap pixel relative to the press
        bool snaps;
    };
    const Case cases[] = {{-5, -5, true}, {4, 4, true}, {5, 0, false}, {0, 5, false}, {-6, 0, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        begin(ekLine);
        const ToolPointer p = at(300, 200);
        input.SnapPixelX = p.px + c.dx;
        input.SnapPixelY = p.py + c.dy;
        PolyPress(doc, input, p);
        if (c.snaps)
            ExpectPoint(points()[0], 123.25, 45.5);
        else
            ExpectPoint(points()[0], 300, 200);
    }
    // Off, the snap point never applies.
    doc.Settings.SnapEnabled = false;
    begin(ekLine);
    const ToolPointer p = at(300, 200);
    input.SnapPixelX = p.px;
    input.SnapPixelY = p.py;
    PolyPress(doc, input, p);
    ExpectPoint(points()[0], 300, 200);
}

TEST_F(ShapeToolTest, SnappedRubberPointAndRectangleCorner)
{
    doc.Settings.SnapEnabled = true;
    input.SnapPoint = DPunkt{77, 88};
    begin(ekRectangle);
    RectanglePress(doc, input, at(0, 0));
    ToolPointer p = at(75, 86, 0);
    input.SnapPixelX = p.px;
    input.SnapPixelY = p.py;
    const ShapeMeasures m = RectangleHover(doc, input, p);
    EXPECT_DOUBLE_EQ(m.dx, 75);  // the measures are the cursor's
    ExpectPoint(points()[2], 77, 88);
    RectanglePress(doc, input, p);
    RectangleRelease(doc, input, p);
    ExpectPoint(points()[2], 77, 88);
    ExpectPoint(points()[1], 77, 0);
}

TEST_F(ShapeToolTest, ArcEndsAreExactlyThePickedPointsWhicheverWayTheOutlineRuns)
{
    struct Case {
        double ax, ay, bx, by, cx, cy;
    };
    // Counter-clockwise from C to A (the outline starts at C), and the other way.
    const Case cases[] = {{0.4, 0.3, 10, 10, 20, 0}, {20, 0, 10, -10, 0.2, -0.4}, {0, 0, 50, 50, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ax);
        begin(ekArc);
        EXPECT_EQ(ArcPress(doc, input, work, at(c.ax, c.ay)), ShapeStep::Changed);
        ArcHover(doc, input, work, at(c.bx + 1, c.by, 0));
        EXPECT_EQ(ArcPress(doc, input, work, at(c.bx, c.by)), ShapeStep::Changed);
        ArcHover(doc, input, work, at(c.cx, c.cy, 0));
        ASSERT_TRUE(work.arcReady);
        ASSERT_EQ(ArcPress(doc, input, work, at(c.cx, c.cy)), ShapeStep::Finished);
        drawing.Elements.clear();
        finish(true);
        const GElement& e = drawing.Elements[0];
        const DPunkt a{double(nearest(c.ax)), double(nearest(c.ay))};
        const DPunkt z{double(nearest(c.cx)), double(nearest(c.cy))};
        const DPunkt& first = e.Points.front();
        const DPunkt& last = e.Points.back();
        const bool forward = first.x == a.x && first.y == a.y;
        EXPECT_EQ(forward ? last.x : first.x, z.x);
        EXPECT_EQ(forward ? last.y : first.y, z.y);
        EXPECT_EQ(forward ? first.y : last.y, a.y);
        EXPECT_EQ(forward ? first.x : last.x, a.x);
        EXPECT_EQ(e.Kind, ekArc);
        EXPECT_NEAR(e.ArcRadius, std::hypot(a.x - e.Centre.x, a.y - e.Centre.y), 1e-3);
        EXPECT_EQ(e.Radii.x, work.arc.ArcStartAngle);
        EXPECT_EQ(e.Radii.y, work.arc.ArcEndAngle);
    }
}

TEST_F(ShapeToolTest, ThirdArcPressWaitsForAnOutline)
{
    begin(ekArc);
    ArcPress(doc, input, work, at(0, 0));
    ArcPress(doc, input, work, at(10, 10));
    // No move since the second press: nothing to finish.
    EXPECT_EQ(ArcPress(doc, input, work, at(20, 0)), ShapeStep::None);
    // On the line through the first two points: no arc either.
    ArcHover(doc, input, work, at(20, 20, 0));
    EXPECT_FALSE(work.arcReady);
    EXPECT_EQ(ArcPress(doc, input, work, at(20, 20)), ShapeStep::None);
    EXPECT_EQ(input.ClickCount, 2);
    ArcHover(doc, input, work, at(20, 0, 0));
    EXPECT_EQ(ArcPress(doc, input, work, at(20, 0)), ShapeStep::Finished);
}

TEST(LineAttributes, WindowSettingsBecomeTheElementsAttributes)
{
    struct Case {
        LineAttributes a;
        int width, style;
    };
    const Case cases[] = {
        {{0, 0, 0x00FF00}, 1, lsSolid},    // width 0 draws 1
        {{7, 1, 0x00FF00}, 7, lsDash},
        {{3, -1, 0x00FF00}, 3, lsDashDot}, // no item keeps the style
        {{3, 4, 0x00FF00}, 3, lsDashDot},
    };
    for (const Case& c : cases) {
        GElement e;
        e.Reset();
        e.LineStyle = lsDashDot;
        ApplyLineAttributes(e, c.a);
        EXPECT_EQ(e.LineWidth, c.width);
        EXPECT_EQ(e.LineStyle, c.style);
        EXPECT_EQ(e.LineColor, 0x00FF00u);
    }

    GGrafika g;
    for (int w : {2, 5, 9}) {
        GElement e;
        e.Reset();
        e.LineWidth = w;
        e.LineStyle = w == 5 ? lsDot : lsSolid;
        e.LineColor = TColor(w);
        g.Elements.push_back(e);
    }
    EXPECT_FALSE(SelectedLineAttributes(g));
    g.Elements[0].State = esSelected;
    g.Elements[1].State = esSelected;
    // The later of two selected elements fills the window; any broken style is item 1.
    const auto a = SelectedLineAttributes(g);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->styleIndex, 1);
    EXPECT_EQ(a->colour, 5u);
}

TEST(LineAttributes, ClickMarksTheSelectionAndTheChangeReachesTheMarked)
{
    Document doc;
    doc.Project.Background.HasVector = true;
    GGrafika& g = doc.Project.Background.Vector;
    for (int i = 0; i < 3; ++i) {
        GElement e;
        e.Reset();
        e.LineWidth = 2;
        g.Elements.push_back(e);
    }
    g.Elements[0].State = esSelected;
    g.Elements[2].State = esSelected;
    MarkSelectedForChange(&g);
    EXPECT_EQ(g.Elements[0].State, esNormal);  // deselected, so its own colour shows
    EXPECT_EQ(g.Elements[0].InProgress, 1);
    EXPECT_EQ(g.Elements[1].InProgress, 0);
    // A change of the background marks the project; one that gives the
    // marked elements what they have already does not.
    auto marks = [&doc](const char* what, const std::function<void()>& change, bool marked) {
        SCOPED_TRACE(what);
        doc.MarkProjectSaved();
        change();
        EXPECT_EQ(doc.ProjectChanged(), marked);
    };
    marks("colour", [&] { ColourMarked(doc, &g, 0xFF0000); }, true);
    marks("the same colour", [&] { ColourMarked(doc, &g, 0xFF0000); }, false);
    marks("dashed", [&] { StyleMarked(doc, &g, lsDash); }, true);
    marks("another item", [&] { StyleMarked(doc, &g, 3); }, false);  // other items change nothing
    EXPECT_EQ(g.Elements[0].LineColor, 0xFF0000u);
    EXPECT_EQ(g.Elements[2].LineStyle, lsDash);
    EXPECT_EQ(g.Elements[1].LineColor, 0u);

    // The width control: 0 leaves the widths but still deselects.
    g.Elements[1].State = esSelected;
    marks("width 0", [&] { WidenMarked(doc, &g, 0); }, false);
    EXPECT_EQ(g.Elements[1].LineWidth, 2);
    EXPECT_EQ(g.Elements[1].State, esNormal);
    marks("width 6", [&] { WidenMarked(doc, &g, 6); }, true);
    for (const GElement& e : g.Elements)
        EXPECT_EQ(e.LineWidth, 6);  // all three are marked by now

    // The profile drawing is not the project's.
    GGrafika& profile = doc.Project.ProfileDrawing;
    profile.Elements = g.Elements;
    marks("profile colour", [&] { ColourMarked(doc, &profile, 0x00FF00); }, false);
    EXPECT_EQ(profile.Elements[0].LineColor, 0x00FF00u);
}

TEST_F(ShapeToolTest, OneUndoRemovesEveryShapeDrawnSinceTheButton)
{
    doc.Project.Background.HasVector = true;
    GGrafika& bg = doc.Project.Background.Vector;
    // The button's release copies the (empty) drawing.
    TakeUndoCopy(bg, doc.Session.BackgroundUndo);
    for (int i = 0; i < 3; ++i) {
        BeginShape(doc, &bg, input, work, ekLine, {});
        PolyPress(doc, input, at(i, 0));
        PolyPress(doc, input, at(i, 50));
        FinishShape(doc, bg, true);
    }
    ASSERT_EQ(bg.Elements.size(), 3u);
    ASSERT_TRUE(RestoreViewFromUndo(doc, true));
    EXPECT_TRUE(bg.Elements.empty());
}

TEST(DrawingTarget, TheSectionGetsAnEmptyShownDrawingWhenItHasNone)
{
    Document doc;
    EXPECT_EQ(doc.SectionDrawing(), nullptr);
    GGrafika& g = EnsureSectionDrawing(doc);
    EXPECT_EQ(doc.SectionDrawing(), &g);
    EXPECT_TRUE(doc.Project.Background.VectorShown);
    EXPECT_TRUE(doc.Project.Background.Shown);
    EXPECT_TRUE(g.Elements.empty());
}
