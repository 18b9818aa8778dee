// The two reading passes and the table of group-code handlers.

#include "dxf/DTempDxf.h"
#include "dxf/DxfLinetypes.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfPairReader.h"
#include "dxf/DxfSpline.h"

#include "drawing/Cp1250.h"
#include "drawing/GElement.h"
#include "drawing/MachineMemory.h"
#include "drawing/TextIO.h"
#include "model/BackgroundUnit.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <limits>

namespace {

constexpr const char* kMsgGraphics = "Błąd odczytu grafiki DXF";
constexpr const char* kMsgRead = "Błąd odczytu pliku .dxf!";
constexpr const char* kMsgCountBlocks = "Błąd przy zliczaniu bloków!";

// ---------------------------------------------------------------- words of group 0

enum : std::uint8_t { kWordBlock = 100, kWordEndBlk, kWordVertex };

struct WordInfo {
    std::uint8_t outside, inside;
};

// Exact, case-sensitive comparison with the whole value line.
WordInfo classifyWord(std::string_view w)
{
    switch (w.size()) {
    case 3:
        if (w == "RAY") return {dxRay, dxRay};
        if (w == "ARC") return {dxArc, dxArc};
        break;
    case 4:
        if (w == "LINE") return {dxLine, dxLine};
        if (w == "TEXT") return {dxText, dxText};
        break;
    case 5:
        if (w == "POINT") return {dxPoint, dxPoint};
        if (w == "XLINE") return {dxXLine, dxXLine};
        if (w == "SOLID") return {dxSolid, dxSolid};
        if (w == "MLINE") return {dxMLine, dxMLine};
        if (w == "MTEXT") return {dxMText, dxMText};
        if (w == "HATCH") return {dxHatch, dxHatch};
        if (w == "LAYER") return {dxLayer, dxIgnored};
        if (w == "BLOCK") return {kWordBlock, kWordBlock};
        if (w == "TRACE") return {dxSolid, dxSolid}; // four corners, like SOLID
        break;
    case 6:
        if (w == "LEADER") return {dxLeader, dxLeader};
        if (w == "SPLINE") return {dxSpline, dxSpline};
        if (w == "CIRCLE") return {dxCircle, dxCircle};
        if (w == "INSERT") return {dxInsert, dxInsert};
        if (w == "VERTEX") return {kWordVertex, kWordVertex};
        if (w == "ATTRIB") return {dxAttrib, dxAttrib};
        if (w == "ENDBLK") return {kWordEndBlk, kWordEndBlk};
        break;
    case 7:
        if (w == "ELLIPSE") return {dxEllipse, dxEllipse};
        break;
    case 8:
        if (w == "POLYLINE") return {dxPolyline, dxPolyline};
        if (w == "DIMSTYLE") return {dxDimStyle, dxIgnored};
        break;
    case 9:
        if (w == "DIMENSION") return {dxDimension, dxIgnored};
        break;
    case 10:
        if (w == "LWPOLYLINE") return {dxLWPolyline, dxLWPolyline};
        break;
    default:
        break;
    }
    return {dxIgnored, dxIgnored};
}

// ---------------------------------------------------------------- values and handlers

struct DxfValue {
    std::string_view text;
    double real = 0;
    std::int64_t integer = 0;
};

using Handler = void (*)(DxfReadContext&, const DxfValue&);

enum class ValueKind : std::uint8_t { Text, Real, Int };

// The group codes that reach a handler, with the kind of their value.
struct GroupInfo {
    int code;
    ValueKind kind;
    bool prescaled;       // 10, 12, 20, 22: multiplied by the unit before the handler
    bool vertexProtected; // a VERTEX must not overwrite its POLYLINE's field
};

constexpr GroupInfo kGroups[] = {
    {1, ValueKind::Text, false, false},   {2, ValueKind::Text, false, false},
    {3, ValueKind::Text, false, false},
    {5, ValueKind::Text, false, true},    {6, ValueKind::Text, false, true},
    {7, ValueKind::Text, false, false},   {8, ValueKind::Text, false, true},
    {10, ValueKind::Real, true, false},   {11, ValueKind::Real, false, false},
    {12, ValueKind::Real, true, false},   {13, ValueKind::Real, false, false},
    {20, ValueKind::Real, true, false},   {21, ValueKind::Real, false, false},
    {22, ValueKind::Real, true, false},   {23, ValueKind::Real, false, false},
    {30, ValueKind::Real, false, true},   {38, ValueKind::Real, false, false},
    {40, ValueKind::Real, false, false},  {41, ValueKind::Real, false, false},
    {42, ValueKind::Real, false, false},  {44, ValueKind::Real, false, false},
    {45, ValueKind::Real, false, false},  {48, ValueKind::Real, false, true},
    {50, ValueKind::Real, false, false},  {51, ValueKind::Real, false, false},
    {62, ValueKind::Int, false, true},    {67, ValueKind::Int, false, true},
    {70, ValueKind::Int, false, true},
    {71, ValueKind::Int, false, false},   {72, ValueKind::Int, false, false},
    {73, ValueKind::Int, false, false},   {74, ValueKind::Int, false, false},
    {75, ValueKind::Int, false, false},   {90, ValueKind::Int, false, false},
    {91, ValueKind::Int, false, false},
    {92, ValueKind::Int, false, false},   {97, ValueKind::Int, false, false},
    {210, ValueKind::Real, false, false}, {220, ValueKind::Real, false, false},
    {230, ValueKind::Real, false, false},
    {330, ValueKind::Text, false, false}, {370, ValueKind::Real, false, true},
};
constexpr int kGroupCount = int(sizeof(kGroups) / sizeof(kGroups[0]));
constexpr int kTypeCount = dxAttrib + 1; // every type code can own a handler

// The class whose handlers read kind K (an attribute is a text): RAY and
// LWPOLYLINE are read as the XLINE and POLYLINE they extend.
template <class T> struct ReadAs { using type = T; };
template <> struct ReadAs<DRay> { using type = DXLine; };
template <> struct ReadAs<DLWPolyline> { using type = DPolyline; };
template <int K> using ClassOf = typename ReadAs<DxfKindType<DxfStoredType(K)>>::type;

template <class T> T& obj(DxfReadContext& c) { return *static_cast<T*>(c.Current); }

double unit(const DxfReadContext& c) { return c.Params.BackgroundUnitFactor; }

// A number that reads but whose product overflows lies beyond the drawing,
// in no damaged file: it is held at the largest double (an element reaching
// that far is left out later, as one read at 1e300 is) and the read goes on.
double beyondHeld(double r)
{
    return std::isfinite(r) ? r : std::copysign(std::numeric_limits<double>::max(), r);
}

// Scaled value.
double scaled(const DxfReadContext& c, double v) { return beyondHeld(BackgroundToSheet(v, unit(c))); }

std::int32_t clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// Charges the budget for what the file makes the reader keep; false (the
// read ends) when it does not fit.
bool charge(DxfReadContext& c, std::size_t bytes)
{
    if (c.Budget.take(bytes))
        return true;
    c.Fatal = true;
    c.Error = DxfBudgetMessage(c.Budget.Limit);
    return false;
}

// Appends to a list that the file makes grow, within the budget. A full
// list doubles its room: the room it adds is charged as it is taken (the
// list holds it, used or not).
template <class V, class X> bool grow(DxfReadContext& c, V& list, X&& value)
{
    const std::size_t more = list.size() < list.capacity() ? 0 : std::max<std::size_t>(list.capacity(), 1);
    if (!charge(c, more * sizeof(typename V::value_type)))
        return false;
    list.push_back(std::forward<X>(value));
    return true;
}

// Field setters, one instantiation per class and field (F may be a field of
// the class's base).
template <class T, auto F> void hStr(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = c.text(v.text);
}
// A text that is shown keeps MaxTextBytes: cut in the file's bytes (a byte
// gives at least one character in every code page; one more shows where the
// last kept character ends), then between characters once decoded.
template <class T, DxfStr T::*F> void hShownText(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = Utf8Prefix(c.text(v.text.substr(0, MaxTextBytes + 1)));
}
template <class T, std::int32_t T::*F> void hI32(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = clamp32(v.integer);
}
// Group 62 of an entity or insert; 0 (by block) is told apart from an absent colour.
template <class T> void hColor(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).Color = v.integer == 0 ? DxfColorByBlock : clamp32(v.integer);
}
template <class T, std::int16_t T::*F> void hI16(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = std::int16_t(std::uint16_t(v.integer)); // low 16 bits
}
template <class T, std::uint8_t T::*F> void hU8(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = std::uint8_t(v.integer); // low 8 bits
}
template <class T, auto F> void hReal(DxfReadContext& c, const DxfValue& v) { obj<T>(c).*F = v.real; }
template <class T, double T::*F> void hRealU(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = scaled(c, v.real);
}
template <class T, double T::*F> void hReal10(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = beyondHeld(v.real * 10.0);
}
template <class T, auto F> void hWeight(DxfReadContext& c, const DxfValue& v)
{
    obj<T>(c).*F = v.real / c.Params.DxfWeightUnit;
}
// x or y of a point field; Scale: the handler multiplies by the unit.
template <class T, DPunkt T::*F, bool Y, bool Scale> void hXY(DxfReadContext& c, const DxfValue& v)
{
    const double r = Scale ? scaled(c, v.real) : v.real;
    if (Y)
        (obj<T>(c).*F).y = r;
    else
        (obj<T>(c).*F).x = r;
}
// Starts a new point of a list; Idx is the index that follows it.
template <class T, auto F, std::int32_t DxfReadContext::*Idx, bool Scale>
void hAppend(DxfReadContext& c, const DxfValue& v)
{
    auto& list = obj<T>(c).*F;
    using Point = typename std::remove_reference_t<decltype(list)>::value_type;
    if (!grow(c, list, Point{Scale ? scaled(c, v.real) : v.real, 0.0}))
        return;
    c.*Idx = std::int32_t(list.size()) - 1;
}
// y (or the bulge) of the current point of a list; dropped without one.
template <class T, auto F, std::int32_t DxfReadContext::*Idx, int Coord, bool Scale>
void hCurrent(DxfReadContext& c, const DxfValue& v)
{
    auto& list = obj<T>(c).*F;
    const std::int32_t i = c.*Idx;
    if (i < 0 || std::size_t(i) >= list.size())
        return;
    const double r = Scale ? scaled(c, v.real) : v.real;
    if constexpr (Coord == 1)
        list[std::size_t(i)].y = r;
    else
        list[std::size_t(i)].Bulge = r;
}
// A number appended to a list (spline knots and weights).
template <class T, std::vector<double> T::*F> void hList(DxfReadContext& c, const DxfValue& v)
{
    grow(c, obj<T>(c).*F, v.real);
}

// $EXTMIN / $EXTMAX: the current object is the DPunkt itself.
void hHeaderX(DxfReadContext& c, const DxfValue& v) { static_cast<DPunkt*>(c.Current)->x = v.real; }
void hHeaderY(DxfReadContext& c, const DxfValue& v) { static_cast<DPunkt*>(c.Current)->y = v.real; }
void hMeasurement(DxfReadContext& c, const DxfValue& v) { *static_cast<std::int32_t*>(c.Current) = clamp32(v.integer); }

std::string decodeCodePage(const DxfReadContext& c, std::string_view raw);

// MTEXT: group 3 chunks come before the final group 1, all in order.
// The whole text keeps MaxTextBytes, as a TEXT does. A "\U+XXXX" escape may
// lie across two chunks: the escapes are decoded in the whole text.
void hMTextPart(DxfReadContext& c, const DxfValue& v)
{
    auto& m = obj<DMText>(c);
    const std::size_t room = MaxTextBytes - std::min(m.Text.size(), MaxTextBytes);
    if (room == 0 || c.MTextCut)
        return;
    const std::string part = decodeCodePage(c, v.text.substr(0, room + 1));
    const std::string_view kept = Utf8Prefix(part, room);
    // Past a cut the text stays a prefix of the file's.
    c.MTextCut = kept.size() < part.size();
    if (charge(c, kept.size()))
        m.Text += kept;
}

// Group 67 = 1: the object belongs to paper space.
void hPaperSpace(DxfReadContext& c, const DxfValue& v)
{
    const std::uint8_t type = DxfStoredType(c.DxfEntityType);
    if (v.integer == 1 && !c.InBlock && type <= dxInsert)
        grow(c, c.PaperSpace, std::pair<std::uint8_t, std::int32_t>(type, c.DxfTypeCounters[type]));
}

// Extrusion direction (210, 220, 230) and elevation (30 or 38) of an object
// whose coordinates lie in a plane of its own.
template <int Axis> void hExtrusion(DxfReadContext& c, const DxfValue& v)
{
    (Axis == 0 ? c.Ocs.X : Axis == 1 ? c.Ocs.Y : c.Ocs.Z) = v.real;
}
void hElevation(DxfReadContext& c, const DxfValue& v) { c.Ocs.Elevation = scaled(c, v.real); }

// ATTRIB 70: bit 1, the attribute is not shown.
void hAttribFlags(DxfReadContext& c, const DxfValue& v) { obj<DText>(c).Hidden = (v.integer & 1) != 0; }

// LWPOLYLINE 90: its vertex count, so that the list is made once (each
// vertex needs two pairs that follow).
void hVertexCount(DxfReadContext& c, const DxfValue& v)
{
    auto& pts = obj<DPolyline>(c).Points;
    const std::int64_t n = std::clamp<std::int64_t>(v.integer, 0, std::int64_t(c.PairsLeft / 2));
    if (std::size_t(n) > pts.capacity() && charge(c, (std::size_t(n) - pts.size()) * sizeof(DPunkt)))
        pts.reserve(std::size_t(n));
}

// INSERT rows and columns.
void hInsertColumns(DxfReadContext& c, const DxfValue& v) { obj<DInsert>(c).Columns = clamp32(v.integer); }
void hInsertRows(DxfReadContext& c, const DxfValue& v) { obj<DInsert>(c).Rows = clamp32(v.integer); }

// MLINE 13/23: the miter direction of the current vertex, as read.
void hMiterX(DxfReadContext& c, const DxfValue& v)
{
    auto& m = obj<DMLine>(c);
    const std::int32_t i = c.DxfVertexIndex;
    if (i < 0 || std::size_t(i) >= m.Points.size())
        return;
    if (m.MiterDirections.size() < std::size_t(i) + 1) {
        if (!charge(c, (std::size_t(i) + 1 - m.MiterDirections.size()) * sizeof(DPunkt)))
            return;
        m.MiterDirections.resize(std::size_t(i) + 1);
    }
    m.MiterDirections[std::size_t(i)].x = v.real;
}
void hMiterY(DxfReadContext& c, const DxfValue& v)
{
    auto& m = obj<DMLine>(c);
    const std::int32_t i = c.DxfVertexIndex;
    if (i < 0 || std::size_t(i) >= m.MiterDirections.size())
        return;
    m.MiterDirections[std::size_t(i)].y = v.real;
}

// ---------------------------------------------------------------- hatch boundaries

// Where a hatch's pairs stand: before its paths, inside them, after them.
enum HatchPhase : int { kHatchHead = 0, kHatchPaths = 1, kHatchTail = 2 };

DGranica* currentPath(DxfReadContext& c, DHatch& h)
{
    const std::int32_t p = c.DxfPathIndex;
    return p >= 0 && std::size_t(p) < h.Paths.size() ? &h.Paths[std::size_t(p)] : nullptr;
}

// Appends an edge's points, the shared joint with the outline only once,
// and notes where the edge lies in the outline; the points are charged first.
void appendEdge(DxfReadContext& c, DGranica& path, std::vector<DPunkt>& pts, bool reverse,
                std::vector<HatchEdgeRun>& edges)
{
    if (!charge(c, pts.size() * sizeof(DPunkt)))
        return;
    if (reverse)
        std::reverse(pts.begin(), pts.end());
    std::size_t from = 0;
    if (!path.Outline.empty() && !pts.empty()) {
        const DPunkt& last = path.Outline.back();
        if (std::fabs(last.x - pts[0].x) < 1e-9 && std::fabs(last.y - pts[0].y) < 1e-9)
            from = 1;
    }
    const std::size_t begin = path.Outline.size() - from;
    path.Outline.insert(path.Outline.end(), pts.begin() + std::ptrdiff_t(from), pts.end());
    if (!pts.empty())
        edges.push_back(HatchEdgeRun{begin, path.Outline.size()});
}

// Angle of an ellipse edge (degrees) as the ellipse's parameter (radians).
double ellipseParam(double ratio, double deg)
{
    const double a = deg * std::numbers::pi / 180.0;
    return ratio != 0 ? std::atan2(std::sin(a) / ratio, std::cos(a)) : a;
}

void finishHatchEdge(DxfReadContext& c, DGranica& path)
{
    auto& st = c.Hatch;
    const double* e = st.Edge;
    std::vector<DPunkt> pts;
    switch (st.EdgeType) {
    case 1:
        pts = {DPunkt{e[0], e[1]}, DPunkt{e[2], e[3]}};
        appendEdge(c, path, pts, false, st.Edges);
        break;
    case 2: {
        // Clockwise edges keep their angles as 360 less the angle.
        const bool ccw = e[6] != 0;
        const double s = ccw ? e[4] : 360.0 - e[5], en = ccw ? e[5] : 360.0 - e[4];
        AppendArc(DPunkt{e[0], e[1]}, e[7], s, en, pts);
        appendEdge(c, path, pts, !ccw, st.Edges);
        break;
    }
    case 3: {
        const bool ccw = e[6] != 0;
        const double ratio = e[7];
        const double s = ccw ? e[4] : 360.0 - e[5], en = ccw ? e[5] : 360.0 - e[4];
        double t0 = ellipseParam(ratio, s), t1 = ellipseParam(ratio, en);
        if (std::fabs(en - s) >= 360.0 - 1e-9)
            t1 = t0 + 2 * std::numbers::pi;
        AppendEllipseArc(DPunkt{e[0], e[1]}, DPunkt{e[2], e[3]}, ratio, t0, t1, pts);
        appendEdge(c, path, pts, !ccw, st.Edges);
        break;
    }
    case 4:
        // A spline's points (DxfSplineDensity for each of its own) are made
        // only when they fit the budget.
        if (const std::size_t bytes =
                SplinePointsBound(std::max(st.Spline.ControlPoints.size(), st.Spline.FitPoints.size())) * sizeof(DPunkt);
            !c.Budget.fits(bytes)) {
            charge(c, bytes);
            break;
        }
        pts.reserve(SplinePointsBound(std::max(st.Spline.ControlPoints.size(), st.Spline.FitPoints.size())));
        if (!st.Spline.ControlPoints.empty()) {
            AppendControlSpline(st.Spline.ControlPoints, st.Spline.Degree, st.Spline.Knots, st.Spline.Weights, pts);
        } else {
            // Through the fit points it holds: its own count (group 97) is
            // not told apart from the path's count of sources that follows.
            st.Spline.FitPointCount = std::int32_t(st.Spline.FitPoints.size());
            if (!c.Budget.scratch(DxfBudget::CurveWork, SplineWorkBytes(st.Spline))) {
                c.Fatal = true;
                c.Error = DxfBudgetMessage(c.Budget.Limit);
                break;
            }
            AppendFitSpline(st.Spline, pts);
        }
        appendEdge(c, path, pts, false, st.Edges);
        break;
    default:
        break;
    }
    st.EdgeType = 0;
    std::fill(std::begin(st.Edge), std::end(st.Edge), 0.0);
    st.Spline = DSpline{};
}

void finishHatchPath(DxfReadContext& c, DHatch& h)
{
    DGranica* path = currentPath(c, h);
    if (!path) {
        c.Hatch.Vertices.clear();
        c.Hatch.Edges.clear();
        return;
    }
    if (c.Hatch.PolylinePath) {
        const std::vector<DVertex>& v = c.Hatch.Vertices;
        // The room charged is the room taken: no doubling past it.
        const std::size_t bound = BulgedOutlineBound(v.data(), v.size(), c.Hatch.Closed);
        if (charge(c, bound * sizeof(DPunkt))) {
            path->Outline.reserve(path->Outline.size() + bound);
            AppendBulgedOutline(v.data(), v.size(), c.Hatch.Closed, path->Outline);
        }
    } else {
        finishHatchEdge(c, *path);
        // Edges stored out of order or reversed (as some programs write
        // them), and the loops of the path.
        path->LoopStarts = ChainHatchEdges(path->Outline, c.Hatch.Edges, DxfHatchJoinTolerance, &c.HatchChainWorkLeft);
        charge(c, path->LoopStarts.size() * sizeof(std::size_t));
    }
    c.Hatch.Edges.clear();
    c.Hatch.Vertices.clear();
    c.Hatch.PolylinePath = false;
    path->SourceCount = std::int32_t(path->SourceHandles.size());
}

// The pairs of a hatch's boundary; false for the pairs the table handles.
bool hatchPair(DxfReadContext& c, int code, const DxfValue& v)
{
    auto& h = obj<DHatch>(c);
    auto& st = c.Hatch;
    if (st.Phase == kHatchHead) {
        if (code == 71) {
            h.Associative = std::uint8_t(v.integer);
            return true;
        }
        if (code == 70) {
            h.SolidFill = std::uint8_t(v.integer & 1);
            return true;
        }
        switch (code) {
        case 30: c.Ocs.Elevation = scaled(c, v.real); return true;
        case 210: c.Ocs.X = v.real; return true;
        case 220: c.Ocs.Y = v.real; return true;
        case 230: c.Ocs.Z = v.real; return true;
        default: break;
        }
        if (code == 91) {
            // Every path needs at least one pair after this one.
            st.PathsAnnounced = std::clamp<std::int64_t>(v.integer, 0, std::int64_t(c.PairsLeft));
            h.PathCount = clamp32(v.integer);
            st.Phase = kHatchPaths;
            c.DxfPathIndex = -1;
            return true;
        }
        return code == 10 || code == 20; // the elevation point
    }
    if (st.Phase == kHatchTail) {
        // The directions of the pattern lines; seed points and the rest pass.
        if (code == 53 && h.PatternAngles.size() < DxfMaxHatchPatternLines)
            grow(c, h.PatternAngles, v.real);
        return code != 75 && code != 330;
    }
    switch (code) {
    case 75: case 76: case 98: // the paths are over
        finishHatchPath(c, h);
        st.Phase = kHatchTail;
        return code != 75;
    case 92:
        finishHatchPath(c, h);
        if (h.Paths.size() < std::size_t(st.PathsAnnounced) && grow(c, h.Paths, DGranica{})) {
            c.DxfPathIndex = std::int32_t(h.Paths.size()) - 1;
            st.PolylinePath = (v.integer & 2) != 0;
            st.Closed = st.PolylinePath; // until its flag says otherwise
            st.SourcesAnnounced = 0;
        } else {
            c.DxfPathIndex = std::int32_t(h.Paths.size()); // past the paths: ignored
        }
        return true;
    case 97:
        st.SourcesAnnounced = std::clamp<std::int64_t>(v.integer, 0, std::int64_t(c.PairsLeft));
        if (DGranica* path = currentPath(c, h))
            path->SourceHandles.clear();
        return true;
    case 330:
        if (DGranica* path = currentPath(c, h))
            if (path->SourceHandles.size() < std::size_t(st.SourcesAnnounced)
                && path->SourceHandles.size() < DxfMaxHatchPathSources)
                grow(c, path->SourceHandles, c.text(v.text));
        return true;
    default:
        break;
    }
    DGranica* path = currentPath(c, h);
    if (!path)
        return true;
    if (st.PolylinePath) {
        switch (code) {
        case 73: st.Closed = v.integer != 0; break;
        case 10: grow(c, st.Vertices, DVertex{v.real, 0}); break;
        case 20: if (!st.Vertices.empty()) st.Vertices.back().y = v.real; break;
        case 42: if (!st.Vertices.empty()) st.Vertices.back().Bulge = v.real; break;
        default: break;
        }
        return true;
    }
    if (code == 72) {
        finishHatchEdge(c, *path);
        st.EdgeType = int(v.integer);
        return true;
    }
    double* e = st.Edge;
    DSpline& sp = st.Spline;
    switch (st.EdgeType) {
    case 1:
    case 2:
    case 3:
        switch (code) {
        case 10: e[0] = v.real; break;
        case 20: e[1] = v.real; break;
        case 11: e[2] = scaled(c, v.real); break;
        case 21: e[3] = scaled(c, v.real); break;
        case 40: e[7] = st.EdgeType == 2 ? scaled(c, v.real) : v.real; break;
        case 50: e[4] = v.real; break;
        case 51: e[5] = v.real; break;
        case 73: e[6] = double(v.integer); break;
        default: break;
        }
        break;
    case 4:
        switch (code) {
        case 94: sp.Degree = clamp32(v.integer); break;
        case 40: grow(c, sp.Knots, v.real); break;
        case 42: grow(c, sp.Weights, v.real); break;
        case 10: grow(c, sp.ControlPoints, DPunkt{v.real, 0}); break;
        case 20: if (!sp.ControlPoints.empty()) sp.ControlPoints.back().y = v.real; break;
        case 11: grow(c, sp.FitPoints, DPunkt{scaled(c, v.real), 0}); break;
        case 21: if (!sp.FitPoints.empty()) sp.FitPoints.back().y = scaled(c, v.real); break;
        default: break;
        }
        break;
    default:
        break;
    }
    return true;
}

// ---------------------------------------------------------------- the table

struct HandlerTable {
    Handler h[2][kGroupCount][kTypeCount] = {};
    std::int8_t slot[400];

    HandlerTable();
    void add(int code, int type, Handler fn, bool outside = true, bool inside = true)
    {
        const int s = slot[code];
        if (outside)
            h[0][s][type] = fn;
        if (inside)
            h[1][s][type] = fn;
    }
    template <int K> void addEntity();
};

template <int K> void HandlerTable::addEntity()
{
    using T = ClassOf<K>;
    add(5, K, &hStr<T, &T::Handle>);
    add(8, K, &hStr<T, &T::Layer>);
    add(62, K, &hColor<T>);
    if constexpr (std::is_base_of_v<DLinedEntity, T>) {
        add(6, K, &hStr<T, &T::LineType>);
        add(48, K, &hReal<T, &T::LineTypeScale>);
        add(370, K, &hWeight<T, &T::LineWeight>);
    }
}

using C = DxfReadContext;

HandlerTable::HandlerTable()
{
    std::fill(std::begin(slot), std::end(slot), std::int8_t(-1));
    for (int i = 0; i < kGroupCount; ++i)
        slot[kGroups[i].code] = std::int8_t(i);

    forEachKind([&](auto k) { addEntity<k>(); });
    addEntity<dxAttrib>();

    constexpr bool Out = true, In = true, No = false;

    // Texts and names.
    add(1, dxText, &hShownText<DText, &DText::Text>);
    add(1, dxMText, &hMTextPart);
    add(3, dxMText, &hMTextPart);
    add(3, dxLeader, &hStr<DLeader, &DLeader::DimStyle>);
    add(1, dxDimension, &hShownText<DDimension, &DDimension::Text>, Out, No);
    add(2, dxHatch, &hStr<DHatch, &DHatch::PatternName>);
    add(2, dxDimension, &hStr<DDimension, &DDimension::BlockName>, Out, No);
    add(2, dxInsert, &hStr<DInsert, &DInsert::BlockName>);
    add(2, dxDimStyle, &hStr<DDimStyle, &DDimStyle::Name>, Out, No);
    add(2, dxLayer, &hStr<DLayer, &DLayer::Name>, Out, No);
    add(6, dxLayer, &hStr<DLayer, &DLayer::LineType>, Out, No);
    add(2, dxBlock, &hStr<DBlock, &DBlock::Name>, No, In);
    add(7, dxText, &hStr<DText, &DText::Style>);
    add(7, dxMText, &hStr<DMText, &DMText::Style>);
    add(8, dxDimension, &hStr<DDimension, &DDimension::Layer>, Out, No);
    add(8, dxInsert, &hStr<DInsert, &DInsert::Layer>);
    add(8, dxBlock, &hStr<DBlock, &DBlock::Layer>, No, In);
    add(62, dxDimension, &hI32<DDimension, &DDimension::Color>, Out, No);
    add(62, dxInsert, &hColor<DInsert>);
    for (int k = dxPoint; k <= dxInsert; ++k)
        add(67, k, &hPaperSpace, Out, No);
    add(67, dxAttrib, &hPaperSpace, Out, No);
    add(62, dxLayer, &hI32<DLayer, &DLayer::Color>, Out, No);
    add(62, dxBlock, &hI32<DBlock, &DBlock::Color>, No, In);

    // Group 10/20 (already scaled).
    add(10, dxPoint, &hXY<DPoint, &DPoint::Position, false, false>);
    add(20, dxPoint, &hXY<DPoint, &DPoint::Position, true, false>);
    add(10, dxLine, &hXY<DLine, &DLine::Start, false, false>);
    add(20, dxLine, &hXY<DLine, &DLine::Start, true, false>);
    for (int k : {int(dxXLine), int(dxRay)}) {
        add(10, k, &hXY<DXLine, &DXLine::BasePoint, false, false>);
        add(20, k, &hXY<DXLine, &DXLine::BasePoint, true, false>);
        add(11, k, &hXY<DXLine, &DXLine::Direction, false, false>);
        add(21, k, &hXY<DXLine, &DXLine::Direction, true, false>);
    }
    add(10, dxArc, &hXY<DArc, &DArc::Centre, false, false>);
    add(20, dxArc, &hXY<DArc, &DArc::Centre, true, false>);
    add(10, dxCircle, &hXY<DCircle, &DCircle::Centre, false, false>);
    add(20, dxCircle, &hXY<DCircle, &DCircle::Centre, true, false>);
    add(10, dxEllipse, &hXY<DEllipse, &DEllipse::Centre, false, false>);
    add(20, dxEllipse, &hXY<DEllipse, &DEllipse::Centre, true, false>);
    add(10, dxText, &hXY<DText, &DText::Position, false, false>);
    add(20, dxText, &hXY<DText, &DText::Position, true, false>);
    add(10, dxMText, &hXY<DMText, &DMText::Position, false, false>);
    add(20, dxMText, &hXY<DMText, &DMText::Position, true, false>);
    add(10, dxInsert, &hXY<DInsert, &DInsert::Position, false, false>);
    add(20, dxInsert, &hXY<DInsert, &DInsert::Position, true, false>);
    add(10, dxBlock, &hXY<DBlock, &DBlock::BasePoint, false, false>, No, In);
    add(20, dxBlock, &hXY<DBlock, &DBlock::BasePoint, true, false>, No, In);
    for (int k : {int(dxExtMin), int(dxExtMax)}) {
        add(10, k, &hHeaderX);
        add(20, k, &hHeaderY);
    }
    add(70, dxMeasurement, &hMeasurement, Out, No);

    // Point lists.
    add(10, dxPolyline, &hAppend<DPolyline, &DPolyline::Points, &C::DxfVertexIndex, false>);
    add(20, dxPolyline, &hCurrent<DPolyline, &DPolyline::Points, &C::DxfVertexIndex, 1, false>);
    add(42, dxPolyline, &hCurrent<DPolyline, &DPolyline::Points, &C::DxfVertexIndex, 2, false>);
    add(10, dxLWPolyline, &hAppend<DPolyline, &DPolyline::Points, &C::DxfVertexIndex, false>);
    add(20, dxLWPolyline, &hCurrent<DPolyline, &DPolyline::Points, &C::DxfVertexIndex, 1, false>);
    add(42, dxLWPolyline, &hCurrent<DPolyline, &DPolyline::Points, &C::DxfVertexIndex, 2, false>);
    add(70, dxPolyline, &hU8<DPolyline, &DPolyline::Flags>);
    add(70, dxLWPolyline, &hU8<DPolyline, &DPolyline::Flags>);
    add(90, dxLWPolyline, &hVertexCount);
    add(10, dxLeader, &hAppend<DLeader, &DLeader::Points, &C::DxfVertexIndex, false>);
    add(20, dxLeader, &hCurrent<DLeader, &DLeader::Points, &C::DxfVertexIndex, 1, false>);
    add(71, dxLeader, &hU8<DLeader, &DLeader::ArrowHead>);
    add(10, dxSolid, &hAppend<DSolid, &DSolid::Points, &C::DxfVertexIndex, false>);
    add(20, dxSolid, &hCurrent<DSolid, &DSolid::Points, &C::DxfVertexIndex, 1, false>);
    add(11, dxSolid, &hAppend<DSolid, &DSolid::Points, &C::DxfVertexIndex, true>);
    add(21, dxSolid, &hCurrent<DSolid, &DSolid::Points, &C::DxfVertexIndex, 1, true>);
    add(12, dxSolid, &hAppend<DSolid, &DSolid::Points, &C::DxfVertexIndex, false>);
    add(22, dxSolid, &hCurrent<DSolid, &DSolid::Points, &C::DxfVertexIndex, 1, false>);
    add(13, dxSolid, &hAppend<DSolid, &DSolid::Points, &C::DxfVertexIndex, true>);
    add(23, dxSolid, &hCurrent<DSolid, &DSolid::Points, &C::DxfVertexIndex, 1, true>);
    add(70, dxSolid, &hU8<DSolid, &DSolid::Flags>);
    add(11, dxMLine, &hAppend<DMLine, &DMLine::Points, &C::DxfVertexIndex, true>);
    add(21, dxMLine, &hCurrent<DMLine, &DMLine::Points, &C::DxfVertexIndex, 1, true>);
    add(13, dxMLine, &hMiterX);
    add(23, dxMLine, &hMiterY);
    add(40, dxMLine, &hRealU<DMLine, &DMLine::Scale>);
    add(10, dxSpline, &hAppend<DSpline, &DSpline::ControlPoints, &C::DxfVertexIndex, false>);
    add(20, dxSpline, &hCurrent<DSpline, &DSpline::ControlPoints, &C::DxfVertexIndex, 1, false>);
    add(11, dxSpline, &hAppend<DSpline, &DSpline::FitPoints, &C::DxfFitPointIndex, true>);
    add(21, dxSpline, &hCurrent<DSpline, &DSpline::FitPoints, &C::DxfFitPointIndex, 1, true>);
    add(70, dxSpline, &hU8<DSpline, &DSpline::Flags>);
    add(74, dxSpline, &hI32<DSpline, &DSpline::FitPointCount>);
    add(71, dxSpline, &hI32<DSpline, &DSpline::Degree>);
    add(40, dxSpline, &hList<DSpline, &DSpline::Knots>);
    add(41, dxSpline, &hList<DSpline, &DSpline::Weights>);
    for (int g : {10, 11, 13})
        add(g, dxDimension, g == 10 ? &hAppend<DDimension, &DDimension::Points, &C::DxfVertexIndex, false>
                                    : &hAppend<DDimension, &DDimension::Points, &C::DxfVertexIndex, true>,
            Out, No);
    add(20, dxDimension, &hCurrent<DDimension, &DDimension::Points, &C::DxfVertexIndex, 1, false>, Out, No);
    add(21, dxDimension, &hCurrent<DDimension, &DDimension::Points, &C::DxfVertexIndex, 1, true>, Out, No);
    add(23, dxDimension, &hCurrent<DDimension, &DDimension::Points, &C::DxfVertexIndex, 1, true>, Out, No);

    // Other geometry.
    add(11, dxLine, &hXY<DLine, &DLine::End, false, true>);
    add(21, dxLine, &hXY<DLine, &DLine::End, true, true>);
    add(11, dxEllipse, &hXY<DEllipse, &DEllipse::MajorAxis, false, true>);
    add(21, dxEllipse, &hXY<DEllipse, &DEllipse::MajorAxis, true, true>);
    add(11, dxText, &hXY<DText, &DText::AlignPoint, false, true>);
    add(21, dxText, &hXY<DText, &DText::AlignPoint, true, true>);
    add(11, dxMText, &hXY<DMText, &DMText::Direction, false, false>);
    add(21, dxMText, &hXY<DMText, &DMText::Direction, true, false>);
    add(40, dxArc, &hRealU<DArc, &DArc::Radius>);
    add(40, dxCircle, &hRealU<DCircle, &DCircle::Radius>);
    add(40, dxEllipse, &hReal<DEllipse, &DEllipse::AxisRatio>);
    add(40, dxText, &hRealU<DText, &DText::Height>);
    add(40, dxMText, &hRealU<DMText, &DMText::Height>);
    add(41, dxEllipse, &hReal<DEllipse, &DEllipse::StartParam>);
    add(41, dxMText, &hRealU<DMText, &DMText::RectWidth>);
    add(44, dxMText, &hReal<DMText, &DMText::LineSpacing>);
    add(41, dxInsert, &hReal<DInsert, &DInsert::ScaleX>);
    add(44, dxInsert, &hRealU<DInsert, &DInsert::ColumnSpacing>);
    add(45, dxInsert, &hRealU<DInsert, &DInsert::RowSpacing>);
    add(70, dxInsert, &hInsertColumns);
    add(71, dxInsert, &hInsertRows);
    add(41, dxDimStyle, &hRealU<DDimStyle, &DDimStyle::ArrowSize>, Out, No);
    add(40, dxDimStyle, &hReal<DDimStyle, &DDimStyle::Scale>, Out, No);
    add(42, dxEllipse, &hReal<DEllipse, &DEllipse::EndParam>);
    add(42, dxInsert, &hReal<DInsert, &DInsert::ScaleY>);
    add(50, dxArc, &hReal<DArc, &DArc::StartAngle>);
    add(50, dxText, &hReal10<DText, &DText::Rotation>);
    add(50, dxMText, &hReal10<DMText, &DMText::Rotation>);
    add(50, dxInsert, &hReal<DInsert, &DInsert::Rotation>);
    add(51, dxArc, &hReal<DArc, &DArc::EndAngle>);
    add(51, dxText, &hReal<DText, &DText::Oblique>, Out, No);
    add(71, dxMText, &hU8<DMText, &DMText::Attachment>);
    add(72, dxText, &hI16<DText, &DText::HorizontalAlign>);
    add(73, dxText, &hI16<DText, &DText::VerticalAlign>);

    // Block attributes: a text's groups (their oblique angle in blocks too),
    // but the vertical alignment is 74 (73 is the field length) and 70 holds
    // the invisible flag.
    for (int g : {1, 7, 10, 20, 11, 21, 40, 50, 72})
        add(g, dxAttrib, h[0][slot[g]][dxText]);
    add(51, dxAttrib, &hReal<DText, &DText::Oblique>);
    add(70, dxAttrib, &hAttribFlags);
    add(74, dxAttrib, &hI16<DText, &DText::VerticalAlign>);

    // Objects in planes of their own (a HATCH's are read by hatchPair).
    auto planar = [&](int k) {
        add(210, k, &hExtrusion<0>);
        add(220, k, &hExtrusion<1>);
        add(230, k, &hExtrusion<2>);
        if (k == dxLWPolyline)
            add(38, k, &hElevation);
        else if (k != dxEllipse && k != dxMText)
            add(30, k, &hElevation);
    };
    forEachKind<DxfPlanarKinds & ~DxfKinds({dxHatch})>(planar);
    planar(dxAttrib);
    planar(dxInsert);

    // Hatch boundaries are read by hatchPair.
    add(75, dxHatch, &hU8<DHatch, &DHatch::Style>);
}

const HandlerTable& handlers()
{
    static const HandlerTable table;
    return table;
}

// ---------------------------------------------------------------- current objects

// Entity i of a kind as its handlers see it (null when there is none).
void* entityAt(DEntities& e, int type, std::int32_t i)
{
    void* at = nullptr;
    withKind(type, [&](auto k) {
        auto& v = e.of<k>();
        if (i >= 0 && std::size_t(i) < v.size())
            at = static_cast<ClassOf<k>*>(&v[std::size_t(i)]);
    });
    return at;
}

// A face record of a polyface mesh gives no point of the outline: its
// point goes, its vertex numbers make a face.
void finishVertex(DxfReadContext& c)
{
    auto& pl = obj<DPolyline>(c);
    const std::int64_t f = c.Vertex.Flags;
    if (!(pl.Flags & 64) || !(f & 128) || (f & 64))
        return;
    if (pl.Points.size() > c.Vertex.PointsBefore)
        pl.Points.resize(c.Vertex.PointsBefore);
    grow(c, pl.Faces, c.Vertex.Face);
}

// An object read in a plane of its own is marked to be brought into the
// drawing's plane (an insert keeps its plane); 3D polylines and meshes are
// not planar objects.
void finishPlane(DxfReadContext& c)
{
    const auto& o = c.Ocs;
    if (o.X == 0 && o.Y == 0 && o.Z == 1 && o.Elevation == 0)
        return;
    const std::uint8_t type = DxfStoredType(c.DxfEntityType);
    if (type != dxInsert && !DxfHasKind(DxfPlanarKinds, type))
        return;
    if (type == dxPolyline && (obj<DPolyline>(c).Flags & (8 | 16 | 64)))
        return;
    const DxfPlane plane = DxfPlane::OfExtrusion(o.X, o.Y, o.Z, o.Elevation);
    if (plane.identity())
        return;
    if (type == dxInsert) {
        obj<DInsert>(c).Plane = plane;
        return;
    }
    DxfPlaneMark m;
    m.Type = type;
    m.Plane = plane;
    if (c.InBlock) {
        if (c.DxfBlockIndex < 0 || std::size_t(c.DxfBlockIndex) >= c.DxfBlockCounters.size())
            return;
        m.Block = c.DxfBlockIndex;
        m.Index = c.DxfBlockCounters[std::size_t(c.DxfBlockIndex)][type];
    } else {
        m.Index = c.DxfTypeCounters[type];
    }
    grow(c, c.Planes, m);
}

// What the pairs of an object leave to be checked when the object ends.
void finishObject(DxfReadContext& c)
{
    if (!c.Current)
        return;
    if (!c.InVertex)
        finishPlane(c);
    if (c.InVertex) {
        finishVertex(c);
    } else if (c.DxfEntityType == dxHatch) {
        auto& h = obj<DHatch>(c);
        if (c.Hatch.Phase == kHatchPaths)
            finishHatchPath(c, h);
        // Paths are made as they begin: announced ones never begun are not there.
        if (!h.Paths.empty() || h.PathCount > 0)
            h.PathCount = std::int32_t(h.Paths.size());
        c.Hatch = DxfReadContext::HatchState{};
    } else if (c.DxfEntityType == dxSpline) {
        auto& s = obj<DSpline>(c);
        s.FitPointCount = std::clamp<std::int32_t>(s.FitPointCount, 0, std::int32_t(s.FitPoints.size()));
    } else if (c.DxfEntityType == dxMText) {
        // The text read whole gives back the room its growth left, which a
        // drawing of many long texts would otherwise hold twice over.
        auto& m = obj<DMText>(c);
        if (m.Text.capacity() - m.Text.size() > m.Text.size() / 8)
            m.Text.shrink_to_fit();
        c.MTextCut = false;
    }
}

// ---------------------------------------------------------------- code pages

struct HeaderInfo {
    std::string version;  // $ACADVER
    std::string codePage; // $DWGCODEPAGE
};

HeaderInfo scanHeader(std::string_view data)
{
    HeaderInfo info;
    DxfPairReader r(data);
    DxfPair p;
    std::string_view pendingVar;
    for (int n = 0; n < DxfHeaderScanPairs && r.next(p) == DxfPairReader::Pair; ++n) {
        if (p.Code == 0 && DxfTrim(p.Value) == "ENDSEC")
            break;
        if (p.Code == 9) {
            pendingVar = DxfTrim(p.Value);
            continue;
        }
        if (pendingVar == "$ACADVER" && p.Code == 1)
            info.version = std::string(DxfTrim(p.Value));
        else if (pendingVar == "$DWGCODEPAGE" && p.Code == 3)
            info.codePage = std::string(DxfTrim(p.Value));
        pendingVar = {};
    }
    return info;
}

bool isAscii(std::string_view s)
{
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

// AC1021 (2007) and later files are UTF-8; older ones follow $DWGCODEPAGE,
// code page 1250 when it is absent or unknown.
void DetectDxfCodec(std::string_view data, DxfCodec& codec, QString& name)
{
    const HeaderInfo h = scanHeader(data);
    codec = DxfCodec::Cp1250;
    name.clear();
    if (h.version.size() >= 6 && h.version.compare(0, 2, "AC") == 0) {
        int v = 0;
        bool digits = true;
        for (std::size_t i = 2; i < 6; ++i) {
            if (h.version[i] < '0' || h.version[i] > '9')
                digits = false;
            v = v * 10 + (h.version[i] - '0');
        }
        if (digits && v >= 1021) {
            codec = DxfCodec::Utf8;
            return;
        }
    }
    QString cp = QString::fromLatin1(h.codePage.c_str()).toUpper();
    if (cp.isEmpty() || cp == QLatin1String("ANSI_1250"))
        return;
    if (cp.startsWith(QLatin1String("ANSI_"))) {
        const QString win = QLatin1String("windows-") + cp.mid(5);
        QStringDecoder probe(win.toLatin1().constData());
        if (probe.isValid()) {
            codec = DxfCodec::Other;
            name = win;
            return;
        }
        if (cp == QLatin1String("ANSI_1252"))
            codec = DxfCodec::Latin1;
    }
}

} // namespace

DxfReadContext::DxfReadContext(std::string_view data, const DxfReadParams& params, DTempDxf* buffer)
    : Data(DxfSkipBom(data)), Params(params),
      Budget(params.BudgetBytes ? params.BudgetBytes : DxfImportBudget(data.size())), Buffer(buffer)
{
    DetectDxfCodec(Data, Codec, CodecName);
}

DxfStr DxfReadContext::text(std::string_view raw)
{
    // Plain ASCII without escapes, the usual case, is the file's own bytes.
    bool plain = true;
    for (char ch : raw)
        if (static_cast<unsigned char>(ch) >= 0x80 || ch == '\\') {
            plain = false;
            break;
        }
    if (plain || !Buffer)
        return raw;
    std::string decoded = decode(raw);
    if (!Budget.take(decoded.size() + sizeof(std::string))) {
        Fatal = true;
        Error = DxfBudgetMessage(Budget.Limit);
        return {};
    }
    return Buffer->keep(std::move(decoded));
}

DxfStr DTempDxf::keep(std::string text)
{
    Strings.push_back(std::move(text));
    return Strings.back();
}

std::size_t DxfImportBudget(std::size_t fileBytes) { return DxfImportBudgetFor(fileBytes, MachineMemoryShare()); }

QString DxfBudgetMessage(std::size_t limitBytes)
{
    return QString::fromUtf8("Rysunek DXF jest zbyt duży: jego import zająłby więcej niż %1 MB pamięci.")
        .arg(qulonglong((limitBytes + (std::size_t(1) << 20) - 1) >> 20));
}

std::string DxfReadContext::decode(std::string_view raw) const
{
    std::string out = decodeCodePage(*this, raw);
    DecodeDxfUnicodeEscapesIn(out);
    return out;
}

void DecodeDxfUnicodeEscapesIn(std::string& text)
{
    if (text.find("\\U+") != std::string::npos || text.find("\\u+") != std::string::npos)
        text = DecodeDxfUnicodeEscapes(text);
}

namespace {

// A value line in UTF-8 by the file's code page; "\U+XXXX" escapes stay.
std::string decodeCodePage(const DxfReadContext& c, std::string_view raw)
{
    const DxfCodec Codec = c.Codec;
    std::string out;
    if (Codec == DxfCodec::Utf8 || isAscii(raw)) {
        out.assign(raw);
    } else {
        QString s;
        switch (Codec) {
        case DxfCodec::Cp1250: s = FromCp1250(raw); break;
        case DxfCodec::Latin1: s = QString::fromLatin1(raw.data(), qsizetype(raw.size())); break;
        default: {
            QStringDecoder dec(c.CodecName.toLatin1().constData());
            s = dec.isValid() ? QString(dec(QByteArrayView(raw.data(), qsizetype(raw.size())))) : FromCp1250(raw);
            break;
        }
        }
        const QByteArray u = s.toUtf8();
        out.assign(u.constData(), std::size_t(u.size()));
    }
    return out;
}

} // namespace

std::string DecodeDxfUnicodeEscapes(std::string_view text)
{
    auto hex = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 6 < text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u')
            && text[i + 2] == '+') {
            char32_t cp = 0;
            bool ok = true;
            for (std::size_t k = 3; k < 7; ++k) {
                const int d = hex(text[i + k]);
                if (d < 0) {
                    ok = false;
                    break;
                }
                cp = cp * 16 + char32_t(d);
            }
            if (ok && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0) {
                const QByteArray u = QString::fromUcs4(&cp, 1).toUtf8();
                out.append(u.constData(), std::size_t(u.size()));
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// ---------------------------------------------------------------- counting pass

bool DTempDxf::ZliczObiekty(DxfReadContext& c)
{
    c.DxfTypeCounters.fill(0);
    c.DxfBlockCounters.clear();
    c.DxfBlockWordCount = 0;
    c.DxfBlockIndex = -1;
    c.InBlock = false;

    std::size_t pairs = 0;
    DxfPairReader r(c.Data);
    DxfPair p;
    DxfPairReader::Status st;
    bool sectionWord = false;
    while ((st = r.next(p)) == DxfPairReader::Pair) {
        ++pairs;
        if (p.Code != 0) {
            if (sectionWord && p.Code == 2 && DxfTrim(p.Value) == "ENTITIES")
                c.SawEntitiesSection = true;
            sectionWord = false;
            continue;
        }
        sectionWord = p.Value == "SECTION";
        const WordInfo w = classifyWord(p.Value);
        if (w.outside == kWordBlock) {
            // The counters grow with the file: charged as they grow (twice
            // over, for the list's spare room).
            if (!c.Budget.take(2 * sizeof(c.DxfBlockCounters[0]))) {
                c.Fatal = true;
                c.Error = DxfBudgetMessage(c.Budget.Limit);
                return false;
            }
            c.InBlock = true;
            ++c.DxfBlockIndex;
            c.DxfBlockCounters.push_back({});
        } else if (w.outside == kWordEndBlk) {
            c.InBlock = false;
        } else if (c.InBlock) {
            const std::uint8_t type = DxfStoredType(w.inside);
            if (DxfIsKind(type) || type == dxInsert)
                ++c.DxfBlockCounters[std::size_t(c.DxfBlockIndex)][type];
        } else if (DxfStoredType(w.outside) <= dxLayer) {
            ++c.DxfTypeCounters[DxfStoredType(w.outside)];
        }
    }
    if (st == DxfPairReader::Malformed) {
        c.Fatal = true;
        c.Error = QString::fromUtf8(kMsgGraphics);
        return false;
    }
    c.DxfBlockWordCount = std::int32_t(c.DxfBlockCounters.size());
    c.PairsLeft = pairs;

    // Budget: the objects about to be made, before anything is made.
    static constexpr auto entityBytes = [] {
        std::array<std::size_t, dxInsert + 1> b{};
        forEachKind([&](auto k) { b[k] = sizeof(DxfKindType<k>); });
        b[dxDimension] = sizeof(DDimension);
        b[dxInsert] = sizeof(DInsert);
        return b;
    }();
    std::size_t bytes = c.DxfBlockCounters.size() * sizeof(DBlock)
                        + std::size_t(c.DxfTypeCounters[dxLayer]) * sizeof(DLayer);
    for (int k = 0; k <= dxInsert; ++k)
        bytes += std::size_t(c.DxfTypeCounters[std::size_t(k)]) * entityBytes[k];
    for (const auto& b : c.DxfBlockCounters)
        for (int k = 0; k <= dxInsert; ++k)
            bytes += std::size_t(b[std::size_t(k)]) * entityBytes[k];
    // Each entity outside the blocks becomes at least one element, painted
    // once: a drawing whose elements cannot fit is refused before its
    // entities are made (they are charged when they are made).
    std::size_t elements = 0;
    for (int k = 0; k < DxfKindCount; ++k)
        elements += std::size_t(c.DxfTypeCounters[std::size_t(k)]);
    if (!c.Budget.fits(bytes + elements * (sizeof(GElement) + DxfPaintBytesPerElement)))
        c.Budget.spend();
    if (!c.Budget.take(bytes)) {
        c.Fatal = true;
        c.Error = DxfBudgetMessage(c.Budget.Limit);
        return false;
    }

    Entities = DEntities{};
    for (int k = 0; k < DxfKindCount; ++k)
        Entities.resize(k, std::size_t(c.DxfTypeCounters[std::size_t(k)]));
    Dimensions.clear();
    Dimensions.resize(std::size_t(c.DxfTypeCounters[dxDimension]));
    Inserts.clear();
    Inserts.resize(std::size_t(c.DxfTypeCounters[dxInsert]));
    Layers.assign(std::size_t(c.DxfTypeCounters[dxLayer]), DLayer{});
    Blocks.clear();
    Blocks.resize(c.DxfBlockCounters.size());
    for (std::size_t b = 0; b < Blocks.size(); ++b) {
        for (int k = 0; k < DxfKindCount; ++k)
            Blocks[b].Entities.resize(k, std::size_t(c.DxfBlockCounters[b][std::size_t(k)]));
        Blocks[b].Inserts.resize(std::size_t(c.DxfBlockCounters[b][dxInsert]));
    }
    return true;
}

// ---------------------------------------------------------------- reading pass

namespace {

// Kind of a value by its group code, for the pairs no handler table lists.
ValueKind kindOf(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239))
        return ValueKind::Real;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 289)
        || (code >= 370 && code <= 389))
        return ValueKind::Int;
    return ValueKind::Text;
}

// The value of a pair as its kind asks; false when it is not a number.
bool parseValue(const DxfReadContext& c, int code, ValueKind kind, bool prescaled, std::string_view text, DxfValue& v)
{
    v.text = text;
    if (kind == ValueKind::Real) {
        if (!DxfParseReal(text, v.real))
            return false;
        if (prescaled || code == 10 || code == 12 || code == 20 || code == 22)
            v.real = scaled(c, v.real);
    } else if (kind == ValueKind::Int) {
        return DxfParseInt(text, v.integer);
    }
    return true;
}

} // namespace

namespace {

// A stopped reading pass keeps what it read, the object it was in included;
// the zeroed objects the counting pass made room for after that were never
// read and are no part of the drawing.
void dropUnreached(DTempDxf& b, const DxfReadContext& c)
{
    auto keepFirst = [](auto& v, std::int32_t last) {
        const std::size_t n = std::size_t(std::max<std::int32_t>(last + 1, 0));
        if (n < v.size())
            v.erase(v.begin() + std::ptrdiff_t(n), v.end());
    };
    auto keepReached = [&](DEntities& e, const auto& counters) {
        forEachKind([&](auto k) { keepFirst(e.template of<k>(), counters[std::size_t(k)]); });
    };
    keepReached(b.Entities, c.DxfTypeCounters);
    keepFirst(b.Dimensions, c.DxfTypeCounters[dxDimension]);
    keepFirst(b.Inserts, c.DxfTypeCounters[dxInsert]);
    keepFirst(b.Layers, c.DxfTypeCounters[dxLayer]);
    for (std::size_t i = 0; i < b.Blocks.size() && i < c.DxfBlockCounters.size(); ++i) {
        keepReached(b.Blocks[i].Entities, c.DxfBlockCounters[i]);
        keepFirst(b.Blocks[i].Inserts, c.DxfBlockCounters[i][dxInsert]);
    }
    keepFirst(b.Blocks, c.DxfBlockIndex);
}

// The object a stopped read was in never saw the group 0 that ends it: any
// of its values may be missing (a line to 0,0, an insert unscaled, a circle
// of no radius, a polyline short of its vertices). It is taken back, so that
// it is no part of the drawing.
void takeBackOpen(DTempDxf& b, DxfReadContext& c)
{
    const std::uint8_t type = c.OpenType;
    c.OpenType = dxIgnored;
    c.Current = nullptr;
    if (type == dxBlock) {
        --c.DxfBlockIndex; // a block record without its base point or name
    } else if (type == dxDimStyle) {
        if (!b.DimStyles.empty())
            b.DimStyles.pop_back();
    } else if (c.InBlock) {
        if ((DxfIsKind(type) || type == dxInsert) && c.DxfBlockIndex >= 0
            && std::size_t(c.DxfBlockIndex) < c.DxfBlockCounters.size())
            --c.DxfBlockCounters[std::size_t(c.DxfBlockIndex)][type];
    } else if (type <= dxLayer) {
        --c.DxfTypeCounters[type]; // a paper-space mark of it points past the kept ones
    }
}

// Whether a word that the reader does not take names an entity that CAD
// draws. Viewports show model space, which is read; an attribute definition
// is the pattern whose values the inserts carry; SEQEND ends a sequence.
bool drawnElsewhere(std::string_view w)
{
    return w == "VIEWPORT" || w == "ATTDEF" || w == "SEQEND" || w == "SECTION" || w == "ENDSEC" || w == "EOF";
}

} // namespace

void DxfLeftOut::add(std::string_view word, std::size_t count)
{
    auto sum = [](std::size_t a, std::size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; };
    const bool aWord = !word.empty() && word.size() <= DxfMaxLeftOutWord
                       && std::all_of(word.begin(), word.end(), [](char ch) {
                              return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
                          });
    if (!aWord)
        word = {};
    for (auto& [w, n] : Kinds)
        if (w == word) {
            n = sum(n, count);
            return;
        }
    if (!word.empty() && Kinds.size() >= DxfMaxLeftOutKinds) {
        add(std::string_view(), count);
        return;
    }
    Kinds.emplace_back(std::string(word), count);
}

void DxfLeftOut::add(const DxfLeftOut& other)
{
    for (const auto& [w, n] : other.Kinds)
        add(w, n);
    TooDeep = TooDeep > SIZE_MAX - other.TooDeep ? SIZE_MAX : TooDeep + other.TooDeep;
}

bool DTempDxf::OdczytajObiekty(DxfReadContext& c)
{
    const HandlerTable& table = handlers();
    c.DxfTypeCounters.fill(-1);
    for (auto& b : c.DxfBlockCounters)
        b.fill(-1);
    c.DxfBlockIndex = -1;
    c.InBlock = false;
    c.InVertex = false;
    c.DxfEntityType = dxIgnored;
    c.Current = nullptr;
    c.OpenType = dxIgnored;
    c.Hatch = DxfReadContext::HatchState{};
    c.MTextCut = false;
    c.Ocs = DxfReadContext::Extrusion{};
    c.Planes.clear();

    const std::size_t totalPairs = c.PairsLeft;
    std::size_t index = 0;
    bool polylineOpen = false; // the last object word was POLYLINE or VERTEX

    // An entity of the ENTITIES section or of a block that the reader does
    // not take is told once its pairs show that it is not paper space's.
    bool sectionWord = false, inEntities = false;
    struct Unread {
        std::string_view word;
        std::int32_t block = -1;
        bool open = false, paper = false;
    } unread;
    // False when the count's room is beyond the budget (every block of a
    // file may hold its own kinds).
    auto tell = [&] {
        DxfLeftOut* to = !unread.open || unread.paper ? nullptr
                         : unread.block < 0                                ? &LeftOut
                         : std::size_t(unread.block) < Blocks.size() ? &Blocks[std::size_t(unread.block)].LeftOut
                                                                          : nullptr;
        const std::string_view word = unread.word;
        unread = Unread{};
        if (!to)
            return true;
        const std::size_t kinds = to->Kinds.size();
        to->add(word, 1);
        if (to->Kinds.size() == kinds || c.Budget.take(2 * sizeof(to->Kinds[0]) + word.size()))
            return true;
        c.Fatal = true;
        c.Error = DxfBudgetMessage(c.Budget.Limit);
        return false;
    };

    DxfPairReader r(c.Data);
    DxfPair p;
    DxfPairReader::Status st;
    bool ok = true;
    while ((st = r.next(p)) == DxfPairReader::Pair) {
        ++index;
        c.PairsLeft = totalPairs > index ? totalPairs - index : 0;
        if (p.Code == 0) {
            if (!tell())
                return false;
            sectionWord = p.Value == "SECTION";
            if (p.Value == "ENDSEC")
                inEntities = false;
            finishObject(c);
            if (c.Fatal)
                return false;
            const WordInfo w = classifyWord(p.Value);
            c.InVertex = false;
            if (w.outside == kWordBlock) {
                c.DxfEntityType = dxBlock;
                c.InBlock = true;
                ++c.DxfBlockIndex;
                c.Current = std::size_t(c.DxfBlockIndex) < Blocks.size() ? &Blocks[std::size_t(c.DxfBlockIndex)] : nullptr;
                c.OpenType = c.Current ? dxBlock : dxIgnored;
                polylineOpen = false;
                continue;
            }
            if (w.outside == kWordEndBlk) {
                c.DxfEntityType = dxIgnored;
                c.InBlock = false;
                c.Current = nullptr;
                c.OpenType = dxIgnored;
                polylineOpen = false;
                continue;
            }
            if (w.outside == kWordVertex) {
                // Continues the POLYLINE right before it; a stray VERTEX is dropped.
                if (polylineOpen && c.DxfEntityType == dxPolyline && c.Current) {
                    c.InVertex = true;
                    c.Vertex = DxfReadContext::VertexState{};
                    c.Vertex.PointsBefore = obj<DPolyline>(c).Points.size();
                } else {
                    c.DxfEntityType = dxIgnored;
                    c.Current = nullptr;
                    c.OpenType = dxIgnored;
                    polylineOpen = false;
                }
                continue;
            }
            const std::uint8_t word = c.InBlock ? w.inside : w.outside;
            if (word == dxIgnored && (c.InBlock || inEntities) && !drawnElsewhere(p.Value)) {
                unread.word = p.Value;
                unread.block = c.InBlock ? c.DxfBlockIndex : -1;
                unread.open = true;
            }
            const std::uint8_t type = DxfStoredType(word);
            c.DxfEntityType = word;
            c.Current = nullptr;
            c.Ocs = DxfReadContext::Extrusion{};
            polylineOpen = type == dxPolyline;
            c.DxfVertexIndex = c.DxfFitPointIndex = c.DxfPathIndex = c.DxfSourceIndex = -1;
            if (c.InBlock) {
                if ((DxfIsKind(type) || type == dxInsert) && c.DxfBlockIndex >= 0
                    && std::size_t(c.DxfBlockIndex) < c.DxfBlockCounters.size()) {
                    DBlock& b = Blocks[std::size_t(c.DxfBlockIndex)];
                    const std::int32_t i = ++c.DxfBlockCounters[std::size_t(c.DxfBlockIndex)][type];
                    if (type == dxInsert)
                        c.Current = std::size_t(i) < b.Inserts.size() ? &b.Inserts[std::size_t(i)] : nullptr;
                    else
                        c.Current = entityAt(b.Entities, type, i);
                }
            } else if (type <= dxLayer) {
                const std::int32_t i = ++c.DxfTypeCounters[type];
                if (DxfIsKind(type))
                    c.Current = entityAt(Entities, type, i);
                else if (type == dxDimension)
                    c.Current = std::size_t(i) < Dimensions.size() ? &Dimensions[std::size_t(i)] : nullptr;
                else if (type == dxInsert)
                    c.Current = std::size_t(i) < Inserts.size() ? &Inserts[std::size_t(i)] : nullptr;
                else
                    c.Current = std::size_t(i) < Layers.size() ? &Layers[std::size_t(i)] : nullptr;
            } else if (type == dxDimStyle) {
                if (grow(c, DimStyles, DDimStyle{}))
                    c.Current = &DimStyles.back();
                else
                    return false;
            }
            if (!c.Current)
                c.DxfEntityType = dxIgnored;
            c.OpenType = c.Current ? type : std::uint8_t(dxIgnored);
            continue;
        }
        if (sectionWord && p.Code == 2)
            inEntities = DxfTrim(p.Value) == "ENTITIES";
        sectionWord = false;
        if (unread.open && p.Code == 67) {
            std::int64_t space = 0;
            unread.paper = DxfParseInt(p.Value, space) && space == 1;
        }
        if (p.Code == 9) {
            finishObject(c);
            const std::string_view var = p.Value;
            c.OpenType = dxIgnored;
            c.InVertex = false;
            polylineOpen = false;
            c.DxfEntityType = dxIgnored;
            c.Current = nullptr;
            if (var == "$EXTMIN") {
                c.DxfEntityType = dxExtMin;
                c.Current = &ExtMin;
            } else if (var == "$EXTMAX") {
                c.DxfEntityType = dxExtMax;
                c.Current = &ExtMax;
            } else if (var == "$MEASUREMENT") {
                c.DxfEntityType = dxMeasurement;
                c.Current = &Measurement;
            }
            continue;
        }
        if (!c.Current || p.Code < 0 || p.Code >= 1072)
            continue;
        if (p.Code == 101 && c.DxfEntityType == dxAttrib) {
            // An attribute's embedded multi-line text repeats its groups: the
            // attribute keeps what it said of itself before.
            c.Current = nullptr;
            c.DxfEntityType = dxIgnored;
            continue;
        }
        if (c.InVertex && p.Code >= 70 && p.Code <= 74) {
            // The vertex's own flags and face numbers; its polyline keeps its flags.
            std::int64_t n = 0;
            if (!DxfParseInt(p.Value, n)) {
                ok = false;
                break;
            }
            if (p.Code == 70)
                c.Vertex.Flags = n;
            else
                c.Vertex.Face[std::size_t(p.Code - 71)] = clamp32(n);
            continue;
        }
        const int s = p.Code < 400 ? table.slot[p.Code] : -1;
        if (c.DxfEntityType == dxHatch) {
            // The boundary's pairs have a parser of their own.
            DxfValue v;
            const ValueKind kind = s >= 0 ? kGroups[s].kind : kindOf(p.Code);
            if (!parseValue(c, p.Code, kind, s >= 0 && kGroups[s].prescaled, p.Value, v)) {
                ok = false;
                break;
            }
            const bool taken = hatchPair(c, p.Code, v);
            if (c.Fatal)
                return false;
            if (taken)
                continue;
        }
        if (s < 0)
            continue;
        const Handler fn = table.h[c.InBlock ? 1 : 0][s][c.DxfEntityType];
        if (!fn)
            continue;
        const GroupInfo& g = kGroups[s];
        if (c.InVertex && g.vertexProtected)
            continue;
        DxfValue v;
        if (!parseValue(c, p.Code, g.kind, g.prescaled, p.Value, v)) {
            ok = false;
            break;
        }
        fn(c, v);
        if (c.Fatal)
            return false;
    }
    if (!tell())
        return false;
    if (st == DxfPairReader::Malformed)
        ok = false; // the counting pass refuses such a file first
    // A file that runs out before its EOF was cut short (a download or a
    // copy that stopped): the objects it holds whole are kept, but the user
    // must know that it may not be the whole drawing. An object is whole
    // when the next group 0 arrives; a POLYLINE when the word of that group
    // 0 arrived too (it could have been one more VERTEX).
    const bool cut = st == DxfPairReader::End && !r.endedAtEof();
    if (!ok || (cut && (!r.endedAtGroupZero() || polylineOpen)))
        takeBackOpen(*this, c);
    else
        finishObject(c);
    c.Current = nullptr;
    if (c.Fatal)
        return false;
    if (cut)
        ok = false;
    if (!ok) {
        dropUnreached(*this, c);
        c.Warnings << QString::fromUtf8(kMsgRead);
    }
    return ok;
}

// ---------------------------------------------------------------- paper space

namespace {

// Drops the top-level objects that belong to paper space.
void dropPaperSpace(DTempDxf& b, std::vector<std::pair<std::uint8_t, std::int32_t>>& marks)
{
    if (marks.empty())
        return;
    std::sort(marks.begin(), marks.end());
    std::vector<std::int32_t> idx;
    for (std::uint8_t type = 0; type <= dxInsert; ++type) {
        idx.clear();
        for (const auto& [t, i] : marks)
            if (t == type)
                idx.push_back(i);
        if (idx.empty())
            continue;
        if (DxfIsKind(type))
            b.Entities.drop(type, idx);
        else if (type == dxDimension)
            DropMarked(b.Dimensions, idx);
        else if (type == dxInsert)
            DropMarked(b.Inserts, idx);
    }
}

} // namespace

// ---------------------------------------------------------------- entry points

DxfReadResult ReadDxfData(DxfBytes bytes, const DxfReadParams& params, DxfLinetypes* linetypes)
{
    DxfReadResult res;
    std::string_view data = bytes.view();
    data = DxfSkipBom(data);
    if (const char* msg = DxfUnsupportedFormatMessage(data)) {
        res.Error = QString::fromUtf8(msg);
        return res;
    }
    const std::size_t fileBytes = bytes.size();
    {
        // Lone CR line ends become LF, in place.
        const std::string normalized = DxfNormalizeLineEnds(data);
        if (!normalized.empty())
            bytes = DxfBytes::copy(normalized);
    }
    auto buf = std::make_unique<DTempDxf>();
    buf->Data = std::move(bytes);
    data = DxfSkipBom(buf->Data.view());

    DxfReadParams p = params;
    if (p.BudgetBytes == 0)
        p.BudgetBytes = DxfImportBudget(fileBytes);
    buf->UnitFactor = p.BackgroundUnitFactor;
    DxfReadContext ctx(data, p, buf.get());
    auto fail = [&](const QString& message) {
        res.Error = message;
        res.Budget = ctx.Budget;
        return std::move(res);
    };
    // The file's own bytes, held while the import runs.
    if (!ctx.Budget.take(fileBytes))
        return fail(DxfBudgetMessage(ctx.Budget.Limit));
    if (linetypes) {
        std::size_t damaged = 0;
        if (ReadDxfLinetypes(data, *linetypes, &damaged))
            ctx.Warnings << DxfLinetypesDroppedMessage();
        if (damaged != 0)
            ctx.Warnings << DxfLinetypesDamagedMessage(damaged);
        if (!ctx.Budget.take(DxfLinetypesBytes(*linetypes)))
            return fail(DxfBudgetMessage(ctx.Budget.Limit));
    }
    if (!buf->ZliczObiekty(ctx))
        return fail(ctx.Error);
    if (!buf->OdczytajObiekty(ctx) && ctx.Fatal)
        return fail(ctx.Error);
    if (ctx.HatchChainWorkLeft == 0)
        ctx.Warnings << QString::fromUtf8("Krawędzie niektórych obrysów kreskowań zapisano w zbyt złożonym porządku, "
                                          "by ułożyć je w pętle: wypełniono je w kolejności zapisu.");
    if (!buf->ToDrawingPlane(ctx.Planes, ctx.Budget))
        return fail(DxfBudgetMessage(ctx.Budget.Limit));
    dropPaperSpace(*buf, ctx.PaperSpace);
    // An empty file, or one cut off before its entities, is no drawing.
    if (!ctx.SawEntitiesSection && buf->Entities.total() == 0 && buf->Inserts.empty() && buf->Dimensions.empty())
        return fail(QString::fromUtf8(kMsgRead));
    if (!buf->PrzepiszZBlokow(ctx.Budget))
        return fail(DxfBudgetMessage(ctx.Budget.Limit));
    buf->PrzepiszDoObiektow();
    res.Buffer = std::move(buf);
    res.Warnings = ctx.Warnings;
    res.Budget = ctx.Budget;
    res.Ok = true;
    return res;
}

DxfReadResult ReadDxfBuffer(std::string_view data, const DxfReadParams& params, DxfLinetypes* linetypes)
{
    return ReadDxfData(DxfBytes::copy(data), params, linetypes);
}

FileReadStatus ReadDxfFileBytes(const QString& fileName, DxfBytes& out, std::size_t maxBytes, const char** unsupported,
                                const std::function<void()>& afterFirstChunk)
{
    out = DxfBytes();
    QFile file;
    qint64 size = 0;
    // Only a regular file, and no larger than the import may take.
    if (const FileReadStatus st = OpenRegularFile(fileName, maxBytes, file, size); st != FileReadStatus::Ok)
        return st;
    // Read, not mapped: a file cut short or rewritten meanwhile (a pulled
    // stick, a program saving over it) must end in a message, not a crash.
    const QDateTime modified = QFileInfo(fileName).lastModified();
    out = DxfBytes(std::size_t(size));
    qint64 done = 0;
    constexpr qint64 chunk = qint64(1) << 20;
    while (done < size) {
        const qint64 n = file.read(out.data() + done, std::min(chunk, size - done));
        if (n <= 0)
            break;
        done += n;
        if (done != n)
            continue;
        if (unsupported) {
            *unsupported = DxfUnsupportedFormatMessage(DxfSkipBom(std::string_view(out.data(), std::size_t(n))));
            if (*unsupported) {
                out = DxfBytes();
                return FileReadStatus::Ok;
            }
        }
        if (afterFirstChunk)
            afterFirstChunk();
    }
    char extra;
    const bool longer = file.read(&extra, 1) > 0;
    const QFileInfo after(fileName);
    if (done != size || longer || after.size() != size || after.lastModified() != modified) {
        out = DxfBytes();
        return FileReadStatus::ReadFailed;
    }
    return FileReadStatus::Ok;
}

DxfReadResult ReadDxfFile(const QString& fileName, const DxfReadParams& params, DxfLinetypes* linetypes)
{
    // A file larger than any budget of this import could take is refused
    // before it is read.
    const std::size_t most = std::min(DxfMaxFileBytes, params.BudgetBytes ? params.BudgetBytes : MachineMemoryShare());
    DxfBytes bytes;
    const char* unsupported = nullptr;
    const FileReadStatus st = ReadDxfFileBytes(fileName, bytes, most, &unsupported);
    if (st != FileReadStatus::Ok || unsupported) {
        DxfReadResult res;
        if (unsupported) {
            res.Error = QString::fromUtf8(unsupported);
            return res;
        }
        if (st == FileReadStatus::TooLarge)
            res.Error = DxfBudgetMessage(most);
        else
            res.Error = QString::fromUtf8(st == FileReadStatus::CannotOpen ? kMsgCountBlocks : kMsgRead);
        return res;
    }
    return ReadDxfData(std::move(bytes), params, linetypes);
}
