// Entity containers, block binding and insert expansion.

#include "dxf/DTempDxf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <unordered_map>

// ---------------------------------------------------------------- DEntities

namespace {

template <class F> void forEachArray(DEntities& e, F&& f)
{
    f(e.Points); f(e.Lines); f(e.XLines); f(e.Rays); f(e.Polylines); f(e.LWPolylines); f(e.Leaders);
    f(e.Solids); f(e.MLines); f(e.Splines); f(e.Arcs); f(e.Circles); f(e.Ellipses); f(e.Texts);
    f(e.MTexts); f(e.Hatches);
}

template <class T> std::size_t pointsOf(const T&) { return 0; }
std::size_t pointsOf(const DPolyline& p) { return p.Points.size(); }
std::size_t pointsOf(const DLWPolyline& p) { return p.Points.size(); }
std::size_t pointsOf(const DLeader& p) { return p.Points.size(); }
std::size_t pointsOf(const DSolid& p) { return p.Points.size(); }
std::size_t pointsOf(const DMLine& p) { return p.Points.size() + p.MiterDirections.size(); }
std::size_t pointsOf(const DSpline& p) { return p.ControlPoints.size() + p.FitPoints.size(); }
std::size_t pointsOf(const DHatch& h)
{
    std::size_t n = h.Paths.size();
    for (const auto& p : h.Paths)
        n += p.SourceHandles.size();
    return n;
}

} // namespace

std::size_t DEntities::count(int type) const
{
    std::size_t n = 0;
    int k = 0;
    forEachArray(const_cast<DEntities&>(*this), [&](auto& v) {
        if (k++ == type)
            n = v.size();
    });
    return n;
}

std::size_t DEntities::total() const
{
    std::size_t n = 0;
    forEachArray(const_cast<DEntities&>(*this), [&](auto& v) { n += v.size(); });
    return n;
}

std::size_t DEntities::pointCount() const
{
    std::size_t n = 0;
    forEachArray(const_cast<DEntities&>(*this), [&](auto& v) {
        for (const auto& e : v)
            n += pointsOf(e);
    });
    return n;
}

void DEntities::resize(int type, std::size_t n)
{
    int k = 0;
    forEachArray(*this, [&](auto& v) {
        if (k++ == type) {
            v.clear();
            v.resize(n);
        }
    });
}

// ---------------------------------------------------------------- copies of block entities

namespace {

std::vector<DPunkt> flatCopy(const std::vector<DPunkt>& src, std::size_t limit = SIZE_MAX)
{
    std::vector<DPunkt> out;
    const std::size_t n = std::min(limit, src.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(DPunkt{src[i].x, src[i].y, 0.0});
    return out;
}

// A copy holds the carried fields and the geometry; Handle and
// LineTypeScale stay empty, as does a spline's ControlPoints.
DPoint copyOf(const DPoint& s)
{
    DPoint d;
    d.Layer = s.Layer;
    d.Color = s.Color;
    d.Position = s.Position;
    return d;
}
DLine copyOf(const DLine& s)
{
    DLine d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Start = s.Start; d.End = s.End;
    return d;
}
template <class P> P copyPoly(const P& s)
{
    P d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Flags = s.Flags;
    d.Points = flatCopy(s.Points);
    return d;
}
DPolyline copyOf(const DPolyline& s) { return copyPoly(s); }
DLWPolyline copyOf(const DLWPolyline& s) { return copyPoly(s); }
DLeader copyOf(const DLeader& s)
{
    DLeader d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Points = flatCopy(s.Points);
    return d;
}
DSolid copyOf(const DSolid& s)
{
    DSolid d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Points = flatCopy(s.Points);
    return d;
}
DMLine copyOf(const DMLine& s)
{
    DMLine d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Scale = s.Scale;
    d.MiterDirections = flatCopy(s.MiterDirections);
    d.Points = flatCopy(s.Points);
    return d;
}
DSpline copyOf(const DSpline& s)
{
    DSpline d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Flags = s.Flags;
    const std::size_t n = std::size_t(std::max(s.FitPointCount, 0));
    d.FitPoints = flatCopy(s.FitPoints, n);
    d.FitPointCount = std::int32_t(d.FitPoints.size());
    return d;
}
DArc copyOf(const DArc& s)
{
    DArc d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Centre = s.Centre; d.Radius = s.Radius; d.StartAngle = s.StartAngle; d.EndAngle = s.EndAngle;
    return d;
}
DCircle copyOf(const DCircle& s)
{
    DCircle d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.Centre = s.Centre; d.Radius = s.Radius;
    return d;
}
DEllipse copyOf(const DEllipse& s)
{
    DEllipse d;
    d.LineType = s.LineType; d.Layer = s.Layer; d.LineWeight = s.LineWeight; d.Color = s.Color;
    d.AxisRatio = s.AxisRatio; d.StartParam = s.StartParam; d.EndParam = s.EndParam;
    d.Centre = s.Centre; d.MajorAxis = s.MajorAxis;
    return d;
}
DText copyOf(const DText& s)
{
    DText d;
    d.Text = s.Text; d.Style = s.Style; d.Layer = s.Layer; d.Rotation = s.Rotation; d.Color = s.Color;
    d.HorizontalAlign = s.HorizontalAlign; d.VerticalAlign = s.VerticalAlign;
    d.Position = s.Position; d.AlignPoint = s.AlignPoint; d.Height = s.Height;
    return d;
}
DMText copyOf(const DMText& s)
{
    DMText d;
    d.Text = s.Text; d.Style = s.Style; d.Layer = s.Layer; d.Direction = s.Direction;
    d.RectWidth = s.RectWidth; d.Rotation = s.Rotation; d.Color = s.Color; d.Attachment = s.Attachment;
    d.Position = s.Position; d.Height = s.Height;
    return d;
}
DHatch copyOf(const DHatch& s)
{
    DHatch d;
    d.Layer = s.Layer; d.Color = s.Color; d.PatternName = s.PatternName; d.PathCount = s.PathCount;
    d.Style = s.Style;
    d.Paths = s.Paths;
    return d;
}

template <class T> void copyArray(std::vector<T>& dst, const std::vector<T>& src)
{
    dst.reserve(src.size());
    for (const auto& e : src)
        dst.push_back(copyOf(e));
}

void copyForDimension(DEntities& d, const DEntities& s)
{
    copyArray(d.Points, s.Points); copyArray(d.Lines, s.Lines); copyArray(d.Polylines, s.Polylines);
    copyArray(d.LWPolylines, s.LWPolylines); copyArray(d.Solids, s.Solids); copyArray(d.Texts, s.Texts);
    copyArray(d.MTexts, s.MTexts); copyArray(d.Hatches, s.Hatches);
}

// Size of a copy: entities and vertices, for the budget.
struct CopySize {
    std::size_t entities = 0, points = 0;
};
template <class T> void addSize(CopySize& c, const std::vector<T>& v)
{
    c.entities += v.size();
    for (const auto& e : v)
        c.points += pointsOf(e);
}
CopySize insertCopySize(const DEntities& s)
{
    CopySize c;
    addSize(c, s.Points); addSize(c, s.Lines); addSize(c, s.Polylines); addSize(c, s.LWPolylines);
    addSize(c, s.Leaders); addSize(c, s.Solids); addSize(c, s.MLines); addSize(c, s.Splines);
    addSize(c, s.Arcs); addSize(c, s.Circles); addSize(c, s.Ellipses); addSize(c, s.Texts);
    addSize(c, s.MTexts); addSize(c, s.Hatches);
    return c;
}
CopySize dimensionCopySize(const DEntities& s)
{
    CopySize c;
    addSize(c, s.Points); addSize(c, s.Lines); addSize(c, s.Polylines); addSize(c, s.LWPolylines);
    addSize(c, s.Solids); addSize(c, s.Texts); addSize(c, s.MTexts); addSize(c, s.Hatches);
    return c;
}

// ---------------------------------------------------------------- placement

struct Placement {
    double sx = 1, sy = 1, r = 0; // r in degrees
    double cosA = 1, sinA = 0;
    DPunkt at;
    double meanScale = 1;

    explicit Placement(const DInsert& ins)
        : sx(ins.ScaleX), sy(ins.ScaleY), r(ins.Rotation), at(ins.Position)
    {
        if (r != 0) {
            const double a = r * std::numbers::pi / 180.0;
            cosA = std::cos(a);
            sinA = std::sin(a);
        }
        // A mirrored insert keeps the size of its circles and texts.
        meanScale = (std::fabs(sx) + std::fabs(sy)) / 2.0;
    }
    // Scale and rotate (steps 1 and 2).
    DPunkt turn(DPunkt p) const
    {
        double x = sx * p.x, y = sy * p.y;
        if (r != 0) {
            const double nx = x * cosA - y * sinA;
            y = x * sinA + y * cosA;
            x = nx;
        }
        return DPunkt{x, y, 0.0};
    }
    DPunkt place(DPunkt p) const
    {
        DPunkt q = turn(p);
        q.x += at.x;
        q.y += at.y;
        return q;
    }
    // Arc angles: mirroring reverses the sweep, then the rotation is added.
    void angles(double& start, double& end) const
    {
        const bool mx = sx < 0, my = sy < 0;
        double s = start, e = end;
        if (mx && !my) {
            s = 180.0 - end;
            e = 180.0 - start;
        } else if (my && !mx) {
            s = -end;
            e = -start;
        } else if (mx && my) {
            s += 180.0;
            e += 180.0;
        }
        start = s + r;
        end = e + r;
    }
};

bool finite(const DPunkt& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finitePoints(const std::vector<DPunkt>& v)
{
    for (const auto& p : v)
        if (!finite(p))
            return false;
    return true;
}

bool placeEntity(const Placement&, DHatch&) { return true; }
bool placeEntity(const Placement& t, DPoint& e)
{
    e.Position = t.place(e.Position);
    return finite(e.Position);
}
bool placeEntity(const Placement& t, DLine& e)
{
    e.Start = t.place(e.Start);
    e.End = t.place(e.End);
    return finite(e.Start) && finite(e.End);
}
template <class P> bool placeVertices(const Placement& t, P& e)
{
    for (auto& p : e.Points)
        p = t.place(p);
    return finitePoints(e.Points);
}
bool placeEntity(const Placement& t, DPolyline& e) { return placeVertices(t, e); }
bool placeEntity(const Placement& t, DLeader& e) { return placeVertices(t, e); }
bool placeEntity(const Placement& t, DSolid& e) { return placeVertices(t, e); }
bool placeEntity(const Placement& t, DMLine& e) { return placeVertices(t, e); }
bool placeEntity(const Placement& t, DSpline& e)
{
    for (auto& p : e.FitPoints)
        p = t.place(p);
    return finitePoints(e.FitPoints);
}
bool placeEntity(const Placement& t, DArc& e)
{
    e.Centre = t.place(e.Centre);
    e.Radius *= t.meanScale;
    t.angles(e.StartAngle, e.EndAngle);
    return finite(e.Centre) && std::isfinite(e.Radius) && std::isfinite(e.StartAngle) && std::isfinite(e.EndAngle);
}
bool placeEntity(const Placement& t, DCircle& e)
{
    e.Centre = t.place(e.Centre);
    e.Radius *= t.meanScale;
    return finite(e.Centre) && std::isfinite(e.Radius);
}
bool placeEntity(const Placement& t, DEllipse& e)
{
    e.Centre = t.place(e.Centre);
    e.MajorAxis = t.turn(e.MajorAxis); // a vector: never moved
    return finite(e.Centre) && finite(e.MajorAxis);
}
bool placeEntity(const Placement& t, DText& e)
{
    e.Position = t.place(e.Position);
    e.AlignPoint = t.place(e.AlignPoint);
    e.Height *= t.meanScale;
    return finite(e.Position) && finite(e.AlignPoint) && std::isfinite(e.Height);
}
bool placeEntity(const Placement& t, DMText& e)
{
    e.Position = t.place(e.Position);
    e.Height *= t.meanScale;
    return finite(e.Position) && std::isfinite(e.Height);
}

template <class T> void appendPlaced(std::vector<T>& dst, std::vector<T>& src, const Placement& t)
{
    for (auto& e : src)
        if (placeEntity(t, e)) // geometry that overflows is dropped
            dst.push_back(std::move(e));
}
template <class T> void appendPlacedCopies(std::vector<T>& dst, const std::vector<T>& src, const Placement& t)
{
    for (const auto& e : src) {
        T copy = copyOf(e);
        if (placeEntity(t, copy)) // geometry that overflows is dropped
            dst.push_back(std::move(copy));
    }
}
template <class T> void appendAsIs(std::vector<T>& dst, std::vector<T>& src)
{
    for (auto& e : src)
        dst.push_back(std::move(e));
}

} // namespace

// ---------------------------------------------------------------- binding and expansion

bool DTempDxf::PrzepiszZBlokow(const DxfReadParams& limits)
{
    // The last block of a name wins; names compare byte for byte.
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < Blocks.size(); ++i)
        byName[Blocks[i].Name] = i;
    auto find = [&](const std::string& name) -> const DBlock* {
        if (name.empty())
            return nullptr; // a reference without a block name
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : &Blocks[it->second];
    };

    // Budget first, so that a refused file changes nothing.
    std::size_t entities = Entities.total(), points = Entities.pointCount();
    std::vector<const DBlock*> insertBlocks(Inserts.size());
    for (std::size_t i = 0; i < Inserts.size(); ++i)
        if (const DBlock* b = insertBlocks[i] = find(Inserts[i].BlockName)) {
            const CopySize c = insertCopySize(b->Entities);
            entities += c.entities;
            points += c.points;
        }
    for (const auto& dim : Dimensions)
        if (const DBlock* b = find(dim.BlockName)) {
            const CopySize c = dimensionCopySize(b->Entities);
            entities += c.entities;
            points += c.points;
        }
    if (entities > limits.MaxEntities || points > limits.MaxPoints)
        return false;

    // A bound reference's copy of its block is placed straight into the
    // top-level lists, in the order of the references; each list grows once.
    // References to a missing block are dropped.
    {
        DEntities& t = Entities;
        auto grow = [&](auto member) {
            std::size_t n = (t.*member).size();
            for (const DBlock* b : insertBlocks)
                if (b)
                    n += (b->Entities.*member).size();
            (t.*member).reserve(n);
        };
        grow(&DEntities::Points); grow(&DEntities::Lines); grow(&DEntities::Polylines);
        grow(&DEntities::LWPolylines); grow(&DEntities::Leaders); grow(&DEntities::Solids);
        grow(&DEntities::MLines); grow(&DEntities::Splines); grow(&DEntities::Arcs);
        grow(&DEntities::Circles); grow(&DEntities::Ellipses); grow(&DEntities::Texts);
        grow(&DEntities::MTexts); grow(&DEntities::Hatches);
        for (std::size_t i = 0; i < Inserts.size(); ++i) {
            const DBlock* b = insertBlocks[i];
            if (!b)
                continue;
            DInsert& ins = Inserts[i];
            if (ins.ScaleX == 0)
                ins.ScaleX = 1;
            if (ins.ScaleY == 0)
                ins.ScaleY = 1;
            const DPunkt base = Placement(ins).turn(b->BasePoint);
            ins.Position.x -= base.x;
            ins.Position.y -= base.y;
            const Placement p(ins);
            const DEntities& s = b->Entities;
            appendPlacedCopies(t.Points, s.Points, p); appendPlacedCopies(t.Lines, s.Lines, p);
            appendPlacedCopies(t.Polylines, s.Polylines, p); appendPlacedCopies(t.LWPolylines, s.LWPolylines, p);
            appendPlacedCopies(t.Leaders, s.Leaders, p); appendPlacedCopies(t.Solids, s.Solids, p);
            appendPlacedCopies(t.MLines, s.MLines, p); appendPlacedCopies(t.Splines, s.Splines, p);
            appendPlacedCopies(t.Arcs, s.Arcs, p); appendPlacedCopies(t.Circles, s.Circles, p);
            appendPlacedCopies(t.Ellipses, s.Ellipses, p); appendPlacedCopies(t.Texts, s.Texts, p);
            appendPlacedCopies(t.MTexts, s.MTexts, p); appendPlacedCopies(t.Hatches, s.Hatches, p);
        }
    }
    Inserts.clear();
    Inserts.shrink_to_fit();

    std::vector<DDimension> dims;
    dims.reserve(Dimensions.size());
    for (auto& dim : Dimensions) {
        const DBlock* b = find(dim.BlockName);
        if (!b)
            continue;
        dim.Entities = std::make_unique<DEntities>();
        copyForDimension(*dim.Entities, b->Entities);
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
    std::array<std::size_t, 16> extra{};
    auto addCounts = [&](const DEntities& e) {
        for (int k = 0; k < 16; ++k)
            extra[std::size_t(k)] += e.count(k);
    };
    for (const auto& ins : Inserts)
        if (ins.Entities)
            addCounts(*ins.Entities);
    for (const auto& dim : Dimensions)
        if (dim.Entities)
            addCounts(*dim.Entities);
    {
        int k = 0;
        forEachArray(t, [&](auto& v) { v.reserve(v.size() + extra[std::size_t(k++)]); });
    }
    for (auto& ins : Inserts) {
        if (!ins.Entities)
            continue;
        const Placement p(ins);
        DEntities& s = *ins.Entities;
        appendPlaced(t.Points, s.Points, p); appendPlaced(t.Lines, s.Lines, p);
        appendPlaced(t.Polylines, s.Polylines, p); appendPlaced(t.LWPolylines, s.LWPolylines, p);
        appendPlaced(t.Leaders, s.Leaders, p); appendPlaced(t.Solids, s.Solids, p);
        appendPlaced(t.MLines, s.MLines, p); appendPlaced(t.Splines, s.Splines, p);
        appendPlaced(t.Arcs, s.Arcs, p); appendPlaced(t.Circles, s.Circles, p);
        appendPlaced(t.Ellipses, s.Ellipses, p); appendPlaced(t.Texts, s.Texts, p);
        appendPlaced(t.MTexts, s.MTexts, p); appendPlaced(t.Hatches, s.Hatches, p);
        ins.Entities.reset();
    }
    Inserts.clear();
    Inserts.shrink_to_fit();
    for (auto& dim : Dimensions) {
        if (!dim.Entities)
            continue;
        DEntities& s = *dim.Entities;
        appendAsIs(t.Points, s.Points); appendAsIs(t.Lines, s.Lines);
        appendAsIs(t.Polylines, s.Polylines); appendAsIs(t.LWPolylines, s.LWPolylines);
        appendAsIs(t.Solids, s.Solids); appendAsIs(t.Texts, s.Texts);
        appendAsIs(t.MTexts, s.MTexts); appendAsIs(t.Hatches, s.Hatches);
        dim.Entities.reset();
    }
    Dimensions.clear();
    Dimensions.shrink_to_fit();
}
