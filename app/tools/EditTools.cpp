#include "app/tools/EditTools.h"

#include "app/tools/SnapSteps.h"
#include "drawing/TextStyles.h"
#include "model/ShapeTools.h"
#include "model/TextTool.h"

#include <QPainter>

namespace {

void MarkCandidate(ToolContext& c, const ViewMouse& m, bool excludeCopyGroup = false)
{
    // The tool redraws right after.
    if (c.Doc().Settings.SnapEnabled)
        MarkSnapCandidate(c.Doc(), c.Drawing(), c.View().Zoom, c.Input(), m.pos.roundedElemX, m.pos.roundedElemY,
                          excludeCopyGroup);
}

void ShowDragMarker(ToolContext& c, SnapMarker marker)
{
    if (marker == SnapMarker::None)
        return;
    const int x = c.Input().SnapPixelX, y = c.Input().SnapPixelY;
    const bool circle = marker == SnapMarker::Circle;
    c.AddOverlay([x, y, circle](QPainter& p) {
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 1));
        p.setBrush(QColor(0x00, 0xFF, 0x00));
        if (circle)
            p.drawEllipse(QRect(QPoint(x - 6, y - 6), QPoint(x + 5, y + 5)));
        else
            p.drawRect(QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4)));
    });
}

}  // namespace

GGrafika* EditTool::elements(ToolContext& c)
{
    GGrafika* g = c.Drawing();
    return g && !g->Elements.empty() ? g : nullptr;
}

void EditTool::showSize(ToolContext& c, GGrafika& g) const
{
    if (m_hooks->showSize)
        m_hooks->showSize(SelectionSizeText(c.Doc().Settings, g));
}

void EditTool::endTransform(ToolContext& c, GGrafika& g) const
{
    ComputeViewExtents(c.Doc(), c.IsSection());
    c.UpdateScrollBars();
    RefreshEditElement(c.Doc(), g, c.Input());
}

void EditTool::showHandleSquare(ToolContext& c, bool shown)
{
    c.ShowPicture();
    if (!shown)
        return;
    const int x = c.Input().SnapPixelX, y = c.Input().SnapPixelY;
    c.AddOverlay([x, y](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x00, 0xFF));
        p.drawRect(QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4)));
    });
}

// ---------------------------------------------------------------- select

void SelectTool::hover(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    SelectHover(c.Doc(), *g, c.Input(), c.View().Zoom, m.pos.roundedElemX, m.pos.roundedElemY);
    c.RedrawOver();
    showHandleSquare(c, HandleHover(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
}

void SelectTool::press(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    m_reshaping = c.Input().HandleUnderCursor && SelectGrabHandle(c.Doc(), *g, c.Input());
    if (m_reshaping)
        m_drag = HandleDragWork{};
    else
        SelectPress(c.Doc(), *g, c.View().Zoom, m.pos.roundedElemX, m.pos.roundedElemY);
    c.Redraw();
}

void SelectTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    MarkCandidate(c, m);
    if (!c.Input().HandleUnderCursor) {
        SelectDrag(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
        c.RedrawOver();
        return;
    }
    DPunkt moved;
    if (!HandleDragStep(c.Doc(), *g, c.Input(), m.pointer(), c.View().Zoom, c.IsSection(), m_drag, moved)) {
        c.RedrawOver();
        return;
    }
    c.RedrawOver();
    ShowDragMarker(c, DragSnapSearch(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
    DrawCursorMeasures(c, m, moved.x, moved.y, MeasureSide::Left);
    showSize(c, *g);
}

void SelectTool::release(ToolContext& c, const ViewMouse& m)
{
    m_reshaping = false;
    GGrafika* g = c.Drawing();
    if (!g)
        return;
    Document& d = c.Doc();
    const SelectionCount count = SelectRelease(d, *g, c.Input());
    c.Redraw();
    EditPanelHooks& h = *m_hooks;
    if (count.count == 1) {
        const GElement& picked = g->Elements[std::size_t(count.lastIndex)];
        if (picked.Kind == ekText) {
            PickTextForEditing(d, picked);
            if (h.loadTextPanel)
                h.loadTextPanel();
        } else {
            if (h.loadLineAttributes)
                h.loadLineAttributes(*g);
            showSize(c, *g);
        }
    } else {
        if (h.resetLineAttributes)
            h.resetLineAttributes();
        if (h.resetTextPanel)
            h.resetTextPanel();
        if (count.count > 1)
            showSize(c, *g);
        else if (h.showSize)
            h.showSize(QString());
    }
    if (c.Input().HandleUnderCursor && SnapPointApplies(d, c.Input(), m.x, m.y)) {
        HandleSnapFinish(*g, c.Input(), m.pointer(), m_drag);
        c.Redraw();
    }
}

// ---------------------------------------------------------------- move

void MoveTool::hover(ToolContext& c, const ViewMouse& m)
{
    if (GGrafika* g = elements(c))
        showHandleSquare(c, HandleHover(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
}

void MoveTool::press(ToolContext& c, const ViewMouse&)
{
    GGrafika* g = elements(c);
    if (g && c.Input().HandleUnderCursor)
        GrabHandle(*g, c.Input(), false);
}

void MoveTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    MarkCandidate(c, m);
    const DragMeasures moved = MoveDrag(c.Doc(), *g, c.Input(), m.pointer(), c.View().Zoom);
    c.RedrawOver();
    ShowDragMarker(c, DragSnapSearch(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
    DrawCursorMeasures(c, m, moved.dx, moved.dy, MeasureSide::Left);
}

void MoveTool::release(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    MoveRelease(c.Doc(), *g, c.Input(), m.pointer(), c.IsSection());
    c.UpdateScrollBars();
    c.Redraw();
}

// ---------------------------------------------------------------- scale and rotate

void ScaleTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    ScaleStep(*g, m.pos.ys, c.Input().LastSheetY, LiveScaleFactor);
    c.RedrawOver();
    DrawCursorText(c, m, ScaleText(LiveScaleFactor));
    showSize(c, *g);
}

void ScaleTool::release(ToolContext& c, const ViewMouse&)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    RecomputeSelectedArcs(*g, m_arc);
    endTransform(c, *g);
    const GElement& e = c.Doc().Scratch.EditElement;
    // The text window shows the size of a scaled text; other kinds have none.
    if (e.Kind == ekText && m_hooks->showTextSize)
        m_hooks->showTextSize(TextSizeOf(e, c.Doc().SheetUnitsPerPixel));
    c.Redraw();
}

void RotateTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    RotateStep(*g, m.pos.ys, c.Input().LastSheetY, LiveRotationAngle);
    c.RedrawOver();
    DrawCursorText(c, m, RotationText(LiveRotationAngle));
    showSize(c, *g);
}

void RotateTool::release(ToolContext& c, const ViewMouse&)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    endTransform(c, *g);
    c.Redraw();
}

// ---------------------------------------------------------------- insert copy

void InsertCopyTool::hover(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    MarkCandidate(c, m, true);
    CopiesFollow(c.Doc(), *g, m.pos.elemX, m.pos.elemY);
    c.RedrawOver();
    DrawSnapMarkers(c, m, true);
}

void InsertCopyTool::release(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    PlaceCopies(c.Doc(), *g, c.Input(), m.pointer(), c.IsSection());
    c.SetCursor(0);
    c.View().ToolMode = TToolMode::None;
    c.Redraw();
    // The tool before the copy resumes with the copies selected.
    c.ResumeSavedTool();
}
