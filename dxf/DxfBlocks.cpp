// Entity containers, block binding and insert expansion.

#include "dxf/DTempDxf.h"
#include "dxf/DxfCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>

// ---------------------------------------------------------------- DEntities

std::size_t DEntities::count(int kind) const
{
    std::size_t n = 0;
    withKind(kind, [&](auto k) { n = of<k>().size(); });
    return n;
}

std::size_t DEntities::total() const
{
    std::size_t n = 0;
    forEachKind([&](auto k) { n += of<k>().size(); });
    return n;
}

void DEntities::drop(int kind, const std::vector<std::int32_t>& places)
{
    withKind(kind, [&](auto k) { DropMarked(of<k>(), places); });
}

void DEntities::resize(int kind, std::size_t n)
{
    withKind(kind, [&](auto k) {
        auto& v = of<k>();
        v.clear();
        v.resize(n);
    });
}

std::string DxfFoldedName(DxfStr name)
{
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii) {
        std::string out(name);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return out;
    }
    const QByteArray folded = QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toUtf8();
    return std::string(folded.constData(), std::size_t(folded.size()));
}

// ---------------------------------------------------------------- copies of block entities

namespace {

std::vector<DPunkt> flatCopy(const std::vector<DPunkt>& src, std::size_t limit = SIZE_MAX)
{
    std::vector<DPunkt> out;
    const std::size_t n = std::min(limit, src.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(DPunkt{src[i].x, src[i].y});
    return out;
}

// A copy holds the carried fields and the geometry; Handle and
// LineTypeScale stay empty.
void carry(const DEntity& s, DEntity& d)
{
    d.Layer = s.Layer;
    d.Color = s.Color;
}
void carry(const DLinedEntity& s, DLinedEntity& d)
{
    carry(static_cast<const DEntity&>(s), d);
    d.LineType = s.LineType;
    d.LineWeight = s.LineWeight;
}

DPoint copyOf(const DPoint& s)
{
    DPoint d;
    carry(s, d);
    d.Position = s.Position;
    return d;
}
DLine copyOf(const DLine& s)
{
    DLine d;
    carry(s, d);
    d.Start = s.Start; d.End = s.End;
    return d;
}
// Polylines keep their bulges (z), as at the top level.
template <class P> P copyPoly(const P& s)
{
    P d;
    carry(s, d);
    d.Flags = s.Flags;
    d.Points = s.Points;
    d.Faces = s.Faces;
    return d;
}
DPolyline copyOf(const DPolyline& s) { return copyPoly(s); }
DLWPolyline copyOf(const DLWPolyline& s) { return copyPoly(s); }
DLeader copyOf(const DLeader& s)
{
    DLeader d;
    carry(s, d);
    d.ArrowHead = s.ArrowHead; d.DimStyle = s.DimStyle;
    d.Points = flatCopy(s.Points);
    return d;
}
DSolid copyOf(const DSolid& s)
{
    DSolid d;
    carry(s, d);
    d.Points = flatCopy(s.Points);
    return d;
}
DMLine copyOf(const DMLine& s)
{
    DMLine d;
    carry(s, d);
    d.Scale = s.Scale;
    d.MiterDirections = flatCopy(s.MiterDirections);
    d.Points = flatCopy(s.Points);
    return d;
}
DSpline copyOf(const DSpline& s)
{
    DSpline d;
    carry(s, d);
    d.Flags = s.Flags;
    const std::size_t n = std::size_t(std::max(s.FitPointCount, 0));
    d.FitPoints = flatCopy(s.FitPoints, n);
    d.FitPointCount = std::int32_t(d.FitPoints.size());
    d.ControlPoints = flatCopy(s.ControlPoints);
    d.Degree = s.Degree; d.Knots = s.Knots; d.Weights = s.Weights;
    return d;
}
DArc copyOf(const DArc& s)
{
    DArc d;
    carry(s, d);
    d.Centre = s.Centre; d.Radius = s.Radius; d.StartAngle = s.StartAngle; d.EndAngle = s.EndAngle;
    return d;
}
DCircle copyOf(const DCircle& s)
{
    DCircle d;
    carry(s, d);
    d.Centre = s.Centre; d.Radius = s.Radius;
    return d;
}
DEllipse copyOf(const DEllipse& s)
{
    DEllipse d;
    carry(s, d);
    d.AxisRatio = s.AxisRatio; d.StartParam = s.StartParam; d.EndParam = s.EndParam;
    d.Centre = s.Centre; d.MajorAxis = s.MajorAxis;
    return d;
}
DText copyOf(const DText& s)
{
    DText d;
    carry(s, d);
    d.Text = s.Text; d.Style = s.Style; d.Rotation = s.Rotation;
    d.HorizontalAlign = s.HorizontalAlign; d.VerticalAlign = s.VerticalAlign; d.Hidden = s.Hidden;
    d.Position = s.Position; d.AlignPoint = s.AlignPoint; d.Height = s.Height;
    return d;
}
DMText copyOf(const DMText& s)
{
    DMText d;
    carry(s, d);
    d.Text = s.Text; d.Style = s.Style; d.Direction = s.Direction;
    d.RectWidth = s.RectWidth; d.Rotation = s.Rotation; d.Attachment = s.Attachment;
    d.Position = s.Position; d.Height = s.Height; d.LineSpacing = s.LineSpacing;
    return d;
}
DHatch copyOf(const DHatch& s)
{
    DHatch d;
    carry(s, d);
    d.PatternName = s.PatternName; d.PathCount = s.PathCount;
    d.Style = s.Style; d.Associative = s.Associative; d.SolidFill = s.SolidFill;
    d.Paths = s.Paths;
    d.PatternAngles = s.PatternAngles;
    return d;
}

// What a copy of a block takes from the reference that places it: the
// colour of its entities coloured by block, and the layer of those on layer
// "0" (empty: they keep "0").
struct Inherited {
    std::int32_t Color = DxfColorByBlock;
    DxfStr Layer;
};

// CAD draws the entities of a block that lie on layer "0" on the layer of
// the reference that places them (what is by layer there follows that
// layer), and those coloured by block in its colour.
void inherit(DEntity& e, const Inherited& in)
{
    if (e.Color == DxfColorByBlock)
        e.Color = in.Color;
    if (!in.Layer.empty() && e.Layer == "0")
        e.Layer = in.Layer;
}

template <class T> void copyArray(DxfArray<T>& dst, const DxfArray<T>& src, const Inherited& in)
{
    dst.reserve(src.size());
    for (const auto& e : src) {
        dst.push_back(copyOf(e));
        inherit(dst.back(), in);
    }
}

// What the copies of a block take: an INSERT every kind but the lines
// without end, a DIMENSION's own copy the kinds its block is drawn with.
constexpr DxfKindMask kInsertKinds = DxfAllKinds & ~DxfKinds({dxXLine, dxRay});
constexpr DxfKindMask kDimensionKinds =
    DxfKinds({dxPoint, dxLine, dxPolyline, dxLWPolyline, dxSolid, dxText, dxMText, dxHatch});
static_assert(DxfKindCount == 16, "a new kind: say whether inserts and dimensions copy it (and give it copyOf, place)");

void copyForDimension(DEntities& d, const DEntities& s, const Inherited& in)
{
    forEachKind<kDimensionKinds>([&](auto k) { copyArray(d.of<k>(), s.of<k>(), in); });
}

// ---------------------------------------------------------------- what copies cost

// What a copy holds beyond its struct. Each kind that blocks copy says it
// (no default), so that no kind slips through the expansion's budget uncosted.
std::size_t heapOf(const DPoint&) { return 0; }
std::size_t heapOf(const DLine&) { return 0; }
std::size_t heapOf(const DPolyline& p) { return p.Points.size() * sizeof(DVertex) + p.Faces.size() * sizeof(DFace); }
std::size_t heapOf(const DLeader& p) { return p.Points.size() * sizeof(DPunkt); }
std::size_t heapOf(const DSolid& p) { return p.Points.size() * sizeof(DPunkt); }
std::size_t heapOf(const DMLine& p) { return (p.Points.size() + p.MiterDirections.size()) * sizeof(DPunkt); }
std::size_t heapOf(const DSpline& p)
{
    return (p.ControlPoints.size() + p.FitPoints.size()) * sizeof(DPunkt)
           + (p.Knots.size() + p.Weights.size()) * sizeof(double);
}
std::size_t heapOf(const DArc&) { return 0; }
std::size_t heapOf(const DCircle&) { return 0; }
std::size_t heapOf(const DEllipse&) { return 0; }
std::size_t heapOf(const DText&) { return 0; }
std::size_t heapOf(const DMText& m) { return m.Text.size() > 15 ? m.Text.size() : 0; }
std::size_t heapOf(const DHatch& h)
{
    std::size_t n = h.Paths.size() * sizeof(DGranica) + h.PatternAngles.size() * sizeof(double);
    for (const auto& p : h.Paths)
        n += p.SourceHandles.size() * sizeof(DxfStr) + p.Outline.size() * sizeof(DPunkt)
             + p.LoopStarts.size() * sizeof(std::size_t);
    return n;
}
template <class T> std::size_t bytesOf(const DxfArray<T>& v)
{
    std::size_t n = v.size() * sizeof(T);
    for (const auto& e : v)
        n += heapOf(e);
    return n;
}
// Bytes of the copies of the given kinds.
template <DxfKindMask Kinds> std::size_t copyBytes(const DEntities& s)
{
    std::size_t n = 0;
    forEachKind<Kinds>([&](auto k) { n += bytesOf(s.of<k>()); });
    return n;
}

constexpr std::size_t kSaturated = SIZE_MAX / 4;
std::size_t addSat(std::size_t a, std::size_t b) { return a > kSaturated - std::min(b, kSaturated) ? kSaturated : a + b; }
std::size_t mulSat(std::size_t a, std::size_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > kSaturated / b ? kSaturated : a * b;
}

// Copies of an insert: its columns times its rows.
std::size_t copiesOf(const DInsert& ins)
{
    return mulSat(std::size_t(std::max(ins.Columns, 1)), std::size_t(std::max(ins.Rows, 1)));
}

// ---------------------------------------------------------------- placement

// An affine placement p -> L p + t. A similarity (every level scaled alike in
// x and y) also keeps its angle map, so that arc angles stay exact numbers:
// an angle a becomes AngleSign * a + AngleOffset (degrees).
struct Placement {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool Similar = true;
    double Scale = 1, AngleSign = 1, AngleOffset = 0;

    static Placement ofInsert(const DInsert& ins, const DPunkt& base, double columnOffset, double rowOffset)
    {
        Placement p;
        const double sx = ins.ScaleX == 0 ? 1 : ins.ScaleX, sy = ins.ScaleY == 0 ? 1 : ins.ScaleY, r = ins.Rotation;
        double cosA = 1, sinA = 0;
        if (r != 0) {
            const double rad = r * std::numbers::pi / 180.0;
            cosA = std::cos(rad);
            sinA = std::sin(rad);
        }
        p.a = sx * cosA;
        p.b = -sy * sinA;
        p.c = sx * sinA;
        p.d = sy * cosA;
        // The block's base point lands on the insertion point; array copies
        // step along the insert's turned axes, unscaled.
        const double ox = columnOffset * cosA - rowOffset * sinA, oy = columnOffset * sinA + rowOffset * cosA;
        p.tx = ins.Position.x + ox - (p.a * base.x + p.b * base.y);
        p.ty = ins.Position.y + oy - (p.c * base.x + p.d * base.y);
        p.Similar = std::fabs(sx) == std::fabs(sy);
        p.Scale = (std::fabs(sx) + std::fabs(sy)) / 2.0;
        const bool mx = sx < 0, my = sy < 0;
        p.AngleSign = mx != my ? -1 : 1;
        p.AngleOffset = (mx ? 180.0 : 0.0) + r;
        return p;
    }
    // The affine map x -> (a x + b y + tx, c x + d y + ty), its angle map
    // worked out when it is a similarity.
    static Placement ofMatrix(double a, double b, double c, double d, double tx, double ty)
    {
        Placement p;
        p.a = a; p.b = b; p.c = c; p.d = d; p.tx = tx; p.ty = ty;
        const double sx = std::hypot(a, c), sy = std::hypot(b, d);
        const double tol = 1e-12 * std::max(sx, sy);
        p.Similar = std::fabs(sx - sy) <= tol && std::fabs(a * b + c * d) <= tol * std::max(sx, sy);
        p.Scale = (sx + sy) / 2.0;
        p.AngleSign = a * d - b * c < 0 ? -1 : 1;
        p.AngleOffset = std::atan2(c, a) * 180.0 / std::numbers::pi;
        return p;
    }
    // An object's own plane seen from above.
    static Placement ofPlane(const DxfPlane& q) { return ofMatrix(q.X.x, q.Y.x, q.X.y, q.Y.y, q.Shift.x, q.Shift.y); }
    // This placement followed by outer.
    Placement then(const Placement& o) const
    {
        Placement p;
        p.a = o.a * a + o.b * c;
        p.b = o.a * b + o.b * d;
        p.c = o.c * a + o.d * c;
        p.d = o.c * b + o.d * d;
        p.tx = o.a * tx + o.b * ty + o.tx;
        p.ty = o.c * tx + o.d * ty + o.ty;
        p.Similar = Similar && o.Similar;
        p.Scale = Scale * o.Scale;
        p.AngleSign = AngleSign * o.AngleSign;
        p.AngleOffset = o.AngleSign * AngleOffset + o.AngleOffset;
        return p;
    }
    DPunkt turn(const DPunkt& v) const { return DPunkt{a * v.x + b * v.y, c * v.x + d * v.y}; }
    DPunkt place(const DPunkt& p) const { return DPunkt{a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    double det() const { return a * d - b * c; }
    bool mirrors() const { return det() < 0; }
    // Angle (degrees) of the direction at angle deg, placed.
    double angle(double deg) const
    {
        if (Similar)
            return AngleSign * deg + AngleOffset;
        const double rad = deg * std::numbers::pi / 180.0;
        const DPunkt v = turn(DPunkt{std::cos(rad), std::sin(rad)});
        return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi;
    }
    // Length of the unit vector at angle deg, placed.
    double stretch(double deg) const
    {
        if (Similar)
            return Scale;
        const double rad = deg * std::numbers::pi / 180.0;
        const DPunkt v = turn(DPunkt{std::cos(rad), std::sin(rad)});
        return std::hypot(v.x, v.y);
    }
};

template <class P> bool finite(const P& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
template <class P> bool finitePoints(const std::vector<P>& v)
{
    for (const auto& p : v)
        if (!finite(p))
            return false;
    return true;
}

// The ellipse c + cos(t) u + sin(t) v for t in [t0, t1] as a DEllipse:
// major axis, ratio and parameters of the standard form.
void ellipseOf(const DPunkt& c, const DPunkt& u, const DPunkt& v, double t0, double t1, DEllipse& e)
{
    const double uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y, uv = u.x * v.x + u.y * v.y;
    const double ts = 0.5 * std::atan2(2 * uv, uu - vv);
    const double cs = std::cos(ts), sn = std::sin(ts);
    const DPunkt major{cs * u.x + sn * v.x, cs * u.y + sn * v.y};
    const DPunkt minor{-sn * u.x + cs * v.x, -sn * u.y + cs * v.y};
    const double a = std::hypot(major.x, major.y), b = std::hypot(minor.x, minor.y);
    e.Centre = c;
    e.MajorAxis = major;
    e.AxisRatio = a > 0 ? b / a : 1.0;
    const bool ccw = major.x * minor.y - major.y * minor.x >= 0;
    const bool whole = EllipseSweep(t0, t1) >= 2 * std::numbers::pi;
    if (whole) {
        e.StartParam = 0;
        e.EndParam = 2 * std::numbers::pi;
    } else if (ccw) {
        e.StartParam = t0 - ts;
        e.EndParam = t1 - ts;
    } else {
        e.StartParam = ts - t1;
        e.EndParam = ts - t0;
    }
}

// What the placement of one block makes: the top-level arrays to append to.
struct Sink {
    DEntities& t;
};

bool place(const Placement& m, DPoint& e, Sink&)
{
    e.Position = m.place(e.Position);
    return finite(e.Position);
}
bool place(const Placement& m, DLine& e, Sink&)
{
    e.Start = m.place(e.Start);
    e.End = m.place(e.End);
    return finite(e.Start) && finite(e.End);
}
template <class P> bool placeVertices(const Placement& m, P& e)
{
    for (auto& p : e.Points)
        p = m.place(p);
    return finitePoints(e.Points);
}
// Bulges stay under a similarity (turned round by a mirror); otherwise the
// bulged segments become points first, the arcs thus becoming elliptical.
template <class P> bool placePolyline(const Placement& m, P& e, std::size_t from)
{
    bool bulged = false;
    for (std::size_t i = from; i < e.Points.size() && !bulged; ++i)
        bulged = e.Points[i].Bulge != 0;
    if (bulged && !m.Similar) {
        std::vector<DPunkt> pts;
        for (std::size_t i = 0; i < std::min(from, e.Points.size()); ++i)
            pts.push_back(DPunkt{e.Points[i].x, e.Points[i].y});
        if (from < e.Points.size())
            AppendBulgedOutline(e.Points.data() + from, e.Points.size() - from, e.Flags == 1 || e.Flags == 129, pts);
        e.Points.resize(pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i)
            e.Points[i] = DVertex{pts[i].x, pts[i].y, 0.0};
        bulged = false;
    }
    const double sign = m.mirrors() ? -1.0 : 1.0;
    for (auto& p : e.Points) {
        const DPunkt q = m.place(DPunkt{p.x, p.y});
        p = DVertex{q.x, q.y, bulged ? p.Bulge * sign : 0.0};
    }
    return finitePoints(e.Points);
}
bool place(const Placement& m, DPolyline& e, Sink&) { return placePolyline(m, e, 1); }
bool place(const Placement& m, DLWPolyline& e, Sink&) { return placePolyline(m, e, 0); }
bool place(const Placement& m, DLeader& e, Sink&) { return placeVertices(m, e); }
bool place(const Placement& m, DSolid& e, Sink&) { return placeVertices(m, e); }
bool place(const Placement& m, DMLine& e, Sink&) { return placeVertices(m, e); }
bool place(const Placement& m, DSpline& e, Sink&)
{
    for (auto& p : e.FitPoints)
        p = m.place(p);
    for (auto& p : e.ControlPoints)
        p = m.place(p);
    return finitePoints(e.FitPoints) && finitePoints(e.ControlPoints);
}
// Circles and arcs under a placement that is no similarity are ellipses.
bool place(const Placement& m, DArc& e, Sink& sink)
{
    if (!m.Similar) {
        DEllipse x;
        carry(e, x);
        const double r = e.Radius;
        ellipseOf(m.place(e.Centre), m.turn(DPunkt{r, 0}), m.turn(DPunkt{0, r}),
                  e.StartAngle * std::numbers::pi / 180.0, e.EndAngle * std::numbers::pi / 180.0, x);
        if (finite(x.Centre) && finite(x.MajorAxis) && std::isfinite(x.AxisRatio))
            sink.t.Ellipses.push_back(x);
        return false;
    }
    e.Centre = m.place(e.Centre);
    e.Radius *= m.Scale;
    double s = m.angle(e.StartAngle), en = m.angle(e.EndAngle);
    if (m.AngleSign < 0)
        std::swap(s, en); // a mirror turns the arc round
    e.StartAngle = s;
    e.EndAngle = en;
    return finite(e.Centre) && std::isfinite(e.Radius) && std::isfinite(e.StartAngle) && std::isfinite(e.EndAngle);
}
bool place(const Placement& m, DCircle& e, Sink& sink)
{
    if (!m.Similar) {
        DEllipse x;
        carry(e, x);
        const double r = e.Radius;
        ellipseOf(m.place(e.Centre), m.turn(DPunkt{r, 0}), m.turn(DPunkt{0, r}), 0, 2 * std::numbers::pi, x);
        if (finite(x.Centre) && finite(x.MajorAxis) && std::isfinite(x.AxisRatio))
            sink.t.Ellipses.push_back(x);
        return false;
    }
    e.Centre = m.place(e.Centre);
    e.Radius *= m.Scale;
    return finite(e.Centre) && std::isfinite(e.Radius);
}
bool place(const Placement& m, DEllipse& e, Sink&)
{
    e.Centre = m.place(e.Centre);
    if (m.Similar) {
        e.MajorAxis = m.turn(e.MajorAxis); // a vector: never moved
        if (m.mirrors()) {
            const double s = e.StartParam;
            e.StartParam = -e.EndParam;
            e.EndParam = -s;
        }
    } else {
        const DPunkt u = e.MajorAxis;
        const DPunkt v{-u.y * e.AxisRatio, u.x * e.AxisRatio};
        const bool whole = EllipseSweep(e.StartParam, e.EndParam) >= 2 * std::numbers::pi;
        ellipseOf(e.Centre, m.turn(u), m.turn(v), whole ? 0 : e.StartParam,
                  whole ? 2 * std::numbers::pi : e.EndParam, e);
    }
    return finite(e.Centre) && finite(e.MajorAxis) && std::isfinite(e.AxisRatio);
}
// A text under a mirror: CAD draws its letters mirrored. The element draws
// letters as they read, so the text runs the other way along its baseline,
// from the other end of the place CAD gives it: the opposite horizontal
// alignment, upright as CAD's. Aligned and fitted texts swap their two points.
void readableMirror(DText& e)
{
    e.Rotation += 1800.0;
    switch (e.HorizontalAlign) {
    case 0:
        if (e.VerticalAlign == 0)
            e.AlignPoint = e.Position; // the right end now hangs from the insertion point
        e.HorizontalAlign = 2;
        break;
    case 2:
        e.Position = e.AlignPoint;
        e.HorizontalAlign = 0;
        break;
    case 3:
    case 5:
        std::swap(e.Position, e.AlignPoint);
        break;
    default:
        break;
    }
}
// The same for an MTEXT: left and right attachments change places.
void readableMirror(DMText& e)
{
    if (e.Direction.x != 0 || e.Direction.y != 0)
        e.Direction = DPunkt{-e.Direction.x, -e.Direction.y};
    else
        e.Rotation += 1800.0;
    if (e.Attachment >= 1 && e.Attachment <= 9 && e.Attachment % 3 != 2)
        e.Attachment = std::uint8_t(e.Attachment % 3 == 1 ? e.Attachment + 2 : e.Attachment - 2);
}

// Texts turn and scale with their insert: the height follows the text's
// upward direction, the angle its baseline.
bool place(const Placement& m, DText& e, Sink&)
{
    e.Position = m.place(e.Position);
    e.AlignPoint = m.place(e.AlignPoint);
    const double deg = e.Rotation / 10.0;
    e.Height *= m.stretch(deg + 90.0);
    e.Rotation = m.angle(deg) * 10.0;
    if (m.mirrors())
        readableMirror(e);
    return finite(e.Position) && finite(e.AlignPoint) && std::isfinite(e.Height) && std::isfinite(e.Rotation);
}
bool place(const Placement& m, DMText& e, Sink&)
{
    e.Position = m.place(e.Position);
    double deg = e.Rotation / 10.0;
    if (e.Direction.x != 0 || e.Direction.y != 0)
        deg = std::atan2(e.Direction.y, e.Direction.x) * 180.0 / std::numbers::pi;
    e.Height *= m.stretch(deg + 90.0);
    e.RectWidth *= m.stretch(deg);
    if (e.Direction.x != 0 || e.Direction.y != 0) {
        const DPunkt dir = m.turn(e.Direction);
        const double len = std::hypot(dir.x, dir.y);
        e.Direction = len > 0 ? DPunkt{dir.x / len, dir.y / len} : DPunkt{};
    } else {
        e.Rotation = m.angle(deg) * 10.0;
    }
    if (m.mirrors())
        readableMirror(e);
    return finite(e.Position) && std::isfinite(e.Height) && std::isfinite(e.RectWidth) && std::isfinite(e.Rotation)
           && finite(e.Direction);
}
bool place(const Placement& m, DHatch& e, Sink&)
{
    for (double& a : e.PatternAngles)
        a = m.angle(a);
    for (auto& path : e.Paths) {
        for (auto& p : path.Outline)
            p = m.place(p);
        if (!finitePoints(path.Outline))
            return false;
    }
    return true;
}

// Copies placed by m, taking what their reference passes on; how many
// overflowed, which are dropped.
template <class T>
std::size_t appendPlacedCopies(DxfArray<T>& dst, const DxfArray<T>& src, const Placement& m, const Inherited& in,
                               Sink& sink)
{
    std::size_t overflowed = 0;
    for (const auto& e : src) {
        T copy = copyOf(e);
        inherit(copy, in);
        if (place(m, copy, sink))
            dst.push_back(std::move(copy));
        else
            ++overflowed;
    }
    return overflowed;
}
template <class T> void appendAsIs(DxfArray<T>& dst, DxfArray<T>& src)
{
    for (auto& e : src)
        dst.push_back(std::move(e));
}

// Blocks by name, the costs of their copies, and the expansion itself.
class Expander {
public:
    explicit Expander(DTempDxf& buf) : buf_(buf), cost_(buf.Blocks.size())
    {
        // The last block of a name wins.
        for (std::size_t i = 0; i < buf.Blocks.size(); ++i)
            byName_[buf.Blocks[i].Name] = i;
        // The first layer of a name gives its colour, as the conversion takes it.
        for (const DLayer& l : buf.Layers)
            layerColor_.emplace(l.Name, l.Color);
    }
    // What the entities of a copy placed by this insert take (`outer`: what
    // the insert itself took from the one it lies in). An insert on layer "0"
    // is on the layer of that one, as its own entities are. The colour by
    // block: the insert's own, its layer's when it is by layer (7 when no
    // such layer is listed, as CAD draws it), the enclosing insert's when it
    // is by block too (at the top level that stays by block).
    Inherited inherited(const DInsert& ins, const Inherited& outer) const
    {
        Inherited in;
        in.Layer = ins.Layer == "0" && !outer.Layer.empty() ? outer.Layer : ins.Layer;
        if (ins.Color == DxfColorByBlock) {
            in.Color = outer.Color;
        } else if (ins.Color != 0 && ins.Color != 256) {
            in.Color = ins.Color;
        } else {
            auto it = layerColor_.find(in.Layer);
            in.Color = it == layerColor_.end() || it->second == 0 ? 7 : it->second;
        }
        return in;
    }
    // CAD's names of blocks ignore letter case: a reference finds the last
    // block of its exact name, else the last one of its name in any case.
    const DBlock* find(DxfStr name) const
    {
        if (name.empty())
            return nullptr; // a reference without a block name
        if (auto it = byName_.find(name); it != byName_.end())
            return &buf_.Blocks[it->second];
        if (!folded_) {
            folded_.emplace();
            for (std::size_t i = 0; i < buf_.Blocks.size(); ++i)
                (*folded_)[DxfFoldedName(buf_.Blocks[i].Name)] = i;
        }
        auto it = folded_->find(DxfFoldedName(name));
        return it == folded_->end() ? nullptr : &buf_.Blocks[it->second];
    }
    // Bytes of every copy that placing the block at this depth makes.
    std::size_t cost(const DBlock& b, int depth)
    {
        if (depth > DxfMaxBlockNesting)
            return 0;
        auto& memo = cost_[std::size_t(&b - buf_.Blocks.data())];
        if (memo.empty())
            memo.assign(std::size_t(DxfMaxBlockNesting) + 1, SIZE_MAX);
        std::size_t& m = memo[std::size_t(depth)];
        if (m != SIZE_MAX)
            return m;
        std::size_t n = copyBytes<kInsertKinds>(b.Entities);
        n = addSat(n, nestedCost(b, depth));
        m = n;
        return n;
    }
    std::size_t nestedCost(const DBlock& b, int depth)
    {
        std::size_t n = 0;
        if (depth + 1 > DxfMaxBlockNesting)
            return 0;
        for (const DInsert& ins : b.Inserts)
            if (const DBlock* child = find(ins.BlockName))
                n = addSat(n, mulSat(copiesOf(ins), addSat(DxfBlockCopyBytes, cost(*child, depth + 1))));
        return n;
    }

    // Places every copy of an insert of `block` (depth 1 for the top level);
    // `outer`: what the insert it lies in passes on.
    void expand(const DInsert& ins, const DBlock& block, const Placement* outer, int depth,
                const Inherited& enclosing = {})
    {
        const std::int32_t cols = std::max(ins.Columns, 1), rows = std::max(ins.Rows, 1);
        const Inherited in = inherited(ins, enclosing);
        for (std::int32_t r = 0; r < rows; ++r)
            for (std::int32_t col = 0; col < cols; ++col) {
                Placement m = Placement::ofInsert(ins, block.BasePoint, col * ins.ColumnSpacing, r * ins.RowSpacing);
                if (!ins.Plane.identity())
                    m = m.then(Placement::ofPlane(ins.Plane));
                if (outer)
                    m = m.then(*outer);
                placeBlock(block, m, depth, in);
            }
    }
    // The inserts inside a block, placed by m.
    void expandNested(const DBlock& b, const Placement& m, int depth, const Inherited& in = {})
    {
        if (depth + 1 > DxfMaxBlockNesting) {
            for (const DInsert& ins : b.Inserts)
                if (find(ins.BlockName))
                    buf_.LeftOut.TooDeep = addSat(buf_.LeftOut.TooDeep, copiesOf(ins));
            return;
        }
        for (const DInsert& ins : b.Inserts)
            if (const DBlock* child = find(ins.BlockName))
                expand(ins, *child, &m, depth + 1, in);
    }

private:
    void placeBlock(const DBlock& b, const Placement& m, int depth, const Inherited& in)
    {
        DEntities& t = buf_.Entities;
        const DEntities& s = b.Entities;
        Sink sink{t};
        forEachKind<kInsertKinds>(
            [&](auto k) { buf_.Overflowed += appendPlacedCopies(t.of<k>(), s.of<k>(), m, in, sink); });
        if (!b.LeftOut.empty())
            buf_.LeftOut.add(b.LeftOut);
        expandNested(b, m, depth, in);
    }

    DTempDxf& buf_;
    std::unordered_map<DxfStr, std::int32_t> layerColor_;
    std::unordered_map<DxfStr, std::size_t> byName_;
    mutable std::optional<std::unordered_map<std::string, std::size_t>> folded_; // made on the first miss
    std::vector<std::vector<std::size_t>> cost_;
};

} // namespace

// ---------------------------------------------------------------- own planes

DxfPlane DxfPlane::OfExtrusion(double nx, double ny, double nz, double elevation)
{
    DxfPlane p;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(elevation))
        return p;
    nx /= len;
    ny /= len;
    nz /= len;
    // The arbitrary axis rule: the plane's x axis is the world's y axis
    // crossed with the normal when the normal is near the world's z axis,
    // else the world's z axis crossed with it; its y axis is the normal
    // crossed with its x axis.
    double ax = -ny, ay = nx, az = 0.0;
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
        ax = nz;
        ay = 0.0;
        az = -nx;
    }
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al;
    ay /= al;
    az /= al;
    p.X = DPunkt{ax, ay};
    p.Y = DPunkt{ny * az - nz * ay, nz * ax - nx * az};
    p.Shift = DPunkt{elevation * nx, elevation * ny};
    return p;
}

namespace {

// An object read in a plane of its own is placed by the plane seen from
// above; false when it is gone (to an ellipse, or out of the reals).
template <class T> bool toDrawingPlane(const DxfPlane&, const Placement& m, T& e, Sink& sink)
{
    return place(m, e, sink);
}

// An ELLIPSE is drawn in the drawing's plane already; its extrusion says
// which way its parameter turns: the minor axis is the normal crossed with
// the major one, as the drawing sees it.
bool toDrawingPlane(const DxfPlane& q, const Placement&, DEllipse& e, Sink&)
{
    const double nz = q.X.x * q.Y.y - q.X.y * q.Y.x; // the normal's z
    const DPunkt u = e.MajorAxis;
    const DPunkt v{-nz * u.y * e.AxisRatio, nz * u.x * e.AxisRatio};
    const bool whole = EllipseSweep(e.StartParam, e.EndParam) >= 2 * std::numbers::pi;
    ellipseOf(e.Centre, u, v, whole ? 0 : e.StartParam, whole ? 2 * std::numbers::pi : e.EndParam, e);
    return true;
}

// An MTEXT's point and direction are the drawing's; a rotation without a
// direction is in its plane, and a plane seen from behind mirrors it.
bool toDrawingPlane(const DxfPlane& q, const Placement&, DMText& e, Sink&)
{
    if (e.Direction.x == 0 && e.Direction.y == 0) {
        const double a = e.Rotation / 10.0 * std::numbers::pi / 180.0;
        const DPunkt u{q.X.x * std::cos(a) + q.Y.x * std::sin(a), q.X.y * std::cos(a) + q.Y.y * std::sin(a)};
        e.Rotation = std::atan2(u.y, u.x) * 1800.0 / std::numbers::pi;
    }
    if (q.X.x * q.Y.y - q.X.y * q.Y.x < 0)
        readableMirror(e);
    return true;
}

} // namespace

bool DTempDxf::ToDrawingPlane(const std::vector<DxfPlaneMark>& marks, DxfBudget& budget)
{
    // Circles and arcs seen aslant become ellipses; the places they leave,
    // and those of objects that do not fit a real, are dropped afterwards.
    std::vector<std::pair<std::pair<DEntities*, std::uint8_t>, std::int32_t>> gone;
    for (const DxfPlaneMark& mk : marks) {
        DEntities* ents = mk.Block < 0 ? &Entities
                          : std::size_t(mk.Block) < Blocks.size() ? &Blocks[std::size_t(mk.Block)].Entities
                                                                  : nullptr;
        if (!ents || mk.Index < 0)
            continue;
        const Placement m = Placement::ofPlane(mk.Plane);
        Sink sink{*ents};
        const std::size_t ellipses = ents->Ellipses.size();
        bool kept = true;
        withKind<DxfPlanarKinds>(mk.Type, [&](auto k) {
            auto& v = ents->of<k>();
            if (std::size_t(mk.Index) < v.size())
                kept = toDrawingPlane(mk.Plane, m, v[std::size_t(mk.Index)], sink);
        });
        if (!kept)
            gone.push_back({{ents, mk.Type}, mk.Index});
        if (!budget.take((ents->Ellipses.size() - ellipses) * sizeof(DEllipse)))
            return false;
    }
    std::sort(gone.begin(), gone.end());
    std::vector<std::int32_t> idx;
    for (std::size_t i = 0; i < gone.size();) {
        const auto key = gone[i].first;
        idx.clear();
        for (; i < gone.size() && gone[i].first == key; ++i)
            idx.push_back(gone[i].second);
        key.first->drop(key.second, idx);
    }
    return true;
}

// ---------------------------------------------------------------- binding and expansion

bool DTempDxf::PrzepiszZBlokow()
{
    DxfBudget budget(DxfImportBudget(Data.size()));
    return PrzepiszZBlokow(budget);
}

bool DTempDxf::PrzepiszZBlokow(DxfBudget& budget)
{
    Expander x(*this);

    // The whole expansion is costed first, so that a refused file changes nothing.
    std::size_t bytes = 0;
    std::vector<const DBlock*> insertBlocks(Inserts.size());
    for (std::size_t i = 0; i < Inserts.size(); ++i)
        if (const DBlock* b = insertBlocks[i] = x.find(Inserts[i].BlockName))
            bytes = addSat(bytes, mulSat(copiesOf(Inserts[i]), addSat(DxfBlockCopyBytes, x.cost(*b, 1))));
    for (const auto& dim : Dimensions)
        if (const DBlock* b = x.find(dim.BlockName))
            bytes = addSat(bytes, addSat(copyBytes<kDimensionKinds>(b->Entities), x.nestedCost(*b, 1)));
    if (!budget.take(bytes))
        return false;

    // The top-level lists grow once by the copies of the blocks placed
    // directly; blocks inside blocks add to that.
    {
        DEntities& t = Entities;
        forEachKind<kInsertKinds>([&](auto k) {
            std::size_t n = t.of<k>().size();
            for (std::size_t i = 0; i < Inserts.size(); ++i)
                if (const DBlock* b = insertBlocks[i])
                    n = addSat(n, mulSat(copiesOf(Inserts[i]), b->Entities.of<k>().size()));
            t.of<k>().reserve(n);
        });
    }
    for (std::size_t i = 0; i < Inserts.size(); ++i)
        if (const DBlock* b = insertBlocks[i])
            x.expand(Inserts[i], *b, nullptr, 1);
    Inserts.clear();
    Inserts.shrink_to_fit();

    // A dimension's block is in drawing coordinates already; inserts inside
    // it (arrowheads) are placed as they say.
    std::vector<DDimension> dims;
    dims.reserve(Dimensions.size());
    const Placement none;
    for (auto& dim : Dimensions) {
        const DBlock* b = x.find(dim.BlockName);
        if (!b) {
            LeftOut.add("DIMENSION", 1); // CAD draws it from its block
            continue;
        }
        LeftOut.add(b->LeftOut);
        // Its entities on layer "0" are on the dimension's layer; those by
        // block keep that for the conversion.
        const Inherited in{DxfColorByBlock, dim.Layer};
        dim.Entities = std::make_unique<DEntities>();
        copyForDimension(*dim.Entities, b->Entities, in);
        x.expandNested(*b, none, 1, in);
        dims.push_back(std::move(dim));
    }
    Dimensions = std::move(dims);

    Blocks.clear();
    Blocks.shrink_to_fit();
    return true;
}

void DTempDxf::PrzepiszDoObiektow()
{
    DEntities& t = Entities;
    // Every top-level array grows once to its final length.
    forEachKind<kDimensionKinds>([&](auto k) {
        std::size_t extra = 0;
        for (const auto& dim : Dimensions)
            if (dim.Entities)
                extra += dim.Entities->of<k>().size();
        t.of<k>().reserve(t.of<k>().size() + extra);
    });
    for (auto& dim : Dimensions) {
        if (!dim.Entities)
            continue;
        DEntities& s = *dim.Entities;
        forEachKind<kDimensionKinds>([&](auto k) { appendAsIs(t.of<k>(), s.of<k>()); });
        dim.Entities.reset();
    }
    Dimensions.clear();
    Dimensions.shrink_to_fit();
}
