#pragma once
// Zoom arithmetic shared by both views: the ladders of the zoom commands, the
// zoom list, the wheel bands, recentring and fitting. No widgets here.

#include <optional>

// The zoom as a whole percentage, as the ladders read it.
int ZoomPercent(double zoom);

// Next zoom of the zoom-in / zoom-out command; the same zoom when the ladder
// has no step in that direction.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom);

// Zoom of row `index` of the zoom list (0..23); nothing for any other index.
std::optional<double> ZoomListZoom(int index);

// The zoom after one wheel notch: a positive delta adds the band's step, a
// negative one subtracts it, 0 changes nothing; the result stays in 0.001..100.
double WheelZoom(double zoom, int delta, bool profileView);

inline constexpr double MinZoom = 0.001;
inline constexpr double MaxZoom = 100.0;

// Keeps the sheet point at the view centre `centre` in place when the zoom
// changes by `ratio`: centre - nearest((centre - offset) * ratio).
int RecentreOffset(int centre, int offset, double ratio);

// Fit of extents (pixels at zoom 1) into a paint box (pixels). Nothing when
// either the extents or the paint box have no size.
struct FitResult {
    double zoom = 1.0;
    int scrollX = 0;
    int scrollY = 0;
};
std::optional<FitResult> FitToView(int boxWidth, int boxHeight, int extentWidthPx,
                                   int extentHeightPx, double unitsPerPixel);
