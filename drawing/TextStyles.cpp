/*
 * Translates text-window settings into element fields and back: weight and slant to a style-list
 * index, a pixel size to a height in sheet units, and a text box's corners turned by its
 * orientation.
 */
#include "drawing/TextStyles.h"

#include "drawing/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

int FontStyleIndexOf(const GElement& e, int current)
{
    // Weight 800 with Italic 1 gives index 3; an Italic other than 0 or 1 keeps current.
    if (e.FontWeight < 400)
        return e.Italic == 0 ? 0 : e.Italic == 1 ? 1 : current;
    if (e.FontWeight > 400)
        return e.Italic == 0 ? 2 : e.Italic == 1 ? 3 : current;
    return current;
}

void SetTextSize(GElement& e, int size, double sheetUnitsPerPixel)
{
    e.TextHeightReal = std::clamp(size, MinTextSize, MaxTextSize) * sheetUnitsPerPixel;
    e.TextHeight = nearest(e.TextHeightReal);
}

int TextSizeOf(const GElement& e, double sheetUnitsPerPixel)
{
    // Written negated so that NaN fails too, not only zero or below.
    if (!(sheetUnitsPerPixel > 0.0))
        return DefaultTextSize;
    return nearest(e.TextHeightReal / sheetUnitsPerPixel);
}

void TurnTextBox(GElement& e)
{
    if (e.Orientation == 0 || e.Points.size() < 4)
        return;
    // Tenths of a degree to radians: 900 gives pi/2.
    const double a = e.Orientation * std::numbers::pi / 1800.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const std::span<DPunkt> P = e.Points.writable();
    const DPunkt o = P[0];
    for (std::size_t i = 1; i < 4; ++i) {
        const double dx = P[i].x - o.x, dy = P[i].y - o.y;
        P[i].x = o.x + ca * dx - sa * dy;
        P[i].y = o.y + sa * dx + ca * dy;
    }
}
