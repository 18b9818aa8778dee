#include "dxf/DxfToElements.h"

#include "dxf/DxfConvertParts.h"
#include "dxf/HatchConverter.h"

#include "drawing/DrawingScale.h"
#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfShapes.h"
#include "dxf/DxfSpline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <numbers>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace dxfconvert {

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

// Angles a whole turn or more apart (0 .. 360): the normalised angles are
// equal, yet the arc is a full circle, not nothing.
bool WholeTurn(const DArc& e)
{
    return std::isfinite(e.StartAngle) && std::isfinite(e.EndAngle) && e.StartAngle != e.EndAngle
           && NormalizedDegrees(e.StartAngle) == NormalizedDegrees(e.EndAngle);
}

// The curve of a spline as CAD shows it: the B-spline of its control points
// and knots when it has them (fit points are then only what it was made
// from), else the curve through its fit points.
void SplinePoints(DSpline& sp, std::vector<DPunkt>& out)
{
    if (!sp.ControlPoints.empty())
        AppendControlSpline(sp.ControlPoints, sp.Degree, sp.Knots, sp.Weights, out);
    else if (SplineFitPoints(sp) > 0)
        AppendFitSpline(sp, out);
}
void SplinePoints(DSpline& sp, const DxfPointSink& put, std::size_t most)
{
    if (!sp.ControlPoints.empty())
        ForControlSpline(sp.ControlPoints, sp.Degree, sp.Knots, sp.Weights, put, most);
    else if (SplineFitPoints(sp) > 0)
        ForFitSpline(sp, put, most);
}
// The most points of that curve.
std::size_t SplineCurveBound(const DSpline& sp)
{
    return SplinePointsBound(sp.ControlPoints.empty() ? SplineFitPoints(sp) : sp.ControlPoints.size());
}

// Streams a list of points.
DxfShapePoints PointsOf(const std::vector<DPunkt>& v)
{
    return [&v](const DxfPointSink& put) {
        for (const DPunkt& p : v)
            put(p);
    };
}

// Notes a shape that was simplified to fit one element.
void NoteSimplified(const DxfSimplified& s, double tolerance, DxfConvertNotes& notes)
{
    if (!s.Simplified)
        return;
    ++notes.ShapesSimplified;
    if (s.Tolerance > tolerance)
        notes.CoarsestSimplificationPixels =
            std::max(notes.CoarsestSimplificationPixels, s.Tolerance / tolerance * DxfSimplifyPixels);
}

} // namespace dxfconvert

using namespace dxfconvert;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = 0.01745;      // radians per degree of the arc conversion
constexpr int kCurveSteps = DxfCurveSteps;
constexpr double kMaxTextHeight = 13000.0; // staged height; times 2.3516 still fits 16 bits
constexpr std::size_t kMaxPoints = DxfMaxElementPoints;

QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

double Dist(const DPunkt& a, const DPunkt& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The line type name that means the layer's, in any letter case.
bool ByLayer(DxfStr name)
{
    constexpr std::string_view word = "bylayer";
    if (name.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((name[i] | 0x20) != word[i])
            return false;
    return true;
}

// What one conversion looks up by name, each table indexed once: a layer's
// colour index and its name as a shared QString, a line type's style with
// its pattern, and the dimension styles.
class Lookups final : public LayerLookups {
public:
    Lookups(const DTempDxf& buf, DxfLinetypes& lt) : buf_(buf), lt_(lt)
    {
        // The first layer of a name gives its colour.
        layers_.reserve(buf.Layers.size());
        for (const DLayer& l : buf.Layers)
            layers_.emplace(l.Name, Layer{l.Color, l.LineType, SharedText(), false});
        for (const DDimStyle& d : buf.DimStyles)
            dimStyles_.emplace(d.Name, &d);
    }

    std::int32_t layerColor(DxfStr layer) { return layerOf(layer).Color; }
    const SharedText& layerName(DxfStr layer) override
    {
        Layer& l = layerOf(layer);
        if (!l.Named) {
            l.Name = Utf8(layer);
            l.Named = true;
        }
        return l.Name;
    }
    // Colour 256 (by layer) and an absent colour take the layer's; so does a
    // colour by block that no insert placed.
    TColor color(std::int32_t color, DxfStr layer) override
    {
        return AciToColor(color != 0 && color != 256 && color != DxfColorByBlock ? color : layerColor(layer));
    }
    const DDimStyle* dimStyle(DxfStr name) const
    {
        auto it = dimStyles_.find(name);
        return it == dimStyles_.end() ? nullptr : it->second;
    }
    // 1 with the pattern for a dashed line type, else 0. A line type by
    // layer (or none) is the layer's. The table's last pattern is left as a
    // direct lookup would leave it.
    int lineStyle(DxfStr name, DxfStr layer, const DashList*& pattern)
    {
        if (name.empty() || ByLayer(name))
            name = layerOf(layer).LineType;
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
                lt_.LinetypeDashPattern = t.Pattern.toVector();
                patternSet_ = &t;
            }
            pattern = &t.Pattern;
        }
        return t.Style;
    }
    const DTempDxf& buffer() const { return buf_; }

private:
    struct Layer {
        std::int32_t Color = 0;
        DxfStr LineType;
        SharedText Name;
        bool Named = false;
    };
    struct Linetype {
        int Style = 0;
        DashList Pattern;
    };
    Layer& layerOf(DxfStr layer)
    {
        if (lastLayer_ && lastLayer_->first == layer)
            return lastLayer_->second;
        auto it = layers_.find(layer);
        if (it == layers_.end())
            it = layers_.emplace(layer, Layer{}).first; // no such layer: colour 0
        lastLayer_ = &*it;
        return it->second;
    }
    const DTempDxf& buf_;
    DxfLinetypes& lt_;
    // Map nodes stay where they are when the maps grow.
    std::unordered_map<DxfStr, Layer> layers_;
    std::unordered_map<DxfStr, Linetype> linetypes_;
    std::unordered_map<DxfStr, const DDimStyle*> dimStyles_;
    std::pair<const DxfStr, Layer>* lastLayer_ = nullptr;
    std::pair<const DxfStr, Linetype>* lastLinetype_ = nullptr;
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
    const DashList* pattern = nullptr;
    g.LineStyle = look.lineStyle(e.LineType, e.Layer, pattern);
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
            g.Points = {DPunkt{B.x, B.y}, DPunkt{B.x + f * dir.x, B.y + f * dir.y}};
        else
            g.Points = {DPunkt{B.x + f * dir.x, B.y + f * dir.y}, DPunkt{B.x - b * dir.x, B.y - b * dir.y}};
        for (const DPunkt& p : g.Points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        return true;
    };
    if (ends(d))
        return;
    // A direction so long that the ends overflow: its unit vector instead.
    const double len = std::hypot(d.x, d.y);
    if (std::isfinite(len) && len > 0 && ends(DPunkt{d.x / len, d.y / len}))
        return;
    g.Points = {DPunkt{B.x, B.y}, DPunkt{B.x, B.y}};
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

const CurveSteps& EllipseSteps()
{
    static const CurveSteps steps([](int k) { return k * 2.0 * kPi / kCurveSteps; });
    return steps;
}

// The outline of a circle: a point every 6 degrees from angle 0, worked out
// when read.
void AddCircle(GElement& g, const DPunkt& c, double r)
{
    PointCurve k;
    k.Centre = c;
    k.Radii = DPunkt{r, r};
    k.Sweep = 360.0 / kCurveSteps;
    k.InDegrees = true;
    g.Points = PointList::fromCurve(k, kCurveSteps);
}

void EllipseElement(const DEllipse& e, GElement& g)
{
    const DPunkt c = e.Centre, m = e.MajorAxis;
    double a = std::hypot(m.x, m.y);
    if (a == 0 || !std::isfinite(a))
        a = 0.01;
    const double b = a * e.AxisRatio;
    g.Centre = DPunkt{c.x, c.y};
    g.Radii = DPunkt{a, b};
    const double cs = std::clamp(m.x / a, -1.0, 1.0);
    const double sn = std::clamp(m.y / a, -1.0, 1.0);
    const double deg = std::acos(cs) * 180.0 / kPi;
    g.Angle = std::clamp(nearest(sn >= 0 ? deg : 180.0 - deg), 0, 180);
    const CurveSteps& st = EllipseSteps();
    std::vector<DPunkt> pts(kCurveSteps);
    for (int k = 0; k < kCurveSteps; ++k) {
        const double ct = st.Cos[k], stk = st.Sin[k];
        pts[k] = DPunkt{c.x + a * ct * cs - b * stk * sn, c.y + a * ct * sn + b * stk * cs};
    }
    g.Points = pts;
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
    // Point k < n at s + k w / n, the last one at en; worked out when read.
    PointCurve k;
    k.Centre = e.Centre;
    k.Radii = DPunkt{e.Radius, e.Radius};
    k.Start = s;
    k.Sweep = w;
    k.Steps = std::uint32_t(std::max(n, 1));
    k.End = en;
    k.LastAtEnd = true;
    g.Points = PointList::fromCurve(k, std::size_t(n) + 1);
}

// The visible edges of a polyface mesh's faces, as CAD draws them: each run
// of edges that follow one another round a face, a whole face closed on
// itself. Vertex numbers count the mesh's vertices from 1 (Points[1] on).
// False as soon as `take` refuses a run.
template <class Take>
bool PolyfaceEdges(const DPolyline& e, Take&& take)
{
    std::vector<DPunkt> run;
    const std::size_t vertices = e.Points.size() - 1;
    for (const DFace& f : e.Faces) {
        int n = 0;
        while (n < 4 && f[std::size_t(n)] != 0)
            ++n;
        if (n < 2)
            continue;
        auto at = [&](int k) -> const DVertex* {
            const std::int64_t v = std::abs(std::int64_t(f[std::size_t(k % n)]));
            return v >= 1 && std::size_t(v) <= vertices ? &e.Points[std::size_t(v)] : nullptr;
        };
        auto shown = [&](int k) { return f[std::size_t(k % n)] > 0 && at(k) && at(k + 1); };
        // Start after a hidden edge, so that a run is never cut in two.
        int start = 0;
        while (start < n && shown(start))
            ++start;
        start = start == n ? 0 : start + 1;
        run.clear();
        for (int i = 0; i < n; ++i) {
            const int k = start + i;
            if (shown(k)) {
                if (run.empty())
                    run.push_back(DPunkt{at(k)->x, at(k)->y});
                run.push_back(DPunkt{at(k + 1)->x, at(k + 1)->y});
            } else if (!run.empty()) {
                if (!take(run))
                    return false;
                run.clear();
            }
        }
        if (!run.empty() && !take(run))
            return false;
    }
    return true;
}

// ---- texts

// SplitMTextLines into `lines`, whose room serves text after text; `widths`,
// when given, gets each line's width as `width` gives it for the whole line.
template <class Width>
void SplitLines(std::string_view T, double frameWidth, Width&& width, double slack, std::vector<std::string_view>& lines,
                std::vector<double>* widths)
{
    lines.clear();
    if (widths)
        widths->clear();
    // Each line with its width: where the line was last measured whole, or
    // measured now.
    auto addLine = [&](std::string_view line, double whole) {
        lines.emplace_back(line);
        if (widths)
            widths->push_back(whole >= 0 ? whole : width(line));
    };
    // Widths of runs of blanks by their length: mostly one blank, seldom
    // many.
    std::array<double, 8> blanks;
    blanks.fill(-1.0);
    auto blanksWidth = [&](std::string_view run) {
        if (run.size() >= blanks.size())
            return width(run);
        double& w = blanks[run.size()];
        if (w < 0)
            w = width(run);
        return w;
    };
    std::size_t s = 0;
    while (true) {
        // One paragraph: up to the next break ("\P", capital P only).
        const std::size_t brk = T.find("\\P", s);
        const std::string_view para = T.substr(s, brk == std::string_view::npos ? std::string_view::npos : brk - s);
        if (frameWidth <= 0) {
            addLine(para, -1.0);
        } else {
            // Whole words while the line fits the frame; the blanks where a
            // line is cut are dropped, and a word wider than the frame stays
            // whole on a line of its own. Measuring the line so far for every
            // word would grow with the square of its length: each word and
            // run of blanks is measured once and their widths add up. Kerning
            // and the measurer's rounding make the sum differ from the whole
            // line's width by up to `slack` a piece, so where the sum comes
            // that near the frame the line is measured whole.
            std::size_t start = 0, end = 0; // the line so far: para[start, end)
            double lineWidth = 0;          // its width, as the sum of its pieces
            std::size_t pieces = 0;        // pieces added since it was measured whole (0: it is its width)
            for (std::size_t k = 0; k < para.size();) {
                std::size_t w0 = k;
                while (w0 < para.size() && para[w0] == ' ')
                    ++w0;
                std::size_t w1 = w0;
                while (w1 < para.size() && para[w1] != ' ')
                    ++w1;
                if (w1 == w0) // blanks at the end
                    break;
                const std::string_view word = para.substr(w0, w1 - w0);
                if (end == start) {
                    // The paragraph's first word, with any blanks before it.
                    lineWidth = width(para.substr(start, w1 - start));
                    pieces = 0;
                } else {
                    const double before = pieces == 0 ? lineWidth : -1.0;
                    const double wordWidth = width(word);
                    const double sum = lineWidth + blanksWidth(para.substr(end, w0 - end)) + wordWidth;
                    const double margin = slack * double(pieces + 3);
                    bool over = sum - margin > frameWidth;
                    if (!over && sum + margin > frameWidth) {
                        const double whole = width(para.substr(start, w1 - start));
                        over = whole > frameWidth;
                        lineWidth = whole;
                        pieces = 0;
                    } else {
                        lineWidth = sum;
                        pieces += 2;
                    }
                    if (over) {
                        addLine(para.substr(start, end - start), before);
                        start = w0;
                        lineWidth = wordWidth;
                        pieces = 0;
                    }
                }
                end = w1;
                k = w1;
            }
            addLine(para.substr(start), pieces == 0 && end == para.size() && end > start ? lineWidth : -1.0);
        }
        if (brk == std::string_view::npos)
            break;
        s = brk + 2;
    }
}


void TextBox(GElement& g, const DPunkt& p0, double width, double height)
{
    g.Points = {DPunkt{p0.x, p0.y}, DPunkt{p0.x, p0.y + 1.3 * height},
                DPunkt{p0.x + width, p0.y + 1.3 * height}, DPunkt{p0.x + width, p0.y}};
}

void TextHeight(GElement& g, double height, double factor)
{
    double h = factor * height;
    if (!std::isfinite(h) || h < 0)
        h = 0;
    g.TextHeightReal = std::min(h, kMaxTextHeight);
    g.TextHeight = nearest(g.TextHeightReal);
}

// The widths of the texts of one conversion, in the drawing's font at each
// element's height and style: the import's widths, or its own.
class TextMeter {
public:
    TextMeter(const DxfConvertOptions& o, DxfBudget* budget) : o_(o)
    {
        if (!o.TextWidths) {
            if (budget)
                own_.emplace(o.MeasuredTextChars, DxfTextWidthCacheBytesFor(budget->Limit), DxfTextWidthCharge(*budget));
            else
                own_.emplace(o.MeasuredTextChars, DxfTextWidthCacheBytes);
        }
        widths_ = o.TextWidths ? o.TextWidths : &*own_;
    }

    // The drawn height of the text element `g`.
    int cell(const GElement& g) const
    {
        return std::clamp(nearest(g.TextHeightReal * o_.SheetUnitsPerPixel), 0, 1 << 20);
    }
    // The widths of the text element `g`: its height and style in the font.
    TextWidthCache::Font& font(const GElement& g)
    {
        static const QString name = QString::fromLatin1(DefaultElementFontName);
        return widths_->font(name, cell(g), g.Italic != 0, g.FontWeight);
    }
    // The words of a text (UTF-8) whose parts are measured in `font`.
    TextWidthCache::Runs& runs(TextWidthCache::Font& font, std::string_view text)
    {
        runs_.assign(*widths_, font, text);
        return runs_;
    }
    // The width (sheet units) of the text of `g`, given in UTF-8, as `g`
    // draws it; kept for the element's take-over.
    double elementWidth(std::string_view text, const GElement& g)
    {
        TextWidthCache::Font& f = font(g);
        const double w = widths_->width(f, text);
        remember(f, g.Text, w);
        return w;
    }
    // Keeps the width of an element's text for its take-over.
    void remember(TextWidthCache::Font& font, const QString& text, double width)
    {
        widths_->remember(font, text, width);
    }

    // The lines of the MTEXT at hand and their widths, room kept from text
    // to text.
    std::vector<std::string_view> lines;
    std::vector<double> widths;

private:
    const DxfConvertOptions& o_;
    std::optional<TextWidthCache> own_;
    TextWidthCache* widths_ = nullptr;
    TextWidthCache::Runs runs_;
};

// The left end of a TEXT's baseline. An aligned text (72/73 not both 0)
// hangs from its alignment point as CAD places it: the width is the one the
// text will be drawn with, the heights follow the cap height.
DPunkt TextBaselineStart(const DText& t, const GElement& g, std::string_view text, TextMeter& meter)
{
    const int h = t.HorizontalAlign, v = t.VerticalAlign;
    if ((h == 0 && v == 0) || h == 3 || h == 5 || h < 0 || h > 5 || v < 0 || v > 3)
        return t.Position; // left on the baseline; aligned and fit start there too
    const double H = t.Height;
    double dx = 0, dy = 0;
    if (h == 1 || h == 2 || h == 4) {
        const double w = meter.elementWidth(text, g);
        dx = h == 2 ? -w : -w / 2;
    }
    constexpr double descender = 0.333; // of the cap height, as CAD's text font
    if (h == 4)
        dy = -H + (1 + descender) * H / 2; // middle of the whole text
    else if (v == 1)
        dy = descender * H;
    else if (v == 2)
        dy = -H / 2;
    else if (v == 3)
        dy = -H;
    const double a = t.Rotation / 10.0 * kPi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    return DPunkt{t.AlignPoint.x + dx * ca - dy * sa, t.AlignPoint.y + dx * sa + dy * ca};
}

void ConvertText(const DText& t, Lookups& look, TextMeter& meter, const DxfConvertOptions& o,
                 std::vector<GElement>& out)
{
    GElement& g = out.emplace_back();
    g.Kind = 11;
    g.LineWidth = 1;
    g.LineColor = look.color(t.Color, t.Layer);
    const std::string text = ReplaceDxfTextCodes(t.Text);
    g.Text = Utf8(text);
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
    TextBox(g, TextBaselineStart(t, g, text, meter), double(t.Text.size()) * t.Height, t.Height);
}

void ConvertMText(DMText& t, Lookups& look, TextMeter& meter, const DxfConvertOptions& o,
                  std::vector<GElement>& out)
{
    t.Konwertuj();
    std::string replaced;
    std::string_view T = t.Text;
    if (T.find("%%") != std::string_view::npos) {
        replaced = ReplaceDxfTextCodes(T);
        T = replaced;
    }
    const double h = t.Height;
    GElement line;
    line.Kind = 11;
    line.LineWidth = 1;
    line.LayerName = look.layerName(t.Layer);
    line.LineColor = t.Color != 0 ? TColor(t.Color) : AciToColor(look.layerColor(t.Layer));
    TextHeight(line, h, o.TextHeightFactor);
    const int rot = NormalizedTenths(t.Rotation);
    line.Escapement = line.Orientation = rot;
    // Lines are cut where they would pass the frame, as they are drawn; a
    // frame of no width cuts only at the breaks.
    const double W = std::isfinite(t.RectWidth) && t.RectWidth > 0 ? t.RectWidth : 0.0;
    // The sum of a line's pieces may differ from its whole width by the
    // measurer's rounding and by kerning between a word and a blank: less
    // than a twentieth of the height in the drawn font, twice that allowed.
    const double slack = 1.0 + 0.1 * meter.cell(line);
    // The words are measured once, and a line summed from them at once.
    TextWidthCache::Font& font = meter.font(line);
    TextWidthCache::Runs& runs = meter.runs(font, T);
    std::vector<std::string_view>& lines = meter.lines;
    std::vector<double>& widths = meter.widths;
    SplitLines(T, W, [&](std::string_view s) { return runs.width(s); }, slack, lines, &widths);
    // Valid factors run from 0.25 to 4; one that is missing or out of its
    // mind falls back to single spacing.
    const double factor = std::isfinite(t.LineSpacing) && t.LineSpacing > 0 ? std::clamp(t.LineSpacing, 0.25, 4.0) : 1.0;
    const double pitch = h * 5.0 / 3.0 * factor;
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        GElement& g = out.emplace_back(line);
        // The spaces no line breaks at show as spaces, and the line is
        // measured as it shows.
        std::string_view text = lines[i];
        const bool noBreak = text.find(DxfNoBreakSpace) != std::string_view::npos;
        if (noBreak) {
            shown.clear();
            for (std::size_t k = 0; k < text.size(); ++k) {
                const bool nbsp = text.substr(k, DxfNoBreakSpace.size()) == DxfNoBreakSpace;
                shown.push_back(nbsp ? ' ' : text[k]);
                k += nbsp ? DxfNoBreakSpace.size() - 1 : 0;
            }
            text = shown;
        }
        g.Text = Utf8(text);
        // The line's place in the text's own frame: lines below one
        // another, shifted by the attachment as wide as the line is drawn;
        // turned with the text.
        const double w = noBreak ? meter.elementWidth(text, g) : widths[i];
        if (!noBreak)
            meter.remember(font, g.Text, w);
        // Baselines stand CAD's pitch apart, 5/3 of the height times the
        // text's spacing factor; the attachment holds the whole block: the
        // top of the first line, the middle between it and the last
        // baseline, or the last baseline.
        const double below = double(i) * pitch, block = double(lines.size() - 1) * pitch;
        DPunkt d{0.0, -below};
        switch (t.Attachment) {
        case 1: d.y -= h; break;
        case 2: d.y -= h; d.x -= w / 2; break;
        case 3: d.y -= h; d.x -= w; break;
        case 4: d.y += (block - h) / 2; break;
        case 5: d.y += (block - h) / 2; d.x -= w / 2; break;
        case 6: d.y += (block - h) / 2; d.x -= w; break;
        case 7: d.y += block; break;
        case 8: d.y += block; d.x -= w / 2; break;
        case 9: d.y += block; d.x -= w; break;
        default: d.y += block; break;
        }
        if (rot != 0) {
            const double a = rot / 10.0 * kPi / 180.0;
            d = DPunkt{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
        }
        TextBox(g, DPunkt{t.Position.x + d.x, t.Position.y + d.y}, w, h);
    }
}

// The elements the MTEXTs will likely make: their paragraphs, and the lines
// their frames cut at a common letter width, a third of the drawn height (a
// line holds a letter and a blank at least).
std::size_t MTextLinesLikely(const DxfArray<DMText>& texts, const DxfConvertOptions& o)
{
    std::size_t lines = 0;
    for (const DMText& t : texts) {
        const std::string_view s = t.Text;
        std::size_t paragraphs = 1;
        for (std::size_t at = s.find("\\P"); at != std::string_view::npos; at = s.find("\\P", at + 2))
            ++paragraphs;
        const double cell = o.TextHeightFactor * t.Height * o.SheetUnitsPerPixel;
        const double cut = double(s.size()) * cell / 3.0 / t.RectWidth;
        if (std::isfinite(cut) && cut >= 1)
            lines += std::min(s.size() / 2, std::size_t(cut));
        lines += paragraphs;
    }
    return lines;
}

// ---- leaders

// The closed filled arrowhead of a leader at its first vertex, pointing at it.
void LeaderArrow(const DLeader& e, const GElement& line, Lookups& look, std::vector<GElement>& out)
{
    if (e.ArrowHead != 1 || e.Points.size() < 2)
        return;
    const DTempDxf& buf = look.buffer();
    const DDimStyle* ds = look.dimStyle(e.DimStyle);
    const double unitSize = buf.Measurement == 1 ? 2.5 : 0.1875; // CAD's defaults
    double size = ds && ds->ArrowSize >= 0 ? ds->ArrowSize : unitSize * buf.UnitFactor;
    if (ds && ds->Scale > 0)
        size *= ds->Scale;
    const DPunkt tip = e.Points[0], next = e.Points[1];
    const double len = std::hypot(tip.x - next.x, tip.y - next.y);
    if (!(len > 0) || !(size > 0) || !std::isfinite(size))
        return;
    const double ux = (tip.x - next.x) / len, uy = (tip.y - next.y) / len;
    const double half = std::sin(18.924644 / 2 * kPi / 180.0) * size; // CAD's closed arrow
    GElement g = line;
    g.Kind = 6;
    g.FillColor = line.LineColor;
    g.FillStyle = 0;
    g.Points = {DPunkt{tip.x - size * ux - half * uy, tip.y - size * uy + half * ux}, DPunkt{tip.x, tip.y},
                DPunkt{tip.x - size * ux + half * uy, tip.y - size * uy - half * ux}};
    out.push_back(std::move(g));
}

// The read part of a large entity array handed back to the kernel while its
// loop goes on; nothing may read those entities again (they read as zeros),
// nor need their destructors.
template <class T> class ConsumedArray {
public:
    static_assert(std::is_trivially_destructible_v<T>, "dropped entities are never destroyed");
    ConsumedArray(const DxfArray<T>& a, bool enabled)
        : base_(reinterpret_cast<const char*>(a.data())), next_(base_),
          enabled_(enabled && a.capacity() * sizeof(T) >= kStep)
    {
    }
    void upTo(std::size_t n)
    {
        const char* end = base_ + n * sizeof(T);
        if (enabled_ && std::size_t(end - next_) >= kStep)
            next_ = DxfDropPages(next_, std::size_t(end - next_));
    }

private:
    static constexpr std::size_t kStep = std::size_t(2) << 20; // a huge page at a time
    const char* base_;
    const char* next_;
    bool enabled_;
};

// ---- checks

bool Overflowed(const GElement& g)
{
    auto finite = [](const DPunkt& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    return !finite(g.Centre) || !finite(g.Radii) || !std::isfinite(g.TextHeightReal) || !g.Points.finite();
}

// ---- extents

struct Box {
    DPunkt Min{1e300, 1e300}, Max{-1e300, -1e300};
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
    template <class P> void add(const P& p, double r = 0) { add(p.x, p.y, r); }
    template <class V>
    void addAll(const V& pts, std::size_t from = 0)
    {
        for (std::size_t i = from; i < pts.size(); ++i)
            add(pts[i]);
    }
};

} // namespace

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

std::vector<DPunkt> PolylineOutline(const std::vector<DVertex>& v)
{
    std::vector<DPunkt> out;
    AppendBulgedOutline(v.data(), v.size(), false, out);
    return out;
}

std::vector<std::string_view> SplitMTextLines(std::string_view text, double frameWidth,
                                              const std::function<double(std::string_view)>& width, double slack)
{
    std::vector<std::string_view> lines;
    SplitLines(text, frameWidth, width, slack, lines, nullptr);
    return lines;
}

namespace {

// The box of one entity's geometry. A POINT is not imported: it has none.
void AddBox(Box&, const DPoint&) {}
void AddBox(Box& b, const DLine& x) { b.add(x.Start); b.add(x.End); }
void AddBox(Box& b, const DXLine& x) { b.add(x.BasePoint); }
// Bulged segments reach past their vertices.
void AddPolylineBox(Box& b, const DPolyline& x, std::size_t from)
{
    bool bulged = false;
    for (std::size_t i = from; i < x.Points.size() && !bulged; ++i)
        bulged = x.Points[i].Bulge != 0;
    if (!bulged)
        b.addAll(x.Points, from);
    else if (from < x.Points.size())
        ForBulgedOutline(x.Points.data() + from, x.Points.size() - from, x.Flags == 1 || x.Flags == 129,
                         [&](const DPunkt& p) { b.add(p); });
}
void AddBox(Box& b, const DPolyline& x)
{
    if (!x.Points.empty())
        AddPolylineBox(b, x, 1);
}
void AddBox(Box& b, const DLWPolyline& x) { AddPolylineBox(b, x, 0); }
void AddBox(Box& b, const DLeader& x) { b.addAll(x.Points); }
void AddBox(Box& b, const DSolid& x) { b.addAll(x.Points); }
void AddBox(Box& b, const DMLine& x) { b.addAll(x.Points); }
void AddBox(Box& b, const DSpline& x) { b.addAll(x.FitPoints); b.addAll(x.ControlPoints); }
void AddBox(Box& b, const DArc& x) { b.add(x.Centre, x.Radius); }
void AddBox(Box& b, const DCircle& x) { b.add(x.Centre, x.Radius); }
void AddBox(Box& b, const DEllipse& x) { b.add(x.Centre, std::hypot(x.MajorAxis.x, x.MajorAxis.y)); }
void AddBox(Box& b, const DText& x)
{
    if (!x.Hidden)
        b.add(x.Position);
}
void AddBox(Box& b, const DMText& x) { b.add(x.Position); }
void AddBox(Box& b, const DHatch& x)
{
    for (const auto& p : x.Paths)
        b.addAll(p.Outline);
}

// Calls `f` with the box of every entity that has geometry, in the order of the kinds.
template <class F> void ForEachEntityBox(const DTempDxf& buf, F f)
{
    forEachKind([&](auto k) {
        for (const auto& x : buf.Entities.of<k>()) {
            Box b;
            AddBox(b, x);
            if (b.Any)
                f(b);
        }
    });
}

ScaleBox ScaleBoxOf(const Box& b) { return ScaleBox{b.Min.x, b.Min.y, b.Max.x, b.Max.y}; }

} // namespace

bool DxfEntityExtents(const DTempDxf& buf, DPunkt& min, DPunkt& max)
{
    // The entities far out of the scale of the rest are left out by the
    // import: they must not decide where the drawing's origin lies.
    DrawingScale scale(buf.Entities.total());
    ForEachEntityBox(buf, [&](const Box& b) { scale.offer(ScaleBoxOf(b)); });
    scale.finish();
    Box all;
    ForEachEntityBox(buf, [&](const Box& b) {
        if (!scale.far(ScaleBoxOf(b))) {
            all.add(b.Min);
            all.add(b.Max);
        }
    });
    if (!all.Any)
        return false;
    min = all.Min;
    max = all.Max;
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
        buf.ExtMin = DPunkt{emin.x, emin.y};
        buf.ExtMax = DPunkt{emax.x, emax.y};
    }
}

namespace {

// The elements the conversion makes room for at once: one an entity, and an
// MLINE's second (the rest as they come).
std::size_t DxfElementSlots(const DTempDxf& buf) { return buf.Entities.total() + buf.Entities.MLines.size(); }

} // namespace

// The kinds are converted one after another below, in the import's order.
static_assert(DxfKindCount == 16, "a new kind: convert it in ConvertDxfEntities");

QStringList DxfConvertNotesMessages(const DxfConvertNotes& n)
{
    QStringList m;
    if (n.HatchesWithoutIslands != 0)
        m << QString::fromUtf8("Niektóre kreskowania (liczba: %1) są zbyt złożone, by wyodrębnić w nich wszystkie "
                               "wyspy: część wysp lub wszystkie wypełniono w całości.")
                 .arg(qulonglong(n.HatchesWithoutIslands));
    // What became of shapes of many points, in one message.
    QStringList shapes;
    const qulonglong most = DxfMaxElementPoints;
    if (n.ShapesSplit != 0)
        shapes << QString::fromUtf8("Linie mające więcej niż %1 punktów podzielono na kolejne elementy, bez utraty "
                                    "punktów (liczba: %2).")
                      .arg(most)
                      .arg(qulonglong(n.ShapesSplit));
    if (n.ShapesSimplified != 0) {
        shapes << QString::fromUtf8("Obrysy i wypełnienia mające więcej niż %1 punktów uproszczono, pomijając punkty "
                                    "leżące bliżej niż %2 piksela od obrysu przy największym powiększeniu (liczba: %3).")
                      .arg(most)
                      .arg(FormatFloat("0.00", DxfSimplifyPixels))
                      .arg(qulonglong(n.ShapesSimplified));
        if (n.CoarsestSimplificationPixels > 0)
            shapes << QString::fromUtf8("Części z nich nie dało się tak zmieścić: uproszczono je mocniej, o najwyżej "
                                        "%1 piksela przy największym powiększeniu.")
                          .arg(FormatFloat("0.0", n.CoarsestSimplificationPixels));
    }
    if (n.HatchPathsCut != 0)
        shapes << QString::fromUtf8("Obrysy kreskowań złożone z obiektów rysunku mają razem zbyt wiele punktów: w "
                                    "części z nich (liczba: %1) pominięto dalsze obiekty.")
                      .arg(qulonglong(n.HatchPathsCut));
    if (!shapes.isEmpty())
        m << shapes.join(QLatin1Char('\n'));
    return m;
}

bool ConvertDxfEntities(DTempDxf& buf, DxfLinetypes& lt, std::vector<GElement>& out, const DxfConvertOptions& o,
                        DxfBudget* budget, std::size_t* hatchElements, DxfConvertNotes* notes)
{
    DxfConvertNotes ownNotes;
    DxfConvertNotes& noted = notes ? *notes : ownNotes;
    DEntities& E = buf.Entities;
    Lookups look(buf, lt);
    TextMeter meter(o, budget);

    // Geometry that overflowed on the way (absurd sizes near the limits of a
    // real) has no place in a drawing. New elements are checked while they
    // are still at hand, and charged to the budget; the list keeps its order.
    std::size_t checked = out.size();
    // The list's own slots for one element per entity are charged up front.
    std::size_t reserved = out.size() + DxfElementSlots(buf);
    bool fits = true;
    std::size_t listRoom = 0; // the list's room when last settled
    auto settle = [&] {
        const std::size_t settled = checked;
        std::size_t w = checked;
        std::size_t bytes = 0;
        for (std::size_t r = checked; r < out.size(); ++r) {
            if (Overflowed(out[r])) {
                ++buf.Overflowed;
                continue;
            }
            if (w != r)
                out[w] = std::move(out[r]);
            const GElement& g = out[w];
            // Names and dash patterns are shared by the elements of a layer or line type.
            bytes += (w >= reserved ? sizeof(GElement) : 0) + g.Points.blockBytes()
                     + (g.Text.isEmpty() ? 0 : std::size_t(g.Text.size()) * sizeof(QChar) + sizeof(QString));
            ++w;
        }
        out.erase(out.begin() + std::ptrdiff_t(w), out.end());
        checked = w;
        if (budget && !budget->take(bytes))
            fits = false;
        // A list that moved as it grew held the elements it had twice for a
        // moment (the pages of its room beyond them are not touched until
        // elements come, which are charged then).
        if (out.capacity() != listRoom) {
            if (budget && !budget->scratch(DxfBudget::ListMove, settled * sizeof(GElement)))
                fits = false;
            listRoom = out.capacity();
        }
        return fits;
    };
    if (budget && !budget->take((reserved - out.size()) * sizeof(GElement)))
        return false;
    out.reserve(reserved);
    listRoom = out.capacity();
    DxfAdviseHugePages(out.data() + out.size(), (out.capacity() - out.size()) * sizeof(GElement));
    // Once a kind is converted its entities are not read again, unless
    // hatches look their boundaries up among them: their memory then serves
    // the elements of the next kinds.
    auto done = [&](auto& array) {
        if (o.ReleaseConverted && E.Hatches.empty())
            std::remove_reference_t<decltype(array)>().swap(array);
    };
    std::vector<DPunkt> pts; // points of the element being made

    // The last element of `out`, its attributes set, gets the points that
    // `points` streams (at most `bound` of them). A shape of more points than
    // one element holds becomes more elements or fewer points: a line is
    // split into consecutive elements that share their joint points; a
    // closed outline or a fill is simplified, and a closed outline that
    // still has too many is split into lines, the last back to the first.
    const double tolerance = DxfSimplifyTolerance(o.SheetUnitsPerPixel);
    enum class Shape { Line, Outline, Fill };
    auto shapeOf = [&](Shape shape, std::size_t bound, const DxfShapePoints& points) {
        if (bound <= kMaxPoints) {
            pts.clear();
            points([&](const DPunkt& p) { pts.push_back(p); });
            out.back().Points = pts;
            return settle();
        }
        GElement proto = std::move(out.back());
        out.pop_back();
        auto piece = [&](const std::vector<DPunkt>& run) {
            out.push_back(proto);
            out.back().Points = run;
            return settle();
        };
        bool closed = false;
        if (shape != Shape::Line) {
            const DxfSimplified s = SimplifyOutline(points, tolerance, kMaxPoints, shape == Shape::Fill, pts);
            if (s.Fits) {
                NoteSimplified(s, tolerance, noted);
                return piece(pts);
            }
            proto.Kind = 3;
            closed = true;
        }
        LineSplitter split(kMaxPoints, pts, piece);
        std::optional<DPunkt> first;
        points([&](const DPunkt& p) {
            if (!first)
                first = p;
            split.add(p);
        });
        if (closed && first)
            split.add(*first);
        const bool made = split.finish();
        noted.ShapesSplit += split.pieces() > 1 ? 1 : 0;
        return made;
    };

    // The kinds whose entities hold nothing of their own: the part of their
    // array already converted goes back while the elements grow, which then
    // take that memory (fresh pages are dear). `one` is false when the
    // budget is spent.
    auto convertEach = [&](auto& array, auto&& one) {
        using T = typename std::remove_reference_t<decltype(array)>::value_type;
        ConsumedArray<T> consumed(array, o.ReleaseConverted && E.Hatches.empty());
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (!one(std::as_const(array[i])))
                return false;
            consumed.upTo(i + 1);
        }
        done(array);
        return true;
    };

    if (!convertEach(E.Lines, [&](const DLine& e) {
            GElement& g = LineElement(out, 2, e, look);
            g.Points = {DPunkt{e.Start.x, e.Start.y}, DPunkt{e.End.x, e.End.y}};
            return settle();
        }))
        return false;
    for (const DXLine& e : E.XLines) {
        GElement& g = LineElement(out, 2, e, look);
        ConstructionLine(e, buf, false, g);
        if (!settle())
            return false;
    }
    for (const DRay& e : E.Rays) {
        GElement& g = LineElement(out, 2, e, look);
        ConstructionLine(e, buf, true, g);
        if (!settle())
            return false;
    }
    // A closed polygon bends its closing segment by its last vertex's bulge.
    auto polyline = [&](const DPolyline& e, bool ownPoint) {
        if (e.Points.size() <= (ownPoint ? 1u : 0u))
            return true; // no vertices
        if (ownPoint && (e.Flags & 64))
            return PolyfaceEdges(e, [&](const std::vector<DPunkt>& run) {
                GElement& g = LineElement(out, 3, e, look);
                Unfilled(g);
                g.Points = run;
                return settle();
            });
        const bool polygon = e.Flags == 1 || e.Flags == 129;
        Unfilled(LineElement(out, polygon ? 6 : 3, e, look));
        const DVertex* v = e.Points.data() + (ownPoint ? 1 : 0);
        const std::size_t n = e.Points.size() - (ownPoint ? 1 : 0);
        return shapeOf(polygon ? Shape::Outline : Shape::Line, BulgedOutlineBound(v, n, polygon),
                       [&](const DxfPointSink& put) { ForBulgedOutline(v, n, polygon, put); });
    };
    for (const DPolyline& e : E.Polylines)
        if (!polyline(e, true))
            return false;
    done(E.Polylines);
    for (const DLWPolyline& e : E.LWPolylines)
        if (!polyline(e, false))
            return false;
    done(E.LWPolylines);
    for (const DLeader& e : E.Leaders) {
        if (e.Points.empty())
            continue;
        const GElement line = LineElement(out, 3, e, look);
        if (!shapeOf(Shape::Line, e.Points.size(), PointsOf(e.Points)))
            return false;
        LeaderArrow(e, line, look, out);
        if (!settle())
            return false;
    }
    // SOLID and TRACE are filled with their colour.
    for (const DSolid& e : E.Solids) {
        if (e.Points.empty())
            continue;
        GElement& g = LineElement(out, 6, e, look);
        g.FillColor = g.LineColor;
        g.FillStyle = 0;
        // The corners go round as 10, 11, 13, 12; files write them 10, 11, 12, 13.
        const bool corners = e.Points.size() == 4;
        if (!shapeOf(Shape::Fill, e.Points.size(), [&](const DxfPointSink& put) {
                for (std::size_t i = 0; i < e.Points.size(); ++i)
                    put(e.Points[corners && i >= 2 ? 5 - i : i]);
            }))
            return false;
    }
    for (const DMLine& e : E.MLines) {
        if (e.Points.empty())
            continue;
        LineElement(out, 3, e, look);
        if (!shapeOf(Shape::Line, e.Points.size(), PointsOf(e.Points)))
            return false;
        LineElement(out, 3, e, look);
        if (!shapeOf(Shape::Line, e.Points.size(), [&](const DxfPointSink& put) {
                for (std::size_t j = 0; j < e.Points.size(); ++j) {
                    const DPunkt p = e.Points[j];
                    const DPunkt m = j < e.MiterDirections.size() ? e.MiterDirections[j] : DPunkt{};
                    put(DPunkt{p.x - e.Scale * m.x, p.y - e.Scale * m.y});
                }
            }))
            return false;
    }
    // An elliptical arc is the open line of that arc; a whole turn stays an ellipse.
    for (const DEllipse& e : E.Ellipses) {
        if (EllipseSweep(e.StartParam, e.EndParam) < 2 * kPi) {
            GElement& g = LineElement(out, 3, e, look);
            Unfilled(g);
            pts.clear();
            AppendEllipseArc(e.Centre, e.MajorAxis, e.AxisRatio, e.StartParam, e.EndParam, pts);
            g.Points = pts;
        } else {
            GElement& g = LineElement(out, 5, e, look);
            Unfilled(g);
            EllipseElement(e, g);
        }
        if (!settle())
            return false;
    }
    done(E.Ellipses);
    for (DSpline& e : E.Splines) {
        if (budget && !budget->scratch(DxfBudget::CurveWork, SplineWorkBytes(e)))
            return false;
        LineElement(out, 3, e, look);
        if (!shapeOf(Shape::Line, SplineCurveBound(e), [&](const DxfPointSink& put) { SplinePoints(e, put); }))
            return false;
    }
    if (!convertEach(E.Circles, [&](const DCircle& e) {
            GElement& g = LineElement(out, 5, e, look);
            Unfilled(g);
            g.Centre = DPunkt{e.Centre.x, e.Centre.y};
            g.Radii = DPunkt{e.Radius, e.Radius};
            g.Angle = 0;
            AddCircle(g, e.Centre, e.Radius);
            return settle();
        }))
        return false;
    if (!convertEach(E.Arcs, [&](const DArc& e) {
            GElement& g = LineElement(out, 8, e, look);
            ArcElement(e, g);
            return settle();
        }))
        return false;
    if (!convertEach(E.Texts, [&](const DText& e) {
            if (e.Hidden)
                return true;
            ConvertText(e, look, meter, o, out);
            return settle();
        }))
        return false;
    // An MTEXT makes an element of each line: room for about as many as its
    // frame will cut, where the budget has it, spares moving the elements
    // made so far again and again.
    if (const std::size_t lines = MTextLinesLikely(E.MTexts, o); lines > E.MTexts.size()) {
        const std::size_t more = lines - E.MTexts.size(); // one each has its slot
        if (!budget || budget->fits(more * sizeof(GElement))) {
            if (budget)
                budget->take(more * sizeof(GElement));
            reserved += more;
            out.reserve(reserved);
            listRoom = out.capacity();
            DxfAdviseHugePages(out.data() + out.size(), (out.capacity() - out.size()) * sizeof(GElement));
        }
    }
    for (DMText& e : E.MTexts) {
        ConvertMText(e, look, meter, o, out);
        if (!settle())
            return false;
    }
    const std::size_t beforeHatches = out.size();
    const bool settled = ConvertDxfHatches(buf, look, out, settle, tolerance, o.HatchIslandWork, budget, noted) && settle();
    if (hatchElements)
        *hatchElements = out.size() - beforeHatches;
    return settled;
}

TextWidthCache::Charge DxfTextWidthCharge(DxfBudget& budget)
{
    return [&budget](std::size_t bytes) { return budget.fits(bytes) && budget.take(bytes); };
}
