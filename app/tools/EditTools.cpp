/*
 * Runs the model's edit steps for the select, move, scale, rotate and insert-copy tools on the
 * view's drawing. EditTool keeps the element places of the lifted selection or copy group from the
 * press to the release, so that steps need not search the whole drawing. lifted() marks that a
 * step was made and dropLifted() reports it; the releases use this to decide whether the bounds of
 * all elements must be recomputed. Hover and drag steps redraw over the picture first and then add
 * overlays: the handle square, the snap marker and texts at the cursor. Releases run the model's
 * finishing step, update extents and scroll bars, redraw, and tell the property windows through
 * whichever hooks are set.
 */
#include "app/tools/EditTools.h"

#include "app/tools/SnapSteps.h"
#include "drawing/TextStyles.h"
#include "model/ShapeTools.h"
#include "model/TextTool.h"

#include <QPainter>

namespace {

// Insert copy passes true for excludeCopyGroup.
void MarkCandidate(ToolContext& c, const ViewMouse& m, bool excludeCopyGroup = false)
{
    // The tool redraws right after.
    if (c.Doc().Settings.SnapEnabled)
        MarkSnapCandidate(c.Doc(), c.Drawing(), c.View().Zoom, c.Input(), m.pos.roundedElemX, m.pos.roundedElemY,
                          excludeCopyGroup);
}

void ShowDragMarker(ToolContext& c, SnapMarker marker)
{
    // With no snap found, nothing is drawn.
    if (marker == SnapMarker::None)
        return;
    const int x = c.Input().SnapPixelX, y = c.Input().SnapPixelY;
    const bool circle = marker == SnapMarker::Circle;
    // The pixel position is captured by value, so the overlay draws where the snap was at this
    // step. The circle's box spans 12 px (x-6 to x+5); the square's spans 10 px (x-5 to x+4).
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
    // An empty drawing counts as none, so every tool returns early on it.
    return g && !g->Elements.empty() ? g : nullptr;
}

void EditTool::showSize(ToolContext& c, GGrafika& g, const ElementPlaces* selected) const
{
    // Each hook is optional; an empty one is skipped.
    if (m_hooks->showSize)
        m_hooks->showSize(SelectionSizeText(c.Doc().Settings, g, selected));
}

void EditTool::takeLifted(GGrafika& g, int group)
{
    // NoGroup takes the selected elements' places; any other group takes that group's places. The
    // stepped flag is cleared so that a new lift counts no steps yet.
    m_lifted = group == NoGroup ? SelectedPlaces(g) : GroupPlaces(g, group);
    m_liftedGroup = group;
    m_liftedTaken = true;
    m_stepped = false;
}

const ElementPlaces& EditTool::lifted(GGrafika& g, int group)
{
    // Places a shorter list no longer has are taken again.
    if (!m_liftedTaken || group != m_liftedGroup || (!m_lifted.empty() && m_lifted.back() >= g.Elements.size()))
        takeLifted(g, group);
    // This mark is what dropLifted later reports as a step made.
    m_stepped = true;
    return m_lifted;
}

bool EditTool::dropLifted()
{
    // Read before the reset below clears it.
    const bool stepped = m_stepped;
    m_lifted.clear();
    m_liftedTaken = false;
    m_stepped = false;
    return stepped;
}

void EditTool::endTransform(ToolContext& c, GGrafika& g) const
{
    // Extents first, because the scroll bars are set from them; the edit element is refreshed
    // last.
    ComputeViewExtents(c.Doc(), c.IsSection());
    c.UpdateScrollBars();
    RefreshEditElement(c.Doc(), g, c.Input());
}

void EditTool::showHandleSquare(ToolContext& c, bool shown)
{
    // The picture is shown first so that the square, when there is one, lies over it.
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
    // The handle square is laid over the redraw just made.
    showHandleSquare(c, HandleHover(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
}

void SelectTool::press(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    // A handle press reshapes only when a handle is under the cursor and grabbing it succeeds;
    // otherwise SelectGrabHandle is not called and the press selects.
    m_reshaping = c.Input().HandleUnderCursor && SelectGrabHandle(c.Doc(), *g, c.Input());
    if (m_reshaping) {
        // Each handle press starts with fresh drag state.
        m_drag = HandleDragWork{};
        takeLifted(*g);
    } else
        SelectPress(c.Doc(), *g, c.View().Zoom, m.pos.roundedElemX, m.pos.roundedElemY);
    c.Redraw();
}

void SelectTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    MarkCandidate(c, m);
    // Without a handle, the drag extends the selection rectangle.
    if (!c.Input().HandleUnderCursor) {
        SelectDrag(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
        c.RedrawOver();
        return;
    }
    DPunkt moved;
    const ElementPlaces& selected = lifted(*g);
    // A step that moved nothing only redraws, with no marker, measures or size.
    if (!HandleDragStep(c.Doc(), *g, c.Input(), m.pointer(), c.View().Zoom, m_drag, moved)) {
        c.RedrawOver();
        return;
    }
    c.RedrawOver();
    ShowDragMarker(c, DragSnapSearch(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
    DrawCursorMeasures(c, m, moved.x, moved.y, MeasureSide::Left);
    showSize(c, *g, &selected);
}

void SelectTool::release(ToolContext& c, const ViewMouse& m)
{
    m_reshaping = false;
    // The places are dropped before the drawing check, so they never outlive a release.
    const bool reshaped = dropLifted();
    GGrafika* g = c.Drawing();
    if (!g)
        return;
    Document& d = c.Doc();
    // The extents the drag's steps left as they were.
    if (reshaped)
        ComputeViewExtents(d, c.IsSection());
    const SelectionCount count = SelectRelease(d, *g, c.Input());
    c.Redraw();
    EditPanelHooks& h = *m_hooks;
    // A single element: a text loads the text panel, any other kind loads the line attributes and
    // shows its size. Zero or several: both panels are reset, several show their combined size,
    // and none clears the size text.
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
    // The handle snap is finished after the selection and the panels are handled, and is then
    // redrawn.
    if (c.Input().HandleUnderCursor && SnapPointApplies(d, c.Input(), m.x, m.y)) {
        HandleSnapFinish(d, *g, c.Input(), m.pointer(), m_drag);
        c.Redraw();
    }
}

// ---------------------------------------------------------------- move

void MoveTool::hover(ToolContext& c, const ViewMouse& m)
{
    if (GGrafika* g = elements(c))
        showHandleSquare(c, HandleHover(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
}

bool MoveTool::liftedShift(DPunkt& shift) const
{
    // The shift is written even when not dragging; the return value tells whether it applies.
    shift = m_shift;
    return m_dragging;
}

void MoveTool::resetIndexes()
{
    EditTool::resetIndexes();
    // A reset in the middle of a drag also clears the drag flags, so the view stops treating the
    // selection as lifted.
    m_dragging = m_restBounded = false;
}

void MoveTool::press(ToolContext& c, const ViewMouse&)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    if (c.Input().HandleUnderCursor)
        GrabHandle(*g, c.Input(), false);
    takeLifted(*g);
    // The elements that stay have the bounds a move over the whole drawing
    // gives them, made now rather than at the release: nothing changes them
    // while the selection is dragged.
    g->UpdateAllBounds(&c.Crew(), m_lifted);
    // Tells the release that these bounds need not be made again.
    m_restBounded = true;
    m_dragging = true;
    // The shift adds up from zero over the steps: steps of (3, 0) then (2, 1) give (5, 1).
    m_shift = DPunkt{};
}

void MoveTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    // A drag that began without the press (the tool came in while the
    // button was held) lifts the selection at its first step.
    if (!m_dragging) {
        m_dragging = true;
        m_shift = DPunkt{};
    }
    MarkCandidate(c, m);
    // MoveDrag gets the lifted places; step is this step's move, and dx, dy are the measures shown
    // at the cursor.
    const DragMeasures moved = MoveDrag(c.Doc(), *g, c.Input(), m.pointer(), c.View().Zoom, &lifted(*g), &c.Crew());
    m_shift.x += moved.step.x;
    m_shift.y += moved.step.y;
    c.RedrawOver();
    ShowDragMarker(c, DragSnapSearch(c.Doc(), *g, c.Port(), c.Input(), m.pointer()));
    DrawCursorMeasures(c, m, moved.dx, moved.dy, MeasureSide::Left);
}

void MoveTool::release(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    // The places are moved out before dropLifted clears them, because the bounds update below
    // still needs them.
    const ElementPlaces steppedOver = std::move(m_lifted);
    const bool moved = dropLifted();
    const bool restBounded = m_restBounded;
    // Reset before the null check, so a release without a drawing still ends the drag.
    m_dragging = m_restBounded = false;
    if (!g)
        return;
    // The steps recomputed the bounds of the moved elements only; the rest
    // get theirs as a move over the whole drawing gives them, unless the
    // press gave them already.
    if (moved && !restBounded)
        g->UpdateAllBounds(&c.Crew(), steppedOver);
    // The model's release places the selection and may snap it; the scroll bars follow the new
    // extents.
    MoveRelease(c.Doc(), *g, c.Input(), m.pointer(), c.IsSection(), &c.Crew());
    c.UpdateScrollBars();
    c.Redraw();
}

// ---------------------------------------------------------------- scale and rotate

void ScaleTool::press(ToolContext& c, const ViewMouse&)
{
    if (GGrafika* g = elements(c))
        takeLifted(*g);
}

void ScaleTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    const ElementPlaces& selected = lifted(*g);
    // ScaleStep derives LiveScaleFactor from the vertical move since the last sheet point.
    ScaleStep(c.Doc(), *g, m.pos.ys, c.Input().LastSheetY, LiveScaleFactor, &selected);
    c.RedrawOver();
    DrawCursorText(c, m, ScaleText(LiveScaleFactor));
    showSize(c, *g, &selected);
}

void ScaleTool::release(ToolContext& c, const ViewMouse&)
{
    GGrafika* g = elements(c);
    const bool scaled = dropLifted();
    if (!g)
        return;
    // Each step moved the selection back to its corner, which recomputes
    // every element's bounds; the steps did that for the selection alone.
    if (scaled)
        g->UpdateAllBounds();
    // Arcs are recomputed from m_arc after the scale, before the extents are updated.
    RecomputeSelectedArcs(c.Doc(), *g, m_arc);
    endTransform(c, *g);
    const GElement& e = c.Doc().Scratch.EditElement;
    // The text window shows the size of a scaled text; other kinds have none.
    if (e.Kind == ekText && m_hooks->showTextSize)
        m_hooks->showTextSize(TextSizeOf(e, c.Doc().SheetUnitsPerPixel));
    c.Redraw();
}

void RotateTool::press(ToolContext& c, const ViewMouse&)
{
    if (GGrafika* g = elements(c))
        takeLifted(*g);
}

void RotateTool::drag(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    const ElementPlaces& selected = lifted(*g);
    // RotateStep derives LiveRotationAngle from the vertical move, in the same way as the scale.
    RotateStep(c.Doc(), *g, m.pos.ys, c.Input().LastSheetY, LiveRotationAngle, &selected);
    c.RedrawOver();
    DrawCursorText(c, m, RotationText(LiveRotationAngle));
    showSize(c, *g, &selected);
}

void RotateTool::release(ToolContext& c, const ViewMouse&)
{
    GGrafika* g = elements(c);
    dropLifted();
    if (!g)
        return;
    // Extents, scroll bars and the edit element are updated as after a scale, with no bounds pass
    // first.
    endTransform(c, *g);
    c.Redraw();
}

// ---------------------------------------------------------------- insert copy

int InsertCopyTool::liftedGroup(const Document& d) const { return d.Scratch.CopyGroupCounter; }

void InsertCopyTool::hover(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    if (!g)
        return;
    // The copies being placed are left out of the snap candidates.
    MarkCandidate(c, m, true);
    // The copies of a copy command are found once.
    CopiesFollow(c.Doc(), *g, m.pos.elemX, m.pos.elemY, &lifted(*g, liftedGroup(c.Doc())));
    c.RedrawOver();
    DrawSnapMarkers(c, m, true);
}

void InsertCopyTool::release(ToolContext& c, const ViewMouse& m)
{
    GGrafika* g = elements(c);
    const bool followed = dropLifted();
    if (!g)
        return;
    // Each step moved the copies' group, which recomputes every element's
    // bounds; the steps did that for the copies alone.
    if (followed)
        g->UpdateAllBounds();
    PlaceCopies(c.Doc(), *g, c.Input(), m.pointer(), c.IsSection());
    // The cursor and the tool mode are cleared before the saved tool resumes, so the resumed tool
    // starts from no mode.
    c.SetCursor(0);
    c.View().ToolMode = TToolMode::None;
    c.Redraw();
    // The tool before the copy resumes with the copies selected.
    c.ResumeSavedTool();
}
