#include "drawing/GElement.h"

#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void GElement::Reset()
{
    InProgress = 0;
    Kind = ekNone;
    GroupId = 0;
    State = esNormal;
    LineWidth = 1;
    LineColor = 0;
    LineStyle = lsSolid;
    FillColor = 0xFFFFFF;
    FillStyle = fsSolid;
    Angle = 0;
    Points.clear();
    Centre.x = 0.0;
    Centre.y = 0.0;
    Radii.x = 0.0;
    Radii.y = 0.0;
    Bounds = ElementBounds{};
    TextMode = 1;
    Escapement = 0;
    Orientation = 0;
    TextHeightReal = 2.0;
    TextHeight = 2;
    FontWidth = 0;
    FontWeight = 100;
    Underline = 0;
    StrikeOut = 0;
    Italic = 0;
    CharSet = 0;
    FontName = QString::fromLatin1(DefaultElementFontName);
    Text.clear();
    ArcRadius = 0.0;
    Painted = 0;
}

void GElement::CopyFrom(const GElement& s)
{
    if (&s == this) {
        InProgress = 0;
        return;
    }
    Kind = s.Kind;
    GroupId = s.GroupId;
    State = s.State;
    InProgress = 0;
    DashPattern = s.DashPattern;
    DashOffset = s.DashOffset;
    CustomDashPattern = s.CustomDashPattern;
    CustomDashOffset = s.CustomDashOffset;
    LineWidth = s.LineWidth;
    LineColor = s.LineColor;
    LineStyle = s.LineStyle;
    FillColor = s.FillColor;
    FillStyle = s.FillStyle;
    FillAux = s.FillAux;
    TextMode = s.TextMode;
    Escapement = s.Escapement;
    Orientation = s.Orientation;
    TextHeightReal = s.TextHeightReal;
    TextHeight = s.TextHeight;
    FontWidth = s.FontWidth;
    FontWeight = s.FontWeight;
    Underline = s.Underline;
    StrikeOut = s.StrikeOut;
    Italic = s.Italic;
    CharSet = s.CharSet;
    FontName = s.FontName;
    Text = s.Text;
    Bounds = s.Bounds;
    Centre.x = s.Centre.x;
    Centre.y = s.Centre.y;
    Radii.x = s.Radii.x;
    Radii.y = s.Radii.y;
    Angle = s.Angle;
    if (!s.Points.empty()) {
        Points.resize(s.Points.size());
        for (size_t i = 0; i < s.Points.size(); ++i) {
            Points[i].x = s.Points[i].x;
            Points[i].y = s.Points[i].y;
        }
    }
    ArcRadius = s.ArcRadius;
    LayerName = s.LayerName;
    Painted = s.Painted;
}

namespace {

// Number of leading points the bounds of a kind use (all of them for -1).
int BoundsPointCount(int kind)
{
    switch (kind) {
    case ekPolyline:
    case ekRectangle:
    case ekEllipse:
    case ekPolygon:
    case ekArc:
    case ekDimension:
        return -1;
    case ekText:
        return 4;
    case ekLine:
    case ekRodJoint:
        return 2;
    default:
        return 1;
    }
}

} // namespace

void GElement::UpdateBounds()
{
    if (Points.empty())
        return;
    const int want = BoundsPointCount(Kind);
    const size_t n = want < 0 ? Points.size() : std::min(Points.size(), size_t(want));
    int left = nearest(Points[0].x), right = left;
    int top = nearest(Points[0].y), bottom = top;
    for (size_t i = 1; i < n; ++i) {
        const int x = nearest(Points[i].x);
        const int y = nearest(Points[i].y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    Bounds = ElementBounds{left, top, right, bottom};
}

void GElement::UpdateCentre()
{
    if (Points.size() < 2)
        return;
    double sx = 0.0, sy = 0.0;
    for (const DPunkt& p : Points) {
        sx += p.x;
        sy += p.y;
    }
    Centre.x = sx / double(Points.size());
    Centre.y = sy / double(Points.size());
}

namespace {

DPunkt XY(const DPunkt& p) { return DPunkt{p.x, p.y}; }

} // namespace

void GElement::BuildVertexHandles()
{
    if (Points.empty())
        return;
    switch (Kind) {
    case ekLine:
    case ekPolyline:
    case ekRectangle:
    case ekPolygon:
    case ekText:
        VertexHandles.resize(Points.size());
        for (size_t i = 0; i < Points.size(); ++i)
            VertexHandles[i] = XY(Points[i]);
        break;
    case ekEllipse: {
        UpdateCentre();
        // An outline shorter than 60 points takes its last point in place of
        // the missing quarter points.
        const size_t last = Points.size() - 1;
        VertexHandles.resize(5);
        VertexHandles[0] = XY(Centre);
        const size_t idx[4] = {0, 15, 30, 45};
        for (int k = 0; k < 4; ++k)
            VertexHandles[k + 1] = XY(Points[std::min(idx[k], last)]);
        break;
    }
    case ekArc: {
        const size_t high = Points.size() - 1;
        const int mid = std::clamp(nearest(double(high) * 0.5), 0, int(high));
        VertexHandles.resize(3);
        VertexHandles[0] = XY(Points[0]);
        VertexHandles[1] = XY(Points[size_t(mid)]);
        VertexHandles[2] = XY(Points[high]);
        break;
    }
    default:
        break;
    }
}

void GElement::BuildMidpointHandles()
{
    if (Points.empty())
        return;
    auto mid = [](const DPunkt& a, const DPunkt& b) {
        return DPunkt{a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5};
    };
    const size_t n = Points.size();
    switch (Kind) {
    case ekLine:
    case ekPolyline:
        MidpointHandles.resize(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            MidpointHandles[i] = mid(Points[i], Points[i + 1]);
        break;
    case ekRectangle:
    case ekPolygon:
        MidpointHandles.resize(n);
        for (size_t i = 0; i + 1 < n; ++i)
            MidpointHandles[i] = mid(Points[i], Points[i + 1]);
        MidpointHandles[n - 1] = mid(Points[n - 1], Points[0]);
        break;
    default:
        break;
    }
}

int ElementTextWidth(const GElement& e)
{
    return TextWidthInFont(e.Text, e.FontName, e.TextHeight, e.Italic != 0, e.FontWeight,
                           e.Orientation);
}

void GElement::SetTextBoxFromTopLeft()
{
    if (Points.empty())
        return;
    if (Points.size() < 4)
        Points.resize(4);
    const double W = ElementTextWidth(*this);
    const double H = TextHeight;
    Points[1] = DPunkt{Points[0].x, Points[0].y + H};
    Points[2] = DPunkt{Points[0].x + W, Points[1].y};
    Points[3] = DPunkt{Points[2].x, Points[0].y};
}

void GElement::SetTextBoxFromBottomLeft()
{
    // Point 1 is the anchor; an element without it has nothing to lay out.
    if (Points.size() < 2)
        return;
    if (Points.size() < 4)
        Points.resize(4);
    const double W = ElementTextWidth(*this);
    const double H = TextHeight;
    Points[0] = DPunkt{Points[1].x, Points[1].y - H};
    Points[2] = DPunkt{Points[0].x + W, Points[1].y};
    Points[3] = DPunkt{Points[2].x, Points[0].y};
}

void GElement::BuildLabelledRectangle(double scaleDenominator)
{
    const DPunkt C = Centre;
    const DPunkt R = Radii;
    if (Points.size() < 5)
        Points.resize(5);
    Points[0] = DPunkt{C.x, C.y};
    Points[1] = DPunkt{C.x + R.x, C.y};
    Points[2] = DPunkt{C.x + R.x, C.y - R.y};
    Points[3] = DPunkt{C.x, C.y - R.y};
    // The scale denominator is never set by this program; without a usable one
    // the label sits at the corner itself.
    const double off = (scaleDenominator > 0.0 && std::isfinite(scaleDenominator))
                           ? 500.0 / scaleDenominator
                           : 0.0;
    if (Angle > 180) {
        Points[4] = DPunkt{Points[2].x - off, Points[2].y + off};
        if (TextMode == 1)
            Points[4].x -= TextHeight;
        Escapement = Orientation = (Angle * 10 + 900) & 0xFFFF;
    } else {
        Points[4] = DPunkt{Points[0].x + off, Points[0].y - off};
        if (TextMode == 1)
            Points[4].x += TextHeight;
        Escapement = Orientation = (Angle * 10 + 2700) & 0xFFFF;
    }
    if (Angle != 0) {
        const double a = Angle * std::numbers::pi / 180.0;
        const double ca = std::cos(a), sa = std::sin(a);
        for (int i = 1; i <= 4; ++i) {
            const double dx = Points[i].x - C.x, dy = Points[i].y - C.y;
            Points[i].x = C.x + ca * dx - sa * dy;
            Points[i].y = C.y + sa * dx + ca * dy;
        }
    }
}
