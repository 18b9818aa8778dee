/*
 * Drives the drawing of lines, polylines, polygons, rectangles, ellipses and arcs in a GGrafika,
 * and changes the line attributes of selected elements. BeginShape prepares
 * doc.Scratch.EditElement for one kind. The Press, Hover, Release and DoubleClick steps of that
 * kind then edit its points, with input.ClickCount giving the phase. Where SnapPointApplies, the
 * snap point takes the cursor's place. A Finished step leaves the element for FinishShape to copy
 * into the drawing. Changes to the section background drawing mark the project changed, and the
 * remaining helpers reset element states or move them between tools.
 */
#include "model/ShapeTools.h"

#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"
#include "model/ShiftState.h"
#include "model/SnapSearch.h"
#include "model/ViewExtents.h"

#include <cmath>

// ---------------------------------------------------------------- targets

GGrafika& EnsureSectionDrawing(Document& doc)
{
    CPodklad& b = doc.Project.Background;
    // The section drawing is created on first use and made visible at once.
    if (!b.HasVector) {
        b.Vector.Inicjuj();
        b.HasVector = true;
        b.VectorShown = true;
        b.Shown = true;
    }
    return b.Vector;
}

GGrafika& UndoCopyOf(Document& doc, bool section) { return section ? doc.Session.BackgroundUndo : doc.Session.ProfileUndo; }

void MarkDrawingChanged(Document& doc, const GGrafika& drawing)
{
    // The drawing is compared by address: only the background vector marks the project, and other
    // drawings do not.
    if (&drawing == &doc.Project.Background.Vector)
        doc.MarkProjectChanged();
}

void ComputeViewExtents(Document& doc, bool section, WorkCrew* crew)
{
    if (section)
        ComputeSectionExtents(doc, crew);
    else
        ComputeProfileExtents(doc);
}

bool ChangeStates(GGrafika* drawing, int from, int to)
{
    if (!drawing)
        return false;
    bool changed = false;
    for (GElement& e : drawing->Elements)
        if (e.State == from) {
            e.State = to;
            changed = true;
        }
    return changed;
}

void ClearStatesAndMarks(GGrafika* drawing)
{
    if (!drawing)
        return;
    for (GElement& e : drawing->Elements) {
        e.InProgress = 0;
        e.State = esNormal;
    }
}

bool DropToolWork(Document& doc, GGrafika* drawing)
{
    DocumentScratch& s = doc.Scratch;
    GElement& e = s.EditElement;
    // This is computed before anything is cleared, so it is true when something that was visible
    // is dropped.
    bool shown = (e.InProgress && !e.Points.empty()) || s.AnnotationElement.InProgress || s.SelectionVisible;
    if (e.InProgress) {
        e.InProgress = 0;
        e.Points.clear();
    }
    s.AnnotationElement.InProgress = 0;
    s.SelectionVisible = false;
    shown |= ChangeStates(drawing, esHovered, esNormal);
    shown |= ChangeStates(drawing, esSnapCandidate, esNormal);
    return shown;
}

// ---------------------------------------------------------------- attributes

void ApplyLineAttributes(GElement& e, const LineAttributes& a)
{
    // A width of 0 becomes 1. Style indices other than 0 and 1 leave the style as it was.
    e.LineWidth = a.width == 0 ? 1 : a.width;
    if (a.styleIndex == 0 || a.styleIndex == 1)
        e.LineStyle = a.styleIndex;
    e.LineColor = a.colour;
}

std::optional<LineAttributes> SelectedLineAttributes(const GGrafika& drawing)
{
    std::optional<LineAttributes> a;
    for (const GElement& e : drawing.Elements)
        if (e.State == esSelected)
            a = LineAttributes{e.LineWidth, e.LineStyle == lsSolid ? 0 : 1, e.LineColor};
    return a;
}

void MarkSelectedForChange(GGrafika* drawing)
{
    if (!drawing)
        return;
    // Selected elements are given the InProgress mark and the normal state. ColourMarked,
    // StyleMarked and WidenMarked act on that mark.
    for (GElement& e : drawing->Elements)
        if (e.State == esSelected) {
            e.InProgress = 1;
            e.State = esNormal;
        }
}

namespace {

// Gives every marked element the value; the project is marked when one of
// them had another.
template <class Field, class Value>
void SetOnMarked(Document& doc, GGrafika& drawing, Field GElement::*field, Value value)
{
    // The value is converted once. Only elements whose field differs count as a change, so
    // reapplying the same colour leaves the project unmarked.
    const Field v = Field(value);
    bool changed = false;
    for (GElement& e : drawing.Elements)
        if (e.InProgress && e.*field != v) {
            e.*field = v;
            changed = true;
        }
    if (changed)
        MarkDrawingChanged(doc, drawing);
}

}  // namespace

void ColourMarked(Document& doc, GGrafika* drawing, TColor colour)
{
    if (drawing)
        SetOnMarked(doc, *drawing, &GElement::LineColor, colour);
}

void StyleMarked(Document& doc, GGrafika* drawing, int styleIndex)
{
    // Only the solid and dash styles are applied; any other index changes nothing.
    if (drawing && (styleIndex == lsSolid || styleIndex == lsDash))
        SetOnMarked(doc, *drawing, &GElement::LineStyle, styleIndex);
}

void WidenMarked(Document& doc, GGrafika* drawing, int width)
{
    if (!drawing)
        return;
    // The current selection is added to any earlier marks. The width is applied only when it is
    // positive; a width of 0 or less only marks.
    for (GElement& e : drawing->Elements) {
        if (e.State == esSelected)
            e.InProgress = 1;
        if (e.InProgress)
            e.State = esNormal;
    }
    if (width > 0)
        SetOnMarked(doc, *drawing, &GElement::LineWidth, width);
}

// ---------------------------------------------------------------- start

void BeginShape(Document& doc, GGrafika* drawing, ViewInput& input, ShapeWork& work, int kind,
                const LineAttributes& attributes)
{
    // Marks and highlights left by earlier tools are cleared, and the click count restarts for the
    // new shape.
    ClearStatesAndMarks(drawing);
    input.ClickCount = 0;
    work.arcReady = false;
    GElement& e = doc.Scratch.EditElement;
    e.Kind = kind;
    e.State = esNormal;
    // Line, polyline and polygon need PolyDrawingActive for their presses. Rectangle and ellipse
    // get a fixed number of points. Polyline, polygon and arc start out in progress.
    switch (kind) {
    case ekLine:
        e.InProgress = 0;
        e.Points.clear();
        doc.Scratch.PolyDrawingActive = true;
        break;
    case ekPolyline:
        e.InProgress = 1;
        e.Points.clear();
        doc.Scratch.PolyDrawingActive = true;
        break;
    case ekRectangle:
        e.InProgress = 0;
        e.FillStyle = fsClear;
        e.Points.assign(4, DPunkt{});
        break;
    case ekEllipse:
        e.InProgress = 0;
        e.FillStyle = fsClear;
        e.Points.assign(EllipseOutlinePoints, DPunkt{});
        break;
    case ekPolygon:
        e.InProgress = 1;
        e.FillStyle = fsClear;
        e.Points.clear();
        doc.Scratch.PolyDrawingActive = true;
        break;
    case ekArc:
        e.InProgress = 1;
        e.Points.clear();
        break;
    default:
        break;
    }
    ApplyLineAttributes(e, attributes);
}

namespace {

DPunkt At(double x, double y) { return DPunkt{x, y}; }

// The target of a press: the snap point when it applies, else the element position.
DPunkt PressTarget(const Document& doc, const ViewInput& input, const ToolPointer& p)
{
    if (SnapPointApplies(doc, input, p.px, p.py))
        return At(input.SnapPoint.x, input.SnapPoint.y);
    return At(p.pos.elemX, p.pos.elemY);
}

// The press rule of the point following the cursor: without Ctrl it becomes
// the target; with Ctrl it moves along the longer side of the last segment, x
// or y taken from the target, the other from the fixed point before it. The
// first point has no segment before it and becomes the target.
void FixFollowingPoint(PointList& pts, const DPunkt& target, bool ctrl)
{
    const std::size_t n = pts.size();
    // Example with Ctrl: last (10,0) and before (0,2) give dx 10 > dy 2, so the target (7,9)
    // becomes (7,2).
    if (!ctrl || n == 1) {
        pts.set(n - 1, target);
        return;
    }
    const DPunkt last = pts[n - 1];
    const DPunkt before = pts[n - 2];
    const double dx = std::fabs(last.x - before.x);
    const double dy = std::fabs(last.y - before.y);
    if (dx > dy)
        pts.set(n - 1, At(target.x, before.y));
    else
        pts.set(n - 1, At(before.x, target.y));
}

// The axis lock of a hover with {Ctrl}: the point keeps the y (horizontal
// motion) or the x (vertical motion) of `from`.
DPunkt AxisLocked(const DPunkt& p, const DPunkt& from, const ViewInput& input, const ToolPointer& ptr)
{
    if (AxisLockHorizontal(ptr.px, ptr.py, input.DownX, input.DownY))
        return At(p.x, from.y);
    return At(from.x, p.y);
}

bool HoverWithCtrl(const ToolPointer& p) { return p.shift == ssCtrl; }

}  // namespace

// ---------------------------------------------------------------- line, polyline, polygon

ShapeStep PolyPress(Document& doc, ViewInput& input, const ToolPointer& p)
{
    // The last point follows the cursor. A press fixes it and appends a new following point at the
    // target, so after one press the points are [t1, t1]. A line finishes on its second press by
    // dropping the following point, which leaves [t1, t2].
    if (!doc.Scratch.PolyDrawingActive)
        return ShapeStep::None;
    GElement& e = doc.Scratch.EditElement;
    ++input.ClickCount;
    // An empty list gets a point for the first press to fix.
    if (e.Points.empty())
        e.Points.push_back(DPunkt{});
    const DPunkt target = PressTarget(doc, input, p);
    FixFollowingPoint(e.Points, target, ShiftPressWithCtrl(p.shift));
    e.Points.push_back(target);
    if (e.Kind == ekLine && input.ClickCount >= 2) {
        e.Points.pop_back();
        e.InProgress = 0;
        return ShapeStep::Finished;
    }
    e.UpdateBounds();
    e.InProgress = 1;
    return ShapeStep::Changed;
}

ShapeMeasures PolyHover(Document& doc, ViewInput& input, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    if (!doc.Scratch.PolyDrawingActive || e.Points.empty())
        return {};
    auto& pts = e.Points;
    const std::size_t q = pts.size() - 1;
    // The axis lock needs a fixed point before the following one.
    const bool lock = HoverWithCtrl(p) && q > 0;
    const DPunkt cursor = At(p.pos.elemX, p.pos.elemY);
    pts.set(q, lock ? AxisLocked(cursor, pts[q - 1], input, p) : cursor);
    e.UpdateBounds();
    ShapeMeasures m;
    m.shown = q > 0;
    if (q > 0) {
        m.dx = pts[q].x - pts[q - 1].x;
        m.dy = pts[q].y - pts[q - 1].y;
    }
    // The snap moves the point after the measures are taken, so the measures refer to the raw
    // cursor.
    if (SnapPointApplies(doc, input, p.px, p.py)) {
        const DPunkt s = input.SnapPoint;
        pts.set(q, lock ? AxisLocked(s, pts[q - 1], input, p) : At(s.x, s.y));
    }
    return m;
}

ShapeStep PolyDoubleClick(Document& doc)
{
    if (!doc.Scratch.PolyDrawingActive)
        return ShapeStep::None;
    GElement& e = doc.Scratch.EditElement;
    auto& pts = e.Points;
    // A double-click at one spot leaves repeated end points. At most two are removed, and only
    // while more than two points remain.
    for (int k = 0; k < 2; ++k) {
        const std::size_t n = pts.size();
        if (n > 2 && pts[n - 1].x == pts[n - 2].x && pts[n - 1].y == pts[n - 2].y)
            pts.pop_back();
    }
    e.InProgress = 0;
    doc.Scratch.PolyDrawingActive = false;
    return ShapeStep::Finished;
}

// ---------------------------------------------------------------- rectangle

namespace {

void SpanRectangle(GElement& e, const DPunkt& corner)
{
    auto& pts = e.Points;
    if (pts.size() < 4)
        pts.resize(4);
    // Points[0] is the fixed corner and Points[2] the opposite one. Points 1 and 3 share x or y
    // with each, which keeps the rectangle axis-aligned: first (0,0) and corner (4,3) give (4,0)
    // and (0,3).
    const DPunkt first = pts[0];
    pts.set(2, corner);
    pts.set(1, At(corner.x, first.y));
    pts.set(3, At(first.x, corner.y));
}

}  // namespace

ShapeStep RectanglePress(Document& doc, ViewInput& input, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    // Only the first press starts the rectangle. A later press is only counted, so the release
    // after the second press is what finishes it.
    ++input.ClickCount;
    if (input.ClickCount != 1)
        return ShapeStep::None;
    e.InProgress = 1;
    if (e.Points.size() < 4)
        e.Points.resize(4);
    // The other corners start on the first one until the cursor moves.
    const DPunkt first = PressTarget(doc, input, p);
    e.Points.assign(4, first);
    e.UpdateBounds();
    return ShapeStep::Changed;
}

ShapeMeasures RectangleHover(Document& doc, ViewInput& input, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    // The rectangle follows the cursor only between the first and second presses.
    if (input.ClickCount != 1 || e.Points.size() < 4)
        return {};
    SpanRectangle(e, At(p.pos.elemX, p.pos.elemY));
    e.UpdateBounds();
    // The snap moves only Points[2]; corners 1 and 3 stay at the cursor until the next hover or
    // the release spans them again.
    ShapeMeasures m{true, e.Points[2].x - e.Points[0].x, e.Points[2].y - e.Points[0].y};
    if (SnapPointApplies(doc, input, p.px, p.py))
        e.Points.set(2, At(input.SnapPoint.x, input.SnapPoint.y));
    return m;
}

ShapeStep RectangleRelease(Document& doc, ViewInput& input, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    if (input.ClickCount != 2 || e.Points.size() < 4)
        return ShapeStep::None;
    SpanRectangle(e, PressTarget(doc, input, p));
    e.Angle = 0;
    e.UpdateBounds();
    e.InProgress = 0;
    return ShapeStep::Finished;
}

// ---------------------------------------------------------------- ellipse

namespace {

void SpanEllipse(GElement& e, const DPunkt& to)
{
    // The half axes are the absolute distances from the centre: centre (10,10) to (13,6) gives
    // (3,4).
    e.Radii = At(std::fabs(to.x - e.Centre.x), std::fabs(to.y - e.Centre.y));
}

}  // namespace

ShapeStep EllipsePress(Document& doc, ViewInput& input, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    ++input.ClickCount;
    // As with the rectangle, only the first press starts the ellipse, and the release after the
    // second press finishes it.
    if (input.ClickCount != 1)
        return ShapeStep::None;
    e.InProgress = 1;
    e.Centre = PressTarget(doc, input, p);
    // No half axes until the cursor moves.
    e.Radii = DPunkt{};
    e.Angle = 0;
    RebuildEllipseOutline(e);
    e.UpdateBounds();
    return ShapeStep::Changed;
}

ShapeMeasures EllipseHover(Document& doc, ViewInput& input, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    if (input.ClickCount != 1)
        return {};
    SpanEllipse(e, At(p.pos.elemX, p.pos.elemY));
    RebuildEllipseOutline(e);
    e.UpdateBounds();
    const ShapeMeasures m{true, p.pos.elemX - e.Centre.x, p.pos.elemY - e.Centre.y};
    // The outline follows the snapped axes at the next move or the release.
    if (SnapPointApplies(doc, input, p.px, p.py))
        SpanEllipse(e, input.SnapPoint);
    return m;
}

ShapeStep EllipseRelease(Document& doc, ViewInput& input, const ToolPointer& p, bool snapAtRelease)
{
    GElement& e = doc.Scratch.EditElement;
    if (input.ClickCount != 2)
        return ShapeStep::None;
    // The snap is used at the release only when the caller asks for it; otherwise the raw cursor
    // sets the axes.
    const DPunkt to = snapAtRelease ? PressTarget(doc, input, p) : At(p.pos.elemX, p.pos.elemY);
    SpanEllipse(e, to);
    e.Angle = 0;
    RebuildEllipseOutline(e);
    e.UpdateBounds();
    e.InProgress = 0;
    return ShapeStep::Finished;
}

// ---------------------------------------------------------------- arc

namespace {

TArcPoint Rounded(const DPunkt& p) { return TArcPoint(nearest(p.x), nearest(p.y)); }

}  // namespace

ShapeStep ArcPress(Document& doc, ViewInput& input, ShapeWork& work, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    ArcState& a = work.arc;
    // The third press needs the outline of the last move.
    if (input.ClickCount == 2 && !work.arcReady)
        return ShapeStep::None;
    // After three presses, any further press is ignored.
    if (input.ClickCount >= 3)
        return ShapeStep::None;
    ++input.ClickCount;
    const int count = input.ClickCount;
    // The first press resets the list to one point, which this press fixes and then follows with a
    // point at the cursor.
    if (count == 1)
        e.Points.assign(1, DPunkt{});
    if (e.Points.empty())
        return ShapeStep::None;
    const bool snap = SnapPointApplies(doc, input, p.px, p.py);
    const DPunkt target = snap ? At(input.SnapPoint.x, input.SnapPoint.y) : At(p.pos.elemX, p.pos.elemY);
    const std::size_t n = e.Points.size();
    // With Ctrl the following point is fixed along the longer side of the last segment. On the
    // third press ArcPoint3 then keeps its value from the last hover.
    if (ShiftPressWithCtrl(p.shift))
        FixFollowingPoint(e.Points, target, true);
    else if (count == 3)
        a.ArcPoint3 = snap ? TArcPoint(target) : TArcPoint(p.pos.roundedElemX, p.pos.roundedElemY);
    else
        e.Points.set(n - 1, target);
    if (count == 1) {
        e.Points.push_back(target);
        // The point is taken after fixing, so a Ctrl-adjusted position becomes ArcPoint1.
        a.ArcPoint1 = Rounded(e.Points[n - 1]);
        e.InProgress = 1;
    } else if (count == 2) {
        a.ArcPoint2 = Rounded(e.Points[n - 1]);
        // Clearing arcReady makes the third press wait for a hover that computes the arc from all
        // three points.
        work.arcReady = false;
        e.InProgress = 1;
    } else {
        // The ends become exactly the picked points, whichever way the
        // outline runs.
        auto& pts = e.Points;
        // The outline runs from whichever end Compute put first. If its first point lies within 5
        // units of ArcPoint1 on both axes, the ends are assigned in that order; otherwise they are
        // swapped.
        const bool fromFirst = !a.ArcOutline.empty() && std::fabs(double(a.ArcPoint1.x) - a.ArcOutline[0].x) < 5.0
                               && std::fabs(double(a.ArcPoint1.y) - a.ArcOutline[0].y) < 5.0;
        pts.set(0, fromFirst ? a.ArcPoint1.toDPunkt() : a.ArcPoint3.toDPunkt());
        pts.set(pts.size() - 1, fromFirst ? a.ArcPoint3.toDPunkt() : a.ArcPoint1.toDPunkt());
        e.InProgress = 0;
        return ShapeStep::Finished;
    }
    e.UpdateBounds();
    return ShapeStep::Changed;
}

ShapeMeasures ArcHover(Document& doc, ViewInput& input, ShapeWork& work, const ToolPointer& p)
{
    GElement& e = doc.Scratch.EditElement;
    ArcState& a = work.arc;
    const int count = input.ClickCount;
    // The arc hover runs only between the first and third presses.
    if ((count != 1 && count != 2) || e.Points.empty())
        return {};
    const bool lock = HoverWithCtrl(p);
    const bool horizontal = AxisLockHorizontal(p.px, p.py, input.DownX, input.DownY);
    // The snap point near the cursor takes the cursor's place.
    const bool snap = SnapPointApplies(doc, input, p.px, p.py);
    const double cx = snap ? input.SnapPoint.x : p.pos.roundedElemX;
    const double cy = snap ? input.SnapPoint.y : p.pos.roundedElemY;
    ShapeMeasures m{true, 0.0, 0.0};
    // After one press the following point tracks the cursor, and with Ctrl it takes the fixed
    // point's rounded x or y. After two presses the cursor becomes the candidate third point, and
    // the outline is recomputed from it.
    if (count == 1) {
        auto& pts = e.Points;
        const std::size_t q = pts.size() - 1;
        if (lock && q > 0) {
            const DPunkt before = pts[q - 1];
            pts.set(q, horizontal ? At(cx, nearest(before.y)) : At(nearest(before.x), cy));
        } else {
            pts.set(q, At(cx, cy));
        }
        m.dx = p.pos.elemX - double(a.ArcPoint1.x);
        m.dy = p.pos.elemY - double(a.ArcPoint1.y);
    } else {
        if (lock)
            a.ArcPoint3 = horizontal ? TArcPoint(cx, a.ArcPoint2.y) : TArcPoint(a.ArcPoint2.x, cy);
        else
            a.ArcPoint3 = TArcPoint(cx, cy);
        // When Compute fails, the points keep the last good outline and arcReady stays false, so
        // the third press is refused.
        work.arcReady = a.Compute();
        if (work.arcReady)
            e.Points = a.ArcOutline;
        m.dx = p.pos.elemX - double(a.ArcPoint2.x);
        m.dy = p.pos.elemY - double(a.ArcPoint2.y);
    }
    e.UpdateBounds();
    return m;
}

// ---------------------------------------------------------------- finish

void FinishShape(Document& doc, GGrafika& drawing, bool section, const ShapeWork* arc)
{
    GElement e;
    // A copy is appended and EditElement is left unchanged. For an arc, the ArcState is stored
    // into the copy.
    e.CopyFrom(doc.Scratch.EditElement);
    e.UpdateBounds();
    e.GroupId = 0;
    if (arc)
        arc->arc.StoreInto(e, false);
    drawing.Elements.push_back(std::move(e));
    MarkDrawingChanged(doc, drawing);
    // The extents are recomputed for the view the drawing belongs to, and the snap-candidate
    // highlights are returned to normal.
    ComputeViewExtents(doc, section);
    ChangeStates(&drawing, esSnapCandidate, esNormal);
}
