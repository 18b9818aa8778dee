/*
 * Holds the geometry of bore nodes and drill rods: moving, hit tests, snapping a rod to an axis,
 * the inlet square and direction arrow, and writing a rod's pipe lines into a profile drawing.
 * Coordinates are 32-bit; sums and offsets are formed in 64 bits or doubles and stored through
 * AddSaturated or roundClamped, so extreme positions saturate instead of wrapping. The arrow rests
 * on stored state: UstalZwrot stores ArrowPoints as offsets from MidX/MidY, and ZbadajBezWez
 * rebuilds the triangle from both, so its apex sits at the real midpoint only after UpdateMidpoint
 * has run since the nodes last moved.
 */
#include "model/NodesRods.h"

#include "drawing/HitTest.h"
#include "drawing/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// round(v) kept within lo .. hi; NaN gives lo.
int roundClamped(double v, int lo, int hi)
{
    if (std::isnan(v))
        return lo;
    const std::int64_t r = nearest64(v);
    return int(std::clamp<std::int64_t>(r, lo, hi));
}

IntPoint offsetPoint(IntPoint base, double dx, double dy)
{
    return {AddSaturated(base.x, nearest64(dx)), AddSaturated(base.y, nearest64(dy))};
}

} // namespace

// ---------------------------------------------------------------- TWezel

void TWezel::Zeruj(TColor defaultObjectColor)
{
    // Assigning a fresh TWezel overwrites every field, so the two kept values are saved first;
    // Color then takes the given default, not the member's 0.
    const double keptElevation = RodElevation;
    const bool keptHovered = Hovered;
    *this = TWezel();
    Color = defaultObjectColor;
    RodElevation = keptElevation;
    Hovered = keptHovered;
}

void TWezel::Odpisz(const TWezel& source)
{
    const bool keptHovered = Hovered;
    *this = source;
    Hovered = keptHovered;
}

void TWezel::Przesun(std::int32_t dx, std::int32_t dy)
{
    X = AddSaturated(X, dx);
    Y = AddSaturated(Y, dy);
    if (LayerClass >= 2 && LayerClass <= 8) {
        for (IntPoint& p : InletSquare) {
            p.x = AddSaturated(p.x, dx);
            p.y = AddSaturated(p.y, dy);
        }
    }
}

bool TWezel::Zbadaj(std::int32_t x, std::int32_t y, double sectionZoom) const
{
    // At a tiny zoom the tolerance is clamped to 16 bits, never wrapped.
    int t = roundClamped(10.0 / sectionZoom, 0, 65535);
    // e.g. zoom 0.5 gives t = 20, so a hit needs X-20 < x < X+20 and the same in y; a negative
    // zoom clamps to 0 and is raised to 1. The comparisons run in 64 bits, so X ± t cannot
    // overflow.
    if (t == 0)
        t = 1;
    const std::int64_t px = x, py = y;
    return std::int64_t(X) - t < px && px < std::int64_t(X) + t && std::int64_t(Y) - t < py
        && py < std::int64_t(Y) + t;
}

void TWezel::UstalWpust(IntPoint target, double sheetUnitsPerPixel, double inletSize)
{
    const double s = roundClamped(sheetUnitsPerPixel * inletSize, 0, 65535);
    double a;
    // A target straight above or below, or on the node itself, takes π/4 and so never divides by
    // zero.
    if (target.x == X)
        a = Pi / 4;
    else
        a = Pi - std::atan((double(target.y) - double(Y)) / (double(target.x) - double(X))) - Pi / 4;
    const IntPoint c{X, Y};
    InletSquare[0] = offsetPoint(c, s * std::sin(a), s * std::cos(a));
    // Corners 2 and 3 negate the already rounded offsets of 0 and 1, so each opposite pair is
    // exactly symmetric about the node. Example: s = 3 and a target to the right give a = 3π/4,
    // offsets (2, -2) and (-2, -2), corners (X+2, Y-2), (X-2, Y-2), (X-2, Y+2), (X+2, Y+2).
    InletSquare[2] = offsetPoint(c, -double(nearest64(s * std::sin(a))), -double(nearest64(s * std::cos(a))));
    a += Pi / 2;
    InletSquare[1] = offsetPoint(c, s * std::sin(a), s * std::cos(a));
    InletSquare[3] = offsetPoint(c, -double(nearest64(s * std::sin(a))), -double(nearest64(s * std::cos(a))));
}

// ---------------------------------------------------------------- TOdcinek

void TOdcinek::Zeruj(TColor defaultObjectColor)
{
    Active = false;
    Hovered = false;
    Selected = false;
    PenWidth = 1;
    LabelMode = 2;
    LayerClass = 0;
    Number = 0;
    Color = defaultObjectColor;
    Length = 0.0;
    Slope = 0.0;
    StartNode.Zeruj(defaultObjectColor);
    EndNode.Zeruj(defaultObjectColor);
    MidX = 0;
    MidY = 0;
    ArrowPoints = {};
    PipeDiameter = 0.0;
}

void TOdcinek::Odpisz(const TOdcinek& source)
{
    // The nodes are copied through TWezel::Odpisz and so keep their own Hovered, while the rod's
    // Hovered comes from the source.
    if (&source == this)
        return;
    StartNode.Odpisz(source.StartNode);
    EndNode.Odpisz(source.EndNode);
    Active = source.Active;
    Hovered = source.Hovered;
    Selected = source.Selected;
    LabelMode = source.LabelMode;
    LayerClass = source.LayerClass;
    PenWidth = source.PenWidth;
    Number = source.Number;
    Color = source.Color;
    Length = source.Length;
    Slope = source.Slope;
    MidX = source.MidX;
    MidY = source.MidY;
    ArrowPoints = source.ArrowPoints;
    PipeDiameter = source.PipeDiameter;
}

void TOdcinek::UpdateMidpoint()
{
    // Summed in doubles so two large coordinates cannot overflow; ends (2,4) and (8,10) give
    // (5,7).
    MidX = nearest((double(StartNode.X) + double(EndNode.X)) * 0.5);
    MidY = nearest((double(StartNode.Y) + double(EndNode.Y)) * 0.5);
}

void TOdcinek::SwapNodes()
{
    TWezel oldStart;
    oldStart.Odpisz(StartNode);
    StartNode.Odpisz(EndNode);
    EndNode.Odpisz(oldStart);
}

bool TOdcinek::Zbadaj(std::int32_t x, std::int32_t y, double hitTolerance, double sectionZoom) const
{
    return PointInSegmentBand(StartNode.Position(), EndNode.Position(), x, y,
                              HitBandWidthFor(hitTolerance, sectionZoom));
}

bool TOdcinek::ZbadajBezWez(std::int32_t x, std::int32_t y, double zoom) const
{
    // A zero, negative, NaN or infinite zoom never hits.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return false;
    const IntPoint mid{MidX, MidY};
    const IntPoint corners[3] = {
        mid,
        offsetPoint(mid, double(nearest64(ArrowPoints[0].x / zoom)), double(nearest64(ArrowPoints[0].y / zoom))),
        offsetPoint(mid, double(nearest64(ArrowPoints[1].x / zoom)), double(nearest64(ArrowPoints[1].y / zoom))),
    };
    return PointInPolygonRegion(corners, 3, x, y, PolygonFill::Alternate);
}

void TOdcinek::Przyciagaj(double scaleDenominator)
{
    if (scaleDenominator == 0.0 || !std::isfinite(scaleDenominator))
        return;
    // L is the length drawn at 1:scaleDenominator, times 10000; Length 25 at 1:500 gives 500. The
    // start stays; the end moves onto the axis nearer the rod's direction on its own side. Ties, a
    // zero-length rod included, go vertical, and equal y sends the end to y1 - L.
    const std::int64_t L = nearest64(10000.0 * Length / scaleDenominator);
    const std::int64_t x1 = StartNode.X, y1 = StartNode.Y;
    const std::int64_t x2 = EndNode.X, y2 = EndNode.Y;
    if (std::llabs(y2 - y1) < std::llabs(x2 - x1)) {
        EndNode.X = AddSaturated(x1, x1 < x2 ? L : -L);
        EndNode.Y = StartNode.Y;
    } else {
        EndNode.X = StartNode.X;
        EndNode.Y = AddSaturated(y1, y1 < y2 ? L : -L);
    }
}

void TOdcinek::UstalZwrot(double inletSize, double sheetUnitsPerPixel)
{
    // s is half the arrow's base; d is raised to at least 1 so the divisions below never divide by
    // zero.
    const std::int64_t s = roundClamped(inletSize * 1.5 * sheetUnitsPerPixel, 0, 65535);
    const double x1 = StartNode.X, y1 = StartNode.Y, x2 = EndNode.X, y2 = EndNode.Y;
    double d = IntPointDistance(StartNode.Position(), EndNode.Position());
    if (d < 1)
        d = 1;
    // The base point b lies k along the rod from the start, 2s short of its middle, so the
    // triangle with its apex at the midpoint points toward the end node; k is at least 1.
    std::int64_t k = nearest64(d * 0.5) - 2 * s;
    if (k <= 0)
        k = 1;
    const std::int64_t bx = nearest64(double(k) / d * (x2 - x1) + x1);
    const std::int64_t by = nearest64(double(k) / d * (y2 - y1) + y1);
    double a;
    // a makes (sin a, cos a) perpendicular to the rod; a vertical line from b to the end takes
    // π/2.
    if (std::int64_t(EndNode.X) == bx)
        a = Pi / 2;
    else
        a = Pi - std::atan((y2 - double(by)) / (x2 - double(bx)));
    const std::int64_t sx = nearest64(double(s) * std::sin(a));
    const std::int64_t sy = nearest64(double(s) * std::cos(a));
    // The corners b ± (sx, sy) are stored relative to the midpoint. Example: start (0,0), end
    // (100,0), MidX 50, s = 5 give k = 40, b = (40,0), a = π and offsets (-10,-5) and (-10,5).
    ArrowPoints[0] = {AddSaturated(bx + sx, -std::int64_t(MidX)), AddSaturated(by + sy, -std::int64_t(MidY))};
    ArrowPoints[1] = {AddSaturated(bx - sx, -std::int64_t(MidX)), AddSaturated(by - sy, -std::int64_t(MidY))};
}

// ---------------------------------------------------------------- band test

int HitBandWidthFor(double hitTolerance, double zoom)
{
    // At a tiny zoom the band is clamped to 255 units, never wrapped.
    const int w = roundClamped(hitTolerance / zoom, 0, 255);
    // e.g. tolerance 5 at zoom 0.5 gives 10; a result of 0, from a tiny tolerance or a negative
    // zoom, becomes 1.
    return w == 0 ? 1 : w;
}

bool PointInSegmentBand(IntPoint first, IntPoint second, std::int32_t x, std::int32_t y, int w)
{
    return PointNearSegment(first.x, first.y, second.x, second.y, x, y, w);
}

// ---------------------------------------------------------------- profile lines

double PipeHalfWidth(double diameter, double verticalScale)
{
    if (!(verticalScale > 0) || !std::isfinite(verticalScale))
        return 0.0;
    // e.g. diameter 200 at 1:100 gives 10.
    return double(nearest64(5.0 * diameter / verticalScale));
}

void SetPipeLineLook(GElement& e, bool axis, TColor color, int lineWidth)
{
    e.LineWidth = lineWidth;
    e.LineColor = color;
    e.LineStyle = axis ? lsDash : lsSolid;
    e.FillStyle = fsClear;
}

void TOdcinek::PrzepiszDoProfiluWod(GGrafika& profile, double verticalScale, TColor color, int lineWidth) const
{
    const double r = PipeHalfWidth(PipeDiameter, verticalScale);
    // Only y is shifted, so each wall is the axis moved by r vertically; the lines are appended
    // axis first, then +r, then -r.
    const double offsets[3] = {0.0, r, -r};
    for (int i = 0; i < 3; ++i) {
        GElement e;
        e.Reset();
        e.Kind = ekLine;
        SetPipeLineLook(e, i == 0, color, lineWidth);
        e.Points = {DPunkt{double(StartNode.X), double(StartNode.Y) + offsets[i]},
                    DPunkt{double(EndNode.X), double(EndNode.Y) + offsets[i]}};
        e.UpdateBounds();
        profile.Elements.push_back(std::move(e));
    }
}
