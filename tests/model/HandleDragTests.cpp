// Reshaping by a vertex handle: the drag per kind of element, the Ctrl and
// Shift variants, the arc's end swap and the snap finish at the release.

#include "model/HandleDrag.h"

#include "drawing/ElementBlock.h"
#include "drawing/ElementPainter.h"
#include "drawing/Numbers.h"
#include "model/EditTools.h"
#include "model/NodeRodPainting.h"
#include "model/ShiftState.h"
#include "common/BackgroundEditFixture.h"
#include "common/RecordingCanvas.h"
#include "common/TestElements.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GElement Shape(int kind, std::vector<DPunkt> points)
{
    GElement e = MakeElement(kind, std::move(points));
    e.State = esSelected;
    return e;
}

class HandleDragTest : public BackgroundEditTest {
protected:
    HandleDragWork work;

    GElement& e() { return g().Elements[0]; }

    // The press on the handle at (x, y) of element 0.
    void grab(double x, double y)
    {
        input.HandleUnderCursor = true;
        input.HandleElementIndex = 0;
        input.SnapPoint = DPunkt{x, y};
        ASSERT_TRUE(GrabHandle(g(), input, true));
        input.LastSheetX = 0;
        input.LastSheetY = 0;
        input.DownX = 400;
        input.DownY = 200;
        cursor = DPunkt{x, y};
    }

    // A drag of the cursor by (dx, dy) element units at zoom 1; the pixels
    // move alike (y downwards).
    DPunkt dragBy(double dx, double dy, unsigned shift = ssLeft)
    {
        cursor.x += dx;
        cursor.y += dy;
        ToolPointer p;
        p.shift = shift;
        p.pos.elemX = cursor.x;
        p.pos.elemY = cursor.y;
        p.pos.xs = input.LastSheetX + int(dx);
        p.pos.ys = input.LastSheetY - int(dy);
        p.px = input.DownX + int(cursor.x - startX());
        p.py = input.DownY - int(cursor.y - startY());
        DPunkt moved;
        EXPECT_TRUE(HandleDragStep(doc, g(), input, p, 1.0, work, moved));
        input.LastSheetX = p.pos.xs;
        input.LastSheetY = p.pos.ys;
        return moved;
    }
    double startX() const { return input.HandleStartX; }
    double startY() const { return input.HandleStartY; }

    // The release on the snap point s with the shift state given.
    void releaseOnSnap(DPunkt s, unsigned shift = 0, int px = 0, int py = 0)
    {
        doc.Settings.SnapEnabled = true;
        input.SnapPoint = s;
        ToolPointer p;
        p.shift = shift;
        p.px = input.DownX + px;
        p.py = input.DownY + py;
        doc.MarkProjectSaved();
        HandleSnapFinish(doc, g(), input, p, work);
        // The finish changes the background: the project is marked.
        EXPECT_TRUE(doc.ProjectChanged());
    }

    DPunkt cursor;
};

void ExpectPoint(const DPunkt& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

}  // namespace

TEST_F(HandleDragTest, RectangleCornerMovesAloneAndShowsItsDisplacement)
{
    g().Elements = {Shape(ekRectangle, {{0, 0}, {100, 0}, {100, 50}, {0, 50}})};
    grab(100, 50);
    ASSERT_EQ(input.HandleIndex, 2);
    const DPunkt moved = dragBy(30, 20);
    ExpectPoint(e().Points[2], 130, 70);
    ExpectPoint(e().Points[1], 100, 0);
    ExpectPoint(e().Points[3], 0, 50);
    ExpectPoint(moved, 30, 20);
    EXPECT_EQ(e().Bounds, (ElementBounds{0, 0, 130, 70}));
    EXPECT_EQ(e().State, esSelected);
}

TEST_F(HandleDragTest, EllipseAxisHandlesFollowTheSignRules)
{
    GElement ellipse = Shape(ekEllipse, {});
    ellipse.Radii = DPunkt{40, 20};
    RebuildEllipseOutline(ellipse);
    ellipse.UpdateBounds();
    g().Elements = {ellipse};

    grab(40, 0);  // handle 1, P0 right of P30
    ASSERT_EQ(input.HandleIndex, 1);
    dragBy(10, 3);
    EXPECT_NEAR(e().Radii.x, 50, 1e-9);
    EXPECT_NEAR(e().Radii.y, 20, 1e-9);
    ASSERT_EQ(e().Points.size(), 60u);
    ExpectPoint(e().Points[0], 50, 0, 1e-6);

    grab(-50, 0);  // handle 3: the same motion narrows it
    ASSERT_EQ(input.HandleIndex, 3);
    dragBy(10, 0);
    EXPECT_NEAR(e().Radii.x, 40, 1e-9);

    grab(0, 20);  // handle 2 (P15 above P45): up widens the y half axis
    ASSERT_EQ(input.HandleIndex, 2);
    dragBy(0, 5);
    EXPECT_NEAR(e().Radii.y, 25, 1e-9);

    grab(0, 0);  // the centre follows the cursor
    ASSERT_EQ(input.HandleIndex, 0);
    dragBy(7, -4);
    ExpectPoint(e().Points[0], 47, -4, 1e-6);

    // The finish on a snap point: handle 1's half axis reaches it.
    grab(47, -4);
    releaseOnSnap(DPunkt{7, 26});
    EXPECT_NEAR(e().Radii.x, 30, 1e-6);
}

TEST_F(HandleDragTest, EllipseOfAnotherPointCountIsRebuiltWhenGrabbed)
{
    GElement ellipse = Shape(ekEllipse, {});
    for (int i = 0; i < 12; ++i) {
        const double t = i * std::acos(-1.0) / 6;
        ellipse.Points.push_back(DPunkt{100 + 30 * std::cos(t), 200 + 10 * std::sin(t)});
    }
    ellipse.UpdateBounds();
    g().Elements = {ellipse};
    grab(130, 200);
    ASSERT_EQ(e().Points.size(), 60u);
    EXPECT_NEAR(e().Radii.x, 30, 1e-9);
    ExpectPoint(e().Points[0], 130, 200, 1e-9);
    ExpectPoint(e().Points[30], 70, 200, 1e-9);
    EXPECT_EQ(input.HandleIndex, 1);
}

TEST_F(HandleDragTest, LineEndSlidesAlongTheLineWithShift)
{
    g().Elements = {Shape(ekLine, {{0, 0}, {100, 0}})};
    grab(100, 0);
    dragBy(10, 7, ssLeft | ssShift);
    ExpectPoint(e().Points[1], 110, 0);

    g().Elements = {Shape(ekLine, {{0, 0}, {100, 100}})};
    grab(100, 100);
    dragBy(10, 3, ssLeft | ssShift);
    ExpectPoint(e().Points[1], 103, 103);

    // Without Shift the end follows the cursor.
    dragBy(-10, 5);
    ExpectPoint(e().Points[1], 100, 108);

    // The finish with Shift takes the snap point's coordinate along the longer side.
    g().Elements = {Shape(ekLine, {{0, 0}, {100, 20}})};
    grab(100, 20);
    releaseOnSnap(DPunkt{120, 50}, ssShift);
    ExpectPoint(e().Points[1], 120, 20);
}

TEST_F(HandleDragTest, ArcEndUnderTheCursorStaysTheGrabbedOne)
{
    ArcState a;
    a.ArcPoint1 = TArcPoint(0, 0);
    a.ArcPoint2 = TArcPoint(50, 50);
    a.ArcPoint3 = TArcPoint(100, 0);
    ASSERT_TRUE(a.Compute());
    GElement arc = Shape(ekArc, a.ArcOutline);
    // The outline starts at (100, 0): handle 0 is that end.
    ExpectPoint(arc.Points.front(), 100, 0);
    bool swapped = false;
    for (const DPunkt& to : {DPunkt{-40, 20}, DPunkt{120, 30}, DPunkt{60, -70}, DPunkt{-30, -30}}) {
        SCOPED_TRACE(to.x);
        g().Elements = {arc};
        grab(100, 0);
        ASSERT_EQ(input.HandleIndex, 0);
        dragBy(to.x - 100, to.y);
        e().BuildVertexHandles();
        const DPunkt& h = e().VertexHandles[std::size_t(input.HandleIndex)];
        EXPECT_LE(std::fabs(h.x - to.x), 3);
        EXPECT_LE(std::fabs(h.y - to.y), 3);
        // The other end stays where it was.
        const DPunkt& other = e().VertexHandles[input.HandleIndex == 0 ? 2 : 0];
        ExpectPoint(other, 0, 0, 0.5);
        swapped = swapped || input.HandleIndex == 2;
    }
    EXPECT_TRUE(swapped);

    // The snap finish puts the dragged end exactly on the snap point.
    g().Elements = {arc};
    grab(100, 0);
    dragBy(-3, 4);
    releaseOnSnap(DPunkt{97, 5});
    e().BuildVertexHandles();
    const DPunkt& h = e().VertexHandles[std::size_t(input.HandleIndex)];
    ExpectPoint(h, 97, 5);
}

TEST_F(HandleDragTest, TextMovesByItsFirstPointOnly)
{
    GElement text = Shape(ekText, {{100, 100}, {100, 140}, {200, 140}, {200, 100}});
    text.Text = QStringLiteral("Abc");
    text.TextHeight = 40;
    text.TextHeightReal = 40;
    text.SetTextBoxFromTopLeft();
    g().Elements = {text};
    const std::vector<DPunkt> before = e().Points.toVector();
    grab(before[1].x, before[1].y);
    ASSERT_EQ(input.HandleIndex, 1);
    dragBy(25, 25);
    for (std::size_t i = 0; i < 4; ++i)
        ExpectPoint(e().Points[i], before[i].x, before[i].y);

    grab(100, 100);
    const DPunkt moved = dragBy(30, -10);
    ExpectPoint(e().Points[0], 130, 90);
    ExpectPoint(e().Points[2], before[2].x + 30, before[2].y - 10);
    ExpectPoint(moved, 30, -10);
}

TEST_F(HandleDragTest, PolylineVertexSnapsExactlyOrAlongOneAxisWithCtrl)
{
    g().Elements = {Shape(ekPolyline, {{0, 0}, {50, 50}, {100, 0}})};
    grab(50, 50);
    dragBy(13.4, 7.2);
    releaseOnSnap(DPunkt{60, 61});
    ExpectPoint(e().Points[1], 60, 61);

    g().Elements = {Shape(ekPolyline, {{0, 0}, {50, 50}, {100, 0}})};
    grab(50, 50);
    dragBy(13, 2);
    releaseOnSnap(DPunkt{60, 61}, ssCtrl, 20, 3);  // a horizontal motion: x only
    ExpectPoint(e().Points[1], 60, 52);
}

TEST_F(HandleDragTest, AGrabbedElementGoneMeansNoDrag)
{
    g().Elements = {Shape(ekLine, {{0, 0}, {100, 0}})};
    grab(100, 0);
    g().Elements.clear();
    ToolPointer p;
    p.shift = ssLeft;
    DPunkt moved;
    EXPECT_FALSE(HandleDragStep(doc, g(), input, p, 1.0, work, moved));
    HandleSnapFinish(doc, g(), input, p, work);  // nothing to do, nothing read
}

namespace {

// An imported hatch joined with its island: the outer path starts at (0, 0),
// walks to the island's corner (500, 300), round the island and back (the
// bridge, edges 0 and 5), then round the outer rectangle; filled solid.
GElement JoinedHatch()
{
    GElement e = Shape(ekPolygon, {{0, 0}, {500, 300}, {1000, 300}, {1000, 600}, {500, 600}, {500, 300}, {0, 0},
                                   {1500, 0}, {1500, 800}, {0, 800}});
    e.FillAux = ImportedFillAux;
    e.FillStyle = fsSolid;
    e.FillColor = 0x00FF00;
    e.LineColor = 0x0000FF;
    e.LineWidth = 3;
    e.UpdateBridges();
    return e;
}

std::vector<std::uint32_t> BridgesOf(const GElement& e) { return {e.Bridges.begin(), e.Bridges.end()}; }

std::vector<std::uint32_t> FreshBridges(const GElement& e)
{
    GElement c = e;
    c.UpdateBridges();
    return BridgesOf(c);
}

class HatchHandleDragTest : public HandleDragTest {
protected:
    // How many of the two painters, the view's (zoom 1) and a page's, stroke
    // the edge a -> b (either way) of element 0's outline in its normal look.
    int strokedBy(DPunkt a, DPunkt b)
    {
        GElement shown = e();
        shown.State = esNormal;
        return PaintersStroking(shown, PaintSettingsOf(doc), QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
};

}  // namespace

// Every vertex of a joined hatch dragged away and released back on its own
// point: during the drag and after the release the element's bridges are the
// ones its points have. A vertex of the bridge breaks it while it is away (the
// two edges become lines of the outline) and joins it again on release.
TEST_F(HatchHandleDragTest, BridgesFollowEveryDraggedVertex)
{
    const GElement hatch = JoinedHatch();
    ASSERT_EQ(BridgesOf(hatch), (std::vector<std::uint32_t>{0, 5}));
    const DPunkt vertices[] = {{0, 0},      {500, 300},  {1000, 300}, {1000, 600},
                               {500, 600},  {1500, 0},   {1500, 800}, {0, 800}};
    for (const DPunkt& v : vertices) {
        SCOPED_TRACE(testing::Message() << "vertex " << v.x << ", " << v.y);
        g().Elements = {hatch};
        grab(v.x, v.y);
        const bool onBridge = (v.x == 0 && v.y == 0) || (v.x == 500 && v.y == 300);
        for (int step = 0; step < 2; ++step) {
            dragBy(37, 23);
            EXPECT_EQ(BridgesOf(e()), FreshBridges(e()));
            EXPECT_EQ(e().Bridges.empty(), onBridge);
        }
        releaseOnSnap(v);
        ExpectPoint(e().Points[std::size_t(input.HandleIndex)], v.x, v.y);
        EXPECT_EQ(BridgesOf(e()), (std::vector<std::uint32_t>{0, 5}));
    }
}

// The island's corner moved by two drags, each ending on the snap point: the
// entry alone is a broken bridge whose two edges the outline strokes; with
// the exit on it again the bridge is back and neither painter strokes it.
TEST_F(HatchHandleDragTest, IslandCornerMovedByTwoDragsKeepsItsBridgeUnstroked)
{
    g().Elements = {JoinedHatch()};
    const DPunkt corner{560, 340};
    grab(500, 300);
    ASSERT_EQ(input.HandleIndex, 1);  // the entry
    dragBy(30, 20);
    dragBy(28, 18);
    releaseOnSnap(corner);
    EXPECT_TRUE(e().Bridges.empty());
    EXPECT_EQ(strokedBy({0, 0}, corner), 2) << "the broken bridge is a line of the outline";
    EXPECT_EQ(strokedBy({500, 300}, {0, 0}), 2);

    grab(500, 300);
    ASSERT_EQ(input.HandleIndex, 5);  // the exit
    dragBy(30, 20);
    dragBy(28, 18);
    EXPECT_TRUE(e().Bridges.empty());
    releaseOnSnap(corner);
    EXPECT_EQ(BridgesOf(e()), (std::vector<std::uint32_t>{0, 5}));
    EXPECT_EQ(BridgesOf(e()), FreshBridges(e()));
    EXPECT_EQ(strokedBy({0, 0}, corner), 0) << "the bridge is stroked";
    EXPECT_EQ(strokedBy(corner, {1000, 300}), 2) << "the island's edge is not";
    EXPECT_EQ(strokedBy({1500, 0}, {1500, 800}), 2) << "nor the outer path's";
}
