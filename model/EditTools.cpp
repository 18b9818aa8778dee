/*
 * Edit tools of the section and profile views, working on one GGrafika drawing through the states
 * of its elements. Hover marks one element esHovered; a press turns hovered elements into
 * esSelected; a drag rectangle selects the elements that lie wholly inside it. For a handle,
 * HandleHover finds it first, then GrabHandle fixes its index and start, and MoveDrag and
 * MoveRelease move the selection, snapping to points that DragSnapSearch stored. ViewInput carries
 * the indexes, snap point and last cursor between the calls, and the Document's scratch carries
 * the drag rectangle and the copy group. Steps that change the drawing call MarkDrawingChanged,
 * and copy, delete and the quarter turn take an undo copy before they change anything.
 */
#include "model/EditTools.h"

#include "drawing/ElementBlock.h"
#include "drawing/HitTest.h"
#include "drawing/Numbers.h"
#include "model/BackgroundCommands.h"
#include "model/ProfileGeneration.h"
#include "model/ShapeTools.h"
#include "model/ShiftState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

DPunkt At(double x, double y) { return DPunkt{x, y}; }

// Gives a pointer into the drawing's elements, or null for a negative index or one past the end,
// so the indexes kept in ViewInput (-1 for none) can be passed as they are.
GElement* ElementAt(GGrafika& drawing, int index)
{
    if (index < 0 || index >= int(drawing.Elements.size()))
        return nullptr;
    return &drawing.Elements[std::size_t(index)];
}

// The press and release square of 5 pixels (half-open) around a pixel.
bool NearPixel(std::int64_t sx, std::int64_t sy, int px, int py, int d)
{
    // The square runs from px - d inclusive to px + d exclusive: with px = 100 and d = 5, the
    // pixels 95 to 104 match and 105 does not. The callers pass d as 5 or 6.
    return px - d <= sx && sx < px + std::int64_t(d) && py - d <= sy && sy < py + std::int64_t(d);
}

// An ellipse outline of another length (read from a file) is rebuilt from its
// centre and the reach of its first and quarter points, so that its handles
// and the drag's point numbers exist.
void NormalizeEllipse(GElement& e)
{
    // Only an ellipse whose point count differs from EllipseOutlinePoints is rebuilt, so a normal
    // outline, or one already rebuilt, is left as it is.
    if (e.Kind != ekEllipse || e.Points.empty() || e.Points.size() == std::size_t(EllipseOutlinePoints))
        return;
    e.BuildVertexHandles();
    const DPunkt& h1 = e.VertexHandles[1];
    const DPunkt& h2 = e.VertexHandles[2];
    // The x and y radii are the distances from Centre to handles 1 and 2. The outline is then
    // rebuilt at the standard length, and the bounds follow it.
    e.Radii.x = std::hypot(h1.x - e.Centre.x, h1.y - e.Centre.y);
    e.Radii.y = std::hypot(h2.x - e.Centre.x, h2.y - e.Centre.y);
    RebuildEllipseOutline(e);
    e.UpdateBounds();
}

// The grabbed element and handle, when both still exist.
GElement* Grabbed(GGrafika& drawing, const ViewInput& input)
{
    // The handles are rebuilt before the index is checked, because the element's points may have
    // moved since the grab.
    if (!input.HandleUnderCursor)
        return nullptr;
    GElement* e = ElementAt(drawing, input.HandleElementIndex);
    if (!e || e->Points.empty())
        return nullptr;
    e->BuildVertexHandles();
    if (input.HandleIndex < 0 || input.HandleIndex >= int(e->VertexHandles.size()))
        return nullptr;
    return e;
}

// The point of a grabbed element that follows the cursor: its vertex handle,
// or a text's first point.
DPunkt GrabbedPoint(const GElement& e, int handle)
{
    // For a text the handle index is ignored. Grabbed already ensures that Points is not empty and
    // that the handle is in range.
    return e.Kind == ekText ? e.Points[0] : e.VertexHandles[std::size_t(handle)];
}

}  // namespace

bool AnySelected(const GGrafika* drawing)
{
    // The section view may have no drawing at all, and then nothing is selected.
    if (!drawing)
        return false;
    return std::any_of(drawing->Elements.begin(), drawing->Elements.end(),
                       [](const GElement& e) { return e.State == esSelected; });
}

namespace {

template <class Pick>
ElementPlaces PlacesWhere(const GGrafika& drawing, Pick pick)
{
    // Indexes are kept in element order as 32-bit values.
    ElementPlaces places;
    for (std::size_t i = 0; i < drawing.Elements.size(); ++i)
        if (pick(drawing.Elements[i]))
            places.push_back(std::uint32_t(i));
    return places;
}

}  // namespace

ElementPlaces SelectedPlaces(const GGrafika& drawing)
{
    return PlacesWhere(drawing, [](const GElement& e) { return e.State == esSelected; });
}

ElementPlaces GroupPlaces(const GGrafika& drawing, int group)
{
    return PlacesWhere(drawing, [group](const GElement& e) { return e.GroupId == group; });
}

namespace {

// Whether a step on the selection has something to change.
bool SelectionToChange(const GGrafika& drawing, const ElementPlaces* selected)
{
    // A list of places that is given stands for the selection and is not checked against the
    // states. Without one, the drawing is scanned.
    return selected ? !selected->empty() : AnySelected(&drawing);
}

}  // namespace

// ---------------------------------------------------------------- select tool

void SelectHover(const Document& doc, GGrafika& drawing, ViewInput& input, double zoom, int x, int y)
{
    auto& elements = drawing.Elements;
    if (elements.empty())
        return;
    // The hit band is the hit tolerance in pixels turned into element units at this zoom.
    const int hitBandWidth = OutlineBandWidth(doc.Settings.HitTolerance, zoom);
    // Only a mark of hovering is taken back, so an element that was selected stays selected.
    if (GElement* last = ElementAt(drawing, input.HoverElementIndex); last && last->State == esHovered)
        last->State = esNormal;
    std::vector<std::uint32_t> near;
    // The search radius is one more than the band, so an element on the edge of the band is still
    // among the candidates.
    input.Painted.Near(elements.size(), x, y, hitBandWidth + 1, near);
    // Walks in reverse painting order, so the element drawn on top wins.
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        GElement& e = elements[*it];
        if (!HitOutline(e, x, y, hitBandWidth))
            continue;
        // A selected element under the cursor still becomes the hover index, but it keeps its
        // state and is not added to Marked.
        if (e.State == esNormal) {
            e.State = esHovered;
            input.Marked.push_back(*it);
        }
        input.HoverElementIndex = int(*it);
        // The loop stops at the first hit, so at most one element is hovered at a time.
        break;
    }
}

bool HandleHover(const Document& doc, GGrafika& drawing, const ViewPort& port, ViewInput& input, const ToolPointer& p)
{
    bool found = false;
    auto& elements = drawing.Elements;
    // Only selected elements are tried. The first one whose vertex handle is hit ends the search,
    // even when FindVertexHandle then reports no handle.
    for (int i = 0; i < int(elements.size()); ++i) {
        GElement& e = elements[std::size_t(i)];
        if (e.State != esSelected
            || !HitVertexHandle(e, p.pos.roundedElemX, p.pos.roundedElemY, port.zoom(), doc.Settings.HandleHitSize))
            continue;
        const DPunkt h = FindVertexHandle(e, p.pos.elemX, p.pos.elemY, port.zoom(), doc.Settings.HandleHitSize);
        if (!IsNoHandle(h)) {
            input.HandleElementIndex = i;
            input.SnapPoint = h;
            const QPoint px = port.elementToPixel(h.x, h.y);
            input.SnapPixelX = px.x();
            input.SnapPixelY = px.y();
            found = true;
        }
        break;
    }
    // Only a handle found now is grabbed, never the snap pixel of an earlier search.
    input.HandleUnderCursor = found && NearPixel(input.SnapPixelX, input.SnapPixelY, p.px, p.py, 5);
    // The cursor must also lie in the 5-pixel square around the handle's pixel.
    return input.HandleUnderCursor;
}

bool GrabHandle(GGrafika& drawing, ViewInput& input, bool deselectOthers)
{
    GElement* e = ElementAt(drawing, input.HandleElementIndex);
    if (!e || e->Points.empty()) {
        input.HandleUnderCursor = false;
        return false;
    }
    // With deselectOthers, every other element, hovered ones included, goes back to esNormal.
    if (deselectOthers)
        for (std::size_t i = 0; i < drawing.Elements.size(); ++i)
            if (int(i) != input.HandleElementIndex)
                drawing.Elements[i].State = esNormal;
    e->BuildVertexHandles();
    const long long sx = nearest64(input.SnapPoint.x), sy = nearest64(input.SnapPoint.y);
    int found = -1;
    // SnapPoint and each handle are compared coordinate by coordinate after nearest64, and the
    // first match wins.
    for (std::size_t k = 0; k < e->VertexHandles.size(); ++k)
        if (nearest64(e->VertexHandles[k].x) == sx && nearest64(e->VertexHandles[k].y) == sy) {
            found = int(k);
            break;
        }
    if (found < 0) {
        input.HandleUnderCursor = false;
        return false;
    }
    // The ellipse is normalized only after the match. The found index is then read from the
    // rebuilt handles, so HandleStartX and HandleStartY are the handle's position after the
    // rebuild.
    NormalizeEllipse(*e);
    e->BuildVertexHandles();
    input.HandleIndex = found;
    input.HandleStartX = e->VertexHandles[std::size_t(found)].x;
    input.HandleStartY = e->VertexHandles[std::size_t(found)].y;
    return true;
}

bool SelectGrabHandle(Document& doc, GGrafika& drawing, ViewInput& input)
{
    if (!GrabHandle(drawing, input, true))
        return false;
    // Sets the marker so that the release of a handle grab does not select by rectangle.
    doc.Scratch.SelectionEnd = {SelectionNotDragged, SelectionNotDragged};
    return true;
}

void SelectPress(Document& doc, GGrafika& drawing, double zoom, int x, int y)
{
    // A press that is never dragged keeps this marker, and the release then skips the rectangle
    // selection.
    doc.Scratch.SelectionEnd = {SelectionNotDragged, SelectionNotDragged};
    doc.Scratch.SelectionStart = {x, y};
    const int hitBandWidth = OutlineBandWidth(doc.Settings.HitTolerance, zoom);
    auto& elements = drawing.Elements;
    // Each hovered element becomes selected. A selected element under the cursor is deselected
    // together with every member of its group when its GroupId is above 0. Members already
    // selected earlier in this loop are reset as well.
    for (GElement& e : elements) {
        if (e.State == esHovered) {
            e.State = esSelected;
        } else if (e.State == esSelected && HitOutline(e, x, y, hitBandWidth)) {
            e.State = esNormal;
            if (e.GroupId > 0) {
                const int group = e.GroupId;
                for (GElement& other : elements)
                    if (other.GroupId == group)
                        other.State = esNormal;
            }
        }
    }
}

void SelectDrag(Document& doc, int x, int y)
{
    // The start stays where the press put it, and each move only moves the end.
    doc.Scratch.SelectionVisible = true;
    doc.Scratch.SelectionEnd = {x, y};
}

SelectionCount SelectRelease(Document& doc, GGrafika& drawing, ViewInput& input)
{
    if (doc.Scratch.SelectionVisible) {
        // The bounds are ordered only when the rectangle was shown, that is after at least one
        // drag.
        doc.NormalizeSelection();
        doc.Scratch.SelectionVisible = false;
    }
    // Elements are selected only when both corners of their bounds lie inside the half-open
    // rectangle. With XMin 0 and XMax 100, an element with Right = 100 is left out. Elements
    // outside keep their state.
    if (doc.Scratch.SelectionEnd.x != SelectionNotDragged && doc.Scratch.SelectionEnd.y != SelectionNotDragged) {
        const TSelectionBounds& r = doc.Scratch.SelectionBounds;
        for (GElement& e : drawing.Elements)
            if (r.Contains(e.Bounds.Left, e.Bounds.Top) && r.Contains(e.Bounds.Right, e.Bounds.Bottom))
                e.State = esSelected;
    }
    SelectionCount c;
    for (int i = 0; i < int(drawing.Elements.size()); ++i)
        if (drawing.Elements[std::size_t(i)].State == esSelected) {
            ++c.count;
            c.lastIndex = i;
        }
    // Exactly one selected element becomes the edited element. With more than one, or none,
    // EditedElementIndex is left unchanged.
    if (c.count == 1)
        input.EditedElementIndex = c.lastIndex;
    return c;
}

QString SelectionSizeText(const DocumentSettings& settings, GGrafika& drawing, const ElementPlaces* selected)
{
    if (selected)
        drawing.UstalRozmZazn(*selected);
    else
        drawing.UstalRozmZazn();
    const DPunkt& s = drawing.SelectionSize;
    // The selection's size is scaled by the denominators over 10000. With HorizontalScale 500 and
    // s.x = 200, the text shows "dX:10.00".
    return QStringLiteral("dX:") + FormatFloat("0.00", settings.HorizontalScale * s.x / 10000.0)
           + QStringLiteral("  dY:") + FormatFloat("0.00", settings.VerticalScale * s.y / 10000.0);
}

void RefreshEditElement(Document& doc, GGrafika& drawing, const ViewInput& input)
{
    // A stale index leaves EditElement as it was.
    if (const GElement* e = ElementAt(drawing, input.EditedElementIndex))
        doc.Scratch.EditElement.CopyFrom(*e);
}

// ---------------------------------------------------------------- snapping while dragging

SnapMarker DragSnapSearch(const Document& doc, GGrafika& drawing, const ViewPort& port, ViewInput& input,
                          const ToolPointer& p)
{
    // With snapping off there is no search at all, and the snap point stays as it was.
    if (!doc.Settings.SnapEnabled)
        return SnapMarker::None;
    const int x = p.pos.roundedElemX, y = p.pos.roundedElemY;
    const double zoom = port.zoom();
    const int hs = doc.Settings.HandleHitSize;
    std::vector<std::uint32_t> near;
    // Candidates are the elements painted within the handle tolerance plus one of the cursor.
    input.Painted.Near(drawing.Elements.size(), x, y, HandleTolerance(hs, zoom) + 1, near);
    for (const std::uint32_t i : near) {
        GElement& e = drawing.Elements[i];
        // Selected elements are skipped, since they are the ones being moved.
        if (e.State == esSelected)
            continue;
        DPunkt h = NoHandlePoint;
        int reach = 0;
        SnapMarker marker = SnapMarker::None;
        // A midpoint handle is tried before a vertex handle. The first candidate that hits either
        // one decides the result: if no handle is then found, the search ends without trying the
        // other elements.
        if (HitMidpointHandle(e, x, y, zoom, hs)) {
            h = FindMidpointHandle(e, p.pos.elemX, p.pos.elemY, zoom, hs);
            reach = 6;
            marker = SnapMarker::Circle;
        } else if (HitVertexHandle(e, x, y, zoom, hs)) {
            h = FindVertexHandle(e, p.pos.elemX, p.pos.elemY, zoom, hs);
            reach = 5;
            marker = SnapMarker::Square;
        } else {
            continue;
        }
        if (IsNoHandle(h))
            return SnapMarker::None;
        input.SnapPoint = h;
        const QPoint px = port.elementToPixel(h.x, h.y);
        input.SnapPixelX = px.x();
        input.SnapPixelY = px.y();
        // The snap point and its pixel are stored even when the cursor lies outside the square (6
        // pixels for a midpoint, 5 for a vertex). In that case no marker is returned.
        return NearPixel(px.x(), px.y(), p.px, p.py, reach) ? marker : SnapMarker::None;
    }
    return SnapMarker::None;
}

// ---------------------------------------------------------------- move tool

namespace {

// The cursor's motion since the last event in element units; with
// {left, Ctrl} along one axis only.
DPunkt CursorMotion(const ViewInput& input, const ToolPointer& p, double zoom)
{
    // The motion is divided by the zoom: at zoom 2, a move of xs from 100 to 110 gives dx = 5.
    // Here y is last minus now, the opposite order to x.
    double dx = (p.pos.xs - input.LastSheetX) / zoom;
    double dy = (input.LastSheetY - p.pos.ys) / zoom;
    // Only exactly left plus Ctrl locks the motion to one axis, and AxisLockHorizontal picks which
    // axis is kept.
    if (p.shift == (ssLeft | ssCtrl)) {
        if (AxisLockHorizontal(p.px, p.py, input.DownX, input.DownY))
            dy = 0.0;
        else
            dx = 0.0;
    }
    return At(dx, dy);
}

}  // namespace

DragMeasures MoveDrag(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p, double zoom,
                      const ElementPlaces* selected, WorkCrew* crew)
{
    GElement* grabbed = Grabbed(drawing, input);
    DPunkt d;
    // With a grabbed handle and the left button alone, the step brings the grabbed point straight
    // onto the cursor rather than adding up motions, so no drift builds up.
    if (grabbed && p.shift == ssLeft) {
        const DPunkt h = GrabbedPoint(*grabbed, input.HandleIndex);
        d = At(p.pos.elemX - h.x, p.pos.elemY - h.y);
    } else {
        d = CursorMotion(input, p, zoom);
    }
    if (selected)
        drawing.PrzesunStan(esSelected, d.x, d.y, *selected, crew);
    else
        drawing.PrzesunStan(esSelected, d.x, d.y);
    DragMeasures m;
    // A step of no finite size moves nothing.
    if (std::isfinite(d.x) && std::isfinite(d.y)) {
        m.step = d;
        if ((d.x != 0.0 || d.y != 0.0) && SelectionToChange(drawing, selected))
            MarkDrawingChanged(doc, drawing);
    }
    // The measures count from the start of the move. For a grabbed handle they are its way from
    // HandleStartX and HandleStartY. Otherwise they are the pixels since the press times upp over
    // zoom: 20 pixels at upp 10 and zoom 2 give dx = 100.
    if (grabbed) {
        grabbed->BuildVertexHandles();
        const DPunkt h = GrabbedPoint(*grabbed, input.HandleIndex);
        m.dx = h.x - input.HandleStartX;
        m.dy = h.y - input.HandleStartY;
    } else {
        const double upp = doc.SheetUnitsPerPixel;
        m.dx = (p.px - input.DownX) * upp / zoom;
        m.dy = (input.DownY - p.py) * upp / zoom;
    }
    return m;
}

void MoveRelease(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p, bool section,
                 WorkCrew* crew)
{
    // On release, the grabbed point is moved exactly onto the snap point. Ctrl alone limits this
    // to one axis.
    if (GElement* grabbed = Grabbed(drawing, input); grabbed && SnapPointApplies(doc, input, p.px, p.py)) {
        // The grabbed point lands exactly on the snap point.
        const DPunkt h = grabbed->VertexHandles[std::size_t(input.HandleIndex)];
        double dx = input.SnapPoint.x - h.x;
        double dy = input.SnapPoint.y - h.y;
        if (p.shift == ssCtrl) {
            if (AxisLockHorizontal(p.px, p.py, input.DownX, input.DownY))
                dy = 0.0;
            else
                dx = 0.0;
        }
        drawing.PrzesunStan(esSelected, dx, dy);
        MarkDrawingChanged(doc, drawing);
    }
    // Extents are recomputed, snap candidates are cleared and EditElement is refreshed, even when
    // nothing snapped.
    ComputeViewExtents(doc, section, crew);
    ChangeStates(&drawing, esSnapCandidate, esNormal);
    RefreshEditElement(doc, drawing, input);
}

// ---------------------------------------------------------------- scale and rotate

void ScaleStep(Document& doc, GGrafika& drawing, int ys, int lastYs, double& factor, const ElementPlaces* selected)
{
    // Each event scales by half a percent: upward (ys < lastYs) by 1.005 and downward by 0.995.
    // The product builds up in factor, so two upward steps give 1.010025, shown as "S:1.010".
    auto extents = [&] {
        if (selected)
            drawing.UstalRozmZazn(*selected);
        else
            drawing.UstalRozmZazn();
    };
    auto scale = [&](double f) {
        if (selected)
            drawing.PowiekszStan(esSelected, f, *selected);
        else
            drawing.PowiekszStan(esSelected, f);
        factor *= f;
    };
    // SelectionMin is taken before the scaling and again after it. The shift between the two puts
    // the minimum corner back, so the selection grows and shrinks from that corner.
    extents();
    const DPunkt m0 = drawing.SelectionMin;
    if (ys < lastYs)
        scale(1.005);
    if (ys > lastYs)
        scale(0.995);
    extents();
    const DPunkt m1 = drawing.SelectionMin;
    if (selected)
        drawing.PrzesunStan(esSelected, m0.x - m1.x, m0.y - m1.y, *selected);
    else
        drawing.PrzesunStan(esSelected, m0.x - m1.x, m0.y - m1.y);
    if (ys != lastYs && SelectionToChange(drawing, selected))
        MarkDrawingChanged(doc, drawing);
}

void RecomputeSelectedArcs(Document& doc, GGrafika& drawing, ArcState& arc)
{
    bool changed = false;
    // Each selected arc gets its three handles fed into arc. Only when ComputeNudgingMiddle
    // succeeds is the arc stored back.
    for (GElement& e : drawing.Elements) {
        if (e.State != esSelected || e.Kind != ekArc || e.Points.empty())
            continue;
        e.BuildVertexHandles();
        arc.ArcPoint1 = TArcPoint(e.VertexHandles[0]);
        arc.ArcPoint2 = TArcPoint(e.VertexHandles[1]);
        arc.ArcPoint3 = TArcPoint(e.VertexHandles[2]);
        if (arc.ComputeNudgingMiddle()) {
            // The circle through the rounded outline points is seldom the
            // stored one to the last bit.
            const DPunkt centre = e.Centre, angles = e.Radii;
            const double radius = e.ArcRadius;
            const PointList points = e.Points;
            arc.StoreInto(e, true);
            e.UpdateBounds();
            // The values are compared before and after, so the drawing is marked only when the
            // store really changed something.
            changed = changed
                      || !(e.Centre == centre && e.Radii == angles && e.ArcRadius == radius && e.Points == points);
        }
    }
    if (changed)
        MarkDrawingChanged(doc, drawing);
}

void RotateStep(Document& doc, GGrafika& drawing, int ys, int lastYs, double& angle, const ElementPlaces* selected)
{
    auto turn = [&](int degrees) {
        if (selected)
            drawing.Obroc(degrees, esSelected, *selected);
        else
            drawing.Obroc(degrees, esSelected);
    };
    // A turn of 359 degrees counts as minus one degree. After three upward steps angle is -3, and
    // RotationText shows "K:3°".
    if (ys < lastYs) {
        turn(359);
        angle -= 1.0;
    }
    if (ys > lastYs) {
        turn(1);
        angle += 1.0;
    }
    if (ys != lastYs && SelectionToChange(drawing, selected))
        MarkDrawingChanged(doc, drawing);
}

QString ScaleText(double factor) { return QStringLiteral("S:") + FormatFloat("0.000", factor); }

QString RotationText(double angle) { return QStringLiteral("K:") + FormatFloat("0", -angle) + QChar(0x00B0); }

void TurnSelectionQuarter(Document& doc, GGrafika& drawing, bool section)
{
    // The undo copy is skipped for an empty drawing. The turn and the change mark happen either
    // way.
    if (!drawing.Elements.empty())
        TakeUndoCopy(drawing, UndoCopyOf(doc, section));
    drawing.Obroc(90, esSelected);
    MarkDrawingChanged(doc, drawing);
    ComputeViewExtents(doc, section);
}

// ---------------------------------------------------------------- copy and insert

bool CopySelection(Document& doc, GGrafika& drawing, bool section)
{
    if (!AnySelected(&drawing))
        return false;
    TakeUndoCopy(drawing, UndoCopyOf(doc, section));
    // All copies of one call share the new counter value as their group, so CopiesFollow and
    // PlaceCopies can find them.
    ++doc.Scratch.CopyGroupCounter;
    auto& elements = drawing.Elements;
    // The count is fixed before the loop, so the copies appended at the end are never visited or
    // copied again.
    const std::size_t n = elements.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (elements[i].State != esSelected)
            continue;
        // Each original is deselected, and its copy is appended after every other element.
        elements[i].State = esNormal;
        GElement copy;
        copy.CopyFrom(elements[i]);
        copy.GroupId = doc.Scratch.CopyGroupCounter;
        elements.push_back(std::move(copy));
    }
    MarkDrawingChanged(doc, drawing);
    return true;
}

namespace {

// The centre of the joint box of the group's elements that have points;
// `places`: where to look, when known.
bool GroupCentre(const GGrafika& drawing, int group, double& cx, double& cy, const ElementPlaces* places = nullptr)
{
    bool any = false;
    // The first element with points seeds the box, and later ones widen it. Sums are kept in 64
    // bits.
    long long left = 0, right = 0, top = 0, bottom = 0;
    const std::size_t n = places ? places->size() : drawing.Elements.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = places ? (*places)[k] : k;
        // Places beyond the end of the drawing are skipped.
        if (i >= drawing.Elements.size())
            continue;
        const GElement& e = drawing.Elements[i];
        if (e.GroupId != group || e.Points.empty())
            continue;
        if (!any) {
            left = e.Bounds.Left, right = e.Bounds.Right, top = e.Bounds.Top, bottom = e.Bounds.Bottom;
            any = true;
            continue;
        }
        left = std::min<long long>(left, e.Bounds.Left);
        right = std::max<long long>(right, e.Bounds.Right);
        top = std::min<long long>(top, e.Bounds.Top);
        bottom = std::max<long long>(bottom, e.Bounds.Bottom);
    }
    // The centre may fall on a half: Left 10 and Right 31 give cx = 20.5. With no element found,
    // the centre is 0 and the result is false.
    cx = left + double(right - left) * 0.5;
    cy = top + double(bottom - top) * 0.5;
    return any;
}

}  // namespace

void CopiesFollow(Document& doc, GGrafika& drawing, double x, double y, const ElementPlaces* copies)
{
    // Moves the last copy group so that its centre lies on (x, y). The drawing is marked only when
    // the centre was not already there.
    const int group = doc.Scratch.CopyGroupCounter;
    double cx = 0.0, cy = 0.0;
    if (!GroupCentre(drawing, group, cx, cy, copies))
        return;
    if (copies)
        drawing.Przesun(group, x - cx, y - cy, *copies);
    else
        drawing.Przesun(group, x - cx, y - cy);
    if (x != cx || y != cy)
        MarkDrawingChanged(doc, drawing);
}

void PlaceCopies(Document& doc, GGrafika& drawing, const ViewInput& input, const ToolPointer& p, bool section)
{
    const int group = doc.Scratch.CopyGroupCounter;
    double cx = 0.0, cy = 0.0;
    // Only with snapping on are the copies placed again: their centre is rounded and put on the
    // snap point, or else on the rounded cursor. Without snapping they stay where CopiesFollow
    // left them.
    if (doc.Settings.SnapEnabled && GroupCentre(drawing, group, cx, cy)) {
        cx = nearest(cx);
        cy = nearest(cy);
        if (SnapPointApplies(doc, input, p.px, p.py))
            drawing.Przesun(group, input.SnapPoint.x - cx, input.SnapPoint.y - cy);
        else
            drawing.Przesun(group, p.pos.roundedElemX - cx, p.pos.roundedElemY - cy);
    }
    MarkDrawingChanged(doc, drawing);
    ComputeViewExtents(doc, section);
    // The copies become selected and lose their group id, so a later copy's group cannot pick them
    // up.
    for (GElement& e : drawing.Elements)
        if (e.GroupId == group) {
            e.State = esSelected;
            e.GroupId = 0;
        }
}

// ---------------------------------------------------------------- delete, undo, snap

bool DeleteSelected(Document& doc, GGrafika& drawing, bool section)
{
    if (!AnySelected(&drawing))
        return false;
    // The undo copy is taken before the erase, so it still holds the deleted elements.
    TakeUndoCopy(drawing, UndoCopyOf(doc, section));
    std::erase_if(drawing.Elements, [](const GElement& e) { return e.State == esSelected; });
    MarkDrawingChanged(doc, drawing);
    ComputeViewExtents(doc, section);
    return true;
}

bool RestoreViewFromUndo(Document& doc, bool section)
{
    // The section view restores the background's undo copy, and the profile view restores the
    // profile's.
    return section ? RestoreBackgroundFromUndo(doc) : RestoreProfileFromUndo(doc);
}

bool ToggleSnap(Document& doc, GGrafika* drawing)
{
    // Turning snapping off restores the normal detail reduction and takes back the snap-candidate
    // marks. Turning it on switches to the snap detail reduction, 26 against 6 by default. The
    // drawing may be null.
    if (doc.Settings.SnapEnabled) {
        doc.Settings.SnapEnabled = false;
        doc.Settings.DetailReduction = doc.Settings.DetailReductionNormal;
        ChangeStates(drawing, esSnapCandidate, esNormal);
    } else {
        doc.Settings.SnapEnabled = true;
        doc.Settings.DetailReduction = doc.Settings.DetailReductionSnap;
    }
    return doc.Settings.SnapEnabled;
}
