#include "drawing/PaintCanvas.h"

#include "drawing/CrowdedFill.h"
#include "drawing/DrawingTypes.h"
#include "drawing/Limits.h"
#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// From this font size on the raster engine stops caching glyphs.
constexpr int LargeGlyphPixels = 64;

Qt::PenStyle qtPenStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 7: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle qtHatch(int hatch)
{
    static const Qt::BrushStyle styles[6] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return styles[std::clamp(hatch, 0, 5)];
}

// Counter-clockwise angle in degrees of p around c, y upwards.
double angleAround(const QPointF& c, const QPointF& p)
{
    return std::atan2(p.y() - c.y(), p.x() - c.x()) * 180.0 / Pi;
}

} // namespace

// ---------------------------------------------------------------- room for Qt

void EnsureRoomForQt(std::size_t bytes)
{
    // Called as functions, the two steps cannot be left out by the compiler.
    ::operator delete(::operator new(bytes));
}

void EnsureRoomForShape(int points)
{
    if (points >= QtShapePointsChecked)
        EnsureRoomForQt(std::size_t(points) * QtBytesPerShapePoint);
}

void EnsureRoomForText(const QString& text)
{
    if (text.size() >= QtTextCharsChecked)
        EnsureRoomForQt(std::size_t(text.size()) * QtBytesPerTextChar);
}

// ---------------------------------------------------------------- QPainterCanvas

QPainterCanvas::QPainterCanvas(QPainter& painter)
    : m_painter(painter), m_crowded(std::make_unique<CrowdedFillScratch>())
{
    // Text pictures only suit pixel targets; a vector device (PDF) keeps its texts.
    m_rasterTarget = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    m_painter.save();
    updateDeviceScale();
}

QPainterCanvas::~QPainterCanvas() = default;

void QPainterCanvas::End()
{
    if (m_ended)
        return;
    while (m_depth > 0)
        restore();
    m_ended = true;
    m_painter.restore();
}

void QPainterCanvas::save()
{
    m_painter.save();
    ++m_depth;
}

void QPainterCanvas::restore()
{
    if (m_depth == 0)
        return;
    m_painter.restore();
    --m_depth;
    m_penDirty = m_brushDirty = true;
    updateDeviceScale();
}

void QPainterCanvas::setAntialiasing(bool on)
{
    if (m_painter.testRenderHint(QPainter::Antialiasing) != on)
        m_painter.setRenderHint(QPainter::Antialiasing, on);
}

double QPainterCanvas::deviceScale() const
{
    return m_deviceScale;
}

void QPainterCanvas::updateDeviceScale()
{
    const double scale = std::sqrt(std::fabs(m_painter.deviceTransform().determinant()));
    if (scale != m_deviceScale) {
        m_deviceScale = scale;
        for (CachedPen& c : m_penCache)
            c.valid = false;
    }
}

void QPainterCanvas::setPen(const PenSpec& pen)
{
    const bool same = !m_penDirty && pen.color == m_pen.color && pen.alpha == m_pen.alpha
        && pen.width == m_pen.width && pen.style == m_pen.style && pen.dashCount == m_pen.dashCount
        && (pen.dashCount == 0 || std::equal(pen.dashes, pen.dashes + pen.dashCount, m_penDashes.begin()));
    if (same)
        return;
    m_pen = pen;
    m_penDashes.assign(pen.dashes, pen.dashes + std::max(0, pen.dashCount));
    m_pen.dashes = m_penDashes.data();
    m_penDirty = true;
    applyPen();
}

void QPainterCanvas::applyPen()
{
    if (!m_penDirty)
        return;
    m_penDirty = false;
    // Elements switch among a few pens; reuse the ones built lately.
    for (const CachedPen& c : m_penCache) {
        if (c.valid && c.spec.color == m_pen.color && c.spec.alpha == m_pen.alpha && c.spec.width == m_pen.width
            && c.spec.style == m_pen.style && c.dashes == m_penDashes) {
            m_painter.setPen(c.pen);
            return;
        }
    }
    QPen pen(ColorToGdiPlusColor(m_pen.color, m_pen.alpha));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Never thinner than one device pixel, so that no line vanishes.
    const double px = m_pen.width * deviceScale();
    if (!(px >= 1.0)) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    } else {
        pen.setWidthF(m_pen.width);
    }
    if (m_pen.dashCount > 0) {
        QList<qreal> pattern;
        pattern.reserve(m_pen.dashCount * 2);
        for (int i = 0; i < m_pen.dashCount; ++i) {
            const double d = m_pen.dashes[i];
            pattern.append(std::isfinite(d) && d > 0.01 ? d : 0.01);
        }
        if (pattern.size() % 2 == 1)
            pattern.append(pattern); // an odd pattern repeats with dash and gap swapped
        pen.setDashPattern(pattern);
    } else {
        pen.setStyle(qtPenStyle(m_pen.style));
    }
    CachedPen& slot = m_penCache[m_penCacheNext];
    m_penCacheNext = (m_penCacheNext + 1) % int(m_penCache.size());
    slot.valid = true;
    slot.spec = m_pen;
    slot.dashes = m_penDashes;
    slot.pen = pen;
    m_painter.setPen(pen);
}

void QPainterCanvas::setBrush(const BrushSpec& brush)
{
    const bool same = !m_brushDirty && brush.kind == m_brush.kind && brush.color == m_brush.color
        && brush.alpha == m_brush.alpha && brush.hatch == m_brush.hatch
        && brush.backColor == m_brush.backColor && brush.opaqueBack == m_brush.opaqueBack
        && brush.patternUnit == m_brush.patternUnit;
    if (same)
        return;
    m_brush = brush;
    m_brushDirty = true;
    applyBrush();
}

void QPainterCanvas::applyBrush()
{
    if (!m_brushDirty)
        return;
    m_brushDirty = false;
    switch (m_brush.kind) {
    case BrushKind::Solid:
        m_painter.setBrush(QBrush(ColorToGdiPlusColor(m_brush.color, m_brush.alpha)));
        break;
    case BrushKind::None:
        m_painter.setBrush(Qt::NoBrush);
        break;
    case BrushKind::Hatch: {
        QBrush b(ColorToGdiPlusColor(m_brush.color, m_brush.alpha), qtHatch(m_brush.hatch));
        // Hatch lines keep their pixel spacing whatever the mapping, and
        // their directions on the device; a pattern unit makes a pattern
        // pixel that many canvas units.
        bool invertible = false;
        const QTransform inv = m_painter.deviceTransform().inverted(&invertible);
        if (invertible) {
            const double k = m_brush.patternUnit > 0 ? m_brush.patternUnit * deviceScale() : 1.0;
            b.setTransform(QTransform::fromScale(k, k) * QTransform(inv.m11(), inv.m12(), inv.m21(), inv.m22(), 0, 0));
        }
        m_painter.setBrush(b);
        break;
    }
    }
}

void QPainterCanvas::drawLines(const QLineF* lines, int count)
{
    if (count <= 0)
        return;
    applyPen();
    // Solid lines look the same in pieces; a dash pattern runs on across the
    // lines of one call, so they go whole.
    const bool solid = m_pen.dashCount == 0 && m_pen.style == lsSolid;
    const int piece = solid ? QtLinesPerCall : count;
    for (int from = 0; from < count; from += piece) {
        const int n = std::min(piece, count - from);
        EnsureRoomForShape(2 * n);
        m_painter.drawLines(lines + from, n);
    }
}

void QPainterCanvas::drawPolyline(const QPointF* points, int count)
{
    if (count < 2)
        return;
    applyPen();
    if (strokeCrowded(points, count, false))
        return;
    EnsureRoomForShape(count);
    m_painter.drawPolyline(points, count);
}

namespace {

// Fills a path with the brush in force; a hatch first lays its back colour.
void fillWith(QPainter& p, const BrushSpec& brush, const QPainterPath& path)
{
    if (brush.kind == BrushKind::None)
        return;
    if (brush.kind == BrushKind::Hatch && brush.opaqueBack)
        p.fillPath(path, QBrush(ColorToGdiPlusColor(brush.backColor, brush.alpha)));
    p.fillPath(path, p.brush());
}

} // namespace

bool QPainterCanvas::crowded(const QPointF* points, int count)
{
    const QPaintDevice* device = m_painter.device();
    return m_rasterTarget && device
        && RowsCrowded(points, count, m_painter.deviceTransform(), device->width(), device->height(), *m_crowded);
}

bool QPainterCanvas::strokeCrowded(const QPointF* points, int count, bool closed)
{
    // A wide pen's outline is filled as one shape, crowded as the shape is;
    // its edges go as lines, each laid alone (their corners are not joined).
    // A thin pen's stroke costs its pixels.
    if (m_painter.pen().isCosmetic() || m_painter.pen().style() == Qt::NoPen || !crowded(points, count))
        return false;
    std::vector<QLineF> lines;
    lines.reserve(std::size_t(count));
    for (int i = 1; i < count; ++i)
        lines.emplace_back(points[i - 1], points[i]);
    if (closed)
        lines.emplace_back(points[count - 1], points[0]);
    const bool solid = m_pen.dashCount == 0 && m_pen.style == lsSolid;
    if (solid) {
        drawLines(lines.data(), int(lines.size()));
        return true;
    }
    // A dash pattern over the whole outline would be stroked as one shape,
    // crowded again: it goes in pieces, each starting where the pattern
    // stood at the end of the piece before.
    const QPen pen = m_painter.pen();
    const double width = pen.widthF() > 0 ? pen.widthF() : 1.0;
    double along = 0;
    for (std::size_t from = 0; from < lines.size(); from += std::size_t(QtLinesPerCall)) {
        const std::size_t n = std::min(std::size_t(QtLinesPerCall), lines.size() - from);
        QPen piece = pen;
        piece.setDashOffset(pen.dashOffset() + along / width);
        m_painter.setPen(piece);
        EnsureRoomForShape(2 * int(n));
        m_painter.drawLines(lines.data() + from, int(n));
        for (std::size_t i = from; i < from + n; ++i)
            along += lines[i].length();
    }
    m_painter.setPen(pen);
    return true;
}

void QPainterCanvas::strokePolygon(const QPointF* points, int count)
{
    if (count < 2)
        return;
    applyPen();
    if (strokeCrowded(points, count, true))
        return;
    EnsureRoomForShape(count);
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
    path.closeSubpath();
    m_painter.strokePath(path, m_painter.pen());
}

void QPainterCanvas::strokeEllipse(const QRectF& box)
{
    applyPen();
    QPainterPath path;
    path.addEllipse(box);
    m_painter.strokePath(path, m_painter.pen());
}

void QPainterCanvas::strokeRect(const QRectF& box)
{
    applyPen();
    QPainterPath path;
    path.addRect(box);
    m_painter.strokePath(path, m_painter.pen());
}

void QPainterCanvas::fillPolygon(const QPointF* points, int count)
{
    if (count < 3)
        return;
    applyBrush();
    if (m_brush.kind != BrushKind::None && crowded(points, count)) {
        const QBrush brushes[2] = {QBrush(ColorToGdiPlusColor(m_brush.backColor, m_brush.alpha)), m_painter.brush()};
        const bool back = m_brush.kind == BrushKind::Hatch && m_brush.opaqueBack;
        FillCrowded(m_painter, points, count, true, back ? brushes : brushes + 1, back ? 2 : 1, *m_crowded);
        return;
    }
    EnsureRoomForShape(count);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
    path.closeSubpath();
    fillWith(m_painter, m_brush, path);
}

void QPainterCanvas::fillEllipse(const QRectF& box)
{
    applyBrush();
    QPainterPath path;
    path.addEllipse(box);
    fillWith(m_painter, m_brush, path);
}

void QPainterCanvas::fillRect(const QRectF& box)
{
    applyBrush();
    QPainterPath path;
    path.addRect(box);
    fillWith(m_painter, m_brush, path);
}

void QPainterCanvas::drawRoundedRect(const QRectF& box, double cornerWidth, double cornerHeight)
{
    applyPen();
    applyBrush();
    QPainterPath path;
    path.addRoundedRect(box.normalized(), std::fabs(cornerWidth) * 0.5, std::fabs(cornerHeight) * 0.5);
    fillWith(m_painter, m_brush, path);
    m_painter.strokePath(path, m_painter.pen());
}

void QPainterCanvas::shape(ArcShape kind, const QRectF& box, const QPointF& start, const QPointF& end)
{
    applyPen();
    applyBrush();
    const QRectF r = box.normalized();
    const QPointF c = r.center();
    const double a0 = angleAround(c, start);
    double span = angleAround(c, end) - a0;
    while (span <= 0)
        span += 360.0;
    // The path's angles run the other way round on a y-upwards canvas.
    QPainterPath path;
    if (kind == ArcShape::Pie)
        path.moveTo(c);
    else
        path.arcMoveTo(r, -a0);
    path.arcTo(r, -a0, -span);
    if (kind != ArcShape::Arc) {
        path.closeSubpath();
        fillWith(m_painter, m_brush, path);
    }
    m_painter.strokePath(path, m_painter.pen());
}

void QPainterCanvas::drawArc(const QRectF& box, const QPointF& start, const QPointF& end)
{
    shape(ArcShape::Arc, box, start, end);
}

void QPainterCanvas::drawPie(const QRectF& box, const QPointF& start, const QPointF& end)
{
    shape(ArcShape::Pie, box, start, end);
}

void QPainterCanvas::drawChord(const QRectF& box, const QPointF& start, const QPointF& end)
{
    shape(ArcShape::Chord, box, start, end);
}

void QPainterCanvas::setPixel(const QPointF& at, TColor color)
{
    const QPointF d = m_painter.deviceTransform().map(at);
    // Straight into a picture in memory (many tiny elements of a large
    // drawing come here); through the painter elsewhere.
    QPaintDevice* device = m_painter.device();
    if (device && device->devType() == QInternal::Image && !m_painter.hasClipping()) {
        QImage* image = static_cast<QImage*>(device);
        const double x = std::floor(d.x()), y = std::floor(d.y());
        const QImage::Format f = image->format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied) {
            if (x >= 0 && y >= 0 && x < image->width() && y < image->height())
                reinterpret_cast<QRgb*>(image->scanLine(int(y)))[int(x)] = ColorToGdiPlusColor(color).rgba();
            return;
        }
    }
    m_painter.save();
    m_painter.resetTransform();
    m_painter.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), ColorToGdiPlusColor(color));
    m_painter.restore();
}

void QPainterCanvas::buildFont()
{
    if (m_fontBuilt)
        return;
    QFont font(m_fontKey.family);
    font.setPixelSize(m_fontKey.pixelSize);
    font.setWeight(QFont::Weight(m_fontKey.weight));
    font.setItalic(m_fontKey.italic);
    font.setUnderline(m_fontKey.underline);
    font.setStrikeOut(m_fontKey.strikeOut);
    font.setKerning(false);
    if (m_fontKey.charWidthPx > 0) {
        const double avg = QFontMetricsF(font).averageCharWidth();
        if (avg > 0)
            font.setStretch(std::clamp(nearest(100.0 * m_fontKey.charWidthPx / m_fontKey.scale / avg), 1, 4000));
    }
    m_font = font;
    m_fontAscent = QFontMetricsF(font).ascent();
    m_fontBuilt = true;
}

void QPainterCanvas::drawText(const TextSpec& t)
{
    if (t.text.isEmpty())
        return;
    const QTransform dt = m_painter.deviceTransform();
    const double scale = std::sqrt(std::fabs(dt.determinant()));
    const bool emSized = t.emSize > 0;
    const double cellPx = double(t.height) * scale;
    const double emPx = t.emSize * scale;
    const double sizePx = emSized ? emPx : cellPx;
    if (!(sizePx >= 1.0) || !std::isfinite(sizePx))
        return;

    // Texts of a drawing share a few fonts; build one only when it changes.
    const TextSize size{t.fontName, emSized ? 0.0 : cellPx, emSized ? emPx : 0.0,
                        t.charWidth > 0 ? nearest(t.charWidth * scale) : 0, std::clamp(t.weight, 1, 1000), t.italic,
                        t.underline, t.strikeOut};
    if (!m_fontValid || !(size == m_textSize)) {
        const QString family = SubstituteFontFamily(t.fontName);
        double fontPx = emPx;
        if (!emSized) {
            auto ratio = m_cellRatio.find(family);
            if (ratio == m_cellRatio.end()) {
                QFont probe(family);
                probe.setPixelSize(1000);
                QFontMetricsF m(probe);
                const double cell = m.ascent() + m.descent();
                ratio = m_cellRatio.insert(family, cell > 0 ? 1000.0 / cell : 1.0);
            }
            fontPx = cellPx * *ratio;
        }
        // Very large glyphs are not rendered at their size; such a font is
        // built smaller and scaled up by the transform. An em-sized font
        // keeps its exact size through the same scale.
        double fontScale = fontPx > MaxFontPixels ? fontPx / MaxFontPixels : 1.0;
        const int pixelSize = std::max(1, nearest(fontPx / fontScale));
        if (emSized)
            fontScale = fontPx / pixelSize;
        const FontKey key{family,           pixelSize,   fontScale,  size.charWidthPx,
                          size.weight,      size.italic, size.underline, size.strikeOut};
        // The font itself is built when a text is laid out; a redraw that
        // finds every picture in the cache never needs it.
        if (!m_fontValid || !(key == m_fontKey))
            m_fontBuilt = false;
        m_fontKey = key;
        m_textSize = size;
        m_fontValid = true;
    }

    // Baseline direction on the device: the sheet direction of the angle
    // through the mapping, so the text follows its box and is never mirrored.
    const double a = t.angleTenths / 10.0 * Pi / 180.0;
    const QPointF o = dt.map(t.topLeft);
    const QPointF dir = dt.map(t.topLeft + QPointF(std::cos(a), std::sin(a))) - o;
    const double len = std::hypot(dir.x(), dir.y());
    const double c = len > 0 ? dir.x() / len : 1.0, sn = len > 0 ? dir.y() / len : 0.0;

    const QTransform world = m_painter.worldTransform();
    const QTransform inverseDevice = dt.inverted() * world; // device -> the world's base
    const bool upright = sn == 0.0 && c > 0.0;
    // A picture is kept only for texts of a sensible size; a giant one is
    // drawn directly and clipped by the device.
    const double pictureBytes = 4.0 * cellPx * cellPx * double(t.text.size()) * 1.5;
    const double k = m_fontKey.scale;
    const bool atBaseline = t.anchor == TextAnchor::Baseline;
    if (m_rasterTarget && !emSized && !atBaseline && (upright || m_fontKey.pixelSize * k >= LargeGlyphPixels)
        && pictureBytes <= double(MaxTextPictureBytes)) {
        // A text's picture is rendered once and reused by later redraws; an
        // upright one lands on whole pixels and stays sharp.
        // A null picture: the text is wider than the estimate allowed and is
        // drawn directly below.
        const QImage image = textImage(t);
        if (!image.isNull()) {
            if (upright) {
                m_painter.setWorldTransform(QTransform::fromTranslate(std::round(o.x()), std::round(o.y()))
                                            * inverseDevice);
            } else {
                m_painter.setWorldTransform(QTransform(c, sn, -sn, c, o.x(), o.y()) * inverseDevice);
                m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            }
            m_painter.drawImage(QPointF(0, 0), image);
            m_painter.setWorldTransform(world);
            return;
        }
    }
    buildFont();
    m_painter.setWorldTransform(QTransform(c * k, sn * k, -sn * k, c * k, o.x(), o.y()) * inverseDevice);
    m_painter.setFont(m_font);
    m_painter.setPen(ColorToGdiPlusColor(t.color));
    if (t.opaque) {
        m_painter.setBackgroundMode(Qt::OpaqueMode);
        m_painter.setBackground(QBrush(ColorToGdiPlusColor(t.backColor)));
    }
    EnsureRoomForText(t.text);
    m_painter.drawText(QPointF(0, atBaseline ? 0.0 : m_fontAscent), t.text);
    if (t.opaque)
        m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setWorldTransform(world);
    m_penDirty = true;
}

namespace {

// Everything a text's picture is drawn with: the font as built, its scale,
// the colours and the text.
struct TextImageKey {
    QString family;
    int pixelSize;
    double scale;
    int charWidthPx, weight;
    bool italic, underline, strikeOut, opaque;
    TColor color, back;
    QString text;
    bool operator==(const TextImageKey&) const = default;
};

size_t qHash(const TextImageKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.pixelSize, k.scale, k.charWidthPx, k.weight, k.italic, k.underline,
                      k.strikeOut, k.opaque, k.color, k.back, k.text);
}

} // namespace

QImage QPainterCanvas::textImage(const TextSpec& t)
{
    // Bands of one picture are painted on several threads at once.
    static QCache<TextImageKey, QImage> cache(TextCacheBytes);
    static std::mutex cacheLock;
    const TextImageKey key{m_fontKey.family,    m_fontKey.pixelSize, m_fontKey.scale,  m_fontKey.charWidthPx,
                           m_fontKey.weight,    m_fontKey.italic,    m_fontKey.underline, m_fontKey.strikeOut,
                           t.opaque,            t.color,             t.opaque ? t.backColor : 0, t.text};
    {
        const std::lock_guard<std::mutex> lock(cacheLock);
        if (const QImage* hit = cache.object(key))
            return *hit;
    }
    buildFont();
    EnsureRoomForText(t.text);
    const double k = m_fontKey.scale;
    const QFontMetricsF m(m_font);
    const double advance = m.horizontalAdvance(t.text) * k;
    const double cell = (m.ascent() + m.descent()) * k;
    // An opaque upright text is a solid block and is copied, not blended; an
    // italic one keeps room for its overhang, with the background under the
    // advance only.
    const bool solid = t.opaque && !t.italic;
    const double margin = solid ? 0.0 : (t.italic ? cell * 0.3 : 1.0);
    // The size estimate before the picture was chosen knows nothing of the
    // glyphs; a stretched text or wide fallback glyphs can reach far beyond
    // it, and rendering such a picture takes seconds. No picture then.
    if (!((advance + margin) * cell * 4.0 <= double(MaxTextPictureBytes)))
        return {};
    const int w = std::max(1, int(std::ceil(advance + margin)));
    const int h = std::max(1, int(std::ceil(cell)));
    QImage image(w, h, solid ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // Out of memory the paint is left out; an empty picture must not be kept.
    if (image.isNull())
        throw std::bad_alloc();
    if (solid)
        image.fill(ColorToGdiPlusColor(t.backColor));
    else
        image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (t.opaque && !solid)
            p.fillRect(QRectF(0, 0, advance, cell), ColorToGdiPlusColor(t.backColor));
        p.scale(k, k);
        p.setFont(m_font);
        p.setPen(ColorToGdiPlusColor(t.color));
        p.drawText(QPointF(0, m_fontAscent), t.text);
    }
    const qsizetype bytes = image.sizeInBytes();
    if (bytes <= MaxTextPictureBytes) {
        const std::lock_guard<std::mutex> lock(cacheLock);
        cache.insert(key, new QImage(image), bytes);
    }
    return image;
}

QRectF QPainterCanvas::reach() const
{
    const QPaintDevice* device = m_painter.device();
    if (!device || device->width() <= 0 || device->height() <= 0)
        return {};
    bool invertible = false;
    const QTransform inv = m_painter.deviceTransform().inverted(&invertible);
    if (!invertible)
        return {};
    return inv.mapRect(QRectF(0, 0, device->width(), device->height()));
}

// ---------------------------------------------------------------- DocumentPainter

bool DocumentPainter::End()
{
    EnsureRoomForQt(QtDocumentEndBytes);
    return m_painter.end();
}

DocumentPainter::~DocumentPainter()
{
    // Only the engine's flag: QPainter's own destructor then ends the painter
    // without the engine's end, the step that writes the document.
    if (QPaintEngine* engine = m_painter.paintEngine(); engine && engine->isActive())
        engine->setActive(false);
}
