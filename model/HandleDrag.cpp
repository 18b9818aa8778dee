/*
 * Moves one vertex handle of one drawing element while the select tool drags it, and puts it on
 * the snap point at the release. Both entry points first look up the grabbed element from the
 * element and handle indices in ViewInput, then branch on the element's kind. An ellipse changes
 * its centre or a radius and rebuilds its outline. An arc recomputes its circle through three
 * rounded points, which HandleDragWork carries from one event to the next. A line's end may slide
 * along the line, and any other kind moves the single point. Both finish by refreshing centre,
 * bounds and bridges and marking the drawing changed.
 */
#include "model/HandleDrag.h"

#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"
#include "drawing/TextStyles.h"
#include "model/ShapeTools.h"
#include "model/ShiftState.h"

#include <cmath>
#include <numbers>

namespace {

DPunkt At(double x, double y) { return DPunkt{x, y}; }
// Rounds each coordinate with nearest to whole element units; the arc points and the kept ends are
// all compared in these units.
DPunkt RoundedPoint(const DPunkt& p) { return At(nearest(p.x), nearest(p.y)); }

// Null when the element index lies outside the drawing, the element has no points, or the handle
// index lies outside its handle list; both callers then change nothing.
GElement* GrabbedElement(GGrafika& drawing, const ViewInput& input)
{
    const int i = input.HandleElementIndex;
    if (i < 0 || i >= int(drawing.Elements.size()))
        return nullptr;
    GElement& e = drawing.Elements[std::size_t(i)];
    if (e.Points.empty())
        return nullptr;
    // The handles are rebuilt before the index check, so the check runs against the element's
    // current shape rather than a stale list.
    e.BuildVertexHandles();
    if (input.HandleIndex < 0 || input.HandleIndex >= int(e.VertexHandles.size()))
        return nullptr;
    return &e;
}

// The middle point of an arc: Round(High * 0.5).
std::size_t ArcMiddle(const GElement& e)
{
    // Points is not empty here, because GrabbedElement refuses an empty element. For 7 points,
    // high is 6 and the middle index is 3; the clamp keeps the result within 0..high.
    const std::size_t high = e.Points.size() - 1;
    return std::size_t(std::clamp(nearest(double(high) * 0.5), 0, int(high)));
}

// The index of the arc's point that handle h stands for.
std::size_t ArcPointIndex(const GElement& e, int h)
{
    // Handle 0 stands for the first point, handle 1 for the middle point, and any other handle for
    // the last point.
    if (h == 0)
        return 0;
    if (h == 1)
        return ArcMiddle(e);
    return e.Points.size() - 1;
}

// Inside the half-open square of 3 element units around a point.
bool NearEnd(const DPunkt& p, const DPunkt& end)
{
    // Example: an end at (10,10) accepts a rounded x from 7 up to 12 and a rounded y likewise.
    const double x = nearest(p.x), y = nearest(p.y);
    return end.x - 3 <= x && x < end.x + 3 && end.y - 3 <= y && y < end.y + 3;
}

void TakeArcOutline(GElement& e, ArcState& a)
{
    a.ArcPoint1 = TArcPoint(RoundedPoint(e.Points.front()));
    a.ArcPoint2 = TArcPoint(RoundedPoint(e.Points[ArcMiddle(e)]));
    a.ArcPoint3 = TArcPoint(RoundedPoint(e.Points.back()));
}

// A shape reshaped by one of its points keeps the mean of its points as its
// centre (the files hold it); an ellipse and an arc have set theirs.
void KeepMeanCentre(GElement& e)
{
    if (e.Kind != ekEllipse && e.Kind != ekArc)
        e.UpdateCentre();
}

}  // namespace

bool HandleDragStep(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p, double zoom,
                    HandleDragWork& work, DPunkt& moved)
{
    GElement* grabbed = GrabbedElement(drawing, input);
    if (!grabbed)
        return false;
    GElement& e = *grabbed;
    int& h = input.HandleIndex;

    // 1. The cursor's motion since the last event; Ctrl keeps one axis.
    double dx = (p.pos.xs - input.LastSheetX) / zoom;
    // The sign is turned, so element y grows as sheet y falls.
    double dy = (input.LastSheetY - p.pos.ys) / zoom;
    // Only the exact state {left, Ctrl} locks an axis; any further key held leaves the motion
    // free.
    const bool ctrl = p.shift == (ssLeft | ssCtrl);
    if (ctrl) {
        if (AxisLockHorizontal(p.px, p.py, input.DownX, input.DownY))
            dy = 0.0;
        else
            dx = 0.0;
    }
    // Without Ctrl the point jumps to the cursor's element position. With Ctrl it moves from its
    // own place by the locked motion, so only one of its coordinates changes.
    auto follow = [&](const DPunkt& q) { return ctrl ? At(q.x + dx, q.y + dy) : At(p.pos.elemX, p.pos.elemY); };

    if (e.Kind == ekEllipse) {
        const PointList& vh = e.VertexHandles;
        const double c = std::cos(e.Angle * std::numbers::pi / 180.0);
        // A |cos| above 0.71 (about 45°) counts the ellipse as lying level. The x radius then
        // follows the horizontal motion; otherwise it follows the vertical one.
        const bool level = std::fabs(c) > 0.71;
        switch (h) {
        case 0:
            e.Centre = follow(e.Centre);
            break;
        case 1:
        case 3: {
            // Handles 1 and 3 are opposite ends of the x radius. The sign depends on which of them
            // lies further along the axis, so dragging either one outward grows the radius.
            // Example: level, handle 1 right of handle 3, dx = +2 adds 2 when handle 1 is dragged
            // and subtracts 2 when handle 3 is.
            double d = level ? (vh[1].x >= vh[3].x ? dx : -dx) : (vh[1].y >= vh[3].y ? dy : -dy);
            e.Radii.x += h == 1 ? d : -d;
            break;
        }
        case 2:
        case 4: {
            // Handles 2 and 4 do the same for the y radius, with the axes swapped against the
            // x-radius case.
            double d = level ? (vh[2].y > vh[4].y ? dy : -dy) : (vh[2].x > vh[4].x ? dx : -dx);
            e.Radii.y += h == 2 ? d : -d;
            break;
        }
        default:
            break;
        }
        RebuildEllipseOutline(e);
    } else if (e.Kind == ekArc) {
        const std::size_t k = ArcPointIndex(e, h);
        e.Points.set(k, follow(e.Points[k]));
        // The grabbed end is kept rounded, so after the recomputation the code can tell which end
        // of the new outline lies under the cursor.
        if (h == 0)
            work.firstEnd = RoundedPoint(e.Points.front());
        else if (h == 2)
            work.lastEnd = RoundedPoint(e.Points.back());
        TakeArcOutline(e, work.arc);
        // When the three points give no arc, only the moved point changes and the outline stays as
        // it was.
        if (work.arc.Compute()) {
            work.arc.StoreInto(e, true);
            // The outline may run from either end: the end under the cursor
            // stays the grabbed one.
            if (h == 0 && !NearEnd(e.Points.front(), work.firstEnd)) {
                h = 2;
                work.lastEnd = work.firstEnd;
            }
            if (h == 2 && !NearEnd(e.Points.back(), work.lastEnd)) {
                h = 0;
                work.firstEnd = work.lastEnd;
            }
        }
    } else if (e.Kind == ekLine && p.shift == (ssLeft | ssShift) && e.Points.size() >= 2) {
        // The end slides along the line's own direction.
        const double ddx = e.Points[1].x - e.Points[0].x;
        const double ddy = e.Points[1].y - e.Points[0].y;
        // Example: a line from (0,0) to (10,5) is flatter than steep, so dx = 2 moves the end by
        // (2,1). A vertical line takes only dy, and a horizontal one only dx.
        DPunkt q = e.Points[std::size_t(h)];
        if (ddx == 0.0) {
            q.y += dy;
        } else if (ddy == 0.0) {
            q.x += dx;
        } else if (std::fabs(ddy) < std::fabs(ddx)) {
            q.x += dx;
            q.y += ddy / ddx * dx;
        } else {
            q.y += dy;
            q.x += ddx / ddy * dy;
        }
        e.Points.set(std::size_t(h), q);
    } else {
        e.Points.set(std::size_t(h), follow(e.Points[std::size_t(h)]));
        if (e.Kind == ekText) {
            // Only the first point places a text; the box follows it.
            e.SetTextBoxFromTopLeft();
            if (e.Orientation > 0)
                TurnTextBox(e);
        }
    }
    // The centre is updated before the bounds. The handles are rebuilt last, so `moved` reads the
    // new handle position.
    KeepMeanCentre(e);
    e.UpdateBounds();
    e.UpdateBridges();
    e.BuildVertexHandles();
    // The min keeps h inside a rebuilt list that may be shorter. A text reports its first point
    // instead.
    const DPunkt now = e.Kind == ekText ? e.Points[0] : e.VertexHandles[std::size_t(std::min<int>(h, int(e.VertexHandles.size()) - 1))];
    // HandleStartX and HandleStartY are the handle's place at the press.
    moved = At(now.x - input.HandleStartX, now.y - input.HandleStartY);
    MarkDrawingChanged(doc, drawing);
    return true;
}

void HandleSnapFinish(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p,
                      HandleDragWork& work)
{
    GElement* grabbed = GrabbedElement(drawing, input);
    if (!grabbed)
        return;
    GElement& e = *grabbed;
    const int h = input.HandleIndex;
    const DPunkt s = input.SnapPoint;
    // At the release no button is held, so Ctrl and Shift are compared alone.
    const bool ctrl = p.shift == ssCtrl;
    const bool horizontal = AxisLockHorizontal(p.px, p.py, input.DownX, input.DownY);
    // The snap point, or with Ctrl only its coordinate along the motion.
    auto take = [&](const DPunkt& q) {
        if (!ctrl)
            return s;
        return horizontal ? At(s.x, q.y) : At(q.x, s.y);
    };

    if (e.Kind == ekEllipse) {
        // The centre is refreshed before a radius is measured from it.
        e.UpdateCentre();
        if (h == 0) {
            e.Centre = take(e.Centre);
        } else {
            // The new radius is the snap point's distance from the centre, whichever handle of the
            // pair was dragged.
            const double d = std::hypot(s.x - e.Centre.x, s.y - e.Centre.y);
            if (h == 1 || h == 3)
                e.Radii.x = d;
            else
                e.Radii.y = d;
        }
        RebuildEllipseOutline(e);
    } else if (e.Kind == ekArc) {
        ArcState& a = work.arc;
        TakeArcOutline(e, a);
        const std::size_t k = ArcPointIndex(e, h);
        const DPunkt point = RoundedPoint(e.Points[k]);
        const TArcPoint target(take(point));
        if (h == 0)
            a.ArcPoint1 = target;
        else if (h == 1)
            a.ArcPoint2 = target;
        else
            a.ArcPoint3 = target;
        // If the new points give no arc, an end handle still takes the snap point on its own,
        // while the middle handle stays where it was.
        if (a.Compute())
            a.StoreInto(e, true);
        else if (h != 1)
            e.Points.set(k, s);
    } else if (e.Kind == ekLine && p.shift == ssShift && e.Points.size() >= 2) {
        DPunkt q = e.Points[std::size_t(h)];
        // A line at least as wide as it is tall takes only the snap x; a taller line takes only
        // the snap y.
        if (std::fabs(e.Points[1].x - e.Points[0].x) >= std::fabs(e.Points[1].y - e.Points[0].y))
            q.x = s.x;
        else
            q.y = s.y;
        e.Points.set(std::size_t(h), q);
    } else {
        e.Points.set(std::size_t(h), take(e.Points[std::size_t(h)]));
        if (e.Kind == ekText && !ctrl)
            e.SetTextBoxFromTopLeft();
    }
    KeepMeanCentre(e);
    e.UpdateBounds();
    e.UpdateBridges();
    MarkDrawingChanged(doc, drawing);
    // Every element marked as a snap candidate during the drag returns to the normal state.
    ChangeStates(&drawing, esSnapCandidate, esNormal);
}
