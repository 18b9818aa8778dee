/*
 * Records which tiles of a picture a paint may touch, and copies those tiles between pictures.
 * PaintedTiles is a grid of one-byte cells, one per Tile-square block of the picture. Rectangles
 * and segments mark cells, and rects() or region() turn the marked cells into rectangles.
 * ReachRecorder is a paint device whose engine paints nothing: each call only marks the tiles its
 * pixels could reach, padded by the pen. Constructing a recorder resets the tiles to the device's
 * size, so it must exist before the painter that draws on it, and marks made earlier are lost.
 */
#include "app/views/PaintedReach.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// ---------------------------------------------------------------- PaintedTiles

void PaintedTiles::reset(QSize size)
{
    m_size = QSize(std::max(0, size.width()), std::max(0, size.height()));
    // Rounded up, so a part tile at the right or bottom edge still gets a cell: a width one pixel
    // past a multiple of Tile gets one column more.
    m_columns = (m_size.width() + Tile - 1) / Tile;
    m_rows = (m_size.height() + Tile - 1) / Tile;
    // All cells start unmarked; a zero or negative size leaves no cells, and every later add
    // returns at once.
    m_cells.assign(std::size_t(m_columns) * std::size_t(m_rows), 0);
}

bool PaintedTiles::isEmpty() const
{
    return std::none_of(m_cells.begin(), m_cells.end(), [](std::uint8_t cell) { return cell != 0; });
}

void PaintedTiles::mark(int column, int row)
{
    // No bounds check: callers pass indices already clamped to the grid.
    m_cells[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)] = 1;
}

void PaintedTiles::markAll()
{
    std::fill(m_cells.begin(), m_cells.end(), std::uint8_t(1));
}

void PaintedTiles::addRect(double left, double top, double right, double bottom)
{
    if (m_cells.empty())
        return;
    // A coordinate that is infinite or NaN has no place on the grid, so every tile counts as
    // touched.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
        markAll();
        return;
    }
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Wholly outside the picture marks nothing; a partly outside rectangle is clamped to the edge
    // tiles below.
    if (right < 0 || bottom < 0 || left >= m_size.width() || top >= m_size.height())
        return;
    // Clamped as reals: a far edge would overflow an int.
    const auto tile = [](double v, int last) { return int(std::clamp(std::floor(v / Tile), 0.0, double(last))); };
    // For example, a left edge of -5 floors to tile -1 and clamps to column 0.
    const int c0 = tile(left, m_columns - 1), c1 = tile(right, m_columns - 1);
    const int r0 = tile(top, m_rows - 1), r1 = tile(bottom, m_rows - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            mark(c, r);
}

void PaintedTiles::addSegment(double x1, double y1, double x2, double y2, double reach)
{
    if (m_cells.empty())
        return;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)
        || !std::isfinite(reach)) {
        markAll();
        return;
    }
    // Only the part within reach of the picture (a line may run far past it).
    const double margin = reach + Tile;
    const double lo[2] = {-margin, -margin};
    const double hi[2] = {m_size.width() + margin, m_size.height() + margin};
    const double from[2] = {x1, y1};
    const double d[2] = {x2 - x1, y2 - y1};
    double t0 = 0.0, t1 = 1.0;
    for (int k = 0; k < 2; ++k) {
        // A line parallel to this axis lies wholly inside or wholly outside the widened picture's
        // slab on it.
        if (d[k] == 0.0) {
            if (from[k] < lo[k] || from[k] > hi[k])
                return;
            continue;
        }
        double a = (lo[k] - from[k]) / d[k], b = (hi[k] - from[k]) / d[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // The two axes' slabs share no part of the segment, so it misses the picture.
        if (t0 > t1)
            return;
    }
    // The clipped ends; with nothing clipped, t0 is 0 and t1 is 1, and these are the given ends.
    const double ax = x1 + t0 * d[0], ay = y1 + t0 * d[1];
    const double bx = x1 + t1 * d[0], by = y1 + t1 * d[1];
    // In pieces no longer than a tile, so a slanted line marks a band, not its
    // box; a wide pen's band is as wide as its reach, and pieces that long
    // still cover it (a huge pen would otherwise make millions of pieces).
    const double length = std::hypot(bx - ax, by - ay);
    // A 10-pixel segment with a reach below Tile is one piece. A zero-length segment, as from a
    // point, is also one piece: a box reaching that far around the point.
    const int pieces = int(std::clamp(std::ceil(length / std::max<double>(Tile, reach)), 1.0, 1e6));
    for (int i = 0; i < pieces; ++i) {
        const double s0 = double(i) / pieces, s1 = double(i + 1) / pieces;
        const double px = ax + s0 * (bx - ax), py = ay + s0 * (by - ay);
        const double qx = ax + s1 * (bx - ax), qy = ay + s1 * (by - ay);
        addRect(std::min(px, qx) - reach, std::min(py, qy) - reach, std::max(px, qx) + reach,
                std::max(py, qy) + reach);
    }
}

void PaintedTiles::unite(const PaintedTiles& other)
{
    // Grids of other sizes cannot be matched cell by cell, so everything counts as touched.
    if (other.m_cells.size() != m_cells.size()) {
        markAll();
        return;
    }
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i] |= other.m_cells[i];
}

std::vector<QRect> PaintedTiles::rects() const
{
    std::vector<QRect> out;
    const QRect picture(QPoint(0, 0), m_size);
    for (int r = 0; r < m_rows; ++r) {
        const std::uint8_t* row = m_cells.data() + std::size_t(r) * std::size_t(m_columns);
        // Each run of marked cells in a row becomes one rectangle, trimmed to the picture where
        // the last tile hangs past its edge.
        for (int c = 0; c < m_columns;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < m_columns && row[c])
                ++c;
            out.push_back(QRect(start * Tile, r * Tile, (c - start) * Tile, Tile).intersected(picture));
        }
    }
    return out;
}

QRegion PaintedTiles::region() const
{
    // Runs of one tile row share their top and height and never touch: the
    // order a region keeps.
    const std::vector<QRect> r = rects();
    QRegion region;
    if (!r.empty())
        region.setRects(r.data(), int(r.size()));
    return region;
}

void CopyTiles(const PaintedTiles& tiles, const QImage& from, QImage& into)
{
    // Both pictures, and the grid, must have the same size and format; otherwise nothing is
    // copied.
    if (from.isNull() || from.size() != into.size() || from.format() != into.format() || from.size() != tiles.size())
        return;
    // A picture shared elsewhere is copied by its first write: without the
    // memory for that there is nothing to copy into.
    uchar* to = into.bits();
    if (!to)
        return;
    const qsizetype toLine = into.bytesPerLine();
    // Assumes whole bytes per pixel, as 32-bit formats such as the view's RGB32 have.
    const int bytesPerPixel = from.depth() / 8;
    for (const QRect& r : tiles.rects()) {
        const std::size_t offset = std::size_t(r.left()) * std::size_t(bytesPerPixel);
        const std::size_t bytes = std::size_t(r.width()) * std::size_t(bytesPerPixel);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(to + y * toLine + offset, from.constScanLine(y) + offset, bytes);
    }
}

// ---------------------------------------------------------------- ReachRecorder

// Qt's engine turns the integer forms of the calls into these.
class ReachRecorder::Engine : public QPaintEngine {
public:
    // Claiming every feature makes the painter hand shapes, gradients and transforms straight on,
    // rather than having Qt stand in for features the engine lacks.
    explicit Engine(PaintedTiles& tiles) : QPaintEngine(QPaintEngine::AllFeatures), m_tiles(tiles) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath& path) override
    {
        // A fill covers the path's control-point box, which contains the whole curve; the pen's
        // reach is added because the outline may be stroked too.
        const QTransform t = state->transform();
        if (filled()) {
            box(t.map(path).controlPointRect(), reach());
            return;
        }
        if (!stroked())
            return;
        const double r = reach();
        for (const QPolygonF& poly : path.toSubpathPolygons(t))
            for (qsizetype i = 1; i < poly.size(); ++i)
                segment(poly[i - 1], poly[i], r);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        if (!stroked())
            return;
        const QTransform t = state->transform();
        const double r = reach();
        for (int i = 0; i < count; ++i)
            segment(t.map(lines[i].p1()), t.map(lines[i].p2()), r);
    }

    // Rectangles go through drawPolygon, so fill and stroke are judged in one place.
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF& r = rects[i];
            const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
            drawPolygon(corners, 4, OddEvenMode);
        }
    }

    void drawEllipse(const QRectF& r) override
    {
        QPainterPath path;
        path.addEllipse(r);
        drawPath(path);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        const QTransform t = state->transform();
        const double r = reach();
        // A filled polygon marks its bounding box padded by the reach; a polyline is never filled.
        if (mode != PolylineMode && filled()) {
            QPolygonF poly(count);
            for (int i = 0; i < count; ++i)
                poly[i] = t.map(points[i]);
            box(poly.boundingRect(), r);
            return;
        }
        if (!stroked())
            return;
        // A single point still shows a pen dot: a zero-length segment marks the tiles around it.
        if (count == 1)
            segment(t.map(points[0]), t.map(points[0]), r);
        for (int i = 1; i < count; ++i)
            segment(t.map(points[i - 1]), t.map(points[i]), r);
        // A closed polygon's outline includes the edge back to the first point.
        if (mode != PolylineMode && count > 2)
            segment(t.map(points[count - 1]), t.map(points[0]), r);
    }

    void drawPoints(const QPointF* points, int count) override
    {
        if (!stroked())
            return;
        const QTransform t = state->transform();
        const double r = reach();
        for (int i = 0; i < count; ++i)
            segment(t.map(points[i]), t.map(points[i]), r);
    }

    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { image(r); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { image(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { image(r); }

    // The text's position is its baseline, so the line's box starts one ascent above it.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The line's box, widened for glyphs that overhang it (italics).
        const double height = item.ascent() + item.descent();
        const QRectF line(p.x(), p.y() - item.ascent(), item.width(), height);
        box(state->transform().mapRect(line.adjusted(-height / 2, -height / 2, height / 2, height / 2)), 2.0);
    }

private:
    bool filled() const { return state->brush().style() != Qt::NoBrush; }
    bool stroked() const { return state->pen().style() != Qt::NoPen; }

    // How far a pen's pixels reach from the line they draw: half its width,
    // times the miter limit at a sharp join or the square cap's corner, and
    // antialiasing's pixel.
    double reach() const
    {
        const QPen pen = state->pen();
        if (pen.style() == Qt::NoPen)
            return 2.0;
        double width = pen.widthF();
        if (!pen.isCosmetic()) {
            const QTransform t = state->transform();
            // A non-cosmetic pen scales with the transform; the longer of its two axis lengths is
            // taken, so a skewed or uneven scale is never underestimated.
            width *= std::sqrt(std::max(t.m11() * t.m11() + t.m12() * t.m12(), t.m21() * t.m21() + t.m22() * t.m22()));
        }
        // A zero-width pen still draws one pixel.
        width = std::max(width, 1.0);
        const bool miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
        const double factor = std::max(miter ? pen.miterLimit() : 1.0, std::sqrt(2.0));
        return width / 2 * factor + 2.0;
    }

    void segment(QPointF a, QPointF b, double r) { m_tiles.addSegment(a.x(), a.y(), b.x(), b.y(), r); }
    void box(const QRectF& r, double pad)
    {
        m_tiles.addRect(r.left() - pad, r.top() - pad, r.right() + pad, r.bottom() + pad);
    }
    void image(const QRectF& r) { box(state->transform().mapRect(r), 2.0); }

    PaintedTiles& m_tiles;
};

// The metrics are copied from the device drawn for, so fonts and DPI lay text out as they would on
// it.
ReachRecorder::ReachRecorder(const QPaintDevice& like, PaintedTiles& tiles) : m_engine(std::make_unique<Engine>(tiles))
{
    tiles.reset(QSize(like.width(), like.height()));
    m_metrics[PdmWidth] = like.width();
    m_metrics[PdmHeight] = like.height();
    m_metrics[PdmWidthMM] = like.widthMM();
    m_metrics[PdmHeightMM] = like.heightMM();
    // A widget answers neither (Qt warns on every ask): a true-colour device.
    m_metrics[PdmNumColors] = std::numeric_limits<int>::max();
    m_metrics[PdmDepth] = 32;
    m_metrics[PdmDpiX] = like.logicalDpiX();
    m_metrics[PdmDpiY] = like.logicalDpiY();
    m_metrics[PdmPhysicalDpiX] = like.physicalDpiX();
    m_metrics[PdmPhysicalDpiY] = like.physicalDpiY();
    // The tiles are in the box's own pixels, as its updates are: a scaled
    // screen must not scale what is recorded.
    m_metrics[PdmDevicePixelRatio] = 1;
    // Kept consistent with the ratio of 1 above.
    m_metrics[PdmDevicePixelRatioScaled] = int(devicePixelRatioFScale());
}

ReachRecorder::~ReachRecorder() = default;

QPaintEngine* ReachRecorder::paintEngine() const { return m_engine.get(); }

int ReachRecorder::metric(PaintDeviceMetric metric) const
{
    // Metrics outside the copied table answer 0.
    return metric >= PdmWidth && metric <= PdmDevicePixelRatioScaled ? m_metrics[metric] : 0;
}
