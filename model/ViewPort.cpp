#include "model/ViewPort.h"

#include "drawing/IntRegions.h"
#include "drawing/Numbers.h"
#include "model/NodeRodPainting.h"
#include "model/ZoomSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

ViewSize ViewSize::FromPixels(int width, int height, double unitsPerPixel)
{
    ViewSize s;
    s.width = width < 0 ? 0 : width;
    s.height = height < 0 ? 0 : height;
    s.sheetWidth = nearest(s.width * unitsPerPixel);
    s.sheetHeight = nearest(s.height * unitsPerPixel);
    s.extraRows = unitsPerPixel > 0 ? nearest(s.height / unitsPerPixel) : 0;
    return s;
}

QRect FitArea(const QRect& visible, double unitsPerPixel)
{
    // A few pixels of white beyond the drawing's outermost lines.
    constexpr int marginPixels = 4;
    if (!(unitsPerPixel > 0))
        return visible;
    const int inset = marginPixels + int(std::ceil(NodeMarkReach / unitsPerPixel));
    const QRect area = visible.adjusted(inset, inset, -inset, -inset);
    return area.width() > 2 * inset && area.height() > 2 * inset ? area : visible;
}

QTransform ViewPort::logicalToPixel() const
{
    // The matrix of logicalToPixel(lx, ly) below.
    const double k = 1.0 / m_upp;
    return QTransform(k, 0, 0, -k, 0, m_size.sheetHeight * k);
}

QPointF ViewPort::logicalToPixel(double lx, double ly) const
{
    return {lx / m_upp, (m_size.sheetHeight - ly) / m_upp};
}

double ViewPort::logicalX(double ex) const { return m_zoom * ex + m_scrollX; }
double ViewPort::logicalY(double ey) const { return m_zoom * ey + m_scrollY; }

QPoint ViewPort::logicalPoint(double ex, double ey) const
{
    return {m_scrollX + nearest(m_zoom * ex), m_scrollY + nearest(m_zoom * ey)};
}

int ViewPort::scaled(int pixels) const { return nearest(pixels * m_upp); }

MousePosition ViewPort::fromPixel(int x, int y) const
{
    MousePosition p;
    p.xs = scaled(x);
    p.ys = scaled(y);
    p.sheetX = p.xs - m_scrollX;
    p.sheetY = m_size.sheetHeight - m_scrollY - p.ys;
    p.elemX = p.sheetX / m_zoom;
    p.elemY = p.sheetY / m_zoom;
    p.roundedElemX = nearest(p.elemX);
    p.roundedElemY = nearest(p.elemY);
    return p;
}

QPointF ViewPort::elementToPixelF(double ex, double ey) const
{
    return logicalToPixel(logicalX(ex), logicalY(ey));
}

QPoint ViewPort::elementToPixel(double ex, double ey) const
{
    const QPointF p = elementToPixelF(ex, ey);
    return {nearest(p.x()), nearest(p.y())};
}

ViewPort ViewPort::zoomedAboutCentre(double newZoom) const
{
    ViewPort v = *this;
    const double ratio = newZoom / m_zoom;
    v.m_zoom = newZoom;
    v.m_scrollX = RecentreOffset(m_size.sheetWidth / 2, m_scrollX, ratio);
    v.m_scrollY = RecentreOffset(m_size.sheetHeight / 2, m_scrollY, ratio);
    return v;
}

double ViewPort::smallestZoom() const
{
    // The element point at the centre stays; the view's half-extent grows as
    // the zoom shrinks and must stay within the range beside it.
    constexpr double range = double(std::numeric_limits<std::int32_t>::max());
    double smallest = 0.0;
    for (const auto [half, offset] : {std::pair{m_size.sheetWidth / 2, m_scrollX},
                                      std::pair{m_size.sheetHeight / 2, m_scrollY}}) {
        const double centre = std::fabs((double(half) - offset) / m_zoom);
        if (!(centre < range))
            return m_zoom;
        smallest = std::max(smallest, double(std::max(half, 1)) / (range - centre));
    }
    return std::min(smallest, m_zoom);
}

ViewPort ViewPort::panned(int fromXs, int fromYs, int toXs, int toYs) const
{
    // Sheet y grows upwards, pixel rows downwards.
    ViewPort v = *this;
    v.m_scrollX = AddSaturated(m_scrollX, std::int64_t(toXs) - fromXs);
    v.m_scrollY = AddSaturated(m_scrollY, std::int64_t(fromYs) - toYs);
    return v;
}

std::optional<ViewPort> ViewPort::fitted(const QRect& visible, int extentWidth, int extentHeight) const
{
    const auto fit = FitToView(visible, m_size.sheetHeight, extentWidth, extentHeight, m_upp);
    if (!fit)
        return std::nullopt;
    ViewPort v = *this;
    v.m_zoom = fit->zoom;
    v.m_scrollX = fit->scrollX;
    v.m_scrollY = fit->scrollY;
    return v;
}

std::optional<ViewPort> ViewPort::fitted(const QRect& visible, int minX, int minY, int maxX, int maxY) const
{
    std::optional<ViewPort> v = fitted(visible, AddSaturated(maxX, -std::int64_t(minX)),
                                       AddSaturated(maxY, -std::int64_t(minY)));
    if (!v)
        return v;
    // The span was fitted as if it began at the origin: its start goes there.
    v->m_scrollX = AddSaturated(v->m_scrollX, -nearest64(v->m_zoom * minX));
    v->m_scrollY = AddSaturated(v->m_scrollY, -nearest64(v->m_zoom * minY));
    return v;
}

int RecentreOffset(int centre, int offset, double ratio)
{
    return centre - nearest((double(centre) - offset) * ratio);
}

std::optional<FitResult> FitToView(const QRect& visible, int sheetHeight, int extentWidth, int extentHeight,
                                   double unitsPerPixel)
{
    // Pixel columns left .. right and rows top .. bottom are seen; the extents'
    // edges must fall on them, not on the first pixel beyond.
    const double across = double(visible.right() - visible.left()) * unitsPerPixel;
    const double down = double(visible.bottom() - visible.top()) * unitsPerPixel;
    // The painters round each point to a whole sheet unit, the offsets are whole
    // units too: keep two units for that.
    constexpr double roundingRoom = 2.0;
    if (across <= roundingRoom || down <= roundingRoom || extentWidth <= 0 || extentHeight <= 0)
        return std::nullopt;
    const double zx = (across - roundingRoom) / extentWidth;
    const double zy = (down - roundingRoom) / extentHeight;
    FitResult r;
    r.zoom = std::clamp(zy < zx ? zy : zx, MinFitZoom, MaxZoom);
    // Centred across; the sheet's bottom edge on the bottom row.
    r.scrollX = nearest(visible.left() * unitsPerPixel + (across - nearest(extentWidth * r.zoom)) * 0.5);
    r.scrollY = int(std::ceil(sheetHeight - visible.bottom() * unitsPerPixel));
    return r;
}
