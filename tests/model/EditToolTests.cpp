// The edit tools' steps on a drawing: selecting by click and rectangle, the
// size text, moving, scaling and rotating, copies and their groups, delete and
// undo, the handle search.

#include "model/EditTools.h"

#include "drawing/Numbers.h"
#include "model/ShapeTools.h"
#include "model/ShiftState.h"
#include "common/BackgroundEditFixture.h"
#include "common/TestElements.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GElement Line(double x1, double y1, double x2, double y2)
{
    return MakeElement(ekLine, {DPunkt{x1, y1}, DPunkt{x2, y2}});
}

GElement Rectangle(double x1, double y1, double x2, double y2)
{
    return MakeElement(ekRectangle,
                              {DPunkt{x1, y1}, DPunkt{x2, y1}, DPunkt{x2, y2}, DPunkt{x1, y2}});
}

class EditToolTest : public BackgroundEditTest {
protected:
    void SetUp() override
    {
        SetDecimalSeparator('.');
        BackgroundEditTest::SetUp();
    }

    GElement& el(int i) { return g().Elements[std::size_t(i)]; }

    ToolPointer at(double x, double y, unsigned shift = ssLeft) const
    {
        ToolPointer p;
        const ViewPort port = doc.SectionPort();
        const QPoint px = port.elementToPixel(x, y);
        p.px = px.x();
        p.py = px.y();
        p.shift = shift;
        p.pos = port.fromPixel(p.px, p.py);
        p.pos.elemX = x;
        p.pos.elemY = y;
        p.pos.roundedElemX = nearest(x);
        p.pos.roundedElemY = nearest(y);
        return p;
    }

    // The view's last pass painted every element.
    void paintAll() { input.Painted = PaintedAllBut(g().Elements.size()); }

    // Hover, then press, at a point, as the select tool does.
    void clickAt(int x, int y)
    {
        paintAll();
        SelectHover(doc, g(), input, 1.0, x, y);
        SelectPress(doc, g(), 1.0, x, y);
        SelectRelease(doc, g(), input);
    }
};

}  // namespace

TEST_F(EditToolTest, ClickSelectsAndDeselectsWithItsGroup)
{
    g().Elements = {Line(0, 0, 100, 0), Line(0, 50, 100, 50), Line(0, 100, 100, 100), Line(0, 150, 100, 150)};
    el(2).GroupId = 7;
    el(3).GroupId = 7;
    clickAt(50, 0);
    EXPECT_EQ(el(0).State, esSelected);
    clickAt(50, 50);
    EXPECT_EQ(el(1).State, esSelected);  // cumulative
    clickAt(50, 300);
    EXPECT_EQ(el(0).State, esSelected);  // empty space changes nothing
    clickAt(50, 0);
    EXPECT_EQ(el(0).State, esNormal);    // a second click deselects
    EXPECT_EQ(el(1).State, esSelected);

    // A loaded group: one click on a selected member deselects the whole group.
    el(2).State = esSelected;
    el(3).State = esSelected;
    clickAt(50, 100);
    EXPECT_EQ(el(2).State, esNormal);
    EXPECT_EQ(el(3).State, esNormal);
    EXPECT_EQ(el(1).State, esSelected);
}

TEST_F(EditToolTest, HoverMarksTheTopmostPaintedElementOnly)
{
    g().Elements = {Line(0, 0, 100, 0), Line(0, 0, 100, 0), Line(0, 50, 100, 50)};
    input.Painted = PaintedAllBut(3, {1});  // 1 not drawn by the last redraw
    SelectHover(doc, g(), input, 1.0, 50, 0);
    EXPECT_EQ(input.HoverElementIndex, 0);
    EXPECT_EQ(el(0).State, esHovered);
    SelectHover(doc, g(), input, 1.0, 50, 50);
    EXPECT_EQ(el(0).State, esNormal);
    EXPECT_EQ(el(2).State, esHovered);
    // Nothing under the cursor keeps the index; a stale one is never read.
    input.HoverElementIndex = 99;
    SelectHover(doc, g(), input, 1.0, 500, 500);
    EXPECT_EQ(input.HoverElementIndex, 99);
}

TEST_F(EditToolTest, RectangleSelectionIsHalfOpenAndOnlyAdds)
{
    g().Elements = {Line(10, 10, 90, 90), Line(10, 10, 100, 50), Line(10, 10, 50, 100), Line(0, 0, 20, 20),
                    Line(200, 200, 300, 300)};
    el(4).State = esSelected;
    SelectPress(doc, g(), 1.0, 100, 100);
    SelectDrag(doc, 0, 0);
    EXPECT_TRUE(doc.Scratch.SelectionVisible);
    const SelectionCount c = SelectRelease(doc, g(), input);
    EXPECT_FALSE(doc.Scratch.SelectionVisible);
    EXPECT_EQ(el(0).State, esSelected);
    EXPECT_EQ(el(1).State, esNormal);  // reaches x max
    EXPECT_EQ(el(2).State, esNormal);  // reaches y max
    EXPECT_EQ(el(3).State, esSelected); // x min and y min are inside
    EXPECT_EQ(el(4).State, esSelected); // selected before, stays
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.lastIndex, 4);

    // A press and release without a drag adds nothing by rectangle.
    for (GElement& e : g().Elements)
        e.State = esNormal;
    SelectPress(doc, g(), 1.0, 500, 500);
    EXPECT_EQ(SelectRelease(doc, g(), input).count, 0);
}

TEST_F(EditToolTest, OneSelectedElementBecomesTheEditedOneWithItsSize)
{
    doc.Settings.HorizontalScale = 500;
    doc.Settings.VerticalScale = 100;
    g().Elements = {Line(0, 0, 100, 100), Line(500, 0, 600, 0)};
    SelectPress(doc, g(), 1.0, -10, -10);
    SelectDrag(doc, 110, 110);
    const SelectionCount c = SelectRelease(doc, g(), input);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(input.EditedElementIndex, 0);
    EXPECT_EQ(SelectionSizeText(doc.Settings, g()), QStringLiteral("dX:5.00  dY:1.00"));
    // Two: the edited element stays what it was.
    el(1).State = esSelected;
    SelectPress(doc, g(), 1.0, 1000, 1000);
    EXPECT_EQ(SelectRelease(doc, g(), input).count, 2);
    EXPECT_EQ(input.EditedElementIndex, 0);
}

TEST_F(EditToolTest, ScaleStepsKeepTheLowerLeftCornerAndShowTheFactor)
{
    g().Elements = {Rectangle(100, 200, 300, 300), Line(0, 0, 10, 10)};
    el(0).State = esSelected;
    double factor = 1.0;
    for (int i = 0; i < 10; ++i)
        ScaleStep(doc, g(), 100 - i, 101 - i, factor);  // the cursor moves up
    EXPECT_NEAR(factor, std::pow(1.005, 10), 1e-12);
    EXPECT_EQ(ScaleText(factor), QStringLiteral("S:1.051"));
    EXPECT_NEAR(el(0).Points[0].x, 100, 1e-9);
    EXPECT_NEAR(el(0).Points[0].y, 200, 1e-9);
    EXPECT_NEAR(el(0).Points[2].x, 100 + 200 * std::pow(1.005, 10), 1e-9);
    EXPECT_DOUBLE_EQ(el(1).Points[1].x, 10);  // not selected
    // Sideways motion does not scale.
    ScaleStep(doc, g(), 50, 50, factor);
    EXPECT_EQ(ScaleText(factor), QStringLiteral("S:1.051"));
    ScaleStep(doc, g(), 51, 50, factor);
    EXPECT_EQ(ScaleText(factor), QStringLiteral("S:1.046"));
}

TEST_F(EditToolTest, RotateStepsTurnAboutTheBoxCentreAndNeverShowMinusZero)
{
    g().Elements = {Line(0, 0, 100, 0)};
    el(0).State = esSelected;
    double angle = 0.0;
    EXPECT_EQ(RotationText(angle), QString::fromUtf8("K:0°"));
    for (int i = 0; i < 10; ++i)
        RotateStep(doc, g(), 100 - i, 101 - i, angle);
    EXPECT_EQ(RotationText(angle), QString::fromUtf8("K:10°"));
    // Ten degrees clockwise about (50, 0): the right end goes down.
    const double a = 10 * std::acos(-1.0) / 180;
    EXPECT_NEAR(el(0).Points[1].x, 50 + 50 * std::cos(a), 1e-6);
    EXPECT_NEAR(el(0).Points[1].y, -50 * std::sin(a), 1e-6);
    for (int i = 0; i < 10; ++i)
        RotateStep(doc, g(), 101 + i, 100 + i, angle);
    EXPECT_EQ(RotationText(angle), QString::fromUtf8("K:0°"));
    EXPECT_EQ(RotationText(-0.0), QString::fromUtf8("K:0°"));
    // A tiny negative size shows as 0.00, never -0.00.
    g().Elements = {Line(0, 0, 1e-9, -1e-9)};
    el(0).State = esSelected;
    EXPECT_EQ(SelectionSizeText(doc.Settings, g()), QStringLiteral("dX:0.00  dY:0.00"));
}

TEST_F(EditToolTest, CopiesFollowByTheirBoxCentreAndArePlacedSelectedPastGroup255)
{
    g().Elements = {Rectangle(0, 0, 100, 50), Line(300, 300, 400, 300)};
    el(1).GroupId = 44;  // 300 & 0xFF: must not move with group 300
    el(0).State = esSelected;
    doc.Scratch.CopyGroupCounter = 299;
    ASSERT_TRUE(CopySelection(doc, g(), true));
    EXPECT_EQ(doc.Scratch.CopyGroupCounter, 300);
    ASSERT_EQ(g().Elements.size(), 3u);
    EXPECT_EQ(el(0).State, esNormal);
    EXPECT_EQ(el(2).GroupId, 300);
    EXPECT_EQ(doc.Session.BackgroundUndo.Imported.size(), 2u);

    CopiesFollow(doc, g(), 1000, 2000);
    EXPECT_DOUBLE_EQ(el(2).Points[0].x, 950);
    EXPECT_DOUBLE_EQ(el(2).Points[2].y, 2025);
    EXPECT_DOUBLE_EQ(el(1).Points[0].x, 300);  // group 44 stays
    EXPECT_DOUBLE_EQ(el(0).Points[0].x, 0);    // the element copied stays

    // Placed with snapping on at the snap point.
    doc.Settings.SnapEnabled = true;
    input.SnapPoint = DPunkt{1007, 2003};
    const ToolPointer p = at(1005, 2001);
    input.SnapPixelX = p.px;
    input.SnapPixelY = p.py;
    PlaceCopies(doc, g(), input, p, true);
    EXPECT_DOUBLE_EQ(el(2).Points[0].x, 957);
    EXPECT_DOUBLE_EQ(el(2).Points[0].y, 1978);
    EXPECT_EQ(el(2).State, esSelected);
    EXPECT_EQ(el(2).GroupId, 0);
    EXPECT_EQ(el(1).GroupId, 44);
    EXPECT_EQ(el(1).State, esNormal);

    // Nothing selected: no copy, no undo copy taken, the counter stays.
    for (GElement& e : g().Elements)
        e.State = esNormal;
    doc.Session.BackgroundUndo.Inicjuj();
    EXPECT_FALSE(CopySelection(doc, g(), true));
    EXPECT_EQ(doc.Scratch.CopyGroupCounter, 300);
    EXPECT_FALSE(doc.Session.BackgroundUndo.UndoCopyTaken);
}

TEST_F(EditToolTest, DeleteEverythingThenUndoTwiceGivesTheSameDrawing)
{
    g().Elements = {Line(0, 0, 10, 0), Rectangle(0, 0, 5, 5), Line(5, 5, 6, 6)};
    EXPECT_FALSE(DeleteSelected(doc, g(), true));  // nothing selected
    EXPECT_FALSE(RestoreViewFromUndo(doc, true));  // no copy taken
    for (GElement& e : g().Elements)
        e.State = esSelected;
    ASSERT_TRUE(DeleteSelected(doc, g(), true));
    EXPECT_TRUE(g().Elements.empty());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(RestoreViewFromUndo(doc, true));
        ASSERT_EQ(g().Elements.size(), 3u);
        EXPECT_EQ(el(1).Kind, ekRectangle);
        for (const GElement& e : g().Elements)
            EXPECT_EQ(e.State, esNormal);
    }
    // Deleting some keeps the order of the rest.
    el(0).State = esSelected;
    ASSERT_TRUE(DeleteSelected(doc, g(), true));
    EXPECT_EQ(el(0).Kind, ekRectangle);

    // A copy of an empty drawing restores the empty drawing; New forgets it.
    g().Elements.clear();
    TakeUndoCopy(g(), doc.Session.BackgroundUndo);
    g().Elements = {Line(0, 0, 1, 1)};
    ASSERT_TRUE(RestoreViewFromUndo(doc, true));
    EXPECT_TRUE(g().Elements.empty());
    doc.ResetToNewProject();
    doc.Project.Background.HasVector = true;
    g().Elements = {Line(0, 0, 1, 1)};
    EXPECT_FALSE(RestoreViewFromUndo(doc, true));
    EXPECT_EQ(g().Elements.size(), 1u);
}

TEST_F(EditToolTest, QuarterTurnTakesTheUndoCopyFirst)
{
    g().Elements = {Line(0, 0, 100, 0)};
    el(0).State = esSelected;
    TurnSelectionQuarter(doc, g(), true);
    EXPECT_NEAR(el(0).Points[0].x, 50, 1e-9);
    EXPECT_NEAR(el(0).Points[0].y, -50, 1e-9);
    ASSERT_TRUE(RestoreViewFromUndo(doc, true));
    EXPECT_DOUBLE_EQ(el(0).Points[1].x, 100);
}

TEST_F(EditToolTest, HandleIsGrabbedOnlyWhenThisHoverFoundIt)
{
    g().Elements = {Rectangle(100, 100, 200, 150)};
    el(0).State = esSelected;
    const ViewPort port = doc.SectionPort();
    ASSERT_TRUE(HandleHover(doc, g(), port, input, at(200, 150, 0)));
    EXPECT_EQ(input.HandleElementIndex, 0);
    EXPECT_DOUBLE_EQ(input.SnapPoint.x, 200);
    ASSERT_TRUE(GrabHandle(g(), input, true));
    EXPECT_EQ(input.HandleIndex, 2);
    EXPECT_DOUBLE_EQ(input.HandleStartY, 150);

    // Away from every handle: the snap pixel left near the cursor is stale.
    const ToolPointer p = at(150, 125, 0);
    input.SnapPixelX = p.px;
    input.SnapPixelY = p.py;
    EXPECT_FALSE(HandleHover(doc, g(), port, input, p));
    // A grab through an index the drawing no longer has does nothing.
    input.HandleUnderCursor = true;
    input.HandleElementIndex = 5;
    EXPECT_FALSE(GrabHandle(g(), input, true));
    EXPECT_FALSE(input.HandleUnderCursor);
    EXPECT_EQ(el(0).State, esSelected);
}

TEST_F(EditToolTest, AHandleDragAfterARectangleKeepsTheOthersDeselected)
{
    g().Elements = {Rectangle(100, 100, 200, 150), Line(300, 100, 400, 100)};
    paintAll();
    SelectHover(doc, g(), input, 1.0, 0, 0);
    SelectPress(doc, g(), 1.0, 0, 0);
    SelectDrag(doc, 500, 300);
    ASSERT_EQ(SelectRelease(doc, g(), input).count, 2);

    const ViewPort port = doc.SectionPort();
    ASSERT_TRUE(HandleHover(doc, g(), port, input, at(200, 150, 0)));
    ASSERT_TRUE(SelectGrabHandle(doc, g(), input));
    EXPECT_EQ(el(1).State, esNormal);
    const SelectionCount c = SelectRelease(doc, g(), input);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(el(1).State, esNormal);  // the old rectangle is not applied again
    EXPECT_EQ(input.EditedElementIndex, 0);
}

TEST_F(EditToolTest, MoveByAGrabbedCornerLandsExactlyOnTheSnapPoint)
{
    g().Elements = {Rectangle(100, 100, 200, 150), Line(400, 400, 500, 400)};
    el(0).State = esSelected;
    doc.Section.Zoom = 1.7;  // element positions are not whole numbers
    const ViewPort port = doc.SectionPort();
    ToolPointer p = at(200, 150, 0);
    ASSERT_TRUE(HandleHover(doc, g(), port, input, p));
    ASSERT_TRUE(GrabHandle(g(), input, false));
    p = at(401.3, 398.9);
    p.pos.xs = 0;
    MoveDrag(doc, g(), input, p, 1.7);
    EXPECT_DOUBLE_EQ(el(0).Points[2].x, 401.3);  // the handle comes under the cursor
    EXPECT_DOUBLE_EQ(el(0).Points[0].x, 301.3);
    doc.Settings.SnapEnabled = true;
    input.SnapPoint = DPunkt{400, 400};
    ToolPointer up = at(401.3, 398.9, 0);
    input.SnapPixelX = up.px;
    input.SnapPixelY = up.py;
    MoveRelease(doc, g(), input, up, true);
    EXPECT_DOUBLE_EQ(el(0).Points[2].x, 400);
    EXPECT_DOUBLE_EQ(el(0).Points[2].y, 400);
    EXPECT_DOUBLE_EQ(el(0).Points[0].x, 300);
    EXPECT_DOUBLE_EQ(el(1).Points[0].x, 400);  // the other element stays
}

TEST_F(EditToolTest, MoveWithCtrlKeepsToOneAxis)
{
    g().Elements = {Line(0, 0, 10, 0)};
    el(0).State = esSelected;
    input.DownX = 100;
    input.DownY = 100;
    input.LastSheetX = 235;
    input.LastSheetY = 235;
    ToolPointer p = at(0, 0, ssLeft | ssCtrl);
    p.px = 150;  // mostly horizontal
    p.py = 110;
    p.pos.xs = 259;
    p.pos.ys = 240;
    MoveDrag(doc, g(), input, p, 1.0);
    EXPECT_DOUBLE_EQ(el(0).Points[0].x, 24);
    EXPECT_DOUBLE_EQ(el(0).Points[0].y, 0);
}

TEST(SnapSwitch, OffClearsTheCandidatesAndSetsTheDetailReduction)
{
    Document doc;
    GGrafika g;
    GElement e;
    e.Reset();
    e.State = esSnapCandidate;
    g.Elements.push_back(e);
    EXPECT_TRUE(ToggleSnap(doc, &g));
    EXPECT_EQ(doc.Settings.DetailReduction, doc.Settings.DetailReductionSnap);
    EXPECT_EQ(g.Elements[0].State, esSnapCandidate);
    EXPECT_FALSE(ToggleSnap(doc, &g));
    EXPECT_EQ(doc.Settings.DetailReduction, doc.Settings.DetailReductionNormal);
    EXPECT_EQ(g.Elements[0].State, esNormal);
}
