/*
 * Keeps a drawing element's derived data in step with its points: defaults, copying, integer
 * bounds, the centre, the vertex and midpoint handle caches, a text's four-corner box and a
 * labelled rectangle's corners and label anchor. Most routines read the points through Points.read
 * with a local scratch buffer and write through Points.writable. Bounds take only the leading
 * points a kind uses (BoundsPointCount), while the centre is the mean of all points. The
 * Build*Handles methods fill their caches from the free VertexHandlesOf and MidpointHandlesOf, and
 * for an ellipse the centre is refreshed before its vertex handles are worked out.
 */
#include "drawing/GElement.h"

#include "drawing/Limits.h"
#include "drawing/Numbers.h"
#include "drawing/OutlineBridges.h"
#include "drawing/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Returns the element to its default look: no kind, normal state, a solid black line one unit
// wide, a solid white fill, text mode 1 with height 2 and weight 100, and no points or bridges.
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
    Bridges.clear();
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
}

// Recomputes Bridges as the indices of the outline edges FindOutlineBridges marks as skipped. It
// stays empty for anything but a polygon for which HatchGapsClear holds, when the finder fails, or
// when edge numbers would not fit in 32 bits.
void GElement::UpdateBridges()
{
    Bridges.clear();
    // Any size the import makes: a hatch joined with its islands keeps more
    // points than it makes a line of when its walks between them do not fit.
    // The edges are numbered in 32 bits, more than memory holds points.
    if (Kind != ekPolygon || !HatchGapsClear(*this) || Points.size() > std::numeric_limits<std::uint32_t>::max())
        return;
    std::vector<DPunkt> scratch;
    std::vector<std::uint8_t> skip;
    OutlineBridgeScratch work;
    if (!FindOutlineBridges(Points.read(scratch), Points.size(), skip, work))
        return;
    // Each skipped edge i becomes one entry, in rising order; for example, skip = 0,1,0,1 gives
    // Bridges 1, 3.
    std::vector<std::uint32_t> edges;
    for (std::size_t i = 0; i < skip.size(); ++i)
        if (skip[i])
            edges.push_back(std::uint32_t(i));
    Bridges = IndexList(edges);
}

// Copies the style, text and geometry fields from s and clears InProgress here. The point list and
// its bridges are taken only when s has points, so copying a point-less element keeps this
// element's own points and bridges.
void GElement::CopyFrom(const GElement& s)
{
    // Copying onto itself changes nothing but the in-progress flag.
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
        Points = s.Points;
        Bridges = s.Bridges;
    }
    ArcRadius = s.ArcRadius;
    LayerName = s.LayerName;
}

namespace {

// Number of leading points the bounds of a kind use (all of them for -1).
int BoundsPointCount(int kind)
{
    // Outline kinds use every point, a text uses its four box corners, a line or rod joint uses
    // its two end points, and any other kind uses only its first point.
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
    std::vector<DPunkt> scratch;
    UpdateBounds(Points.read(scratch));
}

void GElement::UpdateCentre()
{
    std::vector<DPunkt> scratch;
    UpdateCentre(Points.read(scratch));
}

// Finds the least and greatest x and y over the leading points the kind uses; p must hold at least
// that many. Returns false when there are no points (min and max untouched) or when any coordinate
// used is NaN.
bool GElement::PointExtent(const DPunkt* p, DPunkt& min, DPunkt& max) const
{
    if (Points.empty())
        return false;
    const int want = BoundsPointCount(Kind);
    // For example, a text with six points uses four, and a point-kind element with three uses one.
    const size_t n = want < 0 ? Points.size() : std::min(Points.size(), size_t(want));
    double l = p[0].x, r = l, t = p[0].y, b = t;
    bool numbers = !std::isnan(l) && !std::isnan(t);
    for (size_t i = 1; i < n; ++i) {
        const double x = p[i].x, y = p[i].y;
        numbers = numbers && !std::isnan(x) && !std::isnan(y);
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    min = DPunkt{l, t};
    max = DPunkt{r, b};
    return numbers;
}

void GElement::UpdateBounds(const DPunkt* p)
{
    if (Points.empty())
        return;
    // Rounding keeps the order of values, so the rounded extremes are the
    // extremes of the rounded points: four roundings instead of two a point.
    DPunkt lo, hi;
    if (PointExtent(p, lo, hi)) {
        Bounds = ElementBounds{nearest(lo.x), nearest(lo.y), nearest(hi.x), nearest(hi.y)};
        return;
    }
    // With a NaN among the points the extremes are not relied on, so each point is rounded with
    // nearest before it is compared.
    const int want = BoundsPointCount(Kind);
    const size_t n = want < 0 ? Points.size() : std::min(Points.size(), size_t(want));
    int left = nearest(p[0].x), right = left;
    int top = nearest(p[0].y), bottom = top;
    for (size_t i = 1; i < n; ++i) {
        const int x = nearest(p[i].x);
        const int y = nearest(p[i].y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    Bounds = ElementBounds{left, top, right, bottom};
}

// Sets Centre to the mean of all points, not only those the bounds use; with fewer than two points
// Centre keeps its value. Example: points (0,0), (4,0), (4,2) give centre (8/3, 2/3).
void GElement::UpdateCentre(const DPunkt* p)
{
    const size_t n = Points.size();
    if (n < 2)
        return;
    double sx = 0.0, sy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sx += p[i].x;
        sy += p[i].y;
    }
    Centre.x = sx / double(n);
    Centre.y = sy / double(n);
}

// Fills out, cleared first, with the handles a kind shows. Lines, polylines, rectangles, polygons
// and texts get every point, an ellipse gets its centre and four quarter points, and an arc gets
// its start, middle and end. Other kinds, or no points, give nothing.
void VertexHandlesOf(const GElement& e, std::vector<DPunkt>& out)
{
    out.clear();
    const size_t n = e.Points.size();
    if (n == 0)
        return;
    switch (e.Kind) {
    case ekLine:
    case ekPolyline:
    case ekRectangle:
    case ekPolygon:
    case ekText:
        out = e.Points.toVector();
        break;
    case ekEllipse: {
        // The centre is the mean of the points (UpdateCentre), kept with
        // fewer than two. An outline shorter than the full one takes its
        // last point in place of the missing quarter points.
        DPunkt centre = e.Centre;
        if (n >= 2) {
            double sx = 0.0, sy = 0.0;
            for (const DPunkt& p : e.Points) {
                sx += p.x;
                sy += p.y;
            }
            centre = DPunkt{sx / double(n), sy / double(n)};
        }
        // Each of the indexes 0, quarter, 2·quarter and 3·quarter is clamped to the last point, so
        // an outline with fewer points than an index repeats its last point there.
        const size_t last = n - 1;
        constexpr size_t quarter = EllipseOutlinePoints / 4;
        out = {centre, e.Points[std::min<size_t>(0, last)], e.Points[std::min<size_t>(quarter, last)],
               e.Points[std::min<size_t>(2 * quarter, last)], e.Points[std::min<size_t>(3 * quarter, last)]};
        break;
    }
    case ekArc: {
        const size_t high = n - 1;
        // The middle index is half the last index, rounded and clamped to 0 .. high; for example,
        // five points (high 4) give index 2.
        const int mid = std::clamp(nearest(double(high) * 0.5), 0, int(high));
        out = {e.Points[0], e.Points[size_t(mid)], e.Points[high]};
        break;
    }
    default:
        break;
    }
}

// Open kinds get n−1 midpoints between neighbours. Rectangles and polygons get n, the last between
// the final and the first point; for example, (0,0), (2,0), (2,2) give (1,0), (2,1), (1,1).
void MidpointHandlesOf(const GElement& e, std::vector<DPunkt>& out)
{
    out.clear();
    const size_t n = e.Points.size();
    if (n == 0)
        return;
    auto mid = [](const DPunkt& a, const DPunkt& b) {
        return DPunkt{a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5};
    };
    std::vector<DPunkt> scratch;
    const DPunkt* p = e.Points.read(scratch);
    switch (e.Kind) {
    case ekLine:
    case ekPolyline:
        out.resize(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            out[i] = mid(p[i], p[i + 1]);
        break;
    case ekRectangle:
    case ekPolygon:
        out.resize(n);
        for (size_t i = 0; i + 1 < n; ++i)
            out[i] = mid(p[i], p[i + 1]);
        out[n - 1] = mid(p[n - 1], p[0]);
        break;
    default:
        break;
    }
}

// An ellipse's centre is updated first, so Centre matches the centre handle. With no points, or a
// kind that yields no handles, the cache is left as it was.
void GElement::BuildVertexHandles()
{
    if (Points.empty())
        return;
    if (Kind == ekEllipse)
        UpdateCentre();
    std::vector<DPunkt> handles;
    VertexHandlesOf(*this, handles);
    // Kinds without handles keep the cache as it was.
    if (!handles.empty())
        VertexHandles = handles;
}

// The cache is replaced only for the four kinds that have midpoint handles; for other kinds it
// keeps its old contents.
void GElement::BuildMidpointHandles()
{
    if (Points.empty())
        return;
    std::vector<DPunkt> handles;
    MidpointHandlesOf(*this, handles);
    if (Kind == ekLine || Kind == ekPolyline || Kind == ekRectangle || Kind == ekPolygon)
        MidpointHandles = handles;
}

// Width from the font metrics of the element's text, font, height, italic flag, weight and
// orientation.
int ElementTextWidth(const GElement& e)
{
    return TextWidthInFont(e.Text, e.FontName, e.TextHeight, e.Italic != 0, e.FontWeight,
                           e.Orientation);
}

// Takes point 0 as the box's first corner and grows the list to four points. Point 1 is TextHeight
// further in y, point 2 is the text width further in x from point 1, and point 3 sits at point 2's
// x and point 0's y. Example: P0 (10,20), height 2 and width 30 give (10,22), (40,22), (40,20).
void GElement::SetTextBoxFromTopLeft()
{
    if (Points.empty())
        return;
    if (Points.size() < 4)
        Points.resize(4);
    const double W = ElementTextWidth(*this);
    const double H = TextHeight;
    const std::span<DPunkt> P = Points.writable();
    P[1] = DPunkt{P[0].x, P[0].y + H};
    P[2] = DPunkt{P[0].x + W, P[1].y};
    P[3] = DPunkt{P[2].x, P[0].y};
}

// The same box built from point 1: point 0 goes TextHeight lower in y, then points 2 and 3 follow
// as above. Example: P1 (10,22), H 2, W 30 gives P0 (10,20), P2 (40,22), P3 (40,20).
void GElement::SetTextBoxFromBottomLeft()
{
    // Point 1 is the anchor; an element without it has nothing to lay out.
    if (Points.size() < 2)
        return;
    if (Points.size() < 4)
        Points.resize(4);
    const double W = ElementTextWidth(*this);
    const double H = TextHeight;
    const std::span<DPunkt> P = Points.writable();
    P[0] = DPunkt{P[1].x, P[1].y - H};
    P[2] = DPunkt{P[0].x + W, P[1].y};
    P[3] = DPunkt{P[2].x, P[0].y};
}

// Builds five points from Centre and Radii: the centre, three more corners reaching Radii.x in x
// and Radii.y downwards in y, and a label anchor. Escapement and Orientation come from Angle in
// tenths of a degree plus 90 or 270 degrees, masked to 16 bits.
void GElement::BuildLabelledRectangle(double scaleDenominator)
{
    const DPunkt C = Centre;
    const DPunkt R = Radii;
    if (Points.size() < 5)
        Points.resize(5);
    const std::span<DPunkt> P = Points.writable();
    P[0] = DPunkt{C.x, C.y};
    P[1] = DPunkt{C.x + R.x, C.y};
    P[2] = DPunkt{C.x + R.x, C.y - R.y};
    P[3] = DPunkt{C.x, C.y - R.y};
    // The scale denominator is never set by this program; without a usable one
    // the label sits at the corner itself.
    const double off = (scaleDenominator > 0.0 && std::isfinite(scaleDenominator))
                           ? 500.0 / scaleDenominator
                           : 0.0;
    // Angles above 180 put the label near corner 2, moved in by off, and in text mode 1 by a
    // further TextHeight in x; other angles put it near point 0. Example: Angle 200 gives (2000 +
    // 900) & 0xFFFF = 2900.
    if (Angle > 180) {
        P[4] = DPunkt{P[2].x - off, P[2].y + off};
        if (TextMode == 1)
            P[4].x -= TextHeight;
        Escapement = Orientation = (Angle * 10 + 900) & 0xFFFF;
    } else {
        P[4] = DPunkt{P[0].x + off, P[0].y - off};
        if (TextMode == 1)
            P[4].x += TextHeight;
        Escapement = Orientation = (Angle * 10 + 2700) & 0xFFFF;
    }
    // Each offset (dx, dy) of points 1 to 4 is turned counter-clockwise by Angle about the centre;
    // point 0, the centre, stays where it is.
    if (Angle != 0) {
        const double a = Angle * std::numbers::pi / 180.0;
        const double ca = std::cos(a), sa = std::sin(a);
        for (int i = 1; i <= 4; ++i) {
            const double dx = P[i].x - C.x, dy = P[i].y - C.y;
            P[i].x = C.x + ca * dx - sa * dy;
            P[i].y = C.y + sa * dx + ca * dy;
        }
    }
}
