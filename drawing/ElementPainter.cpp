#include "drawing/ElementPainter.h"

#include "drawing/IntRegions.h"
#include "drawing/Numbers.h"
#include "drawing/ParallelRun.h"
#include "drawing/PolygonClip.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;
constexpr TColor Grey = 0x808080;
constexpr TColor Silver = 0xC0C0C0;
constexpr TColor Green = 0x008000;
constexpr TColor MediumGrey = 0xA4A0A0;
constexpr TColor PaleGreen = 0xC0DCC0;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Magenta = 0xFF00FF;

const DashList NormalDashes = {15.0f, 5.0f};
const DashList SelectedArcDashes = {1.0f, 3.0f};
const DashList SelectedDashes = {2.0f, 1.0f};

int clampToInt(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Every point of an element is drawn, however many it has (a project file
// may hold elements of more points than the import makes).
int PointCount(const GElement& e)
{
    return int(std::min<std::size_t>(e.Points.size(), std::size_t(std::numeric_limits<int>::max())));
}

// Whether the element's points (not its rounded bounds) are smaller than the
// detail threshold both ways; `scratch` holds points worked out from a curve.
bool BelowDetail(const GElement& e, double zoom, double detail, std::vector<DPunkt>& scratch)
{
    DPunkt lo, hi;
    if (!e.PointExtent(e.Points.read(scratch), lo, hi))
        return true;
    return (hi.x - lo.x) * zoom < detail && (hi.y - lo.y) * zoom < detail;
}

// Elements the visible-elements pass scans on one thread at least.
constexpr size_t GatherPart = 20000;

// Kinds that shrink to their outline's colour: smaller than a pixel they
// are drawn as one.
bool PixelSized(const GElement& e)
{
    return IsOutlineKind(e.Kind) && !e.Points.empty();
}

// Hatch index of a fill style, or -1 when the style is not a hatch.
int hatchOf(int fillStyle)
{
    return fillStyle >= fsHorizontal && fillStyle <= fsDiagCross ? fillStyle - fsHorizontal : -1;
}

} // namespace

TColor LayerColorOf(const TColor (&colors)[3], int layer)
{
    return layer >= 0 && layer <= 2 ? colors[layer] : FallbackLayerColor;
}

QPoint CanvasMapping::map(double x, double y) const
{
    return QPoint(clampToInt(std::int64_t(XOffset) + nearest64(Scale * x)),
                  clampToInt(std::int64_t(YOffset) + nearest64(Scale * y)));
}

QPointF CanvasMapping::point(const DPunkt& p) const
{
    if (!Exact)
        return QPointF(map(p));
    return QPointF(XOffset + Scale * p.x, YOffset + Scale * p.y);
}

int PageDashStyle(const GElement& e)
{
    if (e.LineStyle != lsDash)
        return lsSolid;
    // The pattern the normal look gives: the element's own line type, or 15, 5.
    const size_t entries = e.CustomDashPattern.empty() ? NormalDashes.size() : e.CustomDashPattern.size();
    switch (entries) {
    case 4: return lsDashDot;
    case 6: return lsDashDotDot;
    default: return lsDash;
    }
}

bool ApplyStateLook(const GElement& e, const ElementPaintSettings& s, double scale, CanvasLook& look)
{
    return ApplyStateLook(e, e.State, s, scale, look);
}

bool ApplyStateLook(const GElement& e, int state, const ElementPaintSettings& s, double scale, CanvasLook& look)
{
    const double S = s.SheetUnitsPerPixel;
    const int normalWidth = nearest(e.LineWidth * S);
    switch (state) {
    case 0:
    case 6:
        look = {e.FillColor, e.FillStyle, normalWidth, e.LineColor, e.LineStyle, e.LineColor};
        return true;
    case 1:
        look = {s.MarkColor, fsClear, nearest(s.MarkPenWidth * S), e.LineColor, lsSolid, e.LineColor};
        return true;
    case 2:
        look = {Grey, fsSolid, 1, Red, lsDot, White};
        return true;
    case 3:
        look = {NoneColor, fsClear, 1, Silver, lsDot, Silver};
        return true;
    case 4:
        look = {Red, e.FillStyle, e.LineWidth <= 1 ? nearest(2 * S) : nearest(e.LineWidth * S * scale), Red,
                lsDash, Red};
        return true;
    case 5:
        look = {e.FillColor == MediumGrey ? PaleGreen : MediumGrey, e.FillStyle,
                e.LineWidth <= 1 ? nearest(2 * S) : normalWidth, Silver, lsDash, Silver};
        return true;
    case 7:
        look = {e.FillColor, e.FillStyle, normalWidth, e.LineColor, e.LineStyle, e.LineColor};
        return true;
    case 8:
        look = {Black, fsSolid, normalWidth, Black, lsSolid, e.LineColor};
        return true;
    default:
        return false;
    }
}

const DashList& StateDashes(const GElement& e)
{
    return StateDashes(e, e.State);
}

const DashList& StateDashes(const GElement& e, int state)
{
    switch (state) {
    case 0:
    case 6:
        return e.CustomDashPattern.empty() ? NormalDashes : e.CustomDashPattern;
    case 4:
    case 5:
        return e.Kind == ekArc ? SelectedArcDashes : SelectedDashes;
    default:
        return e.DashPattern.empty() ? NormalDashes : e.DashPattern;
    }
}

// ---------------------------------------------------------------- painter

ElementPainter::ElementPainter(PaintCanvas& canvas, const ElementPaintSettings& settings)
    : m_canvas(canvas), m_settings(settings)
{
    m_canvas.save();
}

ElementPainter::~ElementPainter() = default;

void ElementPainter::End()
{
    if (m_ended)
        return;
    flush();
    m_ended = true;
    m_canvas.restore();
}

PaintCanvas& ElementPainter::canvas()
{
    flush();
    return m_canvas;
}

void ElementPainter::flush()
{
    if (m_batch.empty())
        return;
    m_canvas.setPen(m_batchPen);
    m_canvas.drawLines(m_batch.data(), int(m_batch.size()));
    m_batch.clear();
}

void ElementPainter::queueLines(const PenSpec& pen)
{
    // Solid segments of consecutive elements with the same pen go out in one
    // call; a dashed pen starts its pattern afresh for each element.
    const bool sameBatch = !m_batch.empty() && pen.dashCount == 0 && pen.color == m_batchPen.color
        && pen.alpha == m_batchPen.alpha && pen.width == m_batchPen.width && pen.style == m_batchPen.style;
    if (!sameBatch) {
        flush();
        m_canvas.setAntialiasing(true);
        if (pen.dashCount != 0) {
            m_canvas.setPen(pen);
            m_canvas.drawLines(m_lines.data(), int(m_lines.size()));
            return;
        }
        m_batchPen = pen;
    }
    m_batch.insert(m_batch.end(), m_lines.begin(), m_lines.end());
}

PenSpec ElementPainter::plusPen(double width, TColor color, bool solid, const DashList& dashes) const
{
    PenSpec pen;
    pen.color = color;
    pen.width = width;
    pen.style = lsSolid;
    if (!solid) {
        // An element that never received a pattern dashes as the normal state does.
        const DashList& d = dashes.empty() ? NormalDashes : dashes;
        pen.dashes = d.data();
        pen.dashCount = int(d.size());
    }
    return pen;
}

void ElementPainter::usePlusPen(double width, TColor color, int alpha, bool solid, const DashList& dashes)
{
    PenSpec pen = plusPen(width, color, solid, dashes);
    pen.alpha = alpha;
    canvas().setPen(pen);
}

void ElementPainter::useCanvasPen()
{
    PenSpec pen;
    pen.color = m_look.PenColor;
    pen.width = m_look.PenWidth;
    pen.style = m_look.PenStyle;
    canvas().setPen(pen);
}

void ElementPainter::useCanvasBrush()
{
    BrushSpec b;
    const int hatch = hatchOf(m_look.BrushStyle);
    if (m_look.BrushStyle == fsClear)
        b.kind = BrushKind::None;
    else if (hatch >= 0)
        // The plain canvas draws a hatch's lines only (its background mode is
        // transparent for any brush but a solid one).
        b = BrushSpec{BrushKind::Hatch, m_look.BrushColor, 255, hatch, White, false, hatchUnit()};
    else
        b = BrushSpec{BrushKind::Solid, m_look.BrushColor, 255, 0, White};
    canvas().setBrush(b);
}

void ElementPainter::useElementBrush(bool clearGaps)
{
    const int hatch = hatchOf(m_look.BrushStyle);
    if (hatch >= 0)
        canvas().setBrush(
            BrushSpec{BrushKind::Hatch, m_look.BrushColor, 255, hatch, White, !clearGaps, hatchUnit()});
    else
        canvas().setBrush(BrushSpec{BrushKind::Solid, m_look.BrushColor, 255, 0, White});
}

double ElementPainter::hatchUnit() const
{
    // On a page a hatch is spaced as on the screen at zoom 1.
    return m_onPage ? m_settings.SheetUnitsPerPixel : 0.0;
}

void ElementPainter::mapPoints(const GElement& e, const CanvasMapping& m, int count)
{
    const DPunkt* p = e.Points.read(m_read);
    m_points.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        m_points[size_t(i)] = m.point(p[i]);
}

void ElementPainter::strokeOutline(const GElement& e, int count, bool filled)
{
    bool bridged = false;
    if (filled && !e.Bridges.empty()) {
        m_skipped.assign(size_t(count), 0);
        for (const std::uint32_t edge : e.Bridges)
            if (edge < std::uint32_t(count))
                m_skipped[edge] = 1, bridged = true;
    }
    if (!bridged) {
        canvas().strokePolygon(m_points.data(), count);
        return;
    }
    // The kept edges as open runs, each starting after a bridge.
    int start = 0;
    while (!m_skipped[size_t(start)])
        ++start;
    m_clipped.clear();
    for (int k = 1; k <= count; ++k) {
        const int edge = (start + k) % count;
        if (m_skipped[size_t(edge)]) {
            if (m_clipped.size() >= 2)
                canvas().drawPolyline(m_clipped.data(), int(m_clipped.size()));
            m_clipped.clear();
            continue;
        }
        if (m_clipped.empty())
            m_clipped.push_back(m_points[size_t(edge)]);
        m_clipped.push_back(m_points[size_t((edge + 1) % count)]);
    }
}

void ElementPainter::fillPolygon(const QPointF* points, int count)
{
    if (!m_fillClip.isEmpty() && count >= 3) {
        double l = points[0].x(), r = l, t = points[0].y(), b = t;
        for (int i = 1; i < count; ++i) {
            l = std::min(l, points[i].x());
            r = std::max(r, points[i].x());
            t = std::min(t, points[i].y());
            b = std::max(b, points[i].y());
        }
        if (l < m_fillClip.left() || r > m_fillClip.right() || t < m_fillClip.top() || b > m_fillClip.bottom()) {
            ClipPolygonToRect(points, count, m_fillClip, m_clipped);
            if (m_clipped.size() >= 3)
                canvas().fillPolygon(m_clipped.data(), int(m_clipped.size()));
            return;
        }
    }
    canvas().fillPolygon(points, count);
}

namespace {

using Wide = __int128;

// Twice the signed area of a, b, c: above zero when c lies left of a -> b.
Wide turn(const IntPoint& a, const IntPoint& b, const QPoint& c)
{
    return Wide(std::int64_t(b.x) - a.x) * (std::int64_t(c.y()) - a.y)
        - Wide(std::int64_t(c.x()) - a.x) * (std::int64_t(b.y) - a.y);
}

// Whether the segment a -> b meets the closed rectangle (exact).
bool segmentMeets(const IntPoint& a, const IntPoint& b, const QRect& r)
{
    if (std::max(a.x, b.x) < r.left() || std::min(a.x, b.x) > r.right()
        || std::max(a.y, b.y) < r.top() || std::min(a.y, b.y) > r.bottom())
        return false;
    const QPoint corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    bool left = false, right = false;
    for (const QPoint& c : corners) {
        const Wide t = turn(a, b, c);
        left = left || t >= 0;
        right = right || t <= 0;
    }
    return left && right;
}

} // namespace

bool ElementPainter::coversArea(const GElement& e, const CanvasMapping& m, const QRect& area)
{
    // Only a shape whose interior paintKind fills with one opaque colour, in
    // the look of the normal state (others differ or carry the last look).
    if (e.Kind != ekRectangle && e.Kind != ekEllipse && e.Kind != ekPolygon)
        return false;
    if (e.State != esNormal || e.FillStyle != fsSolid || m.Exact)
        return false;
    const int n = PointCount(e);
    if (n < 3)
        return false;
    const ElementBounds& b = e.Bounds;
    const QPoint lo = m.map(b.Left, b.Top), hi = m.map(b.Right, b.Bottom);
    if (lo.x() > area.left() || hi.x() < area.right() || lo.y() > area.top() || hi.y() < area.bottom())
        return false;
    // The fill takes the mapped points under the winding rule: the area is
    // all inside when no edge meets it and a corner winds round.
    const DPunkt* p = e.Points.read(m_read);
    m_corners.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QPoint q = m.map(p[i]);
        m_corners[size_t(i)] = {q.x(), q.y()};
    }
    for (int i = 0; i < n; ++i) {
        if (segmentMeets(m_corners[size_t(i)], m_corners[size_t((i + 1) % n)], area))
            return false;
    }
    return PointInPolygonRegion(m_corners.data(), n, area.left(), area.top(), PolygonFill::Winding);
}

void ElementPainter::handleSquare(double x, double y, TColor penColor)
{
    const double S = m_settings.SheetUnitsPerPixel;
    const QRectF box(x - 4 * S, y - 4 * S, 8 * S, 8 * S);
    usePlusPen(1.0, penColor, 255, true, NormalDashes);
    canvas().strokeRect(box);
    canvas().setBrush(BrushSpec{BrushKind::Solid, White, 255, 0, White});
    canvas().fillRect(box);
}

void ElementPainter::Paint(const GElement& e, int xOffset, int yOffset, double scale)
{
    paintOne(e, xOffset, yOffset, scale);
    flush();
}

void ElementPainter::paintOne(const GElement& e, int xOffset, int yOffset, double scale, int state)
{
    m_state = state >= 0 ? state : e.State;
    ApplyStateLook(e, m_state, m_settings, scale, m_look);
    m_dashes = &StateDashes(e, m_state);
    const CanvasMapping m{xOffset, yOffset, scale};
    const ElementBounds& b = e.Bounds;
    const double pixel = m_settings.SheetUnitsPerPixel;
    if (b.Right * scale - b.Left * scale < pixel && b.Bottom * scale - b.Top * scale < pixel && PixelSized(e)
        && m_state != esSelected && m_state != esSnapCandidate) {
        // Smaller than a pixel (and no handles): the pixel it covers, in its pen's colour.
        canvas().setPixel(m.point(DPunkt{(b.Left + b.Right) * 0.5, (b.Top + b.Bottom) * 0.5}), m_look.PenColor);
        return;
    }
    if (paintKind(e, m))
        paintHandles(e, m);
}

bool ElementPainter::paintKind(const GElement& e, const CanvasMapping& m)
{
    const int n = PointCount(e);
    const bool solid = m_look.PenStyle == lsSolid;
    switch (e.Kind) {
    case ekPoint:
        if (n >= 1)
            canvas().setPixel(m.point(e.Points[0]), m_look.PenColor);
        return false;
    case ekLine:
        if (n < 2)
            return false;
        m_lines.clear();
        m_lines.emplace_back(m.point(e.Points[0]), m.point(e.Points[1]));
        queueLines(plusPen(m_look.PenWidth, m_look.PenColor, solid, *m_dashes));
        return true;
    case ekPolyline:
    case ekArc: {
        mapPoints(e, m, n);
        m_lines.clear();
        // A dashed arc in the normal state alternates solid segments.
        const bool alternate = e.Kind == ekArc && m_state == esNormal && m_look.PenStyle == lsDash;
        if (alternate) {
            for (int i = 1; i < n; i += 2)
                m_lines.emplace_back(m_points[size_t(i - 1)], m_points[size_t(i)]);
            const int high = n - 1;
            if (high >= 2 && high % 2 == 0)
                m_lines.emplace_back(m_points[size_t(high - 1)], m_points[size_t(high)]);
        } else {
            for (int i = 1; i < n; ++i)
                m_lines.emplace_back(m_points[size_t(i - 1)], m_points[size_t(i)]);
        }
        if (!m_lines.empty())
            queueLines(plusPen(m_look.PenWidth, m_look.PenColor, alternate || solid, *m_dashes));
        return true;
    }
    case ekRectangle:
    case ekEllipse:
    case ekPolygon:
        if (n < 1)
            return false;
        canvas().setAntialiasing(true);
        mapPoints(e, m, n);
        // A clear pen draws no outline (an imported hatch's own boundary).
        if (m_look.PenStyle != lsClear) {
            usePlusPen(m_look.PenWidth, m_look.PenColor, 255, solid, *m_dashes);
            strokeOutline(e, n, m_look.BrushStyle != fsClear);
        }
        // The fill comes second and covers the inner half of the outline.
        if (m_look.BrushStyle != fsClear) {
            useElementBrush(HatchGapsClear(e));
            fillPolygon(m_points.data(), n);
        }
        return true;
    case ekRoundRect: {
        if (n < 3)
            return false;
        canvas().setAntialiasing(false);
        useCanvasPen();
        useCanvasBrush();
        canvas().drawRoundedRect(QRectF(m.point(e.Points[0]), m.point(e.Points[1])),
                                 nearest(m.Scale * e.Points[2].x), nearest(m.Scale * e.Points[2].y));
        return false;
    }
    case ekPie:
    case ekChord: {
        if (n < 4)
            return false;
        canvas().setAntialiasing(false);
        useCanvasPen();
        useCanvasBrush();
        const QRectF box(m.point(e.Points[0]), m.point(e.Points[1]));
        const QPointF p2(m.point(e.Points[2])), p3(m.point(e.Points[3]));
        if (e.Kind == ekPie)
            canvas().drawPie(box, p2, p3);
        else
            canvas().drawChord(box, p2, p3);
        return false;
    }
    case ekText:
        paintText(e, m);
        return false;
    case ekDimension: {
        canvas().setAntialiasing(false);
        useCanvasPen();
        useCanvasBrush();
        dimensionLines(e, m);
        // The dimension text goes to the vector-text routine, which draws nothing.
        const std::int64_t h = nearest64(e.TextHeight * m.Scale / 10.0);
        if (h > 1 && n >= 7) {
            m_look.PenWidth = e.FontWeight < 600 ? 1 : nearest(3 * m_settings.SheetUnitsPerPixel);
            DrawVectorText(m_canvas, e.Text, m.point(e.Points[6]), e.Angle, clampToInt(h));
        }
        return false;
    }
    case ekRodJoint:
        jointMark(e, m);
        return false;
    default:
        return false;
    }
}

void ElementPainter::jointMark(const GElement& e, const CanvasMapping& m)
{
    canvas().setAntialiasing(true);
    const QPointF c = m.point(e.Centre);
    const double d = m_settings.JointMarkDiameter;
    const QRectF box(c.x() - d / 2, c.y() - d / 2, d, d);
    const BrushSpec fill{BrushKind::Solid, LayerColorOf(m_settings.LayerColors, e.State), 255, 0, White};
    usePlusPen(m_settings.JointMarkRim, Black, 255, true, NormalDashes);
    if (m_onPage) {
        // A page fills first and outlines over it, as its writer does.
        canvas().setBrush(fill);
        canvas().fillEllipse(box);
        canvas().strokeEllipse(box);
    } else {
        canvas().strokeEllipse(box);
        canvas().setBrush(fill);
        canvas().fillEllipse(box);
    }
}

void ElementPainter::dimensionLines(const GElement& e, const CanvasMapping& m)
{
    // The dimension line, then its two arrowhead triangles (0, 2, 3) and (1, 4, 5).
    const size_t n = e.Points.size();
    if (n >= 2)
        canvas().drawLine(m.point(e.Points[0]), m.point(e.Points[1]));
    if (n < 6)
        return;
    const int tri[2][3] = {{0, 2, 3}, {1, 4, 5}};
    for (const auto& t : tri) {
        const QPointF pts[3] = {m.point(e.Points[size_t(t[0])]), m.point(e.Points[size_t(t[1])]),
                                m.point(e.Points[size_t(t[2])])};
        if (m_look.BrushStyle != fsClear)
            canvas().fillPolygon(pts, 3);
        canvas().strokePolygon(pts, 3);
    }
}

void ElementPainter::paintHandles(const GElement& e, const CanvasMapping& m)
{
    if (m_state == esSelected) {
        VertexHandlesOf(e, m_handles);
        for (const DPunkt& h : m_handles) {
            const QPoint p = m.map(h);
            handleSquare(p.x(), p.y(), Red);
        }
    } else if (m_state == esSnapCandidate) {
        const double S = m_settings.SheetUnitsPerPixel;
        MidpointHandlesOf(e, m_handles);
        // Arcs and ellipses have no midpoint handles.
        if (e.Kind != ekArc && e.Kind != ekEllipse) {
            for (const DPunkt& h : m_handles) {
                const QPoint p = m.map(h);
                const QRectF box(p.x() - 4 * S, p.y() - 4 * S, 8 * S, 8 * S);
                usePlusPen(1.0, Green, 255, true, NormalDashes);
                canvas().strokeEllipse(box);
                canvas().setBrush(BrushSpec{BrushKind::Solid, White, 255, 0, White});
                canvas().fillEllipse(box);
            }
        }
        VertexHandlesOf(e, m_handles);
        for (const DPunkt& h : m_handles) {
            const QPoint p = m.map(h);
            handleSquare(p.x(), p.y(), Green);
        }
    }
}

void ElementPainter::paintText(const GElement& e, const CanvasMapping& m)
{
    if (e.Points.size() < 4)
        return;
    QPoint c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = m.map(e.Points[size_t(i)]);
    if (m_state == esMarked) {
        canvas().setAntialiasing(false);
        useCanvasPen();
        useCanvasBrush();
        const QPointF box[4] = {QPointF(c[0]), QPointF(c[1]), QPointF(c[2]), QPointF(c[3])};
        if (m_look.BrushStyle != fsClear)
            canvas().fillPolygon(box, 4);
        canvas().strokePolygon(box, 4);
    }
    if (m_state == esSelected) {
        canvas().setAntialiasing(true);
        const double S = m_settings.SheetUnitsPerPixel;
        const QRectF box(nearest(c[0].x() - 4 * S), nearest(c[0].y() - 4 * S), 8 * S, 8 * S);
        usePlusPen(1.0, Red, 255, true, NormalDashes);
        canvas().strokeRect(box);
        canvas().setBrush(BrushSpec{BrushKind::Solid, White, 255, 0, White});
        canvas().fillRect(box);
    }
    if (e.TextMode != 1)
        return;
    // The height the box was measured with and the project file keeps, so a
    // text fills its box and looks the same after Save and Open. Heights stay
    // at full width: a large text is never wrapped to a small one.
    const std::int64_t h = nearest64(m.Scale * e.TextHeight);
    if (h <= 10)
        return;
    TextSpec t;
    t.topLeft = QPointF(c[1]);
    t.text = e.Text;
    t.fontName = e.FontName;
    t.height = clampToInt(h);
    t.charWidth = clampToInt(nearest64(e.FontWidth * m.Scale));
    t.weight = e.FontWeight;
    t.italic = e.Italic != 0;
    t.underline = e.Underline != 0;
    t.strikeOut = e.StrikeOut != 0;
    // The escapement turns the text counter-clockwise on the sheet, with its box.
    t.angleTenths = e.Escapement;
    t.color = m_look.FontColor;
    t.opaque = m_look.BrushStyle == fsSolid;
    t.backColor = m_look.BrushColor;
    canvas().drawText(t);
}

PaintedElements ElementPainter::gather(const GGrafika& g, int xOffset, int yOffset, int viewWidth, int viewHeight,
                                       double zoom, KeptPictureRules* kept, size_t& start, WorkCrew* crew)
{
    PaintedElements painted;
    m_visible.clear();
    start = 0;
    if (kept) {
        kept->Lifted.clear();
        kept->Marked.clear();
    }
    if (!(zoom > 0) || !std::isfinite(zoom))
        return painted;
    const bool lift = kept && kept->LiftSelected;
    const bool onlyLifted = lift && kept->OnlyLifted;
    const int liftedGroup = lift ? kept->LiftedGroup : 0;
    std::vector<std::uint32_t> liftedShown;
    const double x0 = -double(xOffset) / zoom;
    const double y0 = -double(yOffset) / zoom;
    const double x1 = double(viewWidth) / zoom + x0;
    const double y1 = double(viewHeight) / zoom + y0;
    const double detail = m_settings.DetailReduction;
    const GElement* const first = g.Elements.data();
    const size_t count = g.Elements.size();
    // The scan of part of the list. Elements are large and mostly culled: it
    // waits on memory, so the first cache line of an element some way ahead
    // is fetched early. Only an element whose bounds hold the view can cover it.
    struct Part {
        std::vector<const GElement*> visible;
        std::vector<std::uint32_t> indices, lifted, liftedShown;
        std::vector<ElementBounds> reach;
        std::vector<size_t> spanning;
        std::vector<DPunkt> scratch;
    };
    auto consider = [&](size_t i, Part& part) {
        const GElement& e = first[i];
        const bool lifted = lift && (e.State == esSelected || (liftedGroup != 0 && e.GroupId == liftedGroup));
        if (lifted)
            part.lifted.push_back(std::uint32_t(i));
        else if (onlyLifted)
            return;
        const ElementBounds& b = e.Bounds;
        if (b.Left > x1 || b.Top > y1 || b.Right < x0 || b.Bottom < y0) {
            // The bounds hold the rounded points; what is painted reaches
            // a little past them.
            const double r = paintReach(e, zoom);
            if (b.Left - r > x1 || b.Top - r > y1 || b.Right + r < x0 || b.Bottom + r < y0)
                return;
        }
        const double w = b.Right * zoom - b.Left * zoom;
        const double h = b.Bottom * zoom - b.Top * zoom;
        // Rounded bounds may be up to a unit larger or smaller than the
        // points they hold: near the threshold the points decide, so that
        // shapes of one size (the dots of a page's letters) are all drawn or
        // all left out, wherever they lie.
        const double size = std::max(w, h);
        if (size + zoom < detail || (size - zoom < detail && BelowDetail(e, zoom, detail, part.scratch)))
            return;
        if (lifted && !onlyLifted) {
            part.liftedShown.push_back(std::uint32_t(i));
            return;
        }
        if (b.Left <= x0 && b.Right >= x1 && b.Top <= y0 && b.Bottom >= y1)
            part.spanning.push_back(part.visible.size());
        part.visible.push_back(&e);
        part.indices.push_back(std::uint32_t(i));
        part.reach.push_back(b);
    };
    // A large drawing is scanned in parts on several threads, joined in order.
    constexpr size_t Ahead = 24;
    const size_t parts = std::clamp<size_t>(count / GatherPart, 1, size_t(PaintThreads()));
    std::vector<Part> scanned(parts);
    std::optional<WorkCrew> own;
    if (!crew && kept)
        crew = kept->Crew;
    if (!crew && parts > 1)
        crew = &own.emplace(int(parts) - 1);
    auto scan = [&](int k) {
        const size_t from = count * size_t(k) / parts, to = count * size_t(k + 1) / parts;
        Part& part = scanned[size_t(k)];
        for (size_t i = from; i < to; ++i) {
            if (i + Ahead < to)
                __builtin_prefetch(&first[i + Ahead].Bounds);
            consider(i, part);
        }
    };
    if (crew)
        crew->run(int(parts), scan);
    else
        scan(0);
    m_spanning.clear();
    for (Part& part : scanned) {
        for (size_t pos : part.spanning)
            m_spanning.push_back(m_visible.size() + pos);
        m_visible.insert(m_visible.end(), part.visible.begin(), part.visible.end());
        painted.Indices.insert(painted.Indices.end(), part.indices.begin(), part.indices.end());
        painted.Reach.insert(painted.Reach.end(), part.reach.begin(), part.reach.end());
        liftedShown.insert(liftedShown.end(), part.liftedShown.begin(), part.liftedShown.end());
        if (kept)
            kept->Lifted.insert(kept->Lifted.end(), part.lifted.begin(), part.lifted.end());
    }
    // What lies under the last opaque fill over the whole view is never seen
    // (filling large areas over and over is slow). The area also takes in the
    // device's, and two pixels round it, so that no edge pixel of the fill is
    // part covered.
    const CanvasMapping m{xOffset, yOffset, zoom};
    const double edge = 2.0 * m_settings.SheetUnitsPerPixel;
    const QRectF reach = m_canvas.reach();
    const QRectF seen = (reach.isEmpty() ? QRectF(0, 0, viewWidth, viewHeight)
                                         : QRectF(0, 0, viewWidth, viewHeight).united(reach))
                            .adjusted(-edge, -edge, edge, edge);
    // A fill is cut to fillClip: beyond it no fill covers anything.
    if (!m_spanning.empty() && fillClip(viewWidth, viewHeight).contains(seen)) {
        const QRect area(QPoint(int(std::floor(seen.left())), int(std::floor(seen.top()))),
                         QPoint(int(std::ceil(seen.right())), int(std::ceil(seen.bottom()))));
        for (size_t k = m_spanning.size(); k-- > 0;) {
            if (coversArea(*m_visible[m_spanning[k]], m, area)) {
                // Those before it are hidden: unseen, as if outside the view.
                start = m_spanning[k];
                painted.Indices.erase(painted.Indices.begin(), painted.Indices.begin() + std::ptrdiff_t(start));
                painted.Reach.erase(painted.Reach.begin(), painted.Reach.begin() + std::ptrdiff_t(start));
                break;
            }
        }
    }
    if (kept) {
        for (size_t k = start; k < m_visible.size(); ++k)
            if (m_visible[k]->State == esHovered || m_visible[k]->State == esSnapCandidate)
                kept->Marked.push_back(std::uint32_t(m_visible[k] - first));
    }
    if (!liftedShown.empty()) {
        // Those the view paints over the picture, moved by then: near everywhere.
        PaintedElements all;
        all.Indices.reserve(painted.size() + liftedShown.size());
        all.Reach.reserve(painted.size() + liftedShown.size());
        size_t a = 0, l = 0;
        while (a < painted.size() || l < liftedShown.size()) {
            if (l == liftedShown.size() || (a < painted.size() && painted.Indices[a] < liftedShown[l])) {
                all.Indices.push_back(painted.Indices[a]);
                all.Reach.push_back(painted.Reach[a++]);
            } else {
                all.Indices.push_back(liftedShown[l++]);
                all.Reach.push_back(PaintedElements::Everywhere);
            }
        }
        painted = std::move(all);
    }
    return painted;
}

QRectF ElementPainter::fillClip(int viewWidth, int viewHeight) const
{
    // Fills are cut a little outside the view, so that the edge pixels are
    // covered as by the whole shape.
    const double margin = 16.0 * m_settings.SheetUnitsPerPixel;
    return QRectF(-margin, -margin, viewWidth + 2 * margin, viewHeight + 2 * margin);
}

void ElementPainter::paintVisible(std::span<const GElement* const> items, const QRectF& clip, bool kept,
                                  int xOffset, int yOffset, double zoom, const BandRows* rows, int band)
{
    m_fillClip = clip;
    constexpr size_t Ahead = 24;
    for (size_t k = 0; k < items.size(); ++k) {
        // A band paints the elements that reach its rows.
        if (rows && (rows[k].first > band || rows[k].last < band))
            continue;
        if (k + Ahead < items.size())
            __builtin_prefetch(items[k + Ahead]);
        const GElement& e = *items[k];
        // In a kept picture the marks of the mouse are left to the view.
        const bool resting = kept && (e.State == esHovered || e.State == esSnapCandidate);
        paintOne(e, xOffset, yOffset, zoom, resting ? int(esNormal) : -1);
    }
    flush();
    m_fillClip = QRectF();
}

PaintedElements ElementPainter::NarysujWidoczne(const GGrafika& g, int xOffset, int yOffset, int viewWidth,
                                                int viewHeight, double zoom, KeptPictureRules* kept)
{
    size_t start = 0;
    PaintedElements painted = gather(g, xOffset, yOffset, viewWidth, viewHeight, zoom, kept, start);
    if (start < m_visible.size())
        paintVisible(std::span<const GElement* const>(m_visible).subspan(start), fillClip(viewWidth, viewHeight),
                     kept != nullptr, xOffset, yOffset, zoom);
    return painted;
}

void ElementPainter::PaintListed(const GGrafika& g, std::span<const std::uint32_t> indices, int xOffset,
                                 int yOffset, int viewWidth, int viewHeight, double zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;
    const double x0 = -double(xOffset) / zoom;
    const double y0 = -double(yOffset) / zoom;
    const double x1 = double(viewWidth) / zoom + x0;
    const double y1 = double(viewHeight) / zoom + y0;
    for (const std::uint32_t i : indices) {
        if (i >= g.Elements.size())
            continue;
        const GElement& e = g.Elements[i];
        const ElementBounds& b = e.Bounds;
        if (b.Left > x1 || b.Top > y1 || b.Right < x0 || b.Bottom < y0)
            continue;
        paintOne(e, xOffset, yOffset, zoom);
    }
    flush();
}

double ElementPainter::paintReach(const GElement& e, double zoom) const
{
    const double S = m_settings.SheetUnitsPerPixel;
    // The widest pen a state gives (canvas units), half of it outside the
    // outline, and a pixel of smoothing and of rounding the points.
    int width = std::max(e.LineWidth, 2);
    if (e.State == esMarked)
        width = std::max(width, m_settings.MarkPenWidth);
    double reach = width * S * (e.State == esSelected ? std::max(1.0, zoom) : 1.0) / 2 + 2 * S;
    if (e.State == esSelected || e.State == esSnapCandidate)
        reach += 5 * S; // handle squares round the vertices
    if (e.Kind == ekRodJoint)
        reach += 12; // its circle round the centre
    // Half a unit of the bounds' own rounding; a text's letters may stand
    // out of its box, and a turned text's box does not turn with it.
    double r = 0.5 + reach / zoom;
    if (e.Kind == ekText)
        r += (e.Bounds.Bottom - e.Bounds.Top) + (e.Orientation != 0 ? e.Bounds.Right - e.Bounds.Left : 0);
    return r;
}

void ElementPainter::NarysujWszystko(const GGrafika& g, int xOffset, int yOffset, double scale)
{
    for (const GElement& e : g.Elements)
        paintOne(e, xOffset, yOffset, scale);
    flush();
}

void ElementPainter::NarysujWszystko2(const GGrafika& g, int xOffset, int yOffset, double scale)
{
    for (const GElement& e : g.Elements)
        PaintOnCanvas(e, xOffset, yOffset, scale);
}

void ElementPainter::NarysujWidoczne2(const GGrafika& g, int left, int top, int right, int bottom)
{
    for (const GElement& e : g.Elements) {
        const ElementBounds& b = e.Bounds;
        if (b.Bottom >= top && b.Top <= bottom && b.Right >= left && b.Left <= right)
            PaintOnCanvas(e, 0, 0, 1.0);
    }
}

// ---------------------------------------------------------------- pages

void ElementPainter::DrawPage(const std::vector<GElement>& elements)
{
    m_onPage = true;
    for (const GElement& e : elements)
        pageElement(e);
    flush();
    m_onPage = false;
}

void ElementPainter::pageElement(const GElement& e)
{
    const PageRules& r = m_settings.Page;
    const CanvasMapping m{0, 0, 1.0, true};
    const int n = PointCount(e);
    // The normal look; nothing carries over from the element before.
    const double width = double(e.LineWidth) * r.LineWidthUnit;
    m_look = {e.FillColor, e.FillStyle, clampToInt(nearest64(width)), e.LineColor, e.LineStyle, e.LineColor};
    PenSpec pen;
    pen.color = e.LineColor;
    pen.width = width;
    pen.style = PageDashStyle(e);
    switch (e.Kind) {
    case ekPoint:
        // One screen pixel at zoom 1.
        if (n >= 1) {
            const double S = m_settings.SheetUnitsPerPixel;
            const QPointF p = m.point(e.Points[0]);
            canvas().setBrush(BrushSpec{BrushKind::Solid, e.LineColor, 255, 0, White});
            canvas().fillRect(QRectF(p.x(), p.y(), S, S));
        }
        return;
    case ekLine:
    case ekPolyline:
    case ekArc:
        if (n < 2)
            return;
        mapPoints(e, m, n);
        m_lines.clear();
        for (int i = 1; i < n; ++i)
            m_lines.emplace_back(m_points[size_t(i - 1)], m_points[size_t(i)]);
        queueLines(pen);
        return;
    case ekRectangle:
    case ekEllipse:
    case ekPolygon:
        if (n < 2)
            return;
        canvas().setAntialiasing(true);
        mapPoints(e, m, n);
        if (e.FillStyle != fsClear) {
            useElementBrush(HatchGapsClear(e));
            canvas().fillPolygon(m_points.data(), n);
        }
        if (e.LineStyle != lsClear) {
            canvas().setPen(pen);
            strokeOutline(e, n, e.FillStyle != fsClear);
        }
        return;
    case ekText:
        pageText(e, m);
        return;
    default:
        // Rod-joint marks, rounded rectangles, pies, chords and dimensions
        // as on the screen.
        paintKind(e, m);
        return;
    }
}

void ElementPainter::pageText(const GElement& e, const CanvasMapping& m)
{
    const PageRules& r = m_settings.Page;
    if (e.Points.empty())
        return;
    const std::int64_t points = nearest64(e.TextHeight * r.PointsPerTextHeight);
    // A size of no points has no font; the text is left out.
    if (points <= 0)
        return;
    const QPointF p = m.point(e.Points[0]);
    TextSpec t;
    t.anchor = TextAnchor::Baseline;
    t.topLeft = QPointF(p.x() - (e.Orientation != 0 ? r.TurnedTextShift : 0.0), p.y() + r.TextLift);
    t.text = e.Text;
    t.fontName = QString::fromLatin1(r.FontName);
    t.emSize = double(points) * r.CanvasUnitsPerPoint;
    t.weight = e.FontWeight >= 600 ? 700 : 400;
    t.italic = e.Italic != 0;
    t.angleTenths = e.Orientation;
    t.color = e.LineColor;
    canvas().drawText(t);
}

// ---------------------------------------------------------------- second painter

void ElementPainter::PaintOnCanvas(const GElement& e, int xOffset, int yOffset, double scale)
{
    const double S = m_settings.SheetUnitsPerPixel;
    switch (e.State) {
    case 0:
        m_look = {e.FillColor, e.FillStyle, nearest(e.LineWidth * S), e.LineColor, e.LineStyle, e.LineColor};
        break;
    case 1:
        m_look = {m_settings.MarkColor, m_settings.SecondPainterBrushStyle, nearest(m_settings.MarkPenWidth * S),
                  m_settings.SecondPainterColor, lsSolid, m_settings.SecondPainterColor};
        break;
    case 2:
        m_look = {Yellow, fsDiagCross, 1, Magenta, lsDot, Magenta};
        break;
    case 3:
        m_look = {NoneColor, fsClear, 1, Silver, lsDot, Silver};
        break;
    default:
        break;
    }
    canvas().setAntialiasing(false);
    paintSecond(e, CanvasMapping{xOffset, yOffset, scale});
}

void ElementPainter::secondText(const GElement& e, const CanvasMapping& m, int cornerIndex, int escapementSign)
{
    if (e.TextMode == 0) {
        const std::int64_t h = nearest64(m.Scale * e.TextHeight / 10.0);
        if (h >= 2) {
            m_look.PenWidth = e.FontWeight > 599 ? nearest(3 * m_settings.SheetUnitsPerPixel) : 1;
            DrawVectorText(m_canvas, e.Text, QPointF(m.map(e.Points[0])), e.Orientation / 10.0, clampToInt(h));
        }
        return;
    }
    if (e.TextMode != 1)
        return;
    const std::int64_t h = nearest64(m.Scale * e.TextHeight); // as the first painter
    if (h < 11)
        return;
    TextSpec t;
    t.topLeft = QPointF(m.map(e.Points[size_t(cornerIndex)]));
    t.text = e.Text;
    t.fontName = e.FontName;
    t.height = clampToInt(h);
    t.charWidth = clampToInt(nearest64(e.FontWidth * m.Scale));
    t.weight = e.FontWeight;
    t.italic = e.Italic != 0;
    t.underline = e.Underline != 0;
    t.strikeOut = e.StrikeOut != 0;
    t.angleTenths = escapementSign * e.Escapement;
    t.color = m_look.FontColor;
    t.opaque = false;
    canvas().drawText(t);
}

void ElementPainter::paintSecond(const GElement& e, const CanvasMapping& m)
{
    const int n = PointCount(e);
    useCanvasPen();
    useCanvasBrush();
    auto polygon = [&](int count) {
        mapPoints(e, m, count);
        if (m_look.BrushStyle != fsClear)
            canvas().fillPolygon(m_points.data(), count);
        canvas().strokePolygon(m_points.data(), count);
    };
    switch (e.Kind) {
    case ekPoint:
        if (n >= 1)
            canvas().setPixel(QPointF(m.map(e.Points[0])), m_look.PenColor);
        break;
    case ekLine:
        if (n >= 2)
            canvas().drawLine(QPointF(m.map(e.Points[0])), QPointF(m.map(e.Points[1])));
        break;
    case ekPolyline:
        if (n >= 2) {
            mapPoints(e, m, n);
            canvas().drawPolyline(m_points.data(), n);
        }
        break;
    case ekRectangle:
    case ekEllipse:
    case ekPolygon:
        if (n >= 1)
            polygon(n);
        break;
    case ekRoundRect:
        if (n >= 3)
            canvas().drawRoundedRect(QRectF(QPointF(m.map(e.Points[0])), QPointF(m.map(e.Points[1]))),
                                     nearest(m.Scale * e.Points[2].x), nearest(m.Scale * e.Points[2].y));
        break;
    case ekArc:
    case ekPie:
    case ekChord:
        if (n >= 4) {
            const QRectF box(QPointF(m.map(e.Points[0])), QPointF(m.map(e.Points[1])));
            const QPointF p2(m.map(e.Points[2])), p3(m.map(e.Points[3]));
            if (e.Kind == ekArc)
                canvas().drawArc(box, p2, p3);
            else if (e.Kind == ekPie)
                canvas().drawPie(box, p2, p3);
            else
                canvas().drawChord(box, p2, p3);
        }
        break;
    case ekText:
        if (n >= 4) {
            m_look.BrushStyle = fsClear;
            useCanvasBrush();
            if (e.State == esMarked) {
                mapPoints(e, m, 4);
                canvas().strokePolygon(m_points.data(), 4);
            }
            secondText(e, m, 1, -1);
        }
        break;
    case ekLabelledRect:
        if (n >= 5) {
            polygon(4);
            secondText(e, m, 4, -1);
        }
        break;
    case ekDimension:
        dimensionLines(e, m);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- symbols

void ElementPainter::DrawMoveArrows(int x, int y)
{
    static const int arrows[24][2] = {
        {0, 90},    {30, 50},   {10, 50},   {10, 10},   {50, 10},   {50, 30},   {90, 0},   {50, -30},
        {50, -10},  {10, -10},  {10, -50},  {30, -50},  {0, -90},   {-30, -50}, {-10, -50}, {-10, -10},
        {-50, -10}, {-50, -30}, {-90, 0},   {-50, 30},  {-50, 10},  {-10, 10},  {-10, 50}, {-30, 50}};
    m_look.PenWidth = 1;
    m_look.PenColor = Grey;
    m_look.PenStyle = lsSolid;
    m_look.BrushStyle = fsClear;
    canvas().setAntialiasing(false);
    useCanvasPen();
    useCanvasBrush();
    QPointF pts[24];
    for (int i = 0; i < 24; ++i)
        pts[i] = QPointF(double(x) + arrows[i][0], double(y) + arrows[i][1]);
    canvas().strokePolygon(pts, 24);
    const QLineF cross[2] = {QLineF(x - 10.0, y, x + 10.0, y), QLineF(x, y - 10.0, x, y + 10.0)};
    canvas().drawLines(cross, 2);
}

void ElementPainter::DrawSelectionFrame(const QPoint& start, const QPoint& end, int xOffset, int yOffset,
                                        double scale)
{
    m_look.PenStyle = lsDot;
    m_look.PenWidth = 1;
    m_look.PenColor = Red;
    m_look.BrushStyle = fsClear;
    canvas().setAntialiasing(false);
    useCanvasPen();
    useCanvasBrush();
    const CanvasMapping m{xOffset, yOffset, scale};
    const QPoint a = m.map(start.x(), start.y());
    const QPoint b = m.map(end.x(), end.y());
    canvas().strokeRect(QRectF(QPointF(a), QPointF(b)));
}

// ---------------------------------------------------------------- QPainter entry points

namespace {

// One session of an element painter on the painter, which finds its state as
// it was when the painting went through.
template <class Paint>
void PaintSession(QPainter& painter, const ElementPaintSettings& s, Paint&& paint)
{
    QPainterCanvas canvas(painter);
    ElementPainter p(canvas, s);
    paint(p);
    p.End();
    canvas.End();
}

} // namespace

void PaintElement(QPainter& painter, const GElement& e, const ElementPaintSettings& s, int xOffset, int yOffset,
                  double scale)
{
    PaintSession(painter, s, [&](ElementPainter& p) { p.Paint(e, xOffset, yOffset, scale); });
}

namespace {

// Rows of a band: a whole number of hatch pattern rows, so that every band
// lays its hatches as one picture would.
constexpr int BandRowUnit = 8;
// Below this many elements to paint one thread does it sooner, unless they
// hold this many points (a long outline or a crowded fill alone).
constexpr size_t BandedFrom = 500;
constexpr size_t BandedFromPoints = 20000;

bool WorthBands(std::span<const GElement* const> items)
{
    if (items.size() >= BandedFrom)
        return true;
    size_t points = 0;
    for (const GElement* e : items)
        points += e->Points.size();
    return points >= BandedFromPoints;
}

// The device rows an element may touch: its bounds widened by how far past
// them it paints (`reach`, sheet units) and a pixel of smoothing; kinds whose
// bounds do not hold what they draw (they take one point) reach every row.
bool DeviceRows(const GElement& e, const CanvasMapping& m, const QTransform& device, double reach, double& top,
                double& bottom)
{
    if (!IsOutlineKind(e.Kind) && e.Kind != ekPoint && e.Kind != ekText && e.Kind != ekDimension
        && e.Kind != ekRodJoint)
        return false;
    const ElementBounds& b = e.Bounds;
    const double ya = device.m22() * (m.YOffset + m.Scale * (b.Top - reach)) + device.dy();
    const double yb = device.m22() * (m.YOffset + m.Scale * (b.Bottom + reach)) + device.dy();
    top = std::min(ya, yb) - 1.0;
    bottom = std::max(ya, yb) + 1.0;
    return std::isfinite(top) && std::isfinite(bottom);
}

} // namespace

PaintedElements NarysujWidoczne(QPainter& painter, const GGrafika& g, const ElementPaintSettings& s, int xOffset,
                                int yOffset, int viewWidth, int viewHeight, double zoom, KeptPictureRules* kept)
{
    QPaintDevice* device = painter.device();
    QImage* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QTransform dt = painter.deviceTransform();
    const int threads = PaintThreads();
    // Bands need a picture in memory, an upright mapping and nothing clipped.
    const bool bandable = image && threads > 1 && !painter.hasClipping() && dt.m12() == 0 && dt.m21() == 0
        && dt.type() <= QTransform::TxScale && image->depth() == 32;
    QPainterCanvas canvas(painter);
    ElementPainter planner(canvas, s);
    // The sessions end after the pass, whichever way it returns.
    PaintedElements result = [&]() -> PaintedElements {
        if (!bandable)
            return planner.NarysujWidoczne(g, xOffset, yOffset, viewWidth, viewHeight, zoom, kept);
        // The view's threads, or this pass's own: started by its first
        // spread-out step, ended with it.
        std::optional<WorkCrew> own;
        WorkCrew& crew = kept && kept->Crew ? *kept->Crew : own.emplace(threads - 1);
        size_t start = 0;
        PaintedElements painted =
            planner.gather(g, xOffset, yOffset, viewWidth, viewHeight, zoom, kept, start, &crew);
        const std::span<const GElement* const> items =
            std::span<const GElement* const>(planner.m_visible).subspan(start);
        const QRectF clip = planner.fillClip(viewWidth, viewHeight);
        if (!WorthBands(items)) {
            planner.paintVisible(items, clip, kept != nullptr, xOffset, yOffset, zoom);
            return painted;
        }
        // The picture in bands of whole rows, each painted by its own painter on
        // its own image over the picture's memory; the threads take the bands in
        // turn. Each band paints, in list order, the elements that reach it.
        const int height = image->height();
        const int bands = std::clamp(threads * 3, 1, std::max(1, height / BandRowUnit));
        const int rows = (height + bands - 1) / bands;
        const int bandRows = std::max(BandRowUnit, (rows + BandRowUnit - 1) / BandRowUnit * BandRowUnit);
        const int bandCount = (height + bandRows - 1) / bandRows;
        std::vector<ElementPainter::BandRows> reach(items.size());
        const CanvasMapping m{xOffset, yOffset, zoom};
        constexpr int RowsPart = 8192;
        const int rowParts = int((items.size() + RowsPart - 1) / RowsPart);
        crew.run(rowParts, [&](int part) {
            const size_t end = std::min(items.size(), size_t(part + 1) * RowsPart);
            for (size_t k = size_t(part) * RowsPart; k < end; ++k) {
                double top = 0, bottom = 0;
                if (!DeviceRows(*items[k], m, dt, planner.paintReach(*items[k], zoom), top, bottom)) {
                    reach[k] = {0, std::uint16_t(bandCount - 1)};
                    continue;
                }
                const double a = std::clamp(std::floor(top / bandRows), 0.0, double(bandCount - 1));
                const double b = std::clamp(std::floor(bottom / bandRows), 0.0, double(bandCount - 1));
                reach[k] = {std::uint16_t(a), std::uint16_t(b)};
            }
        });
        // A picture shared elsewhere is copied by its first write; without the
        // memory for that there is nothing to paint into.
        uchar* bits = image->bits();
        if (!bits)
            return painted;
        const qsizetype perLine = image->bytesPerLine();
        const QImage::Format format = image->format();
        const QPainter::RenderHints hints = painter.renderHints();
        crew.run(bandCount, [&](int band) {
            const int y0 = band * bandRows;
            QImage part(bits + y0 * perLine, image->width(), std::min(bandRows, height - y0), perLine, format);
            QPainter p(&part);
            p.setRenderHints(hints);
            p.setTransform(dt * QTransform::fromTranslate(0, -y0));
            PaintSession(p, s, [&](ElementPainter& bandPainter) {
                bandPainter.paintVisible(items, clip, kept != nullptr, xOffset, yOffset, zoom, reach.data(), band);
            });
        });
        return painted;
    }();
    planner.End();
    canvas.End();
    return result;
}

void DrawMoveArrows(QPainter& painter, int x, int y)
{
    PaintSession(painter, ElementPaintSettings{}, [&](ElementPainter& p) { p.DrawMoveArrows(x, y); });
}

void DrawSelectionFrame(QPainter& painter, const QPoint& start, const QPoint& end, int xOffset, int yOffset,
                        double scale)
{
    PaintSession(painter, ElementPaintSettings{},
                 [&](ElementPainter& p) { p.DrawSelectionFrame(start, end, xOffset, yOffset, scale); });
}

void DrawVectorText(PaintCanvas&, const QString&, const QPointF&, double, int) {}

void WriteVectorText(const QString&, const QPointF&, double, int) {}
