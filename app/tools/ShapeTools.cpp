/*
 * Runs the model's shape steps for each mouse event. A step reported as Changed redraws; one
 * reported as Finished goes through finish, which stores the shape, refreshes the scroll ranges,
 * redraws and calls Restart to begin the next shape. m_work carries state between the arc's steps
 * and reaches FinishShape only for the arc. Move steps mark the snap candidate first, then
 * showHover redraws and adds the measures and markers.
 */
#include "app/tools/ShapeTools.h"

#include "app/tools/SnapSteps.h"
#include "model/SnapSearch.h"
#include "model/TextTool.h"

void ShapeTool::start(ToolContext& c, const LineAttributes& attributes)
{
    BeginShape(c.Doc(), c.Drawing(), c.Input(), m_work, m_kind, attributes);
}

void ShapeTool::giveUp(ToolContext& c)
{
    // With no click yet nothing has begun, so there is nothing to start again.
    if (c.Input().ClickCount == 0)
        return;
    // ApplyLineAttributes gives the element what it holds: its width, its
    // style (or keeps one that is neither solid nor dashed) and its colour.
    const GElement& e = c.Doc().Scratch.EditElement;
    start(c, LineAttributes{e.LineWidth, int(e.LineStyle), e.LineColor});
}

void ShapeTool::finish(ToolContext& c, bool arc)
{
    Document& d = c.Doc();
    GGrafika* drawing = c.Drawing();
    // A view without a drawing of its own uses the one EnsureSectionDrawing returns.
    if (!drawing)
        drawing = &EnsureSectionDrawing(d);
    // Only the arc passes its work to FinishShape; every other kind passes null.
    FinishShape(d, *drawing, c.IsSection(), arc ? &m_work : nullptr);
    c.UpdateScrollBars();
    c.Redraw();
    if (Restart)
        Restart();
}

void ShapeTool::markCandidate(ToolContext& c, const ViewMouse& m)
{
    // The tool's own redraw follows at once.
    if (c.Doc().Settings.SnapEnabled)
        MarkSnapCandidate(c.Doc(), c.Drawing(), c.View().Zoom, c.Input(), m.pos.roundedElemX, m.pos.roundedElemY);
}

void ShapeTool::showHover(ToolContext& c, const ViewMouse& m, const ShapeMeasures& measures)
{
    // The redraw comes first; the measures and snap markers are added as overlays after it.
    c.RedrawOver();
    if (measures.shown)
        DrawCursorMeasures(c, m, measures.dx, measures.dy, MeasureSide::ByMotion);
    DrawSnapMarkers(c, m);
}

// ---------------------------------------------------------------- line, polyline, polygon

void PolyTool::press(ToolContext& c, const ViewMouse& m)
{
    const ShapeStep step = PolyPress(c.Doc(), c.Input(), m.pointer());
    if (step == ShapeStep::Finished)
        finish(c);
    else if (step == ShapeStep::Changed)
        c.Redraw();
}

void PolyTool::hover(ToolContext& c, const ViewMouse& m)
{
    const Document& d = c.Doc();
    // Moves matter only while a polyline is being drawn and already has at least one point.
    if (!d.Scratch.PolyDrawingActive || d.Scratch.EditElement.Points.empty())
        return;
    markCandidate(c, m);
    showHover(c, m, PolyHover(c.Doc(), c.Input(), m.pointer()));
}

void PolyTool::doubleClick(ToolContext& c)
{
    // A plain line ends through its presses alone, so a double-click is ignored for it.
    if (m_kind == ekLine)
        return;
    if (PolyDoubleClick(c.Doc()) == ShapeStep::Finished)
        finish(c);
}

// ---------------------------------------------------------------- rectangle and ellipse

void RectangleTool::press(ToolContext& c, const ViewMouse& m)
{
    if (RectanglePress(c.Doc(), c.Input(), m.pointer()) == ShapeStep::Changed)
        c.Redraw();
}

void RectangleTool::hover(ToolContext& c, const ViewMouse& m)
{
    // The rectangle follows the cursor only after its first click (ClickCount 1).
    if (c.Input().ClickCount != 1)
        return;
    markCandidate(c, m);
    showHover(c, m, RectangleHover(c.Doc(), c.Input(), m.pointer()));
}

void RectangleTool::release(ToolContext& c, const ViewMouse& m)
{
    if (RectangleRelease(c.Doc(), c.Input(), m.pointer()) == ShapeStep::Finished)
        finish(c);
}

void EllipseTool::press(ToolContext& c, const ViewMouse& m)
{
    if (EllipsePress(c.Doc(), c.Input(), m.pointer()) == ShapeStep::Changed)
        c.Redraw();
}

void EllipseTool::hover(ToolContext& c, const ViewMouse& m)
{
    if (c.Input().ClickCount != 1)
        return;
    markCandidate(c, m);
    showHover(c, m, EllipseHover(c.Doc(), c.Input(), m.pointer()));
}

void EllipseTool::release(ToolContext& c, const ViewMouse& m)
{
    // Whether the release takes the snap point is the view's setup (the
    // profile takes the cursor for the half axes).
    if (EllipseRelease(c.Doc(), c.Input(), m.pointer(), c.EllipseReleaseSnaps()) == ShapeStep::Finished)
        finish(c);
}

// ---------------------------------------------------------------- arc

void ArcTool::press(ToolContext& c, const ViewMouse& m)
{
    const ShapeStep step = ArcPress(c.Doc(), c.Input(), m_work, m.pointer());
    if (step == ShapeStep::Finished)
        finish(c, true);
    else if (step == ShapeStep::Changed)
        c.Redraw();
}

void ArcTool::hover(ToolContext& c, const ViewMouse& m)
{
    const int count = c.Input().ClickCount;
    // The arc follows the cursor after its first and second clicks, and only while it has points.
    if ((count != 1 && count != 2) || c.Doc().Scratch.EditElement.Points.empty())
        return;
    markCandidate(c, m);
    showHover(c, m, ArcHover(c.Doc(), c.Input(), m_work, m.pointer()));
}

// ---------------------------------------------------------------- text

void TextPlaceTool::release(ToolContext& c, const ViewMouse& m)
{
    if (BeforePlace)
        BeforePlace();
    // Cleared to -1 before PlaceText runs, between the two text-window callbacks.
    c.Input().EditedElementIndex = -1;
    PlaceText(c.Doc(), m.pos.elemX, m.pos.elemY);
    if (AfterPlace)
        AfterPlace();
    c.Redraw();
}
