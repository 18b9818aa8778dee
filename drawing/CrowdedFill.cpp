#include "drawing/CrowdedFill.h"

#include "drawing/Limits.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A point on the device; a point that maps to no finite place takes the
// origin (the readers refuse such coordinates, a bad mapping must not hang).
QPointF onDevice(const QTransform& t, const QPointF& p)
{
    const QPointF d = t.map(p);
    return std::isfinite(d.x()) && std::isfinite(d.y()) ? d : QPointF();
}

// a * alpha / 255 for the four channels of a premultiplied pixel.
std::uint32_t scaled(std::uint32_t px, std::uint32_t alpha)
{
    std::uint32_t rb = (px & 0xff00ffu) * alpha;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((px >> 8) & 0xff00ffu) * alpha;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return ag | rb;
}

} // namespace

bool RowsCrowded(const QPointF* points, int count, const QTransform& toDevice, int width, int height,
                 CrowdedFillScratch& scratch)
{
    if (count < 3 || width <= 0 || height <= 0)
        return false;
    // Cells per row as Qt's rasterizer adds them: one each time an edge
    // passes into another pixel, down a row or along it (an edge within a
    // pixel adds none); cells off the device's sides fold into one at its edge.
    // The rows are kept zero between shapes, so that a small shape costs its
    // own rows only, not the device's height.
    std::vector<double>& rows = scratch.rows;
    if (rows.size() != std::size_t(height) + 1)
        rows.assign(std::size_t(height) + 1, 0.0);
    int first = height, last = -1;
    QPointF a = onDevice(toDevice, points[count - 1]);
    for (int i = 0; i < count; ++i) {
        const QPointF b = onDevice(toDevice, points[i]);
        const QPointF top = a.y() <= b.y() ? a : b, bottom = a.y() <= b.y() ? b : a;
        a = b;
        if (bottom.y() < 0 || top.y() >= height)
            continue;
        const double dy = bottom.y() - top.y();
        const double y0 = std::max(0.0, top.y()), y1 = std::min(double(height), bottom.y());
        auto xAt = [&](double y) { return dy > 0 ? top.x() + (bottom.x() - top.x()) * (y - top.y()) / dy : top.x(); };
        const double xa = xAt(y0), xb = dy > 0 ? xAt(y1) : bottom.x();
        auto column = [&](double x) { return std::floor(std::clamp(x, -1.0, double(width))); };
        const double along = std::fabs(column(xb) - column(xa));
        const int r0 = int(y0), r1 = std::min(height - 1, int(y1));
        const double perRow = (along + (r1 - r0)) / double(r1 - r0 + 1);
        rows[std::size_t(r0)] += perRow;
        rows[std::size_t(r1) + 1] -= perRow;
        first = std::min(first, r0);
        last = std::max(last, r1);
    }
    // Each cell added walks the row's cells before it, at most the row's
    // pixels (cells of one pixel are one).
    double work = 0, run = 0;
    for (int r = first; r <= last; ++r) {
        run += rows[std::size_t(r)];
        work += run * std::min(run, double(width) + 2);
    }
    if (last >= first)
        std::fill(rows.begin() + first, rows.begin() + last + 2, 0.0);
    return work > std::max(CrowdedMinWork, CrowdedRowWork * height);
}

void FillCrowded(QPainter& painter, const QPointF* points, int count, bool winding, const QBrush* brushes,
                 int brushCount, CrowdedFillScratch& scratch)
{
    QPaintDevice* device = painter.device();
    if (count < 3 || !device || brushCount <= 0)
        return;
    const int width = device->width(), height = device->height();
    if (width <= 0 || height <= 0)
        return;
    const QTransform dt = painter.deviceTransform();
    bool invertible = false;
    const QTransform toCanvas = dt.inverted(&invertible);
    if (!invertible)
        return;

    // The edges that reach the device's rows, from the top down; a level
    // edge crosses no sample line.
    // An edge wholly left of the device only winds the lines it crosses (a
    // count per sample line), one wholly right of it never starts a span
    // there: neither is walked.
    std::vector<CrowdedFillScratch::Edge>& edges = scratch.edges;
    edges.clear();
    const int lines = height * CrowdedFillSubRows;
    std::vector<int>& leftWinding = scratch.leftWinding;
    leftWinding.assign(std::size_t(lines) + 1, 0);
    bool wound = false;
    QPointF a = onDevice(dt, points[count - 1]);
    for (int i = 0; i < count; ++i) {
        const QPointF b = onDevice(dt, points[i]);
        const bool down = b.y() > a.y();
        const QPointF top = down ? a : b, bottom = down ? b : a;
        a = b;
        if (top.y() == bottom.y() || bottom.y() <= 0 || top.y() >= height || std::min(top.x(), bottom.x()) >= width)
            continue;
        if (std::max(top.x(), bottom.x()) < 0) {
            // Lines (k + 0.5) / CrowdedFillSubRows within [top, bottom).
            auto line = [&](double y) {
                return int(std::clamp(std::ceil(y * CrowdedFillSubRows - 0.5), 0.0, double(lines)));
            };
            const int from = line(top.y()), to = line(bottom.y());
            leftWinding[std::size_t(from)] += down ? 1 : -1;
            leftWinding[std::size_t(to)] -= down ? 1 : -1;
            wound = true;
            continue;
        }
        // Kept from where it enters the device's rows, worked out from the
        // nearer end, so that a far end does not cost the edge its precision.
        const double slope = (bottom.x() - top.x()) / (bottom.y() - top.y());
        const double y0 = std::max(top.y(), 0.0);
        const double x0 = y0 - top.y() <= bottom.y() - y0 ? top.x() + (y0 - top.y()) * slope
                                                           : bottom.x() - (bottom.y() - y0) * slope;
        edges.push_back({x0, y0, slope, bottom.y(), down ? 1 : -1});
    }
    if (edges.empty() && !wound)
        return;
    for (int k = 1; k <= lines && wound; ++k)
        leftWinding[std::size_t(k)] += leftWinding[std::size_t(k - 1)];
    std::sort(edges.begin(), edges.end(),
              [](const CrowdedFillScratch::Edge& p, const CrowdedFillScratch::Edge& q) { return p.y0 < q.y0; });

    // The active edges, kept in the order of their crossings: the order of
    // one sample line is nearly that of the next, so sorting it again costs
    // about the crossings, and a full sort is the fallback.
    struct Active {
        double x;
        std::uint32_t edge;
    };
    std::vector<Active> active;
    std::size_t next = 0;
    std::vector<float>& cover = scratch.cover;
    std::vector<float>& run = scratch.run;
    cover.assign(std::size_t(width) + 2, 0.0f);
    run.assign(std::size_t(width) + 2, 0.0f);
    const double W = width;
    int spanLo = width, spanHi = -1;
    float weight = 1.0f;
    auto addSpan = [&](double l, double r) {
        l = std::clamp(l, 0.0, W);
        r = std::clamp(r, 0.0, W);
        if (!(r > l))
            return;
        const int il = int(l), ir = int(r);
        spanLo = std::min(spanLo, il);
        spanHi = std::max(spanHi, std::min(ir, width - 1));
        if (il == ir) {
            cover[std::size_t(il)] += weight * float(r - l);
            return;
        }
        cover[std::size_t(il)] += weight * float(il + 1 - l);
        run[std::size_t(il) + 1] += weight;
        run[std::size_t(ir)] -= weight;
        cover[std::size_t(ir)] += weight * float(r - ir);
    };
    auto sampleLine = [&](int line) {
        const double ys = (line + 0.5) / CrowdedFillSubRows;
        while (next < edges.size() && edges[next].y0 <= ys)
            active.push_back({0.0, std::uint32_t(next++)});
        std::size_t kept = 0;
        for (const Active& e : active) {
            const CrowdedFillScratch::Edge& d = edges[e.edge];
            if (d.y1 <= ys || d.y0 > ys)
                continue;
            active[kept++] = {d.x0 + (ys - d.y0) * d.slope, e.edge};
        }
        active.resize(kept);
        std::size_t shifts = 0;
        const std::size_t most = 4 * kept + 64;
        for (std::size_t i = 1; i < kept && shifts <= most; ++i) {
            const Active v = active[i];
            std::size_t j = i;
            while (j > 0 && active[j - 1].x > v.x && shifts <= most) {
                active[j] = active[j - 1];
                --j;
                ++shifts;
            }
            active[j] = v;
        }
        if (shifts > most)
            std::sort(active.begin(), active.end(), [](const Active& p, const Active& q) { return p.x < q.x; });
        int inside = winding ? leftWinding[std::size_t(line)] : leftWinding[std::size_t(line)] & 1;
        double from = 0;
        for (const Active& e : active) {
            const int before = inside;
            inside = winding ? inside + edges[e.edge].dir : inside ^ 1;
            if (before == 0 && inside != 0)
                from = e.x;
            else if (before != 0 && inside == 0)
                addSpan(from, e.x);
        }
        if (inside != 0)
            addSpan(from, W);
    };

    const int stripRows = int(std::clamp<std::int64_t>(CrowdedFillStripPixels / width, 1, height));
    std::vector<std::uint8_t> mask;
    const float toAlpha = 255.0f / float(CrowdedFillSubRows);
    const int firstRow = wound || edges.empty() ? 0 : int(std::max(0.0, std::floor(edges.front().y0)));
    for (int sy = firstRow; sy < height; sy += stripRows) {
        if (next >= edges.size() && active.empty() && !wound)
            break;
        const int rows = std::min(stripRows, height - sy);
        mask.assign(std::size_t(rows) * std::size_t(width), 0);
        int left = width, right = -1, top = rows, bottom = -1;
        for (int r = 0; r < rows; ++r) {
            const int y = sy + r;
            if (active.empty() && (next >= edges.size() || edges[next].y0 >= y + 1)) {
                // No edge here: each sample line is inside or outside as a
                // whole; edges left of the device may still start or end
                // between them.
                bool empty = true;
                for (int s = 0; s < CrowdedFillSubRows; ++s)
                    empty = empty && leftWinding[std::size_t(y) * CrowdedFillSubRows + std::size_t(s)] == 0;
                if (empty)
                    continue;
            }
            spanLo = width;
            spanHi = -1;
            // Where a row's crossings outnumber its pixels, they are finer than
            // a pixel and one line, weighted as all, gives their tone.
            if (active.size() > std::size_t(width)) {
                weight = float(CrowdedFillSubRows);
                sampleLine(y * CrowdedFillSubRows + CrowdedFillSubRows / 2);
            } else {
                weight = 1.0f;
                for (int s = 0; s < CrowdedFillSubRows; ++s)
                    sampleLine(y * CrowdedFillSubRows + s);
            }
            if (spanHi < spanLo)
                continue;
            std::uint8_t* out = mask.data() + std::size_t(r) * std::size_t(width);
            float full = 0;
            for (int x = spanLo; x <= spanHi; ++x) {
                full += run[std::size_t(x)];
                const float c = std::min(float(CrowdedFillSubRows), full + cover[std::size_t(x)]);
                out[x] = std::uint8_t(std::lround(std::max(0.0f, c) * toAlpha));
                cover[std::size_t(x)] = 0;
                run[std::size_t(x)] = 0;
            }
            run[std::size_t(spanHi) + 1] = 0;
            left = std::min(left, spanLo);
            right = std::max(right, spanHi);
            top = std::min(top, r);
            bottom = r;
        }
        if (right < left)
            continue;
        // The brushes laid over the strip's covered box, as they lie on the
        // device, then kept where the fill covers.
        const QRect box(left, sy + top, right - left + 1, bottom - top + 1);
        QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull())
            throw std::bad_alloc();
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setTransform(dt * QTransform::fromTranslate(-box.left(), -box.top()));
            const QRectF area = toCanvas.mapRect(QRectF(box));
            for (int k = 0; k < brushCount; ++k)
                lp.fillRect(area, brushes[k]);
        }
        for (int r = 0; r < box.height(); ++r) {
            const std::uint8_t* m = mask.data() + std::size_t(top + r) * std::size_t(width) + std::size_t(left);
            auto* px = reinterpret_cast<std::uint32_t*>(layer.scanLine(r));
            for (int x = 0; x < box.width(); ++x)
                px[x] = m[x] == 255 ? px[x] : scaled(px[x], m[x]);
        }
        painter.save();
        painter.resetTransform();
        painter.drawImage(box.topLeft(), layer);
        painter.restore();
    }
}
