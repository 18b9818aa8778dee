#include "model/ZoomSteps.h"

#include "drawing/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Rung {
    int upToPercent;
    double zoom;  // < 0: unchanged
};

constexpr std::array<Rung, 25> kZoomIn{{
    {1, 0.02},   {2, 0.03},   {4, 0.05},    {5, 0.1},     {10, 0.15},
    {15, 0.2},   {20, 0.25},  {25, 0.3},    {30, 0.4},    {40, 0.5},
    {50, 0.75},  {75, 1.0},   {100, 1.5},   {150, 2.0},   {200, 2.5},
    {250, 3.0},  {300, 4.0},  {400, 5.0},   {500, 7.5},   {750, 10.0},
    {1000, 20.0}, {2000, 30.0}, {3000, 40.0}, {4000, 50.0}, {5000, 60.0},
}};

constexpr std::array<Rung, 26> kZoomOut{{
    {1, -1.0},   {2, 0.01},   {4, 0.02},    {5, 0.03},    {10, 0.05},
    {15, 0.1},   {20, 0.15},  {25, 0.2},    {30, 0.25},   {40, 0.3},
    {50, 0.4},   {75, 0.5},   {100, 0.75},  {150, 1.0},   {200, 1.5},
    {250, 2.0},  {300, 2.5},  {400, 3.0},   {500, 4.0},   {750, 5.0},
    {1000, 7.5}, {2000, 10.0}, {3000, 20.0}, {4000, 30.0}, {5000, 40.0},
    {65000, 50.0},
}};

constexpr std::array<double, 24> kZoomList{
    0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.75, 1.0, 1.5, 2.0,
    2.5,  3.0, 4.0,  5.0, 7.5,  10.0, 20.0, 30.0, 40.0, 50.0, 75.0, 100.0};

template <std::size_t N>
double Climb(const std::array<Rung, N>& ladder, double zoom)
{
    const int p = ZoomPercent(zoom);
    for (const Rung& r : ladder)
        if (p <= r.upToPercent)
            return r.zoom < 0 ? zoom : r.zoom;
    return zoom;
}

}  // namespace

int ZoomPercent(double zoom)
{
    // Held as a 16-bit unsigned value by the ladders.
    return std::clamp(nearest(zoom * 100.0), 0, 65535);
}

QString ZoomText(double zoom)
{
    const double percent = zoom * 100.0;
    // 0.995 % and above read as 1 % in two digits too.
    if (!(percent > 0.0) || percent >= 0.995)
        return QString::number(ZoomPercent(zoom)) + QLatin1Char('%');
    // Two significant digits; one decimal fewer when they round up to 100.
    int decimals = 1 - int(std::floor(std::log10(percent)));
    if (std::nearbyint(percent * std::pow(10.0, decimals)) >= 100.0)
        --decimals;
    return FormatFloatDecimals(decimals, percent) + QLatin1Char('%');
}

double ZoomInStep(double zoom)
{
    // The first rung would jump from any zoom below 1 % straight to 2 %.
    if (zoom > 0.0 && zoom < 0.01)
        return 2.0 * zoom;
    return Climb(kZoomIn, zoom);
}

double ZoomOutStep(double zoom, double smallest)
{
    // The ladder ends at 1 %: below it the zoom halves, down to the smallest.
    if (ZoomPercent(zoom) <= kZoomOut.front().upToPercent)
        return zoom > smallest ? std::max(zoom / 2.0, smallest) : zoom;
    return Climb(kZoomOut, zoom);
}

std::optional<double> ZoomListZoom(int index)
{
    if (index < 0 || index >= int(kZoomList.size()))
        return std::nullopt;
    return kZoomList[std::size_t(index)];
}

double WheelZoom(double zoom, int delta, bool profileView)
{
    if (delta == 0)
        return zoom;
    double step;
    if (zoom < 0.01)
        step = profileView ? 0.0005 : 0.01;
    else if (zoom < 0.1)
        step = profileView ? 0.005 : 0.01;
    else if (zoom <= 1.0)
        step = profileView ? 0.05 : 0.1;
    else
        step = profileView ? 0.1 : 0.5;
    const double z = delta > 0 ? zoom + step : zoom - step;
    // A zoom the zoom-out command took below MinZoom is not raised by a step out.
    return std::clamp(z, std::min(MinZoom, zoom), MaxZoom);
}

namespace {
// Each bound belongs to the lower range.
double DynamicStepSize(double zoom, bool fine)
{
    if (zoom <= 0.01) return fine ? 0.0001 : 0.001;
    if (zoom <= 0.1) return fine ? 0.002 : 0.01;
    if (zoom <= 1.0) return fine ? 0.05 : 0.1;
    return fine ? 0.1 : 0.25;
}
}  // namespace

double DynamicZoomStep(double zoom, int xs, int ys, int lastXs, int lastYs, bool fine)
{
    double z = zoom;
    if (xs > lastXs || ys < lastYs)
        z += DynamicStepSize(z, fine);
    if (xs < lastXs || ys > lastYs)
        z -= DynamicStepSize(z, fine);
    return std::clamp(z, std::min(MinZoom, zoom), MaxZoom);
}
