#pragma once
// Shared by the benchmarks of large backgrounds: a plan-like drawing of lines,
// polylines, arcs and (optionally) texts, in runs of one layer (colour, width,
// line type) as CAD files and converted PDF pages list their entities.

#include "drawing/GGrafika.h"
#include "drawing/Numbers.h"

#include <cmath>
#include <numbers>
#include <random>

// `count` elements spread over sheetW x sheetH sheet units; element sizes
// scale with the sheet's width (100 to 20,000 units on a 400,000-unit sheet).
inline GGrafika MakePlanDrawing(int count, double sheetW, double sheetH, bool withTexts)
{
    constexpr int LayerRun = 40;
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> ux(0.0, sheetW), uy(0.0, sheetH), unit(0.0, 1.0);
    // Sizes spread over two and a half decades, as in a plan: many small details, few long lines.
    const double scale = sheetW / 400000.0;
    auto size = [&] { return 100.0 * scale * std::pow(200.0, unit(rng)); };
    const TColor palette[] = {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x808080, 0x800080};
    GGrafika g;
    g.Elements.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        GElement e;
        e.Reset();
        const int layer = (i / LayerRun) % 23;
        e.LineColor = palette[layer % 6];
        e.LineWidth = layer % 7 == 0 ? 2 : 1;
        e.LineStyle = layer % 10 == 0 ? lsDash : lsSolid;
        e.FillAux = 100;
        const double x = ux(rng), y = uy(rng), s = size();
        const int kind = withTexts ? i % 20 : i % 15;
        if (kind < 6) {
            e.Kind = ekLine;
            const double a = unit(rng) * 2 * std::numbers::pi;
            e.Points = {{x, y}, {x + s * std::cos(a), y + s * std::sin(a)}};
        } else if (kind < 11) {
            e.Kind = ekPolyline;
            const int n = 3 + int(unit(rng) * 6);
            double px = x, py = y;
            for (int k = 0; k < n; ++k) {
                e.Points.push_back({px, py});
                px += s / n * (0.5 + unit(rng));
                py += s / n * (unit(rng) - 0.5);
            }
        } else if (kind < 15) {
            e.Kind = ekArc;
            const int n = 9 + int(unit(rng) * 16);
            const double a0 = unit(rng) * 360.0, span = 30.0 + unit(rng) * 300.0, r = s * 0.5;
            for (int k = 0; k < n; ++k) {
                const double a = (a0 + span * k / (n - 1)) * std::numbers::pi / 180.0;
                e.Points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
            }
            e.Centre = {x, y};
            e.ArcRadius = r;
        } else {
            e.Kind = ekText;
            e.Text = QStringLiteral("Ø110 PE  km %1").arg(i % 1000);
            // A drawing uses a handful of text heights (its text styles).
            static const double heights[] = {180, 250, 350, 500, 700, 1000, 1400, 2000};
            e.TextHeightReal = heights[int(unit(rng) * 8) % 8] * scale;
            e.TextHeight = nearest(e.TextHeightReal);
            const double w = e.TextHeightReal * 0.45 * e.Text.size();
            e.Points = {{x, y}, {x, y + e.TextHeight}, {x + w, y + e.TextHeight}, {x + w, y}};
        }
        e.UpdateBounds();
        g.Elements.push_back(std::move(e));
    }
    g.UstalMinMax();
    return g;
}
