/*
 * Maps between paint-box pixels, sheet units and element coordinates using units per pixel, zoom
 * and scroll offsets. Sheet y grows upwards from the bottom edge at sheetHeight.
 */
#include "app/ViewMapping.h"

#include "drawing/Numbers.h"

ViewSize ViewSize::FromPixels(int width, int height, double unitsPerPixel)
{
    ViewSize s;
    // Negative sizes become 0. With height 100 and upp 2.3516, sheetHeight is nearest(235.16) =
    // 235 and extraRows is nearest(42.52) = 43. extraRows is 0 when upp is not positive.
    s.width = width < 0 ? 0 : width;
    s.height = height < 0 ? 0 : height;
    s.sheetWidth = nearest(s.width * unitsPerPixel);
    s.sheetHeight = nearest(s.height * unitsPerPixel);
    s.extraRows = unitsPerPixel > 0 ? nearest(s.height / unitsPerPixel) : 0;
    return s;
}

QTransform ViewMapping::logicalToPixel() const
{
    const double k = 1.0 / m_upp;
    // Scales by 1/upp, flips y and shifts by sheetHeight/upp, so logical y 0 lands on the bottom
    // pixel row.
    return QTransform(k, 0, 0, -k, 0, m_size.sheetHeight * k);
}

QPointF ViewMapping::logicalToPixel(double lx, double ly) const
{
    return {lx / m_upp, (m_size.sheetHeight - ly) / m_upp};
}

double ViewMapping::logicalX(double ex) const { return m_zoom * ex + m_scrollX; }
double ViewMapping::logicalY(double ey) const { return m_zoom * ey + m_scrollY; }

QPoint ViewMapping::logicalPoint(double ex, double ey) const
{
    return {m_scrollX + nearest(m_zoom * ex), m_scrollY + nearest(m_zoom * ey)};
}

MousePosition ViewMapping::fromPixel(int x, int y) const
{
    MousePosition p;
    p.xs = nearest(x * m_upp);
    p.ys = nearest(y * m_upp);
    p.sheetX = p.xs - m_scrollX;
    p.sheetY = m_size.sheetHeight - m_scrollY - p.ys;
    p.elemX = p.sheetX / m_zoom;
    p.elemY = p.sheetY / m_zoom;
    p.roundedElemX = nearest(p.elemX);
    p.roundedElemY = nearest(p.elemY);
    return p;
}

// Inverse of fromPixel, up to rounding.
QPoint ViewMapping::elementToPixel(double ex, double ey) const
{
    return {nearest((m_zoom * ex + m_scrollX) / m_upp),
            nearest((m_size.sheetHeight - m_scrollY - m_zoom * ey) / m_upp)};
}
