#include "dxf/DxfToElements.h"

#include "drawing/Numbers.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <unordered_map>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = 0.01745;      // radians per degree of the arc conversion
constexpr int kCurveSteps = 60;
constexpr int kBulgeSteps = 12;
constexpr double kMaxBulge = 1000.0;     // beyond: a near-full turn of absurd radius
constexpr double kMaxTextHeight = 13000.0; // staged height; times 2.3516 still fits 16 bits
constexpr std::size_t kMaxPoints = MaxElementPoints;

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

double Dist(const DPunkt& a, const DPunkt& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Degrees brought into [0, 360).
double NormalizedDegrees(double deg)
{
    if (!std::isfinite(deg))
        return 0.0;
    double d = std::fmod(deg, 360.0);
    if (d < 0)
        d += 360.0;
    if (d >= 360.0)
        d = 0.0;
    return d;
}

// What one conversion looks up by name, kept so that a name is looked up once:
// the layer's colour index and its name as a shared QString, and a line
// type's style with its pattern.
class Lookups {
public:
    Lookups(const DTempDxf& buf, DxfLinetypes& lt) : buf_(buf), lt_(lt) {}

    std::int32_t layerColor(const std::string& layer) { return layerOf(layer).Color; }
    const QString& layerName(const std::string& layer) { return layerOf(layer).Name; }
    TColor color(std::int32_t color, const std::string& layer)
    {
        return AciToColor(color != 0 ? color : layerColor(layer));
    }
    // 1 with the pattern for a dashed line type, else 0. The table's last
    // pattern is left as a direct lookup would leave it.
    int lineStyle(const std::string& name, const std::vector<float>*& pattern)
    {
        // Neighbouring entities mostly share their line type.
        if (!lastLinetype_ || lastLinetype_->first != name) {
            auto it = linetypes_.find(name);
            if (it == linetypes_.end()) {
                Linetype t;
                t.Style = DashPatternFromLinetype(lt_, name);
                if (t.Style == 1)
                    t.Pattern = lt_.LinetypeDashPattern;
                it = linetypes_.emplace(name, std::move(t)).first;
                patternSet_ = nullptr; // the table's pattern may have changed
            }
            lastLinetype_ = &*it;
        }
        Linetype& t = lastLinetype_->second;
        if (t.Style == 1) {
            if (patternSet_ != &t) {
                lt_.LinetypeDashPattern = t.Pattern;
                patternSet_ = &t;
            }
            pattern = &t.Pattern;
        }
        return t.Style;
    }

private:
    struct Layer {
        std::int32_t Color = 0;
        QString Name;
    };
    struct Linetype {
        int Style = 0;
        std::vector<float> Pattern;
    };
    const Layer& layerOf(const std::string& layer)
    {
        if (lastLayer_ && lastLayer_->first == layer)
            return lastLayer_->second;
        auto it = layers_.find(layer);
        if (it == layers_.end())
            it = layers_.emplace(layer, Layer{LayerColor(layer, buf_), Utf8(layer)}).first;
        lastLayer_ = &*it;
        return it->second;
    }
    const DTempDxf& buf_;
    DxfLinetypes& lt_;
    // Map nodes stay where they are when the maps grow.
    std::unordered_map<std::string, Layer> layers_;
    std::unordered_map<std::string, Linetype> linetypes_;
    std::pair<const std::string, Layer>* lastLayer_ = nullptr;
    std::pair<const std::string, Linetype>* lastLinetype_ = nullptr;
    const Linetype* patternSet_ = nullptr; // whose pattern the table holds now
};

// Attributes every line-like element shares.
template <class E>
void SetLineAttributes(GElement& g, int kind, const E& e, Lookups& look)
{
    g.Kind = kind;
    const double w = e.LineWeight;
    g.LineWidth = (std::isfinite(w) && w > 0) ? std::clamp(nearest(w), 0, 255) : 0;
    g.LineColor = look.color(e.Color, e.Layer);
    const std::vector<float>* pattern = nullptr;
    g.LineStyle = look.lineStyle(e.LineType, pattern);
    if (g.LineStyle == 1 && pattern) {
        g.DashOffset = g.CustomDashOffset = e.LineTypeScale;
        g.DashPattern = *pattern;
        g.CustomDashPattern = *pattern;
    } else {
        g.LineStyle = 0;
    }
    g.LayerName = look.layerName(e.Layer);
}

// A new element at the end of the list with the shared line attributes.
template <class E>
GElement& LineElement(std::vector<GElement>& out, int kind, const E& e, Lookups& look)
{
    GElement& g = out.emplace_back();
    SetLineAttributes(g, kind, e, look);
    return g;
}

void Unfilled(GElement& g)
{
    g.FillColor = DxfNoColor;
    g.FillStyle = 1;
}

void ConstructionLine(const DXLine& x, const DTempDxf& buf, bool ray, GElement& g)
{
    const DPunkt B = x.BasePoint, d = x.Direction, mn = buf.ExtMin, mx = buf.ExtMax;
    double f = 0, b = 0;
    if (d.x == 1 && d.y == 0) {
        f = mx.x - B.x; b = B.x - mn.x;
    } else if (d.x == -1 && d.y == 0) {
        f = B.x - mn.x; b = mx.x - B.x;
    } else if (d.x == 0 && d.y == 1) {
        f = mx.y - B.y; b = B.y - mn.y;
    } else if (d.x == 0 && d.y == -1) {
        f = B.y - mn.y; b = mx.y - B.y;
    } else if (d.x > 0 && d.y > 0) {
        f = Dist(B, {mx.x, mx.y}); b = Dist(B, {mn.x, mn.y});
    } else if (d.x > 0 && d.y < 0) {
        f = Dist(B, {mx.x, mn.y}); b = Dist(B, {mn.x, mx.y});
    } else if (d.x < 0 && d.y > 0) {
        f = Dist(B, {mn.x, mx.y}); b = Dist(B, {mx.x, mn.y});
    } else {
        f = Dist(B, {mn.x, mn.y}); b = Dist(B, {mx.x, mx.y});
    }
    auto ends = [&](const DPunkt& dir) {
        if (ray)
            g.Points = {DPunkt{B.x, B.y, 0}, DPunkt{B.x + f * dir.x, B.y + f * dir.y, 0}};
        else
            g.Points = {DPunkt{B.x + f * dir.x, B.y + f * dir.y, 0}, DPunkt{B.x - b * dir.x, B.y - b * dir.y, 0}};
        for (const DPunkt& p : g.Points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        return true;
    };
    if (ends(d))
        return;
    // A direction so long that the ends overflow: its unit vector instead.
    const double len = std::hypot(d.x, d.y);
    if (std::isfinite(len) && len > 0 && ends(DPunkt{d.x / len, d.y / len, 0}))
        return;
    g.Points = {DPunkt{B.x, B.y, 0}, DPunkt{B.x, B.y, 0}};
}

// Cosines and sines of the fixed steps round a curve, worked out once.
struct CurveSteps {
    double Cos[kCurveSteps], Sin[kCurveSteps];
    template <class Angle>
    explicit CurveSteps(Angle angle)
    {
        for (int k = 0; k < kCurveSteps; ++k) {
            Cos[k] = std::cos(angle(k));
            Sin[k] = std::sin(angle(k));
        }
    }
};

const CurveSteps& CircleSteps()
{
    static const CurveSteps steps([](int k) { return k * 6.0 * kPi / 180.0; });
    return steps;
}

const CurveSteps& EllipseSteps()
{
    static const CurveSteps steps([](int k) { return k * 2.0 * kPi / kCurveSteps; });
    return steps;
}

void AddCircle(GElement& g, const DPunkt& c, double r)
{
    const CurveSteps& st = CircleSteps();
    g.Points.resize(kCurveSteps);
    for (int k = 0; k < kCurveSteps; ++k)
        g.Points[k] = DPunkt{c.x + r * st.Cos[k], c.y + r * st.Sin[k], 0};
}

void EllipseElement(const DEllipse& e, GElement& g)
{
    const DPunkt c = e.Centre, m = e.MajorAxis;
    double a = std::hypot(m.x, m.y);
    if (a == 0 || !std::isfinite(a))
        a = 0.01;
    const double b = a * e.AxisRatio;
    g.Centre = DPunkt{c.x, c.y, 0};
    g.Radii = DPunkt{a, b, 0};
    const double cs = std::clamp(m.x / a, -1.0, 1.0);
    const double sn = std::clamp(m.y / a, -1.0, 1.0);
    const double deg = std::acos(cs) * 180.0 / kPi;
    g.Angle = std::clamp(nearest(sn >= 0 ? deg : 180.0 - deg), 0, 180);
    const CurveSteps& st = EllipseSteps();
    g.Points.resize(kCurveSteps);
    for (int k = 0; k < kCurveSteps; ++k) {
        const double ct = st.Cos[k], stk = st.Sin[k];
        g.Points[k] = DPunkt{c.x + a * ct * cs - b * stk * sn, c.y + a * ct * sn + b * stk * cs, 0};
    }
}

// Angles a whole turn or more apart (0 .. 360): the normalised angles are
// equal, yet the arc is a full circle, not nothing.
bool WholeTurn(const DArc& e)
{
    return std::isfinite(e.StartAngle) && std::isfinite(e.EndAngle) && e.StartAngle != e.EndAngle
           && NormalizedDegrees(e.StartAngle) == NormalizedDegrees(e.EndAngle);
}

void ArcElement(const DArc& e, GElement& g)
{
    const double s = NormalizedDegrees(e.StartAngle) * kDegree;
    const bool whole = WholeTurn(e);
    const double en = whole ? s + 360.0 * kDegree : NormalizedDegrees(e.EndAngle) * kDegree;
    if (s == en)
        return;
    const double w = en > s ? en - s : 2 * kPi - (s - en);
    const int n = std::max(0, nearest(w * 10.0)); // at most 63 chords
    const DPunkt c = e.Centre;
    const double r = e.Radius;
    g.Points.reserve(std::size_t(n) + 1);
    for (int k = 0; k < n; ++k) {
        const double t = s + k * w / n;
        g.Points.push_back(DPunkt{c.x + r * std::cos(t), c.y + r * std::sin(t), 0});
    }
    g.Points.push_back(DPunkt{c.x + r * std::cos(en), c.y + r * std::sin(en), 0});
}

// m + 1 points of the curve through the fit points; none without fit points.
void SplinePoints(DSpline& sp, std::vector<DPunkt>& out)
{
    const std::int32_t n = std::clamp<std::int32_t>(sp.FitPointCount, 0, std::int32_t(sp.FitPoints.size()));
    if (n <= 0)
        return;
    const std::int32_t saved = sp.FitPointCount;
    sp.FitPointCount = n;
    PrepareSpline(sp);
    const int m = int(std::min<std::int64_t>(10LL * n, std::int64_t(kMaxPoints) - 1));
    const std::size_t room = kMaxPoints > out.size() ? kMaxPoints - out.size() : 0;
    for (int k = 0; k <= m && std::size_t(k) < room; ++k) {
        const DPunkt p = SplinePointAt(sp, double(k) / m);
        out.push_back(DPunkt{p.x, p.y, 0});
    }
    sp.FitPointCount = saved;
}

// ---- texts

void TextBox(GElement& g, const DPunkt& p0, double width, double height)
{
    g.Points = {DPunkt{p0.x, p0.y, 0}, DPunkt{p0.x, p0.y + 1.3 * height, 0},
                DPunkt{p0.x + width, p0.y + 1.3 * height, 0}, DPunkt{p0.x + width, p0.y, 0}};
}

void TextHeight(GElement& g, double height, double factor)
{
    double h = factor * height;
    if (!std::isfinite(h) || h < 0)
        h = 0;
    g.TextHeightReal = std::min(h, kMaxTextHeight);
    g.TextHeight = nearest(g.TextHeightReal);
}

void ConvertText(const DText& t, Lookups& look, const DxfConvertOptions& o, std::vector<GElement>& out)
{
    GElement& g = out.emplace_back();
    g.Kind = 11;
    g.LineWidth = 1;
    g.LineColor = look.color(t.Color, t.Layer);
    g.Text = Utf8(ReplaceDxfTextCodes(t.Text));
    TextBox(g, t.Position, double(t.Text.size()) * t.Height, t.Height);
    g.Escapement = g.Orientation = NormalizedTenths(t.Rotation);
    TextHeight(g, t.Height, o.TextHeightFactor);
    g.LayerName = look.layerName(t.Layer);
    g.Italic = t.Oblique > 0 ? 1 : 0;
    if (t.Style == "Pogrubiony") {
        g.FontWeight = 800; g.Italic = 0;
    } else if (t.Style == "Kursywa") {
        g.FontWeight = 200; g.Italic = 1;
    } else if (t.Style == "Pogrubiona kursywa") {
        g.FontWeight = 800; g.Italic = 1;
    } else {
        g.FontWeight = 200;
    }
}

void ConvertMText(DMText& t, Lookups& look, const DxfConvertOptions& o, std::vector<GElement>& out)
{
    t.Konwertuj();
    const std::string T = ReplaceDxfTextCodes(t.Text);
    const double h = t.Height;
    double W = t.RectWidth;
    if (W == 0)
        W = double(t.Text.size()) * h;
    const std::vector<std::string> lines = SplitMTextLines(T, h, W, o.TextHeightFactor);
    const TColor color = t.Color != 0 ? TColor(t.Color) : AciToColor(look.layerColor(t.Layer));
    const int rot = NormalizedTenths(t.Rotation);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        GElement g;
        g.Kind = 11;
        g.LineWidth = 1;
        g.Text = Utf8(line);
        g.LayerName = look.layerName(t.Layer);
        g.LineColor = color;
        TextHeight(g, h, o.TextHeightFactor);
        g.Escapement = g.Orientation = rot;
        DPunkt p0{t.Position.x, t.Position.y - double(i) * h * 1.3, 0};
        const double len = double(line.size());
        const double w = nearest(len * h * 0.95);
        switch (t.Attachment) {
        case 1: p0.y -= h; break;
        case 2: p0.y -= h; p0.x -= w / 2; break;
        case 3: p0.y -= h; p0.x -= w; break;
        case 4: p0.y -= h / 2; break;
        case 5: p0.y -= h / 2; p0.x -= w / 2; break;
        case 6: p0.y -= h / 2; p0.x -= w; break;
        case 8: p0.x -= w / 2; break;
        case 9: p0.x -= w; break;
        default: break;
        }
        TextBox(g, p0, len * h, h);
        out.push_back(std::move(g));
    }
}

// ---- hatches

struct SourceRef {
    int Type;
    std::size_t Index;
};

class HandleIndex {
public:
    explicit HandleIndex(const DEntities& e)
    {
        // Search order of the boundary sources; empty handles never match.
        add(e.Lines, dxLine); add(e.Polylines, dxPolyline); add(e.LWPolylines, dxLWPolyline);
        add(e.Circles, dxCircle); add(e.Ellipses, dxEllipse); add(e.Arcs, dxArc); add(e.Splines, dxSpline);
    }
    const std::vector<SourceRef>* find(const std::string& h) const
    {
        if (h.empty())
            return nullptr;
        auto it = map_.find(h);
        return it == map_.end() ? nullptr : &it->second;
    }

private:
    template <class V>
    void add(const V& v, int type)
    {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!v[i].Handle.empty())
                map_[v[i].Handle].push_back(SourceRef{type, i});
    }
    std::unordered_map<std::string, std::vector<SourceRef>> map_;
};

void Append(std::vector<DPunkt>& pts, double x, double y)
{
    if (pts.size() < kMaxPoints)
        pts.push_back(DPunkt{x, y, 0});
}

void HatchSource(DEntities& ents, const SourceRef& r, Lookups& look, GElement& g)
{
    auto& pts = g.Points;
    switch (r.Type) {
    case dxLine: {
        const DLine& e = ents.Lines[r.Index];
        g.LineColor = look.color(e.Color, e.Layer);
        Append(pts, e.Start.x, e.Start.y);
        Append(pts, e.End.x, e.End.y);
        break;
    }
    case dxPolyline:
    case dxLWPolyline: {
        const DPolyline& e = r.Type == dxPolyline ? ents.Polylines[r.Index] : ents.LWPolylines[r.Index];
        g.LineColor = look.color(e.Color, e.Layer);
        for (std::size_t i = r.Type == dxPolyline ? 1 : 0; i < e.Points.size(); ++i)
            Append(pts, e.Points[i].x, e.Points[i].y);
        break;
    }
    case dxCircle: {
        const DCircle& e = ents.Circles[r.Index];
        g.LineColor = look.color(e.Color, e.Layer);
        for (int q = 0; q <= 61; ++q)
            Append(pts, e.Centre.x + e.Radius * std::cos(q / 10.0), e.Centre.y + e.Radius * std::sin(q / 10.0));
        break;
    }
    case dxEllipse: {
        const DEllipse& e = ents.Ellipses[r.Index];
        g.LineColor = look.color(e.Color, e.Layer);
        const double a = nearest(std::hypot(e.MajorAxis.x, e.MajorAxis.y));
        if (a == 0) { // too small to have a direction: its centre stands for it
            Append(pts, e.Centre.x, e.Centre.y);
            break;
        }
        const double b = nearest(a * e.AxisRatio);
        const double cs = e.MajorAxis.x / a, sn = e.MajorAxis.y / a;
        for (int q = 0; q <= 61; ++q) {
            const double t = q / 10.0;
            Append(pts, e.Centre.x + a * std::cos(t) * cs - b * std::sin(t) * sn,
                   e.Centre.y + a * std::cos(t) * sn + b * std::sin(t) * cs);
        }
        break;
    }
    case dxArc: {
        const DArc& e = ents.Arcs[r.Index];
        g.LineColor = look.color(e.Color, e.Layer);
        const double startDeg = NormalizedDegrees(e.StartAngle);
        const int s = nearest(startDeg * 0.1745);
        const int en = nearest((WholeTurn(e) ? startDeg + 360.0 : NormalizedDegrees(e.EndAngle)) * 0.1745);
        auto at = [&](int q) {
            Append(pts, e.Centre.x + e.Radius * std::cos(q / 10.0), e.Centre.y + e.Radius * std::sin(q / 10.0));
        };
        if (s < en) {
            for (int q = s; q <= en; ++q) at(q);
        } else {
            for (int q = s; q <= 62; ++q) at(q);
            for (int q = 0; q <= en; ++q) at(q);
        }
        break;
    }
    case dxSpline: {
        DSpline& e = ents.Splines[r.Index];
        g.LineColor = look.color(e.Color, e.Layer);
        SplinePoints(e, pts);
        break;
    }
    default:
        break;
    }
}

void ConvertHatches(DTempDxf& buf, Lookups& look, std::vector<GElement>& out)
{
    if (buf.Entities.Hatches.empty())
        return;
    const HandleIndex index(buf.Entities);
    for (DHatch& h : buf.Entities.Hatches) {
        h.Konwertuj();
        const std::size_t paths = std::min<std::size_t>(std::size_t(std::max(h.PathCount, 0)), h.Paths.size());
        for (std::size_t p = 0; p < paths; ++p) {
            GElement g;
            g.Kind = 6;
            g.LayerName = look.layerName(h.Layer);
            g.FillColor = look.color(h.Color, h.Layer);
            g.LineWidth = 1;
            g.LineStyle = 0;
            g.FillStyle = HatchFillStyle(h.PatternCode);
            const DGranica& path = h.Paths[p];
            const std::size_t sources =
                std::min<std::size_t>(std::size_t(std::max(path.SourceCount, 0)), path.SourceHandles.size());
            for (std::size_t j = 0; j < sources; ++j)
                if (const auto* refs = index.find(path.SourceHandles[j]))
                    for (const SourceRef& r : *refs)
                        HatchSource(buf.Entities, r, look, g);
            out.push_back(std::move(g));
        }
    }
}

// ---- checks

bool Overflowed(const GElement& g)
{
    auto finite = [](const DPunkt& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    if (!finite(g.Centre) || !finite(g.Radii) || !std::isfinite(g.TextHeightReal))
        return true;
    for (const DPunkt& p : g.Points)
        if (!finite(p))
            return true;
    return false;
}

// ---- polylines

// Hands the points of the outline of n vertices, bulged segments as
// kBulgeSteps chords, to sink: at most kMaxPoints of them.
template <class Sink>
void ForEachOutlinePoint(const DPunkt* v, std::size_t n, Sink&& sink)
{
    if (n == 0)
        return;
    std::size_t count = 0;
    auto put = [&](double x, double y) {
        if (count < kMaxPoints)
            sink(x, y);
        ++count;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const DPunkt P1 = v[i], P2 = v[i + 1];
        put(P1.x, P1.y);
        const double b = P1.z;
        if (b == 0 || !std::isfinite(b) || std::fabs(b) > kMaxBulge)
            continue;
        const double theta = 4.0 * std::atan(b);
        const double c = Dist(P1, P2);
        const double R = std::fabs((c / 2.0) / std::sin(theta / 2.0));
        if (!(c > 0) || !std::isfinite(R))
            continue; // coincident vertices: nothing to bend
        double phi = std::atan2(P2.y - P1.y, P2.x - P1.x);
        phi += (b > 0 ? 1 : -1) * (kPi - std::fabs(theta)) / 2.0;
        const DPunkt C{P1.x + R * std::cos(phi), P1.y + R * std::sin(phi), 0};
        const double a0 = std::atan2(P1.y - C.y, P1.x - C.x);
        for (int k = 1; k < kBulgeSteps; ++k) {
            const double a = a0 + k * theta / kBulgeSteps;
            put(C.x + R * std::cos(a), C.y + R * std::sin(a));
        }
        if (count >= kMaxPoints)
            break;
    }
    if (count < kMaxPoints)
        put(v[n - 1].x, v[n - 1].y);
}

std::vector<DPunkt> OutlineOf(const DPunkt* v, std::size_t n)
{
    std::vector<DPunkt> out;
    std::size_t room = n;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (v[i].z != 0)
            room += kBulgeSteps - 1;
    out.reserve(std::min(room, kMaxPoints));
    ForEachOutlinePoint(v, n, [&out](double x, double y) { out.push_back(DPunkt{x, y, 0}); });
    return out;
}

// ---- extents

struct Box {
    DPunkt Min{1e300, 1e300, 0}, Max{-1e300, -1e300, 0};
    bool Any = false;
    void add(double x, double y, double r = 0)
    {
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r))
            return;
        r = std::fabs(r);
        Min.x = std::min(Min.x, x - r); Min.y = std::min(Min.y, y - r);
        Max.x = std::max(Max.x, x + r); Max.y = std::max(Max.y, y + r);
        Any = true;
    }
    void add(const DPunkt& p, double r = 0) { add(p.x, p.y, r); }
    template <class V>
    void addAll(const V& pts, std::size_t from = 0)
    {
        for (std::size_t i = from; i < pts.size(); ++i)
            add(pts[i]);
    }
};

} // namespace

DxfLinetypes& DxfImportLinetypes()
{
    static DxfLinetypes table;
    return table;
}

DxfConvertOptions& DxfImportOptions()
{
    static DxfConvertOptions options;
    return options;
}

QStringList& DxfImportWarnings()
{
    static QStringList list;
    return list;
}

int NormalizedTenths(double tenths)
{
    if (!std::isfinite(tenths))
        return 0;
    double t = std::fmod(tenths, 3600.0);
    if (t < 0)
        t += 3600.0;
    const int n = nearest(t);
    return n >= 3600 ? 0 : n;
}

std::vector<DPunkt> PolylineOutline(const std::vector<DPunkt>& v)
{
    return OutlineOf(v.data(), v.size());
}

std::vector<std::string> SplitMTextLines(const std::string& T, double height, double W, double factor)
{
    std::vector<std::string> lines;
    const std::size_t L = T.size();
    std::size_t s = 0, q = 0;
    bool haveSpace = false;
    double c = 0;
    const double limit = W + 30.0;
    for (std::size_t k = 0; k + 1 < L; ++k) {
        c += 1;
        if (T[k] == '\\' && T[k + 1] == 'P') {
            lines.push_back(k > s ? T.substr(s, k - s) : std::string());
            s = k + 2;
            c = 0;
        }
        if (T[k] == ' ') {
            q = k;
            haveSpace = true;
        }
        // A word longer than the frame stays whole: cut only at a space of this line.
        if (c * height * factor > limit && haveSpace && q >= s) {
            lines.push_back(T.substr(s, q - s));
            c = double(k - q);
            s = q + 1;
        }
    }
    lines.push_back(s < L ? T.substr(s) : std::string());
    return lines;
}

bool DxfEntityExtents(const DTempDxf& buf, DPunkt& min, DPunkt& max)
{
    Box b;
    const DEntities& e = buf.Entities;
    for (const auto& x : e.Lines) { b.add(x.Start); b.add(x.End); }
    for (const auto& x : e.XLines) b.add(x.BasePoint);
    for (const auto& x : e.Rays) b.add(x.BasePoint);
    // Bulged segments reach past their vertices.
    auto polyline = [&b](const std::vector<DPunkt>& pts, std::size_t from) {
        bool bulged = false;
        for (std::size_t i = from; i + 1 < pts.size() && !bulged; ++i)
            bulged = pts[i].z != 0;
        if (!bulged)
            b.addAll(pts, from);
        else if (from < pts.size())
            ForEachOutlinePoint(pts.data() + from, pts.size() - from, [&b](double x, double y) { b.add(x, y); });
    };
    for (const auto& x : e.Polylines)
        if (!x.Points.empty())
            polyline(x.Points, 1);
    for (const auto& x : e.LWPolylines) polyline(x.Points, 0);
    for (const auto& x : e.Leaders) b.addAll(x.Points);
    for (const auto& x : e.Solids) b.addAll(x.Points);
    for (const auto& x : e.MLines) b.addAll(x.Points);
    for (const auto& x : e.Splines) { b.addAll(x.FitPoints); if (x.FitPoints.empty()) b.addAll(x.ControlPoints); }
    for (const auto& x : e.Arcs) b.add(x.Centre, x.Radius);
    for (const auto& x : e.Circles) b.add(x.Centre, x.Radius);
    for (const auto& x : e.Ellipses) b.add(x.Centre, std::hypot(x.MajorAxis.x, x.MajorAxis.y));
    for (const auto& x : e.Texts) b.add(x.Position);
    for (const auto& x : e.MTexts) b.add(x.Position);
    if (!b.Any)
        return false;
    min = b.Min;
    max = b.Max;
    return true;
}

void ValidateDxfExtents(DTempDxf& buf)
{
    const DPunkt hmin = buf.ExtMin, hmax = buf.ExtMax;
    constexpr double kHuge = 1e12;
    const bool finite = std::isfinite(hmin.x) && std::isfinite(hmin.y) && std::isfinite(hmax.x) &&
                        std::isfinite(hmax.y) && std::fabs(hmin.x) < kHuge && std::fabs(hmin.y) < kHuge &&
                        std::fabs(hmax.x) < kHuge && std::fabs(hmax.y) < kHuge;
    const bool ordered = finite && hmin.x <= hmax.x && hmin.y <= hmax.y;
    const bool absent = hmin.x == 0 && hmin.y == 0 && hmax.x == 0 && hmax.y == 0;
    DPunkt emin, emax;
    if (!DxfEntityExtents(buf, emin, emax)) {
        if (!ordered) {
            buf.ExtMin = DPunkt{};
            buf.ExtMax = DPunkt{};
        }
        return;
    }
    bool ok = ordered && !absent;
    if (ok) {
        // The header box must hold the entities (stale extents would cut them
        // off the sheet) and must not dwarf them.
        const double sx = std::max(emax.x - emin.x, 1.0), sy = std::max(emax.y - emin.y, 1.0);
        const double tx = 0.01 * sx, ty = 0.01 * sy;
        ok = hmin.x <= emin.x + tx && hmin.y <= emin.y + ty && hmax.x >= emax.x - tx && hmax.y >= emax.y - ty;
        const double span = std::max(sx, sy);
        ok = ok && (hmax.x - hmin.x) <= 1000.0 * span && (hmax.y - hmin.y) <= 1000.0 * span;
    }
    if (!ok) {
        buf.ExtMin = DPunkt{emin.x, emin.y, 0};
        buf.ExtMax = DPunkt{emax.x, emax.y, 0};
    }
}

void ConvertDxfEntities(DTempDxf& buf, DxfLinetypes& lt, std::vector<GElement>& out, const DxfConvertOptions& o)
{
    DEntities& E = buf.Entities;
    out.reserve(out.size() + E.total() + E.MLines.size());
    Lookups look(buf, lt);

    // Geometry that overflowed on the way (absurd sizes near the limits of a
    // real) has no place in a drawing. New elements are checked while they
    // are still at hand; the list keeps its order.
    std::size_t checked = out.size();
    auto settle = [&] {
        std::size_t w = checked;
        for (std::size_t r = checked; r < out.size(); ++r) {
            if (Overflowed(out[r]))
                continue;
            if (w != r)
                out[w] = std::move(out[r]);
            ++w;
        }
        out.erase(out.begin() + std::ptrdiff_t(w), out.end());
        checked = w;
    };

    for (const DLine& e : E.Lines) {
        GElement& g = LineElement(out, 2, e, look);
        g.Points = {DPunkt{e.Start.x, e.Start.y, 0}, DPunkt{e.End.x, e.End.y, 0}};
        settle();
    }
    for (const DXLine& e : E.XLines) {
        GElement& g = LineElement(out, 2, e, look);
        ConstructionLine(e, buf, false, g);
        settle();
    }
    for (const DRay& e : E.Rays) {
        GElement& g = LineElement(out, 2, e, look);
        ConstructionLine(e, buf, true, g);
        settle();
    }
    auto polyline = [&](const DPolyline& e, bool ownPoint) {
        if (e.Points.size() <= (ownPoint ? 1u : 0u))
            return; // no vertices
        GElement& g = LineElement(out, e.Flags == 1 || e.Flags == 129 ? 6 : 3, e, look);
        Unfilled(g);
        const std::size_t from = ownPoint ? 1 : 0;
        g.Points = OutlineOf(e.Points.data() + from, e.Points.size() - from);
        settle();
    };
    for (const DPolyline& e : E.Polylines)
        polyline(e, true);
    for (const DLWPolyline& e : E.LWPolylines)
        polyline(e, false);
    for (const DLeader& e : E.Leaders) {
        if (e.Points.empty())
            continue;
        GElement& g = LineElement(out, 3, e, look);
        for (const DPunkt& p : e.Points)
            g.Points.push_back(DPunkt{p.x, p.y, 0});
        settle();
    }
    for (const DSolid& e : E.Solids) {
        if (e.Points.empty())
            continue;
        GElement& g = LineElement(out, 6, e, look);
        Unfilled(g);
        for (const DPunkt& p : e.Points)
            g.Points.push_back(DPunkt{p.x, p.y, 0});
        // The corners go round as 10, 11, 13, 12; files write them 10, 11, 12, 13.
        if (g.Points.size() == 4)
            std::swap(g.Points[2], g.Points[3]);
        settle();
    }
    for (const DMLine& e : E.MLines) {
        if (e.Points.empty())
            continue;
        LineElement(out, 3, e, look);
        LineElement(out, 3, e, look);
        GElement& g = out[out.size() - 2];
        GElement& h = out.back();
        g.Points.reserve(e.Points.size());
        h.Points.reserve(e.Points.size());
        for (std::size_t j = 0; j < e.Points.size(); ++j) {
            const DPunkt p = e.Points[j];
            const DPunkt m = j < e.MiterDirections.size() ? e.MiterDirections[j] : DPunkt{};
            g.Points.push_back(DPunkt{p.x, p.y, 0});
            h.Points.push_back(DPunkt{p.x - e.Scale * m.x, p.y - e.Scale * m.y, 0});
        }
        settle();
    }
    for (const DEllipse& e : E.Ellipses) {
        GElement& g = LineElement(out, 5, e, look);
        Unfilled(g);
        EllipseElement(e, g);
        settle();
    }
    for (DSpline& e : E.Splines) {
        GElement& g = LineElement(out, 3, e, look);
        SplinePoints(e, g.Points);
        settle();
    }
    for (const DCircle& e : E.Circles) {
        GElement& g = LineElement(out, 5, e, look);
        Unfilled(g);
        g.Centre = DPunkt{e.Centre.x, e.Centre.y, 0};
        g.Radii = DPunkt{e.Radius, e.Radius, 0};
        g.Angle = 0;
        AddCircle(g, e.Centre, e.Radius);
        settle();
    }
    for (const DArc& e : E.Arcs) {
        GElement& g = LineElement(out, 8, e, look);
        ArcElement(e, g);
        settle();
    }
    for (const DText& e : E.Texts) {
        ConvertText(e, look, o, out);
        settle();
    }
    for (DMText& e : E.MTexts) {
        ConvertMText(e, look, o, out);
        settle();
    }
    ConvertHatches(buf, look, out);
    settle();
}
