/*
 * Implements the rod drawing tool's steps on a Document. RodToolPress counts presses in
 * input.ClickCount: the first starts a stroke at a free point or at a rod's free end, and the
 * second finishes it. RodToolMove runs while one press is counted: it lays a whole number of rods
 * from the stroke start toward the cursor as joint marks in doc.Session.RodJointMarks, and works
 * out the slope and bend radius that are shown. RodsFromJointMarks turns those marks into rods of
 * the current layer, then recomputes the chain, the terrain elevations and the extents. Every call
 * shares the RodStroke, which carries the previous rod, the pending count and the imposed slope
 * between events.
 */
#include "model/RodTool.h"

#include "drawing/Numbers.h"
#include "model/ReferenceTools.h"
#include "model/RodChain.h"
#include "model/ViewExtents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double DegPerRad = 180.0 / std::numbers::pi;

// |trunc(q)| of a finite q, within 0 .. MaxStrokeRodCount.
int rodCountOf(double q)
{
    const double a = std::fabs(q);
    // Capping before the int conversion keeps int() from overflowing: q = 1e12 returns
    // MaxStrokeRodCount.
    if (a >= double(MaxStrokeRodCount))
        return MaxStrokeRodCount;
    return int(std::trunc(a));
}

// Builds one joint mark: an ekRodJoint element centred on (x, y), with the layer kept in State.
// Its second point sits 15 units up and right of the centre. RodsFromJointMarks reads Centre and
// RodToolMove reads Points[0], and both hold the joint position.
GElement jointMark(int layer, std::int32_t x, std::int32_t y)
{
    GElement e;
    e.Kind = ekRodJoint;
    e.State = layer;
    e.Centre = DPunkt{double(x), double(y)};
    e.Points = {e.Centre, DPunkt{double(x) + 15.0, double(y) + 15.0}};
    e.UpdateBounds();
    return e;
}

} // namespace

double RodSpanX(const DocumentSettings& settings)
{
    // The rod length is scaled by the background scale over the horizontal scale. A zero
    // HorizontalScale yields infinity or NaN, which RodToolMove rejects before laying rods.
    return settings.BackgroundScale * settings.RodLength / settings.HorizontalScale * 10000.0;
}

double RodSpanY(const DocumentSettings& settings)
{
    return settings.BackgroundScale * settings.RodLength / settings.VerticalScale * 10000.0;
}

double CursorDirectionOf(double dx, double dy, double horizontalScale, double verticalScale)
{
    // A purely vertical displacement is 90 degrees upward or 270 downward. dx = dy = 0 gives 90.
    if (dx == 0)
        return dy < 0 ? 270.0 : 90.0;
    // dy is stretched by the scale ratio so that the angle matches real proportions. atan gives
    // -90..90 and the branches below move it into 0..360: with equal scales, dx = -1, dy = 1 gives
    // -45 + 180 = 135, and dx = 1, dy = -1 gives -45 + 360 = 315.
    const double a = std::atan(dy * verticalScale / horizontalScale / dx) * DegPerRad;
    if (dx > 0 && dy >= 0)
        return a;
    if (dx < 0)
        return a + 180.0;
    return a + 360.0;
}

double RodBendRadius(double prevSlope, double strokeSlope, double rodLength)
{
    // The arc through three joints of rods of length L whose inclinations
    // differ by theta: each rod is a chord, so R = L / (2 sin(theta / 2)).
    const double theta = std::fabs(std::atan(prevSlope / 100.0) - std::atan(strokeSlope / 100.0));
    // Example: slopes 0 and 10 per cent give theta = atan(0.1) ≈ 0.0997 rad, so with L = 6 the
    // radius is r = 6 / (2 sin 0.0498) ≈ 60.2. Equal slopes give L / 0, which is infinity, and a
    // zero length as well gives NaN; the check below catches both.
    const double r = rodLength / (2.0 * std::sin(theta / 2.0));
    // No bend (a division by nothing) or hardly any: the rod runs straight on.
    if (!std::isfinite(r) || r > StraightBendRadius)
        return std::numeric_limits<double>::infinity();
    return r;
}

QString BendRadiusText(double radius, const QString& unit)
{
    return std::isinf(radius) ? QStringLiteral("∞") : FormatFloat("0.0", radius) + unit;
}

bool HoverLayerNode(Document& doc, int x, int y)
{
    // Layers that are not editable rod layers never hover, so Hovered is cleared rather than left
    // over from an earlier move.
    if (!IsEditableRodLayer(doc.Settings.CurrentLayer)) {
        doc.Scratch.CurrentNode.Hovered = false;
        return false;
    }
    return HoverNodeOfLayer(doc, doc.Settings.CurrentLayer, x, y);
}

bool HoverNodeOfLayer(Document& doc, int layer, int x, int y)
{
    TWezel& current = doc.Scratch.CurrentNode;
    const RodLayer& rods = doc.Rods(layer);
    // The member pointers let one loop check every start node before any end node. Where one rod
    // ends and the next starts, the start node is the one reported.
    for (const TWezel TOdcinek::*node : {&TOdcinek::StartNode, &TOdcinek::EndNode}) {
        for (const auto& rod : rods) {
            const TWezel& n = (*rod).*node;
            if (PointNearPoint(n.Position(), x, y, doc.Section.Zoom)) {
                current.Odpisz(n);
                current.Hovered = true;
                return true;
            }
        }
    }
    current.Hovered = false;
    return false;
}

RodPressResult RodToolPress(Document& doc, ViewInput& input, RodStroke& stroke, const RodToolInput& in)
{
    const int layer = doc.Settings.CurrentLayer;
    if (!IsEditableRodLayer(layer))
        return RodPressResult::Ignored;
    if (in.imposeSlope) {
        double v = 0.0;
        if (TryStrToFloatAnySep(in.imposedSlopeText, v))
            stroke.ImposedSlope = v;
    }
    // The count is raised before the checks, so the refusal below lowers it again and the stroke
    // stays unstarted.
    ++input.ClickCount;
    const int x = in.roundedX, y = in.roundedY;
    TOdcinek& current = doc.Scratch.CurrentRod;
    // The first press starts a stroke; any later press finishes it.
    if (input.ClickCount == 1) {
        const RodLayer& rods = doc.Rods(layer);
        // A joint is the start node of the later rod: only a free end continues.
        for (const auto& rod : rods) {
            if (PointNearPoint(rod->StartNode.Position(), x, y, doc.Section.Zoom)) {
                --input.ClickCount;
                return RodPressResult::Refused;
            }
        }
        // The marks and the count of an earlier stroke never reach this one.
        doc.Session.RodJointMarks.Inicjuj();
        stroke.PendingRodCount = 0;
        // A press on a free end takes over that rod's slope, its horizontal span and its direction
        // (+1 rightward, -1 leftward) for the bend radius. The stroke then starts on that rod's
        // end node, and only the first matching rod is used.
        for (const auto& rod : rods) {
            if (!PointNearPoint(rod->EndNode.Position(), x, y, doc.Section.Zoom))
                continue;
            stroke.PrevRodSlope = rod->Slope;
            const double span = double(rod->EndNode.X) - double(rod->StartNode.X);
            stroke.PrevRodSpan = std::fabs(span);
            // A vertical rod, with span 0, counts as leftward.
            stroke.PrevRodDirection = span > 0 ? 1 : -1;
            current.StartNode.Odpisz(rod->EndNode);
            doc.Scratch.CurrentNode.Odpisz(rod->EndNode);
            return RodPressResult::StrokeContinued;
        }
        // A free start resets the previous-rod values. Direction 0 is what later suppresses both
        // the bend radius and the turn-back check.
        stroke.PrevRodSlope = 100000.0;
        stroke.PrevRodSpan = 0.0;
        stroke.PrevRodDirection = 0;
        current.StartNode.LayerClass = 0;
        current.StartNode.X = x;
        current.StartNode.Y = y;
        return RodPressResult::StrokeStarted;
    }
    // The end node takes the press position, but the rods are built from the joint marks of the
    // last move, not from this point.
    current.Active = false;
    current.EndNode.X = x;
    current.EndNode.Y = y;
    current.EndNode.LayerClass = 0;
    current.Length = 0.0;
    current.Active = true;
    current.Selected = false;
    // RodsFromJointMarks reads the marks, so they are cleared only after it. Setting ClickCount to
    // 0 sends the next move back to hovering.
    RodsFromJointMarks(doc, stroke);
    doc.Session.RodJointMarks.Inicjuj();
    input.ClickCount = 0;
    return RodPressResult::StrokeFinished;
}

RodMoveFeedback RodToolMove(Document& doc, const ViewInput& input, RodStroke& stroke, const RodToolInput& in)
{
    RodMoveFeedback fb;
    const int layer = doc.Settings.CurrentLayer;
    // Unless exactly one press is counted, the move only hovers nodes.
    if (input.ClickCount != 1) {
        HoverLayerNode(doc, in.roundedX, in.roundedY);
        fb.hover = true;
        return fb;
    }
    const double lx = RodSpanX(doc.Settings), ly = RodSpanY(doc.Settings);
    // A rod span that is infinite, NaN, zero or negative cannot be laid, so the move lays nothing
    // and reports hover.
    if (!IsEditableRodLayer(layer) || !std::isfinite(lx) || !std::isfinite(ly) || !(lx > 0) || !(ly > 0)) {
        fb.hover = true;
        return fb;
    }
    TOdcinek& current = doc.Scratch.CurrentRod;
    // Measured from the stroke's start in sheet units, never from a pixel: a
    // zoom or a pan between the clicks moves every pixel of the stroke.
    const double sx = current.StartNode.X, sy = current.StartNode.Y;
    const double dx = in.elemX - sx, dy = in.elemY - sy;

    stroke.CursorDirection = CursorDirectionOf(dx, dy, doc.Settings.HorizontalScale, doc.Settings.VerticalScale);
    if (in.imposeSlope) {
        // An imposed slope in per cent fixes the angle, turned by 180 degrees when the cursor is
        // left of the start. For example, 10 per cent to the left gives -5.71 + 180 = 174.29
        // degrees.
        stroke.RodAngle = dx >= 0 ? std::atan(stroke.ImposedSlope / 100.0) * DegPerRad
                                  : std::atan(-stroke.ImposedSlope / 100.0) * DegPerRad + 180.0;
    } else {
        stroke.RodAngle = stroke.CursorDirection;
    }
    const double rad = stroke.RodAngle / DegPerRad;
    const double cosA = std::cos(rad), sinA = std::sin(rad);

    current.LayerClass = std::uint16_t(layer);
    current.StartNode.LayerClass = std::uint8_t(layer);
    current.EndNode.LayerClass = std::uint8_t(layer);
    current.Active = true;
    current.PenWidth = 6;

    const double dxw = std::fabs(dx), dyw = std::fabs(dy);
    int n = stroke.PendingRodCount;
    // If the cursor is within one unit of the start on both axes, the count from the last move is
    // kept.
    if (dxw > 1 || dyw > 1) {
        // cos 90 and sin 180 leave a residue near 1e-16; counting against it
        // would lay the most rods for a cursor beside the start.
        const double countCos = std::fabs(cosA) < 1e-12 ? 0.0 : cosA;
        const double countSin = std::fabs(sinA) < 1e-12 ? 0.0 : sinA;
        // Each axis count is the cursor's distance divided by one rod's span projected on that
        // axis. With lx = 100, angle 0 and dx = 350, alongX = 3.5, which gives 3 rods. A zero
        // projection gives infinity, or NaN when the distance is also zero.
        const double alongX = dxw / (lx * countCos), alongY = dyw / (ly * countSin);
        // Counted along the axis the cursor is farther along; when the rods
        // run across it (a zero divisor), along the other axis if the cursor
        // is away along that one too, else the count stays.
        const bool xFirst = dxw >= dyw;
        double q = xFirst ? alongX : alongY;
        if (!std::isfinite(q) && (xFirst ? dyw : dxw) > 1)
            q = xFirst ? alongY : alongX;
        if (std::isfinite(q))
            n = rodCountOf(q);
    }
    // At least one rod is always laid, so a cursor that is short of one rod span still shows one
    // rod.
    n = std::clamp(n, 1, MaxStrokeRodCount);
    stroke.PendingRodCount = n;

    // The end node lies n whole rods from the start along the rod angle, not at the cursor.
    current.EndNode.X = AddSaturated(current.StartNode.X, nearest64(n * lx * cosA));
    current.EndNode.Y = AddSaturated(current.StartNode.Y, nearest64(n * ly * sinA));
    // The rise is updated only when the stroke spans more than 2 units in x. A near-vertical
    // stroke keeps the previous rise instead of a huge or infinite one.
    if (std::fabs(n * lx * cosA) > 2)
        stroke.StrokeRise = sinA / std::fabs(cosA);

    GGrafika& marks = doc.Session.RodJointMarks;
    marks.Elements.clear();
    marks.Elements.reserve(std::size_t(n) + 1);
    // There are n + 1 marks: the start plus one at each rod end. Each mark is computed from the
    // start, so rounding does not build up along the stroke.
    for (int i = 0; i <= n; ++i)
        marks.Elements.push_back(jointMark(layer, AddSaturated(current.StartNode.X, nearest64(i * lx * cosA)),
                                           AddSaturated(current.StartNode.Y, nearest64(i * ly * sinA))));
    marks.UstalMinMax();

    // The slope is the negated rise in per cent. current.Slope takes the value at one decimal, as
    // the label shows it.
    stroke.StrokeSlope = -100.0 * stroke.StrokeRise;
    double shown = 0.0;
    if (TryStrToFloatAnySep(FormatFloat("0.0", stroke.StrokeSlope), shown))
        current.Slope = shown;

    // A free start has no previous rod to bend from.
    stroke.BendRadius = stroke.PrevRodDirection == 0
                            ? 0.0
                            : RodBendRadius(stroke.PrevRodSlope, stroke.StrokeSlope, doc.Settings.RodLength);

    // A stroke heading against the previous rod's direction shows no label and no bend message.
    const bool turnsBack = (dx >= 0 && stroke.PrevRodDirection == -1) || (dx < 0 && stroke.PrevRodDirection == 1);
    if (!turnsBack)
        fb.label = QStringLiteral("N:") + FormatFloat("0.0", -stroke.StrokeSlope) + QStringLiteral("%")
                   + QStringLiteral(" R:") + BendRadiusText(stroke.BendRadius, QStringLiteral("m"));
    // A straight run (infinity) and a free start (0) are never shown red.
    fb.labelRed = stroke.BendRadius > 0 && stroke.BendRadius < doc.Settings.MinBendRadius;
    fb.labelLeft = dx < 0;

    const DPunkt& last = marks.Elements.back().Points[0];
    fb.status3 = PositionText(doc, last.x, last.y);
    if (!turnsBack) {
        // Infinity passes this test, so a straight continuation shows ∞.
        if (stroke.BendRadius >= doc.Settings.MinBendRadius)
            fb.status4 = QStringLiteral("Promień gięcia żerdzi: ") + BendRadiusText(stroke.BendRadius, QStringLiteral(" m"));
        else if (stroke.BendRadius > 0)
            fb.status4 = QStringLiteral("Zbyt mały promień gięcia!");
    }
    return fb;
}

void AbandonRodStroke(Document& doc, ViewInput& input)
{
    doc.Session.RodJointMarks.Inicjuj();
    doc.Scratch.CurrentRod.Active = false;
    input.ClickCount = 0;
}

int RodsFromJointMarks(Document& doc, const RodStroke& stroke)
{
    TOdcinek& current = doc.Scratch.CurrentRod;
    current.PenWidth = 6;
    current.Active = false;
    const int layer = doc.Settings.CurrentLayer;
    int added = 0;
    if (IsEditableRodLayer(layer)) {
        RodLayer& rods = doc.Rods(layer);
        const auto& marks = doc.Session.RodJointMarks.Elements;
        // The count is limited to the number of marks minus one. With no move after the first
        // press there are no marks, and no rods are added. With 4 marks and PendingRodCount 3,
        // three rods are added.
        const int count = marks.empty() ? 0 : std::min<int>(stroke.PendingRodCount, int(marks.size()) - 1);
        for (int k = 0; k < count; ++k) {
            const std::size_t i = rods.size();
            auto rod = std::make_unique<TOdcinek>();
            // Each rod is copied from CurrentRod, so the first rod keeps CurrentRod's start node
            // (the press point or the continued end). Later rods start at mark k.
            rod->Odpisz(current);
            if (k > 0) {
                rod->StartNode.X = nearest(marks[std::size_t(k)].Centre.x);
                rod->StartNode.Y = nearest(marks[std::size_t(k)].Centre.y);
            }
            rod->EndNode.X = nearest(marks[std::size_t(k) + 1].Centre.x);
            rod->EndNode.Y = nearest(marks[std::size_t(k) + 1].Centre.y);
            // Number is the rod's position in the layer, counted from 1.
            rod->Number = std::int32_t(i + 1);
            rods.push_back(std::move(rod));
            ++added;
        }
        if (added > 0)
            doc.MarkProjectChanged();
        // Every rod of the layer, not only the new ones, is deselected, has its midpoint updated
        // and gets the layer class.
        for (auto& rod : rods) {
            rod->Selected = false;
            rod->UpdateMidpoint();
            rod->LayerClass = std::uint16_t(layer);
            rod->StartNode.LayerClass = std::uint8_t(layer);
            rod->EndNode.LayerClass = std::uint8_t(layer);
        }
    }
    // These run even on a non-editable layer or when nothing was added.
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
    ResetCurrentObjects(doc);
    ComputeSectionExtents(doc);
    return added;
}
